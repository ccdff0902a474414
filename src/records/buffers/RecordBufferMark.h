// Where a record buffer's stored block or computed values stand, for a writer that writes into the same buffer again
// and again: what it wrote is still there while the mark is the one it saw after writing it.
#pragma once

#include <cstdint>

namespace zentyr {

/// The buffer's own number, which no other buffer of the process has, and a count that moves at every change.
struct RecordBufferMark
{
    std::uint64_t buffer = 0;
    std::uint64_t changes = 0;
    bool operator==(const RecordBufferMark&) const = default;
};

} // namespace zentyr
