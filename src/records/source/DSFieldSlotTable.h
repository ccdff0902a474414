// Where each field of a run lies in a data source's records, as the record buffers ask for it (DSFieldSlot). The
// report state lays the slots out; this table turns its places into slots once per field and keeps them, so that a
// record's field is found by its definition's address and never by a name. The data source owns one and empties it
// on every report change.
#pragma once

#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSRecordSlotCounts.h"
#include "records/saved/SavedRecordsHost.h"

#include <array>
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

private:
    void listLongValueFields(const DSReportState& state);

    const DSReportState* m_state = nullptr;
    DSRecordSlotCounts m_counts;
    mutable std::unordered_map<const RDFieldDefinition*, DSFieldSlot> m_slots;
    std::array<std::vector<MemoField>, 3> m_memoFields;
};

} // namespace zentyr
