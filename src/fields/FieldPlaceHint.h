// Where a record keeps one field's value, remembered by a caller that asks for the field at every record of a run.
#pragma once

#include <cstdint>

namespace zentyr {

/// What a record worked out about where one field's value lies, kept by the caller that asks for the field at every
/// record of a run. The record fills it and finds it again; a caller only keeps it beside the field, one for each.
struct FieldPlaceHint
{
    const void* place = nullptr;
    /// The layout of the records that the place belongs to; 0 for none.
    std::uint32_t layout = 0;

    // A value of a fixed size that the records keep in a stored block, worked out with the place, so that each
    // record's value is read with no further lookup.

    /// Of the value in its block.
    std::uint32_t offset = 0;
    /// The value's bit in its block's presence bitmap.
    std::uint16_t presenceBit = 0;
    /// The value's slot among the block's stored slots: where the record keeps its copy on the type's boundary.
    std::uint16_t slotIndex = 0;
    /// The value's bytes; 0 for a value that is read another way.
    std::uint8_t fixedSize = 0;
    /// The type's boundary less one: the bits that an address on the boundary has clear.
    std::uint8_t alignmentMask = 0;
    bool inFormulaBlock = false;
    /// A text that the records keep in its stored block: `offset` and `presenceBit` place it as they place a value of
    /// a fixed size.
    bool storedText = false;
    /// Its field is long enough for a text kept beside the record, whose mark in the block begins as the empty text.
    bool textMayLieBeside = false;
};

} // namespace zentyr
