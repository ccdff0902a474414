// The entry points of zovedi32.dll (interfaces/HtmlTranslator.h).
#include "companions/export/html/HtmlTranslationJob.h"

#include <new>

namespace {

using namespace zentyr;

// What the entry points answer besides 0.
constexpr std::int32_t wrongVersion = 1;
constexpr std::int32_t badArguments = 2;
constexpr std::int32_t translationFailed = 3;
constexpr std::int32_t outOfMemory = 4;

} // namespace

extern "C" {

std::int32_t WINAPI EXInitialize(std::uint32_t version)
{
    return version == htmlTranslatorVersion ? 0 : wrongVersion;
}

void WINAPI EXTerminate() {}

std::int32_t WINAPI EXInitPageExport(std::uint32_t version, const HtmlTranslationRequest* request, const void*,
                                     const HtmlTranslationOptions* options, const void*, const HtmlOutputFile* output,
                                     void** job)
{
    // Without this pointer there is nowhere to put the job. It is nulled before the other checks,
    // so a caller that gets an error finds null and not a stale value.
    if (!job)
        return badArguments;
    *job = nullptr;
    if (version != htmlTranslatorVersion)
        return wrongVersion;
    try {
        std::unique_ptr<HtmlTranslationJob> made = HtmlTranslationJob::create(request, options, output);
        // On success the caller owns the job as a plain pointer and must hand it to
        // EXTermPageExport, which deletes it.
        if (!made)
            return badArguments;
        *job = made.release();
        return 0;
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    }
}

std::int32_t WINAPI EXFormatPage(void* job)
{
    if (!job)
        return badArguments;
    try {
        // The cast holds only for a pointer that EXInitPageExport gave out and that has not been
        // ended yet.
        return static_cast<HtmlTranslationJob*>(job)->run() ? 0 : translationFailed;
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    } catch (...) {
        // Nothing may leave the module: the caller only hears that the page was not made.
        return translationFailed;
    }
}

std::int32_t WINAPI EXTermPageExport(void* job, std::uint32_t)
{
    // Deleting null does nothing, so the null left by a failed EXInitPageExport may be passed
    // here.
    delete static_cast<HtmlTranslationJob*>(job);
    return 0;
}

} // extern "C"
