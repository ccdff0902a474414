/*
 * Counts and totals the records of the report and its groups, and gives the groups their numbers,
 * names and values. addRecord feeds the summaries on the way down through the child nodes, and
 * finish merges a group's values into its ancestors before closing them. numberGroups seals and
 * numbers the tree once the records are in, and renumberRecords numbers it again when the groups
 * have been rearranged. A position says where a record was when first numbered and a record number
 * where it stands now, so lookups translate between the two. The free functions at the end serve
 * groups that kept no values, by reading a record again.
 */
#include "totals/totallers/DSSubgroupNode.h"
#include "totals/totallers/DSSubtotaller.h"

#include "support/errors/ErrorChain.h"
#include "totals/spill/DSSpilledTotaller.h"
#include "totals/totallers/GroupSelection.h"
#include "totals/totallers/TotallerMessages.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zentyr {

namespace {

/// Whether the options name a group by its value, rather than by a formula evaluated on its first record.
bool namesByValue(const RDGroupOptions& options)
{
    const GroupNameSource source = options.getGroupNameSource();
    return source != GroupNameSource::nameFormula && source != GroupNameSource::orderAndNameFormula;
}

bool isPeriodType(ValueType type)
{
    return type == ValueType::date || type == ValueType::time || type == ValueType::dateTime;
}

/// Two texts of the same characters, which every comparison of texts finds equal: most records of a group bring the
/// text of the record before, which then needs no comparison by the report's order.
bool areSameTexts(const void* a, const void* b, ValueType type)
{
    // Two nulls are not called the same here; they are left to compareTypedValues.
    if (!isTextType(type) || !a || !b)
        return false;
    const auto* first = static_cast<const wchar_t*>(a);
    const auto* second = static_cast<const wchar_t*>(b);
    // Both texts must end in a null character. "ab" and "abc" part at the third character, so the
    // loop ends and the answer is false.
    for (; *first == *second; ++first, ++second)
        if (*first == L'\0')
            return true;
    return false;
}

int compareGroupValues(const void* a, const void* b, ValueType type, const ValueOrder& order)
{
    // The shortcut can only answer "equal". Texts that differ in their characters may still be
    // equal under the order, so they take the full comparison.
    return areSameTexts(a, b, type) ? 0 : compareTypedValues(a, b, type, order);
}

} // namespace

// Every subtotaller

DSSubtotaller::DSSubtotaller() = default;

DSSubtotaller::~DSSubtotaller() = default;

std::uint16_t DSSubtotaller::getLevel() const
{
    return getSubtotalInfo().getLevel();
}

bool DSSubtotaller::hasChildLevel() const
{
    // Level 0 is the report and the innermost group has the level of the group count: with 3
    // groups, levels 0 to 2 have children.
    return getLevel() < getTotallerInfo().getGroupCount();
}

void DSSubtotaller::setChildren(std::unique_ptr<DSSubgroupNode> children)
{
    m_children = std::move(children);
    // rollUp climbs through the node's owner, so the owner must change along with the node, or
    // values would be merged into the former one.
    if (m_children)
        m_children->setOwner(*this);
}

std::unique_ptr<DSSubgroupNode> DSSubtotaller::takeChildren()
{
    // This subtotaller then counts as one without children. The node still names it as owner until
    // setChildren hands it to another.
    return std::move(m_children);
}

Status DSSubtotaller::init(DSTotaller& totaller)
{
    m_recordCount = 0;
    m_children.reset();
    m_summaryValues.clear();
    // The child node is described by the next level's group info. It starts empty; its groups are
    // made as records arrive.
    if (hasChildLevel())
        m_children = std::make_unique<DSSubgroupNode>(
            totaller, *getTotallerInfo().getGroupInfo(static_cast<std::uint16_t>(getLevel() + 1)), *this);
    m_summaryValues.attach(getSubtotalInfo().getSummaries());
    // Values from the server are considered only for a level that is not fed records itself.
    m_takesServerValues = !getSubtotalInfo().takesRecords() && totaller.getServerGroupValues(getLevel());
    // Only the report's start is known here. The node that makes a group sets the group's
    // position.
    if (getLevel() == 0)
        m_firstPosition = m_firstRecordNumber = 0;
    return Status::ok;
}

Status DSSubtotaller::addRecord(TotallerRecord& record, std::uint32_t /*childIndex*/, bool /*isNewGroup*/)
{
    const DSSubtotalInfo& info = getSubtotalInfo();
    if (info.takesRecords()) {
        // A level without record-fed summaries (the report's, in most reports) makes no call for them.
        if (m_summaryValues.isAttached() && !info.getRecordFedSummaries().empty())
            RETURN_IF_ERROR(m_summaryValues.addRecordForIndexes(record, info.getRecordFedSummaries()));
    } else if (m_recordCount == 0 && m_takesServerValues) {
        const DSSummaryValues& server = *getTotaller().getServerGroupValues(getLevel());
        // Server values are taken once, with the first record, so this must run before the count
        // goes up. A summary for which the server has no result is skipped and the others are
        // still filled.
        for (std::size_t i = 0; i < m_summaryValues.size(); ++i) {
            const void* bytes = nullptr;
            if (failed(server.getResultPointer(*m_summaryValues.getSummaryField(i), bytes)))
                continue;
            const ValueType type = m_summaryValues.getSummaryField(i)->getValueType();
            RETURN_IF_ERROR(m_summaryValues.setResult(i, bytes, valueSize(type, bytes), false));
        }
    }
    // Runs again after resetForValues, which sets the count to zero, so a reused group notes the
    // source position of its own first record.
    if (m_recordCount == 0)
        m_sourcePosition = getTotaller().getIncomingSourcePosition();
    ++m_recordCount;
    if (m_children)
        return m_children->addRecord(record, *this);
    return Status::ok;
}

Status DSSubtotaller::finish(bool rollUpFirst)
{
    if (getSubtotalInfo().takesRecords()) {
        // The merge comes before the close because the ancestors take their share from the values
        // gathered here. The first totalled level and those above it have nothing to pass on.
        if (rollUpFirst && getLevel() > getTotallerInfo().getFirstTotalledLevel())
            RETURN_IF_ERROR(rollUp(0));
        m_summaryValues.finish();
    }
    const std::uint16_t limit = getTotallerInfo().getPercentageLimit(getLevel());
    if (getTotaller().finishesGroupsEarly() && limit != 0 && limit >= getLevel()) {
        // Ancestors stay null in this list, so percentages based on them are passed over. Called
        // at level 1, a level 2 percentage of level 1 is worked out, but one of level 0 is not.
        std::vector<const DSSummaryValues*> levels(getTotallerInfo().getGroupCount() + 2u, nullptr);
        RETURN_IF_ERROR(collectSummaryValues(levels, limit));
    }
    return Status::ok;
}

Status DSSubtotaller::rollUp(std::uint16_t stopLevel)
{
    const std::uint16_t level = getLevel();
    if (level == 0)
        return Status::ok;
    // Level 0 has returned already, so the info is that of a group and the cast holds.
    const auto& info = static_cast<const DSGroupSubtotalInfo&>(getSubtotalInfo());
    // The larger number is the level nearer to this one, so the stricter limit wins. From level 4
    // with limits 1 and 2, the values go into levels 3 and 2.
    const std::uint16_t stop = std::max(info.getRollUpLevel(), stopLevel);
    DSSubgroupNode* node = getParentNode();
    while (node) {
        DSSubtotaller& ancestor = node->getOwner();
        // Ancestors may have no summary fed from this level; they are passed through without a
        // merge.
        const auto indexes = ancestor.getSubtotalInfo().getLevelFedSummaries(level);
        if (!indexes.empty())
            RETURN_IF_ERROR(ancestor.getSummaryValues().mergeFrom(m_summaryValues, indexes));
        // Tested after the merge, so the stop level itself still gets the values.
        if (ancestor.getLevel() <= stop)
            break;
        node = ancestor.getParentNode();
    }
    return Status::ok;
}

void DSSubtotaller::numberGroups(std::uint32_t& running)
{
    // The numbers run depth first: leaf groups of 3 and 2 records starting at 0 get 0 and 3, and
    // running is left at 5.
    m_firstPosition = m_firstRecordNumber = running;
    if (!m_children) {
        running += m_recordCount;
    } else {
        // Sealing comes before the loop for two reasons: numbers follow the order of the children,
        // and finishing the children may null the values by which they are sorted.
        m_children->sealOrder();
        for (std::size_t i = 0; i < m_children->size(); ++i)
            m_children->child(i).numberGroups(running);
        m_children->forgetLastHit();
    }
    // The children have been numbered and finished by now, so their values are merged in before
    // this level closes. When all groups are needed first, finishing is left to renumberRecords.
    const DSTotaller& totaller = getTotaller();
    if (!totaller.finishesGroupsEarly() && !getTotallerInfo().needsAllGroups())
        ignoreStatus(finish(true)); // only rolling up merges, and merges of one description cannot fail
}

Status DSSubtotaller::renumberRecords(std::uint32_t& running)
{
    // m_firstPosition is left alone on purpose, as the difference between the two leads from a
    // record number back to its position.
    m_firstRecordNumber = running;
    if (!getTotaller().finishesGroupsEarly() && getTotallerInfo().needsAllGroups())
        RETURN_IF_ERROR(finish(false));
    if (!m_children) {
        running += m_recordCount;
        return Status::ok;
    }
    for (std::size_t i = 0; i < m_children->size(); ++i)
        RETURN_IF_ERROR(m_children->child(i).renumberRecords(running));
    // The hit was found under the old record numbers.
    m_children->forgetLastHit();
    return Status::ok;
}

Status DSSubtotaller::getRecordGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info)
{
    if (m_children)
        return m_children->getRecordGroupInfo(recordNumber, info);
    // A group at position 0 that was moved behind a group of 2 records starts at record number 2;
    // record number 3 is then at position 1.
    info.position = m_firstPosition + (recordNumber - m_firstRecordNumber);
    info.subtotalLevel = RecordGroupInfo::noLevel;
    return Status::ok;
}

bool DSSubtotaller::hasNextGroup(std::uint32_t recordNumber, std::uint16_t level)
{
    return m_children && m_children->hasNextGroup(recordNumber, level);
}

Status DSSubtotaller::collectSummaryValues(std::vector<const DSSummaryValues*>& levels, std::uint16_t depth)
{
    const std::uint16_t level = getLevel();
    if (level >= levels.size())
        return Status::ok;
    // Entries are overwritten as the walk goes from sibling to sibling. Deeper entries may be left
    // over from another branch, but only levels above the current one are read, and those are
    // always the present ancestors.
    levels[level] = &m_summaryValues;
    if (const RefPtr<DSSummaryInfoList>& percentages = getSubtotalInfo().getPercentageBases())
        for (const RefPtr<DSSummaryInfo>& info : *percentages) {
            RDSummaryFieldDefinitionBase* summary = info->getSummaryField();
            if (!summary)
                continue;
            // A negative percentage level is taken as 0, the report.
            const auto baseLevel = static_cast<std::size_t>(std::max<int>(summary->getPercentageLevel(), 0));
            // The base must lie strictly above this level and have been visited on the way down.
            if (baseLevel >= level || !levels[baseLevel])
                continue;
            const void* base = nullptr;
            RETURN_IF_ERROR(levels[baseLevel]->getResultPointer(*summary, base));
            RETURN_IF_ERROR(m_summaryValues.makePercentage(*summary, base));
        }
    // This level's entry and percentages come first, then the descendants that may use it as their
    // base.
    if (m_children && level < depth)
        for (std::size_t i = 0; i < m_children->size(); ++i)
            RETURN_IF_ERROR(m_children->child(i).collectSummaryValues(levels, depth));
    return Status::ok;
}

Status DSSubtotaller::buildHierarchies()
{
    // The qualifier is needed: inside the class the plain name would find this member and not the
    // free function.
    return m_children ? zentyr::buildHierarchies(*m_children) : Status::ok;
}

Status DSSubtotaller::getNameText(std::wstring& name, bool /*emptyWithoutValue*/)
{
    name.clear();
    return Status::ok;
}

Status DSReportSubtotaller::getRecordGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info)
{
    RETURN_IF_ERROR(DSSubtotaller::getRecordGroupInfo(recordNumber, info));
    if (recordNumber == 0)
        info.setBegin(0);
    // With no records there is no last one to mark, and with a partner the totals are still
    // growing, so the last record so far is not the end.
    if (m_recordCount != 0 && recordNumber == m_recordCount - 1 && !m_totaller.getPartner())
        info.setEnd(0);
    return Status::ok;
}

// Groups

DSGroupSubtotaller::DSGroupSubtotaller(DSSubgroupNode& parent, const void* value1, const void* value2)
    : m_parent(&parent)
{
    m_value1.assign(parent.getSubtotalInfo().getConditionType(), value1);
    m_value2.assign(parent.getSubtotalInfo().getSecondType(), value2);
}

DSGroupSubtotaller::~DSGroupSubtotaller() = default;

DSTotaller& DSGroupSubtotaller::getTotaller() const
{
    return m_parent->getTotaller();
}

const DSSubtotalInfo& DSGroupSubtotaller::getSubtotalInfo() const
{
    return m_parent->getSubtotalInfo();
}

const DSGroupSubtotalInfo& DSGroupSubtotaller::getGroupInfo() const
{
    return m_parent->getSubtotalInfo();
}

void DSGroupSubtotaller::setValue1(const void* bytes)
{
    m_value1.assign(getGroupInfo().getConditionType(), bytes);
}

int DSGroupSubtotaller::compareWithKey(const void* key1, const void* key2) const
{
    const DSGroupSubtotalInfo& info = getGroupInfo();
    // A negative result puts the group before the key. DSSubgroupNode's searches and ordered set
    // all rest on this sign.
    int result = compareGroupValues(m_value1.get(), key1, info.getConditionType(), info.getOrder());
    // The second value decides only between equal first values, and two missing second values
    // count as equal. It parts the records outside the named groups of a specified order, which
    // all share the same first value.
    if (result == 0 && (!m_value2.isNull() || key2))
        result = compareGroupValues(m_value2.get(), key2, info.getSecondType(), info.getSecondOrder());
    return result;
}

Status DSGroupSubtotaller::addRecord(TotallerRecord& record, std::uint32_t childIndex, bool isNewGroup)
{
    // childIndex is this group's place among its siblings. It is written to the record as it
    // passes, so that the original order can be read from the record later.
    const DSGroupSubtotalInfo& info = getGroupInfo();
    const auto& slot = info.getOriginalOrderSlot();
    // The slot first: most reports keep no original order, and the rest asks through two calls.
    if (slot.isSet && info.keepsOriginalOrder() && getTotaller().isReportTotaller())
        RETURN_IF_ERROR(record.setOriginalOrderNumber(slot.offset, slot.slot, childIndex));
    return DSSubtotaller::addRecord(record, childIndex, isNewGroup);
}

Status DSGroupSubtotaller::finish(bool rollUpFirst)
{
    // Outer groups keep their values for their names; the many inner ones read theirs from their first record.
    if (getLevel() != 1 && !getTotallerInfo().keepsGroupValues()) {
        // From here on the group can no longer be found by value, and compareWithKey would see
        // nulls. getNameText and getGroupValue then turn to the record at the naming position
        // instead.
        m_value1.setNull();
        m_value2.setNull();
    }
    return DSSubtotaller::finish(rollUpFirst);
}

Status DSGroupSubtotaller::getNameText(std::wstring& name, bool emptyWithoutValue)
{
    name.clear();
    const DSGroupSubtotalInfo& info = getGroupInfo();
    // Such a group may hold the value of its latest record, so its name is taken from a record and
    // not from the value.
    const bool isBooleanInOrder = info.keepsOriginalOrder() && info.getConditionType() == ValueType::boolean;
    TotallerDataSource* source = getTotaller().getDataSource();
    if (!m_value1.isNull() && info.getSortDirection() == SortDirection::specified && !info.othersKeepOwnGroups() &&
        (info.getConditionType() == ValueType::number || info.getConditionType() == ValueType::currency)) {
        // The value is the number that the order formula gives the group: a named group is named by its number.
        const int number = static_cast<int>(std::trunc(valueAs<double>(m_value1.get()) / numberScale));
        // When no name belongs to the number, the group goes on to the ways below.
        if (std::optional<std::wstring> named = info.getOptions().nameOfOrderValue(number)) {
            name = std::move(*named);
            return Status::ok;
        }
    }
    if (!m_value1.isNull() && !isBooleanInOrder && namesByValue(info.getOptions())) {
        if (!source)
            return Status::notSupported;
        return source->formatGroupNameText(info.getOptions(), m_value1.get(), m_value2.get(), name);
    }
    // Callers that pass emptyWithoutValue accept an empty name, which saves reading a record.
    if (m_value1.isNull() && emptyWithoutValue)
        return Status::ok;
    // Others is passed as false because DSMergedGroupSubtotaller names such a group before it
    // comes here.
    return getGroupNameForRecord(source, getNamingPosition(), info, false, name);
}

Status DSGroupSubtotaller::getGroupValue(std::wstring& text, ValueBytes& value)
{
    const DSGroupSubtotalInfo& info = getGroupInfo();
    value.setNull();
    // The group of the others beyond a top or bottom N is named by its options, and has no value of its own.
    if (isOthers() || m_value1.isNull() ||
        isPeriodType(info.getOptions().getConditionField() ? info.getOptions().getConditionField()->getValueType()
                                                           : ValueType::unknown))
        return getGroupValueForRecord(getTotaller().getDataSource(), getNamingPosition(), info, isOthers(), text,
                                      value);
    // A record outside the named groups has the order number as its first value and its own value
    // as the second, so the second is the one to show when others keep their own groups.
    const bool ownValue = info.othersKeepOwnGroups() && !m_value2.isNull();
    value = ownValue ? m_value2 : m_value1;
    return getNameText(text, false);
}

void DSGroupSubtotaller::resetForValues(const void* value1, const void* value2)
{
    const DSGroupSubtotalInfo& info = getGroupInfo();
    m_value1.assign(info.getConditionType(), value1);
    m_value2.assign(info.getSecondType(), value2);
    m_hierarchy.reset();
    // Both starts move on by the old count, so this must come before the count is cleared: a group
    // at 40 with 5 records goes on at 45 with none.
    m_firstPosition += m_recordCount;
    m_firstRecordNumber += m_recordCount;
    m_recordCount = 0;
    m_summaryValues.attach(info.getSummaries());
}

HierarchyRecord& DSGroupSubtotaller::ensureHierarchy()
{
    // Made on first use, so groups of levels without a hierarchy carry only a null pointer.
    if (!m_hierarchy)
        m_hierarchy = std::make_unique<HierarchyRecord>();
    return *m_hierarchy;
}

std::uint16_t DSGroupSubtotaller::getHierarchyLevel() const
{
    // No hierarchy and a depth not yet placed both read as level 0.
    return m_hierarchy && m_hierarchy->depth != HierarchyRecord::unplaced ? m_hierarchy->depth : 0;
}

std::uint32_t DSGroupSubtotaller::getHierarchyChildCount() const
{
    return m_hierarchy ? static_cast<std::uint32_t>(m_hierarchy->children.size()) : 0;
}

// Merged groups

Status DSMergedGroupSubtotaller::getNameText(std::wstring& name, bool emptyWithoutValue)
{
    if (isOthers()) {
        name = getGroupInfo().getOthersName();
        return Status::ok;
    }
    return DSGroupSubtotaller::getNameText(name, emptyWithoutValue);
}

Status DSMergedGroupSubtotaller::getRecordGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info)
{
    // With a child level the groups below know the positions; the ranges are used only at the
    // innermost level.
    if (getChildren())
        return DSGroupSubtotaller::getRecordGroupInfo(recordNumber, info);
    // Record numbers run on through the ranges in order. With ranges of 3 from 10 and 2 from 20
    // and a first record number of 5, record 9 has remainder 4; less 3 leaves 1, which is position
    // 21.
    std::uint32_t remainder = recordNumber - m_firstRecordNumber;
    for (const Range& range : m_ranges) {
        if (remainder < range.count) {
            info.position = range.first + remainder;
            info.subtotalLevel = RecordGroupInfo::noLevel;
            if (m_isOthers)
                markOthersRecord(getGroupInfo(), info);
            return Status::ok;
        }
        remainder -= range.count;
    }
    // The number lies beyond the last range, so this group does not hold it.
    return Status::notSupported;
}

void DSMergedGroupSubtotaller::addRange(std::uint32_t first, std::uint32_t count)
{
    if (count == 0)
        return;
    // The ranges are kept sorted by their start, and a new one must not overlap those held. This
    // finds the first range that starts later, so only it and the one before can touch the new
    // one.
    auto next = std::ranges::upper_bound(m_ranges, first, {}, &Range::first);
    if (next != m_ranges.begin()) {
        Range& before = *std::prev(next);
        if (before.first + before.count == first) {
            before.count += count;
            // The new range may close the gap between two. With 3 from 10 and 2 from 15, adding 2
            // from 13 first gives 5 from 10, then 7 from 10, and the later range is erased.
            if (next != m_ranges.end() && before.first + before.count == next->first) {
                before.count += next->count;
                m_ranges.erase(next);
            }
            return;
        }
    }
    // It touches only the later range, which is extended to the front and stays in its place in
    // the order.
    if (next != m_ranges.end() && first + count == next->first) {
        next->first = first;
        next->count += count;
        return;
    }
    m_ranges.insert(next, Range{first, count});
}

Status DSMergedGroupSubtotaller::mergeGroup(DSSubtotaller& source)
{
    // The summaries are merged first, so a failure returns before ranges and count have changed.
    if (const Status status = m_summaryValues.mergeAll(source.getSummaryValues()); failed(status))
        return reportError(TotallerError::mergingGroups, status);
    if (source.isMerged()) {
        // A merged source may cover several separate stretches, so each is added by itself; a
        // plain group is one stretch.
        for (const Range& range : static_cast<DSMergedGroupSubtotaller&>(source).takeRanges())
            addRange(range.first, range.count);
    } else {
        addRange(source.getFirstPosition(), source.getRecordCount());
    }
    // The ranges are sorted, so the first holds the lowest position, even if the source came from
    // before this group.
    if (!m_ranges.empty())
        m_firstPosition = m_ranges.front().first;
    m_recordCount += source.getRecordCount();
    if (getChildren() && source.getChildren())
        return mergeChildren(*getChildren(), *source.getChildren());
    return Status::ok;
}

// Groups that keep no values

Status getGroupNameForRecord(TotallerDataSource* source, std::uint32_t position, const DSGroupSubtotalInfo& info,
                             bool isOthers, std::wstring& name)
{
    name.clear();
    // The Others name comes from the options, so it needs neither source nor record.
    if (isOthers) {
        name = info.getOthersName();
        return Status::ok;
    }
    if (!source)
        return Status::notSupported;
    TotallerRecord* record = nullptr;
    RETURN_IF_ERROR(source->readRecordAt(position, record));
    return source->getGroupNameText(info.getOptions(), *record, name);
}

Status getGroupValueForRecord(TotallerDataSource* source, std::uint32_t position, const DSGroupSubtotalInfo& info,
                              bool isOthers, std::wstring& text, ValueBytes& value)
{
    text.clear();
    value.setNull();
    if (isOthers) {
        text = info.getOthersName();
        return Status::ok;
    }
    if (!source)
        return Status::notSupported;
    TotallerRecord* record = nullptr;
    RETURN_IF_ERROR(source->readRecordAt(position, record));
    RDFieldDefinition* field = info.getOptions().getConditionField();
    // Under a specified order the condition gives an order number, not a value to show. Only
    // groups that keep their own value have a field to read here; the rest pass null.
    if (info.getSortDirection() == SortDirection::specified)
        field = info.othersKeepOwnGroups() ? info.getSecondField() : nullptr;
    return source->getGroupNameValue(info.getOptions(), *record, field, text, value);
}

Status fillDrillDownValues(TotallerDataSource* source, std::uint32_t position, const DSGroupSubtotalInfo& info,
                           GroupDrillDown& parameters)
{
    TotallerRecord* record = nullptr;
    const void* value1 = nullptr;
    const void* value2 = nullptr;
    Status status = source ? source->readRecordAt(position, record) : Status::notSupported;
    // The values are evaluated again from the record, since the group may have dropped its own.
    // Both steps share one status, so either failure is reported as a drill-down error.
    if (succeeded(status))
        status = evaluateGroupValues(*record, info, value1, value2);
    if (failed(status))
        return reportError(TotallerError::drillDown, status);
    parameters.conditionField = info.getConditionField();
    parameters.conditionValue.assign(info.getConditionType(), value1);
    parameters.secondField = info.getSecondField();
    parameters.secondValue.assign(info.getSecondType(), value2);
    return Status::ok;
}

void markOthersRecord(const DSGroupSubtotalInfo& info, RecordGroupInfo& record)
{
    // The field below is set only if still empty. Groups mark a record from the inside out, so the
    // innermost Others group with such a field keeps it.
    record.isOthers = true;
    // The order formula numbers the Others group of a first or last N as it does that of a specified order: the
    // group's name, read through it, is then the name for the records beyond the N.
    if (!record.othersOrderField)
        record.othersOrderField = info.getSpecifiedOrderField();
}

Status flushGroup(DSSpilledTotaller& spilled, DSSubtotaller& group)
{
    // An empty group is not written, but the report itself is pushed even with no records.
    if (group.getRecordCount() == 0 && group.getLevel() != 0)
        return Status::ok;
    if (DSSubgroupNode* children = group.getChildren()) {
        // Children are pushed before their parent, deepest first, and dropped only after all of
        // them went through. The node itself stays, ready for the next values of a reused group.
        for (std::size_t i = 0; i < children->size(); ++i)
            RETURN_IF_ERROR(flushGroup(spilled, children->child(i)));
        children->children().clear();
    }
    return spilled.pushSubtotal(group);
}

Status evaluateGroupValues(TotallerRecord& record, const DSGroupSubtotalInfo& info, const void*& value1,
                           const void*& value2)
{
    // A specified-order number of 2, in hundredths: the record is in no named group and keeps its own value.
    constexpr double ownGroupNumber = 200.0;
    // Cleared first, so a level without a condition field yields nulls.
    value1 = value2 = nullptr;
    if (RDFieldDefinition* field = info.getConditionField())
        RETURN_IF_ERROR(record.getValueBytesHinted(*field, value1, info.conditionFieldHint()));
    RDFieldDefinition* second = info.getSecondField();
    const bool isNumber =
        info.getConditionType() == ValueType::number || info.getConditionType() == ValueType::currency;
    // The second field is read only for the number 200. A record with 100 is placed by that number
    // alone, while two records with 200 are parted by their own values.
    if (second && value1 && isNumber && valueAs<double>(value1) == ownGroupNumber)
        RETURN_IF_ERROR(record.getValueBytesHinted(*second, value2, info.secondFieldHint()));
    return Status::ok;
}

} // namespace zentyr
