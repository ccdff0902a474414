#include "tests/harness/GuardPages.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t pageSize = 4096;
constexpr std::size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// Addresses are never used twice, so the arena is large. When it runs out, or when more blocks are live than the
// system can map, blocks come from the ordinary heap. A 32-bit program has 4 GiB of addresses at most, and 64 GiB
// would not even be a size_t there.
constexpr std::size_t arenaSize = sizeof(void*) >= 8 ? std::size_t{64} << 30 : std::size_t{1} << 30;
constexpr int mostLiveBlocks = 20'000;

std::atomic<int> scopes;
std::atomic<int> liveBlocks;
std::atomic<std::size_t> arenaUsed;
std::byte* arena;
std::atomic<std::size_t> largestBlock = SIZE_MAX;
std::atomic<void (*)(std::size_t)> onLargerBlock;

constexpr std::size_t roundUp(std::size_t size, std::size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

// A block's pages start with their own length; the block lies at their end.
void* allocateGuarded(std::size_t size)
{
    if (!arena || size > arenaSize || liveBlocks >= mostLiveBlocks)
        return nullptr;
    const std::size_t blockSize = roundUp(size ? size : 1, alignment);
    const std::size_t length = roundUp(blockSize + alignment, pageSize);
    const std::size_t offset = arenaUsed.fetch_add(length + pageSize);
    if (offset + length >= arenaSize || !VirtualAlloc(arena + offset, length, MEM_COMMIT, PAGE_READWRITE))
        return nullptr;
    ++liveBlocks;
    *reinterpret_cast<std::size_t*>(arena + offset) = length;
    return arena + offset + length - blockSize;
}

void release(void* block)
{
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(block) - reinterpret_cast<std::uintptr_t>(arena);
    if (!arena || offset >= arenaSize) {
        std::free(block);
        return;
    }
    std::byte* pages = arena + (offset - alignment) / pageSize * pageSize;
    VirtualFree(pages, *reinterpret_cast<std::size_t*>(pages), MEM_DECOMMIT);
    --liveBlocks;
}

} // namespace

zentyr::test::GuardPages::GuardPages()
{
    if (!arena)
        arena = static_cast<std::byte*>(VirtualAlloc(nullptr, arenaSize, MEM_RESERVE, PAGE_NOACCESS));
    ++scopes;
}

zentyr::test::GuardPages::~GuardPages()
{
    --scopes;
}

void zentyr::test::GuardPages::limitBlocks(std::size_t bytes, void (*onLarger)(std::size_t requested))
{
    onLargerBlock = onLarger;
    largestBlock = bytes;
}

double zentyr::test::GuardPages::arenaUsedFraction()
{
    return static_cast<double>(arenaUsed) / static_cast<double>(arenaSize);
}

void* operator new(std::size_t size)
{
    if (size > largestBlock) {
        if (auto* onLarger = onLargerBlock.load())
            onLarger(size);
        throw std::bad_alloc();
    }
    void* block = scopes > 0 ? allocateGuarded(size) : nullptr;
    if (!block)
        block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}
