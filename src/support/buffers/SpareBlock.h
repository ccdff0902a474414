// SpareBlock keeps one block of memory of a fixed size that its last user gave up, for the next one: an object made and
// freed again and again (a page's stream window, a group's accessor for every record) then takes no memory from the
// heap, which would otherwise give a large block back to the system and take it again each time. It is one word,
// exchanged at once, so objects made and freed on several threads may share it. A static one lives as long as the
// process; its destructor frees what it holds.
//
//     static SpareBlock spare(sizeof(Thing));
//     void* Thing::operator new(std::size_t size) { return spare.take(size); }
//     void Thing::operator delete(void* block, std::size_t size) noexcept { spare.giveBack(block, size); }
#pragma once

#include <atomic>
#include <cstddef>

namespace zentyr {

class SpareBlock
{
public:
    explicit constexpr SpareBlock(std::size_t size) : m_size(size) {}
    SpareBlock(const SpareBlock&) = delete;
    SpareBlock& operator=(const SpareBlock&) = delete;
    ~SpareBlock();

    /// The kept block when `size` is the block's size and one is kept, or else one from the heap (std::bad_alloc
    /// when it has none).
    void* take(std::size_t size);
    /// Keeps a block that take gave, freeing the one kept before; a block of another size goes back to the heap.
    void giveBack(void* block, std::size_t size) noexcept;

private:
    const std::size_t m_size;
    std::atomic<void*> m_block{nullptr};
};

} // namespace zentyr
