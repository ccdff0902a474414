/*
 * Passes one block from giveBack to a later take by atomic exchange, and falls back on the heap.
 */
#include "support/buffers/SpareBlock.h"

#include <new>

namespace zentyr {

SpareBlock::~SpareBlock()
{
    ::operator delete(m_block.exchange(nullptr));
}

void* SpareBlock::take(std::size_t size)
{
    if (size == m_size)
        if (void* const kept = m_block.exchange(nullptr))
            return kept;
    return ::operator new(size);
}

void SpareBlock::giveBack(void* block, std::size_t size) noexcept
{
    // After the exchange `block` is the one kept before, or null, which operator delete ignores.
    if (block && size == m_size)
        block = m_block.exchange(block);
    ::operator delete(block);
}

} // namespace zentyr
