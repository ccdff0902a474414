// PrintExportJob is the one object through which a report document prints, exports, reads its records, hands out rows
// and renders pages on request. The document owns it: `of` makes it on first use, and it goes with the document.
//
// Every run goes the same way: the job finds the report-parameters entry of the view and its data source, lets the
// data source catch up with the report, has the records read when the run needs them, installs one page sink of the
// kind the run needs as its current sink, and records a progress state that the printing-status object reports. While
// the state is "in progress" the document and its subreports are busy (their run mode), and every way out of a run
// sets the state again, so no failure leaves the report busy.
//
//     PrintExportJob& job = PrintExportJob::of(document);
//     RETURN_IF_FAILED(job.exportReport(noPrompt, IID_IReport));   // the export options name format and destination
//
// Members that serve an automation method answer an HRESULT for the interface `errTarget`, with the thread's error
// chain as its error information; the others give a Status. The job runs on the host's thread and takes no lock; one
// sink is current at a time, so its operations never overlap.
#pragma once

#include "pages/pagefile/EpfOptions.h"
#include "export/job/DSPageRequest.h"
#include "export/ExportModuleRegistry.h"
#include "export/options/DSExportOptions.h"
#include "interfaces/ExportModule.h"
#include "pages/generator/PFGenerationObserver.h"
#include "support/Status.h"
#include "support/dates/Dates.h"
#include "support/objects/CSObjectWithDependencies.h"
#include "support/objects/RefPtr.h"

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DSDataSet;
class DSDataSource;
class DSDataSourceBase;
class DSRecordWindow;
class DSExportDestinationLibrary;
class DSExportFormatLibrary;
class DSPageProducer;
class DSPageSink;
class DSReportParameters;
class DSSyncStatusSink;
class RDReportDocument;
class RDReportObject;
class RDReportParametersEntry;
class RDDatabaseFieldDefinition;
class RDFieldDefinition;
struct ExportSinkSetup;
class RDReportDefinition;

/// What the printing-status object reports (ZTPrintingProgress). The job sets inProgress to cancelled.
enum class PrintingProgress : std::int32_t {
    notStarted = 1,
    inProgress = 2,
    completed = 3,
    failed = 4,
    cancelled = 5,
    halted = 6,
};

/// A range of pages to print, its copies and where to. Page numbers are whole: a report may have more than 65535.
struct PrintSettings
{
    /// The last page of the report.
    static constexpr std::uint32_t toLastPage = 0xFFFFFFFF;

    std::uint32_t startPage = 1;
    std::uint32_t stopPage = toLastPage;
    bool collated = true;
    std::uint32_t copies = 1;
    std::wstring printFileName; ///< empty: to the printer
};

class PrintExportJob final : public CSObjectWithDependencies, public PFGenerationObserver
{
    DECLARE_CLASS(PrintExportJob, CSObjectWithDependencies)

public:
    /// Whether GetNextRows hands a host the values of the field: one in use, of a type a host can take.
    static bool isRowField(const RDFieldDefinition& field);

    /// The main or subreport document's job, made when it has none. Without memory: std::bad_alloc.
    static PrintExportJob& of(RDReportDocument& document);

    explicit PrintExportJob(RDReportDocument& document);
    PrintExportJob(const PrintExportJob&) = delete;
    PrintExportJob& operator=(const PrintExportJob&) = delete;
    ~PrintExportJob() override;

    RDReportDocument& document() const { return m_document; }

    // The automation methods of the report

    /// PrintOut and PrintOutEx. Each VARIANT may be missing; promptUser and collated are booleans, the numbers 16- or
    /// 32-bit integers (DISP_E_TYPEMISMATCH otherwise); pages below 1, a stop page below 1 other than -1, or fewer
    /// than one copy are E_INVALIDARG.
    HRESULT printOut(const VARIANT& promptUser, const VARIANT& copies, const VARIANT& collated,
                     const VARIANT& startPage, const VARIANT& stopPage, std::wstring_view printFileName,
                     REFIID errTarget);
    /// Export: without a prompt the export options choose; with one, the Export dialog.
    HRESULT exportReport(const VARIANT& promptUser, REFIID errTarget);
    HRESULT readRecords(REFIID errTarget, bool discardFirst);
    /// The report's database fields in `columns` and its formula fields, row by row from `startRow`. `rowCount` comes
    /// in as the rows wanted and goes out as the rows given. A failure is E_FAIL, with the cause's message as the
    /// error information of `errTarget`.
    HRESULT getNextRows(std::int32_t startRow, std::int32_t& rowCount, VARIANT& rowset,
                        const std::vector<RDDatabaseFieldDefinition*>& columns, REFIID errTarget);
    void cancelPrinting();
    void discardSavedData();
    HRESULT setDialogParentWindow(REFIID errTarget, HWND window);
    HWND getDialogParentWindow() const { return m_parentWindow; }
    /// Reads the query text when `text` is empty; else replaces it.
    HRESULT sqlQueryString(REFIID errTarget, std::wstring& text);
    /// What a look at the query made that the report did not have, for endQueryLook to let go of.
    struct QueryLook
    {
        bool madeEntry = false;
        bool madeDataSource = false;
        /// The print date and time of the last run, or none, which a look neither renews nor sets.
        DayNumber printDate = 0;
        SecondOfDay printTime = 0;
        bool printStampByUser = false;
        /// The data sets with no analysis of a run, which the look makes and lets go again.
        std::vector<const DSDataSet*> unanalysedDataSets;
    };
    /// The data source whose query a designer shows: the report-parameters entry found or made, its values asked for
    /// as for a run (asking leaves the document's modified flag as it was), and its data source brought up to date
    /// with the report without reading. Null with Status::ok where the entry leads to none that reads a database.
    /// Whatever it gives, endQueryLook follows it.
    Status prepareQueryDataSource(DSDataSource*& reading, QueryLook& made);
    /// Lets go of the data source that the look made, which has read nothing, and of the entry that it made unless it
    /// holds values that the user gave for the next run: a report saves after a look as it saved before it.
    void endQueryLook(const QueryLook& made);

    bool getEnableParameterPrompting() const { return m_enableParameterPrompting; }
    void setEnableParameterPrompting(bool on) { m_enableParameterPrompting = on; }
    bool getDisplayProgressDialog() const { return m_displayProgressDialog; }
    void setDisplayProgressDialog(bool on) { m_displayProgressDialog = on; }

    // The printing-status object

    PrintingProgress progress() const { return m_progress; }
    std::uint32_t getRecordsRead();
    std::uint32_t getRecordsSelected();
    std::uint32_t getRecordsPrinted();
    /// Formats the report to count its pages for the printer.
    HRESULT countPrintedPages(REFIID errTarget, std::uint32_t& pageCount);

    // The export options

    /// The record, made with its defaults the first time.
    DSExportOptions& ensureExportOptions();
    /// The Export dialog, then the modules' option dialogs; the choice is read back into the record. The chosen
    /// file is left as it is.
    HRESULT promptForExportOptions(REFIID errTarget);

    // Page requests (the page engine and the report-source interface)

    /// Resolves the request's report-parameters entry and data source, lets the data source catch up with the report
    /// and, with `readNow`, reads the records. On failure both outs are null.
    Status prepareForRequest(const DSPageRequest* request, DSReportParameters*& parameters,
                             DSDataSourceBase*& dataSource, bool readNow);
    /// One page as page records, in a byte array (`resultType` 8209, VT_ARRAY | VT_UI1; any other is E_NOTIMPL).
    HRESULT renderPageEpf(const DSPageRequest* request, std::wstring_view selectionFormula, std::uint32_t page,
                          VARTYPE resultType, VARIANT& result, REFIID errTarget);
    /// The same into a temporary file ("epf"), whose path the caller removes after reading it.
    HRESULT writePageEpfFile(const DSPageRequest* request, std::uint32_t page, std::wstring& fileName,
                             REFIID errTarget);
    /// The group tree of the view, or the part of it below `rootPath` (its first 25 levels) from child
    /// `startingChild` (1 the first) and at most `pastRootLevels` levels deeper (0: all), as page-file records in a
    /// byte array (`resultType` 8209). `maxNodeCount` is missing or an array whose entry L limits the groups written
    /// at level L + 1; another type is DISP_E_TYPEMISMATCH.
    HRESULT renderTotallerEtf(const DSPageRequest* request, std::wstring_view selectionFormula,
                              const std::vector<std::int32_t>& rootPath, std::int32_t startingChild,
                              std::int16_t pastRootLevels, const VARIANT& maxNodeCount, VARTYPE resultType,
                              VARIANT& result, REFIID errTarget);
    /// The same into a temporary file ("etf"), whose path the caller removes after reading it.
    HRESULT writeTotallerEtfFile(const DSPageRequest* request, const std::vector<std::int32_t>& rootPath,
                                 std::int32_t startingChild, std::int16_t pastRootLevels, const VARIANT& maxNodeCount,
                                 std::wstring& fileName, REFIID errTarget);
    /// `count` in: the pages wanted (0: all); out: the pages there are up to that, at most 65535.
    HRESULT countPages(const DSPageRequest* request, std::uint32_t& count, REFIID errTarget);
    HRESULT getLastPageNumber(const DSPageRequest* request, std::wstring_view selectionFormula, std::uint32_t& lastPage,
                              REFIID errTarget);
    HRESULT isLastPage(const DSPageRequest* request, std::uint32_t page, bool& last, REFIID errTarget);
    /// Whether the page, formatted with the place-holder options, stands for a total page count not yet known.
    HRESULT isMissingTotalPageCount(const DSPageRequest* request, std::uint32_t page, bool& missing, REFIID errTarget);
    /// The page on which `text` stands, searching from `page` towards the last page, or with `direction` 1 from its
    /// end towards the first, after passing over `instance` occurrences on `page` (0: none; going back, objects that
    /// hold it); not found, or an empty text, is 31409 with page 0.
    HRESULT findText(const DSPageRequest* request, std::wstring_view selectionFormula, std::wstring_view text,
                     std::int32_t instance, std::int32_t direction, std::uint32_t& page, REFIID errTarget);
    /// The page on which the group of `groupPath` (its first 25 levels) starts. A group that is not there answers S_OK
    /// with page 0 and leaves the progress "failed".
    HRESULT findGroupPage(const DSPageRequest* request, std::wstring_view selectionFormula,
                          const std::vector<std::int32_t>& groupPath, std::uint32_t& page, REFIID errTarget);
    /// The first page from `page` and its section `sectionInstance` on whose records the search formula `searchText`
    /// holds; nothing found is 31428 with page 0, a formula that does not compile its error.
    HRESULT searchFormula(const DSPageRequest* request, std::wstring_view selectionFormula,
                          std::wstring_view searchText, std::uint32_t& page, std::uint16_t& sectionInstance,
                          REFIID errTarget);
    /// Drills down at point (x, y) (twips) of `page`: `drilled` becomes the view of the group drilled into, with this
    /// view as the one it was drilled from. A point without a group to drill into is 31415.
    HRESULT drillDown(const DSPageRequest* request, std::wstring_view selectionFormula, std::uint32_t page,
                      std::int32_t x, std::int32_t y, DSPageRequest& drilled, REFIID errTarget);
    /// Exports the view with the export options, into a byte array. The host's own export options are left as they
    /// were: the view goes to a temporary disk file through a copy of them.
    HRESULT exportToBytes(const DSPageRequest* request, VARIANT& result, REFIID errTarget);
    /// The Export dialog for one view.
    HRESULT exportForRequest(const DSPageRequest* request, REFIID errTarget);
    /// Exports one view as the export options say; the modules may ask for their own options. A user who cancels
    /// them leaves the job cancelled, with S_OK.
    HRESULT exportView(const DSPageRequest* request, REFIID errTarget);
    /// Printing one view, always through the print dialog.
    HRESULT printForRequest(const DSPageRequest* request, REFIID errTarget);

    /// The options merged into every page that a page request writes (imageType starts at 0x0101).
    EpfOptions& pageRenderOptions() { return m_pageRenderOptions; }
    std::uint8_t getImageOption() const;
    void setImageOption(std::uint8_t value);
    /// A flag above 0 asks for charts, maps, pictures and database pictures in their encapsulated forms.
    void setEncapsulation(std::int16_t flag);
    /// The place-holder options (EpfPlaceHolder bits) and the content options (EpfValueFormat bits), whole.
    std::uint32_t getPageOptions() const { return m_pageRenderOptions.valueOf(EpfOption::placeHolders); }
    void setPageOptions(std::uint32_t value) { m_pageRenderOptions.set(EpfOption::placeHolders, value); }
    std::uint32_t getContentOptions() const { return m_pageRenderOptions.valueOf(EpfOption::valueFormat); }
    void setContentOptions(std::uint32_t value) { m_pageRenderOptions.set(EpfOption::valueFormat, value); }

    /// Reads a rendered file into a byte array (`resultType` 8209; any other is E_NOTIMPL) and removes it, also when
    /// it cannot be read.
    static HRESULT readFileToResult(const std::wstring& path, VARIANT& result, VARTYPE resultType);

    /// An array argument of the page engine: an array of variants or of 16- or 32-bit integers, or, with
    /// `allowMissing`, none (an empty `values`). Another type is DISP_E_TYPEMISMATCH.
    static HRESULT checkOptionalIntegerArray(const VARIANT& argument, std::vector<std::int32_t>& values,
                                             bool allowMissing);

    // What the document and the sinks use

    /// True when no operation runs.
    bool isIdle();
    DSSyncStatusSink& getStatusSink();
    DSPageSink* currentSink() const { return m_currentSink.get(); }
    /// The in-place subreport whose frame is formatted now, for the time of that formatting; none otherwise.
    const RDReportObject* getGeneratingSubreport() const override { return m_generatingSubreport; }
    void setGeneratingSubreport(const RDReportObject* subreport) override { m_generatingSubreport = subreport; }

    // The steps of a run, also used by the page requests and the tests

    /// Sets the state; inProgress makes the document and its subreports busy, any other state ends that.
    void setProgress(PrintingProgress state);
    /// Null takes over the counters of the current sink and deletes it.
    void setCurrentSink(std::unique_ptr<DSPageSink> sink);
    Status prepareRecords(DSReportParameters*& parameters, DSDataSourceBase*& dataSource);
    /// Finds the document's modules of the selection, and converts its blocks to the forms that they speak.
    HRESULT bindExportModules(DSExportSelection& selection, REFIID errTarget);
    /// Exports with the bound modules; progress and the result as for Export.
    HRESULT runExport(const DSPageRequest* request, REFIID errTarget);
    Status promptForExportSelection(DSExportSelection& selection);

    const FoundExportModules& boundModules() const { return m_bound; }

    /// Whether the thread's error chain holds the code.
    static bool errorChainHolds(Status code);

private:
    Status ensureParametersEntry(bool prompt);
    Status getReportParameters(DSReportParameters*& parameters, bool prompt);
    void setParametersEntry(RDReportParametersEntry* entry);
    Status resolveRequestEntry(const DSPageRequest* request);
    /// The entry of the view that the object at the request's point of its containing view's page shows.
    Status resolveDrilledViewEntry(const DSPageRequest& request);
    /// The data source of the entry, made when missing, brought up to date with the report and given the job's
    /// status sink.
    Status checkEntryDataSource(DSReportParameters*& parameters, DSDataSourceBase*& dataSource);
    /// The document whose pages the data source's records make: a subreport's for the view of a subreport.
    RDReportDocument& documentOf(const DSDataSourceBase* dataSource) const;
    Status applySelectionFormula(std::wstring_view text);
    /// Places `window` at the `row`th record (from 0) that the report shows.
    Status placeAtRow(DSRecordWindow& window, DSDataSourceBase& dataSource, std::uint32_t row);
    /// A run that failed: progress "failed", and the COM error of the status.
    HRESULT failRun(Status status, REFIID errTarget);
    /// The sink setup of the bound modules and the options in use, for the document and its data source.
    ExportSinkSetup boundSinkSetup(RDReportDocument& document, DSDataSourceBase* dataSource) const;
    HRESULT printWithSettings(PrintSettings settings, bool prompt, REFIID errTarget, const DSPageRequest* request);
    HRESULT exportFromOptions(DSExportOptions& options, const DSPageRequest* request, REFIID errTarget);
    /// The frame of the page requests: a page producer over the request's view as the current sink while `work`
    /// runs, and the progress after it. S_FALSE when the producer was cancelled.
    HRESULT withPageProducer(const DSPageRequest* request, REFIID errTarget,
                             const std::function<Status(DSPageProducer&)>& work);
    /// The frame of the byte results: the selection applied, the file written by `writeFile`, read into `result` and
    /// removed. A result type other than a byte array is E_NOTIMPL before anything is written.
    HRESULT renderToBytes(std::wstring_view selectionFormula, VARTYPE resultType, VARIANT& result, REFIID errTarget,
                          const std::function<HRESULT(std::wstring&)>& writeFile);
    void releasePromptedBlocks();
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    RDReportDocument& m_document;
    bool m_promptAllowed = true;
    bool m_enableParameterPrompting = true;
    // Set while the job itself keeps prompting off, as it chooses an export's modules and options: a parameter without
    // a value is then still to be asked for by the run, not missing as where the host turned prompting off.
    bool m_promptsHeldBack = false;
    RDReportParametersEntry* m_parametersEntry = nullptr;
    std::unique_ptr<DSPageSink> m_currentSink;
    const RDReportObject* m_generatingSubreport = nullptr;
    PrintingProgress m_progress = PrintingProgress::notStarted;
    EpfOptions m_pageRenderOptions;
    HWND m_parentWindow = nullptr;
    bool m_displayProgressDialog = true;
    std::unique_ptr<DSExportOptions> m_exportOptions;
    ExportOptionBlockCopy m_formatOptionsBlock;
    ExportOptionBlockCopy m_destinationOptionsBlock;
    /// The blocks that the modules encoded, which the copies above were made of: a copy's texts point into them, so
    /// they go back to their modules only with the copies.
    using ModuleBlock = std::unique_ptr<ExportOptionBlock, std::function<void(ExportOptionBlock*)>>;
    ModuleBlock m_formatModuleBlock;
    ModuleBlock m_destinationModuleBlock;
    FoundExportModules m_bound;
    const ExportOptionBlock* m_formatOptionsInUse = nullptr;
    const ExportOptionBlock* m_destinationOptionsInUse = nullptr;
    /// Blocks that a binder converted for its module; the binder's until the next binding.
    ExportOptionBlockCopy m_convertedFormatOptions;
    ExportOptionBlockCopy m_convertedDestinationOptions;
    std::uint32_t m_recordsRead = 0;
    std::uint32_t m_recordsSelected = 0;
    std::uint32_t m_recordsPrinted = 0;
    std::wstring m_lastSelectionFormula;
    /// The names of the fields that the last search by formula was computed from.
    std::vector<std::wstring> m_searchedFields;
    RefPtr<DSSyncStatusSink> m_statusSink;
};

} // namespace zentyr
