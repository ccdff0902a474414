// Option blocks that hold texts: the block and its texts are one allocation, as every block that a module hands out
// must be, so that FreeOptions gives it back with one call.
#pragma once

#include "interfaces/ExportModule.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>
#include <utility>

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

/// Where a text field lies in a block (its offsetof), and the text that it is to point at. The blocks are packed, so
/// their pointers are written by offset, never through a member.
using BlockText = std::pair<std::size_t, std::wstring_view>;

/// A new `Block` whose text fields each point at a copy of their text within the same allocation; freed with
/// `::operator delete`. `prototype` gives the block's other fields.
template <class Block>
ExportOptionBlock* blockWithTexts(const Block& prototype, std::initializer_list<BlockText> texts)
{
    std::size_t bytes = sizeof(Block);
    for (const auto& [offset, text] : texts)
        bytes += (text.size() + 1) * sizeof(wchar_t);
    auto* memory = static_cast<std::byte*>(::operator new(bytes));
    new (memory) Block(prototype);
    auto* at = reinterpret_cast<wchar_t*>(memory + sizeof(Block));
    for (const auto& [offset, text] : texts) {
        if (!text.empty())
            std::memcpy(at, text.data(), text.size() * sizeof(wchar_t));
        at[text.size()] = 0;
        const wchar_t* copy = at;
        std::memcpy(memory + offset, &copy, sizeof copy);
        at += text.size() + 1;
    }
    return reinterpret_cast<ExportOptionBlock*>(memory);
}

} // namespace zentyr
