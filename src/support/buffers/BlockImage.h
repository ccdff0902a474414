// The byte image of one block of a block buffer, as it lies in a spill region or, compressed, in a report file.
//
// All values are little-endian:
//
//     0   u16  region kind
//     2   u32  count of items
//     6   u32  item size
//     10  u32  capacity of the block
//     14  u32  index count: the count when the block has an index table, else 0
//     18  u16  for each item, its slot; zeros when there is no index table
//         the items, in slot order
//
// In a spill region the item size is the size at which the items follow, so a scan can always find the next image. In
// a saved image it is their size before compaction, and the block's description gives the compacted size.
#pragma once

#include "support/buffers/RegionKind.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentyr {

#pragma pack(push, 2)
struct BlockImageHeader
{
    RegionKind regionKind = RegionKind::none;
    std::uint32_t count = 0;
    std::uint32_t itemSize = 0;
    std::uint32_t capacity = 0;
    std::uint32_t indexCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(BlockImageHeader) == 18);

/// Maps the index of an item to its slot in the block. Empty when the two are the same.
using IndexTable = std::vector<std::uint16_t>;

/// The size of a whole image.
constexpr std::uint64_t blockImageSize(std::uint32_t count, std::uint32_t itemSize)
{
    return sizeof(BlockImageHeader) + std::uint64_t{count} * (sizeof(IndexTable::value_type) + std::uint64_t{itemSize});
}

/// Where the items begin in an image.
constexpr std::uint32_t blockImageItemsOffset(std::uint32_t count)
{
    return static_cast<std::uint32_t>(blockImageSize(count, 0));
}

/// Whether an image is streamed with the unused ends of its text fields or without them.
enum class ImageForm { full, compacted };

/// How far the streaming of a block's or a buffer's image has come. Start with a fresh one, or with `cursor = {}`.
struct ImageCursor
{
    std::uint32_t block = 0;
    std::size_t position = 0;
    /// The image of the current block, made when its first byte is asked for.
    std::vector<std::byte> image;

    void nextBlock()
    {
        ++block;
        position = 0;
        image.clear();
    }
};

} // namespace zentyr
