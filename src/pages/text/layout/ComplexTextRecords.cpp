// Writes the lines of a layout as the records of an encapsulated page.
#include "formats/PageTables.h"
#include "pages/text/layout/ComplexTextDrawer.h"

namespace zentyr {

namespace {

// The rows of tagSets fill these fields by position, so the second row gives tabRun 104,
// lineWithoutSegments 108 and segment 101. The fields share one type, so the compiler will not
// notice if a field is moved here but not in the rows.
struct TextRecordTags
{
    std::uint16_t paragraph;
    std::uint16_t paragraphEnd;
    std::uint16_t line;
    std::uint16_t lineEnd;
    std::uint16_t tabStop;
    std::uint16_t textRun;
    std::uint16_t tabRun;
    std::uint16_t lineWithoutSegments;
    std::uint16_t segment;
};

/// By PageRecordMode.
constexpr TextRecordTags tagSets[] = {
    {30, 31, 32, 33, 34, 35, 36, 37, 95},
    {97, 98, 99, 100, 102, 103, 104, 108, 101},
};

// Nests the records: a paragraph header with its tab stops, then the lines, then a paragraph end,
// and within each line its segments and runs before a line end. The first write that fails ends
// the work with its status, and no closing records follow.
class LineRecordWriter
{
public:
    // The numeric value of the mode picks the row, so its values must follow the order of tagSets.
    LineRecordWriter(CSRecordStream& stream, const ComplexTextLayout& layout)
        : m_stream(stream),
          m_layout(layout),
          m_text(layout.text()),
          m_tables(PageTables::of(stream)),
          m_tags(tagSets[static_cast<std::size_t>(layout.pageRecordMode())])
    {}

    Status writeLines(IndexRange lines)
    {
        for (std::size_t number = lines.first; number < lines.end; ++number) {
            const ComplexTextLine& line = m_text.lines[number];
            if (number == lines.first || m_text.isFirstOfParagraph(number))
                RETURN_IF_ERROR(writeParagraphHeader(m_text.paragraphs[line.paragraph]));
            RETURN_IF_ERROR(writeLine(line));
            if (number + 1 == lines.end || m_text.isLastOfParagraph(number))
                RETURN_IF_ERROR(write(m_tags.paragraphEnd, LengthWidth::none));
        }
        return Status::ok;
    }

private:
    template <class... Items>
    Status write(std::uint16_t tag, LengthWidth width, const Items&... items)
    {
        return m_stream.writeRecord(formatExportRecord(tag, width), items...);
    }

    std::uint16_t fontColourIndex(const ComplexTextLine& line, const ComplexTextRun& run) const
    {
        const RDFontColour* look = m_layout.fontColourOf(line, run);
        // A stream without tables and an element that has gone both give the absent index instead
        // of an error.
        return m_tables && look ? m_tables->fontColourIndex(*look) : PageTables::absent;
    }

    Status writeParagraphHeader(const ComplexParagraphLayout& paragraph)
    {
        const ParagraphStyle& style = paragraph.style;
        RETURN_IF_ERROR(write(m_tags.paragraph, LengthWidth::word, asCompact(style.alignment), unused<Compact32>(),
                              asCompactLong(style.leftIndent), asCompactLong(style.rightIndent),
                              asCompact(style.lineSpacingType), style.lineSpacing, style.firstLineIndent,
                              asByte(style.isRightToLeft())));
        for (const RDTabStop& stop : paragraph.tabStops)
            RETURN_IF_ERROR(
                write(m_tags.tabStop, LengthWidth::byte, asCompactLong(stop.position), asCompact(stop.kind)));
        return Status::ok;
    }

    Status writeLine(const ComplexTextLine& line)
    {
        // The first item is the baseline, measured from the top of the whole text even when the
        // range starts further down: y 480 and ascent 200 give 680.
        RETURN_IF_ERROR(write(m_tags.line, LengthWidth::byte, asCompactLong(std::int64_t{line.y} + line.ascent),
                              asCompactLong(line.ascent), asCompactLong(line.below), asCompactLong(line.width)));
        if (line.segments.size() == 0) {
            // The line must have at least one run to take its look from. Tabs on such a line get
            // no records of their own.
            const std::uint16_t look = fontColourIndex(line, m_text.runs[line.runs.first]);
            RETURN_IF_ERROR(write(m_tags.lineWithoutSegments, LengthWidth::byte, asCompact(look)));
        } else {
            RETURN_IF_ERROR(writeSegments(line));
        }
        return write(m_tags.lineEnd, LengthWidth::none);
    }

    /// The tabs stand between the segments.
    Status writeSegments(const ComplexTextLine& line)
    {
        // The first run not yet written. For a tab, two text runs, a tab and a text run, the order
        // is run 0, a segment with runs 1 and 2, run 3, a segment with run 4, and last an empty
        // range.
        std::size_t written = line.runs.first;
        for (const ComplexLineSegment& segment : line.segments.of(m_text.segments)) {
            RETURN_IF_ERROR(writeRuns(line, {written, segment.runs.first}));
            // The runs themselves are written in text order, so this list, counted from the start
            // of the segment, carries their order on the page.
            const std::vector<int> order = visualOrderOf(segment.runs.of(m_text.runs));
            RETURN_IF_ERROR(write(m_tags.segment, LengthWidth::byte, asCompact(segment.kind), asCompactLong(segment.x),
                                  asCompact(segment.decimalRun), asCompactLong(segment.decimalOffset),
                                  listOf<Compact16>(order, [](const int& index) { return asCompact(index); })));
            RETURN_IF_ERROR(writeRuns(line, segment.runs));
            written = segment.runs.end;
        }
        return writeRuns(line, {written, line.runs.end});
    }

    Status writeRuns(const ComplexTextLine& line, IndexRange runs)
    {
        for (const ComplexTextRun& run : runs.of(m_text.runs)) {
            const std::uint16_t look = fontColourIndex(line, run);
            RETURN_IF_ERROR(run.isTab ? write(m_tags.tabRun, LengthWidth::byte, asCompact(look))
                                      : writeTextRun(run, look));
        }
        return Status::ok;
    }

    Status writeTextRun(const ComplexTextRun& run, std::uint16_t look)
    {
        // Needs shaped text: tabs take the other record, and a line without segments never gets as
        // far as writeRuns.
        const ShapedText& text = *run.shaped;
        // The tests are given places in the shaped text, not in the run. The first character of
        // the run counts as a cluster start whatever the shaped text says.
        return write(
            m_tags.textRun, LengthWidth::dword, asCompact(look), run.text(),
            asCompactLong(text.request().characterSpacing), asByte(run.isRightToLeft()), asCompact(run.length()),
            [&] { return writeBits(run, [&](std::size_t at) { return at == run.first || text.startsCluster(at); }); },
            [&] { return writeBits(run, [&](std::size_t at) { return text.isWhiteSpace(at); }); });
    }

    /// One bit for each character, the first in the lowest bit.
    template <class Test>
    Status writeBits(const ComplexTextRun& run, Test test)
    {
        // Nine characters need (9 + 7) / 8 = 2 bytes, the ninth going to bit 0 of the second. The
        // buffer is cleared because it still holds the previous map and the loop only sets bits.
        m_bits.assign((run.length() + CHAR_BIT - 1) / CHAR_BIT, 0);
        for (std::size_t i = 0; i < run.length(); ++i)
            m_bits[i / CHAR_BIT] |= test(run.first + i) << i % CHAR_BIT;
        return m_stream.writeBytes(m_bits.data(), m_bits.size());
    }

    CSRecordStream& m_stream;
    const ComplexTextLayout& m_layout;
    const TextLines& m_text;
    const PageTables* m_tables;
    const TextRecordTags& m_tags;
    std::vector<std::uint8_t> m_bits;
};

} // namespace

Status ComplexTextDrawer::writePageRecords(CSRecordStream& stream)
{
    IndexRange lines;
    // When the start has no line, this returns before anything is written.
    RETURN_IF_ERROR(findLines(lines));
    return LineRecordWriter(stream, *m_layout).writeLines(lines);
}

} // namespace zentyr
