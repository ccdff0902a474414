/*
 * Places each record in a group of one level, hands it on to that group, and later tells which
 * group holds a given record number. Records in arrival order are compared with the last group
 * only; other records go through a map of exact bytes and a set ordered by value until sealOrder
 * puts the children in group order. The binary searches rely on that order, so sealing comes
 * before any lookup. With a spilling partner the node keeps one open child, which is flushed and
 * then reused for the next values.
 */
#include "totals/totallers/DSSubgroupNode.h"

#include "support/errors/ErrorChain.h"
#include "totals/spill/DSSpilledTotaller.h"
#include "totals/totallers/GroupSelection.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The exact bytes of a record's group values, so that a value seen before finds its group with no comparison.
std::string exactKey(const DSGroupSubtotalInfo& info, const void* value1, const void* value2)
{
    // Each value is preceded by its size. Without it the texts "ab" and "c" would give the same
    // key as "a" and "bc". The types are left out because they are the same for every key of one
    // node.
    std::string key;
    const auto append = [&](ValueType type, const void* bytes) {
        const std::size_t size = bytes ? valueSize(type, bytes) : 0;
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        if (size != 0)
            key.append(static_cast<const char*>(bytes), size);
    };
    append(info.getConditionType(), value1);
    append(info.getSecondType(), value2);
    return key;
}

} // namespace

bool DSSubgroupNode::ByValue::operator()(const DSGroupSubtotaller* a, const DSGroupSubtotaller* b) const
{
    // The comparison reads the values the groups hold, so they must not change while the groups
    // are in m_byValue. DSGroupSubtotaller::finish may null them, which is why the set is emptied
    // by sealOrder before the children are finished.
    return a->compareWithKey(b->getValue1().get(), b->getValue2().get()) < 0;
}

bool DSSubgroupNode::ByValue::operator()(const DSGroupSubtotaller* a, const GroupKey& b) const
{
    return a->compareWithKey(b.value1, b.value2) < 0;
}

bool DSSubgroupNode::ByValue::operator()(const GroupKey& a, const DSGroupSubtotaller* b) const
{
    // compareWithKey has the group on its left side, so "key before group" is asked as "group
    // after key", with the sign turned round.
    return b->compareWithKey(a.value1, a.value2) > 0;
}

DSSubgroupNode::DSSubgroupNode(DSTotaller& totaller, const DSGroupSubtotalInfo& info, DSSubtotaller& owner)
    : m_totaller(totaller), m_info(info), m_owner(&owner)
{}

DSSubgroupNode::~DSSubgroupNode() = default;

std::uint32_t DSSubgroupNode::indexOf(const DSGroupSubtotaller& group) const
{
    // Compares addresses, not values, and walks all children in the worst case.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == &group)
            return static_cast<std::uint32_t>(i);
    return noIndex;
}

Status DSSubgroupNode::addRecord(TotallerRecord& record, DSSubtotaller& owner)
{
    // A level that is fed no records of its own, and whose records the totaller gathers, needs no
    // values read: everything goes to one group.
    const std::uint16_t level = m_info.getLevel();
    if (!m_info.takesRecords() && m_totaller.levelGathersAllRecords(level))
        return addToGatheringGroup(record, owner);
    DSGroupSubtotaller* group = nullptr;
    // The index stays noIndex while records are gathered by value, as places are not final until
    // sealOrder. The group uses its index only when the level keeps the original order, and such a
    // level never gathers.
    std::uint32_t index = noIndex;
    bool isNew = false;
    const bool joinsLast = joinsLastRecordsGroup(record);
    if (joinsLast) {
        index = static_cast<std::uint32_t>(m_children.size() - 1);
        group = m_children.back().get();
    } else {
        RETURN_IF_ERROR(findOrMakeChild(record, owner, group, index, isNew));
    }
    m_lastHit = index;
    RETURN_IF_ERROR(group->addRecord(record, index, isNew));
    // Only a record that joined the open group by its comparison vouches for the next one of the same bytes: a new
    // group is not compared with the values that made it.
    const bool vouches =
        (joinsLast || (m_lastRecord.readable && !isNew)) && !m_children.empty() && group == m_children.back().get();
    // For three records of value A, the first makes the group and vouches for nothing, the second
    // is compared, joins and vouches, and the third joins by its bytes alone.
    m_lastRecord.group = vouches ? group : nullptr;
    // Both counts are taken after the record was added. If the group gains records or the node
    // gains groups by another way, they no longer agree and the next record is compared in full.
    m_lastRecord.groupRecords = group->getRecordCount();
    m_lastRecord.groups = m_children.size();
    return Status::ok;
}

bool DSSubgroupNode::joinsLastRecordsGroup(TotallerRecord& record)
{
    const auto inTypes = [](ValueType type) {
        // A boolean group's condition may part equal values, and its group may take the value of its last record.
        return type != ValueType::boolean;
    };
    RDFieldDefinition* first = m_info.getConditionField();
    RDFieldDefinition* second = m_info.getSecondField();
    LastRecordBytes& last = m_lastRecord;
    // The records' values as their blocks hold them; the groups' own are not read unless they differ.
    if (last.group && !m_children.empty() && m_children.back().get() == last.group &&
        last.groups == m_children.size() && last.group->getRecordCount() == last.groupRecords &&
        record.holdsStoredBytes(*first, m_info.conditionFieldHint(), last.value1) &&
        (!second || record.holdsStoredBytes(*second, m_info.secondFieldHint(), last.value2)))
        return true;
    // The shortcut did not apply, so the group is dropped here; addRecord sets it again if the
    // record turns out to join the open group.
    last.group = nullptr;
    const bool inArrivalOrder = m_totaller.recordsInGroupOrder() || m_info.keepsOriginalOrder();
    std::span<const std::byte> bytes1;
    std::span<const std::byte> bytes2;
    // When any part of this fails, value1 and value2 may still hold the bytes of an earlier
    // record. That does no harm, since without readable addRecord leaves the group null and the
    // bytes are not consulted.
    last.readable = inArrivalOrder && first && inTypes(m_info.getConditionType()) &&
                    (!second || inTypes(m_info.getSecondType())) &&
                    record.storedBytesAsTheyLie(*first, m_info.conditionFieldHint(), bytes1) &&
                    (!second || record.storedBytesAsTheyLie(*second, m_info.secondFieldHint(), bytes2));
    if (last.readable) {
        // The spans only point at the bytes, so these are copied to be there for the comparison
        // with the next record.
        last.value1.assign(bytes1.begin(), bytes1.end());
        last.value2.assign(bytes2.begin(), bytes2.end());
    }
    return false;
}

Status DSSubgroupNode::addToGatheringGroup(TotallerRecord& record, DSSubtotaller& owner)
{
    bool isNew = false;
    if (m_children.empty()) {
        // The one group of this level has null values, as nothing tells its records apart.
        auto group = std::make_unique<DSMergedGroupSubtotaller>(*this, nullptr, nullptr, true);
        RETURN_IF_ERROR(group->init(m_totaller));
        group->setFirstPosition(owner.getFirstPosition());
        group->setFirstRecordNumber(owner.getFirstPosition());
        group->addRange(owner.getFirstPosition(), 1);
        m_children.push_back(std::move(group));
        m_totaller.countSubtotaller(m_info.getLevel());
        isNew = true;
    } else {
        auto& group = static_cast<DSMergedGroupSubtotaller&>(*m_children[0]);
        // The range is added before the record, so the count is still the number of earlier
        // records. With an owner at position 10, the first record gives the range 10 of length 1,
        // and the second adds 11, which addRange joins into 10 of length 2.
        group.addRange(group.getRecordCount() + owner.getFirstPosition(), 1);
    }
    m_lastHit = 0;
    return m_children[0]->addRecord(record, 0, isNew);
}

Status DSSubgroupNode::findOrMakeChild(TotallerRecord& record, DSSubtotaller& owner, DSGroupSubtotaller*& group,
                                       std::uint32_t& index, bool& isNew)
{
    const void* value1 = nullptr;
    const void* value2 = nullptr;
    RETURN_IF_ERROR(evaluateGroupValues(record, m_info, value1, value2));

    const bool inArrivalOrder = m_totaller.recordsInGroupOrder() || m_info.keepsOriginalOrder();
    std::uint32_t insertAt = static_cast<std::uint32_t>(m_children.size());
    if (!inArrivalOrder) {
        // Records in no order: a value seen before finds its group by its bytes alone, and a new one by a search of
        // the groups in order, so that each distinct value is compared about log n times in all.
        // Until the node is sealed its children are in arrival order, so they are known by pointer, not by index.
        m_isGathering = true;
        std::string key = exactKey(m_info, value1, value2);
        // The most frequent case: the same bytes were seen before, and no value is compared.
        if (const auto known = m_exactValues.find(key); known != m_exactValues.end()) {
            group = known->second;
            return Status::ok;
        }
        // Values of different bytes can still compare as equal under the report's order. The
        // second spelling is then entered for the same group, so that it too is found by its bytes
        // next time.
        if (const auto found = m_byValue.find(GroupKey{value1, value2}); found != m_byValue.end()) {
            group = *found;
            m_exactValues.emplace(std::move(key), group);
            return Status::ok;
        }
        RETURN_IF_ERROR(makeChild(value1, value2, owner, insertAt, record));
        group = m_children.back().get();
        // The raw pointers in the set and the map stay valid while m_children grows, because the
        // vector moves the owning pointers and not the groups.
        m_byValue.insert(group);
        m_exactValues.emplace(std::move(key), group);
        isNew = true;
        return Status::ok;
    }

    if (!m_children.empty()) {
        DSGroupSubtotaller& last = *m_children.back();
        // Only the last group is looked at, so a value that comes back later opens a new group: A,
        // A, B, A gives three groups.
        if (last.compareWithKey(value1, value2) == 0) {
            if (m_info.keepsOriginalOrder() && m_info.getConditionType() == ValueType::boolean)
                last.setValue1(value1);
            index = static_cast<std::uint32_t>(m_children.size() - 1);
            group = &last;
            return Status::ok;
        }
        // The group just left gets no more records. Its descendants are finished first, as
        // finish(true) merges their values into the groups above, which must happen before those
        // are closed themselves.
        if (m_totaller.finishesGroupsEarly()) {
            if (DSSubgroupNode* grandchildren = last.getChildren())
                RETURN_IF_ERROR(grandchildren->finishLastChain());
            RETURN_IF_ERROR(last.finish(true));
        }
    }
    if (m_totaller.getPartner() && !m_children.empty()) {
        // The spilled partner keeps the finished group: this node holds only the open one.
        DSGroupSubtotaller& last = *m_children.back();
        // The flush must come before the reset, which overwrites the values and sets the count to
        // zero. It also empties the group's own node, so the reused group starts without children.
        RETURN_IF_ERROR(flushGroup(static_cast<DSSpilledTotaller&>(*m_totaller.getPartner()), last));
        last.resetForValues(value1, value2);
        if (m_info.buildsHierarchy() || m_info.isHierarchical())
            RETURN_IF_ERROR(readHierarchyValues(record, last));
        // The object is reused, but it stands for a further group and is counted as one.
        m_totaller.countSubtotaller(m_info.getLevel());
        index = 0;
        group = &last;
        isNew = true;
        return Status::ok;
    }
    RETURN_IF_ERROR(makeChild(value1, value2, owner, insertAt, record));
    index = insertAt;
    group = m_children[index].get();
    isNew = true;
    return Status::ok;
}

Status DSSubgroupNode::readHierarchyValues(TotallerRecord& record, DSGroupSubtotaller& group)
{
    HierarchyRecord& hierarchy = group.ensureHierarchy();
    const void* bytes = nullptr;
    // Either field may be missing; the matching id is then left as it was.
    if (RDFieldDefinition* parent = m_info.getHierarchyParentField()) {
        RETURN_IF_ERROR(record.getValueBytes(*parent, bytes));
        hierarchy.parentId.assign(parent->getValueType(), bytes);
    }
    if (RDFieldDefinition* id = m_info.getHierarchyIdField()) {
        RETURN_IF_ERROR(record.getValueBytes(*id, bytes));
        hierarchy.id.assign(id->getValueType(), bytes);
    }
    return Status::ok;
}

Status DSSubgroupNode::makeChild(const void* key1, const void* key2, DSSubtotaller& owner, std::uint32_t insertAt,
                                 TotallerRecord& record)
{
    auto group = std::make_unique<DSGroupSubtotaller>(*this, key1, key2);
    // The group is set up completely before it enters m_children, so a failure leaves the children
    // and the totaller's count as they were.
    RETURN_IF_ERROR(group->init(m_totaller));
    if (m_totaller.recordsInGroupOrder() || m_info.keepsOriginalOrder()) {
        if (m_children.empty()) {
            group->setFirstPosition(owner.getFirstPosition());
            group->setFirstRecordNumber(owner.getFirstPosition());
        } else {
            const DSGroupSubtotaller& last = *m_children.back();
            // A last group at position 40 with 5 records puts the new one at 45. Groups gathered
            // in no order get no positions here; numberGroups gives them after sealing.
            group->setFirstPosition(last.getFirstPosition() + last.getRecordCount());
            group->setFirstRecordNumber(last.getFirstPosition() + last.getRecordCount());
        }
    }
    if (m_info.isHierarchical())
        RETURN_IF_ERROR(readHierarchyValues(record, *group));
    m_children.insert(m_children.begin() + insertAt, std::move(group));
    m_totaller.countSubtotaller(m_info.getLevel());
    return Status::ok;
}

std::uint32_t DSSubgroupNode::findChildByValue(const void* key1, const void* key2, std::uint32_t& insertAt)
{
    std::uint32_t low = 0;
    auto high = static_cast<std::uint32_t>(m_children.size());
    // The last hit is a first guess only; when it is out of range the search starts in the middle.
    std::uint32_t probe = m_lastHit < high ? m_lastHit : high / 2;
    if (m_totaller.getPartner())
        probe = 0;
    while (low < high) {
        // With children 10, 20 and 30 and no last hit, key 25 is compared with 20, then with 30.
        // The search ends with insertAt 2 and noIndex.
        const int order = m_children[probe]->compareWithKey(key1, key2);
        if (order == 0) {
            m_lastHit = probe;
            insertAt = probe;
            return probe;
        }
        if (order < 0)
            low = probe + 1;
        else
            high = probe;
        probe = low + (high - low) / 2;
    }
    insertAt = low;
    return noIndex;
}

std::uint32_t DSSubgroupNode::findChildByRecord(std::uint32_t recordNumber, GroupLookup lookup)
{
    const auto count = static_cast<std::uint32_t>(m_children.size());
    if (m_totaller.getPartner())
        return count != 0 && m_children[0]->holdsRecordNumber(recordNumber) ? 0 : noIndex;
    // An ordered lookup expects record numbers to be asked for in sequence, so it tries the last
    // hit and then its neighbour before searching. A plain lookup neither uses nor moves
    // m_lastHit.
    if (lookup == GroupLookup::ordered && m_lastHit < count) {
        const DSGroupSubtotaller& hit = *m_children[m_lastHit];
        if (hit.holdsRecordNumber(recordNumber))
            return m_lastHit;
        // If the hit starts at record 10 and holds 5, record 15 is the first one past it and is
        // looked for in the next child.
        if (recordNumber == hit.getFirstRecordNumber() + hit.getRecordCount() && m_lastHit + 1 < count &&
            m_children[m_lastHit + 1]->holdsRecordNumber(recordNumber))
            return ++m_lastHit;
    }
    const bool rangesOutOfOrder = m_info.hasSortSummaries() || m_owner->isOthers() || m_info.isHierarchical();
    if (lookup == GroupLookup::plain && rangesOutOfOrder) {
        // The first record numbers need not ascend here, so a binary search could miss the child.
        // An Others child takes any number that reaches it, whatever range it holds.
        for (std::uint32_t i = 0; i < count; ++i)
            if (m_children[i]->holdsRecordNumber(recordNumber) || m_children[i]->isOthers())
                return i;
        return noIndex;
    }
    std::uint32_t low = 0;
    std::uint32_t high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const DSGroupSubtotaller& group = *m_children[middle];
        if (group.holdsRecordNumber(recordNumber)) {
            if (lookup == GroupLookup::ordered)
                m_lastHit = middle;
            return middle;
        }
        if (recordNumber < group.getFirstRecordNumber())
            high = middle;
        else
            low = middle + 1;
    }
    return noIndex;
}

Status DSSubgroupNode::getRecordGroupInfo(std::uint32_t recordNumber, RecordGroupInfo& info)
{
    const std::uint32_t index = findChildByRecord(recordNumber, GroupLookup::ordered);
    if (index == noIndex)
        return m_totaller.getPartner() ? Status::ok : Status::notSupported; // the partner holds the finished groups
    DSGroupSubtotaller& group = *m_children[index];
    // The groups below fill in the position and their own marks first; this level then adds its
    // begin and end.
    RETURN_IF_ERROR(group.getRecordGroupInfo(recordNumber, info));
    // The records of an Others group are marked at every level below it too, as the spilled levels mark them.
    if (group.isOthers())
        markOthersRecord(m_info, info);
    const std::uint16_t level = m_info.getLevel();
    if (recordNumber == group.getFirstRecordNumber())
        info.setBegin(level);
    // With a partner the group may still be growing, so its last record so far is not marked as
    // the end. Otherwise a group from 10 with 5 records ends at 14.
    if (recordNumber == group.getFirstRecordNumber() + group.getRecordCount() - 1 && !m_totaller.getPartner())
        info.setEnd(level);
    return Status::ok;
}

bool DSSubgroupNode::hasNextGroup(std::uint32_t recordNumber, std::uint16_t level)
{
    const std::uint32_t index = findChildByRecord(recordNumber, GroupLookup::ordered);
    if (index == noIndex)
        return m_totaller.getPartner() != nullptr;
    // A following child settles the question at this node's own level; for a deeper level it is
    // passed down to the group that holds the record.
    if (level == m_info.getLevel())
        return index + 1 < m_children.size();
    return m_children[index]->hasNextGroup(recordNumber, level);
}

Status DSSubgroupNode::finishLastChain()
{
    if (m_children.empty())
        return Status::ok;
    DSGroupSubtotaller& last = *m_children.back();
    // Deepest first, since each finish(true) merges upward into groups that are closed after it.
    if (DSSubgroupNode* children = last.getChildren())
        RETURN_IF_ERROR(children->finishLastChain());
    return last.finish(true);
}

void DSSubgroupNode::sealOrder()
{
    // A node that gathered nothing is in order already, so a second call changes nothing either.
    if (!m_isGathering)
        return;
    std::vector<std::unique_ptr<DSGroupSubtotaller>> ordered;
    ordered.reserve(m_children.size());
    // m_byValue gives plain pointers in group order, while ownership sits in m_children. This maps
    // each group back to its place: for arrivals C, A, B the places 1, 2, 0 are moved out in turn.
    std::unordered_map<const DSGroupSubtotaller*, std::size_t> places;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        places.emplace(m_children[i].get(), i);
    for (DSGroupSubtotaller* group : m_byValue)
        ordered.push_back(std::move(m_children[places[group]]));
    m_children = std::move(ordered);
    m_byValue.clear();
    m_exactValues.clear();
    m_isGathering = false;
    // The index meant a place in the old order.
    m_lastHit = noIndex;
}

} // namespace zentyr
