/*
 * Passes requests to the process heap, so a block from either allocating function suits all the
 * others; those that take a block answer for null themselves.
 */
#include "support/system/ModuleHeap.h"

#include <windows.h>

#include <limits>

namespace zentyr {

void* heapAlloc(std::size_t size) noexcept
{
    return HeapAlloc(GetProcessHeap(), 0, size);
}

void* heapAllocZeroed(std::size_t count, std::size_t elementSize) noexcept
{
    // A wrapped product would give too small a block: in 32 bits, 0x40000001 elements of 4 bytes
    // come to 4.
    if (elementSize != 0 && count > std::numeric_limits<std::size_t>::max() / elementSize)
        return nullptr;
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, count * elementSize);
}

void* heapRealloc(void* block, std::size_t size) noexcept
{
    // Bytes gained are not zeroed, even for a block from heapAllocZeroed.
    return block ? HeapReAlloc(GetProcessHeap(), 0, block, size) : nullptr;
}

void* heapExpand(void* block, std::size_t size) noexcept
{
    return block ? HeapReAlloc(GetProcessHeap(), HEAP_REALLOC_IN_PLACE_ONLY, block, size) : nullptr;
}

std::size_t heapSize(const void* block) noexcept
{
    return block ? HeapSize(GetProcessHeap(), 0, block) : 0;
}

bool heapFree(void* block) noexcept
{
    return !block || HeapFree(GetProcessHeap(), 0, block);
}

} // namespace zentyr
