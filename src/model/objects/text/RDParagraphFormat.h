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

    // Comparing and merging the settings of several paragraphs or objects, a group of settings (a bit of the mask) at a
    // time. A group that differs somewhere is taken out of the mask and holds the values that stand for "mixed".

    /// Nothing set, and every group mixed.
    static RDParagraphFormat none();
    /// Takes the groups that the other has.
    void setFrom(const RDParagraphFormat& other);
    bool groupDiffers(std::uint32_t group, const RDParagraphFormat& other) const
    {
        return (differingBits(other) & group) != 0;
    }
    /// No difference when the other lacks the group; a difference when only this one lacks it.
    bool differsIn(std::uint32_t group, const RDParagraphFormat& other) const;
    bool differsInAny(const RDParagraphFormat& other) const;
    void mergeGroup(std::uint32_t group, const RDParagraphFormat& other);
    /// Merges every group, unless this has none.
    void merge(const RDParagraphFormat& other);

private:
    std::uint32_t differingBits(const RDParagraphFormat& other) const;
    void setMixed(std::uint32_t group);
};

/// The name by which the designer's automation knows it.
using CSParaFormat = RDParagraphFormat;

} // namespace zentyr
