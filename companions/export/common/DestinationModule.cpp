/*
 * Implements the destination entry points over a job handle that is a DestinationJob pointer.
 * initExportDestination makes the job and gives up ownership of it through the handle;
 * encodeOptions and exportToDestination then work on that job until termExportDestination deletes
 * it. Work that may throw runs through guarded, which passes on the job, or null where there is
 * none, together with setupError.
 */
#include "companions/export/common/DestinationModule.h"

#include <new>

namespace zentyr {

namespace destinationModule {
namespace {

constexpr std::int32_t ok = static_cast<std::int32_t>(ExportResult::ok);
constexpr std::int32_t failure = guardedFailure;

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
    return moduleEntry::guardedCall(job, setupError, work);
}

} // namespace

std::int32_t initExportDestination(const DestinationModuleDescription& module, HWND parent, std::uint32_t index,
                                   const ExportOptionBlock* options, const void* information, ExportJob* job,
                                   const ExportDestinationOutput** output)
{
    if (!job || !output)
        return failure;
    *job = nullptr;
    *output = nullptr;
    // No job exists yet, so the guard gets null and a failure's text belongs in setupError.
    return guarded(nullptr, [&] {
        setupError.clear();
        const auto* info = static_cast<const DestinationJobInfo*>(information);
        bool cancelled = false;
        std::unique_ptr<DestinationJob> made = module.createJob(parent, index, options, info, setupError, cancelled);
        // Tested before the null check, because a declined dialog may also leave no job and must
        // answer cancelled instead of failure.
        if (cancelled)
            return ExportResult::cancelled;
        if (!made)
            return static_cast<ExportResult>(failure);
        *output = &made->output();
        *job = made.release();
        return ExportResult::ok;
    });
}

std::int32_t termExportDestination(ExportJob job)
{
    // Deleting a null handle does nothing, so job 0 also answers ok. The handle must not be used
    // afterwards.
    delete jobOf(job);
    return ok;
}

std::int32_t encodeOptions(ExportJob job, ExportOptionBlock** block, std::uint16_t* length)
{
    // A failure leaves the caller's pointer null.
    return moduleEntry::encodeOptions(jobOf(job), setupError, block, length, moduleEntry::OutBlock::clearedFirst,
                                      [&] { return jobOf(job)->encodeOptions(); });
}

std::int32_t freeOptions(ExportOptionBlock* block)
{
    return moduleEntry::freeOptions(block);
}

std::int32_t exportToDestination(ExportJob job, const void* request)
{
    if (!job || !request)
        return failure;
    const auto& delivery = *static_cast<const DeliveryRequest*>(request);
    // A request smaller than this structure would be read past its end, while a larger one is
    // accepted. A null name list passes only when the file count is 0.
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
    // A conversion has no job, hence the null. A block that the conversion does not recognise
    // comes back null and is answered as a failure.
    return guarded(nullptr, [&] {
        *converted = conversion(*block);
        return *converted ? ExportResult::ok : static_cast<ExportResult>(failure);
    });
}

const wchar_t* getErrorText(ExportJob job)
{
    return moduleEntry::errorText(jobOf(job), setupError);
}

} // namespace destinationModule
} // namespace zentyr
