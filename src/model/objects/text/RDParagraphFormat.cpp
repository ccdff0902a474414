/*
 * Reads a paragraph's settings into a value with a mask, applies such a value to a paragraph, and
 * combines several into what they share. The mask decides which groups count; the values of an
 * absent group mean nothing. To combine, start from a complete format or from none() filled by
 * setFrom, then merge the others, which can only take groups away.
 */
#include "model/objects/text/RDParagraphFormat.h"

#include "pages/text/RDParagraph.h"

#include <algorithm>

namespace zentyr {

RDParagraphFormat RDParagraphFormat::of(const RDParagraph& paragraph)
{
    const ParagraphStyle& style = paragraph.style();
    return {.mask = completeMask,
            .alignment = style.alignment,
            .lineSpacingType = style.lineSpacingType,
            .lineSpacing = style.lineSpacing,
            .leftIndent = style.leftIndent,
            .firstLineIndent = style.firstLineIndent,
            .rightIndent = style.rightIndent,
            .readingOrder = style.readingOrder};
}

bool RDParagraphFormat::applyTo(RDParagraph& paragraph) const
{
    ParagraphStyle& style = paragraph.style();
    // Kept to compare the whole style afterwards, so a group that is in the mask but brings equal
    // values does not count as a change.
    const ParagraphStyle before = style;
    if (mask & alignmentBit)
        style.alignment = alignment;
    if (mask & lineSpacingBit) {
        style.lineSpacingType = lineSpacingType;
        style.lineSpacing = lineSpacing;
    }
    if (mask & indentsBit) {
        style.leftIndent = leftIndent;
        style.firstLineIndent = firstLineIndent;
        style.rightIndent = rightIndent;
    }
    if (mask & readingOrderBit)
        style.readingOrder = readingOrder;
    return style != before;
}

std::uint32_t RDParagraphFormat::differingBits(const RDParagraphFormat& other) const
{
    // Looks at the values alone and ignores both masks, so callers must check presence themselves.
    // In keepCommon, two complete formats that differ only in line spacing give 0x2 here and leave
    // the mask 0xD.
    std::uint32_t bits = 0;
    if (alignment != other.alignment)
        bits |= alignmentBit;
    if (lineSpacingType != other.lineSpacingType || lineSpacing != other.lineSpacing)
        bits |= lineSpacingBit;
    if (leftIndent != other.leftIndent || firstLineIndent != other.firstLineIndent || rightIndent != other.rightIndent)
        bits |= indentsBit;
    if (readingOrder != other.readingOrder)
        bits |= readingOrderBit;
    return bits;
}

namespace {

/// The order in which groups are compared and merged.
constexpr std::uint32_t groupOrder[] = {RDParagraphFormat::alignmentBit, RDParagraphFormat::indentsBit,
                                        RDParagraphFormat::readingOrderBit, RDParagraphFormat::lineSpacingBit};

} // namespace

RDParagraphFormat RDParagraphFormat::none()
{
    RDParagraphFormat format;
    for (const std::uint32_t group : groupOrder)
        format.setMixed(group);
    return format;
}

void RDParagraphFormat::setMixed(std::uint32_t group)
{
    // The cleared bit is what marks the group as absent. The values are only fillers, and an
    // indent or spacing of 0 can as well be a real setting.
    mask &= ~group;
    switch (group) {
    case alignmentBit: alignment = static_cast<HorizontalAlignment>(-1); break;
    case lineSpacingBit:
        lineSpacingType = static_cast<LineSpacingType>(-1);
        lineSpacing = 0;
        break;
    case indentsBit:
        leftIndent = 0;
        firstLineIndent = 0;
        rightIndent = 0;
        break;
    case readingOrderBit: readingOrder = static_cast<ReadingOrder>(-1); break;
    default: break;
    }
}

void RDParagraphFormat::setFrom(const RDParagraphFormat& other)
{
    if (other.mask & alignmentBit)
        alignment = other.alignment;
    if (other.mask & lineSpacingBit) {
        lineSpacingType = other.lineSpacingType;
        lineSpacing = other.lineSpacing;
    }
    if (other.mask & indentsBit) {
        leftIndent = other.leftIndent;
        firstLineIndent = other.firstLineIndent;
        rightIndent = other.rightIndent;
    }
    if (other.mask & readingOrderBit)
        readingOrder = other.readingOrder;
    // Bits are added, never removed: a mask of 0x1 that takes from 0x6 becomes 0x7, and the
    // alignment stays as it was.
    mask |= other.mask & completeMask;
}

bool RDParagraphFormat::differsIn(std::uint32_t group, const RDParagraphFormat& other) const
{
    // Not symmetric. With masks 0x1 here and 0x3 in the other, line spacing differs; asked the
    // other way round, it does not.
    if (!(other.mask & group))
        return false;
    return !(mask & group) || groupDiffers(group, other);
}

bool RDParagraphFormat::differsInAny(const RDParagraphFormat& other) const
{
    return std::ranges::any_of(groupOrder, [&](std::uint32_t group) { return differsIn(group, other); });
}

void RDParagraphFormat::mergeGroup(std::uint32_t group, const RDParagraphFormat& other)
{
    // A group that is already absent stays so, even if all later formats agree on it. Once left is
    // merged with right, another left does not bring the alignment back.
    if ((mask & group) && (!(other.mask & group) || groupDiffers(group, other)))
        setMixed(group);
}

void RDParagraphFormat::merge(const RDParagraphFormat& other)
{
    if (mask == 0)
        return;
    for (const std::uint32_t group : groupOrder)
        mergeGroup(group, other);
}

} // namespace zentyr
