// Blocks of global memory filed under the address of what they were made from, so that each is made once and freed
// once. The map owns the blocks.
#pragma once

#include "framework/Handles.h"

#include <unordered_map>
#include <utility>

namespace zentyr {

class GlobalMemoryMap
{
public:
    /// Frees any block that the key had.
    void setAt(const void* key, GlobalMemory block) { m_blocks.insert_or_assign(key, std::move(block)); }

    /// Null when the key has no block.
    HGLOBAL lookup(const void* key) const
    {
        const auto found = m_blocks.find(key);
        return found == m_blocks.end() ? nullptr : found->second.get();
    }

    void freeAll() { m_blocks.clear(); }

private:
    std::unordered_map<const void*, GlobalMemory> m_blocks;
};

} // namespace zentyr
