// Where one field's value lives in the records of one data source. The data source's first-pass analysis gives every
// field that a run uses one slot, and the record buffers read the field through it: no name is looked up per record.
#pragma once

#include <cstdint>

namespace zentyr {

class RDFieldDefinition;

/// Where the value lives.
enum class FieldSlotKind : std::uint16_t {
    sourceLevel = 0, ///< once per data source, in its DSDataSourceRecord
    stored = 1,      ///< in the record's stored blocks: database fields, formulas computed while reading, memos
    computed = 2,    ///< in the record buffer's computed block: print-time formulas, summaries, group names, specials
};

struct DSFieldSlot
{
    RDFieldDefinition* field = nullptr;
    FieldSlotKind kind = FieldSlotKind::stored;
    /// Among the slots of its kind.
    std::uint16_t index = 0;
    /// The field's bit in its stored block's presence bitmap.
    std::uint16_t nullBit = 0;
    /// Of the value in its stored block (or, for a computed field that is not a summary, in the computed block).
    std::uint32_t recordOffset = 0;
    /// Among the memo and BLOB fields.
    std::uint16_t memoIndex = 0;

    // Summaries only.

    /// The value also arrives in the stored block, from a grouping done by the server.
    bool isServerSummary = false;
    std::uint16_t storedIndex = 0;
    std::uint32_t computedOffset = 0;

    bool operator==(const DSFieldSlot&) const = default;
};

} // namespace zentyr
