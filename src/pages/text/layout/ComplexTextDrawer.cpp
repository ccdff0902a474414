/*
 * Draws shaped lines of text into a rectangle on a device, at the widths the layout measured.
 * ComplexTextDrawer::draw picks the range of lines, sets up the device and hands over to
 * LinePainter, which goes from lines to segments to runs. SegmentWidths holds a segment's glyph
 * widths in logical order and stretches them for justified lines, while visualOrderOf gives the
 * order in which the runs are placed from left to right. Positions stay in twips in the upright
 * box until drawRun rotates and scales them.
 */
#include "pages/text/layout/ComplexTextDrawer.h"

#include "pages/text/layout/ShapingCache.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"

#include <cmath>
#include <numeric>

namespace zentyr {

namespace {

IndexRange glyphsOf(const ComplexTextRun& run)
{
    return {run.shaped->glyphAt(run.first), run.shaped->glyphAt(run.end)};
}

Twips sumOf(std::span<const Twips> widths)
{
    return boundedLength(std::accumulate(widths.begin(), widths.end(), std::int64_t{}));
}

/// The width of each glyph of a segment as it is to be drawn, in twips and in logical order.
class SegmentWidths
{
public:
    // A width is the difference of neighbouring glyph starts, so within a run the widths add up
    // exactly to the distance between its ends: starts of 0, 105 and 209 give 105 and 104. The
    // runs are only referred to and must outlive this object.
    explicit SegmentWidths(std::span<const ComplexTextRun> runs) : m_runs(runs)
    {
        for (const ComplexTextRun& run : runs) {
            const IndexRange glyphs = glyphsOf(run);
            m_starts.push_back(m_widths.size());
            for (std::size_t glyph = glyphs.first; glyph < glyphs.end; ++glyph)
                m_widths.push_back(run.shaped->glyphStart(glyph + 1) - run.shaped->glyphStart(glyph));
        }
    }

    std::span<Twips> ofRun(std::size_t run)
    {
        return std::span(m_widths).subspan(m_starts[run], glyphsOf(m_runs[run]).size());
    }
    Twips total() const { return sumOf(m_widths); }

    /// Widens all but the white space at the end.
    void justify(Twips extra)
    {
        // Runs of nothing but white space are dropped from the end here, and the last run kept is
        // cut at its own trailing space below. A blank segment keeps no run and is not stretched.
        std::size_t runCount = m_runs.size();
        while (runCount > 0 && m_runs[runCount - 1].lengthWithoutTrailingSpace() == 0)
            --runCount;

        std::vector<SCRIPT_VISATTR> attributes;
        std::vector<std::size_t> blanks;
        for (std::size_t index = 0; index < runCount; ++index) {
            const ComplexTextRun& run = m_runs[index];
            const std::size_t end = index + 1 < runCount ? run.end : run.first + run.lengthWithoutTrailingSpace();
            const std::size_t firstGlyph = run.shaped->glyphAt(run.first);
            for (std::size_t at = run.first; at < end; ++at) {
                if (run.shaped->isWhiteSpace(at) && run.shaped->glyphAt(at) < run.shaped->glyphAt(end))
                    blanks.push_back(m_starts[index] + run.shaped->glyphAt(at) - firstGlyph);
            }
            // Runs before the last kept one go in whole, so attribute n belongs to width n.
            // stretch relies on this when it passes the two arrays together.
            const auto own = run.shaped->glyphAttributes().subspan(firstGlyph, run.shaped->glyphAt(end) - firstGlyph);
            attributes.insert(attributes.end(), own.begin(), own.end());
        }
        if (extra > 0 && !attributes.empty())
            stretch(attributes, blanks, extra);
    }

private:
    // Lets Uniscribe spread the extra width in the way of the script, then puts on the blanks
    // whatever it left out, which is the whole of it when the call failed.
    void stretch(std::span<const SCRIPT_VISATTR> attributes, std::span<const std::size_t> blanks, Twips extra)
    {
        const Twips wanted = total() + extra;
        std::vector<int> justified(attributes.size());
        if (SUCCEEDED(uniscribe().justify(attributes.data(), m_widths.data(), static_cast<int>(attributes.size()),
                                          extra, 0, justified.data())))
            std::ranges::copy(justified, m_widths.begin());

        // Not every script processor does its part.
        Twips missing = wanted - total();
        // From the last blank to the first, each gets an equal share of what is still missing. The
        // final division is by 1, so no remainder is lost: 10 twips over 3 blanks go out as 3, 3
        // and 4.
        for (std::size_t left = blanks.size(); left > 0 && missing > 0; --left) {
            const Twips share = missing / static_cast<Twips>(left);
            m_widths[blanks[left - 1]] += share;
            missing -= share;
        }
    }

    std::span<const ComplexTextRun> m_runs;
    std::vector<std::size_t> m_starts;
    std::vector<Twips> m_widths;
};

/// Moves each cluster of a run with fixed pitch to the middle of its cell. Gives how far the leftmost one moves.
Twips centreInCells(const ComplexTextRun& run, std::span<Twips> widths)
{
    const std::size_t firstGlyph = glyphsOf(run).first;
    const auto natural = run.shaped->naturalWidths().subspan(firstGlyph, widths.size());
    const auto attributes = run.shaped->glyphAttributes().subspan(firstGlyph, widths.size());
    // The copy keeps the cell widths as they were: in a right-to-left run the next cluster's width
    // has already been changed when its turn comes.
    const std::vector<Twips> cells(widths.begin(), widths.end());

    Twips leftmostShift = 0;
    for (std::size_t first = 0, end = 1; first < widths.size(); first = end++) {
        while (end < widths.size() && !attributes[end].fClusterStart)
            ++end;
        const Twips shift =
            (sumOf(std::span(cells).subspan(first, end - first)) - sumOf(natural.subspan(first, end - first))) / 2;

        const bool reversed = run.isRightToLeft();
        // A cluster moves right when the glyph on its left gets wider, and it gives the shift back
        // from its own width, so the cells after it stay put. Two cells of 120 with glyphs of 100
        // and 60 have shifts of 10 and 30. The widths become 140 and 90, and with the run begun at
        // 10 the second glyph lands at 150, which is 30 into its cell.
        widths[reversed ? first : end - 1] -= shift;
        // The leftmost cluster has no neighbour to push it, so its shift goes to the caller, which
        // moves the start of the run. Right to left, that is the last cluster in logical order.
        if (reversed ? end == widths.size() : first == 0)
            leftmostShift = shift;
        else
            widths[reversed ? end : first - 1] += shift;
    }
    return leftmostShift;
}

/// Draws lines into an upright box, which it turns into the rectangle that was asked for.
class LinePainter
{
public:
    LinePainter(CSDrawContext& context, const ComplexTextLayout& layout, const RotationRecord& rotation,
                std::optional<COLORREF> colour)
        : m_context(context),
          m_layout(layout),
          m_text(layout.text()),
          m_rotation(rotation),
          m_colour(colour),
          m_box(rotation.rotates() ? rotation.unrotateRect(rotation.frame) : rotation.frame),
          m_boxWidth(boundedLength(std::int64_t{m_box.right} - m_box.left)),
          m_clip(context.mapRect(rotation.frame))
    {}

    void drawLines(IndexRange lines)
    {
        std::int64_t top = m_box.top;
        for (std::size_t number = lines.first; number < lines.end && top < m_box.bottom; ++number) {
            const ComplexTextLine& line = m_text.lines[number];
            const ComplexParagraphLayout& paragraph = m_text.paragraphs[line.paragraph];
            const bool isExact = paragraph.style.lineSpacingType == LineSpacingType::exact;
            // Exact spacing sets the baseline from the bottom of the pitch: a pitch of 240 with 50
            // below puts it 190 down, however tall the ascent.
            drawLine(number, saturatedLength(top + (isExact ? line.pitch - line.below : line.ascent)));
            top += std::llround(paragraph.pitchOf(line));
        }
    }

private:
    void drawLine(std::size_t number, Twips baseline)
    {
        const ComplexTextLine& line = m_text.lines[number];
        const ParagraphStyle& style = m_text.paragraphs[line.paragraph].style;
        const std::int64_t spare = std::int64_t{m_boxWidth} - m_text.neededWidth(number);
        const std::int64_t shift = style.alignment == HorizontalAlignment::right     ? spare
                                   : style.alignment == HorizontalAlignment::centred ? spare / 2
                                                                                     : 0;
        const bool isJustified = style.alignment == HorizontalAlignment::justified && !m_text.isLastOfParagraph(number);

        const std::span segments = line.segments.of(m_text.segments);
        for (const ComplexLineSegment& segment : segments) {
            SegmentWidths widths(segment.runs.of(m_text.runs));
            std::int64_t start = shift + segment.leadingEdge();
            // Only the last can reach to the edge without running into another.
            if (isJustified && &segment == &segments.back()) {
                widths.justify(segment.availableWidth - segment.visibleWidth);
                const bool endsAtEdge = segment.kind == TabKind::right;
                // White space at the end is left out, or the text at a right tab would stop short
                // of the right indent. justify did not change its width, so the measured
                // difference still holds.
                const Twips visible = widths.total() - (segment.fullWidth - segment.visibleWidth);
                start = endsAtEdge ? std::int64_t{m_boxWidth} - style.rightIndent - visible : segment.startX;
            }
            // A right-to-left line measures its starts from the right edge, so they are mirrored,
            // with the width after justifying: in a box of 9000, a segment of 2000 that starts at
            // 300 has its left edge at 6700.
            const std::int64_t left = style.isRightToLeft() ? m_boxWidth - start - widths.total() : start;
            drawSegment(line, segment, widths, m_box.left + left, baseline);
        }
    }

    void drawSegment(const ComplexTextLine& line, const ComplexLineSegment& segment, SegmentWidths& widths,
                     std::int64_t x, Twips baseline)
    {
        const std::span runs = segment.runs.of(m_text.runs);
        for (const int index : visualOrderOf(runs)) {
            const ComplexTextRun& run = runs[index];
            const std::span<Twips> own = widths.ofRun(index);
            // Must be taken before centring, which lowers the run's sum by the inset; x has to
            // advance by the full cells.
            const Twips width = sumOf(own);
            const Twips inset = run.shaped->naturalWidths().empty() ? 0 : centreInCells(run, own);

            const RDFontColour* look = m_layout.fontColourOf(line, run);
            SetTextColor(m_context.outputDc(), m_colour.value_or(look ? look->colour : RGB(0, 0, 0)));
            drawRun(run, own, {saturatedLength(x + inset), baseline});
            x += width;
        }
    }

    /// At the widths that were measured, whatever this device would make of the font.
    void drawRun(const ComplexTextRun& run, std::span<const Twips> widths, TwipsPoint origin)
    {
        // A run skipped here still takes up its width, as drawSegment moves on by it, so the rest
        // of the line stays in place.
        if (widths.empty() || !m_context.setFont(run.font.get(), m_rotation.rotates() ? m_rotation.angle : 0))
            return;

        const ScaleRecord& scale = m_context.getScale();
        // Rotated text runs along the other axis of the device, so its advances take the vertical
        // scale and its offsets swap theirs.
        const AxisScale& along = m_rotation.rotates() ? scale.y : scale.x;
        const AxisScale& across = m_rotation.rotates() ? scale.x : scale.y;
        const std::size_t first = glyphsOf(run).first;
        m_advances.resize(widths.size());
        along.scaleAdvances(widths, m_rotation.rotates() ? 0 : origin.x, m_advances);
        m_offsets.clear();
        for (const GOFFSET offset : run.shaped->glyphOffsets().subspan(first, widths.size()))
            m_offsets.push_back({along.scale(offset.du), across.scale(offset.dv)});

        const POINT point = m_context.mapPoint(m_rotation.rotatePoint(origin));
        // This has to follow setFont, since drawsCharacters asks the device about the font
        // selected in it, and the scaling of m_advances, which drawCharacters reads.
        if (drawsCharacters(run, first, widths.size())) {
            drawCharacters(run, first, point);
            return;
        }
        uniscribe().textOut(m_context.outputDc(), &run.font->shapingCache().forDrawing(), point.x, point.y, ETO_CLIPPED,
                            &m_clip, &run.shaped->analysis(), nullptr, 0, &run.shaped->glyphs()[first],
                            static_cast<int>(widths.size()), m_advances.data(), nullptr, m_offsets.data());
    }

    /// A printer's driver may take glyph numbers for characters (Wine's PostScript driver does). Where shaping
    /// changed nothing, a left-to-right run of one glyph a character is the same drawn by its characters, each at
    /// the advance of its glyph: on a device that is not the screen it is drawn so.
    bool drawsCharacters(const ComplexTextRun& run, std::size_t firstGlyph, std::size_t glyphCount)
    {
        const HDC dc = m_context.outputDc();
        const std::wstring_view text = run.text();
        if (run.isRightToLeft() || glyphCount != text.size() || text.empty() ||
            GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY)
            return false;
        m_deviceGlyphs.resize(text.size());
        if (GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), m_deviceGlyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
            return false;
        const auto shaped = run.shaped->glyphs().subspan(firstGlyph, glyphCount);
        return std::equal(shaped.begin(), shaped.end(), m_deviceGlyphs.begin());
    }

    void drawCharacters(const ComplexTextRun& run, std::size_t firstGlyph, POINT point)
    {
        const std::wstring_view text = run.text();
        // The whole advance of a cluster goes to its first character and the others keep 0, so the
        // next cluster starts where the glyphs would put it.
        m_characterAdvances.assign(text.size(), 0);
        for (std::size_t index = 0; index < text.size(); ++index) {
            const std::size_t position = run.first + index;
            if (!run.shaped->startsCluster(position))
                continue;
            std::size_t next = position + 1;
            while (next < run.end && !run.shaped->startsCluster(next))
                ++next;
            for (std::size_t glyph = run.shaped->glyphAt(position); glyph < run.shaped->glyphAt(next); ++glyph)
                if (glyph >= firstGlyph && glyph - firstGlyph < m_advances.size())
                    m_characterAdvances[index] += m_advances[glyph - firstGlyph];
        }
        ExtTextOutW(m_context.outputDc(), point.x, point.y, ETO_CLIPPED, &m_clip, text.data(),
                    static_cast<UINT>(text.size()), m_characterAdvances.data());
    }

    CSDrawContext& m_context;
    const ComplexTextLayout& m_layout;
    const TextLines& m_text;
    RotationRecord m_rotation;
    std::optional<COLORREF> m_colour;
    TwipsRect m_box;
    Twips m_boxWidth;
    RECT m_clip;
    std::vector<int> m_advances;
    std::vector<int> m_characterAdvances;
    std::vector<WORD> m_deviceGlyphs;
    std::vector<GOFFSET> m_offsets;
};

} // namespace

// Gives the logical indexes of the runs from left to right: levels 0, 1, 1, 0 give 0, 2, 1, 3.
// When no run has a level above 0 the logical order stands and Uniscribe is not asked.
std::vector<int> visualOrderOf(std::span<const ComplexTextRun> runs)
{
    std::vector<int> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    const auto levelOf = [](const ComplexTextRun& run) -> BYTE { return run.shaped->analysis().s.uBidiLevel; };
    if (std::ranges::any_of(runs, levelOf)) {
        std::vector<BYTE> levels(runs.size());
        std::ranges::transform(runs, levels.begin(), levelOf);
        uniscribe().layout(static_cast<int>(runs.size()), levels.data(), order.data(), nullptr);
    }
    return order;
}

Status ComplexTextDrawer::findLines(IndexRange& lines) const
{
    const std::size_t first = m_layout->lineNumberOf(m_start);
    // Drawing can begin only where a line does; a start inside a line is refused and the range
    // stays untouched.
    if (m_layout->positionOfLine(first) != m_start)
        return reportError(Status::notSupported);
    const std::size_t left = m_layout->getLineCount() - first;
    // A limit of 0 means no limit. With 10 lines, a first of 4 and a limit of 3 the range is 4 to
    // 7, its end excluded; with 0 it is 4 to 10.
    lines = {first, first + (m_maxLines == 0 ? left : std::min(m_maxLines, left))};
    return Status::ok;
}

Status ComplexTextDrawer::draw(CSDrawContext& context, const TwipsRect& rect, int rotation)
{
    IndexRange lines;
    RETURN_IF_ERROR(findLines(lines));

    const HDC dc = context.outputDc();
    // drawLine works out baselines, so the device must take y as one. These settings come after
    // findLines, so a refused start leaves the device as it was.
    const UINT alignment = SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    const int backgroundMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = GetTextColor(context.attributeDc());
    const ScopeExit restore([&] {
        SetTextColor(dc, colour);
        SetBkMode(dc, backgroundMode);
        SetTextAlign(dc, alignment);
    });
    LinePainter(context, *m_layout, {rect, static_cast<std::uint16_t>(rotation)}, m_colour).drawLines(lines);
    return Status::ok;
}

} // namespace zentyr
