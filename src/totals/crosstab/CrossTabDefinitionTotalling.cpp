/*
 * Turns a cross-tab's definition into a flat list of levels, row groups first and column groups
 * after them, and answers the totaller's questions about a record from that list. prepare() fills
 * the levels, the summaries and the shape, so it has to run before the other methods. Levels are
 * numbered from 1, and level n lies at index n - 1. A group value is the grouping field's bytes
 * or, for a specified order that keeps other records in their own groups, a compound that
 * readOwnGroupValue lays out and compareGroupValues and trimHeadingValue take apart.
 */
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
/// What it yields for a record of no named group whose group keeps such records in their own groups.
constexpr double ownGroupOrderValue = GroupOrderValue::ownGroup * numberScale;

// Reads the order number at the front of the bytes, so it serves a plain order value and the
// compound of readOwnGroupValue alike. Null bytes are no own group.
bool isOwnGroup(ValueType type, const void* bytes)
{
    return bytes && valueToNumber(type, bytes) == ownGroupOrderValue;
}

} // namespace

CrossTabDefinitionTotalling::Level CrossTabDefinitionTotalling::levelOf(const RDGroupOptions& options) const
{
    Level level;
    const bool isSpecified = options.getSortDirection() == SortDirection::specified;
    // A specified order groups by the number that its formula yields; the condition field then
    // matters only for `second` below.
    level.field =
        isSpecified ? static_cast<RDFieldDefinition*>(options.getOrderFormula()) : options.getConditionField();
    level.type = typeOf(level.field);
    // The formula's number already names the group, so it is compared exactly. The group condition
    // belongs to the condition field and goes to secondOrder.
    level.order = {.condition = isSpecified ? exactCondition(level.type) : options.getGroupCondition(),
                   .descending = options.getSortDirection() == SortDirection::descending,
                   .strings = m_strings};
    level.discardsOthers = options.discardsOthers();
    // Without a condition field nothing tells the other records apart, and they share the one
    // group of their order number.
    if (isSpecified && options.keepsOthersInOwnGroups() && options.getConditionField()) {
        level.second = options.getConditionField();
        level.secondType = typeOf(level.second);
        level.secondOrder = {.condition = options.getGroupCondition(), .strings = m_strings};
    }
    for (const SummarySort& each : options.summarySorts())
        if (each.summaryPosition >= 0)
            level.sort.keys.push_back({.summaryIndex = static_cast<std::uint16_t>(each.summaryPosition),
                                       .isDescending = each.direction == SortDirection::descending});
    level.sort.topCount = options.getTopN();
    level.sort.discardOthers = options.getDiscardOthers();
    level.sort.keepsTies = options.getIncludeTies();
    // A count wins over a percentage: with a top N of 5 and 20 percent set, topCount is 5 and
    // topPercentage 0.
    level.sort.topPercentage = options.getTopN() == 0 ? options.getPercentage() : 0.0;
    return level;
}

Status CrossTabDefinitionTotalling::prepare()
{
    m_levels.clear();
    m_rowGroups = m_crossTab.getRowGroupCount();
    // With 2 row groups and 1 column group, levels 1 and 2 are the rows and level 3, at index 2,
    // is the column.
    for (std::size_t i = 0; i < m_rowGroups; ++i)
        m_levels.push_back(levelOf(m_crossTab.getRowGroup(i)->crossTabCondition().getGroupOptions()));
    for (std::size_t i = 0; i < m_crossTab.getColumnGroupCount(); ++i)
        m_levels.push_back(levelOf(m_crossTab.getColumnGroup(i)->crossTabCondition().getGroupOptions()));

    // A new list, since a totaller made earlier may still hold the old one.
    m_summaries = DSSummaryInfoList::create();
    for (std::size_t i = 0; i < m_crossTab.getSummaryCount(); ++i) {
        auto* summary = dynamic_cast<RDSummaryFieldDefinitionBase*>(m_crossTab.getSummaryField(i));
        if (summary == nullptr)
            return reportError(Status::notSupported);
        m_summaries->add(DSSummaryInfo::create(*summary, m_strings));
    }

    // The column group count is what m_levels holds beyond the row groups, so the levels must be
    // complete by now.
    m_shape = {.rowGroupCount = m_rowGroups, .columnGroupCount = getColumnGroupCount()};
    if (const RDGridStyle* style = m_crossTab.getStyle()) {
        // The names cross over: totals at the top form a row of the grid, totals at the left a
        // column.
        m_shape.rowTotalsFirst = style->getColumnTotalsOnTop();
        m_shape.columnTotalsFirst = style->getRowTotalsOnLeft();
    }
    return Status::ok;
}

// Builds the compound in m_scratch and copies it to `buffer`, into which `bytes` then points; it
// is good until the buffer is assigned again. With an order value of 8 bytes and a condition value
// of 4, the order lies at 0, the flag at 8 and the value at 16, 20 bytes in all. A record of a
// named group yields the order value alone, and a null order the group of nulls.
Status CrossTabDefinitionTotalling::readOwnGroupValue(Level& group, TotallerRecord& record, ValueBytes& buffer,
                                                      const void*& bytes, std::size_t& size)
{
    const void* order = nullptr;
    RETURN_IF_ERROR(record.getValueBytesHinted(*group.field, order, group.hint));
    bytes = nullptr;
    size = 0;
    if (order == nullptr)
        return Status::ok;
    const std::size_t orderSize = valueSize(group.type, order);
    m_scratch.assign(static_cast<const std::byte*>(order), static_cast<const std::byte*>(order) + orderSize);
    if (isOwnGroup(group.type, order)) {
        const void* own = nullptr;
        RETURN_IF_ERROR(record.getValueBytesHinted(*group.second, own, group.secondHint));
        const std::size_t ownSize = own ? valueSize(group.secondType, own) : 0;
        // The flag takes a number's room, which keeps the value after it aligned.
        m_scratch.push_back(std::byte{ownSize != 0});
        // The added bytes are zero, so equal values have equal bytes, which the group index relies
        // on.
        m_scratch.resize(orderSize + sizeof(double));
        m_scratch.insert(m_scratch.end(), static_cast<const std::byte*>(own),
                         static_cast<const std::byte*>(own) + ownSize);
    }
    buffer.assign(m_scratch.data(), m_scratch.size());
    bytes = buffer.get();
    size = buffer.size();
    return Status::ok;
}

Status CrossTabDefinitionTotalling::getGroupValue(std::uint16_t level, TotallerRecord& record, ValueBytes& value)
{
    Level& group = m_levels[level - 1u];
    if (group.second) {
        const void* bytes = nullptr;
        std::size_t size = 0;
        return readOwnGroupValue(group, record, value, bytes, size);
    }
    const void* bytes = nullptr;
    if (group.field)
        RETURN_IF_ERROR(record.getValueBytesHinted(*group.field, bytes, group.hint));
    if (bytes == nullptr)
        value.setNull();
    else
        value.assign(group.type, bytes);
    return Status::ok;
}

// Without a compound, `bytes` points at what the record returned and `buffer` is left alone; a
// caller that keeps the value has to copy it.
Status CrossTabDefinitionTotalling::getGroupValueBytes(std::uint16_t level, TotallerRecord& record, ValueBytes& buffer,
                                                       const void*& bytes, std::size_t& size)
{
    // As getGroupValue stores them: a value of no bytes is the group of nulls.
    Level& group = m_levels[level - 1u];
    if (group.second)
        return readOwnGroupValue(group, record, buffer, bytes, size);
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

// Gives the order of the groups within a node, and 0 for values that share a group.
int CrossTabDefinitionTotalling::compareGroupValues(std::uint16_t level, const void* a, const void* b) const
{
    const Level& group = m_levels[level - 1u];
    const int byOrder = compareTypedValues(a, b, group.type, group.order);
    // The order numbers are equal here, so testing `a` alone tells that both are own groups.
    if (byOrder != 0 || !group.second || !isOwnGroup(group.type, a))
        return byOrder;
    // Records of their own groups, after the named groups, in the order of their values.
    const auto ownValueOf = [&](const void* value) -> const void* {
        // The order value's own size leads to the flag behind it.
        const auto* flag = static_cast<const std::byte*>(value) + valueSize(group.type, value);
        return *flag == std::byte{0} ? nullptr : flag + sizeof(double);
    };
    return compareTypedValues(ownValueOf(a), ownValueOf(b), group.secondType, group.secondOrder);
}

// Reads the fields afresh instead of taking the compound apart, and leaves the level's value
// buffer untouched. `name` stays null.
Status CrossTabDefinitionTotalling::getHeadingExtras(std::uint16_t level, TotallerRecord& record, ValueBytes& second,
                                                     ValueBytes& name)
{
    second.setNull();
    name.setNull();
    Level& group = m_levels[level - 1u];
    if (!group.second)
        return Status::ok;
    // As the report's groups hold it: a value of its own for a record of no named group alone.
    const void* order = nullptr;
    RETURN_IF_ERROR(record.getValueBytesHinted(*group.field, order, group.hint));
    if (!isOwnGroup(group.type, order))
        return Status::ok;
    const void* own = nullptr;
    RETURN_IF_ERROR(record.getValueBytesHinted(*group.second, own, group.secondHint));
    if (own)
        second.assign(group.secondType, own);
    return Status::ok;
}

void CrossTabDefinitionTotalling::trimHeadingValue(std::uint16_t level, ValueBytes& value) const
{
    const Level& group = m_levels[level - 1u];
    if (group.second && isOwnGroup(group.type, value.get())) {
        // Copied out first, because the bytes read lie inside the value that is about to be
        // overwritten.
        const ValueBytes order(group.type, value.get());
        value = order;
    }
}

// Asks row and column levels alike; one level that discards the record is enough to drop it from
// the whole cross-tab, grand total included. A null order value does not discard.
Status CrossTabDefinitionTotalling::keepsRecord(TotallerRecord& record, bool& keeps)
{
    keeps = true;
    for (const Level& level : m_levels) {
        if (!level.discardsOthers || level.field == nullptr)
            continue;
        const void* bytes = nullptr;
        // The level is const here, so its hint cannot be updated and the plain lookup is used.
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
    // A level outside the row groups, a column level among them, gets the default sort.
    return level >= 1 && level <= m_rowGroups ? m_levels[level - 1u].sort : CrossTabGroupSort{};
}

} // namespace zentyr
