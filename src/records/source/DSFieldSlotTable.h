// Where each field of a run lies in a data source's records, as the record buffers ask for it (DSFieldSlot). The
// report state lays the slots out; this table turns its places into slots once per field and keeps them, so that a
// record's field is found by its definition's address and never by a name. The data source owns one and empties it
// on every report change.
#pragma once

#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "records/saved/SavedRecordsHost.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

#include <unordered_map>

namespace zentyr {

class DSReportState;
class RDFieldDefinition;
class RDReportDefinition;

class DSFieldSlotTable
{
public:
    /// Forgets every slot and takes the counts of `state` (which may be null).
    void rebuild(const DSReportState* state, const RDReportDefinition& report);

    /// Null for a field without a slot.
    const DSFieldSlot* find(const RDFieldDefinition& field) const;
    const DSRecordSlotCounts& counts() const { return m_counts; }
    /// The fields whose values may lie beside the record, by list: texts long enough for a reference, and memos.
    std::span<const MemoField> memoFields(MemoList list) const { return m_memoFields[static_cast<std::size_t>(list)]; }
    /// The number of a memo or BLOB field among those of the record; none for another field.
    std::optional<std::uint16_t> memoIndexOf(const RDFieldDefinition& field) const;
    std::uint16_t memoCount() const { return static_cast<std::uint16_t>(m_memoFieldsInOrder.size()); }
    /// The memo or BLOB field of that number; null for none.
    const RDFieldDefinition* memoField(std::uint16_t index) const
    {
        return index < m_memoFieldsInOrder.size() ? m_memoFieldsInOrder[index] : nullptr;
    }

private:
    void listLongValueFields(const DSReportState& state);

    const DSReportState* m_state = nullptr;
    DSRecordSlotCounts m_counts;
    mutable std::unordered_map<const RDFieldDefinition*, DSFieldSlot> m_slots;
    std::array<std::vector<MemoField>, 3> m_memoFields;
    std::unordered_map<const RDFieldDefinition*, std::uint16_t> m_memoIndexes;
    std::vector<const RDFieldDefinition*> m_memoFieldsInOrder;
};

} // namespace zentyr
