#include "companions/export/common/DestinationModule.h"
#include "companions/export/common/GuardedCall.h"

#include <new>

namespace zentyr {

ExportResult DestinationJob::fail(std::wstring text)
{
    setErrorText(std::move(text));
    return static_cast<ExportResult>(1);
}

namespace destinationModule {
namespace {

constexpr std::int32_t ok = static_cast<std::int32_t>(ExportResult::ok);
constexpr std::int32_t failure = 1;

// The error of an InitExportDestination that made no job, which GetErrorText gives for job 0. The server calls a
// module on one thread.
std::wstring setupError;

DestinationJob* jobOf(ExportJob job)
{
    return static_cast<DestinationJob*>(job);
}

template <class Work>
std::int32_t guarded(DestinationJob* job, Work work)
{
    return guardedCall(job, setupError, work);
}

} // namespace

std::int32_t initExportDestination(const DestinationModuleDescription& module, std::uint32_t index,
                                   const ExportOptionBlock* options, const void* information, ExportJob* job,
                                   const ExportDestinationOutput** output)
{
    if (!job || !output)
        return failure;
    *job = nullptr;
    *output = nullptr;
    return guarded(nullptr, [&] {
        setupError.clear();
        const auto* info = static_cast<const DestinationJobInfo*>(information);
        std::unique_ptr<DestinationJob> made = module.createJob(index, options, info, setupError);
        if (!made)
            return static_cast<ExportResult>(failure);
        *output = &made->output();
        *job = made.release();
        return ExportResult::ok;
    });
}

std::int32_t termExportDestination(ExportJob job)
{
    delete jobOf(job);
    return ok;
}

std::int32_t encodeOptions(ExportJob job, ExportOptionBlock** block, std::uint16_t* length)
{
    if (!job || !block)
        return failure;
    *block = nullptr;
    return guarded(jobOf(job), [&] {
        *block = jobOf(job)->encodeOptions();
        if (length)
            *length = (*block)->size;
        return ExportResult::ok;
    });
}

std::int32_t freeOptions(ExportOptionBlock* block)
{
    ::operator delete(block);
    return ok;
}

std::int32_t exportToDestination(ExportJob job, const void* request)
{
    if (!job || !request)
        return failure;
    const auto& delivery = *static_cast<const DeliveryRequest*>(request);
    if (delivery.size < sizeof(DeliveryRequest) || (delivery.fileCount && !delivery.fileNames)) {
        jobOf(job)->setErrorText(L"The delivery request is not valid.");
        return failure;
    }
    return guarded(jobOf(job), [&] { return jobOf(job)->deliver(delivery); });
}

std::int32_t convert(ExportOptionBlock* (*conversion)(const ExportOptionBlock&), const ExportOptionBlock* block,
                     ExportOptionBlock** converted)
{
    if (!block || !converted || !conversion)
        return failure;
    *converted = nullptr;
    return guarded(nullptr, [&] {
        *converted = conversion(*block);
        return *converted ? ExportResult::ok : static_cast<ExportResult>(failure);
    });
}

const wchar_t* getErrorText(ExportJob job)
{
    if (!job)
        return setupError.empty() ? nullptr : setupError.c_str();
    const std::wstring& text = jobOf(job)->errorText();
    return text.empty() ? nullptr : text.c_str();
}

} // namespace destinationModule
} // namespace zentyr
