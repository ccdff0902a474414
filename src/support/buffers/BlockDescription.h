// What a report file records about one block of saved data, so that the block can be found and read on first use.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <vector>

namespace zentyr {

class CSFileBase;
class CSRecordStream;

/// Where some compressed bytes lie.
struct CompressedRange
{
    /// Not owned, and not stored: whoever reads a description binds it to its streams.
    CSFileBase* file = nullptr;
    std::uint32_t position = 0;
    std::uint32_t size = 0;
};

struct BlockDescription
{
    std::uint32_t count = 0;
    std::uint32_t compactedItemSize = 0;
    /// The block's image.
    CompressedRange source;
    /// See ItemCompaction::storedMoves.
    std::vector<std::uint32_t> compactionMoves;
    /// The strings of a block of records that were too long for their slots.
    CompressedRange longValues;
    bool hasLongValues = false;
};

Status writeBlockDescription(CSRecordStream& stream, const BlockDescription& description);

/// Reads the next record, which must be a description.
Status readBlockDescription(CSRecordStream& stream, BlockDescription& description);

} // namespace zentyr
