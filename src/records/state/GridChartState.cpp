// The report state's memory of cross-tabs, charts and maps.
#include "records/state/GridChartState.h"

#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDStandardValueGridDefinition.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/groups/RDGroupOptions.h"
#include "records/layout/DSRecordLayout.h"
#include "records/state/StateLists.h"
#include "support/errors/ErrorChain.h"

#include <memory>
#include <vector>

namespace zentyr {

namespace {

// Keeps a picture of the settings of each cross-tab, chart and map between analyses, and raises a
// report change when a new picture differs. Each check clears its own change, builds a new list
// from the layout, compares it whole with the kept one and then replaces the kept one, whether or
// not a change was raised. Reading a stored state empties both lists and sets both adopt flags, so
// the next check of either sort takes what it finds in silence.
constexpr ListTags crossTabList{30, 31};

} // namespace

// The condition field and the order formula are kept as bare addresses, for comparing only.
// Another object in their place shows as a difference; an edit inside the same object does not.
GridChartState::GroupSnapshot GridChartState::snapshotOf(const RDGroupOptions& options)
{
    GroupSnapshot snapshot;
    snapshot.conditionField = options.getConditionField();
    snapshot.orderFormula = options.getOrderFormula();
    snapshot.condition = static_cast<std::int32_t>(options.getGroupCondition());
    snapshot.direction = static_cast<std::int32_t>(options.getSortDirection());
    snapshot.topN = static_cast<std::int32_t>(options.getTopN());
    snapshot.percentage = options.getPercentage();
    snapshot.discardOthers = options.getDiscardOthers();
    snapshot.includeTies = options.getIncludeTies();
    // The order of the sorts is part of the comparison: the same two ranking summaries in swapped
    // places make a different snapshot.
    for (const SummarySort& sort : options.summarySorts())
        snapshot.summarySorts.emplace_back(static_cast<std::int32_t>(sort.direction), sort.summaryPosition);
    return snapshot;
}

Status GridChartState::checkCrossTabGrouping(const DSRecordLayout& layout, ReportChanges& changes)
{
    changes.clear(ReportChange::crossTabGrouping);
    std::vector<CrossTabSnapshot> current;
    for (const CrossTabRole* role : layout.crossTabs()) {
        const RDCrossTabObject* crossTab = &role->asCrossTabObject();
        // The reference holds only until the next emplace_back, which may move the elements, so
        // the snapshot is filled completely within this turn of the loop.
        CrossTabSnapshot& snapshot = current.emplace_back();
        snapshot.object = crossTab;
        snapshot.level = crossTab->getPlacementGroupNumber();
        snapshot.totalledInPass = crossTab->isTotalledInPass();
        for (std::size_t i = 0; i < crossTab->getRowGroupCount(); ++i)
            snapshot.rows.push_back(snapshotOf(crossTab->getRowGroup(i)->getGroupOptions()));
        for (std::size_t i = 0; i < crossTab->getColumnGroupCount(); ++i)
            snapshot.columns.push_back(snapshotOf(crossTab->getColumnGroup(i)->getGroupOptions()));
        for (std::size_t i = 0; i < crossTab->getSummaryCount(); ++i) {
            // A field of another kind gives a null cast and is entered with an empty key. The
            // entry is still made, so the count and the positions follow the cross-tab's
            // summaries.
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(crossTab->getSummaryField(i));
            const SummaryKey key = summary ? summary->getKey() : SummaryKey{};
            snapshot.summaries.emplace_back(key.field, key.secondField, static_cast<std::int32_t>(key.operation));
        }
        // Without a style both flags stay false, so a style that sets neither compares equal to
        // having none.
        if (const RDGridStyle* style = crossTab->getStyle()) {
            snapshot.rowTotalsFirst = style->getColumnTotalsOnTop();
            snapshot.columnTotalsFirst = style->getRowTotalsOnLeft();
        }
    }
    // The vectors compare by length, then element by element in order. Kept A, B against a new B,
    // A raises the change just as an added or removed cross-tab does. Without the adopt flag, an
    // empty kept list and one cross-tab in the layout raise it too.
    if (current != m_crossTabs && !m_adoptsGrouping)
        changes.raise(ReportChange::crossTabGrouping);
    // The flag serves one check only; left set, it would silence later differences as well.
    m_adoptsGrouping = false;
    m_crossTabs = std::move(current);
    return Status::ok;
}

Status GridChartState::checkAnalysisObjects(const DSRecordLayout& layout, ReportChanges& changes)
{
    changes.clear(ReportChange::firstPassAnalysisObject);
    std::vector<AnalysisSnapshot> current;
    for (const RDSection* section : layout.sections())
        for (const auto& each : section->objects()) {
            const RDAnalysisObject* object = each->asAnalysis();
            const RDValueGridDefinitionBase* definition = object ? object->getValueGridDefinition() : nullptr;
            // Objects that are no chart or map, and those without a value grid definition, get no
            // entry. One that gains or loses its definition therefore changes the length of the
            // list and raises the change.
            if (!definition)
                continue;
            AnalysisSnapshot& snapshot = current.emplace_back();
            snapshot.object = object;
            snapshot.kind = static_cast<std::int32_t>(definition->getKind());
            snapshot.level = definition->getLevel();
            snapshot.layout = definition->getLayout();
            // The parts below fill only what their kind of definition has; the rest keeps its
            // defaults. All of them share the one list of fields, and the kind stored above keeps
            // equal lists of different kinds apart.
            if (const RDCrossTabValueGridDefinition* crossTab = definition->asCrossTabValues()) {
                snapshot.gridObject = crossTab->getGridObject();
                snapshot.multiGroup = crossTab->getMultiGroupSetting();
                snapshot.fields.push_back(crossTab->getSummary());
            }
            if (const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(definition)) {
                for (std::size_t i = 0; i < standard->getSummaryCount(); ++i)
                    snapshot.fields.push_back(standard->getSummaryField(i));
                for (std::size_t i = 0; i < standard->getConditionCount(); ++i)
                    snapshot.conditions.push_back(snapshotOf(standard->getCondition(i)));
                snapshot.multiGroup = standard->getSummariesAsGroups();
            }
            if (const auto* details = dynamic_cast<const RDDetailValueGridDefinition*>(definition)) {
                snapshot.fields.push_back(details->getLabelField());
                snapshot.forEachRecord = details->getForEachRecord();
                snapshot.summaryOptions = details->getSummaryOptions();
            }
        }
    if (current != m_analysisObjects && !m_adoptsAnalysisObjects)
        changes.raise(ReportChange::firstPassAnalysisObject);
    m_adoptsAnalysisObjects = false;
    m_analysisObjects = std::move(current);
    return Status::ok;
}

Status GridChartState::writeCrossTabSnapshots(CSRecordStream& stream) const
{
    return writeEmptyList(stream, crossTabList);
}

Status GridChartState::readCrossTabSnapshots(CSRecordStream& stream, const StateReadContext& context)
{
    std::vector<std::unique_ptr<DSFieldSlotItem>> dropped;
    // The items are read into a local list, which moves the stream past them and frees them on
    // return. A failed read leaves before the lists and flags below are touched.
    RETURN_IF_ERROR(readSlotList(stream, crossTabList, stateEndTag, context, dropped,
                                 [] { return std::make_unique<DSFieldSlotItem>(nullptr, 0, 0); }));
    m_crossTabs.clear();
    // Clearing and adopting belong together: with the list emptied but the flag unset, the next
    // check would report the report's existing cross-tabs as changed.
    m_adoptsGrouping = true;
    m_analysisObjects.clear();
    m_adoptsAnalysisObjects = true;
    return Status::ok;
}

} // namespace zentyr
