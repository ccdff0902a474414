// The document of one report or subreport, and the hub through which everything reaches that report's parts: its
// definition, its formula interface, its saved data. What the whole tree shares is kept by the main document, whichever
// document is asked.
//
//     RefPtr<RDReportDocument> document = RDReportDocument::create();
//     RETURN_IF_ERROR(document->openDocument(path));     // or newDocument()
//     RDReportDefinition& report = *document->getReportDefinition();
//
// docs/report-files.md describes the file.
#pragma once

#include "document/AutomationSinks.h"
#include "document/CSDoc.h"
#include "document/FileVersion.h"
#include "document/NamedBinaryEntries.h"
#include "document/RDViewFormatEntry.h"
#include "fields/FieldDocument.h"
#include "model/RDReportSourceRef.h"
#include "model/parameters/RDReportParametersRegistry.h"

#include <memory>
#include <string>
#include <vector>

struct IChartInterface;

namespace zentyr {

class CSCOMObject;
class ChartInterfaceObject;
class CSTempFilePool;
class DBDatabaseDefinition;
class DSRecordWindow;
class FLFormulaVariableValues;
class RDReportDefinition;
class RDReportFormulaInterface;
class RDReportSource;
class ReportSavedData;
class PFGenerationObserver;
enum class FormulaSyntax : std::int32_t;

/// Whether an operation on a document also reaches its subreports.
enum class Subreports { exclude, include };

class RDSubreportObject;

/// What a save keeps besides the design.
struct SaveOptions
{
    bool data = false;
    bool summaries = false; ///< Only together with the data.

    bool operator==(const SaveOptions&) const = default;
};

/// Values that hosts keep with a report. They are stored and given back, and nothing acts on them.
struct DocumentIdentity
{
    GUID firstId{};
    GUID secondId{};
    std::uint32_t firstValue = 0;
    std::uint32_t secondValue = 16384;
    std::int32_t kind = 0;
    std::int32_t outputSetting = 0;
};

class RDReportDocument final : public CSDoc, public FieldDocument
{
    DECLARE_CLASS(RDReportDocument, CSDoc)

public:
    /// As the print date or time.
    static constexpr std::int32_t notSet = -1;

    /// A main document with no definition yet.
    static RefPtr<RDReportDocument> create(std::int32_t kind = 0);
    ~RDReportDocument() override;

    void closeDocument() override;

    // The tree

    RDReportDocument* getParentDocument() const { return static_cast<RDReportDocument*>(CSDoc::getParentDocument()); }
    RDReportDocument& getMainDocument() { return static_cast<RDReportDocument&>(CSDoc::getMainDocument()); }
    const RDReportDocument& getMainDocument() const
    {
        return static_cast<const RDReportDocument&>(CSDoc::getMainDocument());
    }
    RDReportDocument* getSubreportDocument(std::size_t index) const;
    /// By the number under which this document keeps it; a subreport object refers to its document so.
    RDReportDocument* findSubreportDocument(std::uint32_t number) const
    {
        return static_cast<RDReportDocument*>(findSubdocument(number));
    }
    std::vector<RDReportDocument*> getSubreportDocuments() const;
    /// This document, then all below it.
    std::vector<RDReportDocument*> getDocumentTree();

    /// The new subreport's definition is still to be initialised or read.
    RDReportDocument* addSubreportDocument() { return static_cast<RDReportDocument*>(CSDoc::addSubreportDocument()); }
    /// By any subreport but `except`. Case counts.
    bool isSubreportNameUsed(std::wstring_view name, const RDReportDocument* except = nullptr) const;
    /// Parts a document from the file that it was opened from: a subreport moves into its parent's storage, a main
    /// report into a temporary one.
    Status moveIntoSubdocumentStorage();

    // The report's parts

    /// Null until a report is started or loaded.
    RDReportDefinition* getReportDefinition() const { return m_definition.get(); }
    RDReportFormulaInterface* getFormulaInterface() const { return m_formulaInterface.get(); }
    /// The document's temporary files, which go with it.
    CSTempFilePool& getTempFilePool() { return *m_tempFilePool; }
    /// Does nothing if there is one.
    Status createFormulaInterface();
    RDFieldManager* getFieldManager() const override;
    /// The main report's.
    DBDatabaseDefinition* getDatabaseDefinition() const;
    ReportSavedData& savedData() { return *m_savedData; }
    const ReportSavedData& savedData() const { return *m_savedData; }
    /// The main document's.
    RDReportParametersRegistry& getReportParametersRegistry() { return getMainDocument().m_parametersRegistry; }
    NamedBinaryEntries& namedEntries() { return m_namedEntries; }
    /// Where a subreport was imported from.
    RDReportSourceRef& sourceRef() { return m_sourceRef; }
    DocumentIdentity& identity() { return m_identity; }

    /// The chart interface as hosts and the designer hold it, made on first use; its editor dialogs measure on the
    /// report's printer. Null when the chart library cannot be loaded. It goes with the document.
    IChartInterface* getChartInterface();

    /// The object that hosts see the report as; null until the automation layer gives one. The document owns it, and
    /// references to it keep the document alive.
    CSCOMObject* getAutomationObject() const { return m_automationObject.get(); }
    /// The designer-side listeners, told of every view notification.
    AutomationSinks& automationSinks() { return m_automationSinks; }
    void setAutomationObject(std::unique_ptr<CSCOMObject> object);
    /// The print and export job (export/job/PrintExportJob.h), which makes itself on first use. It goes first when the
    /// document goes.
    CSObject* getPrintJob() const { return m_printJob.get(); }
    /// The job, and what of it hears from the page generator: the same object, or null.
    void setPrintJob(std::unique_ptr<CSObject> job, PFGenerationObserver* observer)
    {
        m_printJob = std::move(job);
        m_generationObserver = m_printJob ? observer : nullptr;
    }
    /// The job's, while the document has a job.
    PFGenerationObserver* getGenerationObserver() const { return m_generationObserver; }
    /// A member of the automation object's interface, which no section or object may be named after.
    std::optional<DISPID> findMemberId(std::wstring_view name) override;

    // Names

    const std::wstring& getReportName() const { return m_reportName; }
    void setReportName(std::wstring name) { m_reportName = std::move(name); }
    /// A subreport whose name another subreport of the report has is told apart by " - " and a counter, 01 first.
    void makeReportNameUnique();
    /// What the handler calls the document; without one, the path.
    std::wstring getDocumentName() const;
    RDReportSource* getDocumentHandler() const { return m_handler.get(); }
    void setDocumentHandler(std::unique_ptr<RDReportSource> handler);
    void setPathName(std::wstring path) override;

    // The date and time that a report prints as its own. They are taken at the start of a run unless the user set them.

    DayNumber getPrintDate() const { return getMainDocument().m_printStamp.date; }
    SecondOfDay getPrintTime() const { return getMainDocument().m_printStamp.time; }
    bool isPrintDateTimeSetByUser() const { return getMainDocument().m_printStamp.isSetByUser; }
    void setPrintDate(DayNumber date, bool byUser);
    void setPrintTime(SecondOfDay time, bool byUser);

    // State

    /// Ignored while the definition is changing its structure.
    void setModified(bool modified = true, bool keepStamp = false) override;
    bool isModifiedSinceLastSave() const { return m_isModifiedSinceLastSave; }

    bool isClosing() const { return getMainDocument().m_isClosing; }
    void setClosing(bool closing) { m_isClosing = getMainDocument().m_isClosing = closing; }

    /// While a job reads or prints the report, nothing may change it. Setting it reaches the subreports, and locks
    /// their sections for the run, or gives them back to the design with what the sections' Format events changed
    /// dropped.
    bool isBusy() const { return m_isBusy; }
    void setBusy(bool busy);

    /// Whether the records of hidden objects are made too. The main document's flag counts.
    bool generatesHiddenObjectData() const { return m_generatesHiddenObjectData; }
    void setGeneratesHiddenObjectData(bool generates) { m_generatesHiddenObjectData = generates; }
    /// The name under which a designer that opened the report knows it; empty unless it gave one.
    const std::wstring& getSecondaryName() const { return m_secondaryName; }
    void setSecondaryName(std::wstring name) { m_secondaryName = std::move(name); }
    /// The record window of the formatting event that the document is raising to a host, through which the event's
    /// handlers read the record; null at any other time. The document holds a reference while one is set.
    DSRecordWindow* getEventSink() const { return m_eventSink.get(); }
    void setEventSink(DSRecordWindow* sink);

    /// The next number of a count that the main document keeps for the whole tree; 65535 is followed by 0. A data
    /// source stamps the data sources of its subreports with it, which tells those of a run from older ones.
    std::uint16_t nextSerialNumber();
    /// The formula variables that a subreport's data source made while they are set starts with; null at any other
    /// time. The document holds a reference while a set is given.
    FLFormulaVariableValues* getFormulaVariableManager() const { return m_formulaVariables.get(); }
    void setFormulaVariableManager(FLFormulaVariableValues* manager);

    /// The syntax in which the formula texts that a host gives are read.
    FormulaSyntax getAutomationFormulaSyntax() const { return m_automationSyntax; }
    void setAutomationFormulaSyntax(FormulaSyntax syntax) { m_automationSyntax = syntax; }
    /// The syntax of the formula text that a host was handed last.
    FormulaSyntax getLastReadFormulaSyntax() const { return m_lastReadSyntax; }
    void setLastReadFormulaSyntax(FormulaSyntax syntax) { m_lastReadSyntax = syntax; }

    /// Unless the report is busy, a change also throws its formatted pages away.
    void updateViews(ViewHint hint, CSChangeData* change = nullptr) override;
    bool areViewUpdatesSuspended() const { return m_areViewUpdatesSuspended; }
    void setViewUpdatesSuspended(bool suspended) { m_areViewUpdatesSuspended = suspended; }

    /// Whether long work lets the host's window messages through.
    bool getPumpMessages() const { return m_pumpsMessages && getMainDocument().m_pumpsMessages; }
    void setPumpMessages(bool pump);
    void pumpMessages() const;
    /// Dispatches one message, and tells whether another is waiting.
    bool pumpMessagesOnce() const;

    /// A file that is deleted with the document; an export file already when the document is next saved.
    void addTemporaryFile(std::wstring path) { m_temporaryFiles.push_back(std::move(path)); }
    void setTemporaryExportFile(std::wstring path);

    // The values of parameters. The main document keeps, saves and loads those of its subreports too.

    /// Where an equal entry is registered already, that one is given and the new one destroyed.
    RDReportParametersEntry& addReportParametersEntry(std::unique_ptr<RDReportParametersEntry> entry);
    void addReportParametersValues(std::vector<std::unique_ptr<DSReportParameters>> list);
    /// Both destroy only entries that are not in use.
    void releaseReportParametersEntry(const RDReportParametersEntry& entry);
    void purgeReportParametersRegistry();

    // Steps of storing and loading saved data, whose format they are given. A file need not have the values.
    Status storeReportParameters(std::uint16_t format);
    Status loadReportParameters(std::uint16_t format);
    Status loadReportParametersArchive();

    // Formatted pages

    RDViewFormatEntry* findViewFormatEntry(const CSObject* dataSource, const CSObject* view) const;
    /// Whether any view of the report has been formatted.
    bool hasViewFormatEntries() const { return !m_viewFormatEntries.empty(); }
    Status addViewFormatEntry(std::unique_ptr<RDViewFormatEntry> entry);
    void removeViewFormatEntry(const CSObject* dataSource, const CSObject* view);
    void refreshViewFormatEntries(bool alsoSavedState, Subreports subreports);
    /// Pages formatted in the user's former locale are formatted again, and the views hear of it.
    void onLocaleChanged();
    /// The system's colours and metrics have changed: the views draw again.
    void onSystemSettingsChanged();
    /// Removes all entries. The records themselves are the data-source manager's to discard.
    void discardSavedData(Subreports subreports);

    // The file

    FileVersion getFileVersion() const { return m_fileVersion; }
    void setFileVersion(FileVersion version) { m_fileVersion = version; }

    /// The next id of the document's charts, which names their graphs' streams: after 99999 the ids start again at
    /// 1, and the document remembers that they did.
    std::uint32_t takeChartId();
    bool chartIdsWrapped() const { return m_chartIdsWrapped != 0; }

    /// How many groups deep the user has drilled down; 0 while the whole report is shown.
    std::uint16_t getDrillDownDepth() const { return m_drillDownDepth; }
    void setDrillDownDepth(std::uint16_t depth) { m_drillDownDepth = depth; }

    bool hasSlipStream(std::uint16_t id) const override;

    bool getSaveDataWithReport() const { return getMainDocument().m_saveOptions.data; }
    bool getSecondSaveOption() const { return getMainDocument().m_saveOptions.summaries; }
    /// The summaries follow: off with the data, and on with it if that is the user's default.
    void setSaveDataWithReport(bool save);
    void setSecondSaveOption(bool save);
    /// Switching the repository connection on refreshes the report's tables from the repository, and then answers
    /// "Linked and Embedded OLE object can not be added to the Repository.".
    Status setRepositoryConnection(bool on);

    Status openDocument(const std::wstring& path, OpenMode mode = OpenMode::readWrite,
                        OpenFrom from = OpenFrom::file) override;
    Status saveDocument(const std::wstring& path, SaveKind kind = SaveKind::adopt,
                        OwnFile ownFile = OwnFile::refusedWhenReadOnly) override;
    /// Replaces the report with the one of a report file, which stays where it is: a tagged file of version 4 and
    /// earlier is read from its place; any other is copied into the document's own storage, and read from there
    /// ("Not supported." when the document has none). The document is then modified.
    Status reloadFromFile(const std::wstring& path);
    void releaseStorage() override;
    Status reopenStorage() override;

    /// Replaces the report with an empty definition, which the caller initialises or fills.
    void startOver();
    /// Gives the definition a database of its own: a new main report has one, and so does a new subreport.
    Status createDatabaseDefinition();

    // Subreports imported from another report (document/SubreportRefresh.cpp)

    /// What a refresh of one subreport did.
    struct SubreportRefresh
    {
        bool refreshed = false;
        /// A link whose field the new subreport lacks was left out.
        bool linksDropped = false;
    };
    /// Reads the subreport that the object of this main report shows again from its source, when the occasion asks
    /// for that, and carries its links over. After a failure the object keeps its old subreport.
    Status refreshSubreport(RDSubreportObject& subreport, ReimportOccasion occasion, SubreportRefresh& result);
    /// The same for each subreport whose source asks for it.
    void refreshSubreports(ReimportOccasion occasion);

    /// Decides whether the saved records can go into the next save; if not, that save leaves them out. Fails only
    /// with Status::userCancelled. saveDocument does this unless it has just been done.
    Status checkSavedDataBeforeSave();
    /// Set once a save into a host's storage has been through that check, and cleared by the next change: until then
    /// saves into storages skip it.
    bool getFullSaveFlag() const { return m_fullSaveFlag; }
    void setFullSaveFlag(bool checked) { m_fullSaveFlag = checked; }

    /// Saves the main report to its own file.
    Status saveCommand();
    /// Writes the report file in the current format: a copy, which leaves the document on its own file (a new report
    /// on none), unless the path is the document's own file, which the save then replaces whole.
    Status saveAs(const std::wstring& path);
    /// Writes a copy, unless the path is the document's own. `flags` is 0 or reportFileFlags.
    Status saveAsCommand(const std::wstring& path, bool withSavedData, std::uint32_t flags = 0);
    static constexpr std::uint32_t reportFileFlags = 4096;
    /// Saves through the document's handler.
    Status saveWithDialog(const std::wstring& path, SaveKind kind);

    /// Before closing: saves a modified main report if the user wants that. False if it should stay open.
    bool saveModified();
    void setPromptToSave(bool prompt) { m_promptsToSave = prompt; }

    /// Reads a report of version 5 from the archive of its Contents stream (document/ArchiveContents.h); that form is
    /// never written.
    Status serialize(CSArchive& archive) override;
    bool acceptsSchema(std::uint16_t schema) const override;

private:
    friend class ArchiveContentsReader;
    friend class ContentsReader;
    friend class ContentsWriter;

    struct PrintStamp
    {
        DayNumber date = notSet;
        SecondOfDay time = notSet;
        bool isSetByUser = false;
    };

    explicit RDReportDocument(RDReportDocument* parent);

    std::unique_ptr<CSDoc> createSubdocument() override;
    Status initNewDocument() override;
    void deleteContents() override;
    Status loadFromStorage(bool discardSavedData) override;
    Status saveToStorage() override;
    Status loadFlatFile(const std::wstring& path) override;
    void reportSaveLoadError(const std::wstring& path, Status status, FileOperation operation) override;

    Status finishOpening();
    Status copyIntoOwnStorage(const std::wstring& path);
    bool askToSave();
    void deleteOrphanedSubdocuments();
    void resetPrintStamp();
    void renumberParametersIfExhausted();
    /// Values refer to the document, its parameters and its data sources, and must go before any of those.
    void deleteReportParameters();
    void suspendSaveOptions();
    void restoreSaveOptions();

    // The database definition's share in starting, opening and saving.
    void setDatabaseReportPath(const std::wstring& path);
    Status finishLoadingDatabase();
    void endDatabaseSave();

    // Each may refer to those above it.
    std::unique_ptr<CSTempFilePool> m_tempFilePool;
    std::unique_ptr<RDReportFormulaInterface> m_formulaInterface;
    std::unique_ptr<RDReportDefinition> m_definition;
    std::unique_ptr<ReportSavedData> m_savedData;
    std::vector<std::unique_ptr<RDViewFormatEntry>> m_viewFormatEntries;
    RDReportParametersRegistry m_parametersRegistry;
    std::unique_ptr<CSCOMObject> m_automationObject;
    AutomationSinks m_automationSinks;
    /// Destroyed, not deleted: its references do not own it.
    ChartInterfaceObject* m_chartInterface = nullptr;

    std::wstring m_reportName;
    FileVersion m_fileVersion = currentFileVersion;
    std::uint32_t m_nextChartId = 1;
    std::uint16_t m_chartIdsWrapped = 0;
    std::uint16_t m_drillDownDepth = 0;
    DocumentIdentity m_identity;
    NamedBinaryEntries m_namedEntries;
    RDReportSourceRef m_sourceRef;
    std::unique_ptr<RDReportSource> m_handler;
    PrintStamp m_printStamp;

    SaveOptions m_saveOptions;
    /// Options that are off for one save only. The file has them as on, and they come back afterwards.
    SaveOptions m_suspendedSaveOptions;
    bool m_isSavedDataChecked = false;
    bool m_fullSaveFlag = false;

    bool m_isModifiedSinceLastSave = false;
    bool m_isClosing = false;
    bool m_isBusy = false;
    bool m_areViewUpdatesSuspended = false;
    bool m_pumpsMessages = true;
    RefPtr<DSRecordWindow> m_eventSink;
    RefPtr<FLFormulaVariableValues> m_formulaVariables;
    std::uint16_t m_serialNumber = 0; ///< Counted by the main document.
    bool m_generatesHiddenObjectData = false;
    std::wstring m_secondaryName;
    FormulaSyntax m_automationSyntax{};
    FormulaSyntax m_lastReadSyntax{};
    bool m_promptsToSave = true;
    std::vector<std::wstring> m_temporaryFiles;
    std::wstring m_temporaryExportFile;
    std::unique_ptr<CSObject> m_printJob;
    PFGenerationObserver* m_generationObserver = nullptr;
};

} // namespace zentyr
