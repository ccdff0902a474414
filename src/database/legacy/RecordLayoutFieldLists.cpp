#include "database/legacy/RecordLayoutFieldLists.h"

#include "fields/RDFieldDefinition.h"
#include "records/state/DSStateItem.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <new>

namespace zentyr {
namespace {

/// The bytes that a value of the field takes in that part of the record.
std::uint32_t widthIn(RecordLayoutList list, ValueType type, std::uint32_t length)
{
    const bool isText = type == ValueType::string;
    switch (list) {
    case RecordLayoutList::databaseFields:
        // Memos and BLOBs keep only their number in the record.
        if (type == ValueType::persistentMemo || type == ValueType::blob)
            return sizeof(std::uint32_t);
        return isText ? std::min(length, RecordLayoutFieldLists::longestText) : length;
    case RecordLayoutList::recurringFormulas:
        return isText ? std::min(length, RecordLayoutFieldLists::longestText) : length;
    default: return length;
    }
}

} // namespace

bool RecordLayoutFieldEntry::isLessThan(const CSSortableObject& other) const
{
    return m_fieldNumber < other.sortKey();
}

void RecordLayoutFieldLists::release()
{
    if (m_referenceCount.fetch_sub(1) == 1)
        delete this;
}

Status RecordLayoutFieldLists::add(RecordLayoutList list, const DSFieldSlotItem& field)
{
    const RDFieldDefinition* definition = field.getField();
    const ValueType type = definition ? definition->getValueType() : ValueType::unknown;
    const auto length = static_cast<std::uint32_t>(std::max(definition ? definition->getLength() : 0, 0));
    auto& entries = m_lists[static_cast<std::size_t>(list)];
    try {
        auto made =
            std::make_unique<RecordLayoutFieldEntry>(type, field, widthIn(list, type, length), field.getIndex());
        const auto place = std::ranges::upper_bound(
            entries, *made, [](const auto& left, const auto& right) { return left.isLessThan(right); },
            [](const std::unique_ptr<RecordLayoutFieldEntry>& each) -> const RecordLayoutFieldEntry& { return *each; });
        entries.insert(place, std::move(made));
    } catch (const std::bad_alloc&) {
        return reportError(Status::memoryFull);
    }
    return Status::ok;
}

const RecordLayoutFieldEntry* RecordLayoutFieldLists::entry(RecordLayoutList list, std::uint16_t index) const
{
    const auto& entries = m_lists[static_cast<std::size_t>(list)];
    return index < entries.size() ? entries[index].get() : nullptr;
}

void RecordLayoutFieldLists::removeDatabaseField(const DSFieldSlotItem& field)
{
    auto& entries = m_lists[static_cast<std::size_t>(RecordLayoutList::databaseFields)];
    const auto found = std::ranges::find_if(entries, [&field](const auto& each) { return &each->field() == &field; });
    if (found != entries.end())
        entries.erase(found);
}

std::span<std::uint8_t> RecordLayoutFieldLists::workBuffer(std::vector<std::uint8_t>& buffer, std::size_t size)
{
    if (buffer.size() < size)
        buffer.resize(size);
    return buffer;
}

} // namespace zentyr
