/*
 * Measures text whose lines are already broken and stacked: where a line lies, how many lines a
 * height holds and how large a box the text takes up. positionOfLine and lineNumberOf translate
 * between a paragraph with a line in it and an index into the one list of lines, and hold places
 * past the end to the last line. Heights are differences between stored tops and bottoms, so
 * nothing is laid out again. Fonts and colours, however, are read from the content at the time of
 * the call.
 */
#include "pages/text/layout/ComplexTextLayout.h"

#include "support/drawing/RotationRecord.h"

#include <algorithm>

namespace zentyr {

namespace {

/// Room for more than 12 tenths of some lines is taken as room for a part of one more.
constexpr std::int64_t tenthsInWhole = 10;
constexpr std::int64_t tenthsWithoutAnotherLine = 12;

// The division drops the remainder, so 129 beside 100 gives 12 and fails, while 130 gives 13 and
// passes. The used height must not be zero, which both callers check first.
bool leavesRoomBeside(Twips height, Twips used)
{
    return height * tenthsInWhole / used > tenthsWithoutAnotherLine;
}

/// The alignment as it is seen on the page.
HorizontalAlignment visualAlignment(const ParagraphStyle& style)
{
    if (style.alignment == HorizontalAlignment::centred || style.alignment == HorizontalAlignment::justified)
        return style.alignment;
    // Left in a right-to-left paragraph compares false with true and comes out as right; right
    // compares true with true and comes out as left.
    return (style.alignment == HorizontalAlignment::right) != style.isRightToLeft() ? HorizontalAlignment::right
                                                                                    : HorizontalAlignment::left;
}

} // namespace

const RDFontColour* ComplexTextLayout::fontColourOf(const ComplexTextLine& line, const ComplexTextRun& run) const
{
    const RDParagraph* paragraph = getContent().getParagraph(line.paragraph);
    const RDParagraphElement* element = paragraph ? paragraph->getElement(run.element) : nullptr;
    return element ? &element->getFontColour() : nullptr;
}

bool ComplexTextLayout::fitsOneLine(Twips height) const
{
    if (m_text.lines.empty())
        return false;
    const ComplexParagraphLayout& paragraph = m_text.paragraphs.front();
    const ComplexTextLine& line = m_text.lines.front();
    if (paragraph.style.lineSpacingType == LineSpacingType::exact)
        return line.pitch != 0 && !leavesRoomBeside(height, line.pitch);
    // The half keeps the divisor above zero for a line without pitch. With a pitch of 240, a
    // height of 288 gives 11.98 and fits one line, while 289 gives 12.02 and does not.
    return height * tenthsInWhole / (paragraph.pitchOf(line) + 0.5) <= tenthsWithoutAnotherLine;
}

Twips ComplexTextLayout::getFirstAscent() const
{
    return m_text.lines.empty() ? unsetTwips : m_text.lines.front().ascent;
}

LinePosition ComplexTextLayout::positionOfLine(std::size_t number) const
{
    if (m_text.lines.empty())
        return {};
    number = std::min(number, m_text.lines.size() - 1);
    const std::uint32_t paragraph = m_text.lines[number].paragraph;
    return {paragraph, static_cast<std::uint32_t>(number - m_text.paragraphs[paragraph].lines.first)};
}

std::size_t ComplexTextLayout::lineNumberOf(LinePosition position) const
{
    if (position.paragraph >= m_text.paragraphs.size())
        return m_text.lines.empty() ? 0 : m_text.lines.size() - 1;
    const IndexRange lines = m_text.paragraphs[position.paragraph].lines;
    // The paragraph must have at least one line, since size() - 1 would wrap round for an empty
    // range.
    return lines.first + std::min<std::size_t>(position.line, lines.size() - 1);
}

Twips ComplexTextLayout::getLineY(LinePosition position, LineEdge edge) const
{
    if (m_text.lines.empty())
        return 0;
    const ComplexTextLine& line = m_text.lines[lineNumberOf(position)];
    return edge == LineEdge::bottom ? line.bottom() : line.y;
}

Twips ComplexTextLayout::getHeightBetween(LinePosition start, std::optional<LinePosition> end, LineEdge endEdge) const
{
    return getLineY(end.value_or(positionOfLine(getLineCount())), endEdge) - getLineY(start, LineEdge::top);
}

LineFit ComplexTextLayout::fitLines(Twips height, FitMode mode, LinePosition start, std::size_t maxLines) const
{
    const std::size_t first = lineNumberOf(start);
    const std::size_t end = maxLines == 0 ? getLineCount() : std::min(maxLines, getLineCount());
    if (first >= end)
        return {};

    const Twips wholeHeight = m_text.lines[end - 1].bottom() - m_text.lines[first].y;
    if (mode == FitMode::growing || wholeHeight <= height)
        return {end - first, wholeHeight};

    LineFit fit = fitSomeLines(height, mode, first, end - 1);
    if (mode == FitMode::fixedHeight && fit.height != 0) {
        // Room is judged against all the lines that fit, taken together. With one line of 240, a
        // height of 320 gives 13 and counts a second, partly shown line, while 300 gives 12 and
        // does not.
        if (leavesRoomBeside(height, fit.height))
            ++fit.lineCount;
        fit.height = height;
    }
    fit.wantsSingleLine = fit.lineCount == 1 && mode != FitMode::pageEnd;
    return fit;
}

/// The last line is known to have no room.
LineFit ComplexTextLayout::fitSomeLines(Twips height, FitMode mode, std::size_t first, std::size_t last) const
{
    const std::span lines = IndexRange{first, last}.of(m_text.lines);
    const Twips top = m_text.lines[first].y;
    const auto hasRoom = [&](const ComplexTextLine& line) { return line.bottom() - top <= height; };
    // Bottoms rise from line to line, so a binary search finds the count. The last line is outside
    // the range, which keeps first + count a real line: with lines of 240, a height of 500 gives 2
    // lines and the top of the third, 480.
    const std::size_t count = std::ranges::partition_point(lines, hasRoom) - lines.begin();
    if (count > 0)
        return {count, m_text.lines[first + count].y - top};

    // Not even one line has room.
    const Twips pitch = m_text.lines[first].pitch;
    if (last == 0)
        return mode == FitMode::pageEnd ? LineFit{} : LineFit{1, pitch};
    // The zero height makes fitLines skip its step for a further line, and with it a division by
    // zero.
    if (m_text.isFirstOfParagraph(first))
        return {1, 0};
    return {0, first == last ? pitch : 0};
}

TwipsRect ComplexTextLayout::fitWidth(const TwipsRect& box) const
{
    TwipsRect extent{unboundedTwips, box.top, unsetTwips, box.bottom};
    for (std::size_t line = 0; line < m_text.lines.size(); ++line) {
        // Negative when the line is wider than the box, and the extent then reaches out beyond the
        // box.
        const std::int64_t spare = std::int64_t{box.right} - box.left - m_text.neededWidth(line);
        std::int64_t left = box.left;
        std::int64_t right = box.right;
        switch (visualAlignment(m_text.paragraphs[m_text.lines[line].paragraph].style)) {
        case HorizontalAlignment::left: right -= spare; break;
        case HorizontalAlignment::right: left += spare; break;
        case HorizontalAlignment::centred:
            left += spare / 2;
            // Takes the other part of an odd spare width: 101 is split into 50 and 51, so the line
            // keeps its exact width.
            right -= spare - spare / 2;
            break;
        default: break;
        }
        extent.left = std::min(extent.left, saturatedLength(left));
        extent.right = std::max(extent.right, saturatedLength(right));
    }
    return m_text.lines.empty() ? box : extent;
}

TwipsRect ComplexTextLayout::getExtent(const TwipsRect& box, const ExtentOptions& options) const
{
    // The text is measured in the upright box, so the rotation is undone first and put back at the
    // end.
    const RotationRecord rotation{box, options.rotation};
    TwipsRect extent = rotation.rotates() ? rotation.unrotateRect(box) : box;
    if (options.fitWidth)
        extent = fitWidth(extent);
    if (options.fitHeight) {
        const Twips height = m_text.lines.empty() ? 0 : m_text.lines.back().bottom();
        extent.bottom = std::min(extent.bottom, saturatedLength(std::int64_t{extent.top} + height));
    }
    return rotation.rotates() ? rotation.rotateRect(extent) : extent;
}

const RDFontColour* ComplexTextLayout::isSimpleText() const
{
    if (m_text.runs.size() != 1)
        return nullptr;
    const ComplexTextRun& run = m_text.runs.front();
    const ParagraphStyle& style = m_text.paragraphs.front().style;
    const RDFontColour* look = fontColourOf(m_text.lines.front(), run);
    const bool isPlain = style.firstLineIndent == 0 && !style.isRightToLeft() &&
                         style.lineSpacingType == LineSpacingType::multiple && style.lineSpacing == singleLineSpacing;
    if (!look || !isPlain || run.isTab || !std::ranges::all_of(run.text(), isSimpleChar))
        return nullptr;

    // Every element of the paragraph is compared, not just the one behind the run. Paragraph 0
    // exists here, because the look was found through it.
    const auto looksSame = [&](const std::unique_ptr<RDParagraphElement>& element) {
        return element->getFont() == look->getFont() && element->getColour() == look->colour &&
               element->getCharacterSpacing() == 0;
    };
    return std::ranges::all_of(getContent().getParagraph(0)->elements(), looksSame) ? look : nullptr;
}

} // namespace zentyr
