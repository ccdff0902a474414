// Where a record buffer's stored block or computed values stand, for a writer that writes into the same buffer again
// and again: what it wrote is still there while the mark is the one it saw after writing it.
#pragma once

#include <cstdint>

namespace zentyr {

/// The buffer's own number, which no other buffer of the process has, and a count that moves at every change. Packed
/// to four bytes: a record window holds one, and on 32 bits a record window must keep the four-byte alignment that it
/// has always had (with eight, conditional formats evaluated over a record window fail their alignment checks).
#pragma pack(push, 4)
struct RecordBufferMark
{
    std::uint64_t buffer = 0;
    std::uint64_t changes = 0;
    bool operator==(const RecordBufferMark&) const = default;
};
#pragma pack(pop)

} // namespace zentyr
