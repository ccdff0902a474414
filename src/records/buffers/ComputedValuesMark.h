// Where a record buffer's computed values stand, for a writer that stores the same values into a record several times.
#pragma once

#include <cstdint>

namespace zentyr {

/// Changes whenever a buffer's computed value may have changed (stored, made null, dropped, taken over from another
/// record, put back from a snapshot, or its state set back), and differs between buffers: a writer knows that what it
/// stored is still there while the mark is the one it saw after storing it.
struct ComputedValuesMark
{
    std::uint64_t buffer = 0;
    std::uint64_t changes = 0;
    bool operator==(const ComputedValuesMark&) const = default;
};

} // namespace zentyr
