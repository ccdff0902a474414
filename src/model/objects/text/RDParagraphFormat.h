// The settings of one paragraph, or those that several share, as they are read and changed together.
#pragma once

#include "formats/HorizontalAlignment.h"
#include "formats/TextLayoutOptions.h"
#include "support/drawing/Geometry.h"

#include <cstdint>

namespace zentyr {

class RDParagraph;

struct RDParagraphFormat
{
    // The bits of `mask`, which says what is present.
    static constexpr std::uint32_t alignmentBit = 0x1;
    static constexpr std::uint32_t lineSpacingBit = 0x2;
    static constexpr std::uint32_t indentsBit = 0x4;
    static constexpr std::uint32_t readingOrderBit = 0x8;
    static constexpr std::uint32_t completeMask = 0xF;

    std::uint32_t mask = 0;
    HorizontalAlignment alignment = HorizontalAlignment::left;
    LineSpacingType lineSpacingType = LineSpacingType::multiple;
    std::int32_t lineSpacing = singleLineSpacing;
    Twips leftIndent = 0;
    Twips firstLineIndent = 0;
    Twips rightIndent = 0;
    ReadingOrder readingOrder = ReadingOrder::leftToRight;

    static RDParagraphFormat of(const RDParagraph& paragraph);

    /// False when the paragraph had all of it already.
    bool applyTo(RDParagraph& paragraph) const;

    /// Leaves in the mask only what both have and agree on.
    void keepCommon(const RDParagraphFormat& other) { mask &= other.mask & ~differingBits(other); }

private:
    std::uint32_t differingBits(const RDParagraphFormat& other) const;
};

} // namespace zentyr
