/*
 * Merges and compares sets of text options in which a mask bit tells whether an item is present.
 * The loops run over one table of bits and copyItem maps a bit to its field, so a new option needs
 * an entry in both and in completeMask. Comparison works by trial: the item is taken into a copy,
 * which is then compared with the original.
 */
#include "model/objects/text/RDTextObjectOptions.h"

#include <algorithm>

namespace zentyr {
namespace {

using Options = RDTextObjectOptions;

constexpr std::uint16_t itemBits[] = {Options::maxNumberOfLinesBit, Options::suppressIfDuplicatedBit,
                                      Options::suppressBlankLinesBit};

void copyItem(std::uint16_t bit, const Options& source, Options& target)
{
    if (bit == Options::maxNumberOfLinesBit)
        target.maxNumberOfLines = source.maxNumberOfLines;
    else if (bit == Options::suppressIfDuplicatedBit)
        target.suppressIfDuplicated = source.suppressIfDuplicated;
    else if (bit == Options::suppressBlankLinesBit)
        target.suppressEmbeddedFieldBlankLines = source.suppressEmbeddedFieldBlankLines;
}

} // namespace

void RDTextObjectOptions::merge(const RDTextObjectOptions& other)
{
    // An item that the other lacks becomes bit 0, which copyItem ignores. With other.mask 0x5,
    // bits 0x1 and 0x4 are copied and 0x2 turns into 0.
    for (const std::uint16_t bit : itemBits)
        copyItem(bit & other.mask, other, *this);
    mask |= other.mask & completeMask;
}

bool RDTextObjectOptions::differs(std::uint16_t bit, const RDTextObjectOptions& other) const
{
    if (!(other.mask & bit))
        return false;
    RDTextObjectOptions changed = *this;
    // With the bit set, an item that is absent here counts as different even when the two values
    // are equal.
    changed.mask |= bit;
    copyItem(bit, other, changed);
    return changed != *this;
}

bool RDTextObjectOptions::anyDiffers(const RDTextObjectOptions& other) const
{
    return std::ranges::any_of(itemBits, [&](std::uint16_t bit) { return differs(bit, other); });
}

void RDTextObjectOptions::clearDiffering(const RDTextObjectOptions& other)
{
    for (const std::uint16_t bit : itemBits) {
        if (differs(bit, other)) {
            mask &= ~bit;
            // The value goes back to its default along with the bit, because operator== also
            // compares the fields of absent items.
            copyItem(bit, {}, *this);
        }
    }
}

} // namespace zentyr
