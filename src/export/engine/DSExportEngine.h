// DSExportEngine is the server's side of the export-format module interface for every export that is not one page
// file handed over in one piece. It stands between the export sink (which owns the loaded format module, the chosen
// format entry and the module's job) and the module: it runs the module's job from StartJob to EndJob and walks the
// records of the report's data source (DSRecordExportEngine) or hands over its pages (DSPageExportEngine).
//
// Meanwhile the module makes callbacks through the table that the engine gives to StartJob (ExportCallbackTable.cpp),
// and each row calls one of the collaborators that the engine owns, which hold their own state and answer at the
// current record of the engine's record window (ExportRecordScope):
//
//     sections()   ExportSectionTracker   the sections entered, Format events, subreport variables, position, path
//     values()     ExportValueAnswers     values, formatted values and texts, captions
//     formats()    ExportFormatAnswers    fonts, borders, field, object and section formats
//     pictures()   ExportPictureAnswers   the pictures of objects, a row for each kind of picture
//     grids()      ExportGridAnswers      the cell tables of grids, where cross-tabs land
//
// The engine's kind answers the rest: where the export stands (getPosition) and the in-place subreports, which a
// record export runs through an engine of its own, nested inside its exportSubreport callback, over the subreport's
// document and data source; the base kind answers that it exports no subreports. A page export answers only the
// callbacks that make sense for pages (answersRecords).
//
// The sink creates the engine for one export, calls run until it reports done (a caller's stop flag or a
// cancellation leaves it resumable), and destroys it. The engine owns its progress, its record window, its
// collaborators and the records they answer with; it never owns the sink, the document or the data source.
//
//     std::unique_ptr<DSExportEngine> engine;
//     RETURN_IF_ERROR(createRecordExportEngine(engine, sink, document, dataSource, nullptr, 0, true));
//     bool done = false;
//     RETURN_IF_ERROR(engine->run(parent, done, nullptr));
#pragma once

#include "export/engine/DSExportEngineSink.h"
#include "export/engine/ExportCallbackResult.h"
#include "export/engine/ExportFormatAnswers.h"
#include "export/engine/ExportGridAnswers.h"
#include "export/engine/ExportKeptRun.h"
#include "export/engine/ExportPictureAnswers.h"
#include "export/engine/ExportProgress.h"
#include "export/engine/ExportRecordScope.h"
#include "export/engine/ExportSectionTracker.h"
#include "export/engine/ExportValueAnswers.h"
#include "interfaces/ExportModule.h"
#include "support/errors/CSErrorInfo.h"
#include "support/objects/CSObject.h"

#include <cstdint>
#include <memory>

namespace zentyr {

class DSDataSourceBase;
class RDReportDocument;
class RDReportObject;

class DSExportEngine : public CSObject
{
public:
    DSExportEngine(ExportJob job, DSExportEngineSink& sink, RDReportDocument& document, DSDataSourceBase& dataSource,
                   const CSObject* viewContext, std::uint16_t groupLevel, bool showProgress);
    DSExportEngine(const DSExportEngine&) = delete;
    DSExportEngine& operator=(const DSExportEngine&) = delete;
    /// Tells the sink to cancel when the job has not ended.
    ~DSExportEngine() override;

    /// Allocates the records that the callbacks answer with.
    virtual Status initialize();
    /// One pass of the loop of the kind. `stop` may point to a value that the caller sets to interrupt the loop
    /// between records or pages; the export can then be resumed with run.
    virtual Status exportStep(bool& done, const std::uint32_t* stop);
    /// Runs or resumes the export; `done` says that it is complete and the module's job has ended.
    virtual Status run(HWND parent, bool& done, const std::uint32_t* stop);

    /// The records (or pages) exported so far.
    std::uint32_t getCounter() const { return m_exportedCount; }
    ExportJob job() const { return m_scope.job(); }
    DSExportEngineSink& sink() const { return m_scope.sink(); }
    DSRecordWindow* recordWindow() const { return m_scope.window(); }

    // The collaborators that answer the module's callbacks, each at the record window's current record, and each
    // refusing with badArgument while the job has not started.

    ExportSectionTracker& sections() { return m_sections; }
    ExportValueAnswers& values() { return m_values; }
    ExportFormatAnswers& formats() { return m_formats; }
    ExportPictureAnswers& pictures() { return m_pictures; }
    ExportGridAnswers& grids() { return m_grids; }
    /// The kept answers of the questions after a record's sections are entered, as the callback table hands them out.
    ExportKeptRun& keptRun() { return m_keptRun; }

    /// Whether the rows of the record formats are answered; a page export answers them "unavailable".
    virtual bool answersRecords() const { return true; }
    /// answersRecords of the engine's kind, as initialize found it: the callback table asks at every call.
    bool answersRecordRows() const { return m_answersRecords; }
    /// Where the export stands: the current record's position, as the section tracker gives it.
    virtual CallbackResult getPosition(ExportPositionRecord* position);
    /// The base kind exports no subreports: notHere. The record kind exports them.
    virtual CallbackResult exportSubreport(const SubreportRecord* subreport, ExportJob subreportJob);
    /// Has the total page count worked out when the report needs it; `counted` (may be null) says that the counting
    /// pass ran. No callback of the table.
    virtual Status preparePageProducer(bool* counted);
    /// Keeps why a callback failed, so that a module that fails for it has that as its cause; the callback table
    /// calls it.
    void noteCallbackFailure(CSErrorRef cause) { m_callbackFailure = std::move(cause); }

protected:
    RDReportDocument& document() const { return m_scope.document(); }
    DSDataSourceBase& dataSource() const { return m_scope.dataSource(); }
    bool hasStarted() const { return m_started; }
    /// Progress with `count` records done, at most once a second.
    void reportProgress(std::uint32_t count) { m_progress.reportProgress(count); }
    /// Whether the sink was cancelled, asked at most once a second.
    bool testCancelled() { return m_progress.testCancelled(); }
    /// Called before each call into the module: what an earlier callback failed for is no cause of what follows, and
    /// the kept answers of the sections entered before hold no more (the record window may have moved on since).
    void startModuleCall()
    {
        m_callbackFailure.reset();
        m_keptRun.stop();
    }
    /// The status of a module's answer to a job call: 6 "User cancelled.", another failure 30084 with its text, on
    /// top of the failure of a callback that the module made meanwhile.
    Status moduleStatus(std::int32_t result, bool wrapCancel);
    void setExportedCount(std::uint32_t count) { m_exportedCount = count; }
    /// The record loop, shared by the base and the record kind.
    Status recordLoop(bool& done, const std::uint32_t* stop);

private:
    /// Reads the records when they are not read yet and opens the record window at the first.
    Status prepareRecords(ExportSinkKind kind);
    /// A report file takes the saved data of the report and its subreports, brought up to date.
    Status prepareSavedData();
    Status readRecordsIfNeeded();
    Status createRecordWindow();
    /// The running totals that the report shows, which the window advances as it moves, as it does for the pages.
    Status attachRunningTotals(DSRecordWindow& window) const;
    Status startJob();
    Status endJob();
    Status processRecord(std::uint16_t levelsEnding, bool lastRecord, std::uint32_t levelCount);
    /// The current record and the group levels that begin and end there, of `levels`.
    ExportRecordPosition recordPosition(bool lastRecord, std::uint16_t levels) const;

    ExportRecordScope m_scope;
    ExportSectionTracker m_sections{m_scope};
    ExportValueAnswers m_values{m_scope, m_sections};
    ExportFormatAnswers m_formats{m_scope, m_sections};
    ExportPictureAnswers m_pictures{m_scope};
    ExportGridAnswers m_grids{m_scope};
    ExportKeptRun m_keptRun;
    std::unique_ptr<ExportEngineCallbacks> m_callbacks;
    /// Why the last callback that failed during the current call into the module failed.
    CSErrorRef m_callbackFailure;
    bool m_jobEnded = false;
    bool m_started = false;
    bool m_answersRecords = true;
    std::uint32_t m_exportedCount = 0;
    ExportProgress m_progress;
};

/// The engine of a subreport `depth` subreports down, over its document and data source, with the job handle of the
/// subreport's job; it exports the subreports within its own in turn.
Status createExportEngine(std::unique_ptr<DSExportEngine>& engine, ExportJob job, DSExportEngineSink& sink,
                          RDReportDocument& document, DSDataSourceBase& dataSource, std::uint16_t depth);
/// The engine of the record road, with the sink's job.
Status createRecordExportEngine(std::unique_ptr<DSExportEngine>& engine, DSExportEngineSink& sink,
                                RDReportDocument& document, DSDataSourceBase& dataSource, const CSObject* viewContext,
                                std::uint16_t groupLevel, bool showProgress);
/// The engine of the page road, with the sink's job.
Status createPageExportEngine(std::unique_ptr<DSExportEngine>& engine, DSExportEngineSink& sink,
                              RDReportDocument& document, DSDataSourceBase& dataSource, const CSObject* viewContext,
                              std::uint16_t groupLevel, bool showProgress);

/// The callback table of `engine`: its rows call the engine's operations, the output-file rows the sink's.
void fillCallbackTable(ExportEngineCallbacks& table, DSExportEngine& engine, HDC memoryContext);

} // namespace zentyr
