// The page requests of the print and export job: one page as page records, page counts, last-page tests, an export
// or a print of one view.
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "export/ExportMessages.h"
#include "export/job/PrintExportJob.h"
#include "export/sinks/DSPageProducer.h"
#include "fields/FieldCollector.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "model/RDReportDefinition.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/generator/PFFormattingContext.h"
#include "parameters/DSReportParameters.h"
#include "records/GroupPath.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSSyncStatusSink.h"
#include "support/NotBuiltYet.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFile.h"
#include "support/streams/CSRecordStream.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDrillDownDataSource.h"
#include "totals/totallers/GroupTreeRecords.h"

#include <algorithm>
#include <array>

#include <oleauto.h>

#include <functional>
#include <new>

namespace zentyr {
namespace {

/// The one result type that byte results are served in: a VARIANT holding an array of bytes.
constexpr VARTYPE byteArrayResult = VT_ARRAY | VT_UI1;

/// The most pages that a page count reports.
constexpr std::uint32_t countLimit = 65535;

/// The direction of a text search towards the first page; any other searches towards the last.
constexpr std::int32_t searchBackward = 1;

/// Reads the file into a byte array and removes it.
HRESULT fileToVariant(const std::wstring& path, VARIANT& result, VARTYPE resultType)
{
    // Refused before the file is opened, so the file stays on disk and the caller has to delete
    // it.
    if (resultType != byteArrayResult)
        return E_NOTIMPL;
    // The file disappears when this handle closes, whether or not the read succeeds. No sharing is
    // granted, so the open fails while another handle is still reading or writing the file;
    // writers must close theirs first.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    const auto close = [&file] { CloseHandle(file); };
    LARGE_INTEGER size{};
    // The limit of 2,147,483,647 bytes keeps the size within the 32-bit counts that the array and
    // ReadFile take.
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF) {
        close();
        return E_FAIL;
    }
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(size.QuadPart));
    if (!array) {
        close();
        return E_OUTOFMEMORY;
    }
    void* bytes = nullptr;
    HRESULT outcome = SafeArrayAccessData(array, &bytes);
    if (SUCCEEDED(outcome)) {
        DWORD read = 0;
        // A read that returns fewer bytes than the size counts as a failure, so no partly filled
        // array is handed out.
        if (!ReadFile(file, bytes, static_cast<DWORD>(size.QuadPart), &read, nullptr) ||
            read != static_cast<DWORD>(size.QuadPart))
            outcome = HRESULT_FROM_WIN32(GetLastError());
        // The lock has to be released before the array is destroyed, as SafeArrayDestroy refuses a
        // locked array.
        SafeArrayUnaccessData(array);
    }
    close();
    if (FAILED(outcome)) {
        SafeArrayDestroy(array);
        return outcome;
    }
    // VariantInit frees nothing, so the caller must pass a VARIANT that holds no resource. From
    // here on the result owns the array.
    VariantInit(&result);
    result.vt = byteArrayResult;
    result.parray = array;
    return S_OK;
}

/// Closes a temporary file that was written with `status`; the file goes when that or the close failed.
Status closeWritten(CSFile& file, Status status)
{
    // Taken first, because the delete comes after the close.
    const std::wstring path = file.getPath();
    const Status closed = file.close();
    // The first error wins: a failed close replaces a success, but never hides the error of the
    // write.
    if (succeeded(status))
        status = closed;
    if (failed(status))
        DeleteFileW(path.c_str());
    return status;
}

/// The view of a request as the page records describe it.
EpfPageInfo pageInfoOf(const DSPageRequest& request)
{
    EpfPageInfo info;
    info.groupPath.assign(request.groupPath.begin(), request.groupPath.end());
    info.groupName = request.groupName;
    info.drillDownLevel = request.drillDownLevel;
    info.reportName = request.reportName;
    // The request's page number is signed and the record's is not, so a negative number becomes 0
    // instead of a huge page.
    info.containingPageNumber = static_cast<std::uint32_t>(std::max(request.containingPageNumber, 0));
    info.containingGroupPath.assign(request.containingGroupPath.begin(), request.containingGroupPath.end());
    info.containingGroupName = request.containingGroupName;
    info.xOffset = request.xOffset;
    info.yOffset = request.yOffset;
    return info;
}

/// The names of the fields that a formula is computed from, at any depth.
std::vector<std::wstring> fieldNamesOf(RDFieldDefinition& formula)
{
    FieldCollector collector;
    collector.add(&formula);
    std::vector<std::wstring> names;
    // The collector was given the formula itself, so it is skipped by address; what remains are
    // the names it depends on.
    for (const RDFieldDefinition* field : collector.fields())
        if (field != &formula)
            names.push_back(field->getName());
    return names;
}

} // namespace

// Hands the view's selection to the report's formula for view time. Request methods call it before
// they prepare records, since the preparation has to see the new selection.
Status PrintExportJob::applySelectionFormula(std::wstring_view text)
{
    // Each request names the selection of its view; only a change reaches the report, which then selects again.
    if (text == m_lastSelectionFormula)
        return Status::ok;
    // A report without that formula has nowhere to put the text; the text is remembered all the
    // same, so the next equal request returns early.
    RDReportDefinition* definition = m_document.getMainDocument().getReportDefinition();
    if (RDFormulaFieldDefinition* viewTime =
            definition ? definition->getSpecialFormula(FormulaKind::viewTimeSelection) : nullptr)
        definition->setFormulaText(*viewTime, std::wstring(text), viewTime->getSyntax());
    m_lastSelectionFormula = text;
    return Status::ok;
}

// Chooses the parameters entry that the request reads through and makes it the job's current one.
// There are three cases: a view drilled from an object on a page, the report itself, and the view
// of a group.
Status PrintExportJob::resolveRequestEntry(const DSPageRequest* request)
{
    if (request && request->isDrilledView())
        return resolveDrilledViewEntry(*request);
    // Has to come before the group lookup, which starts from m_parametersEntry.
    RETURN_IF_ERROR(ensureParametersEntry(m_enableParameterPrompting));
    if (!request || request->groupPath.empty())
        return Status::ok;
    // A group's view reads through an entry of its own, kept in the registry for the next request of that group.
    RDReportParametersEntry* drilled = nullptr;
    RETURN_IF_ERROR(RDReportParametersEntry::findOrCreateDrillEntry(
        *m_parametersEntry, GroupPath(std::span<const std::int32_t>(request->groupPath)), drilled));
    setParametersEntry(drilled);
    return Status::ok;
}

// Finds the entry behind an object in the containing view by laying out that view's page and
// asking what stands at the request's point. It calls prepareForRequest for the containing view,
// which changes the job's current entry on the way; the final setParametersEntry puts the drilled
// one in place.
Status PrintExportJob::resolveDrilledViewEntry(const DSPageRequest& request)
{
    // The object drilled into stands on a page of the containing view, which is a plain view.
    DSPageRequest containing;
    // Only the group's path and name are carried over. The page and point of the drilled request
    // stay out, so that the containing view is resolved by the plain branch of resolveRequestEntry
    // and the calls do not go round in a circle.
    containing.groupPath = request.containingGroupPath;
    containing.groupName = request.containingGroupName;
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    RETURN_IF_ERROR(prepareForRequest(&containing, parameters, dataSource, true));
    auto producer = std::make_unique<DSPageProducer>(nullptr, dataSource, documentOf(dataSource));
    DSPageProducer& producing = *producer;
    setCurrentSink(std::move(producer));
    RDReportParametersEntry* obtained = nullptr;
    Status status = producing.objectAt(static_cast<std::uint32_t>(request.containingPageNumber), nullptr,
                                       {request.xOffset, request.yOffset}, obtained);
    // The producer goes on success and failure alike, before the entry is judged.
    setCurrentSink(nullptr);
    // A point with nothing to drill into is not an error of the producer, so it is turned into one
    // here.
    if (succeeded(status) && !obtained)
        status = reportError(ExportError::noDetailData);
    if (failed(status)) {
        if (obtained)
            m_document.releaseReportParametersEntry(*obtained);
        return status;
    }
    // Without a group path the request means the whole of the object's view, and the obtained
    // entry serves directly.
    if (request.groupPath.empty()) {
        setParametersEntry(obtained);
        return Status::ok;
    }
    RDReportParametersEntry* drilled = nullptr;
    status = RDReportParametersEntry::findOrCreateDrillEntry(
        *obtained, GroupPath(std::span<const std::int32_t>(request.groupPath)), drilled);
    // The obtained entry was needed only to find the group's entry, so it is released unless both
    // are the same. This comes before the status check, so that a failed lookup releases it too.
    if (drilled != obtained)
        m_document.releaseReportParametersEntry(*obtained);
    RETURN_IF_ERROR(status);
    setParametersEntry(drilled);
    return Status::ok;
}

// The common start of the requests: it resolves the entry, checks its data source and, with
// readNow, reads the records if their first pass is not valid. On failure both pointers come back
// null. A success may still leave the data source null, which the code here allows for.
Status PrintExportJob::prepareForRequest(const DSPageRequest* request, DSReportParameters*& parameters,
                                         DSDataSourceBase*& dataSource, bool readNow)
{
    parameters = nullptr;
    dataSource = nullptr;
    Status status = resolveRequestEntry(request);
    if (succeeded(status))
        status = checkEntryDataSource(parameters, dataSource);
    if (succeeded(status) && readNow && dataSource && !dataSource->isFirstPassValid()) {
        // The records are read again: pages formatted from the old ones are of no use.
        m_document.refreshViewFormatEntries(false, Subreports::include);
        status = dataSource->startBackgroundProcessing(m_statusSink.get(), 0, false);
    }
    // A group's view shows where its group lies in the records as they were read last, by this request or another.
    if (auto* drillDown = dynamic_cast<DSDrillDownDataSource*>(dataSource); succeeded(status) && drillDown)
        status = drillDown->refreshGroupRanges();
    // A step may fail after the pointers were set, so they are cleared to keep callers from using
    // a half-prepared source.
    if (failed(status)) {
        parameters = nullptr;
        dataSource = nullptr;
    }
    return status;
}

// Pages

HRESULT PrintExportJob::writePageEpfFile(const DSPageRequest* request, std::uint32_t page, std::wstring& fileName,
                                         REFIID errTarget)
{
    setProgress(PrintingProgress::inProgress);
    CSFile file;
    Status status = file.openTempFile({}, CSFile::tempFileFlags, L"epf");
    if (failed(status))
        return failRun(status, errTarget);
    // Remembered for the delete on failure and for the caller, who gets it only once the file is
    // complete.
    const std::wstring path = file.getPath();

    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    status = prepareForRequest(request, parameters, dataSource, true);
    if (failed(status)) {
        (void)file.close();
        // The file exists from openTempFile on, so a failure before any page is written must
        // remove it as well.
        DeleteFileW(path.c_str());
        return failRun(status, errTarget);
    }
    // The job owns the producer as its current sink while the page is made; the reference serves
    // until the sink is cleared.
    auto producer = std::make_unique<DSPageProducer>(nullptr, dataSource, documentOf(dataSource));
    DSPageProducer& producing = *producer;
    setCurrentSink(std::move(producer));
    // The records describe the view they belong to, so this has to be set before the page is
    // produced. Without a request there is no view to describe.
    if (request)
        producing.setDocumentInformation(pageInfoOf(*request));
    PageProduction produced;
    status = producing.producePage(page, nullptr, PageTarget::file, &file, m_pageRenderOptions, produced);
    // Has to be read before the next line, which destroys the producer.
    const bool cancelled = producing.isCancelled();
    setCurrentSink(nullptr);
    // The close can fail as well, for instance when the last bytes cannot be written, and then the
    // page counts as failed and its file is gone.
    if (status = closeWritten(file, status); failed(status))
        return failRun(status, errTarget);
    setProgress(cancelled ? PrintingProgress::failed : PrintingProgress::completed);
    fileName = path;
    return S_OK;
}

// Joins writePageEpfFile to renderToBytes, which puts the page's temporary file into the VARIANT
// and removes it.
HRESULT PrintExportJob::renderPageEpf(const DSPageRequest* request, std::wstring_view selectionFormula,
                                      std::uint32_t page, VARTYPE resultType, VARIANT& result, REFIID errTarget)
{
    return renderToBytes(selectionFormula, resultType, result, errTarget,
                         [&](std::wstring& path) { return writePageEpfFile(request, page, path, errTarget); });
}

// Runs the steps that byte results share: refuse an unservable type, apply the selection, let
// writeFile make a temporary file, and move its content into the result. writeFile has to set the
// path on success and clean up after itself on failure.
HRESULT PrintExportJob::renderToBytes(std::wstring_view selectionFormula, VARTYPE resultType, VARIANT& result,
                                      REFIID errTarget, const std::function<HRESULT(std::wstring&)>& writeFile)
{
    // A result that cannot be served is refused before anything is written, so that no file is left behind.
    if (resultType != byteArrayResult) {
        setProgress(PrintingProgress::failed);
        return E_NOTIMPL;
    }
    if (const Status status = applySelectionFormula(selectionFormula); failed(status))
        return failRun(status, errTarget);
    std::wstring path;
    // A failed writer has removed its own file and formed its error, so nothing is left to do
    // here.
    RETURN_IF_FAILED(writeFile(path));
    if (const HRESULT outcome = fileToVariant(path, result, resultType); FAILED(outcome)) {
        // Needed for a file that could not be opened; one that was opened is already gone with its
        // handle.
        DeleteFileW(path.c_str());
        setProgress(PrintingProgress::failed);
        return outcome;
    }
    return S_OK;
}

// The group tree

HRESULT PrintExportJob::writeTotallerEtfFile(const DSPageRequest* request, const std::vector<std::int32_t>& rootPath,
                                             std::int32_t startingChild, std::int16_t pastRootLevels,
                                             const VARIANT& maxNodeCount, std::wstring& fileName, REFIID errTarget)
{
    setProgress(PrintingProgress::inProgress);
    const GroupPath root(rootPath);
    std::vector<std::int32_t> counts;
    // An absent argument is allowed and gives no counts, which leaves every limit at 0.
    if (const HRESULT checked = checkOptionalIntegerArray(maxNodeCount, counts, true); FAILED(checked)) {
        setProgress(PrintingProgress::failed);
        return checked;
    }
    // Entry L of the limits is level L's; the first 25 counts are taken, as 16-bit values.
    std::array<std::uint16_t, GroupPath::maxLevels + 1> limits{};
    // The counts start at level 1, so {10, 5} sets limits[1] to 10 and limits[2] to 5, while
    // limits[0] stays 0. Only the low 16 bits are kept: 70000 becomes 4464.
    for (std::size_t level = 0; level < std::min(counts.size(), GroupPath::maxLevels); ++level)
        limits[level + 1] = static_cast<std::uint16_t>(counts[level]);

    CSFile file;
    Status status = file.openTempFile({}, CSFile::tempFileFlags, L"etf");
    if (failed(status))
        return failRun(status, errTarget);
    const std::wstring path = file.getPath();
    // Serves the failures between the opening of the file and the writing. It closes the file
    // before deleting it.
    const auto fail = [&](Status cause) {
        (void)file.close();
        DeleteFileW(path.c_str());
        return failRun(cause, errTarget);
    };
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    if (status = prepareForRequest(request, parameters, dataSource, true); failed(status))
        return fail(status);
    // A group's view keeps no totals of its own: the tree is that of the records that it shows a range of.
    auto* reading = dynamic_cast<DSDataSource*>(dataSource ? &dataSource->getReadingDataSource() : nullptr);
    // Anything but a DSDataSource with a totaller has no tree to write, and the request fails.
    DSTotallerBase* totaller = reading ? reading->getTotaller() : nullptr;
    if (!totaller)
        return fail(reportError(ExportError::pageNotObtained));

    GroupTreeWindow window;
    // The window points at the local path, so it must not outlive this call. An empty path starts
    // at the top of the tree, told by a null pointer.
    window.start = root.empty() ? nullptr : &root;
    // The caller counts children from 1 and the window from 0: a starting child of 3 becomes index
    // 2, and 1, 0 or a negative number starts at the first child.
    window.firstIndex = startingChild > 1 ? static_cast<std::uint32_t>(startingChild - 1) : 0;
    // A negative depth is taken as 0, since the window's field is unsigned.
    window.extraDepth = static_cast<std::uint16_t>(std::max<std::int16_t>(pastRootLevels, 0));
    window.limits = limits;
    GroupTreeSettings settings;
    const RDReportDefinition* definition = m_document.getReportDefinition();
    // The tree is switched off only when a definition exists and its option says so.
    settings.switchedOff = definition && !definition->options().createGroupTree;
    {
        // The block ends the stream's life before the file is closed. The explicit flush is there
        // to bring a failed write of the buffered records into the status.
        CSRecordStream stream(file, EpfPageWriter::recordVersion);
        status = writeGroupTreeRecords(*totaller, stream, window, settings);
        if (succeeded(status))
            status = stream.flushBuffer();
    }
    if (status = closeWritten(file, status); failed(status))
        return failRun(status, errTarget);
    setProgress(PrintingProgress::completed);
    fileName = path;
    return S_OK;
}

// The group tree's counterpart of renderPageEpf: the same steps around another writer.
HRESULT PrintExportJob::renderTotallerEtf(const DSPageRequest* request, std::wstring_view selectionFormula,
                                          const std::vector<std::int32_t>& rootPath, std::int32_t startingChild,
                                          std::int16_t pastRootLevels, const VARIANT& maxNodeCount, VARTYPE resultType,
                                          VARIANT& result, REFIID errTarget)
{
    return renderToBytes(selectionFormula, resultType, result, errTarget, [&](std::wstring& path) {
        return writeTotallerEtfFile(request, rootPath, startingChild, pastRootLevels, maxNodeCount, path, errTarget);
    });
}

// Prepares the request, runs the work with a producer over its records and turns the outcome into
// progress and a result. A failure is an error code, a cancel is S_FALSE and a finished run is
// S_OK. FAILED is false for S_FALSE, so callers that care about a cancel must compare with S_OK.
HRESULT PrintExportJob::withPageProducer(const DSPageRequest* request, REFIID errTarget,
                                         const std::function<Status(DSPageProducer&)>& work)
{
    setProgress(PrintingProgress::inProgress);
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    Status status = prepareForRequest(request, parameters, dataSource, true);
    if (failed(status))
        return failRun(status, errTarget);
    auto producer = std::make_unique<DSPageProducer>(nullptr, dataSource, documentOf(dataSource));
    DSPageProducer& producing = *producer;
    setCurrentSink(std::move(producer));
    // The producer lives only as long as this call, so the work must not keep a reference to it.
    status = work(producing);
    const bool cancelled = producing.isCancelled();
    setCurrentSink(nullptr);
    if (failed(status))
        return failRun(status, errTarget);
    setProgress(cancelled ? PrintingProgress::cancelled : PrintingProgress::completed);
    return cancelled ? S_FALSE : S_OK;
}

// On entry the count names the page to reach, with 0 for the last one; on return it holds the
// number of pages found, up to that page.
HRESULT PrintExportJob::countPages(const DSPageRequest* request, std::uint32_t& count, REFIID errTarget)
{
    const std::uint32_t wanted = count;
    count = 0;
    std::uint32_t answer = wanted;
    const HRESULT result = withPageProducer(request, errTarget, [&](DSPageProducer& producer) {
        // Pages formatted already answer a count that they cover without formatting more.
        PFFormattingContext* context = nullptr;
        // With 10 wanted and 12 pages formatted, the answer stays 10 without further work. With
        // exactly 10 formatted the test does not hold, and getPage is asked.
        if (wanted != 0 && succeeded(producer.findFormattingContext(context)) && context &&
            context->getLastPageNumber() > wanted)
            return Status::ok;
        // Only the number of the page matters here, so a page still waiting for its total will do.
        producer.setAcceptProvisionalPages(true);
        std::uint32_t page = wanted == 0 ? PrintSettings::toLastPage : wanted;
        RefPtr<PFFormattedPage> formatted;
        RETURN_IF_ERROR(producer.getPage(page, nullptr, formatted));
        // getPage leaves the number that it reached in page, and that is the answer: a report of
        // 70000 pages is counted as 65535.
        answer = std::min(page, countLimit);
        return Status::ok;
    });
    // A cancelled count answers 0.
    if (result == S_OK)
        count = answer;
    // Callers see S_OK for a cancel; the job's progress tells them of it.
    return FAILED(result) ? result : S_OK;
}

// Asks for the page behind the marker toLastPage and takes the number that getPage puts in its
// place. Unlike countPages, it neither accepts provisional pages nor limits the number.
HRESULT PrintExportJob::getLastPageNumber(const DSPageRequest* request, std::wstring_view selectionFormula,
                                          std::uint32_t& lastPage, REFIID errTarget)
{
    if (const Status status = applySelectionFormula(selectionFormula); failed(status))
        return failRun(status, errTarget);
    const HRESULT result = withPageProducer(request, errTarget, [&](DSPageProducer& producer) {
        std::uint32_t page = PrintSettings::toLastPage;
        RefPtr<PFFormattedPage> formatted;
        RETURN_IF_ERROR(producer.getPage(page, nullptr, formatted));
        lastPage = page;
        return Status::ok;
    });
    return FAILED(result) ? result : S_OK;
}

// Formats up to the page and asks the page itself. The number is a copy, so the caller's value is
// unaffected if getPage changes it.
HRESULT PrintExportJob::isLastPage(const DSPageRequest* request, std::uint32_t page, bool& last, REFIID errTarget)
{
    const HRESULT result = withPageProducer(request, errTarget, [&](DSPageProducer& producer) {
        RefPtr<PFFormattedPage> formatted;
        RETURN_IF_ERROR(producer.getPage(page, nullptr, formatted));
        // No page means false, not an error.
        last = formatted && formatted->isLastPage();
        return Status::ok;
    });
    return FAILED(result) ? result : S_OK;
}

// Tells whether the page, made under the job's current render options, is still provisional. The
// answer therefore depends on the placeholder option as well as on the page.
HRESULT PrintExportJob::isMissingTotalPageCount(const DSPageRequest* request, std::uint32_t page, bool& missing,
                                                REFIID errTarget)
{
    missing = false;
    const std::uint32_t placeHolders = m_pageRenderOptions.valueOf(EpfOption::placeHolders);
    const HRESULT result = withPageProducer(request, errTarget, [&](DSPageProducer& producer) {
        // As the page's records would be written: a page may wait for its total only where the options allow that.
        producer.setAcceptProvisionalPages(
            (placeHolders & (static_cast<std::uint32_t>(EpfPlaceHolder::delayTotalPageCount) |
                             static_cast<std::uint32_t>(EpfPlaceHolder::allow))) != 0);
        // Either flag accepts a provisional page, but placeholders need the allow flag: with
        // delayTotalPageCount alone the first setting is on and this one off.
        producer.setAllowPlaceHolders((placeHolders & static_cast<std::uint32_t>(EpfPlaceHolder::allow)) != 0);
        std::uint32_t reached = page;
        RefPtr<PFFormattedPage> formatted;
        RETURN_IF_ERROR(producer.getPage(reached, nullptr, formatted));
        missing = formatted && formatted->isProvisional();
        return Status::ok;
    });
    return FAILED(result) ? result : S_OK;
}

// Searches from the given page in the given direction and returns the page of the hit. A search
// without a hit sets the page to 0 and fails with textNotFound.
HRESULT PrintExportJob::findText(const DSPageRequest* request, std::wstring_view selectionFormula,
                                 std::wstring_view text, std::int32_t instance, std::int32_t direction,
                                 std::uint32_t& page, REFIID errTarget)
{
    if (const Status status = applySelectionFormula(selectionFormula); failed(status))
        return failRun(status, errTarget);
    // No text is nowhere to be found.
    if (text.empty()) {
        page = 0;
        return failRun(reportError(ExportError::textNotFound), errTarget);
    }
    bool found = false;
    TextSearchPlace place;
    // Pages count from 1, so 0 means to start at the first page.
    place.page = page == 0 ? 1 : page;
    const bool forward = direction != searchBackward;
    const HRESULT result = withPageProducer(request, errTarget, [&](DSPageProducer& producer) {
        // A failing search counts as one that found nothing.
        if (failed(producer.findTextOnPages(text, nullptr, place, forward, 0, nullptr, found,
                                            static_cast<std::uint32_t>(std::max(instance, 0)))))
            found = false;
        return Status::ok;
    });
    if (FAILED(result))
        return result;
    // Tested after the producer's run, which reports success even for a failed search, so the
    // progress has to be turned to failed here.
    if (!found) {
        page = 0;
        return failRun(reportError(ExportError::textNotFound), errTarget);
    }
    page = place.page;
    return S_OK;
}

// Looks for the page on which a group stands. An absent group is answered with page 0 and S_OK,
// unlike a missing text in findText; the progress alone is set to failed.
HRESULT PrintExportJob::findGroupPage(const DSPageRequest* request, std::wstring_view selectionFormula,
                                      const std::vector<std::int32_t>& groupPath, std::uint32_t& page, REFIID errTarget)
{
    if (const Status status = applySelectionFormula(selectionFormula); failed(status))
        return failRun(status, errTarget);
    const GroupPath path(groupPath);
    bool found = false;
    std::uint32_t reached = 1;
    // A failing search is returned as an error here, so page 0 with S_OK is kept for a group that
    // was not found.
    const HRESULT result = withPageProducer(request, errTarget, [&](DSPageProducer& producer) {
        bool atEnd = false;
        return producer.findPageOfGroup(path, nullptr, reached, found, atEnd);
    });
    if (FAILED(result))
        return result;
    if (!found) {
        page = 0;
        setProgress(PrintingProgress::failed);
        return S_OK;
    }
    page = reached;
    return S_OK;
}

// Finds what stands at a point of a page and describes the view behind it as a new request, which
// resolveDrilledViewEntry can later resolve from the containing view, page and point.
HRESULT PrintExportJob::drillDown(const DSPageRequest* request, std::wstring_view selectionFormula, std::uint32_t page,
                                  std::int32_t x, std::int32_t y, DSPageRequest& drilled, REFIID errTarget)
{
    if (const Status status = applySelectionFormula(selectionFormula); failed(status))
        return failRun(status, errTarget);
    // The view drilled from becomes the containing view of the result.
    const GroupPath containing = request ? GroupPath(request->groupPath) : GroupPath();
    DrillDownResult result;
    bool drilledDown = false;
    const HRESULT outcome = withPageProducer(request, errTarget, [&](DSPageProducer& producer) {
        // Tells the producer which view is drilled from, as writePageEpfFile does before it writes
        // a page.
        if (request)
            producer.setDocumentInformation(pageInfoOf(*request));
        // The producer's own error is not passed on: whatever went wrong, the caller hears
        // noDetailData.
        drilledDown = succeeded(producer.drillDownAt(page, nullptr, {x, y}, result));
        return Status::ok;
    });
    if (FAILED(outcome))
        return outcome;
    if (!drilledDown)
        return failRun(reportError(ExportError::noDetailData), errTarget);
    // A cancel comes as S_FALSE and leaves the caller's request untouched, although the method
    // still returns S_OK.
    if (outcome == S_OK) {
        // The level is one more than the depth of the group path: two groups give 3, and an empty
        // path gives 1. It has to be worked out before the path is moved away below.
        drilled.drillDownLevel =
            static_cast<std::uint16_t>(std::min(result.groupPath.size(), GroupPath::maxLevels) + 1);
        // The request keeps the page as a signed number, so a larger one is cut to the greatest
        // that fits.
        drilled.containingPageNumber = static_cast<std::int32_t>(std::min<std::uint32_t>(result.page, INT32_MAX));
        drilled.xOffset = result.point.x;
        drilled.yOffset = result.point.y;
        drilled.groupPath = std::move(result.groupPath);
        drilled.containingGroupPath.assign(containing.numbers().begin(), containing.numbers().end());
        drilled.groupName = std::move(result.groupName);
        drilled.containingGroupName = std::move(result.containingGroupName);
        drilled.reportName = std::move(result.reportName);
    }
    return S_OK;
}

// Searches the records for those that satisfy a formula and returns the page and section instance
// of the hit. Both arguments also say where the search starts. A failure sets the page to 0 and
// leaves the section instance as it was.
HRESULT PrintExportJob::searchFormula(const DSPageRequest* request, std::wstring_view selectionFormula,
                                      std::wstring_view searchText, std::uint32_t& page, std::uint16_t& sectionInstance,
                                      REFIID errTarget)
{
    if (const Status status = applySelectionFormula(selectionFormula); failed(status))
        return failRun(status, errTarget);
    bool found = false;
    std::uint32_t reached = page;
    std::uint16_t section = sectionInstance;
    // The search is compiled before the records are made ready, for they must hold what it names: a search that
    // names other fields than the last has the report looked at again, and a field that only it uses read.
    RDReportDocument& main = m_document.getMainDocument();
    RDReportDefinition* definition = main.getReportDefinition();
    RDFormulaFieldDefinition* search = definition ? definition->getSpecialFormula(FormulaKind::recordSearch) : nullptr;
    Status compiled = Status::ok;
    if (search) {
        // Each search replaces the text of the one special formula in the report and keeps its
        // syntax.
        search->setText(std::wstring(searchText), search->getSyntax());
        compiled = search->compile();
        // The names are remembered only for a formula that compiled. A search over the same
        // fields, such as one that differs in a constant, leaves the data sets alone.
        if (std::vector<std::wstring> named = fieldNamesOf(*search); succeeded(compiled) && named != m_searchedFields) {
            m_searchedFields = std::move(named);
            // Marked before withPageProducer prepares the request, so that this very search
            // already sees the added fields.
            main.savedData().manager().markDataSetsChanged();
        }
    }
    const HRESULT result = withPageProducer(request, errTarget, [&](DSPageProducer& producer) {
        if (!search)
            return Status::ok;
        // The compile error was held back until now, so that it takes the same way out as other
        // failures of the run.
        RETURN_IF_ERROR(compiled);
        producer.setShowProgress(m_displayProgressDialog);
        RETURN_IF_ERROR(producer.findTextByRecords(*search, nullptr, reached, section, found));
        // The job's record counts change only on a hit; after a miss they still show the earlier
        // ones.
        if (found) {
            m_recordsRead = producer.getRecordsRead();
            m_recordsSelected = producer.getRecordsSelected();
            m_recordsPrinted = producer.getRecordsPrinted();
        }
        return Status::ok;
    });
    if (FAILED(result)) {
        page = 0;
        return result;
    }
    if (!found) {
        page = 0;
        return failRun(reportError(ExportError::searchNotFound), errTarget);
    }
    // The answer is limited to 65535, so a hit on page 70000 is returned as that number.
    page = std::min<std::uint32_t>(reached, 0xFFFF);
    sectionInstance = section;
    return S_OK;
}

// Exporting and printing one view

HRESULT PrintExportJob::exportForRequest(const DSPageRequest* request, REFIID errTarget)
{
    DSExportSelection selection;
    if (const Status status = promptForExportSelection(selection); failed(status)) {
        // Cancelling a dialog is a normal end here: S_OK, with the state in the progress. It is
        // set before any module is bound.
        if (errorChainHolds(Status::userCancelled)) {
            m_progress = PrintingProgress::cancelled;
            return S_OK;
        }
        return failRun(status, errTarget);
    }
    if (const HRESULT bound = bindExportModules(selection, errTarget); FAILED(bound)) {
        setProgress(PrintingProgress::failed);
        return bound;
    }
    // The selection's blocks are the job's copies of the prompted ones, so they are not freed
    // after the run as exportFromOptions does; they stay until releasePromptedBlocks.
    return runExport(request, errTarget);
}

// Exports one view with the host's stored options, with no dialog for the choice of modules, and
// turns a user's cancel into S_OK.
HRESULT PrintExportJob::exportView(const DSPageRequest* request, REFIID errTarget)
{
    DSExportOptions* options = nullptr;
    try {
        options = &ensureExportOptions();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const HRESULT exported = exportFromOptions(*options, request, errTarget);
    if (FAILED(exported) && errorChainHolds(Status::userCancelled)) {
        // A cancel is the user's choice, not a failure: the caller hears of it from the job's state.
        clearCurrentError();
        // Clears the thread's COM error object too, so that a host which looks at it after S_OK
        // finds no leftover error.
        SetErrorInfo(0, nullptr);
        setProgress(PrintingProgress::cancelled);
        return S_OK;
    }
    return exported;
}

// Exports a view into a temporary file and returns its bytes. The format is the host's, while the
// destination is always a disk file.
HRESULT PrintExportJob::exportToBytes(const DSPageRequest* request, VARIANT& result, REFIID errTarget)
{
    DSExportOptions* options = nullptr;
    try {
        options = &ensureExportOptions();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Opened to claim a name and then closed, so that the export can write the file under that
    // name.
    CSFile file;
    if (const Status status = file.openTempFile({}, CSFile::tempFileFlags, L"exp"); failed(status))
        return failRun(status, errTarget);
    const std::wstring path = file.getPath();
    (void)file.close();

    // The host's options stay as they are: the view goes to the temporary file through a copy of them.
    DSExportOptions toFile = *options;
    // This format takes its target from a file name of its own, so both names have to point at the
    // temporary file.
    if (toFile.formatType == static_cast<std::int32_t>(ExportFormatType::html32Standard))
        toFile.htmlFileName = path;
    toFile.destinationType = static_cast<std::int32_t>(ExportDestinationType::diskFile);
    toFile.diskFileName = path;
    if (const HRESULT exported = exportFromOptions(toFile, request, errTarget); FAILED(exported)) {
        DeleteFileW(path.c_str());
        return exported;
    }
    // The array type is fixed here, so a failure comes from reading the file. The export had
    // already set its progress, which is therefore changed to failed.
    if (const HRESULT outcome = fileToVariant(path, result, byteArrayResult); FAILED(outcome)) {
        DeleteFileW(path.c_str());
        setProgress(PrintingProgress::failed);
        return outcome;
    }
    return S_OK;
}

// Prints with default settings; the request narrows the job to one view.
HRESULT PrintExportJob::printForRequest(const DSPageRequest* request, REFIID errTarget)
{
    return printWithSettings(PrintSettings{}, true, errTarget, request);
}

// Gives other parts of the job the same reading step. On success the file is gone as well, since
// fileToVariant opens it for deletion on close.
HRESULT PrintExportJob::readFileToResult(const std::wstring& path, VARIANT& result, VARTYPE resultType)
{
    const HRESULT outcome = fileToVariant(path, result, resultType);
    // A result that cannot be served leaves no temporary file behind.
    if (FAILED(outcome))
        DeleteFileW(path.c_str());
    return outcome;
}

// The list is emptied first, so old values never survive a refusal. An absent argument gives an
// empty list where it is allowed and a type mismatch elsewhere.
HRESULT PrintExportJob::checkOptionalIntegerArray(const VARIANT& argument, std::vector<std::int32_t>& values,
                                                  bool allowMissing)
{
    values.clear();
    if (isAbsentVariant(argument))
        return allowMissing ? S_OK : DISP_E_TYPEMISMATCH;
    if (!isIntegerArrayVariant(argument))
        return DISP_E_TYPEMISMATCH;
    return getIntegerArrayFromVariant(argument, values);
}

// The options of the pages that requests write

std::uint8_t PrintExportJob::getImageOption() const
{
    // The image type shares its option with other bits; only the low byte is given out.
    return static_cast<std::uint8_t>(m_pageRenderOptions.valueOf(EpfOption::imageType) & 0xFF);
}

void PrintExportJob::setImageOption(std::uint8_t value)
{
    const std::uint32_t option = m_pageRenderOptions.valueOf(EpfOption::imageType);
    // Replaces the low byte and keeps the rest: an option of 0x1203 with the value 5 becomes
    // 0x1205.
    m_pageRenderOptions.set(EpfOption::imageType, (option & ~0xFFu) | value);
}

// Sets the four picture options together, so that they always change as a group. Only a positive
// flag turns encapsulation on; 0 and negative values store 0 in each.
void PrintExportJob::setEncapsulation(std::int16_t flag)
{
    const bool on = flag > 0;
    m_pageRenderOptions.set(EpfOption::chartPictures, on ? static_cast<std::uint32_t>(EpfEncapsulation::metafiles) : 0);
    m_pageRenderOptions.set(EpfOption::mapPictures, on ? static_cast<std::uint32_t>(EpfEncapsulation::metafiles) : 0);
    // The form differs by kind of picture: objects take both forms, charts and maps metafiles, and
    // blobs bitmaps.
    m_pageRenderOptions.set(EpfOption::objectPictures, on ? static_cast<std::uint32_t>(EpfEncapsulation::both) : 0);
    m_pageRenderOptions.set(EpfOption::blobPictures, on ? static_cast<std::uint32_t>(EpfEncapsulation::bitmaps) : 0);
}

} // namespace zentyr
