// The lines into which a text has been broken. All is in flat arrays, and each level names its range in the next.
//
// Horizontal positions count from the edge at which the paragraph starts: the right one if it reads right to left.
#pragma once

#include "pages/text/RDParagraph.h"
#include "pages/text/layout/ComplexTextRun.h"

namespace zentyr {

/// From `first` up to, and without, `end`.
struct IndexRange
{
    std::size_t first = 0;
    std::size_t end = 0;

    std::size_t size() const { return end - first; }

    template <class Item>
    std::span<const Item> of(const std::vector<Item>& items) const
    {
        return std::span(items).subspan(first, size());
    }
};

/// The text between two tabs of a line.
struct ComplexLineSegment
{
    IndexRange runs;
    TabKind kind = TabKind::left;
    Twips x = 0;                ///< Its start, centre, end or decimal point, as the kind says.
    std::size_t decimalRun = 0; ///< Counted from the segment's first run.
    std::size_t decimalOffset = 0;
    Twips widthBeforeDecimal = 0;
    Twips fullWidth = 0;
    Twips visibleWidth = 0; ///< Without the white space at its end.
    Twips startX = 0;       ///< Where it could have begun at the earliest.
    Twips availableWidth = 0;

    /// Where its first character stands.
    Twips leadingEdge() const
    {
        switch (kind) {
        case TabKind::centre: return x - visibleWidth / 2;
        case TabKind::right: return x - visibleWidth;
        case TabKind::decimal: return x - widthBeforeDecimal;
        default: return x;
        }
    }
};

struct ComplexTextLine
{
    std::uint32_t paragraph = 0;
    IndexRange runs; ///< Tabs too. Never empty.
    IndexRange segments;
    Twips ascent = 0;
    Twips below = 0; ///< The descent and the external leading.
    Twips startX = 0;
    Twips width = 0;
    Twips y = 0;
    Twips pitch = 0;

    Twips bottom() const { return saturatedLength(std::int64_t{y} + pitch); }
};

/// Keeps the settings that it was laid out with.
struct ComplexParagraphLayout
{
    ParagraphStyle style;
    std::vector<RDTabStop> tabStops;
    IndexRange lines; ///< Never empty.

    /// The distance from a line to the next, before it is rounded.
    double pitchOf(const ComplexTextLine& line) const
    {
        if (style.lineSpacingType == LineSpacingType::exact)
            return std::max(style.lineSpacing, 0);
        return static_cast<double>(line.ascent + line.below) * std::max(style.lineSpacing, 0) / singleLineSpacing;
    }
};

struct TextLines
{
    std::vector<ComplexParagraphLayout> paragraphs;
    std::vector<ComplexTextLine> lines;
    std::vector<ComplexLineSegment> segments;
    std::vector<ComplexTextRun> runs;

    bool isFirstOfParagraph(std::size_t line) const { return paragraphs[lines[line].paragraph].lines.first == line; }
    bool isLastOfParagraph(std::size_t line) const { return paragraphs[lines[line].paragraph].lines.end == line + 1; }

    /// The width of a line with the indents on both sides of it.
    Twips neededWidth(std::size_t line) const
    {
        const ParagraphStyle& style = paragraphs[lines[line].paragraph].style;
        return saturatedLength(std::int64_t{lines[line].width} + style.leftIndent + style.rightIndent +
                               (isFirstOfParagraph(line) ? style.firstLineIndent : 0));
    }
};

/// No page is this large, and sums of a few such lengths cannot overflow.
constexpr Twips boundedLength(std::int64_t length)
{
    constexpr std::int64_t longest = 1 << 28;
    return static_cast<Twips>(std::clamp(length, -longest, longest));
}

} // namespace zentyr
