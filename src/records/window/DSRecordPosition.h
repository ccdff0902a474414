// Where a record window stood: the previous, current and next record with their group marks, and the counters
// behind the record-number and group-number fields. A page is formatted again from the same place by moving a window
// to the position that it had.
#pragma once

#include <cstdint>

namespace zentyr {

/// One record of a window, and the group marks that the walk gave it.
struct DSRecordPlace
{
    static constexpr std::uint32_t none = 0xFFFFFFFF;

    std::uint32_t recordNumber = none;
    bool groupSkip = false;
    std::uint16_t groupSkipLevel = 0;
    bool groupEnd = false;
    std::uint16_t groupEndLevel = 0;

    bool has() const { return recordNumber != none; }
    bool operator==(const DSRecordPlace&) const = default;
};

struct DSRecordPosition
{
    DSRecordPlace previous;
    DSRecordPlace current;
    DSRecordPlace next;
    std::uint32_t recordCounter = 0;
    std::uint32_t groupCounter = 0;

    /// No records, no marks, counters 0: a window moved to it starts at the first record that passes selection.
    void reset() { *this = {}; }
    bool operator==(const DSRecordPosition&) const = default;
};

} // namespace zentyr
