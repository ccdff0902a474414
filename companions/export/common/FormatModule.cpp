/*
 * Implements the format entry points over a job handle that is a FormatJob pointer.
 * initExportFormat settles the options, by dialog if need be, makes the job and gives up ownership
 * of it; termExportFormat deletes it. Between the two, pages arrive as a file or as a memory block
 * and meet in processBytes, while both record calls meet in processRecordEx. Work that may throw
 * runs through guarded, with setupError standing by for calls without a job.
 */
#include "companions/export/common/FormatModule.h"

#include <fstream>
#include <iterator>
#include <new>

namespace zentyr {

// Call this straight after the dialog closes, because GetLastError is read here and another system
// call could replace its value. Any result other than OK and Cancel counts as failed, including
// the 0 and -1 that DialogBoxParamW gives when it cannot show a dialog.
OptionsAnswer optionsAnswerOf(INT_PTR result, const wchar_t* dialog, std::wstring& error)
{
    if (result == IDOK)
        return OptionsAnswer::chosen;
    if (result == IDCANCEL)
        return OptionsAnswer::cancelled;
    error = std::wstring(dialog) + L" could not be shown (error " + std::to_wstring(GetLastError()) + L").";
    return OptionsAnswer::failed;
}

namespace formatModule {
namespace {

constexpr std::int32_t ok = static_cast<std::int32_t>(ExportResult::ok);
constexpr std::int32_t failure = static_cast<std::int32_t>(exportFailed);

// The error of an InitExportFormat that made no job, which GetErrorText gives for job 0. The server calls a module
// on one thread.
std::wstring setupError;

// The handle holds exactly the FormatJob pointer that initExportFormat released, so store and cast
// must keep naming the same type.
FormatJob* jobOf(ExportJob job)
{
    return static_cast<FormatJob*>(job);
}

template <class Work>
std::int32_t guarded(FormatJob* job, Work work)
{
    return moduleEntry::guardedCall(job, setupError, work);
}

/// Whether the module writes the format of that index: only such a job asks the user for its options.
bool listsFormat(const ExportModuleList& formats, std::uint32_t formatIndex)
{
    for (std::uint16_t i = 0; i < formats.count; ++i) {
        // Copied out before it is compared: the entry is packed.
        const std::uint32_t index = static_cast<const ExportFormatEntry*>(formats.entries[i])->index;
        if (index == formatIndex)
            return true;
    }
    return false;
}

// Both page paths end here. Any nonzero lastPage means true, and the bytes are only borrowed for
// the call: their owner releases them once processPage returns.
std::int32_t processBytes(FormatJob& job, std::uint32_t page, std::int32_t lastPage, std::span<const std::byte> bytes)
{
    return guarded(&job, [&] { return job.processPage(page, lastPage != 0, bytes); });
}

} // namespace

std::int32_t initialize(std::uint32_t)
{
    return ok;
}

std::int32_t initExportFormat(const FormatModuleDescription& module, HWND parent, const void* reportRecord,
                              std::uint32_t formatIndex, const ExportOptionBlock* options, ExportJob* job,
                              const void** jobInformation)
{
    if (!job)
        return failure;
    *job = nullptr;
    return guarded(nullptr, [&] {
        setupError.clear();
        // A job given no options asks the user for them, where the module has a dialog; a format that the module
        // does not write is refused below without asking.
        OwnedOptionBlock chosen(nullptr, [](ExportOptionBlock* block) { ::operator delete(block); });
        // `chosen` owns the dialog's block and frees it when this lambda ends, after createJob has
        // run. A job must therefore copy what it needs from the options and not keep the pointer.
        if (!options && module.askOptions && listsFormat(module.formats, formatIndex)) {
            switch (module.askOptions(parent, formatIndex, reportRecord, chosen, setupError)) {
            case OptionsAnswer::chosen: options = chosen.get(); break;
            case OptionsAnswer::cancelled: return ExportResult::cancelled;
            case OptionsAnswer::failed: return exportFailed;
            }
        }
        std::unique_ptr<FormatJob> made = module.createJob(formatIndex, options, reportRecord, setupError);
        if (!made)
            return exportFailed;
        // Unlike `job`, this output is optional. It is filled while `made` still holds the job,
        // since release() below empties it.
        if (jobInformation)
            *jobInformation = &made->jobInformation();
        *job = made.release();
        return ExportResult::ok;
    });
}

std::int32_t termExportFormat(ExportJob job)
{
    delete jobOf(job);
    return ok;
}

// release() gives up the block together with its deleter, so the caller owns it from then on,
// independent of the job's life, and must hand it back through freeOptions.
std::int32_t encodeOptions(ExportJob job, ExportOptionBlock** block, std::uint16_t* length)
{
    // A failure leaves the caller's pointer as it was.
    return moduleEntry::encodeOptions(jobOf(job), setupError, block, length, moduleEntry::OutBlock::keptOnFailure,
                                      [&] { return jobOf(job)->encodeOptions().release(); });
}

std::int32_t freeOptions(const FormatModuleDescription& module, ExportOptionBlock* block)
{
    // The module's own function takes precedence, as it may have to clear the block before freeing
    // it. It is never called with null; a null block goes to the common function.
    if (module.freeOptions && block) {
        module.freeOptions(block);
        return ok;
    }
    return moduleEntry::freeOptions(block);
}

std::int32_t startJob(ExportJob job, const ExportEngineCallbacks* callbacks)
{
    if (!job || !callbacks)
        return failure;
    return guarded(jobOf(job), [&] { return jobOf(job)->start(*callbacks); });
}

std::int32_t endJob(ExportJob job)
{
    if (!job)
        return failure;
    return guarded(jobOf(job), [&] { return jobOf(job)->end(); });
}

// A null job answers 0, the same value as a job that names no ranges.
std::uint16_t getNPageRanges(ExportJob job)
{
    return job ? jobOf(job)->pageRangeCount() : 0;
}

// Ranges count from 0, so with two ranges 0 and 1 are valid and 2 is refused. The outputs stay
// untouched on failure.
std::int32_t getNthPageRange(ExportJob job, std::uint16_t range, std::uint32_t* first, std::uint32_t* last)
{
    if (!job || !first || !last || range >= jobOf(job)->pageRangeCount())
        return failure;
    jobOf(job)->pageRange(range, *first, *last);
    return ok;
}

std::int32_t pageNeeded(ExportJob job, std::uint32_t page, std::int32_t* needed)
{
    if (!job || !needed)
        return failure;
    std::uint32_t first = 1, last = 0;
    // A job without ranges wants every page, and the loop is then skipped.
    bool wanted = jobOf(job)->pageRangeCount() == 0;
    for (std::uint16_t range = 0; !wanted && range < jobOf(job)->pageRangeCount(); ++range) {
        jobOf(job)->pageRange(range, first, last);
        // A last page of 0 leaves the range open at its end. With ranges 2 to 4 and 9 to 0, page 3
        // matches the first, page 6 matches neither, and page 12 matches the second.
        wanted = page >= first && (last == 0 || page <= last);
    }
    *needed = wanted ? 1 : 0;
    return ok;
}

std::int32_t processPageFile(ExportJob job, std::uint32_t page, std::int32_t lastPage, const wchar_t* pageFile)
{
    if (!job || !pageFile)
        return failure;
    return guarded(jobOf(job), [&] {
        // Binary mode keeps the page's bytes as they are; text mode on Windows would alter line
        // ends.
        std::ifstream file(pageFile, std::ios::binary);
        if (!file) {
            jobOf(job)->setErrorText(L"The page file cannot be read.");
            return exportFailed;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // processBytes already answers with a number, which is cast back so that the outer guard
        // can pass it on. That outer guard is there for the opening and reading of the file.
        return static_cast<ExportResult>(processBytes(*jobOf(job), page, lastPage, std::as_bytes(std::span(bytes))));
    });
}

std::int32_t processMemPage(ExportJob job, std::uint32_t page, std::int32_t lastPage, HGLOBAL records,
                            std::uint32_t size)
{
    // GlobalSize may exceed the size asked for at allocation, so a smaller `size` is normal and
    // only a larger one is refused. It answers 0 for an invalid handle, which refuses every
    // nonzero size.
    if (!job || !records || size > GlobalSize(records))
        return failure;
    const void* bytes = GlobalLock(records);
    if (!bytes)
        return failure;
    // The result is held until the memory is unlocked, because the job reads straight from the
    // locked block. The guard inside processBytes turns an exception into a result, so the unlock
    // is still reached.
    const std::int32_t result =
        processBytes(*jobOf(job), page, lastPage, std::span(static_cast<const std::byte*>(bytes), size));
    GlobalUnlock(records);
    return result;
}

// Builds a position from the two plain values and takes the same path as processRecordEx. Only the
// low 16 bits of levelsEnding are kept, and any nonzero lastRecord becomes 1.
std::int32_t processRecord(ExportJob job, std::uint32_t levelsEnding, std::int32_t lastRecord)
{
    ExportRecordPosition position;
    position.levelsEnding = static_cast<std::uint16_t>(levelsEnding);
    position.lastRecord = lastRecord ? 1 : 0;
    return processRecordEx(job, &position);
}

std::int32_t processRecordEx(ExportJob job, const ExportRecordPosition* position)
{
    // The caller states the size of its structure; a shorter one is refused before the job can
    // read fields that it lacks.
    if (!job || !position || position->size < sizeof(ExportRecordPosition))
        return failure;
    return guarded(jobOf(job), [&] { return jobOf(job)->processRecord(*position); });
}

std::uint16_t getPageN(ExportJob job)
{
    return job ? jobOf(job)->currentPage() : 0;
}

const wchar_t* getErrorText(ExportJob job)
{
    return moduleEntry::errorText(jobOf(job), setupError);
}

} // namespace formatModule
} // namespace zentyr
