#include "grids/ObjectInstanceKeyBuilder.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "fields/values/DSFieldDataValue.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "model/grid/RDGridObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/objects/ObjectKinds.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridQualifyDimCondition.h"
#include "grids/DSObjectInstanceManager.h"
#include "records/manager/DataSourceManager.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSGroupAccessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zentyr {

namespace {

/// A group that is not ranked by a summary, in the place of its summary's value.
constexpr std::uint32_t unrankedGroup = 200;

/// The summary that ranks the report's groups of the level (1 for the outermost), if one does.
RDSummaryFieldDefinitionBase* rankingSummaryOf(const RDReportDefinition& report, int level)
{
    for (const auto& sortField : report.groupSortFields())
        if (auto* summary = dynamic_cast<RDSummaryFieldDefinitionBase*>(sortField->getField()))
            if (summary->getGroupLevel() == level)
                return summary;
    return nullptr;
}

/// The value of the field at the window's record; null when none comes back, and null bytes for null data.
Status currentValueOf(DSRecordWindow& window, RDFieldDefinition& field, FieldValueRef& value, const void*& bytes)
{
    bytes = nullptr;
    RETURN_IF_ERROR(window.getCurrentValue(field, value));
    if (value)
        RETURN_IF_ERROR(value->getValue(bytes));
    return Status::ok;
}

/// A number as a whole number of 32 bits, its fraction cut off; a number beyond the range takes its nearer end.
std::uint32_t truncatedWord(double number)
{
    constexpr double least = std::numeric_limits<std::int32_t>::min();
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(number))
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::clamp(std::trunc(number), least, most)));
}

/// A chart or a map is named by the report's groups around its grid, each by the value of the summary that ranks it
/// (or by 200 when none does) and by its condition's value as text, so that a changed instance stays with its group's
/// values when the groups come in another order.
Status appendGroupValues(DSRecordWindow& window, const RDAnalysisObject& object, DSObjectInstanceKey& key)
{
    const RDValueGridDefinitionBase* definition = object.getValueGridDefinition();
    const int levels = std::max<int>(definition ? definition->getLevel() : object.getAreaPairGroupNumber(), 0);
    const RDReportDefinition* report = object.getReportDefinition();
    if (!report || levels == 0)
        return Status::ok;
    if (!window.current())
        return reportError(Status::notSupported);
    std::vector<std::uint32_t> numbers;
    std::vector<std::wstring> texts;
    for (int i = 0; i < levels; ++i) {
        const RDGroupAreaPair* pair = report->getGroupAreaPair(static_cast<std::size_t>(i));
        if (!pair)
            return reportError(Status::notSupported);
        FieldValueRef value;
        const void* bytes = nullptr;
        if (RDSummaryFieldDefinitionBase* summary = rankingSummaryOf(*report, i + 1)) {
            RETURN_IF_ERROR(currentValueOf(window, *summary, value, bytes));
            // Numbers are held in hundredths: the key takes the value as the user reads it.
            if (bytes)
                numbers.push_back(truncatedWord(valueToNumber(value->getValueType(), bytes) / numberScale));
        } else {
            numbers.push_back(unrankedGroup);
        }
        RDFieldDefinition* condition = pair->getGroupOptions().getConditionField();
        value = nullptr;
        if (condition)
            RETURN_IF_ERROR(currentValueOf(window, *condition, value, bytes));
        texts.push_back(value ? formatValueForKey(value->getValueType(), bytes) : std::wstring());
    }
    key.setGroupSortValues(std::move(numbers));
    key.setGroupValueTexts(std::move(texts));
    return Status::ok;
}

/// The text of the field's value at the window's record; none when no value comes back.
Status currentTextOf(DSRecordWindow& window, RDFieldDefinition& field, std::optional<std::wstring>& text)
{
    text.reset();
    FieldValueRef value;
    const void* bytes = nullptr;
    RETURN_IF_ERROR(currentValueOf(window, field, value, bytes));
    if (value)
        text = formatValueForKey(value->getValueType(), bytes);
    return Status::ok;
}

/// An OLAP grid is named by the member of each of its slice conditions: the first value of the report's fields that
/// stand for the dimension's levels, else the value of the parameter that gives it, else its own member.
Status appendSliceMembers(DSRecordWindow& window, const RDOlapGridObject& grid, DSObjectInstanceKey& key)
{
    const RDOlapGridDefinition& definition = grid.olapDefinition();
    // The member texts of a grid without dimensions on its axes are its slice's as they stand.
    const bool hasAxes = definition.getRowSelection(0) || definition.getColumnSelection(0);
    std::vector<std::wstring> members;
    for (const auto& condition : definition.sliceConditions()) {
        const std::wstring dimension = condition->getDimensionKey();
        const std::vector<RDFieldDefinition*> levels = condition->getLevelFields();
        if (!levels.empty()) {
            std::optional<std::wstring> text;
            for (RDFieldDefinition* level : levels) {
                RETURN_IF_ERROR(currentTextOf(window, *level, text));
                if (text)
                    break;
            }
            members.push_back(cubeMemberForm(dimension, text.value_or(L"")));
        } else if (const std::wstring& name = condition->getParameterName(); !name.empty()) {
            RDFieldDefinition* parameter =
                grid.getFieldManager() ? grid.getFieldManager()->findPromptingVarField(name) : nullptr;
            if (!parameter)
                return reportError(Status::notSupported);
            std::optional<std::wstring> text;
            RETURN_IF_ERROR(currentTextOf(window, *parameter, text));
            if (text)
                members.push_back(std::move(*text));
        } else {
            const std::wstring fixed = condition->getMemberName().value_or(L"");
            members.push_back(hasAxes ? cubeMemberForm(dimension, fixed) : fixed);
        }
    }
    key.setGroupValueTexts(std::move(members));
    return Status::ok;
}

} // namespace

Status buildObjectInstanceKey(DSObjectInstanceKey& key, DSRecordWindow& window, RDReportObject& object)
{
    // A drill-down view keeps the instances of the data source that it reads through, and its record numbers count
    // from its group's first.
    const DSRecordBuffer* record = window.current();
    std::uint32_t recordNumber = record ? record->getRecordNumber() : 0;
    DSDataSourceBase* viewed = window.getDataSource();
    DSDataSource* dataSource = viewed ? viewed->findRecordReader(recordNumber) : nullptr;
    key = DSObjectInstanceKey(&object, dataSource);
    if (const RDAnalysisObject* analysis = object.asAnalysis()) {
        if (analysis->isOlapKind()) {
            // A chart or map over a cube is printed once for every slice of the grid that it draws from.
            const auto* values = static_cast<const RDOlapValueGridDefinition*>(analysis->getValueGridDefinition());
            const RDOlapGridObject* grid = values->getGridObject();
            return grid ? appendSliceMembers(window, *grid, key) : Status::ok;
        }
        if (!dataSource)
            return reportError(Status::notSupported);
        return appendGroupValues(window, *analysis, key);
    }
    if (object.kind().is(ObjectKind::olapGrid))
        return appendSliceMembers(window, static_cast<const RDOlapGridObject&>(object), key);
    const RDGridObject* grid = object.asGrid();
    if (!grid || !object.crossTabRole())
        return Status::ok;
    if (!dataSource)
        return reportError(Status::notSupported);
    std::uint32_t number = 0;
    if (const std::uint16_t level = grid->getPlacementGroupNumber(); level != 0) {
        // A group's instance is that of the record's group; the report's needs no record, and a report without
        // records has one too.
        if (!record)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(dataSource->loadTotaller(nullptr));
        GroupAccessorPtr group;
        RETURN_IF_ERROR(dataSource->getGroupNodeAt(level, recordNumber, group));
        if (!group)
            return reportError(Status::notSupported);
        number = group->getFirstRecordNumber();
    }
    key.setGroupSortValues({number});
    return Status::ok;
}

Status findKeptInstance(DSRecordWindow* window, RDReportObject& object, DSObjectInstance*& instance)
{
    instance = nullptr;
    // A window that reads no data source keeps no instances.
    if (!window || !window->getDataSource())
        return Status::ok;
    DSObjectInstanceKey key;
    RETURN_IF_ERROR(buildObjectInstanceKey(key, *window, object));
    auto* manager = key.getDataSource() ? dynamic_cast<DataSourceManager*>(key.getDataSource()->getManager()) : nullptr;
    if (!manager)
        return Status::ok;
    return manager->getObjectInstanceManager()->findInstance(key, instance);
}

} // namespace zentyr
