// Which fields of a data source's records have values that may lie beside the record: texts too long for their
// slot, and memo and BLOB values, which the saved records keep in their spilled-field store; and where the records'
// texts lie, which the saved batches need to compact their records on file. The report state lays the slots out; this
// table lists those fields once per report change, so that the saved records and the record buffers never look a
// field up by name. The data source owns one.
#pragma once

#include "records/saved/SavedRecordsHost.h"

#include <array>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace zentyr {

class DSReportState;
class RDFieldDefinition;

class DSFieldSlotTable
{
public:
    /// Forgets every field and lists those of `state` (which may be null).
    void rebuild(const DSReportState* state);

    /// The fields whose values may lie beside the record, by list.
    std::span<const MemoField> memoFields(MemoList list) const { return m_memoFields[static_cast<std::size_t>(list)]; }
    /// The number of a memo or BLOB field among those of the record, in the record's order; none for another field.
    std::optional<std::uint16_t> memoIndexOf(const RDFieldDefinition& field) const;
    /// The text slots of the database or of the formula record.
    std::span<const ItemField> textFields(RegionKind records) const
    {
        return m_textFields[records == RegionKind::formulaRecords ? 1 : 0];
    }
    std::uint16_t memoCount() const { return static_cast<std::uint16_t>(m_memoFieldsInOrder.size()); }
    /// The memo or BLOB field of that number; null for none.
    const RDFieldDefinition* memoField(std::uint16_t index) const
    {
        return index < m_memoFieldsInOrder.size() ? m_memoFieldsInOrder[index] : nullptr;
    }

private:
    std::array<std::vector<MemoField>, 3> m_memoFields;
    std::array<std::vector<ItemField>, 2> m_textFields;
    std::unordered_map<const RDFieldDefinition*, std::uint16_t> m_memoIndexes;
    std::vector<const RDFieldDefinition*> m_memoFieldsInOrder;
};

} // namespace zentyr
