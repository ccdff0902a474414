#include "export/engine/ExportSectionTracker.h"

#include "document/RDReportDocument.h"
#include "export/DSExportFormatLibrary.h"
#include "export/engine/ExportModelRecords.h"
#include "export/sinks/DSPageGeneratorSink.h"
#include "fields/FieldKind.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/RDReportObject.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFLayoutCache.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/source/DSDataSourceBase.h"
#include "records/state/DSReportState.h"
#include "totals/totallers/DSGroupAccessor.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace zentyr {
namespace {

bool isDetailsSection(const RDSection* section)
{
    return section && section->getAreaPairKind() == AreaPairKind::detail;
}

} // namespace

auto ExportSectionTracker::sectionFieldsOf(const RDSection& section) const -> SectionFields&
{
    if (m_lastSection != &section) {
        m_lastSectionFields = &m_sectionFields[&section];
        m_lastSection = &section;
    }
    return *m_lastSectionFields;
}

Status ExportSectionTracker::evaluateSection(RDSection& section) const
{
    DSRecordWindow& window = *m_scope.window();
    const DSRecordBuffer* record = window.current();
    // The formulas that the section shows and that are computed while printing get their values first, each after
    // those it names. They are evaluated at a record alone; a section that has none is known by the order's revision.
    if (const DSReportState* state = m_scope.dataSource().getReportState(); state && record) {
        SectionFields& known = sectionFieldsOf(section);
        if (known.orderState != state || known.orderRevision != state->getPrintTimeOrderRevision()) {
            known.orderState = state;
            known.orderRevision = state->getPrintTimeOrderRevision();
            known.computesFormulas = !state->getPrintTimeOrder(section).empty();
        }
        if (known.computesFormulas)
            RETURN_IF_ERROR(state->evaluatePrintTimeOrder(section, window));
    }
    // The section's conditions run for what their formulas do; options without any are the design's, and no
    // evaluation of them does anything.
    if (const RDSectionOptions& design = section.getSectionOptions(); design.hasCompiledConditions()) {
        RefPtr<const RDSectionOptionsInstance> options;
        RETURN_IF_ERROR(design.evaluateConditions(&window, options));
    }
    // Reading the values of the section's fields runs the formulas that are evaluated while printing, the summaries
    // and the running totals. A value that the record keeps runs nothing, whether it lies in the record's blocks or
    // comes with more (a long text beside the record, the default of a null): it is left to the module's own reading,
    // which does the same work if it asks for the value. What the record's buffer says of each field holds for every
    // record read through the same source: it is asked once a section.
    const std::size_t count = section.getObjectCount();
    SectionFields* known = nullptr;
    if (record) {
        known = &sectionFieldsOf(section);
        if (known->source != record->getDataSource() || known->fields.size() != count) {
            known->source = record->getDataSource();
            known->fields.assign(count, {});
            known->judged = false;
        }
        // Without a host's handler no object takes another field: only the fields that run something are read.
        if (known->judged && !m_formatHandlersRan) {
            for (const std::uint16_t index : known->running) {
                SectionField& entry = known->fields[index];
                if (!window.readsCurrentBlocksAlone(*entry.field, &entry.reading)) {
                    FieldValueRef value;
                    RETURN_IF_ERROR(window.getCurrentValue(*entry.field, value));
                }
            }
            return Status::ok;
        }
    }
    for (std::size_t index = 0; index < count; ++index) {
        RDFieldDefinition* field = section.getObjectAt(index)->getFieldDefinition();
        if (!field)
            continue;
        const BlocksReading* reading = nullptr;
        if (known) {
            SectionField& entry = known->fields[index];
            if (entry.field != field) {
                const FieldKind kind = field->getFieldKind();
                entry.field = field;
                entry.reading = record->blocksReadingOf(*field);
                entry.runsSomething = kind == FieldKind::parameter || kind == FieldKind::runningTotal ||
                                      entry.reading == BlocksReading::runsSomething;
            }
            if (!entry.runsSomething)
                continue;
            reading = &entry.reading;
        }
        if (!window.readsCurrentBlocksAlone(*field, reading)) {
            FieldValueRef value;
            RETURN_IF_ERROR(window.getCurrentValue(*field, value));
        }
    }
    if (known && count <= std::numeric_limits<std::uint16_t>::max()) {
        known->running.clear();
        for (std::size_t index = 0; index < count; ++index)
            if (known->fields[index].field && known->fields[index].runsSomething)
                known->running.push_back(static_cast<std::uint16_t>(index));
        known->judged = true;
    }
    return Status::ok;
}

void ExportSectionTracker::raiseFormatEvent(RDSection& section)
{
    // The host's Format event, as the pages raise it: its handlers may change the section for this record.
    RDReportDocument& document = m_scope.document();
    if (document.areEventsSuppressed())
        return;
    // Whether anyone hears the section changes only with the observers and the handlers, which move the revision:
    // a section that nobody hears is only locked, as its event would leave it, without asking at each record.
    switch (formatAnswerOf(section)) {
    case FormatSectionAnswer::nothing: return;
    case FormatSectionAnswer::lockOnly: section.formatWithoutHandlers(); return;
    case FormatSectionAnswer::ask: break;
    }
    struct Question
    {
        RDSection& section;
        DSRecordWindow& window;
    } question{section, *m_scope.window()};
    bool ran = false;
    document.askObservers([&question, &ran](DocumentObserver& observer) {
        ran = observer.onFormatSection(question.section, question.window) || ran;
        return false;
    });
    m_formatHandlersRan = m_formatHandlersRan || ran;
}

FormatSectionAnswer ExportSectionTracker::formatAnswerOf(const RDSection& section)
{
    if (m_lastFormatSection != &section) {
        m_lastFormatAnswer = &m_formatAnswers[&section];
        m_lastFormatSection = &section;
    }
    FormatAnswer& known = *m_lastFormatAnswer;
    if (const std::uint64_t revision = formatHandlersRevision(); known.revision != revision) {
        auto answer = FormatSectionAnswer::nothing;
        m_scope.document().askObservers([&](DocumentObserver& observer) {
            answer = std::max(answer, observer.answerForFormatSection(section));
            return answer == FormatSectionAnswer::ask;
        });
        known.answer = answer;
        known.revision = revision;
    }
    return known.answer;
}

CallbackResult ExportSectionTracker::beginSections(const void* bandOrAreaPair, bool evaluate)
{
    DSRecordWindow* window = m_scope.window();
    if (!window || !bandOrAreaPair || m_inSections)
        return CallbackResult::badArgument;
    // Bands and area pairs have the same size: the module's version says which model it was given.
    std::uint16_t size = 0;
    std::memcpy(&size, bandOrAreaPair, sizeof size);
    if (size != sizeof(AreaPairRecord) && size != sizeof(BandRecord))
        return CallbackResult::badArgument;
    DSExportFormatLibrary& module = m_scope.sink().formatLibrary();
    const std::vector<RDSection*>& sections =
        m_scope.moduleVersion() < areaPairModuleVersion
            ? static_cast<const BandRecordData*>(static_cast<const BandRecord*>(bandOrAreaPair))->sectionList
            : static_cast<const AreaPairRecordData*>(static_cast<const AreaPairRecord*>(bandOrAreaPair))->sectionList;
    if (failed(window->setPageNumber(module.getPageN(m_scope.job()))))
        return CallbackResult::failed;
    if (evaluate)
        for (RDSection* section : sections)
            if (failed(evaluateSection(*section)))
                return CallbackResult::failed;
    for (RDSection* section : sections)
        raiseFormatEvent(*section);
    m_entered = sections;
    if (!m_entered.empty() && !isDetailsSection(m_entered.front()) && !m_detailsEnded)
        m_outsideDetails = true;
    m_inSections = true;
    return CallbackResult::ok;
}

CallbackResult ExportSectionTracker::beginSection(const SectionRecord* section, bool evaluate)
{
    if (!m_scope.window() || !section || section->size < sizeof(SectionRecord) || m_inSections)
        return CallbackResult::badArgument;
    RDSection* definition = static_cast<const SectionRecordData*>(section)->section;
    if (!definition)
        return CallbackResult::badArgument;
    if (evaluate && failed(evaluateSection(*definition)))
        return CallbackResult::failed;
    if (exportsView() && definition->getObjectCount() > 0 && section->objects) {
        PFFormattingContext* view = nullptr;
        DSPageGeneratorSink pages(m_scope.viewContext(), &m_scope.dataSource(), m_scope.document());
        if (failed(pages.findFormattingContext(view)) || !view)
            return CallbackResult::badArgument;
        if (failed(keepSubreportVariables(*view, *section, *definition)))
            return CallbackResult::failed;
    }
    raiseFormatEvent(*definition);
    m_enteredSection = definition;
    m_entered = {&m_enteredSection, 1};
    if (!isDetailsSection(definition))
        m_outsideDetails = true;
    m_inSections = true;
    return CallbackResult::ok;
}

bool ExportSectionTracker::exportsView() const
{
    // The view of one group reads through a drill-down data source; the sink names no view of its own for it.
    return m_scope.viewContext() || m_scope.dataSource().getKind() == DSDataSourceKind::drillDown;
}

Status ExportSectionTracker::keepSubreportVariables(PFFormattingContext& view, const SectionRecord& record,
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
            RETURN_IF_ERROR(m_scope.window()->getFormulaVariableManager(*fields, variables));
        m_subreportVariables[subreport] = variables;
    }
    return Status::ok;
}

FLFormulaVariableValues* ExportSectionTracker::subreportVariables(const RDReportObject& subreport) const
{
    const auto found = m_subreportVariables.find(&subreport);
    return found == m_subreportVariables.end() ? nullptr : found->second.get();
}

CallbackResult ExportSectionTracker::endSection()
{
    if (!m_inSections)
        return CallbackResult::badArgument;
    if (!m_entered.empty() && isDetailsSection(m_entered.front())) {
        m_outsideDetails = false;
        m_detailsEnded = true;
    }
    m_entered = {};
    m_enteredSection = nullptr;
    m_inSections = false;
    return CallbackResult::ok;
}

CallbackResult ExportSectionTracker::reevaluateSections()
{
    if (!m_scope.window() || m_entered.empty())
        return CallbackResult::badArgument;
    for (RDSection* section : m_entered)
        if (failed(evaluateSection(*section)))
            return CallbackResult::failed;
    return CallbackResult::ok;
}

CallbackResult ExportSectionTracker::getPosition(ExportPositionRecord* position) const
{
    DSRecordWindow* window = m_scope.window();
    if (!window || !position)
        return CallbackResult::badArgument;
    position->recordNumber = 0;
    position->previousChangeLevel = 0;
    position->nextChangeLevel = 0;
    position->lastRecord = 0;
    const DSRecordBuffer* current = window->current();
    if (window->isEndOfData() || !current)
        return CallbackResult::ok;
    position->recordNumber = current->getRecordNumber();
    position->previousChangeLevel =
        static_cast<std::int16_t>(current->doGroupsBegin() ? current->getGroupBeginLevel() : 0);
    position->nextChangeLevel = static_cast<std::int16_t>(window->isGroupEnd() ? window->getGroupEndLevel() : 0);
    position->lastRecord = window->isLastRecord() ? 1 : 0;
    return CallbackResult::ok;
}

CallbackResult ExportSectionTracker::getGroupPath(std::int16_t level, ExportGroupPathRecord* path) const
{
    DSRecordWindow* window = m_scope.window();
    if (!window || !path || path->size < offsetof(ExportGroupPathRecord, groupNumbers))
        return CallbackResult::badArgument;
    path->count = 0;
    const RDReportDefinition* report = m_scope.document().getReportDefinition();
    const std::uint16_t levels = report ? report->getGroupCount() : 0;
    if (levels == 0 || window->isEndOfData())
        return CallbackResult::ok;
    const auto wanted = static_cast<std::uint16_t>(std::clamp<int>(level, 0, levels - 1) + 1);
    // The module's record says how much room it has: what does not fit is refused rather than written past it.
    const std::size_t room = (path->size - offsetof(ExportGroupPathRecord, groupNumbers)) / sizeof(std::uint32_t);
    if (room < wanted)
        return CallbackResult::badArgument;
    const DSRecordBuffer* current = window->current();
    const std::uint32_t record = current ? current->getRecordNumber() : 0;
    GroupAccessorPtr node;
    if (current && failed(m_scope.dataSource().getGroupNodeAt(0, record, node)))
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

} // namespace zentyr
