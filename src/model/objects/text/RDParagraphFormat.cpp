#include "model/objects/text/RDParagraphFormat.h"

#include "pages/text/RDParagraph.h"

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

} // namespace zentyr
