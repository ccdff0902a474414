// The heap behind the server's `new` and `delete`, for blocks that are measured or resized in place.
//
// It is the process heap: the first allocation is made under the loader lock, where no other allocator could be loaded
// safely. Nothing here throws; a request that cannot be met gives null and leaves the given block as it was.
#pragma once

#include <cstddef>

namespace zentyr {

void* heapAlloc(std::size_t size) noexcept;
void* heapAllocZeroed(std::size_t count, std::size_t elementSize) noexcept;

/// The block may move. A null block gives null, not a new block.
void* heapRealloc(void* block, std::size_t size) noexcept;

/// Resizes the block where it is.
void* heapExpand(void* block, std::size_t size) noexcept;

/// The usable size, which is at least the size asked for.
std::size_t heapSize(const void* block) noexcept;

bool heapFree(void* block) noexcept;

} // namespace zentyr
