#include "tests/harness/GuardPages.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t pageSize = 4096;
constexpr std::size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// Addresses are never used twice, so the arena is large. When it runs out, or when more blocks are live than the
// system can map, blocks come from the ordinary heap. A 32-bit program has 4 GiB of addresses at most, in pieces, and
// its arena is the largest free piece when the first guard begins, which is some 1.5 GiB; each try is a sixteenth
// smaller than the one before.
constexpr std::size_t mostArenaSize = sizeof(void*) >= 8 ? std::size_t{64} << 30 : std::size_t{3} << 30;
constexpr std::size_t leastArenaSize = std::size_t{256} << 20;
constexpr std::size_t arenaTryDivisor = 16;
constexpr int mostLiveBlocks = 20'000;

std::atomic<int> scopes;
std::atomic<int> pauses;
std::atomic<int> liveBlocks;
std::atomic<std::size_t> arenaUsed;
std::byte* arena;
std::size_t arenaSize;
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
    std::size_t offset = 0;
    if (!zentyr::test::GuardPages::takeArenaRange(arenaUsed, arenaSize, length, offset) ||
        !VirtualAlloc(arena + offset, length, MEM_COMMIT, PAGE_READWRITE))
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
    for (std::size_t size = mostArenaSize; !arena && size >= leastArenaSize; size -= size / arenaTryDivisor) {
        arena = static_cast<std::byte*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS));
        arenaSize = arena ? size : 0;
    }
    ++scopes;
}

zentyr::test::GuardPages::~GuardPages()
{
    --scopes;
}

zentyr::test::GuardPages::Pause::Pause()
{
    ++pauses;
}

zentyr::test::GuardPages::Pause::~Pause()
{
    --pauses;
}

void zentyr::test::GuardPages::limitBlocks(std::size_t bytes, void (*onLarger)(std::size_t requested))
{
    onLargerBlock = onLarger;
    largestBlock = bytes;
}

bool zentyr::test::GuardPages::takeArenaRange(std::atomic<std::size_t>& used, std::size_t size, std::size_t length,
                                              std::size_t& offset)
{
    // The used length never passes the arena's size: once the arena is full, every later block is refused without
    // moving it, where a count that went on growing would wrap round a 32-bit size_t after 4 GiB of blocks and give
    // offsets past the arena's end again.
    const std::size_t taken = length + pageSize;
    offset = used.load();
    do {
        if (taken < length || offset > size || taken > size - offset)
            return false;
    } while (!used.compare_exchange_weak(offset, offset + taken));
    return true;
}

double zentyr::test::GuardPages::arenaUsedFraction()
{
    return arena ? static_cast<double>(arenaUsed) / static_cast<double>(arenaSize) : 0.0;
}

void* operator new(std::size_t size)
{
    if (size > largestBlock) {
        if (auto* onLarger = onLargerBlock.load())
            onLarger(size);
        throw std::bad_alloc();
    }
    void* block = scopes > 0 && pauses == 0 ? allocateGuarded(size) : nullptr;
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
