// The three options of a text object, or those that several share, as they are read and changed together.
#pragma once

#include <cstdint>

namespace zentyr {

struct RDTextObjectOptions
{
    // The bits of `mask`, which says what is present.
    static constexpr std::uint16_t maxNumberOfLinesBit = 0x1;
    static constexpr std::uint16_t suppressIfDuplicatedBit = 0x2;
    static constexpr std::uint16_t suppressBlankLinesBit = 0x4;
    static constexpr std::uint16_t completeMask = 0x7;

    std::uint16_t mask = 0;
    std::uint16_t maxNumberOfLines = 0; ///< 0 is no limit.
    bool suppressIfDuplicated = false;
    bool suppressEmbeddedFieldBlankLines = false;

    bool operator==(const RDTextObjectOptions&) const = default;

    /// Takes what the other has.
    void merge(const RDTextObjectOptions& other);
    /// Whether taking this item from the other would change anything.
    bool differs(std::uint16_t bit, const RDTextObjectOptions& other) const;
    bool anyDiffers(const RDTextObjectOptions& other) const;
    /// Drops the items that differ.
    void clearDiffering(const RDTextObjectOptions& other);
};

} // namespace zentyr
