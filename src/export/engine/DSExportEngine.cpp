/*
 * Drives one export through the loaded format module: it prepares the records, starts the module's
 * job, hands over the records one at a time and ends the job. The first `run` does the preparation
 * and starts the job; later calls only take `exportStep` further, so `m_started`, the exported
 * count and the record window carry the state between them. Calls into the module are announced by
 * `startModuleCall` and their results go through `moduleStatus`, which joins the module's own text
 * to the failure of a callback made meanwhile. The create functions at the end return an engine
 * only when its `initialize` succeeded.
 */
#include "export/engine/DSExportEngine.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "export/DSExportFormatLibrary.h"
#include "export/engine/DSPageExportEngine.h"
#include "export/engine/DSRecordExportEngine.h"
#include "export/engine/EngineMessages.h"
#include "fields/RDFieldManager.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "pages/printers/Printer.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/SourceMessages.h"
#include "records/window/DSRunningTotalContext.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>
#include <new>
#include <utility>

namespace zentyr {
namespace {

// Held in the type of the module's raw results, so that `moduleStatus` can compare the two
// directly.
constexpr std::int32_t moduleCancelled = static_cast<std::int32_t>(ExportResult::cancelled);

} // namespace

// The scope has to stay the first member: the collaborators are built with references to it by
// their default initialisers, in the order of declaration.
DSExportEngine::DSExportEngine(ExportJob job, DSExportEngineSink& sink, RDReportDocument& document,
                               DSDataSourceBase& dataSource, const CSObject* viewContext, std::uint16_t groupLevel,
                               bool showProgress)
    : m_scope(job, sink, document, dataSource, viewContext, groupLevel), m_progress(sink, showProgress)
{}

// An engine destroyed between two runs, or after its preparation failed, cancels its sink here. A
// step that failed and a job closed by `endJob` both set `m_jobEnded` before, and leave the sink
// as it was.
DSExportEngine::~DSExportEngine()
{
    if (!m_jobEnded)
        sink().setCancelled(true);
}

Status DSExportEngine::initialize()
{
    // Asked here and not in the constructor, where a virtual call would reach the base's answer
    // instead of the derived kind's.
    m_answersRecords = answersRecords();
    return m_formats.prepare();
}

// Running

Status DSExportEngine::run(HWND parent, bool& done, const std::uint32_t* stop)
{
    CSTraceScope trace;
    trace.start(L"Exporting Report");
    done = false;
    // Everything in this block happens once. When a part of it fails, `m_started` stays false, so
    // another call would prepare from the beginning.
    if (!m_started) {
        const ExportSinkKind kind = sink().kind();
        if (kind == ExportSinkKind::refused3 || kind == ExportSinkKind::refused4)
            return reportError(Status::notSupported);
        m_progress.open(parent, loadString(ExportEngineString::exportingRecords));
        // For the `records` kind nothing is read or counted here and no record window is opened,
        // so code that uses the window must allow for null.
        if (kind != ExportSinkKind::records)
            RETURN_IF_ERROR(prepareRecords(kind));
        RETURN_IF_ERROR(startJob());
    }
    // Also done on resuming, so that the time spent between two runs does not count in the
    // once-a-second checks.
    m_progress.restartClocks();
    bool stepDone = false;
    const Status stepped = exportStep(stepDone, stop);
    // Set only after the step, because the step itself tells its first pass by this flag and
    // resets its counters then.
    m_started = true;
    if (failed(stepped)) {
        // The module is not asked to end a job that failed, and the sink is not cancelled again.
        m_jobEnded = true;
        return stepped;
    }
    // Stopped or cancelled on the way: the job, the callback table and the window stay as they are
    // for the next call, and `done` is still false.
    if (!stepDone)
        return Status::ok;
    m_progress.close(true);
    RETURN_IF_ERROR(endJob());
    done = true;
    return Status::ok;
}

Status DSExportEngine::exportStep(bool& done, const std::uint32_t* stop)
{
    return recordLoop(done, stop);
}

// The order matters: the record count is final only once the records are read, and the window is
// opened last, over data that is complete and, for a report file, brought up to date.
Status DSExportEngine::prepareRecords(ExportSinkKind kind)
{
    RETURN_IF_ERROR(readRecordsIfNeeded());
    DSDataSourceBase& records = dataSource();
    const std::uint32_t total =
        records.getSavedRecords(false) ? records.getSavedRecordCount() : records.getRecordCount();
    if (kind == ExportSinkKind::reportFile)
        RETURN_IF_ERROR(prepareSavedData());
    // Shown again because reading the records may have replaced this text with its own.
    m_progress.showText(loadString(ExportEngineString::exportingRecords));
    m_progress.setTotal(total);
    RETURN_IF_ERROR(createRecordWindow());
    DSRecordWindow& window = *m_scope.window();
    RETURN_IF_ERROR(window.setPageNumber(1));
    // The total is not known at this point; the page number is set anew from the module before
    // each record.
    return window.setPageNofM(1, DSRecordWindow::unknownPageTotal);
}

// The main report is checked first, then each subreport, and the first failure ends the
// preparation.
Status DSExportEngine::prepareSavedData()
{
    RDReportDocument& report = document();
    RETURN_IF_ERROR(report.savedData().manager().checkForSavedDataChanges(false));
    for (RDReportDocument* subreport : report.getSubreportDocuments())
        RETURN_IF_ERROR(subreport->savedData().manager().checkForSavedDataChanges(false));
    // The file takes the subreports' records too: each subreport reads those of every parent record.
    if (report.getSubreportDocuments().empty())
        return Status::ok;
    bool ready = false;
    return dataSource().prepareSubreportData(nullptr, ready, true, true);
}

// Records that are present but not complete are not enough: both must hold for the reading to be
// skipped.
Status DSExportEngine::readRecordsIfNeeded()
{
    DSDataSourceBase& records = dataSource();
    if (records.hasRecords(true) && records.isComplete())
        return Status::ok;
    m_progress.showText(loadString(DataSourceText::readingRecords));
    RETURN_IF_ERROR(records.startBackgroundProcessing(m_progress.statusSink(), 0, false));
    // Asked apart from the status, so that a reading that was cancelled but reported no failure is
    // not exported as if it were whole.
    if (records.isCancelled())
        return reportError(Status::userCancelled);
    return Status::ok;
}

Status DSExportEngine::createRecordWindow()
{
    // Builds a chain of three: the cause, the record window's failure on top of it, and the
    // export's failure outermost.
    const auto fail = [](Status cause) {
        return reportError(ExportEngineError::exportFailed, reportError(ExportEngineError::recordWindowFailed, cause));
    };
    RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource());
    DSRecordPosition start;
    start.reset();
    if (const Status moved = window->moveToRecord(start, m_progress.statusSink(), false, 0, false); failed(moved))
        return fail(moved);
    if (const Status attached = attachRunningTotals(*window); failed(attached))
        return fail(attached);
    // The scope gets the window only when it stands at the first record with its running totals
    // attached; after a failure above, the local reference releases it.
    m_scope.setWindow(std::move(window));
    return Status::ok;
}

// Without a report definition or a field manager there is nothing to attach, and the window is
// used without running totals.
Status DSExportEngine::attachRunningTotals(DSRecordWindow& window) const
{
    const RDReportDefinition* report = document().getReportDefinition();
    const RDFieldManager* fields = report ? report->getFieldManager() : nullptr;
    return fields ? startUsedRunningTotals(*fields, window) : Status::ok;
}

// Result 0 is success. With `wrapCancel` a cancellation is reported beneath the export's failure,
// without it alone. Any other result takes the module's error text, or an empty insert when the
// module has none.
Status DSExportEngine::moduleStatus(std::int32_t result, bool wrapCancel)
{
    if (result == 0)
        return Status::ok;
    if (result == moduleCancelled)
        return wrapCancel ? reportError(ExportEngineError::exportFailed, reportError(Status::userCancelled))
                          : reportError(Status::userCancelled);
    const wchar_t* text = sink().formatLibrary().getErrorText(job());
    const std::wstring_view insert = text ? std::wstring_view(text) : std::wstring_view();
    // The module says what it could not do; a callback that failed it knows why.
    if (const CSErrorRef cause = std::exchange(m_callbackFailure, nullptr)) {
        // The callback's error is put back as the current one before the export's failure is
        // reported, since other errors may have been set after the callback returned. The exchange
        // above has already cleared it, so it explains one failure only.
        ignoreStatus(setCurrentError(cause));
        return reportError(ExportEngineError::exportFailed, cause->code(), insert);
    }
    return reportError(ExportEngineError::exportFailed, insert);
}

// The memory context must exist before the callback table is filled, because the table is given
// its handle, and the table before the module's call, which receives its address.
Status DSExportEngine::startJob()
{
    const RDReportDefinition* report = document().getReportDefinition();
    Printer* printer = report ? report->getPrinter() : nullptr;
    DcHandle reference = printer ? printer->createMeasuringIC() : DcHandle();
    // With no printer the reference is null, and Windows then makes a context compatible with the
    // screen.
    DcHandle memoryContext(CreateCompatibleDC(reference.get()));
    if (!memoryContext)
        return reportError(ExportEngineError::exportFailed, reportError(Status::memoryFull));
    m_scope.setMemoryContext(std::move(memoryContext));
    // Kept in a member and not on the stack: the module may call through the table in any later
    // call until `endJob` drops it.
    m_callbacks = std::make_unique<ExportEngineCallbacks>();
    fillCallbackTable(*m_callbacks, *this, m_scope.memoryContext());
    startModuleCall();
    const std::int32_t result = sink().formatLibrary().startJob(job(), m_callbacks.get());
    return moduleStatus(result, false);
}

Status DSExportEngine::endJob()
{
    const bool cancelled = sink().isCancelled();
    startModuleCall();
    // A cancelled job is not ended in the module; 0 merely fills the result, which the return for
    // the cancelled case below never reads.
    const std::int32_t result = cancelled ? 0 : sink().formatLibrary().endJob(job());
    // Set before the result is examined, so that a module failing here does not make the
    // destructor cancel the sink as well.
    m_jobEnded = true;
    // Only now, after the module's last call, may the table and the memory context go, as the
    // module can still make callbacks while it ends the job.
    m_callbacks.reset();
    m_scope.setMemoryContext(DcHandle());
    if (cancelled)
        return reportError(ExportEngineError::exportFailed, reportError(Status::userCancelled));
    // A module that could not finish its files has failed the export, however well the records went.
    return moduleStatus(result, true);
}

Status DSExportEngine::recordLoop(bool& done, const std::uint32_t* stop)
{
    CSTraceScope trace;
    trace.start(L"Exporting Report");
    done = false;
    const ExportSinkKind kind = sink().kind();
    // Other sink kinds have no records to hand over here: the step is complete at once, without a
    // call to the module.
    if (kind != ExportSinkKind::recordsGeneral && kind != ExportSinkKind::recordsFlat) {
        done = true;
        return Status::ok;
    }
    // Grids that depend on pages need the page count before the first record is handed over.
    if (m_grids.needPagesFirst())
        RETURN_IF_ERROR(preparePageProducer(nullptr));
    // A resumed pass keeps the count; starting again from 0 would falsify the progress and the
    // test for an empty report below.
    if (!m_started)
        m_exportedCount = 0;
    const RDReportDefinition* report = document().getReportDefinition();
    const std::uint32_t levels = report ? report->getGroupCount() : 0;
    DSRecordWindow* window = m_scope.window();
    // With no window, or one already at the end of its data, the body is skipped and a first pass
    // keeps its count of 0.
    while (window && !window->isEndOfData()) {
        reportProgress(m_exportedCount);
        const bool last = window->isLastRecord();
        const std::uint32_t nextLevel = window->isGroupEnd() ? window->getGroupEndLevel() : 0;
        // Group levels count from 1 at the outside, and a change at one level ends those inside it
        // too. With 3 levels and a change at level 2, 3 - 2 + 1 = 2 groups end; at the last record
        // all 3 do; with no change, 0.
        const std::uint32_t ending = last ? levels : nextLevel > 0 ? levels - std::min(nextLevel, levels) + 1 : 0;
        RETURN_IF_ERROR(processRecord(static_cast<std::uint16_t>(ending), last, levels));
        m_values.releaseCurrentValue();
        ++m_exportedCount;
        if (testCancelled())
            return Status::ok;
        // Leaves before `moveNext`, so the window stays on the last record.
        if (last)
            break;
        if (const Status moved = window->moveNext(m_progress.statusSink(), false, 0); failed(moved))
            return reportError(ExportEngineError::exportFailed, moved);
        // Tested after the move, so that a resumed pass starts at a record not yet handed over.
        if (stop && *stop)
            return Status::ok;
    }
    // A report that shows no record has one call, at no record: no group begins or ends there. That is a report
    // without records, and one whose group selection leaves out every group, which keeps its header and footer.
    if (m_exportedCount == 0)
        RETURN_IF_ERROR(processRecord(0, true, 0));
    done = true;
    return Status::ok;
}

Status DSExportEngine::processRecord(std::uint16_t levelsEnding, bool lastRecord, std::uint32_t levelCount)
{
    DSExportFormatLibrary& module = sink().formatLibrary();
    DSRecordWindow* window = m_scope.window();
    // The window takes the page number from the module, which does its own paging, before anything
    // is answered at this record.
    if (window)
        RETURN_IF_ERROR(window->setPageNumber(module.getPageN(job())));
    RETURN_IF_ERROR(m_grids.handOutGridsAtRecord(levelsEnding > 0 || lastRecord));
    // Comes after the grids and directly before the call, so that callbacks made during the call
    // start with no kept answers and no old failure.
    startModuleCall();
    // A module without the extended call learns only how many levels end and whether this is the
    // last record; the other form also gets the record number and the levels that begin.
    if (!module.hasProcessRecordEx())
        return moduleStatus(module.processRecord(job(), levelsEnding, lastRecord ? 1 : 0), true);
    ExportRecordPosition position = recordPosition(lastRecord, static_cast<std::uint16_t>(levelCount));
    return moduleStatus(module.processRecordEx(job(), &position), true);
}

// With 3 levels, a record where groups begin at level 3 gives 3 - 3 + 1 = 1 level beginning, while
// the first record gives all 3. The single call for an empty report passes 0 levels, so no level
// ends there although `lastRecord` is true.
ExportRecordPosition DSExportEngine::recordPosition(bool lastRecord, std::uint16_t levels) const
{
    ExportRecordPosition position;
    const DSRecordWindow* window = m_scope.window();
    const DSRecordBuffer* current = window ? window->current() : nullptr;
    position.recordNumber = current ? current->getRecordNumber() : 0;
    // Every level begins at the first record and ends at the last; elsewhere those from the level that changes down.
    const auto count = [&](bool all, bool some, std::uint16_t level) -> std::uint16_t {
        if (all)
            return levels;
        if (!some)
            return 0;
        return static_cast<std::uint16_t>(levels - std::min<std::uint16_t>(level, levels) + 1);
    };
    const bool first = !window || window->isFirstRecord();
    position.levelsBeginning =
        count(first, current && current->doGroupsBegin(), current ? current->getGroupBeginLevel() : 0);
    position.levelsEnding = count(lastRecord, window && window->isGroupEnd(), window ? window->getGroupEndLevel() : 0);
    position.lastRecord = lastRecord ? 1 : 0;
    return position;
}

// `counted` is written only on success; after a failure the caller's value is unchanged.
Status DSExportEngine::preparePageProducer(bool* counted)
{
    bool ran = false;
    RETURN_IF_ERROR(sink().ensureTotalPageCount(ran));
    if (counted)
        *counted = ran;
    return Status::ok;
}

CallbackResult DSExportEngine::getPosition(ExportPositionRecord* position)
{
    return m_sections.getPosition(position);
}

CallbackResult DSExportEngine::exportSubreport(const SubreportRecord*, ExportJob)
{
    // Without a record window there is no current record to place a subreport at, and the call
    // itself counts as wrong.
    return m_scope.window() ? CallbackResult::notHere : CallbackResult::badArgument;
}

// Creation

namespace {

template <class Engine>
Status createEngine(std::unique_ptr<DSExportEngine>& engine, ExportJob job, DSExportEngineSink& sink,
                    RDReportDocument& document, DSDataSourceBase& dataSource, const CSObject* viewContext,
                    std::uint16_t groupLevel, bool showProgress)
{
    // An engine still held by the pointer is destroyed first, which cancels its sink if its job
    // had not ended. After a failure below the caller is left with null.
    engine.reset();
    auto made = std::unique_ptr<DSExportEngine>(
        new (std::nothrow) Engine(job, sink, document, dataSource, viewContext, groupLevel, showProgress));
    if (!made)
        return reportError(Status::memoryFull);
    // When this fails, `made` is destroyed with its job not ended, and so its destructor cancels
    // the sink.
    RETURN_IF_ERROR(made->initialize());
    engine = std::move(made);
    return Status::ok;
}

} // namespace

// The nested engine works with the subreport's own job handle, not the sink's, and shows no
// progress of its own. The depth is set after creation, and so before the first `run`; the cast
// holds because the line before has just created that type.
Status createExportEngine(std::unique_ptr<DSExportEngine>& engine, ExportJob job, DSExportEngineSink& sink,
                          RDReportDocument& document, DSDataSourceBase& dataSource, std::uint16_t depth)
{
    RETURN_IF_ERROR(createEngine<DSRecordExportEngine>(engine, job, sink, document, dataSource, nullptr, 0, false));
    static_cast<DSRecordExportEngine&>(*engine).setSubreportDepth(depth);
    return Status::ok;
}

Status createRecordExportEngine(std::unique_ptr<DSExportEngine>& engine, DSExportEngineSink& sink,
                                RDReportDocument& document, DSDataSourceBase& dataSource, const CSObject* viewContext,
                                std::uint16_t groupLevel, bool showProgress)
{
    return createEngine<DSRecordExportEngine>(engine, sink.formatJob(), sink, document, dataSource, viewContext,
                                              groupLevel, showProgress);
}

Status createPageExportEngine(std::unique_ptr<DSExportEngine>& engine, DSExportEngineSink& sink,
                              RDReportDocument& document, DSDataSourceBase& dataSource, const CSObject* viewContext,
                              std::uint16_t groupLevel, bool showProgress)
{
    return createEngine<DSPageExportEngine>(engine, sink.formatJob(), sink, document, dataSource, viewContext,
                                            groupLevel, showProgress);
}

} // namespace zentyr
