/*
 * Reads and edits the fields on which a chart groups, choosing by the kind of its value grid
 * between the chart's own condition list and the group fields of a cross-tab. Reading goes through
 * countConditions for the number and fieldAt for one item. Add and Delete first call checkEditable
 * and then countConditions, whose success is what lets them dereference the chart and its value
 * grid without testing again. Their edits to a condition list, and those that add or drop a
 * cross-tab's second condition, end in conditionsChanged.
 */
#include "automation/chart/CMFieldDefinitions.h"

#include "automation/arguments/FieldArgument.h"
#include "automation/chart/ChartAutomationMessages.h"
#include "automation/crosstab/CrossTabAutomationMessages.h"
#include "automation/proxies/RDSectionProxy.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/chart/ChartConditions.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/com/ReturnValue.h"
#include "support/com/VariantArguments.h"

namespace zentyr {
namespace {

/// The cross-tab's layouts: which groups a chart of it shows, and the layout in which it shows none.
enum class CrossTabLayout : std::int32_t { rows, columns, rowsByColumns, columnsByRows, none };

// One group of a cross-tab: the axis, true for rows and false for columns, and the position on it
// from 0, so {false, 1} is column 2.
struct GroupPlace
{
    bool row;
    std::size_t index;
};

/// Item 1 and item 2 of each layout, item 2 only with two conditions.
constexpr GroupPlace layoutGroups[4][2] = {
    {{true, 0}, {true, 1}},
    {{false, 0}, {false, 1}},
    {{true, 0}, {false, 0}},
    {{false, 0}, {true, 0}},
};

// A place beyond the cross-tab's groups gives null and no error, because the stored layout can
// name a second group that the cross-tab does not have.
RDFieldDefinition* groupField(const RDCrossTabObject& crossTab, GroupPlace place)
{
    if (place.row) {
        const RDCrossTabRow* row =
            place.index < crossTab.getRowGroupCount() ? crossTab.getRowGroup(place.index) : nullptr;
        return row ? row->getGroupOptions().getConditionField() : nullptr;
    }
    const RDCrossTabColumn* column =
        place.index < crossTab.getColumnGroupCount() ? crossTab.getColumnGroup(place.index) : nullptr;
    return column ? column->getGroupOptions().getConditionField() : nullptr;
}

/// The cross-tab's group field at that place has the display name.
bool namesGroup(const RDCrossTabObject& crossTab, GroupPlace place, const std::wstring& name)
{
    const RDFieldDefinition* field = groupField(crossTab, place);
    return field && field->getDisplayName() == name;
}

// The count comes from the stored settings alone and does not look at the cross-tab's groups: any
// layout other than none counts 1, or 2 with the two-conditions setting. An item within the count
// can therefore still have no field.
std::int32_t crossTabCount(const RDCrossTabValueGridDefinition& valueGrid)
{
    if (valueGrid.getStoredLayout() == static_cast<std::int32_t>(CrossTabLayout::none))
        return 0;
    return valueGrid.getMultiGroupSetting() ? 2 : 1;
}

// Null when the chart has no analysis definition or that has no value grid; callers must test for
// it.
RDValueGridDefinitionBase* valueGridOf(const RDChartObject& chart)
{
    const RDAnalysisObjectDefinition* definition = chart.getAnalysisDefinition();
    return definition ? definition->getValueGridDefinition() : nullptr;
}

/// The conditions of a chart of the details or of the groups.
HRESULT ownConditions(RDValueGridDefinitionBase& valueGrid, ChartConditions*& conditions)
{
    conditions = valueGrid.getChartConditions();
    return conditions ? S_OK : E_UNEXPECTED;
}

// The refusal for a chart whose value grid is missing or belongs to a cube, raised as an error of
// IFieldDefinitions so that the host gets the text as well as the code.
HRESULT olapRefused()
{
    return comErrorFromStringId(__uuidof(IFieldDefinitions), ChartAutomationText::invalidGraphDataType);
}

// The refusal for a field that cannot join, or a condition that cannot leave, the cross-tab's
// present layout.
HRESULT crossTabFieldRefused()
{
    return comErrorFromStringId(__uuidof(IFieldDefinitions), ChartAutomationText::invalidCrossTabField);
}

/// Adds a cross-tab's group to the chart's conditions by the display name of the field that a host gave.
HRESULT addCrossTabCondition(RDCrossTabValueGridDefinition& valueGrid, const RDFieldDefinition& field)
{
    const RDCrossTabObject* crossTab = valueGrid.getGridObject();
    if (!crossTab)
        return crossTabFieldRefused();
    // Groups are matched by display name and not by object, so a field of the report matches a
    // cross-tab group that shows the same name.
    const std::wstring name = field.getDisplayName();
    const auto setLayout = [&](CrossTabLayout layout) { valueGrid.setStoredLayout(static_cast<std::int32_t>(layout)); };
    const auto layout = static_cast<CrossTabLayout>(valueGrid.getStoredLayout());
    if (valueGrid.getMultiGroupSetting())
        return crossTabFieldRefused();
    // With one condition on an axis, the axis's second group nests under it, and the other axis's first crosses it.
    const auto addSecond = [&](bool rows, CrossTabLayout crossed) -> HRESULT {
        // The same axis is tried first. With layout rows, a field that names both row 2 and column
        // 1 is taken as row 2 and the layout stays rows; one that names only column 1 changes the
        // layout to rowsByColumns, whose items are row 1 and column 1.
        if (namesGroup(*crossTab, {rows, 1}, name)) {
            valueGrid.setMultiGroup(true);
            return S_OK;
        }
        if (namesGroup(*crossTab, {!rows, 0}, name)) {
            setLayout(crossed);
            valueGrid.setMultiGroup(true);
            return S_OK;
        }
        return crossTabFieldRefused();
    };
    // The first condition must be the first group of an axis, rows before columns, and sets only
    // the layout. A crossed layout that holds one condition takes no second one and ends in the
    // default, as does a stored number that is no layout.
    switch (layout) {
    case CrossTabLayout::none:
        if (namesGroup(*crossTab, {true, 0}, name))
            setLayout(CrossTabLayout::rows);
        else if (namesGroup(*crossTab, {false, 0}, name))
            setLayout(CrossTabLayout::columns);
        else
            return crossTabFieldRefused();
        return S_OK;
    case CrossTabLayout::rows: return addSecond(true, CrossTabLayout::rowsByColumns);
    case CrossTabLayout::columns: return addSecond(false, CrossTabLayout::columnsByRows);
    default: return crossTabFieldRefused();
    }
}

} // namespace

CMFieldDefinitions::CMFieldDefinitions(ObjectDocument* document, IReportObject& chart)
    : Collection(document), m_owner(&chart)
{}

// Turns a position from 1 into a place through the table. Layout 3 with two conditions and
// position 2 reads layoutGroups[3][1], which is {true, 0}, the field of row 1. The layout is
// checked against 0 to 3 because it is a stored integer used as an index, and layout 4 has no line
// in the table.
RDFieldDefinition* CMFieldDefinitions::crossTabCondition(const RDCrossTabValueGridDefinition& valueGrid,
                                                         std::int32_t position)
{
    const RDCrossTabObject* crossTab = valueGrid.getGridObject();
    const std::int32_t layout = valueGrid.getStoredLayout();
    if (!crossTab || position < 1 || position > crossTabCount(valueGrid) || layout < 0 || layout > 3)
        return nullptr;
    return groupField(*crossTab, layoutGroups[layout][position - 1]);
}

// Looked up anew on each call and not kept, since the chart can go while a host still holds this
// collection. A null result does not tell a missing owner from one that is no chart; members that
// answer differently for the two test the owner themselves.
RDChartObject* CMFieldDefinitions::chart() const
{
    return objectCast<RDChartObject>(getProxiedObject<RDReportObject>(m_owner.get()));
}

// On success the chart and its value grid exist, and for a chart of details or groups its
// conditions too. Add and Delete rely on this, so a new kind of value grid must keep to it. The
// count is written only on success.
HRESULT CMFieldDefinitions::countConditions(std::int32_t& count) const
{
    RDReportObject* owner = getProxiedObject<RDReportObject>(m_owner.get());
    if (!owner)
        return E_POINTER;
    const RDChartObject* charting = objectCast<RDChartObject>(owner);
    if (!charting)
        return E_NOTIMPL;
    RDValueGridDefinitionBase* valueGrid = valueGridOf(*charting);
    if (!valueGrid)
        return olapRefused();
    switch (valueGrid->getKind()) {
    case ValueGridKind::detail:
    case ValueGridKind::group: {
        ChartConditions* conditions = nullptr;
        RETURN_IF_FAILED(ownConditions(*valueGrid, conditions));
        count = static_cast<std::int32_t>(conditions->getConditionCount());
        return S_OK;
    }
    case ValueGridKind::crossTab: count = crossTabCount(*valueGrid->asCrossTabValues()); return S_OK;
    case ValueGridKind::olap: break;
    }
    return olapRefused();
}

// Separates an owner that has gone, answered with noCount, from one whose conditions cannot be
// counted, such as a chart of a cube, answered with 0.
std::int32_t CMFieldDefinitions::getCount() const
{
    if (!getProxiedObject<RDReportObject>(m_owner.get()))
        return noCount;
    std::int32_t count = 0;
    // A count that fails is none.
    return FAILED(countConditions(count)) ? 0 : count;
}

// Gives null for whatever is missing, from the chart to the position, and raises no error, so that
// positionOf can pass over an item without a field.
RDFieldDefinition* CMFieldDefinitions::fieldAt(std::int32_t position) const
{
    RDChartObject* charting = chart();
    RDValueGridDefinitionBase* valueGrid = charting ? valueGridOf(*charting) : nullptr;
    if (!valueGrid)
        return nullptr;
    if (const RDCrossTabValueGridDefinition* crossTab = valueGrid->asCrossTabValues())
        return crossTabCondition(*crossTab, position);
    ChartConditions* conditions = valueGrid->getChartConditions();
    // The lower bound is tested before the cast, since a negative position would turn into a huge
    // unsigned one.
    if (!conditions || position < 1 || static_cast<std::size_t>(position) > conditions->getConditionCount())
        return nullptr;
    return conditions->getCondition(static_cast<std::size_t>(position) - 1).getConditionField();
}

ComPtr<IDispatch> CMFieldDefinitions::getItem(std::int32_t position) const
{
    RDFieldDefinition* field = fieldAt(position);
    return field ? field->getProxyDispatch() : nullptr;
}

// The index is tested against the count first, so a wrong number answers DISP_E_BADINDEX.
// E_POINTER is left for an item that counts but has no field, such as the second one of a
// cross-tab that has lost its second row group.
HRESULT CMFieldDefinitions::get_Item(LONG index, IFieldDefinition** field)
{
    return call(field, [&]() -> AutomationResult {
        std::int32_t count = 0;
        RETURN_IF_FAILED(countConditions(count));
        if (index < 1 || index > count)
            return DISP_E_BADINDEX;
        RDFieldDefinition* found = fieldAt(index);
        if (!found)
            return E_POINTER;
        return returnValue(*found, field);
    });
}

HRESULT CMFieldDefinitions::get_Parent(IReportObject** parent)
{
    return call(parent, [&]() -> HRESULT {
        if (!getProxiedObject<RDReportObject>(m_owner.get()))
            return E_POINTER;
        // QueryInterface adds the reference that the caller then owns.
        return m_owner->QueryInterface(__uuidof(IReportObject), reinterpret_cast<void**>(parent));
    });
}

// Must come first in every edit. The owner is tested before the chart so that one that has gone
// gives E_POINTER and one that is no chart E_NOTIMPL.
HRESULT CMFieldDefinitions::checkEditable() const
{
    const RDChartObject* charting = chart();
    if (!getProxiedObject<RDReportObject>(m_owner.get()))
        return E_POINTER;
    if (!charting)
        return E_NOTIMPL;
    const auto* document = dynamic_cast<const RDReportDocument*>(charting->getDocument());
    const RDSection* section = charting->getSection();
    // A chart outside a section is refused like one whose section is not in the design state. The
    // busy test applies only where the document is an RDReportDocument.
    if ((document && document->isBusy()) || !section || RDSectionProxy::editStateOf(*section) != EditState::design)
        return E_ACCESSDENIED;
    return S_OK;
}

// Call it after the conditions have changed. The default titles are refreshed before the change
// record is made and the views are told, so that both see the chart with its new titles.
void CMFieldDefinitions::conditionsChanged(RDChartObject& chart, bool titlesFollow)
{
    if (titlesFollow)
        if (RDChartDefinition* definition = chart.getChartDefinition())
            refreshDefaultTitles(*definition);
    if (auto* document = dynamic_cast<RDReportDocument*>(chart.getDocument()))
        document->setModified();
    CSSnapshotChangeData record(chart);
    chart.getReportDefinition()->updateViews(ViewHint::objectContent, &record);
}

// Everything that can refuse is checked before the chart changes, and the views are told only once
// a condition has been added.
HRESULT CMFieldDefinitions::Add(VARIANT field)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkEditable());
        std::int32_t count = 0;
        RETURN_IF_FAILED(countConditions(count));
        // A chart groups on two fields at most.
        if (count >= 2)
            return E_INVALIDARG;
        RDChartObject& charting = *chart();
        RDReportDefinition* report = charting.getReportDefinition();
        FLFormulaInterface* formulas = report ? report->getFormulaInterface() : nullptr;
        // A use taken by a lookup by name is given back when the argument goes, once the chart holds the field.
        FieldArgument argument;
        // The field must belong to the chart's own report: one from another report, or from a
        // subreport with its own definition, is refused even if its name matches.
        if (!formulas || !getFieldFromVariant(*formulas, field, argument) || !argument.field ||
            argument.field->getReportDefinition() != report)
            return E_INVALIDARG;
        RDValueGridDefinitionBase& valueGrid = *valueGridOf(charting);
        bool hasSummary = false;
        switch (valueGrid.getKind()) {
        case ValueGridKind::detail:
        case ValueGridKind::group: {
            ChartConditions* conditions = nullptr;
            RETURN_IF_FAILED(ownConditions(valueGrid, conditions));
            // A chart of details starts a condition with new group options for the field. A chart
            // of groups can only use a field on which the report already groups, and takes that
            // group's options, so its condition begins with the same settings.
            if (valueGrid.getKind() == ValueGridKind::detail) {
                const FieldKind kind = argument.field->getFieldKind();
                if (kind == FieldKind::groupName || kind == FieldKind::parameter)
                    return comErrorFromStringId(__uuidof(IFieldDefinitions), CrossTabAutomationText::invalidFieldName);
                RETURN_IF_ERROR(conditions->appendCondition(RDGroupOptions(argument.field)));
            } else {
                RDGroupAreaPair* group = report->findGroupAreaPair(*argument.field, std::nullopt);
                if (!group)
                    return comErrorFromStringId(__uuidof(IFieldDefinitions), CrossTabAutomationText::invalidFieldName);
                RETURN_IF_ERROR(conditions->appendCondition(group->getGroupOptions()));
            }
            // The default titles are refreshed only if the chart also has a summary to show.
            hasSummary = conditions->getSummaryCount() > 0;
            break;
        }
        case ValueGridKind::crossTab: {
            RDCrossTabValueGridDefinition& crossTab = *valueGrid.asCrossTabValues();
            RETURN_IF_FAILED(addCrossTabCondition(crossTab, *argument.field));
            hasSummary = crossTab.getSummary() != nullptr;
            break;
        }
        case ValueGridKind::olap: return olapRefused();
        }
        conditionsChanged(charting, hasSummary);
        return S_OK;
    });
}

// An integer is passed on unchecked, so the caller must test the range. A name or a field object
// is searched for among the items, and the first match wins. A field object is compared by its
// formula form, so it need not be the very object that the chart holds.
HRESULT CMFieldDefinitions::positionOf(const VARIANT& field, std::int32_t count, std::int32_t& position) const
{
    if (isIntegerVariant(field)) {
        position = getIntegerFromVariant(field);
        return S_OK;
    }
    std::wstring name;
    if (isStringVariant(field)) {
        name = getStringFromVariant(field);
    } else if (isDispatchVariant(field) || isUnknownVariant(field)) {
        IUnknown* given = isDispatchVariant(field) ? getDispatchFromVariant(field) : getUnknownFromVariant(field);
        const RDFieldDefinition* named = getProxiedObject<RDFieldDefinition>(given);
        if (!named)
            return E_INVALIDARG;
        name = named->getFormulaForm();
    } else {
        return E_INVALIDARG;
    }
    // By the items' names, as formulas write them, in the letters' own case.
    for (std::int32_t at = 1; at <= count; ++at) {
        const RDFieldDefinition* item = fieldAt(at);
        if (item && item->getFormulaForm() == name) {
            position = at;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

// The count is taken before the removal and serves three times: as the limit of the name search,
// as the range check and, at the end, to tell whether a condition remains.
HRESULT CMFieldDefinitions::Delete(VARIANT field)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkEditable());
        std::int32_t count = 0;
        RETURN_IF_FAILED(countConditions(count));
        std::int32_t position = 0;
        RETURN_IF_FAILED(positionOf(field, count, position));
        if (position < 1 || position > count)
            return DISP_E_BADINDEX;
        RDChartObject& charting = *chart();
        RDValueGridDefinitionBase& valueGrid = *valueGridOf(charting);
        bool hasSummary = false;
        switch (valueGrid.getKind()) {
        case ValueGridKind::detail:
        case ValueGridKind::group: {
            ChartConditions* conditions = nullptr;
            RETURN_IF_FAILED(ownConditions(valueGrid, conditions));
            conditions->removeCondition(static_cast<std::size_t>(position) - 1);
            hasSummary = conditions->getSummaryCount() > 0;
            break;
        }
        case ValueGridKind::crossTab: {
            RDCrossTabValueGridDefinition& crossTab = *valueGrid.asCrossTabValues();
            if (!crossTab.getMultiGroupSetting()) {
                // The only condition goes: the chart shows none, and that is all.
                crossTab.setStoredLayout(static_cast<std::int32_t>(CrossTabLayout::none));
                return S_OK;
            }
            const auto layout = static_cast<CrossTabLayout>(crossTab.getStoredLayout());
            // With both conditions on one axis the first cannot go alone. A single condition in
            // these layouts is the axis's first group, so row 2 could not stay without row 1; the
            // host has to delete item 2 first.
            if (position == 1 && (layout == CrossTabLayout::rows || layout == CrossTabLayout::columns))
                return crossTabFieldRefused();
            crossTab.setMultiGroup(false);
            hasSummary = crossTab.getSummary() != nullptr;
            break;
        }
        case ValueGridKind::olap: return olapRefused();
        }
        // The count is the one from before the deletion: from 2 conditions one is left and the
        // titles may follow, while from 1 none is left and the titles stay as they are.
        conditionsChanged(charting, count > 1 && hasSummary);
        return S_OK;
    });
}

} // namespace zentyr
