// A report document's parts and its state. Opening and saving are in RDReportDocumentFile.cpp.
#include "document/RDReportDocument.h"

#include "support/com/CSDualObject.h"

#include "document/DocumentMessages.h"
#include "document/RDReportSource.h"
#include "database/DBDatabaseDefinition.h"
#include "document/ReportSavedData.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "pages/printers/Printer.h"
#include "model/RDReportDefinition.h"
#include "model/RDReportFormulaInterface.h"
#include "model/areas/RDSection.h"
#include "charts/ChartInterfaceObject.h"
#include "model/changes/ObjectChanges.h"
#include "records/manager/DataSourceManager.h"
#include "records/window/DSRecordWindow.h"
#include "support/com/CSCOMObject.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSTempFilePool.h"
#include "support/options/DatabaseOptions.h"
#include "support/options/ReportViewOptions.h"

#include <algorithm>

namespace zentyr {

RDReportDocument::RDReportDocument(RDReportDocument* parent)
    : CSDoc(parent),
      m_tempFilePool(std::make_unique<CSTempFilePool>()),
      m_savedData(std::make_unique<ReportSavedData>(*this))
{
    // Both setters write to the main document's options. Were they called for a subreport too,
    // adding one would overwrite what the user chose for the report.
    if (!parent) {
        setSaveDataWithReport(getDatabaseOptions().saveDataWithReport);
        setSavePreviewPicture(getReportViewOptions().saveThumbnail);
    }
}

RDReportDocument::~RDReportDocument()
{
    if (m_chartInterface)
        m_chartInterface->Destroy();
    // An empty path makes the setter delete the current export file.
    setTemporaryExportFile({});
    for (const std::wstring& path : m_temporaryFiles)
        DeleteFileW(path.c_str());
}

IChartInterface* RDReportDocument::getChartInterface()
{
    if (!m_chartInterface) {
        DSChartInterface* charts = DSChartInterface::instance();
        if (!charts)
            return nullptr;
        // The printer is looked up at each call and not captured, so the charts follow a change of
        // definition or printer. Without a valid printer they get a null device context.
        m_chartInterface = new ChartInterfaceObject(*charts, [this]() -> HDC {
            Printer* printer = m_definition ? m_definition->getPrinter() : nullptr;
            return printer && printer->isValid() ? printer->getDC().outputDc() : nullptr;
        });
    }
    return m_chartInterface;
}

RefPtr<RDReportDocument> RDReportDocument::create(std::int32_t kind)
{
    RefPtr<RDReportDocument> document(new RDReportDocument(nullptr));
    document->m_identity.kind = kind;
    return document;
}

std::unique_ptr<CSDoc> RDReportDocument::createSubdocument()
{
    // The constructor is private, which puts it out of reach of std::make_unique.
    return std::unique_ptr<CSDoc>(new RDReportDocument(this));
}

void RDReportDocument::closeDocument()
{
    m_isClosing = true;
    // A host may still hold the automation object of a subreport that has been removed.
    if (m_automationObject && m_automationObject->referenceCount() == 0)
        m_automationObject.reset();
    CSDoc::closeDocument();
}

// Takes the report apart from its dependants down: formatted pages, parameter values, saved data,
// subreport objects, subdocuments, and the definition after them. View updates are suspended
// throughout, so no observer is told of a half-dismantled report.
void RDReportDocument::deleteContents()
{
    // Pages refer to records and records to fields; commands and subreports refer to this report's definition.
    const bool wereUpdatesSuspended = std::exchange(m_areViewUpdatesSuspended, true);
    discardSavedData(Subreports::include);
    deleteReportParameters();
    // Replaced and not just reset, because savedData() dereferences the pointer without a test.
    m_savedData = std::make_unique<ReportSavedData>(*this);
    if (m_definition) {
        // While the structure change is open, setModified ignores its calls, so deleting the
        // subreport objects does not mark the document as modified. The change needs no end here,
        // as the definition itself goes shortly after.
        m_definition->beginStructureChange();
        m_definition->deleteAllSubreportObjects();
    }
    CSDoc::deleteContents();
    m_definition.reset();
    m_formulaInterface.reset();
    m_namedEntries.clear();
    // The earlier value comes back, not false, so a caller that had suspended updates itself still
    // has them suspended.
    m_areViewUpdatesSuspended = wereUpdatesSuspended;
}

// A subreport gets only a bare definition, which its creator fills; a main report also gets a
// database definition and an initialised report definition. After a failure the document is
// emptied again.
Status RDReportDocument::initNewDocument()
{
    m_definition = std::make_unique<RDReportDefinition>(this);
    m_fileVersion = currentFileVersion;
    if (isSubdocument())
        return Status::ok;

    Status status = createDatabaseDefinition();
    if (succeeded(status))
        status = m_definition->initialise();
    if (failed(status)) {
        // A cancellation is the user's own doing and is returned without a message.
        if (status != Status::userCancelled)
            reportStatus(status);
        deleteContents();
    }
    return status;
}

// In contrast to initNewDocument, this neither creates a database definition nor initialises the
// new report definition.
void RDReportDocument::startOver()
{
    deleteContents();
    resetSummaryInfo();
    getSummaryInfo().initForNewDocument();
    m_definition = std::make_unique<RDReportDefinition>(this);
}

// The tree

RDReportDocument* RDReportDocument::getSubreportDocument(std::size_t index) const
{
    // The cast holds because createSubdocument makes each subdocument as an RDReportDocument.
    return static_cast<RDReportDocument*>(getSubdocument(index));
}

std::vector<RDReportDocument*> RDReportDocument::getSubreportDocuments() const
{
    std::vector<RDReportDocument*> documents;
    for (std::size_t index = 0; index < getSubdocumentCount(); ++index)
        documents.push_back(getSubreportDocument(index));
    return documents;
}

// Goes depth first: a report with subreports A and B, where A contains A1, gives the report, A,
// A1, B.
std::vector<RDReportDocument*> RDReportDocument::getDocumentTree()
{
    std::vector<RDReportDocument*> tree{this};
    for (RDReportDocument* subreport : getSubreportDocuments())
        std::ranges::copy(subreport->getDocumentTree(), std::back_inserter(tree));
    return tree;
}

// The names compared are those of the main report's direct subreports, whichever document is
// asked.
bool RDReportDocument::isSubreportNameUsed(std::wstring_view name, const RDReportDocument* except) const
{
    return std::ranges::any_of(getMainDocument().getSubreportDocuments(), [&](const RDReportDocument* subreport) {
        return subreport != except && subreport->m_reportName == name;
    });
}

void RDReportDocument::onLocaleChanged()
{
    savedData().manager().markGridsForRelabel();
    // Done before the views are told, because updateViews leaves the page entries alone while
    // updates are suspended or the report is busy. Their saved state is kept.
    refreshViewFormatEntries(false, Subreports::include);
    updateViews(ViewHint::none);
}

void RDReportDocument::onSystemSettingsChanged()
{
    updateViews(ViewHint::none);
}

void RDReportDocument::makeReportNameUnique()
{
    if (!isSubdocument())
        return;
    // Each try starts from the original name, so counters do not pile up: when "Sales" is taken it
    // becomes "Sales - 01", then "Sales - 02", and at the tenth try "Sales - 10". An empty name
    // stays empty.
    const std::wstring stem = m_reportName;
    for (int counter = 1; !stem.empty() && isSubreportNameUsed(m_reportName, this); ++counter)
        m_reportName = stem + (counter < 10 ? L" - 0" : L" - ") + std::to_wstring(counter);
}

void RDReportDocument::deleteOrphanedSubdocuments()
{
    // The loop runs over a list of its own, so deleting a subdocument does not disturb it. The
    // definition must exist here.
    for (RDReportDocument* subreport : getSubreportDocuments()) {
        if (!m_definition->hasSubreportFor(*subreport)) {
            subreport->savedData().discard();
            deleteSubdocument(*subreport);
        }
    }
}

// The report's parts

std::uint32_t RDReportDocument::takeChartId()
{
    constexpr std::uint32_t highestChartId = 99999;
    // The test comes before the id is handed out: 99999 is still given and leaves 100000 as the
    // next, and the call after that starts again at 1 and records the wrap.
    if (m_nextChartId > highestChartId) {
        m_nextChartId = 1;
        m_chartIdsWrapped = 1;
    }
    return m_nextChartId++;
}

Status RDReportDocument::createFormulaInterface()
{
    if (m_formulaInterface)
        return Status::ok;
    m_formulaInterface = std::make_unique<RDReportFormulaInterface>(m_definition.get());
    const Status status = m_formulaInterface->initialise();
    // Without the reset, the next call would find the failed interface and return ok for it.
    if (failed(status))
        m_formulaInterface.reset();
    return status;
}

RDFieldManager* RDReportDocument::getFieldManager() const
{
    return m_definition ? m_definition->getFieldManager() : nullptr;
}

void RDReportDocument::setAutomationObject(std::unique_ptr<CSCOMObject> object)
{
    m_automationObject = std::move(object);
}

std::optional<DISPID> RDReportDocument::findMemberId(std::wstring_view name)
{
    // The cast gives null both when there is no automation object and when it has no dual
    // interface; in either case no name is reserved.
    const auto* dual = dynamic_cast<const CSDualObject*>(m_automationObject.get());
    const ComPtr<ITypeInfo> info = dual ? dual->getTypeInfo() : nullptr;
    if (!info || name.empty())
        return std::nullopt;
    // GetIDsOfNames takes writable, null-terminated strings, and a string view promises neither.
    std::wstring text(name);
    LPOLESTR names[] = {text.data()};
    DISPID member = DISPID_UNKNOWN;
    return SUCCEEDED(info->GetIDsOfNames(names, 1, &member)) ? std::optional<DISPID>(member) : std::nullopt;
}

std::wstring RDReportDocument::getDocumentName() const
{
    return m_handler ? m_handler->getDisplayName() : getPathName();
}

void RDReportDocument::setDocumentHandler(std::unique_ptr<RDReportSource> handler)
{
    m_handler = std::move(handler);
}

void RDReportDocument::setPathName(std::wstring path)
{
    CSDoc::setPathName(std::move(path));
    // The path is read back from the base class, since the argument has been moved from.
    setDatabaseReportPath(getPathName());
}

// The print date and time

void RDReportDocument::setPrintDate(DayNumber date, bool byUser)
{
    m_printStamp.date = date;
    m_printStamp.isSetByUser = byUser;
}

void RDReportDocument::setPrintTime(SecondOfDay time, bool byUser)
{
    m_printStamp.time = time;
    m_printStamp.isSetByUser = byUser;
}

void RDReportDocument::resetPrintStamp()
{
    // A date or time set by the user outlives the pages; otherwise both return to notSet, and the
    // next run takes new ones.
    if (!m_printStamp.isSetByUser)
        m_printStamp = {};
}

// State

void RDReportDocument::setModified(bool modified, bool keepStamp)
{
    if (m_definition && m_definition->isInStructureChange())
        return;
    CSDoc::setModified(modified, keepStamp);
    // A change is passed on to the saved data. Clearing the state instead deletes the temporary
    // export file.
    m_isModifiedSinceLastSave = modified;
    if (modified)
        m_savedData->noteReportChange();
    else
        setTemporaryExportFile({});
}

// The flag is stored in each document of the tree because isBusy reads the document's own, unlike
// isClosing, which asks the main document. A document without a definition gets the flag alone.
void RDReportDocument::setBusy(bool busy)
{
    for (RDReportDocument* report : getDocumentTree()) {
        report->m_isBusy = busy;
        // While a report runs its sections are locked, but for the one whose Format event lets a host change it for
        // that formatting; once the run ends they are all in design again, without what the events changed.
        if (const RDReportDefinition* definition = report->getReportDefinition()) {
            for (RDSection* section : definition->sectionOrder())
                busy ? section->enterRunMode() : section->endFormatting();
        }
    }
}

void RDReportDocument::setEventSink(DSRecordWindow* sink)
{
    m_eventSink = RefPtr<DSRecordWindow>(sink);
}

std::uint16_t RDReportDocument::nextSerialNumber()
{
    std::uint16_t& count = getMainDocument().m_serialNumber;
    // Counting comes before returning, so a new report's first number is 1.
    return ++count;
}

void RDReportDocument::setFormulaVariableManager(FLFormulaVariableValues* manager)
{
    if (m_formulaVariables.get() != manager)
        m_formulaVariables = RefPtr<FLFormulaVariableValues>(manager);
}

void RDReportDocument::updateViews(ViewHint hint, CSChangeData* change)
{
    // Before the views hear of it, and whether they do or not: what the saved data keep of a deleted object.
    if (const auto* removed = dynamic_cast<const RDObjectRemoveChange*>(change);
        removed && hint == ViewHint::objectDeleted)
        m_savedData->forgetObject(removed->getOwner());
    // Leaving here also skips the discarding of pages and the clearing of the save flags below, so
    // whoever suspends updates must see to stale pages.
    if (m_areViewUpdatesSuspended || areEventsSuppressed())
        return;
    m_automationSinks.notify(hint, change);
    CSDoc::updateViews(hint, change);
    // The main report's observers follow its subreports as well: its run-time class names what they hold.
    if (RDReportDocument* parent = getParentDocument()) {
        // This object lives on the stack, so observers may use it only during the notification.
        CSSubdocumentChange nested(*this, hint, change);
        // The qualified call bypasses this override: the parent's observers hear of the change,
        // but its automation sinks are not notified and the pages are not discarded a second time.
        parent->CSDoc::updateViews(ViewHint::subdocumentChanged, &nested);
    }
    // Discarding starts at the main document, so a change in one subreport drops the formatted
    // pages of the whole tree. During a run the pages are in use and stay.
    if (RDReportDocument& main = getMainDocument(); !main.isBusy()) {
        main.discardSavedData(Subreports::include);
        // The check before a save into a storage is due again, whichever document of the report changed.
        m_fullSaveFlag = false;
        main.m_fullSaveFlag = false;
    }
}

void RDReportDocument::setPumpMessages(bool pump)
{
    // getPumpMessages also requires the main document's flag, so a subreport switched on beneath a
    // main report that is off still does not pump.
    for (RDReportDocument* report : getDocumentTree())
        report->m_pumpsMessages = pump;
}

void RDReportDocument::pumpMessages() const
{
    // Ends when no message is waiting, when pumping is switched off, or at a quit message.
    while (pumpMessagesOnce()) {
    }
}

bool RDReportDocument::pumpMessagesOnce() const
{
    MSG message;
    if (!getPumpMessages() || !PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return false;
    // PM_REMOVE has taken the quit message off the queue, so it is posted again with its exit
    // code. Returning false matters as well: otherwise pumpMessages would fetch the posted message
    // again without end.
    if (message.message == WM_QUIT) {
        // That one is for the host's own loop.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // PM_NOREMOVE only looks, leaving the waiting message for the next call.
    return PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

void RDReportDocument::setTemporaryExportFile(std::wstring path)
{
    // Setting the same path again must not delete the file that is still in use.
    if (!m_temporaryExportFile.empty() && m_temporaryExportFile != path)
        DeleteFileW(m_temporaryExportFile.c_str());
    m_temporaryExportFile = std::move(path);
}

// Formatted pages

RDViewFormatEntry* RDReportDocument::findViewFormatEntry(const CSObject* dataSource, const CSObject* view) const
{
    const auto found =
        std::ranges::find_if(m_viewFormatEntries, [&](const auto& entry) { return entry->isFor(dataSource, view); });
    return found != m_viewFormatEntries.end() ? found->get() : nullptr;
}

Status RDReportDocument::addViewFormatEntry(std::unique_ptr<RDViewFormatEntry> entry)
{
    // An entry joins the list only once initialised; one that fails is destroyed on return, so
    // searches never meet it.
    if (const Status status = entry->initialise(); failed(status))
        return reportError(DocumentError::makingViewFormat, status);
    m_viewFormatEntries.push_back(std::move(entry));
    return Status::ok;
}

void RDReportDocument::removeViewFormatEntry(const CSObject* dataSource, const CSObject* view)
{
    std::erase_if(m_viewFormatEntries, [&](const auto& entry) { return entry->isFor(dataSource, view); });
    // The print date and time belong to the formatted pages as a set, so they are given up only
    // with the last entry.
    if (m_viewFormatEntries.empty())
        resetPrintStamp();
}

void RDReportDocument::refreshViewFormatEntries(bool alsoSavedState, Subreports subreports)
{
    if (subreports == Subreports::include) {
        for (RDReportDocument* subreport : getSubreportDocuments())
            subreport->refreshViewFormatEntries(alsoSavedState, subreports);
    }
    for (const auto& entry : m_viewFormatEntries)
        entry->dropFormattedState(alsoSavedState);
}

void RDReportDocument::discardSavedData(Subreports subreports)
{
    if (subreports == Subreports::include) {
        for (RDReportDocument* subreport : getSubreportDocuments())
            subreport->discardSavedData(subreports);
    }
    // Taken out first, since an entry may call back as it goes.
    std::exchange(m_viewFormatEntries, {}).clear();
    resetPrintStamp();
}

// The options of a save

void RDReportDocument::setSaveDataWithReport(bool save)
{
    SaveOptions& options = getMainDocument().m_saveOptions;
    options.data = save;
    // Summaries that are already on stay on whatever the user's default; if off, they come on with
    // the data only by that default. Switching the data off clears them.
    options.summaries = save && (options.summaries || getDatabaseOptions().saveSummariesWithReport);
}

void RDReportDocument::setSecondSaveOption(bool save)
{
    SaveOptions& options = getMainDocument().m_saveOptions;
    // A request made while the data are off is dropped, not remembered: switching the data on
    // later brings summaries only if the user's default does.
    options.summaries = save && options.data;
}

Status RDReportDocument::setRepositoryConnection(bool on)
{
    // A report without a database definition has nothing to refresh, yet gets the same answer.
    if (DBDatabaseDefinition* database = getDatabaseDefinition())
        database->refreshRepositoryObjects(on);
    return on ? reportError(DocumentError::oleObjectInRepository) : Status::ok;
}

} // namespace zentyr
