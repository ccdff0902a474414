/*
 * Exports a report as pages: each page is written by the sink's page producer into global memory
 * or a temporary file, and then passed to the format module. The module chooses the pages, either
 * by listing ranges or by being asked page by page. The current page, the current range and the
 * number of pages handed over are members, so a stopped `exportStep` continues where it left off.
 * Page options are worked out from the module's entry and version at the start of every pass,
 * before any page is written. `getPosition` answers for the current page, with the record at which
 * it began.
 */
#include "export/engine/DSPageExportEngine.h"

#include "document/RDReportDocument.h"
#include "export/DSExportFormatLibrary.h"
#include "pages/pagefile/EpfOptions.h"
#include "export/engine/EngineMessages.h"
#include "export/sinks/DSPageGeneratorSink.h"
#include "export/sinks/PageProduction.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPageStartState.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>
#include <cstring>

namespace zentyr {
namespace {

/// From this interface version on a module says how it wants charts and maps.
constexpr std::uint16_t encapsulationVersion = 0x0800;

/// Bits of the format entry's page flags that decide the page options.
constexpr std::uint8_t keepsEmptyObjects = 0x01;
constexpr std::uint8_t wantsFieldFormats = 0x02;
// This bit and the next count from version 0x0800 on, the two before them only for later versions.
constexpr std::uint8_t wantsComplexFormatting = 0x08;
constexpr std::uint8_t wantsLengthPrefixes = 0x20;

/// The one temporary file that serves every page, emptied after each.
class PageFile
{
public:
    // The handle is closed first: it was opened without delete sharing, so Windows would refuse to
    // delete the file while it is open.
    ~PageFile()
    {
        m_handle.reset();
        if (!m_path.empty())
            DeleteFileW(m_path.c_str());
    }

    // `GetTempFileNameW` with 0 as its number creates the file itself. The path is therefore kept
    // before the file is opened, so that the destructor deletes it even when opening fails.
    Status create()
    {
        wchar_t folder[MAX_PATH + 1] = {};
        wchar_t name[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathW(MAX_PATH, folder);
        if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"epf", 0, name) == 0)
            return reportError(ExportEngineError::exportFailed, reportError(Status::noSystemResources));
        m_path = name;
        // Read sharing lets the module open the file by its path while this handle stays open for
        // the next page; the module's own open has to allow for a writer.
        m_handle.reset(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_TEMPORARY, nullptr));
        if (!m_handle)
            return reportError(ExportEngineError::exportFailed, reportError(Status::noSystemResources));
        return Status::ok;
    }

    HANDLE handle() const { return m_handle.get(); }
    const std::wstring& path() const { return m_path; }

    // The end of the file is set at the file pointer, which must therefore go back to 0 first.
    // Otherwise a short page would be followed by the rest of a longer one before it.
    void empty()
    {
        SetFilePointer(m_handle.get(), 0, nullptr, FILE_BEGIN);
        SetEndOfFile(m_handle.get());
    }

private:
    KernelHandle m_handle;
    std::wstring m_path;
};

// The block must be released by the function that matches its allocation, so `target` has to be
// the one the page was produced with. A page without memory, as one written to the file, needs
// nothing.
void freePageMemory(const PageProduction& produced, PageTarget target)
{
    if (!produced.memory)
        return;
    if (target == PageTarget::globalMemory)
        GlobalFree(static_cast<HGLOBAL>(produced.memory));
    else
        VirtualFree(produced.memory, 0, MEM_RELEASE);
}

} // namespace

void DSPageExportEngine::setEncapsulationOptions(EpfOptions& options, const ExportFormatEntry& entry,
                                                 std::uint16_t moduleVersion)
{
    // An older module leaves the options exactly as the caller passed them.
    if (moduleVersion < encapsulationVersion)
        return;
    // Whatever size the entry announces, no more than the part the server reads is taken (28 bytes in the 32-bit
    // build, the same fields with wider pointers in the 64-bit one); what the entry lacks counts as 0.
    constexpr std::size_t readSize = formatEntryReadSize;
    std::byte copy[readSize] = {};
    std::memcpy(copy, &entry, std::min<std::size_t>(entry.size, readSize));
    const auto flags = static_cast<std::uint8_t>(copy[offsetof(ExportFormatEntry, pageFlags)]);
    // Bitmaps and metafiles are two neighbouring bytes of `pictures`, and only the lowest bit of
    // each is looked at.
    const bool bitmaps = (static_cast<std::uint8_t>(copy[offsetof(ExportFormatEntry, pictures)]) & 1) != 0;
    const bool metafiles = (static_cast<std::uint8_t>(copy[offsetof(ExportFormatEntry, pictures) + 1]) & 1) != 0;

    std::uint32_t valueFormat = (flags & wantsComplexFormatting) ? std::uint32_t(EpfValueFormat::complexFormatting) : 0;
    if (flags & wantsLengthPrefixes)
        valueFormat |= std::uint32_t(EpfValueFormat::lengthPrefixes);
    EpfEncapsulation pictures = EpfEncapsulation::both;
    // Just one of the two wishes narrows the choice. A module that asks for both, or for neither,
    // gets both.
    if (bitmaps != metafiles)
        pictures = bitmaps ? EpfEncapsulation::bitmaps : EpfEncapsulation::metafiles;
    options.set(EpfOption::chartPictures, static_cast<std::uint32_t>(pictures));
    options.set(EpfOption::mapPictures, static_cast<std::uint32_t>(pictures));

    CSTraceScope trace;
    trace.start(L"Encapsulation options set");
    // Indexed by the number of the `EpfEncapsulation` value, so the texts must keep the order of
    // that enumeration.
    static constexpr const wchar_t* forms[] = {L"", L"bitmaps only", L"metafiles only", L"bitmaps and metafiles"};
    const std::wstring form = forms[static_cast<std::uint32_t>(pictures)];
    trace.logText(L"Charts", L"Charts encapsulated as " + form);
    trace.logText(L"Maps", L"Maps encapsulated as " + form);

    // The field detail adds to what the options already hold, whereas the value format is built
    // from 0 and replaces the old one.
    std::uint32_t detail = options.valueOf(EpfOption::fieldFormatDetail);
    // Version 0x0800 itself stops short of this. For a later version, flags 0x0A (0x08 and 0x02)
    // give complex formatting, field values and all kinds of detail; flags 0x01 give field values
    // alone.
    if (moduleVersion > encapsulationVersion) {
        if (flags & (keepsEmptyObjects | wantsFieldFormats))
            valueFormat |= std::uint32_t(EpfValueFormat::fieldValues);
        if (flags & wantsFieldFormats)
            detail |= std::uint32_t(EpfFieldFormatDetail::allKinds);
    }
    options.set(EpfOption::valueFormat, valueFormat);
    options.set(EpfOption::fieldFormatDetail, detail);
}

Status DSPageExportEngine::exportStep(bool& done, const std::uint32_t* stop)
{
    done = false;
    DSExportFormatLibrary& module = sink().formatLibrary();
    // Comes before any page is written, so that a page showing the total number of pages has it.
    RETURN_IF_ERROR(preparePageProducer(nullptr));

    const bool inMemory = module.hasProcessMemPage();
    PageFile pageFile;
    if (!inMemory)
        RETURN_IF_ERROR(pageFile.create());
    EpfOptions options;
    setEncapsulationOptions(options, sink().formatEntry(), module.getVersion());
    // The module is handed a global memory handle: a block of virtual memory would not be one, so both memory kinds
    // of export write their pages into global memory.
    const PageTarget target = inMemory ? PageTarget::globalMemory : PageTarget::file;
    // Page 0 means that no page has been chosen yet; a resumed pass keeps all three values.
    if (!hasStarted()) {
        m_currentPage = 0;
        m_pagesHanded = 0;
        m_currentRange = 0;
    }
    // `ranOut` says that a page past the end was asked for, `reportEnded` that the page just
    // written was the last. Either one ends the loops below.
    bool ranOut = false;
    bool reportEnded = false;

    // Writes the current page and, when `give`, hands it over. A page that is not given is still written, to learn
    // whether the report goes on.
    const auto handOver = [&](bool give) -> Status {
        PageProduction produced;
        if (const Status written =
                sink().producePage(m_currentPage, target, inMemory ? nullptr : pageFile.handle(), options, produced);
            failed(written))
            return reportError(ExportEngineError::exportFailed, written);
        // A page beyond the end comes back under another number. It is freed and not handed over,
        // and this is no failure in itself.
        if (produced.pageNumber != m_currentPage) {
            freePageMemory(produced, target);
            ranOut = true;
            return Status::ok;
        }
        reportEnded = produced.lastPage;
        if (!give) {
            freePageMemory(produced, target);
            if (!inMemory)
                pageFile.empty();
            return Status::ok;
        }
        std::int32_t result = 0;
        if (inMemory) {
            // The module takes a global handle; a page in virtual memory is lent to it as the handle's block.
            result = module.processMemPage(job(), m_currentPage, produced.lastPage,
                                           static_cast<HGLOBAL>(produced.memory), produced.size);
            // The page is released before the module's result is looked at, so a failing module
            // leaks nothing; the module must not use the block after its call returns.
            freePageMemory(produced, target);
        } else {
            result = module.processPage(job(), m_currentPage, produced.lastPage, pageFile.path().c_str());
            pageFile.empty();
        }
        RETURN_IF_ERROR(moduleStatus(result, false));
        ++m_pagesHanded;
        setExportedCount(m_pagesHanded);
        return Status::ok;
    };

    const std::uint16_t ranges = module.getNPageRanges(job());
    // A module that lists no ranges is asked about each page instead.
    bool onDemand = ranges == 0;
    for (; !onDemand && m_currentRange < ranges && !ranOut && !reportEnded; ++m_currentRange) {
        std::uint32_t first = 1, last = 1;
        RETURN_IF_ERROR(moduleStatus(module.getNthPageRange(job(), m_currentRange, first, last), false));
        first = std::max<std::uint32_t>(first, 1);
        // Only a range just begun takes its first page; a resumed one goes on at the page where it
        // stopped.
        if (m_currentPage == 0)
            m_currentPage = first;
        // A last page of 0 leaves the range open. With first 4 and last 0, pages from 4 on are
        // asked for one by one and later ranges are not read. The break keeps `m_currentRange`, so
        // a resumed pass meets the same range and returns to this mode.
        if (last == 0) {
            onDemand = true;
            break;
        }
        for (; m_currentPage <= last; ++m_currentPage) {
            // Tested before the page is written, so the page is still to be done when the export
            // resumes.
            if (stop && *stop)
                return Status::ok;
            RETURN_IF_ERROR(handOver(true));
            if (ranOut)
                break;
            if (testCancelled())
                return Status::ok;
            if (reportEnded)
                break;
            reportProgress(m_pagesHanded);
        }
        // Lets the next range start at its own first page.
        if (m_currentRange + 1 < ranges)
            m_currentPage = 0;
    }
    if (onDemand && !ranOut) {
        if (m_currentPage == 0)
            m_currentPage = 1;
        for (; !reportEnded; ++m_currentPage) {
            if (stop && *stop)
                return Status::ok;
            // Starts at 1, so the page is handed over unless the module says otherwise.
            std::int32_t needed = 1;
            RETURN_IF_ERROR(moduleStatus(module.pageNeeded(job(), m_currentPage, needed), false));
            RETURN_IF_ERROR(handOver(needed != 0));
            if (ranOut)
                break;
            if (testCancelled())
                return reportError(Status::userCancelled);
            reportProgress(m_pagesHanded);
        }
    }
    // Nothing handed over counts as a failure. Asking for pages 20 to 25 of a report with 10 gives
    // `pagesBeyondEnd`; a module that declines every page gives `noPagesExported`.
    if (m_pagesHanded == 0)
        return reportError(ranOut ? ExportEngineError::pagesBeyondEnd : ExportEngineError::noPagesExported);
    done = true;
    return Status::ok;
}

CallbackResult DSPageExportEngine::getPosition(ExportPositionRecord* position)
{
    if (!position)
        return CallbackResult::badArgument;
    if (m_currentPage == 0)
        return CallbackResult::unavailable;
    // Defaults that hold for every page; only the record number is replaced below, and it stays 0
    // when the page has no start state or its start has no record.
    position->recordNumber = 0;
    position->previousChangeLevel = -1;
    position->nextChangeLevel = -1;
    position->lastRecord = 0;
    // The page's first record is where the window stood when the page began, as the view's pages keep it.
    DSPageGeneratorSink pages(sink().viewContext(), &dataSource(), document());
    PFFormattingContext* view = nullptr;
    // Without the view's formatting context the page's start cannot be looked up, and the call
    // fails although the defaults are already written.
    if (failed(pages.findFormattingContext(view)) || !view)
        return CallbackResult::failed;
    if (const PFPageStartState* start = view->findPageStartState(m_currentPage))
        if (const DSRecordPlace& first = start->getRecordPosition().current; first.has())
            position->recordNumber = first.recordNumber;
    return CallbackResult::ok;
}

} // namespace zentyr
