/*
 * Runs a report's prints, page counts, record reads and row fetches, and looks up or replaces its
 * SQL query. A run brings the document's report-parameters entry up to date, takes the data source
 * from it, has it checked for changes and lets a sink or a record window read through it.
 * setProgress keeps the document's busy flag in step, so a run that has begun must end through it,
 * on failure too. The current sink supplies the counters while it lives, and setCurrentSink saves
 * them when the run drops it. A cancelled prompt holds back later prompts until discardSavedData.
 */
#include "export/job/PrintExportJob.h"

#include "document/RDReportDocument.h"
#include "database/DBDatabaseDefinition.h"
#include "document/ReportSavedData.h"
#include "export/ExportMessages.h"
#include "export/sinks/DSPrintSink.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "fields/values/VariantValues.h"
#include "model/RDReportDefinition.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "pages/printers/PrinterDialogs.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSReportParameters.h"
#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSSyncStatusSink.h"
#include "records/state/ReportStateParts.h"
#include "records/window/DSRecordWindow.h"
#include "support/NotBuiltYet.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "support/errors/ErrorChain.h"

#include <oleauto.h>

#include <algorithm>
#include <limits>
#include <new>

namespace zentyr {
namespace {

/// An argument of a print: absent, or one of the types it takes (by value or by reference).
bool isOptionalBoolean(const VARIANT& argument)
{
    return isBooleanVariant(argument, Argument::optional);
}

bool isOptionalInteger(const VARIANT& argument)
{
    return isIntegerVariant(argument, Argument::optional);
}

bool booleanOr(const VARIANT& argument, bool fallback)
{
    return isAbsentVariant(argument) ? fallback : getBooleanFromVariant(argument);
}

/// Page numbers and copies are 16-bit values: a long gives its low half.
std::int32_t integerOr(const VARIANT& argument, std::int32_t fallback)
{
    return isAbsentVariant(argument) ? fallback : getShortFromVariant(argument);
}

/// A value of the report's value types as a host sees it in a job's rows: integers keep their width and unsigned ones
/// their sign, a truth value is true or false, and a time is the exact part of a day that its seconds are, so that
/// it does not drift by a second when a host turns it back.
constexpr VariantForm hostRowForm{.null = VariantForm::Null::empty,
                                  .numbers = VariantForm::Numbers::keepWidth,
                                  .booleans = VariantForm::Booleans::trueOrFalse,
                                  .dates = VariantForm::Dates::plainDays,
                                  .memosAsText = false};

// The result is overwritten, not cleared, so it must hold nothing on entry; on success the caller
// owns it and has to clear it. Running out of memory becomes an HRESULT here, because the rows
// report to a COM caller.
HRESULT fieldValueToVariant(const DSFieldDataValue& value, VARIANT& result)
{
    const void* bytes = nullptr;
    if (failed(value.getValue(bytes)))
        return E_FAIL;
    try {
        result = storedValueToVariant(value.getValueType(), bytes, hostRowForm).detach();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

/// A formula computed while printing has a value at a record only once something computes it there, as a section
/// does when it is formatted. The rows compute it themselves, the formulas that others name first.
Status computePrintTimeFormulas(const std::vector<RDFieldDefinition*>& formulas, DSRecordWindow& window,
                                DSDataSourceBase& dataSource)
{
    // Only a source that keeps record buffers has slots to fill; with another source, or without a
    // current record, the formulas are left alone and the call succeeds.
    const auto* source = dynamic_cast<const RecordBufferSource*>(&dataSource);
    DSRecordBuffer* record = window.current();
    if (!source || !record)
        return Status::ok;
    for (RDFieldDefinition* field : formulas) {
        const DSFieldSlot* slot = source->findFieldSlot(*field);
        auto* formula = dynamic_cast<RDFormulaFieldDefinitionBase*>(field);
        if (!formula || !slot || slot->kind != FieldSlotKind::computed)
            continue;
        Status status = formula->evaluate(&window);
        // The result goes into the record's slot at once, so that a formula later in the list that
        // names this one finds it there.
        if (succeeded(status))
            status = record->setComputedValue(*formula, formula->resultBuffer().get());
        RETURN_IF_ERROR(status);
    }
    return Status::ok;
}

} // namespace

bool PrintExportJob::errorChainHolds(Status code)
{
    const CSErrorRef error = getCurrentError();
    return error && error->hasCode(code);
}

PrintExportJob& PrintExportJob::of(RDReportDocument& document)
{
    // Only this class puts a job into the document's slot.
    if (CSObject* job = document.getPrintJob())
        return static_cast<PrintExportJob&>(*job);
    auto job = std::make_unique<PrintExportJob>(document);
    PrintExportJob& made = *job;
    document.setPrintJob(std::move(job), &made);
    return made;
}

PrintExportJob::PrintExportJob(RDReportDocument& document) : m_document(document)
{
    m_pageRenderOptions.set(EpfOption::imageType, EpfOptions::imageTypeDefault);
}

PrintExportJob::~PrintExportJob()
{
    // The sink goes before the entry is let go, and the job takes itself off the entry's
    // dependents so that no later notice reaches a destroyed object.
    m_currentSink.reset();
    setParametersEntry(nullptr);
    releasePromptedBlocks();
}

// Progress and sinks

void PrintExportJob::setProgress(PrintingProgress state)
{
    m_progress = state;
    m_document.setBusy(state == PrintingProgress::inProgress);
}

// Starts a run's sink or, with null, ends it. Ending is more than a release: it saves the three
// counters, since the getters fall back on the members once the sink is gone, and it clears the
// data source's cancel. A run that sets a sink therefore passes null afterwards, also when it
// failed.
void PrintExportJob::setCurrentSink(std::unique_ptr<DSPageSink> sink)
{
    if (!sink) {
        DSDataSourceBase* dataSource = nullptr;
        if (m_currentSink) {
            m_recordsRead = m_currentSink->getRecordsRead();
            m_recordsSelected = m_currentSink->getRecordsSelected();
            m_recordsPrinted = m_currentSink->getRecordsPrinted();
            dataSource = m_currentSink->dataSource();
        }
        m_currentSink.reset();
        // A cancel ends the run that it stopped, whether the user asked for it or a failure set it to end the work
        // under way: left set, it would stop the next run at its first page and let it pass for done.
        if (dataSource)
            dataSource->setCancelled(false, true);
        return;
    }
    m_currentSink = std::move(sink);
    DSSyncStatusSink& status = getStatusSink();
    status.resetProgress();
    m_currentSink->setStatusSink(&status);
}

DSSyncStatusSink& PrintExportJob::getStatusSink()
{
    // Made on first use and then shared by the sinks and data sources of later runs, which is why
    // its progress is reset before it is attached to one of them.
    if (!m_statusSink)
        m_statusSink = RefPtr<DSSyncStatusSink>(new DSSyncStatusSink(&m_document));
    return *m_statusSink;
}

bool PrintExportJob::isIdle()
{
    return !getStatusSink().isActive() || m_progress != PrintingProgress::inProgress;
}

HRESULT PrintExportJob::failRun(Status status, REFIID errTarget)
{
    setProgress(PrintingProgress::failed);
    return comErrorFromStatus(errTarget, status);
}

// The report-parameters entry

void PrintExportJob::setParametersEntry(RDReportParametersEntry* entry)
{
    // Setting the same entry again must not add a second dependency. For another entry the old
    // link is removed first, so the job is registered with just the entry that it points to.
    if (entry == m_parametersEntry)
        return;
    if (m_parametersEntry)
        m_parametersEntry->removeDependent(*this);
    m_parametersEntry = entry;
    if (m_parametersEntry)
        m_parametersEntry->addDependent(*this);
}

void PrintExportJob::onDependencyChanged(CSObject& sender, Notice notice, NoticeData)
{
    // The document owns the entry and may destroy it while the job still points to it. The pointer
    // is dropped directly, since setParametersEntry would call back into an object that is going
    // away.
    if (&sender == m_parametersEntry && notice == Notice::senderDestroyed)
        m_parametersEntry = nullptr;
}

// Finds the document's entry or makes one, gets its values and makes it the job's entry as the
// last step. On a failure the job therefore keeps the entry it had, while an entry already made
// here stays with the document.
Status PrintExportJob::ensureParametersEntry(bool prompt)
{
    RDReportParametersRegistry& registry = m_document.getReportParametersRegistry();
    RDReportParametersEntry* entry = registry.findEntry(m_document, true, true);
    Status status = Status::ok;
    if (entry) {
        status = entry->promptForValues(prompt && m_promptAllowed, false);
    } else {
        std::unique_ptr<RDReportParametersEntry> made;
        status = RDReportParametersEntry::createReportParametersEntry(m_document, made, prompt);
        if (succeeded(status))
            entry = &m_document.addReportParametersEntry(std::move(made));
    }
    if (failed(status)) {
        // A cancel may come back under another status, so the error chain is searched too.
        // Clearing the flag keeps the next run from asking an existing entry's questions again.
        if (status == Status::userCancelled || errorChainHolds(Status::userCancelled))
            m_promptAllowed = false;
        return status;
    }
    // A host that turned prompting off gives every value itself: a missing one is named, not read as no value.
    if (!prompt && !m_promptsHeldBack && entry->getParameters())
        RETURN_IF_ERROR(entry->getParameters()->requireGivenValues());
    setParametersEntry(entry);
    return Status::ok;
}

Status PrintExportJob::getReportParameters(DSReportParameters*& parameters, bool prompt)
{
    parameters = nullptr;
    RETURN_IF_ERROR(ensureParametersEntry(prompt));
    parameters = m_parametersEntry->getParameters();
    return Status::ok;
}

// Success does not mean that there is something to read: the data source is null when the entry
// yields none of the expected kind, and each caller decides what that means for it.
Status PrintExportJob::prepareRecords(DSReportParameters*& parameters, DSDataSourceBase*& dataSource)
{
    dataSource = nullptr;
    RETURN_IF_ERROR(getReportParameters(parameters, m_enableParameterPrompting));
    return checkEntryDataSource(parameters, dataSource);
}

RDReportDocument& PrintExportJob::documentOf(const DSDataSourceBase* dataSource) const
{
    RDReportDocument* own = dataSource ? dataSource->getReportDocument() : nullptr;
    return own ? *own : m_document;
}

Status PrintExportJob::checkEntryDataSource(DSReportParameters*& parameters, DSDataSourceBase*& dataSource)
{
    dataSource = nullptr;
    if (!m_parametersEntry)
        return Status::ok;
    parameters = m_parametersEntry->getParameters();
    ParameterDataSource* found = nullptr;
    RETURN_IF_ERROR(m_parametersEntry->prepareDataSource(found));
    dataSource = dynamic_cast<DSDataSourceBase*>(found);
    if (!dataSource)
        return Status::ok;
    {
        const RDReportParametersHold busy(*m_parametersEntry);
        ChangeCheckArguments arguments;
        arguments.parameters = parameters;
        arguments.mayPrompt = m_enableParameterPrompting && m_promptAllowed;
        DSDataSourceBase* checked = dataSource;
        // The saved data belong to the document of the data source, which need not be the job's
        // own; documentOf falls back on the job's where the source names none.
        RETURN_IF_ERROR(documentOf(dataSource).savedData().manager().checkForDataSourceChanges(checked, arguments));
        // The check may answer with another source. It is put into the entry, so that a later
        // lookup or a cancel meets the source that is really read and not the replaced one.
        if (checked != dataSource) {
            m_parametersEntry->setDataSource(checked);
            dataSource = checked;
        }
    }
    if (dataSource) {
        DSSyncStatusSink& status = getStatusSink();
        status.resetProgress();
        dataSource->setStatusSink(&status);
    }
    return Status::ok;
}

// Printing

HRESULT PrintExportJob::printOut(const VARIANT& promptUser, const VARIANT& copies, const VARIANT& collated,
                                 const VARIANT& startPage, const VARIANT& stopPage, std::wstring_view printFileName,
                                 REFIID errTarget)
{
    if (!isOptionalBoolean(promptUser) || !isOptionalBoolean(collated) || !isOptionalInteger(copies) ||
        !isOptionalInteger(startPage) || !isOptionalInteger(stopPage))
        return DISP_E_TYPEMISMATCH;
    const bool prompt = booleanOr(promptUser, true);
    const std::int32_t copyCount = integerOr(copies, 1);
    const std::int32_t first = integerOr(startPage, 1);
    // -1 stands for no stop page and is the only value below 1 that passes the next check. With
    // all arguments absent the job prompts and offers one collated copy from page 1 to the last
    // page; a stop page of 0 gives E_INVALIDARG.
    const std::int32_t last = integerOr(stopPage, -1);
    if (first < 1 || (last < 1 && last != -1) || copyCount < 1)
        return E_INVALIDARG;

    PrintSettings settings;
    settings.startPage = static_cast<std::uint32_t>(first);
    settings.stopPage = last == -1 ? PrintSettings::toLastPage : static_cast<std::uint32_t>(last);
    settings.collated = booleanOr(collated, true);
    settings.copies = static_cast<std::uint32_t>(copyCount);
    settings.printFileName = printFileName;
    return printWithSettings(std::move(settings), prompt, errTarget, nullptr);
}

HRESULT PrintExportJob::printWithSettings(PrintSettings settings, bool prompt, REFIID errTarget,
                                          const DSPageRequest* request)
{
    // The printer is that of the main document, even if this job belongs to another one. The
    // default printer is taken over before getPrinter is asked, so that the answer reflects it.
    // Without a printer the call ends with S_OK and no run begins.
    RDReportDefinition* definition = m_document.getMainDocument().getReportDefinition();
    if (definition)
        definition->takeDefaultPrinterToPrint();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    if (!printer)
        return S_OK;
    if (prompt) {
        // The dialog counts in 16 bits, so 0xFFFF stands in for the open end: a stop page at or
        // above it goes in as 0xFFFF and, left alone by the user, comes back as toLastPage, while
        // 12 stays 12. Only a confirmed dialog changes the caller's settings.
        PrintRequest dialog;
        dialog.fromPage = static_cast<std::uint16_t>(std::min<std::uint32_t>(settings.startPage, 0xFFFF));
        dialog.toPage = static_cast<std::uint16_t>(std::min<std::uint32_t>(settings.stopPage, 0xFFFF));
        dialog.collate = settings.collated;
        dialog.copies = static_cast<std::uint16_t>(std::min<std::uint32_t>(settings.copies, 0xFFFF));
        const Status status = showPrintDialog(m_parentWindow, *printer, dialog);
        if (status == Status::userCancelled) {
            // No run has begun, so the document was not made busy and only the state is set. The
            // host learns of the cancel from the progress, not from the result.
            m_progress = PrintingProgress::cancelled;
            return S_OK;
        }
        if (failed(status))
            return comErrorFromStatus(errTarget, status);
        settings.startPage = dialog.fromPage;
        settings.stopPage = dialog.toPage == 0xFFFF ? PrintSettings::toLastPage : dialog.toPage;
        settings.collated = dialog.collate;
        settings.copies = dialog.copies;
    }

    setProgress(PrintingProgress::inProgress);
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    Status status =
        request ? prepareForRequest(request, parameters, dataSource, true) : prepareRecords(parameters, dataSource);
    if (succeeded(status) && parameters)
        status = parameters->promptForValues(m_promptAllowed && m_enableParameterPrompting, false);
    if (failed(status))
        return failRun(status, errTarget);

    std::unique_ptr<DSPrintSink> sink;
    try {
        sink = std::make_unique<DSPrintSink>(nullptr, dataSource, m_document);
    } catch (const std::bad_alloc&) {
        setProgress(PrintingProgress::failed);
        return E_OUTOFMEMORY;
    }
    sink->setShowProgress(m_displayProgressDialog);
    // The job owns the sink once it is handed over, and there cancelPrinting and the counters can
    // reach it during the print. The reference stays valid until the null below destroys the sink,
    // which happens before the status is judged, so a failed print saves its counters too.
    DSPrintSink& printing = *sink;
    setCurrentSink(std::move(sink));
    PrintOptions options;
    options.firstPage = settings.startPage;
    options.lastPage = settings.stopPage;
    options.collated = settings.collated;
    options.copies = settings.copies;
    options.outputFileName = settings.printFileName;
    status = printing.print(options, m_parentWindow);
    setCurrentSink(nullptr);
    if (failed(status))
        return failRun(status, errTarget);
    setProgress(PrintingProgress::completed);
    return S_OK;
}

HRESULT PrintExportJob::countPrintedPages(REFIID errTarget, std::uint32_t& pageCount)
{
    setProgress(PrintingProgress::inProgress);
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    Status status = prepareRecords(parameters, dataSource);
    if (succeeded(status) && parameters)
        status = parameters->promptForValues(m_promptAllowed, false);
    if (failed(status))
        return failRun(status, errTarget);
    std::unique_ptr<DSPrintSink> sink;
    try {
        sink = std::make_unique<DSPrintSink>(nullptr, dataSource, m_document);
    } catch (const std::bad_alloc&) {
        setProgress(PrintingProgress::failed);
        return E_OUTOFMEMORY;
    }
    DSPrintSink& counting = *sink;
    setCurrentSink(std::move(sink));
    std::int32_t count = -1;
    status = counting.countPages(count);
    setCurrentSink(nullptr);
    if (failed(status))
        return failRun(status, errTarget);
    setProgress(PrintingProgress::completed);
    // The count starts at -1, and one that is still negative is given as 0 pages. On a failure
    // pageCount is not written at all.
    pageCount = count < 0 ? 0 : static_cast<std::uint32_t>(count);
    return S_OK;
}

// Records and rows

HRESULT PrintExportJob::readRecords(REFIID errTarget, bool discardFirst)
{
    // Discarding comes first, because it detaches the entry and allows prompts again, and the
    // preparation has to start from that state.
    if (discardFirst)
        discardSavedData();
    setProgress(PrintingProgress::inProgress);
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    Status status = prepareRecords(parameters, dataSource);
    // m_statusSink is set whenever there is a data source here, as checkEntryDataSource makes it
    // before attaching it.
    if (succeeded(status) && dataSource)
        status = dataSource->startBackgroundProcessing(m_statusSink.get(), 0, false);
    if (failed(status))
        return failRun(status, errTarget);
    // Status::ok alone does not prove that the records were read: without a source, or with a
    // first pass that did not finish, the run fails.
    if (!dataSource || !dataSource->isFirstPassValid())
        return failRun(reportError(ExportError::firstPassNotFinished), errTarget);
    setProgress(PrintingProgress::completed);
    m_recordsRead = dataSource->getRecordCount();
    m_recordsSelected = dataSource->getSelectedRecordCount();
    m_recordsPrinted = 0;
    return S_OK;
}

Status PrintExportJob::placeAtRow(DSRecordWindow& window, DSDataSourceBase& dataSource, std::uint32_t row)
{
    // A row is a record that the report shows. Record numbers count the records of the groups that group selection
    // leaves out as well, so with group selection the row is found by walking the records shown before it.
    const DSRecordLayout* layout = dataSource.getRecordLayout();
    const RDFormulaFieldDefinition* groupSelection = layout ? layout->getGroupSelection() : nullptr;
    // The walk starts at the first record and takes one step for each row before the wanted one:
    // row 3 means three moves. It stops quietly at the end of the data, so a start beyond the last
    // row yields no rows rather than an error.
    if (row > 0 && groupSelection && !groupSelection->getText().empty()) {
        RETURN_IF_ERROR(window.moveToRecord(DSRecordPosition{}, m_statusSink.get(), false, 0, false));
        for (std::uint32_t shown = 0; shown < row && !window.isEndOfData(); ++shown)
            RETURN_IF_ERROR(window.moveNext(m_statusSink.get(), false, 0));
        return Status::ok;
    }
    // Row 0 is the default position. For other rows the neighbour goes along, so row 5 asks for
    // previous 4 and current 5.
    DSRecordPosition position;
    if (row > 0) {
        position.previous.recordNumber = row - 1;
        position.current.recordNumber = row;
    }
    return window.moveToRecord(position, m_statusSink.get(), false, 0, false);
}

// Fills an array of variants, rows by columns, with the given database columns first and the
// report's named formulas after them. rowCount brings the number wanted and is zeroed as soon as
// that is read. The rowset is untouched until the array exists; from then on it owns the array,
// also when a later row fails, so the caller has to clear it.
HRESULT PrintExportJob::getNextRows(std::int32_t startRow, std::int32_t& rowCount, VARIANT& rowset,
                                    const std::vector<RDDatabaseFieldDefinition*>& columns, REFIID errTarget)
{
    const std::int32_t wanted = rowCount;
    rowCount = 0;
    setProgress(PrintingProgress::inProgress);
    // The rows fail as E_FAIL, described by the cause: a formula's own message, say, as an export gives it.
    const auto failure = [&](Status status) { return comErrorWithResult(errTarget, E_FAIL, status); };
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    if (const Status status = prepareForRequest(nullptr, parameters, dataSource, true); failed(status) || !dataSource) {
        setProgress(PrintingProgress::failed);
        return failure(failed(status) ? status : reportError(Status::notSupported));
    }
    // From here on every way out ends the run, so that the report never stays busy.
    const auto finish = [this](HRESULT result) {
        setProgress(SUCCEEDED(result) ? PrintingProgress::completed : PrintingProgress::failed);
        return result;
    };

    RefPtr<DSRecordWindow> window;
    try {
        window = RefPtr<DSRecordWindow>(new DSRecordWindow(dataSource));
    } catch (const std::bad_alloc&) {
        return finish(E_OUTOFMEMORY);
    }
    // The first row is the record of that number, counted from 0 as the record engine counts its records.
    const std::uint32_t start = startRow <= 0 ? 0 : static_cast<std::uint32_t>(startRow);
    if (const Status status = placeAtRow(*window, *dataSource, start); failed(status))
        return finish(failure(status));

    RDReportDefinition* definition = m_document.getReportDefinition();
    if (!definition)
        return finish(E_POINTER);
    std::vector<RDFieldDefinition*> formulas;
    if (RDFieldManager* fields = definition->getFieldManager()) {
        // The report's own named formulas; those of its options and conditions are no columns.
        const std::size_t count = fields->getNumberOfFormulaFields(FormulaFilter::named);
        for (std::size_t i = 0; i < count; ++i) {
            RDFieldDefinition* field = fields->getNthFormulaField(i, FormulaFilter::named);
            if (field && isRowField(*field))
                formulas.push_back(field);
        }
    }

    // Two orders are needed: the cells follow the field manager's order, the evaluation follows
    // the references. Sorting a copy keeps the columns where they are.
    std::vector<RDFieldDefinition*> evaluationOrder = formulas;
    orderByReferences(evaluationOrder);

    const ULONG rows = wanted > 0 ? static_cast<ULONG>(wanted) : 0;
    // The size test below divides the limit instead of multiplying the counts, so it cannot
    // overflow itself. With 24-byte variants and 10 columns, more than 17895697 rows are refused;
    // having no columns skips the division by zero.
    const ULONG columnCount = static_cast<ULONG>(columns.size() + formulas.size());
    // The array's cells and bytes are counted in 32 bits: a rowset too large for that is refused before it is made.
    if (columnCount != 0 && rows > std::numeric_limits<ULONG>::max() / sizeof(VARIANT) / columnCount)
        return finish(E_OUTOFMEMORY);
    // The array has room for all the rows asked for, even if the data end sooner; rows not reached
    // stay VT_EMPTY, and rowCount tells the host where to stop.
    SAFEARRAYBOUND bounds[2] = {{rows, 0}, {columnCount, 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (!array)
        return finish(E_OUTOFMEMORY);
    VariantInit(&rowset);
    rowset.vt = VT_ARRAY | VT_VARIANT;
    rowset.parray = array;

    // A field without a value leaves its cell empty. SafeArrayPutElement stores its own copy, so
    // the element is cleared here whether or not the store worked. The index runs in the order of
    // the bounds, row first.
    const auto put = [&](LONG row, LONG column, RDFieldDefinition& field) -> HRESULT {
        FieldValueRef value;
        if (const Status status = window->getCurrentValue(field, value); failed(status))
            return failure(status);
        VARIANT element;
        VariantInit(&element);
        if (value)
            RETURN_IF_FAILED(fieldValueToVariant(*value, element));
        LONG index[2] = {row, column};
        const HRESULT result = SafeArrayPutElement(array, index, &element);
        VariantClear(&element);
        return result;
    };

    for (std::int32_t row = 0; row < wanted && !window->isEndOfData(); ++row) {
        ++rowCount;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // An unused column is skipped but keeps its index, so the columns after it do not
            // shift.
            if (columns[c] && columns[c]->getUseCount() != 0) {
                if (const HRESULT result = put(row, static_cast<LONG>(c), *columns[c]); FAILED(result))
                    return finish(result);
            }
        }
        // The formulas are computed while the window stands on this record and before their cells
        // are read, since until then their slots hold no value for it.
        if (const Status status = computePrintTimeFormulas(evaluationOrder, *window, *dataSource); failed(status))
            return finish(failure(status));
        for (std::size_t j = 0; j < formulas.size(); ++j) {
            if (const HRESULT result = put(row, static_cast<LONG>(columns.size() + j), *formulas[j]); FAILED(result))
                return finish(result);
        }
        if (window->isLastRecord())
            break;
        if (const Status status = window->moveNext(m_statusSink.get(), false, 0); failed(status))
            return finish(failure(status));
    }
    return finish(S_OK);
}

// Cancelling, discarding, the parent window, the query

void PrintExportJob::cancelPrinting()
{
    if (!m_parametersEntry)
        return;
    // An entry whose data source was not looked up yet is given it, so that the run that is about to read stops.
    ParameterDataSource* found = m_parametersEntry->getDataSource();
    if (!found && failed(m_parametersEntry->prepareDataSource(found)))
        found = nullptr;
    // Both are told: the data source covers a run that has no sink, as when rows are fetched or
    // records are only read.
    if (auto* dataSource = dynamic_cast<DSDataSourceBase*>(found))
        dataSource->setCancelled(true, true);
    if (m_currentSink)
        m_currentSink->setCancelled(true);
}

void PrintExportJob::discardSavedData()
{
    setParametersEntry(nullptr);
    // The next run prompts again, also for the values that a cancelled prompt left without an answer.
    for (const auto& entry : m_document.getReportParametersRegistry().entries())
        if (DSReportParameters* parameters = entry->getParameters(); parameters && entry->getDocument() == &m_document)
            parameters->forgetUnansweredPrompts();
    (void)m_document.savedData().manager().discardSavedData(true);
    m_document.discardSavedData(Subreports::include);
    m_promptAllowed = true;
}

HRESULT PrintExportJob::setDialogParentWindow(REFIID errTarget, HWND window)
{
    if (!window) {
        m_parentWindow = nullptr;
        return S_OK;
    }
    if (!IsWindow(window))
        return comErrorFromStatus(errTarget, reportError(ExportError::invalidParentWindow));
    m_parentWindow = window;
    return S_OK;
}

// The text works both ways: empty asks for the current query, anything else replaces it. Text
// equal to the current query returns before the replacement, so giving back what was read neither
// discards the saved data nor calls setModified.
HRESULT PrintExportJob::sqlQueryString(REFIID errTarget, std::wstring& text)
{
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    Status status = prepareForRequest(nullptr, parameters, dataSource, false);
    if (failed(status))
        return comErrorFromStatus(errTarget, status);
    // A report without tables runs no query: its text is empty, and there is none to replace.
    auto* reading = dynamic_cast<DSDataSource*>(dataSource ? &dataSource->getReadingDataSource() : nullptr);
    DBDatabaseDefinition* database = m_document.getDatabaseDefinition();
    const bool readsDatabase = reading && database && database->getTableCount() != 0;
    std::wstring current;
    if (readsDatabase) {
        if (status = reading->getSqlQueryText(current); failed(status))
            return comErrorFromStatus(errTarget, status);
    }
    if (text.empty()) {
        text = std::move(current);
        return S_OK;
    }
    if (text == current)
        return S_OK;
    if (!readsDatabase)
        return comErrorFromStatus(errTarget, reportError(Status::notSupported));

    // These steps go together: the query is replaced, the record selection formula is emptied but
    // keeps its syntax, the saved data, which came from the old query, are discarded, and the
    // report counts as modified.
    database->overrideQuery(text, current);
    if (RDReportDefinition* report = m_document.getReportDefinition()) {
        if (RDFormulaFieldDefinition* selection = report->getRecordSelection())
            report->setFormulaText(*selection, std::wstring(), selection->getSyntax());
    }
    (void)m_document.savedData().manager().discardSavedData(false);
    m_document.setModified();
    return S_OK;
}

// Brings the query's data source up to date for a mere look and notes in `made` what endQueryLook
// has to undo. The notes are taken first, because after ensureParametersEntry it can no longer be
// told whether the entry and its source were there before.
Status PrintExportJob::prepareQueryDataSource(DSDataSource*& reading, QueryLook& made)
{
    reading = nullptr;
    const RDReportParametersEntry* existing =
        m_document.getReportParametersRegistry().findEntry(m_document, true, true);
    made.madeEntry = !existing;
    made.madeDataSource = !existing || !existing->getDataSource();
    made.printDate = m_document.getPrintDate();
    made.printTime = m_document.getPrintTime();
    made.printStampByUser = m_document.isPrintDateTimeSetByUser();
    made.unanalysedDataSets = m_document.savedData().manager().unanalysedDataSets();
    // The values given are those of the next run, which the report keeps; asking for them is no edit of the report.
    const bool wasModified = m_document.isModified();
    const Status prompted = ensureParametersEntry(m_enableParameterPrompting);
    // The flag is put back before the status is returned, so a failed or cancelled prompt leaves
    // it as it was too.
    if (m_document.isModified() != wasModified)
        m_document.setModified(wasModified, true);
    RETURN_IF_ERROR(prompted);
    DSReportParameters* parameters = nullptr;
    DSDataSourceBase* dataSource = nullptr;
    RETURN_IF_ERROR(checkEntryDataSource(parameters, dataSource));
    reading = dynamic_cast<DSDataSource*>(dataSource ? &dataSource->getReadingDataSource() : nullptr);
    return Status::ok;
}

// Undoes what the look made and leaves what stood before it. An entry that already had its source
// keeps both; a source made for the look is dropped, and the entry goes too if the look made it
// and it holds no values.
void PrintExportJob::endQueryLook(const QueryLook& made)
{
    // Bringing the data sources up to date compiles the formulas against a print stamp, which only a run keeps.
    RDReportDocument& main = m_document.getMainDocument();
    main.setPrintDate(made.printDate, made.printStampByUser);
    main.setPrintTime(made.printTime, made.printStampByUser);
    // The registry names the entry that the look used; the job's own may have gone with a failure.
    RDReportParametersEntry* entry = m_document.getReportParametersRegistry().findEntry(m_document, true, true);
    if (entry && made.madeDataSource)
        entry->dropDataSource();
    m_document.savedData().manager().releaseReportStates(made.unanalysedDataSets);
    if (!entry)
        return;
    if (!made.madeEntry)
        return;
    const DSReportParameters* parameters = entry->getParameters();
    // One set with a value is enough to keep the entry, so that answers given during the look
    // serve the next run.
    const bool holdsValues = parameters && std::ranges::any_of(parameters->sets(), [](const auto& set) {
                                 return set && set->countValues() != 0;
                             });
    if (holdsValues)
        return;
    // The job lets go first, because the document may destroy the entry that it releases.
    if (entry == m_parametersEntry)
        setParametersEntry(nullptr);
    m_document.releaseReportParametersEntry(*entry);
}

// The printing-status counters

std::uint32_t PrintExportJob::getRecordsRead()
{
    // While a sink lives its count is passed on and remembered; afterwards the remembered one
    // answers. The two getters below work alike.
    if (m_currentSink)
        m_recordsRead = m_currentSink->getRecordsRead();
    return m_recordsRead;
}

std::uint32_t PrintExportJob::getRecordsSelected()
{
    if (m_currentSink)
        m_recordsSelected = m_currentSink->getRecordsSelected();
    return m_recordsSelected;
}

std::uint32_t PrintExportJob::getRecordsPrinted()
{
    if (m_currentSink)
        m_recordsPrinted = m_currentSink->getRecordsPrinted();
    return m_recordsPrinted;
}

// Decides whether a named formula gets a column in getNextRows. Memos, pictures and other objects
// are left out, and so is a formula whose use count is 0. Database columns are not put to this
// test: an unused one keeps its place with empty cells.
bool PrintExportJob::isRowField(const RDFieldDefinition& field)
{
    switch (field.getValueType()) {
    case ValueType::transientMemo:
    case ValueType::persistentMemo:
    case ValueType::blob:
    case ValueType::bitmap:
    case ValueType::icon:
    case ValueType::picture:
    case ValueType::oleObject:
    case ValueType::chart:
    case ValueType::unknown: return false;
    default: return field.getUseCount() != 0;
    }
}

} // namespace zentyr
