#include "totals/crosstab/CrossTabDefinitionTotalling.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/groups/RDGroupOptions.h"
#include "support/errors/ErrorChain.h"
#include "totals/summaries/DSSummaryInfo.h"

namespace zentyr {

namespace {

ValueType typeOf(const RDFieldDefinition* field)
{
    return field ? field->getValueType() : ValueType::unknown;
}

/// What a specified order's formula yields for a record of no named group whose group leaves such records out.
constexpr double discardedOrderValue = GroupOrderValue::discarded * numberScale;

} // namespace

CrossTabDefinitionTotalling::Level CrossTabDefinitionTotalling::levelOf(const RDGroupOptions& options) const
{
    Level level;
    const bool isSpecified = options.getSortDirection() == SortDirection::specified;
    level.field =
        isSpecified ? static_cast<RDFieldDefinition*>(options.getOrderFormula()) : options.getConditionField();
    level.type = typeOf(level.field);
    level.order = {.condition = isSpecified ? exactCondition(level.type) : options.getGroupCondition(),
                   .descending = options.getSortDirection() == SortDirection::descending,
                   .strings = m_strings};
    level.discardsOthers = options.discardsOthers();
    for (const SummarySort& each : options.summarySorts())
        if (each.summaryPosition >= 0)
            level.sort.keys.push_back({.summaryIndex = static_cast<std::uint16_t>(each.summaryPosition),
                                       .isDescending = each.direction == SortDirection::descending});
    level.sort.topCount = options.getTopN();
    level.sort.discardOthers = options.getDiscardOthers();
    level.sort.keepsTies = options.getIncludeTies();
    level.sort.topPercentage = options.getTopN() == 0 ? options.getPercentage() : 0.0;
    return level;
}

Status CrossTabDefinitionTotalling::prepare()
{
    m_levels.clear();
    m_rowGroups = m_crossTab.getRowGroupCount();
    for (std::size_t i = 0; i < m_rowGroups; ++i)
        m_levels.push_back(levelOf(m_crossTab.getRowGroup(i)->crossTabCondition().getGroupOptions()));
    for (std::size_t i = 0; i < m_crossTab.getColumnGroupCount(); ++i)
        m_levels.push_back(levelOf(m_crossTab.getColumnGroup(i)->crossTabCondition().getGroupOptions()));

    m_summaries = DSSummaryInfoList::create();
    for (std::size_t i = 0; i < m_crossTab.getSummaryCount(); ++i) {
        auto* summary = dynamic_cast<RDSummaryFieldDefinitionBase*>(m_crossTab.getSummaryField(i));
        if (summary == nullptr)
            return reportError(Status::notSupported);
        m_summaries->add(DSSummaryInfo::create(*summary, m_strings));
    }

    m_shape = {.rowGroupCount = m_rowGroups, .columnGroupCount = getColumnGroupCount()};
    if (const RDGridStyle* style = m_crossTab.getStyle()) {
        m_shape.rowTotalsFirst = style->getColumnTotalsOnTop();
        m_shape.columnTotalsFirst = style->getRowTotalsOnLeft();
    }
    return Status::ok;
}

Status CrossTabDefinitionTotalling::getGroupValue(std::uint16_t level, TotallerRecord& record, ValueBytes& value)
{
    Level& group = m_levels[level - 1u];
    const void* bytes = nullptr;
    if (group.field)
        RETURN_IF_ERROR(record.getValueBytesHinted(*group.field, bytes, group.hint));
    if (bytes == nullptr)
        value.setNull();
    else
        value.assign(group.type, bytes);
    return Status::ok;
}

Status CrossTabDefinitionTotalling::getGroupValueBytes(std::uint16_t level, TotallerRecord& record,
                                                       ValueBytes& /*buffer*/, const void*& bytes, std::size_t& size)
{
    // As getGroupValue stores them: a value of no bytes is the group of nulls.
    Level& group = m_levels[level - 1u];
    bytes = nullptr;
    size = 0;
    if (group.field)
        RETURN_IF_ERROR(record.getValueBytesHinted(*group.field, bytes, group.hint));
    if (bytes != nullptr)
        size = valueSize(group.type, bytes);
    if (size == 0)
        bytes = nullptr;
    return Status::ok;
}

int CrossTabDefinitionTotalling::compareGroupValues(std::uint16_t level, const void* a, const void* b) const
{
    const Level& group = m_levels[level - 1u];
    return compareTypedValues(a, b, group.type, group.order);
}

Status CrossTabDefinitionTotalling::keepsRecord(TotallerRecord& record, bool& keeps)
{
    keeps = true;
    for (const Level& level : m_levels) {
        if (!level.discardsOthers || level.field == nullptr)
            continue;
        const void* bytes = nullptr;
        RETURN_IF_ERROR(record.getValueBytes(*level.field, bytes));
        if (bytes && valueToNumber(level.type, bytes) == discardedOrderValue) {
            keeps = false;
            return Status::ok;
        }
    }
    return Status::ok;
}

CrossTabGroupSort CrossTabDefinitionTotalling::getRowGroupSort(std::uint16_t level) const
{
    return level >= 1 && level <= m_rowGroups ? m_levels[level - 1u].sort : CrossTabGroupSort{};
}

} // namespace zentyr
