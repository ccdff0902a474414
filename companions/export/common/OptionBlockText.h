// Option blocks whose first field is a text: the block and its text are one allocation, as every block that a module
// hands out must be, so that FreeOptions gives it back with one call.
#pragma once

#include "interfaces/ExportModule.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace zentyr {

/// A new `Block` whose `fileName` points at a copy of `text` within the same allocation; freed with
/// `::operator delete`. `prototype` gives the block's other fields.
template <class Block, class Char>
ExportOptionBlock* blockWithText(const Char* text, std::size_t length, const Block& prototype = Block{})
{
    const std::size_t bytes = sizeof(Block) + (length + 1) * sizeof(Char);
    auto* memory = static_cast<std::byte*>(::operator new(bytes));
    auto* block = new (memory) Block(prototype);
    auto* copy = reinterpret_cast<Char*>(memory + sizeof(Block));
    if (length)
        std::memcpy(copy, text, length * sizeof(Char));
    copy[length] = 0;
    block->fileName = copy;
    return reinterpret_cast<ExportOptionBlock*>(block);
}

} // namespace zentyr
