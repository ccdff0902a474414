/*
 * Breaks the runs of one paragraph into lines and appends them to a result shared by the whole
 * text. breakIntoLines calls addLine until m_position has passed the last run; fillLine takes
 * turns between a stretch of text, for which it finds the overflow and then a break, and the tab
 * after it. Copies of the runs go into the result in order, so lines and segments are index ranges
 * noted before and after filling. Each line starts at the bottom of the one before, even across
 * paragraphs, so paragraphs must be added from top to bottom.
 */
#include "pages/text/layout/LineBreaker.h"

#include "support/strings/Strings.h"
#include "support/system/Locale.h"

#include <ranges>

namespace zentyr {

namespace {

void measure(ComplexLineSegment& segment, std::span<const ComplexTextRun> runs, bool rightToLeft)
{
    std::int64_t width = 0;
    for (const ComplexTextRun& run : runs)
        width += run.width();
    segment.fullWidth = boundedLength(width);

    // White space that runs against the paragraph does not lie at the end of the line.
    for (const ComplexTextRun& run : runs | std::views::reverse) {
        if (run.isRightToLeft() != rightToLeft)
            break;
        // A run of nothing but white space is taken off whole, and the run before it is looked at
        // too. Widths of 500 and 60, the second all spaces and the first ending in a space of 40,
        // give 560 in full and 460 visible.
        const std::size_t visibleLength = run.lengthWithoutTrailingSpace();
        width -= run.width() - run.widthOf(visibleLength);
        if (visibleLength > 0)
            break;
    }
    segment.visibleWidth = boundedLength(width);
}

/// The end of the first number before the decimal separator, or else that separator, or else the end of the text.
std::size_t findDecimalPoint(std::wstring_view text)
{
    std::wstring decimal;
    std::wstring thousands;
    getLocaleString(LOCALE_SDECIMAL, decimal);
    getLocaleString(LOCALE_STHOUSAND, thousands);

    // An empty separator would be found at 0 and leave nothing to search. With a point for
    // decimals and a comma for thousands, "Total 1,234.50" is cut to "Total 1,234"; its number
    // starts at 6 and the result is 11.
    const std::wstring_view whole = text.substr(0, decimal.empty() ? text.npos : text.find(decimal));
    const auto firstDigit = std::ranges::find_if(whole, isDigit);
    return std::find_if(firstDigit, whole.end(),
                        [&](wchar_t c) { return !isDigit(c) && thousands.find(c) == text.npos; }) -
           whole.begin();
}

void locateDecimalPoint(ComplexLineSegment& segment, std::span<const ComplexTextRun> runs)
{
    std::wstring text;
    for (const ComplexTextRun& run : runs)
        text += run.text();

    std::int64_t width = 0;
    segment.decimalOffset = findDecimalPoint(text);
    // With runs of 3 and 4 characters, offset 5 becomes offset 2 in the second. An offset equal to
    // the length of a run stays at its end, so the loop cannot step past the last run.
    for (; segment.decimalOffset > runs[segment.decimalRun].length(); ++segment.decimalRun) {
        segment.decimalOffset -= runs[segment.decimalRun].length();
        width += runs[segment.decimalRun].width();
    }
    segment.widthBeforeDecimal = boundedLength(width + runs[segment.decimalRun].widthOf(segment.decimalOffset));
}

} // namespace

LineBreaker::LineBreaker(const RDParagraph& paragraph, std::span<const ComplexTextRun> runs, const AxisScale& scale,
                         Twips width, bool singleLine, TextLines& result)
    : m_paragraph(paragraph), m_runs(runs), m_scale(scale), m_singleLine(singleLine), m_result(result)
{
    // A right indent that leaves no width is ignored: width 1000 and indent 1200 put the edge at
    // 1000.
    const std::int64_t indented = std::int64_t{width} - paragraph.style().rightIndent;
    m_rightEdge = boundedLength(indented > 0 ? indented : width);
}

// The end of a run is given as offset 0 of the next, so one place has one cursor and cursors can
// be compared.
LineBreaker::Cursor LineBreaker::next(Cursor at) const
{
    return at.offset + 1 < m_runs[at.run].end ? Cursor{at.run, at.offset + 1} : Cursor{at.run + 1, 0};
}

LineBreaker::Cursor LineBreaker::previous(Cursor at) const
{
    return at.offset > 0 ? Cursor{at.run, at.offset - 1} : Cursor{at.run - 1, m_runs[at.run - 1].end - 1};
}

LineBreaker::Cursor LineBreaker::afterCluster(Cursor at) const
{
    // Moves at least one character. Testing the offset first keeps textAt from being asked about a
    // tab or the end of the paragraph.
    do
        at = next(at);
    while (at.offset > 0 && !textAt(at).startsCluster(at.offset));
    return at;
}

void LineBreaker::breakIntoLines()
{
    const ParagraphStyle& style = m_paragraph.style();
    const std::span<const RDTabStop> stops = m_paragraph.tabStops();
    m_result.paragraphs.push_back({style, {stops.begin(), stops.end()}, {m_result.lines.size()}});

    std::int64_t indent = std::int64_t{style.leftIndent} + style.firstLineIndent;
    while (m_position.run < m_runs.size()) {
        // With a left indent of 720 and a first-line indent of -360, the first line starts at 360
        // and the others at 720. An indent that reaches the right edge gives 0.
        addLine(indent < m_rightEdge ? boundedLength(indent) : 0);
        indent = style.leftIndent;
    }
    m_result.paragraphs.back().lines.end = m_result.lines.size();
}

void LineBreaker::addLine(Twips startX)
{
    ComplexTextLine line{.paragraph = static_cast<std::uint32_t>(m_result.paragraphs.size() - 1),
                         .runs = {m_result.runs.size()},
                         .segments = {m_result.segments.size()},
                         .startX = startX,
                         .y = m_result.lines.empty() ? 0 : m_result.lines.back().bottom()};
    fillLine(startX);
    line.runs.end = m_result.runs.size();
    line.segments.end = m_result.segments.size();

    for (const ComplexTextRun& run : line.runs.of(m_result.runs)) {
        const FontMetrics metrics = run.font ? run.font->metrics() : FontMetrics{};
        line.ascent = std::max(line.ascent, metrics.ascent);
        line.below = std::max(line.below, metrics.descent + metrics.externalLeading);
    }
    line.pitch = boundedLength(static_cast<std::int64_t>(m_result.paragraphs.back().pitchOf(line)));
    // Ends with the visible part of the last segment, so white space and tabs after it do not
    // count.
    if (line.segments.size() > 0)
        line.width = m_result.segments.back().leadingEdge() + m_result.segments.back().visibleWidth - startX;
    m_result.lines.push_back(line);
}

/// Always takes something, so that the paragraph comes to an end.
void LineBreaker::fillLine(Twips startX)
{
    const Cursor lineStart = m_position;
    Twips x = startX;
    RDTabStop stop(TabKind::left, startX);
    for (;;) {
        // Text at one of these stops may reach back to the left of it, so its room begins where
        // the text before it ended. Otherwise x moves to the stop at once.
        const bool isAligned =
            stop.kind == TabKind::centre || stop.kind == TabKind::right || stop.kind == TabKind::decimal;
        if (!isAligned || !isText(m_position))
            x = stop.position;

        if (isText(m_position)) {
            const Cursor overflow = findOverflow(m_rightEdge - x);
            const Cursor end = isText(overflow) ? findBreak(overflow, m_position == lineStart) : overflow;
            // The text after a tab moves to the next line whole. This cannot happen at the start
            // of a line, where findBreak takes at least one cluster.
            if (end == m_position)
                return;
            const ComplexLineSegment& segment = addSegment(end, x, stop);
            if (isText(overflow))
                return;
            x = segment.leadingEdge() + segment.fullWidth;
        }
        if (m_position.run == m_runs.size())
            return;

        // Takes a tab, or the textless run of an empty paragraph, which ends the line. A tab with
        // no stop left also ends the line but stays on it.
        const ComplexTextRun& tab = m_result.runs.emplace_back(m_runs[m_position.run++]);
        const std::optional<RDTabStop> nextStop =
            tab.isTab ? m_paragraph.nextTabPosition(x, m_rightEdge) : std::nullopt;
        if (!nextStop)
            return;
        stop = *nextStop;
    }
}

/// The first character before the next tab that does not fit; if all do, that tab or the end of the paragraph.
LineBreaker::Cursor LineBreaker::findOverflow(Twips available) const
{
    int room = m_scale.scale(available);
    Cursor at = m_position;
    for (; isText(at); at = {at.run + 1, 0}) {
        const ShapedText& text = textAt(at);
        const std::size_t length = m_runs[at.run].end;
        const int width = text.deviceWidthBefore(length) - text.deviceWidthBefore(at.offset);
        if (width > room) {
            // If the width is too large but fitCharacters still takes the whole run, room falls
            // below zero and the next run is tested against that.
            if (const std::size_t fitted = text.fitCharacters(at.offset, room); fitted < length)
                return {at.run, fitted};
        }
        room -= width;
    }
    return at;
}

/// Gives the present position when the text had better start on the next line.
LineBreaker::Cursor LineBreaker::findBreak(Cursor overflow, bool lineIsEmpty) const
{
    // The cluster that crosses the edge is kept whole on the line, with the white space after it.
    if (m_singleLine)
        return skipWhiteSpace(afterCluster(overflow));

    // In "one two" with the overflow at the w, offsets 5 and 4 are tried; a break before the t
    // leaves "one " on the line.
    for (Cursor at = overflow; at > m_position; at = previous(at)) {
        if (mayBreakBefore(at))
            return skipWhiteSpace(at);
    }
    if (!lineIsEmpty)
        return m_position;

    // With no break on an empty line, the word is cut where the overflowing cluster starts, or
    // after the first cluster if even that is too wide.
    Cursor at = overflow;
    while (at > m_position && !textAt(at).startsCluster(at.offset))
        --at.offset;
    return skipWhiteSpace(at > m_position ? at : afterCluster(at));
}

bool LineBreaker::mayBreakBefore(Cursor at) const
{
    const ShapedText& text = textAt(at);
    if (text.mayBreakBefore(at.offset))
        return true;
    // At the start of a run, the text before it lies in another shaped text, so that pair is
    // tested separately. There is no break here at the start of the paragraph or after a tab.
    if (at.offset != 0 || at.run == 0 || !isText({at.run - 1, 0}))
        return false;
    return text.mayBreakAfter(m_runs[at.run - 1].text());
}

LineBreaker::Cursor LineBreaker::skipWhiteSpace(Cursor at) const
{
    const bool rightToLeft = m_paragraph.style().isRightToLeft();
    // Takes in the same white space that measure leaves out of the visible width, namely that in
    // the direction of the paragraph.
    while (isText(at) && m_runs[at.run].isRightToLeft() == rightToLeft && textAt(at).isWhiteSpace(at.offset))
        at = next(at);
    return at;
}

const ComplexLineSegment& LineBreaker::addSegment(Cursor end, Twips startX, const RDTabStop& stop)
{
    ComplexLineSegment segment{
        .runs = {m_result.runs.size()}, .startX = startX, .availableWidth = m_rightEdge - startX};
    while (m_position < end) {
        ComplexTextRun& run = m_result.runs.emplace_back(m_runs[m_position.run]);
        // A run cut by a line end is copied into both lines: one of 10 characters cut at 6 shows 0
        // to 6 here and 6 to 10 on the next line.
        run.first = m_position.offset;
        if (m_position.run == end.run)
            run.end = end.offset;
        m_position = std::min(Cursor{m_position.run + 1, 0}, end);
    }
    segment.runs.end = m_result.runs.size();

    measure(segment, segment.runs.of(m_result.runs), m_paragraph.style().isRightToLeft());
    place(segment, stop);
    return m_result.segments.emplace_back(segment);
}

/// At its stop if it has room on both sides of it, and otherwise against whatever is in its way.
void LineBreaker::place(ComplexLineSegment& segment, const RDTabStop& stop) const
{
    // A trial copy: if it does not fit, the segment is left without the decimal place found for
    // it.
    ComplexLineSegment aligned = segment;
    aligned.kind = stop.kind;
    aligned.x = stop.position;
    switch (stop.kind) {
    case TabKind::centre:
    case TabKind::right: break;
    case TabKind::decimal: locateDecimalPoint(aligned, segment.runs.of(m_result.runs)); break;
    default: segment.x = stop.position; return;
    }

    // Take a decimal stop at 2000 and a text of 700 with 500 before the point: before is 500 and
    // after is 200. A start at 1600 leaves only 400, so the text begins there; failing that, a
    // right edge at 2100 leaves only 100, so the text ends there.
    const Twips before = stop.position - aligned.leadingEdge();
    const Twips after = stop.kind == TabKind::centre ? before : aligned.visibleWidth - before;
    if (before > stop.position - segment.startX) {
        segment.x = segment.startX;
    } else if (after > m_rightEdge - stop.position) {
        segment.kind = TabKind::right;
        segment.x = m_rightEdge;
    } else {
        segment = aligned;
    }
}

} // namespace zentyr
