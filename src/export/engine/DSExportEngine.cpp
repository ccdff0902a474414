#include "export/engine/DSExportEngine.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "export/DSExportFormatLibrary.h"
#include "export/engine/DSPageExportEngine.h"
#include "export/engine/DSRecordExportEngine.h"
#include "export/engine/EngineMessages.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportFormatRecords.h"
#include "model/objects/picture/RDOleObject.h"
#include "export/engine/ExportModel.h"
#include "export/engine/ExportRecordHeap.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/formatted/PFFormattedTextObject.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFLayoutCache.h"
#include "pages/formatted/PFLaidOutText.h"
#include "pages/printers/Printer.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "records/state/DSReportState.h"
#include "records/source/DSStatusSink.h"
#include "records/source/SourceMessages.h"
#include "records/window/DSRecordWindow.h"
#include "records/window/DSRunningTotalContext.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryInfoList.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "framework/ResourceStrings.h"
#include "export/engine/ExportPictures.h"
#include "export/sinks/DSPageGeneratorSink.h"
#include "formula/runtime/FLEvaluator.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "support/tracing/CSTraceScope.h"
#include "support/user/UserInterface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zentyr {
namespace {

/// Progress is shown, and the sink asked whether it was cancelled, at most this often.
constexpr DWORD throttleMilliseconds = 1000;
/// Below this interface version a module knows no area pairs, and no grids.
constexpr std::uint16_t areaPairVersion = 0x0500;
constexpr std::int32_t moduleCancelled = static_cast<std::int32_t>(ExportResult::cancelled);

std::wstring textOf(StringId id)
{
    return loadString(id);
}

/// Shows the data source's reading progress in the export's progress window.
class ExportProgressStatusSink final : public DSStatusSink
{
public:
    explicit ExportProgressStatusSink(ProgressWindow* window) : m_window(window) {}

    bool showReadingRecords(std::uint32_t count, std::uint32_t total, bool, bool) override
    {
        if (m_window)
            m_window->setPosition(count, total);
        return true;
    }
    bool setProgress(std::uint32_t current, std::uint32_t total) override
    {
        if (m_window)
            m_window->setPosition(current, total);
        return true;
    }

private:
    ProgressWindow* m_window;
};

/// Conditional formats see a value handed in by the module as the field's current value.
FLFormatContext formatContextFor(const void* value, const DSFieldDataValue& wrapped)
{
    FLFormatContext context;
    if (value)
        context.currentField = &wrapped;
    return context;
}

bool isDetailsSection(const RDSection* section)
{
    return section && section->getAreaPairKind() == AreaPairKind::detail;
}

/// The report object that a field-object or field-element record of the model stands for, and its element.
struct NamedField
{
    const RDReportObject* object = nullptr;
    const RDFieldElement* element = nullptr;
    RDFieldDefinition* field = nullptr;
};

NamedField namedFieldOf(const FieldObjectRecord* record)
{
    NamedField named;
    if (!record || record->size < sizeof(FieldObjectRecord))
        return named;
    const auto& data = *static_cast<const FieldObjectRecordData*>(record);
    named.object = data.object;
    named.element = data.element;
    if (named.object && named.object->isField() && !named.element)
        named.field = named.object->getFieldDefinition();
    else if (named.element)
        named.field = named.element->getField();
    return named;
}

} // namespace

DSExportEngine::DSExportEngine(ExportJob job, DSExportEngineSink& sink, RDReportDocument& document,
                               DSDataSourceBase& dataSource, const CSObject* viewContext, std::uint16_t groupLevel,
                               bool showProgress)
    : m_job(job),
      m_sink(sink),
      m_document(document),
      m_dataSource(dataSource),
      m_viewContext(viewContext),
      m_groupLevel(groupLevel),
      m_showProgress(showProgress)
{}

DSExportEngine::~DSExportEngine()
{
    if (!m_pushedCounts.empty())
        (void)endSection();
    if (!m_jobEnded)
        m_sink.setCancelled(true);
    m_progress.reset();
    m_statusSink.reset();
    releaseCurrentValue();
    m_window.reset();
    if (m_fontRecord)
        releaseFontRecord(m_fontRecord);
    freeFieldFormatRecord(m_fieldFormatRecord);
    freeTextRecord(m_formattedTextRecord);
    exportHeap::freeTexts(
        {m_objectFormatRecord.toolTip, m_objectFormatRecord.hyperlink, m_objectFormatRecord.lastText});
}

Status DSExportEngine::initialize()
{
    if (failed(makeEmptyFontRecord(m_fontRecord)) || failed(makeEmptyFieldFormatRecord(m_fieldFormatRecord)))
        return reportError(Status::memoryFull);
    return Status::ok;
}

// Running

Status DSExportEngine::run(HWND parent, bool& done, const std::uint32_t* stop)
{
    CSTraceScope trace;
    trace.start(L"Exporting Report");
    done = false;
    if (!m_started) {
        const ExportSinkKind kind = m_sink.kind();
        if (kind == ExportSinkKind::refused3 || kind == ExportSinkKind::refused4)
            return reportError(Status::notSupported);
        m_parent = parent;
        if (m_showProgress) {
            m_progress = userInterface().openProgress(textOf(ExportEngineString::exportingRecords), parent);
            m_statusSink = makeRef<ExportProgressStatusSink>(m_progress.get());
        }
        m_totalRecords = 0;
        if (kind != ExportSinkKind::records && kind != ExportSinkKind::refused3 && kind != ExportSinkKind::refused4) {
            RETURN_IF_ERROR(readRecordsIfNeeded());
            m_totalRecords = m_dataSource.getSavedRecords(false) ? m_dataSource.getSavedRecordCount()
                                                                 : m_dataSource.getRecordCount();
            if (kind == ExportSinkKind::reportFile) {
                for (RDReportDocument* each : {&m_document}) {
                    RETURN_IF_ERROR(each->savedData().manager().checkForSavedDataChanges(false));
                    for (RDReportDocument* subreport : each->getSubreportDocuments())
                        RETURN_IF_ERROR(subreport->savedData().manager().checkForSavedDataChanges(false));
                }
                // The file takes the subreports' records too: each subreport reads those of every parent record.
                if (!m_document.getSubreportDocuments().empty()) {
                    bool ready = false;
                    RETURN_IF_ERROR(m_dataSource.prepareSubreportData(nullptr, ready, true, true));
                }
            }
            if (m_progress) {
                m_progress->setText(textOf(ExportEngineString::exportingRecords));
                m_progress->setPosition(0, m_totalRecords);
            }
            RETURN_IF_ERROR(createRecordWindow());
            RETURN_IF_ERROR(m_window->setPageNumber(1));
            RETURN_IF_ERROR(m_window->setPageNofM(1, DSRecordWindow::unknownPageTotal));
        }
        RETURN_IF_ERROR(startJob());
    }
    m_lastProgressTick = m_lastCancelTick = GetTickCount();
    bool stepDone = false;
    const Status stepped = exportStep(stepDone, stop);
    m_started = true;
    if (failed(stepped)) {
        // The module is not asked to end a job that failed, and the sink is not cancelled again.
        m_jobEnded = true;
        return stepped;
    }
    if (!stepDone)
        return Status::ok;
    if (m_progress)
        m_progress->setPosition(100, 100);
    m_progress.reset();
    RETURN_IF_ERROR(endJob());
    done = true;
    return Status::ok;
}

Status DSExportEngine::exportStep(bool& done, const std::uint32_t* stop)
{
    return recordLoop(done, stop);
}

Status DSExportEngine::readRecordsIfNeeded()
{
    if (m_dataSource.hasRecords(true) && m_dataSource.isComplete())
        return Status::ok;
    if (m_progress)
        m_progress->setText(loadString(DataSourceText::readingRecords));
    RETURN_IF_ERROR(m_dataSource.startBackgroundProcessing(m_statusSink.get(), 0, false));
    if (m_dataSource.isCancelled())
        return reportError(Status::userCancelled);
    return Status::ok;
}

Status DSExportEngine::createRecordWindow()
{
    const auto fail = [](Status cause) {
        return reportError(ExportEngineError::exportFailed, reportError(ExportEngineError::recordWindowFailed, cause));
    };
    RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&m_dataSource);
    DSRecordPosition start;
    start.reset();
    if (const Status moved = window->moveToRecord(start, m_statusSink.get(), false, 0, false); failed(moved))
        return fail(moved);
    if (const Status attached = attachRunningTotals(*window); failed(attached))
        return fail(attached);
    m_window = std::move(window);
    return Status::ok;
}

Status DSExportEngine::attachRunningTotals(DSRecordWindow& window) const
{
    // The running totals that the report shows, which the window advances as it moves, as it does for the pages.
    const RDReportDefinition* report = m_document.getReportDefinition();
    const RDFieldManager* fields = report ? report->getFieldManager() : nullptr;
    return fields ? startUsedRunningTotals(*fields, window) : Status::ok;
}

Status DSExportEngine::moduleStatus(std::int32_t result, bool wrapCancel)
{
    if (result == 0)
        return Status::ok;
    if (result == moduleCancelled)
        return wrapCancel ? reportError(ExportEngineError::exportFailed, reportError(Status::userCancelled))
                          : reportError(Status::userCancelled);
    const wchar_t* text = m_sink.formatLibrary().getErrorText(m_job);
    const std::wstring_view insert = text ? std::wstring_view(text) : std::wstring_view();
    // The module says what it could not do; a callback that failed it knows why.
    if (const CSErrorRef cause = std::exchange(m_callbackFailure, nullptr)) {
        ignoreStatus(setCurrentError(cause));
        return reportError(ExportEngineError::exportFailed, cause->code(), insert);
    }
    return reportError(ExportEngineError::exportFailed, insert);
}

Status DSExportEngine::startJob()
{
    const RDReportDefinition* report = m_document.getReportDefinition();
    Printer* printer = report ? report->getPrinter() : nullptr;
    DcHandle reference = printer ? printer->createMeasuringIC() : DcHandle();
    m_memoryContext.reset(CreateCompatibleDC(reference.get()));
    if (!m_memoryContext)
        return reportError(ExportEngineError::exportFailed, reportError(Status::memoryFull));
    m_callbacks = std::make_unique<ExportEngineCallbacks>();
    fillCallbackTable(*m_callbacks, *this, m_memoryContext.get());
    startModuleCall();
    const std::int32_t result = m_sink.formatLibrary().startJob(m_job, m_callbacks.get());
    return moduleStatus(result, false);
}

Status DSExportEngine::endJob()
{
    const bool cancelled = m_sink.isCancelled();
    startModuleCall();
    const std::int32_t result = cancelled ? 0 : m_sink.formatLibrary().endJob(m_job);
    m_jobEnded = true;
    m_callbacks.reset();
    m_memoryContext.reset();
    if (cancelled)
        return reportError(ExportEngineError::exportFailed, reportError(Status::userCancelled));
    // A module that could not finish its files has failed the export, however well the records went.
    return moduleStatus(result, true);
}

void DSExportEngine::reportProgress(std::uint32_t count)
{
    const DWORD now = GetTickCount();
    if (now - m_lastProgressTick <= throttleMilliseconds || !m_showProgress)
        return;
    const std::uint32_t shown = std::min(count + 1, m_totalRecords);
    m_sink.setRecordsExported(count + 1);
    if (m_progress)
        m_progress->setPosition(shown, m_totalRecords);
    m_lastProgressTick = now;
}

bool DSExportEngine::testCancelled()
{
    const DWORD now = GetTickCount();
    if (now - m_lastCancelTick <= throttleMilliseconds)
        return false;
    if (m_sink.isCancelledPumping())
        return true;
    m_lastCancelTick = now;
    return false;
}

Status DSExportEngine::recordLoop(bool& done, const std::uint32_t* stop)
{
    CSTraceScope trace;
    trace.start(L"Exporting Report");
    done = false;
    const ExportSinkKind kind = m_sink.kind();
    if (kind != ExportSinkKind::recordsGeneral && kind != ExportSinkKind::recordsFlat) {
        done = true;
        return Status::ok;
    }
    const RDReportDefinition* report = m_document.getReportDefinition();
    if (report && report->hasCrossTabs() && !report->anyCrossTabTotalledInPass())
        RETURN_IF_ERROR(preparePageProducer(nullptr));
    if (!m_started)
        m_exportedCount = 0;
    const std::uint32_t levels = report ? report->getGroupCount() : 0;
    while (m_window && !m_window->isEndOfData()) {
        reportProgress(m_exportedCount);
        const bool last = m_window->isLastRecord();
        const std::uint32_t nextLevel = m_window->isGroupEnd() ? m_window->getGroupEndLevel() : 0;
        const std::uint32_t ending = last ? levels : nextLevel > 0 ? levels - std::min(nextLevel, levels) + 1 : 0;
        RETURN_IF_ERROR(processRecord(static_cast<std::uint16_t>(ending), last, levels));
        releaseCurrentValue();
        ++m_exportedCount;
        if (testCancelled())
            return Status::ok;
        if (last)
            break;
        if (const Status moved = m_window->moveNext(m_statusSink.get(), false, 0); failed(moved))
            return reportError(ExportEngineError::exportFailed, moved);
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
    DSExportFormatLibrary& module = m_sink.formatLibrary();
    if (m_window)
        RETURN_IF_ERROR(m_window->setPageNumber(module.getPageN(m_job)));
    const std::uint16_t version = module.getVersion();
    const RDReportDefinition* report = m_document.getReportDefinition();
    if (version < areaPairVersion && (levelsEnding > 0 || lastRecord) && report &&
        (report->hasCrossTabs() || report->hasOlapGrids()))
        return notBuiltYet("the value grids of a cross-tab or OLAP grid at a record");
    std::int32_t result = 0;
    startModuleCall();
    if (!module.hasProcessRecordEx()) {
        result = module.processRecord(m_job, levelsEnding, lastRecord ? 1 : 0);
    } else {
        ExportRecordPosition position;
        const DSRecordBuffer* current = m_window ? m_window->current() : nullptr;
        position.recordNumber = current ? current->getRecordNumber() : 0;
        const auto levels = static_cast<std::uint16_t>(levelCount);
        const auto count = [&](bool all, bool some, std::uint16_t level) -> std::uint16_t {
            if (all)
                return levels;
            if (!some)
                return 0;
            return static_cast<std::uint16_t>(levels - std::min<std::uint16_t>(level, levels) + 1);
        };
        const bool first = !m_window || m_window->isFirstRecord();
        position.levelsBeginning =
            count(first, current && current->doGroupsBegin(), current ? current->getGroupBeginLevel() : 0);
        position.levelsEnding =
            count(lastRecord, m_window && m_window->isGroupEnd(), m_window ? m_window->getGroupEndLevel() : 0);
        position.lastRecord = lastRecord ? 1 : 0;
        result = module.processRecordEx(m_job, &position);
    }
    return moduleStatus(result, true);
}

void DSExportEngine::releaseCurrentValue()
{
    m_currentValue.reset();
}

Status DSExportEngine::preparePageProducer(bool* counted)
{
    bool ran = false;
    RETURN_IF_ERROR(m_sink.ensureTotalPageCount(ran));
    if (counted)
        *counted = ran;
    return Status::ok;
}

// Sections

Status DSExportEngine::evaluateSection(RDSection& section)
{
    // The formulas that the section shows and that are computed while printing get their values first, each after
    // those it names.
    if (const DSReportState* state = m_dataSource.getReportState())
        RETURN_IF_ERROR(state->evaluatePrintTimeOrder(section, *m_window));
    RefPtr<const RDSectionOptionsInstance> options;
    RETURN_IF_ERROR(section.getSectionOptions().evaluateConditions(m_window.get(), options));
    // Reading the values of the section's fields runs the formulas that are evaluated while printing.
    for (std::size_t index = 0; index < section.getObjectCount(); ++index)
        if (RDFieldDefinition* field = section.getObjectAt(index)->getFieldDefinition()) {
            FieldValueRef value;
            RETURN_IF_ERROR(m_window->getCurrentValue(*field, value));
        }
    return Status::ok;
}

void DSExportEngine::raiseFormatEvent(RDSection& section)
{
    // The host's Format event, as the pages raise it: its handlers may change the section for this record.
    if (m_document.areEventsSuppressed())
        return;
    struct Question
    {
        RDSection& section;
        DSRecordWindow& window;
    } question{section, *m_window};
    m_document.askObservers([&question](DocumentObserver& observer) {
        observer.onFormatSection(question.section, question.window);
        return false;
    });
}

CallbackResult DSExportEngine::beginSections(const void* bandOrAreaPair, bool evaluate)
{
    if (!m_window || !bandOrAreaPair || !m_pushedCounts.empty())
        return CallbackResult::badArgument;
    // Bands and area pairs have the same size: the module's version says which model it was given.
    std::uint16_t size = 0;
    std::memcpy(&size, bandOrAreaPair, sizeof size);
    if (size != sizeof(AreaPairRecord) && size != sizeof(BandRecord))
        return CallbackResult::badArgument;
    const std::vector<RDSection*>& sections =
        m_sink.formatLibrary().getVersion() < areaPairVersion
            ? static_cast<const BandRecordData*>(static_cast<const BandRecord*>(bandOrAreaPair))->sectionList
            : static_cast<const AreaPairRecordData*>(static_cast<const AreaPairRecord*>(bandOrAreaPair))->sectionList;
    if (failed(m_window->setPageNumber(m_sink.formatLibrary().getPageN(m_job))))
        return CallbackResult::failed;
    if (evaluate)
        for (RDSection* section : sections)
            if (failed(evaluateSection(*section)))
                return CallbackResult::failed;
    for (RDSection* section : sections)
        raiseFormatEvent(*section);
    m_sectionStack.assign(sections.begin(), sections.end());
    if (!m_sectionStack.empty() && !isDetailsSection(m_sectionStack.front()) && !m_detailsEnded)
        m_sectionMark = true;
    m_pushedCounts.push_back(static_cast<std::uint16_t>(m_sectionStack.size()));
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::beginSection(const SectionRecord* section, bool evaluate)
{
    if (!m_window || !section || section->size < sizeof(SectionRecord) || !m_pushedCounts.empty())
        return CallbackResult::badArgument;
    RDSection* definition = static_cast<const SectionRecordData*>(section)->section;
    if (!definition)
        return CallbackResult::badArgument;
    if (evaluate && failed(evaluateSection(*definition)))
        return CallbackResult::failed;
    if (exportsView() && definition->getObjectCount() > 0 && section->objects) {
        PFFormattingContext* view = nullptr;
        DSPageGeneratorSink pages(m_viewContext, &m_dataSource, m_document);
        if (failed(pages.findFormattingContext(view)) || !view)
            return CallbackResult::badArgument;
        if (failed(keepSubreportVariables(*view, *section, *definition)))
            return CallbackResult::failed;
    }
    raiseFormatEvent(*definition);
    m_sectionStack.push_back(definition);
    if (!isDetailsSection(definition))
        m_sectionMark = true;
    m_pushedCounts.push_back(1);
    return CallbackResult::ok;
}

bool DSExportEngine::exportsView() const
{
    // The view of one group reads through a drill-down data source; the sink names no view of its own for it.
    return m_viewContext || m_dataSource.getKind() == DSDataSourceKind::drillDown;
}

Status DSExportEngine::keepSubreportVariables(PFFormattingContext& view, const SectionRecord& record,
                                              const RDSection& section)
{
    // The view's pages keep, for each subreport of a section that shares variables with the report, the list of
    // its formulas that take them; the record window gives those variables as they stand at this record.
    const PFSectionLayout* layout = nullptr;
    RETURN_IF_ERROR(view.getLayoutCache().getSectionLayout(section, layout));
    for (std::uint16_t index = 0; index < record.objectCount; ++index) {
        const ObjectRecord* object = record.objects[index];
        if (!object || object->objectKind != static_cast<std::uint16_t>(ExportObjectKind::subreport))
            continue;
        const RDReportObject* subreport = static_cast<const ObjectRecordData*>(object)->object;
        if (!subreport)
            continue;
        RefPtr<FLFormulaVariableValues> variables;
        if (const std::vector<const RDFieldDefinition*>* fields = layout->findSubreportVariables(*subreport))
            RETURN_IF_ERROR(m_window->getFormulaVariableManager(*fields, variables));
        m_subreportVariables[subreport] = variables;
    }
    return Status::ok;
}

FLFormulaVariableValues* DSExportEngine::subreportVariables(const RDReportObject& subreport) const
{
    const auto found = m_subreportVariables.find(&subreport);
    return found == m_subreportVariables.end() ? nullptr : found->second.get();
}

CallbackResult DSExportEngine::endSection()
{
    if (m_pushedCounts.empty())
        return CallbackResult::badArgument;
    if (!m_sectionStack.empty() && isDetailsSection(m_sectionStack.front())) {
        m_sectionMark = false;
        m_detailsEnded = true;
    }
    const std::size_t pushed = std::min<std::size_t>(m_pushedCounts.back(), m_sectionStack.size());
    m_pushedCounts.pop_back();
    m_sectionStack.resize(m_sectionStack.size() - pushed);
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::reevaluateSections()
{
    if (!m_window || m_sectionStack.empty())
        return CallbackResult::badArgument;
    for (RDSection* section : m_sectionStack)
        if (failed(evaluateSection(*section)))
            return CallbackResult::failed;
    return CallbackResult::ok;
}

// Values and text

CallbackResult DSExportEngine::readValue(const RDReportObject* object, RDFieldDefinition* field, const void** value,
                                         std::int32_t* duplicate)
{
    if (!m_window || !value)
        return CallbackResult::badArgument;
    if (duplicate)
        *duplicate = 0;
    if (object && object->isText()) {
        if (failed(textObjectPlainText(static_cast<const RDTextObject&>(*object), m_interpretedText)))
            return CallbackResult::failed;
        *value = m_interpretedText.c_str();
        return CallbackResult::ok;
    }
    if (!field)
        return CallbackResult::badArgument;
    releaseCurrentValue();
    if (failed(m_window->getCurrentValue(*field, m_currentValue)))
        return CallbackResult::failed;
    const void* bytes = nullptr;
    if (m_currentValue && failed(m_currentValue->getValue(bytes)))
        return CallbackResult::failed;
    *value = bytes;
    if (duplicate && !m_sectionMark && !m_window->isFirstRecord()) {
        const RDFieldFormat* format = object ? object->getFieldFormatOptions() : nullptr;
        RefPtr<const RDFieldFormatInstance> evaluated;
        if (format && failed(format->evaluateConditions(m_window.get(), field->getValueType(), evaluated)))
            return CallbackResult::failed;
        if (evaluated && evaluated->common().suppressIfDuplicated) {
            FieldValueRef previous;
            if (failed(m_window->getPreviousValue(*field, previous)))
                return CallbackResult::failed;
            const bool bothMissing = !previous && !m_currentValue;
            *duplicate = bothMissing || (previous && m_currentValue && previous->valueEquals(*m_currentValue)) ? 1 : 0;
        }
    }
    return CallbackResult::ok;
}

Status DSExportEngine::textObjectPlainText(const RDTextObject& text, std::wstring& plain)
{
    plain.clear();
    const RDParagraphList* content = text.getContent();
    if (!content)
        return Status::ok;
    bool firstParagraph = true;
    for (const auto& paragraph : content->paragraphs()) {
        if (!firstParagraph)
            plain += L"\r\n";
        firstParagraph = false;
        for (const auto& element : paragraph->elements()) {
            if (!element->isFieldElement()) {
                plain += element->getText();
                continue;
            }
            const auto& fieldElement = static_cast<const RDFieldElement&>(*element);
            RDFieldDefinition* field = fieldElement.getField();
            if (!field)
                continue;
            FieldValueRef value;
            RETURN_IF_ERROR(m_window->getCurrentValue(*field, value));
            if (!value)
                continue;
            RefPtr<const RDFieldFormatInstance> format;
            RETURN_IF_ERROR(
                fieldElement.getFieldFormat().evaluateConditions(m_window.get(), field->getValueType(), format));
            FormattedValueText formatted;
            RETURN_IF_ERROR(formatted.formatWithFieldFormat(field->getValueType(), *value, *format));
            plain += formatted.buildFullText();
        }
    }
    return Status::ok;
}

CallbackResult DSExportEngine::formatValue(const RDReportObject* object, const RDFieldElement* element,
                                           RDFieldDefinition* field, bool applyOverrides, const LineItemRecord* item,
                                           const FieldFormatRecord* bundle, const void* value,
                                           const ValueTextRecord** text)
{
    if (!m_window || !text)
        return CallbackResult::badArgument;
    *text = nullptr;
    if (object && object->isText() && !element) {
        if (failed(textObjectPlainText(static_cast<const RDTextObject&>(*object), m_plainText)))
            return CallbackResult::failed;
        fillValueTextRecord(m_textRecord, nullptr, &m_plainText);
        *text = &m_textRecord;
        return CallbackResult::ok;
    }
    if (!field)
        return CallbackResult::badArgument;
    const RDFieldFormat* design = element  ? &element->getFieldFormat()
                                  : object ? object->getFieldFormatOptions()
                                           : nullptr;
    const ValueType type = field->getValueType();
    RefPtr<const RDFieldFormatInstance> evaluated;
    if (design && failed(design->evaluateConditions(m_window.get(), type, evaluated)))
        return CallbackResult::failed;
    RDFieldFormat copy;
    if (evaluated) {
        copy.common().assignOptions(evaluated->common());
        copy.numeric(type).assignOptions(evaluated->numeric(type));
        copy.boolean().assignOptions(evaluated->boolean());
        copy.date().assignOptions(evaluated->date());
        copy.time().assignOptions(evaluated->time());
        copy.dateTime().assignOptions(evaluated->dateTime());
        copy.string().assignOptions(evaluated->string());
    }
    if (applyOverrides &&
        failed(writeBackFieldFormat(copy, static_cast<std::uint16_t>(type), item, item ? nullptr : bundle)))
        return CallbackResult::failed;
    // A rich text or HTML value shows the text of its paragraphs; one that cannot be read in its format is shown as
    // the text it is, as on the page.
    std::wstring interpreted;
    if (value && (type == ValueType::string || isMemoType(type))) {
        LogicalFont* font = element ? element->getFont() : object ? object->getFont() : nullptr;
        if (const RefPtr<RDParagraphList> paragraphs =
                convertInterpretedText(m_document.getReportDefinition(), copy.string().textInterpretation,
                                       static_cast<const wchar_t*>(value), font)) {
            interpreted = paragraphs->getText(true);
            value = interpreted.c_str();
        }
    }
    const DSFieldDataValue shown(field, value);
    m_formattedText.reset();
    if (value && failed(m_formattedText.formatWithFieldFormat(type, shown, copy)))
        return CallbackResult::failed;
    m_plainText = m_formattedText.buildFullText();
    constexpr std::size_t longestText = 32767;
    if (m_plainText.size() > longestText)
        m_plainText.resize(longestText);
    fillValueTextRecord(m_textRecord, &m_formattedText, &m_plainText);
    *text = &m_textRecord;
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::getFieldObjectValue(const LineItemRecord* item, const void** value,
                                                   std::int32_t* duplicate)
{
    if (!m_window || !item || item->size < sizeof(LineItemRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const LineItemRecordData*>(item)->object;
    if (!object)
        return CallbackResult::badArgument;
    return readValue(object, object->getFieldDefinition(), value, duplicate);
}

CallbackResult DSExportEngine::getFieldObjectText(const LineItemRecord* item, const ValueTextRecord** text,
                                                  std::int32_t* duplicate)
{
    const void* value = nullptr;
    RETURN_IF_CALLBACK_FAILED(getFieldObjectValue(item, &value, duplicate));
    return formatFieldObjectValue(item, false, value, text);
}

CallbackResult DSExportEngine::formatFieldObjectValue(const LineItemRecord* item, bool applyOverrides,
                                                      const void* value, const ValueTextRecord** text)
{
    if (!m_window || !item || item->size < sizeof(LineItemRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const LineItemRecordData*>(item)->object;
    if (!object)
        return CallbackResult::badArgument;
    return formatValue(object, nullptr, object->getFieldDefinition(), applyOverrides, item, nullptr, value, text);
}

CallbackResult DSExportEngine::getFieldValue(const FieldObjectRecord* field, const void** value,
                                             std::int32_t* duplicate)
{
    const NamedField named = namedFieldOf(field);
    if (!named.object && !named.element)
        return CallbackResult::badArgument;
    return readValue(named.element ? nullptr : named.object, named.field, value, duplicate);
}

CallbackResult DSExportEngine::getFieldText(const FieldObjectRecord* field, const ValueTextRecord** text,
                                            std::int32_t* duplicate)
{
    const void* value = nullptr;
    RETURN_IF_CALLBACK_FAILED(getFieldValue(field, &value, duplicate));
    return formatFieldValue(field, false, value, text);
}

CallbackResult DSExportEngine::formatFieldValue(const FieldObjectRecord* field, bool applyOverrides, const void* value,
                                                const ValueTextRecord** text)
{
    const NamedField named = namedFieldOf(field);
    if (!named.object && !named.element)
        return CallbackResult::badArgument;
    return formatValue(named.element ? nullptr : named.object, named.element, named.field, applyOverrides, nullptr,
                       field->fieldFormat, value, text);
}

CallbackResult DSExportEngine::getFormattedFieldText(const FieldObjectRecord* field, const TextRecord** text,
                                                     std::int32_t* duplicate)
{
    const NamedField named = namedFieldOf(field);
    if (!m_window || !text || !named.field)
        return CallbackResult::badArgument;
    const ValueType type = named.field->getValueType();
    if (type != ValueType::string && !isMemoType(type))
        return CallbackResult::badArgument;
    const void* value = nullptr;
    RETURN_IF_CALLBACK_FAILED(getFieldValue(field, &value, duplicate));
    *text = nullptr;

    // The field format, the font and colour and the alignment at this record, for this value.
    const RDReportObject* object = named.element ? nullptr : named.object;
    const DSFieldDataValue wrapped(named.field, value);
    const RDFieldFormat* design = named.element ? &named.element->getFieldFormat()
                                  : object      ? object->getFieldFormatOptions()
                                                : nullptr;
    RefPtr<const RDFieldFormatInstance> format;
    if (design && failed(design->evaluateConditions(m_window.get(), type, format)))
        return CallbackResult::failed;
    const RDFontColour* fontColour = named.element ? &named.element->getFontColour()
                                     : object      ? object->getFontColour()
                                                   : nullptr;
    RefPtr<const RDFontColourInstance> look;
    if (fontColour && failed(fontColour->evaluateConditions(m_window.get(), look, formatContextFor(value, wrapped))))
        return CallbackResult::failed;
    RefPtr<const RDReportObjectFormatInstance> objectFormat;
    if (object && failed(object->getObjectFormat().evaluateConditions(m_window.get(), objectFormat,
                                                                      formatContextFor(value, wrapped))))
        return CallbackResult::failed;

    const RDFontColour run = look         ? RDFontColour(look->getFont(), look->colour)
                             : fontColour ? *fontColour
                                          : RDFontColour();
    const std::wstring_view shown = value ? std::wstring_view(static_cast<const wchar_t*>(value)) : std::wstring_view();
    RefPtr<RDParagraphList> laidOut;
    if (format && value)
        laidOut = convertInterpretedText(m_document.getReportDefinition(), format->string().textInterpretation, shown,
                                         run.getFont());
    if (!laidOut && failed(paragraphsOfValueText(
                        m_document.getReportDefinition(), shown, format ? &format->string() : nullptr,
                        objectFormat ? objectFormat->horizontalAlignment : HorizontalAlignment::left, run, laidOut)))
        return CallbackResult::failed;
    return handOutFormattedText(*laidOut, nullptr, text);
}

CallbackResult DSExportEngine::getFormattedTextObject(const TextRecord* textObject, const TextRecord** text)
{
    if (!m_window || !textObject || !text || textObject->size < sizeof(TextRecord))
        return CallbackResult::badArgument;
    const auto* definition = objectCast<RDTextObject>(static_cast<const TextRecordData*>(textObject)->object);
    if (!definition)
        return CallbackResult::badArgument;
    const RDTextObject& textObjectDefinition = *definition;
    RDParagraphList* source = textObjectDefinition.getContent();
    if (!source)
        return CallbackResult::badArgument;
    // The paragraphs as the page shows them at this record: fields hold their values, blank lines go where asked.
    RefPtr<RDParagraphList> built;
    if (failed(PFFormattedTextObject::buildParagraphs(textObjectDefinition.getReportDefinition(), *m_window, nullptr,
                                                      *source,
                                                      textObjectDefinition.getOptions().suppressEmbeddedFieldBlankLines,
                                                      textObjectDefinition.getOverrides(), built)) ||
        !built)
        return CallbackResult::failed;
    return handOutFormattedText(*built, &textObjectDefinition, text);
}

CallbackResult DSExportEngine::handOutFormattedText(const RDParagraphList& laidOut, const RDTextObject* object,
                                                    const TextRecord** text)
{
    std::vector<RDParagraph*> paragraphs;
    for (const auto& paragraph : laidOut.paragraphs())
        paragraphs.push_back(paragraph.get());
    TextRecordData* made = nullptr;
    if (failed(buildTextRecordFromParagraphs(made, paragraphs, object, m_textContext)))
        return CallbackResult::failed;
    freeTextRecord(m_formattedTextRecord);
    m_formattedTextRecord = made;
    *text = m_formattedTextRecord;
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::getSubreportCaption(const SubreportRecord* subreport, const wchar_t** caption)
{
    if (!m_window || !subreport || !caption || subreport->size < sizeof(SubreportRecord))
        return CallbackResult::badArgument;
    if (!static_cast<const SubreportRecordData*>(subreport)->object)
        return CallbackResult::badArgument;
    *caption = nullptr;
    // The subreport's name, or what its caption formula makes of the current record.
    const RDReportObject& object = *static_cast<const SubreportRecordData*>(subreport)->object;
    const auto* role = dynamic_cast<const SubreportRole*>(&object);
    const RDReportDocument* document = role ? role->getSubreportDocument() : nullptr;
    std::wstring text = document ? document->getReportName() : std::wstring();
    if (RDFormulaFieldDefinition* formula = object.getConditionFormula(FormatPropertyId::onDemandSubreport);
        formula && formula->getCode())
        if (failed(formula->evaluateString(m_window.get(), text)))
            return CallbackResult::failed;
    m_subreportCaption = std::move(text);
    *caption = m_subreportCaption.c_str();
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::getPosition(ExportPositionRecord* position)
{
    if (!m_window || !position)
        return CallbackResult::badArgument;
    position->recordNumber = 0;
    position->previousChangeLevel = 0;
    position->nextChangeLevel = 0;
    position->lastRecord = 0;
    const DSRecordBuffer* current = m_window->current();
    if (m_window->isEndOfData() || !current)
        return CallbackResult::ok;
    position->recordNumber = current->getRecordNumber();
    position->previousChangeLevel =
        static_cast<std::int16_t>(current->doGroupsBegin() ? current->getGroupBeginLevel() : 0);
    position->nextChangeLevel = static_cast<std::int16_t>(m_window->isGroupEnd() ? m_window->getGroupEndLevel() : 0);
    position->lastRecord = m_window->isLastRecord() ? 1 : 0;
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::getGroupPath(std::int16_t level, ExportGroupPathRecord* path)
{
    if (!m_window || !path || path->size < offsetof(ExportGroupPathRecord, groupNumbers))
        return CallbackResult::badArgument;
    path->count = 0;
    const RDReportDefinition* report = m_document.getReportDefinition();
    const std::uint16_t levels = report ? report->getGroupCount() : 0;
    if (levels == 0 || m_window->isEndOfData())
        return CallbackResult::ok;
    const auto wanted = static_cast<std::uint16_t>(std::clamp<int>(level, 0, levels - 1) + 1);
    // The module's record says how much room it has: what does not fit is refused rather than written past it.
    const std::size_t room = (path->size - offsetof(ExportGroupPathRecord, groupNumbers)) / sizeof(std::uint32_t);
    if (room < wanted)
        return CallbackResult::badArgument;
    const DSRecordBuffer* current = m_window->current();
    const std::uint32_t record = current ? current->getRecordNumber() : 0;
    GroupAccessorPtr node;
    if (current && failed(m_dataSource.getGroupNodeAt(0, record, node)))
        node.reset();
    for (std::uint16_t each = 0; each < wanted; ++each) {
        // A group's number is its place among its parent's groups, from 1; 0 for a level without a group here.
        std::uint32_t number = 0;
        GroupAccessorPtr found;
        for (std::uint32_t index = 0; node && index < node->getChildCount(); ++index) {
            GroupAccessorPtr child;
            if (failed(node->getChild(index, child)) || !child)
                break;
            const std::uint32_t first = child->getFirstRecordNumber();
            if (record >= first && record - first < child->getRecordCount()) {
                number = index + 1;
                found = std::move(child);
                break;
            }
        }
        std::memcpy(reinterpret_cast<std::byte*>(path) + offsetof(ExportGroupPathRecord, groupNumbers) +
                        each * sizeof number,
                    &number, sizeof number);
        node = std::move(found);
    }
    path->count = wanted;
    return CallbackResult::ok;
}

// Formats

CallbackResult DSExportEngine::getFontRecord(const FontRecord* font, FontRecord** evaluated, const void* value)
{
    if (!m_window || !font || !evaluated || font->size < sizeof(FontRecord))
        return CallbackResult::badArgument;
    const auto& data = *static_cast<const FontRecordData*>(font);
    const RDFontColour* fontColour = nullptr;
    if (data.object && data.object->isField())
        fontColour = data.object->getFontColour();
    else if (data.element)
        fontColour = &data.element->getFontColour();
    if (!fontColour)
        return CallbackResult::badArgument;
    RDFieldDefinition* field = data.object ? data.object->getFieldDefinition()
                               : data.element && data.element->isFieldElement()
                                   ? static_cast<const RDFieldElement*>(data.element)->getField()
                                   : nullptr;
    const DSFieldDataValue wrapped(field, value);
    RefPtr<const RDFontColourInstance> instance;
    if (failed(fontColour->evaluateConditions(m_window.get(), instance, formatContextFor(value, wrapped))))
        return CallbackResult::failed;
    refillFontRecord(*m_fontRecord, *instance);
    *evaluated = m_fontRecord;
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::getBorderRecord(const BorderRecord* border, const BorderRecord** evaluated,
                                               const void* value)
{
    if (!m_window || !border || !evaluated || border->size < sizeof(BorderRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const BorderRecordData*>(border)->object;
    if (!object)
        return CallbackResult::badArgument;
    const DSFieldDataValue wrapped(object->getFieldDefinition(), value);
    RefPtr<const RDAdornmentTypeInstance> instance;
    if (failed(object->getAdornment().evaluateConditions(m_window.get(), instance, formatContextFor(value, wrapped))))
        return CallbackResult::failed;
    refillBorderRecord(m_borderRecord, *instance);
    m_borderRecord.object = object;
    *evaluated = &m_borderRecord;
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::getFieldFormatRecord(const FieldFormatRecord* format,
                                                    const FieldFormatRecord** evaluated, const void* value)
{
    if (!m_window || !format || !evaluated || format->size < sizeof(FieldFormatRecord))
        return CallbackResult::badArgument;
    const auto& data = *static_cast<const FieldFormatRecordData*>(format);
    const RDFieldFormat* design = nullptr;
    RDFieldDefinition* field = data.definition;
    if (data.element)
        design = &data.element->getFieldFormat();
    else if (data.object && data.object->isField())
        design = data.object->getFieldFormatOptions();
    if (!design || !field)
        return CallbackResult::badArgument;
    const DSFieldDataValue wrapped(field, value);
    RefPtr<const RDFieldFormatInstance> instance;
    if (failed(design->evaluateConditions(m_window.get(), field->getValueType(), instance,
                                          formatContextFor(value, wrapped))))
        return CallbackResult::failed;
    if (failed(refillFieldFormatRecord(*m_fieldFormatRecord, *instance,
                                       static_cast<std::uint16_t>(field->getValueType()))))
        return CallbackResult::failed;
    *evaluated = m_fieldFormatRecord;
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::getObjectFormatRecord(const ObjectFormatRecord* format,
                                                     const ObjectFormatRecord** evaluated, const void* value)
{
    if (!m_window || !format || !evaluated || format->size < sizeof(ObjectFormatRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const ObjectFormatRecordData*>(format)->object;
    if (!object)
        return CallbackResult::badArgument;
    const DSFieldDataValue wrapped(object->getFieldDefinition(), value);
    RefPtr<const RDReportObjectFormatInstance> instance;
    if (failed(
            object->getObjectFormat().evaluateConditions(m_window.get(), instance, formatContextFor(value, wrapped))))
        return CallbackResult::failed;
    if (failed(refillObjectFormatRecord(m_objectFormatRecord, *instance)))
        return CallbackResult::failed;
    if (object->isText())
        if (const auto alignment = static_cast<const RDTextObject&>(*object).getHorAlignment())
            m_objectFormatRecord.alignment = static_cast<std::uint16_t>(*alignment);
    m_objectFormatRecord.object = object;
    *evaluated = &m_objectFormatRecord;
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::getSectionFormatRecord(const SectionFormatRecord* format,
                                                      const SectionFormatRecord** evaluated)
{
    if (!m_window || !format || !evaluated || format->size < sizeof(SectionFormatRecord))
        return CallbackResult::badArgument;
    const auto& data = *static_cast<const SectionFormatRecordData*>(format);
    const RDArea* area = data.section ? data.section->getArea() : data.area;
    if (!area)
        return CallbackResult::badArgument;
    const RDSectionOptions& options = data.section ? data.section->getSectionOptions() : area->getOptions();
    RefPtr<const RDSectionOptionsInstance> instance;
    if (failed(options.evaluateConditions(m_window.get(), instance)))
        return CallbackResult::failed;
    refillSectionFormatRecord(m_sectionFormatRecord, *instance, data.section, *area, m_groupLevel);
    m_sectionFormatRecord.section = data.section;
    m_sectionFormatRecord.area = area;
    *evaluated = &m_sectionFormatRecord;
    return CallbackResult::ok;
}

// Pictures and grids

CallbackResult DSExportEngine::getObjectPicture(const PictureRecord* picture, HANDLE* handle)
{
    if (!m_window || !picture || !handle || picture->size < sizeof(PictureRecord))
        return CallbackResult::badArgument;
    const RDReportObject* object = static_cast<const PictureRecordData*>(picture)->object;
    if (!object)
        return CallbackResult::badArgument;
    return pictureOf(*object, handle, false);
}

CallbackResult DSExportEngine::getObjectPictureChecked(const ObjectRecord* object, HANDLE* handle)
{
    if (!m_window || !object || !handle || object->size < sizeof(ObjectRecord))
        return CallbackResult::badArgument;
    const RDReportObject* definition = static_cast<const ObjectRecordData*>(object)->object;
    if (!definition)
        return CallbackResult::badArgument;
    return pictureOf(*definition, handle, true);
}

CallbackResult DSExportEngine::pictureOf(const RDReportObject& object, HANDLE* handle, bool reportFailure)
{
    *handle = nullptr;
    Status status = Status::ok;
    if (object.isBlobField()) {
        RDFieldDefinition* field = object.getFieldDefinition();
        if (!field)
            return CallbackResult::badArgument;
        releaseCurrentValue();
        HGLOBAL block = nullptr;
        status = m_window->getCurrentValue(*field, m_currentValue);
        if (succeeded(status) && m_currentValue)
            status = m_currentValue->getGlobalHandle(block);
        if (succeeded(status) && block) {
            GlobalMemory bitmap;
            status = packedBitmapOfBlob(block, {object.getWidth(), object.getHeight()}, m_memoryContext.get(), bitmap);
            if (succeeded(status)) {
                *handle = bitmap.detach();
                return CallbackResult::ok;
            }
        }
        if (succeeded(status))
            return CallbackResult::ok;
    } else if (const auto* ole = dynamic_cast<const RDOleObject*>(&object)) {
        // The item's own bitmap, or its presentation drawn at the object's size.
        GlobalMemory bitmap = ole->getItem() ? ole->getItem()->packedBitmap(object.getSize()) : GlobalMemory();
        if (bitmap) {
            *handle = bitmap.detach();
            return CallbackResult::ok;
        }
        status = reportError(Status::memoryFull);
    } else if (object.isMap() || object.isChart()) {
        status = notBuiltYet("the pictures of chart and map objects for export");
    } else {
        status = reportError(Status::memoryFull);
    }
    if (reportFailure)
        m_document.getReportDefinition()->reportError(status);
    return CallbackResult::failed;
}

CallbackResult DSExportEngine::getGridTableLegacy(const GridTableRecord** table)
{
    if (!m_window || !table)
        return CallbackResult::badArgument;
    *table = nullptr;
    return CallbackResult::ok;
}

CallbackResult DSExportEngine::getGridTable(const GridObjectRecord* grid, const GridTableRecord** table,
                                            bool /*labelled*/)
{
    if (!m_window || !grid || !table)
        return CallbackResult::badArgument;
    *table = nullptr;
    (void)notBuiltYet("the cell tables of grids for export");
    return CallbackResult::failed;
}

CallbackResult DSExportEngine::exportSubreport(const SubreportRecord*, ExportJob)
{
    return m_window ? CallbackResult::notHere : CallbackResult::badArgument;
}

// Creation

namespace {

template <class Engine>
Status createEngine(std::unique_ptr<DSExportEngine>& engine, ExportJob job, DSExportEngineSink& sink,
                    RDReportDocument& document, DSDataSourceBase& dataSource, const CSObject* viewContext,
                    std::uint16_t groupLevel, bool showProgress)
{
    engine.reset();
    auto made = std::unique_ptr<DSExportEngine>(
        new (std::nothrow) Engine(job, sink, document, dataSource, viewContext, groupLevel, showProgress));
    if (!made)
        return reportError(Status::memoryFull);
    RETURN_IF_ERROR(made->initialize());
    engine = std::move(made);
    return Status::ok;
}

} // namespace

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
