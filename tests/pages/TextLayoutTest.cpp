/*
 * Checks text layout from line breaking through drawing to the page records written from the
 * lines. Each test fills `content` with paragraphs, lays them out into the shared `layout`, and
 * then inspects its lines, runs and segments, asks it for heights and fits, or makes a line walker
 * from it to draw or write records. The drawing helper takes whatever `layout` holds, so a layout
 * call has to come first. Widths are mostly given in character cells, which lets expected values
 * be worked out by counting characters.
 */
#include "pages/fonts/FontManager.h"
#include "pages/printers/UnPrinter.h"
#include "pages/text/RDTextElement.h"
#include "pages/text/layout/ComplexTextDrawer.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/support/drawing/TestCanvas.h"

#include <random>

namespace zentyr::test {
namespace {

/// In a font whose characters are all 120 twips wide.
class TextLayout : public testing::Test
{
protected:
    // The font below has size 200, and its characters are 0.6 of that wide: 200 * 0.6 = 120.
    static constexpr Twips cell = 120;
    // At 96 pixels to the inch, 1440 / 96 = 15 twips.
    static constexpr Twips pixel = 15;

    // The paragraph holds a single text element. The returned reference lets a test set style or
    // tab stops before it lays the text out.
    RDParagraph& add(std::wstring text, Twips spacing = 0)
    {
        RDParagraph& paragraph = content->appendParagraph(std::make_unique<RDParagraph>());
        paragraph.appendElement(std::make_unique<RDTextElement>(std::move(text), font, RGB(255, 0, 0), spacing));
        return paragraph;
    }

    // Passes the same `layout` in every time, so a second call can reuse shaping from the first.
    // The result refers into `layout`, so read it before laying out again.
    const TextLines& layOut(Twips width, const TextFormatterOptions& options = {})
    {
        EXPECT_OK(layOutText(*content, printer.getDC(), width, options, layout));
        return static_cast<ComplexTextLayout&>(*layout).text();
    }

    // Closes each line with a bar, the last one too, so an empty paragraph gives "|" and not an
    // empty string.
    std::wstring linesOf(Twips width, const TextFormatterOptions& options = {})
    {
        const TextLines& text = layOut(width, options);
        std::wstring lines;
        for (const ComplexTextLine& line : text.lines) {
            for (const ComplexTextRun& run : line.runs.of(text.runs))
                lines += run.isTab ? L"\t" : run.text();
            lines += L'|';
        }
        return lines;
    }

    /// Draws into the top half of a canvas.
    RECT ink(int rotation = 0, std::size_t maxLines = 0)
    {
        const TestCanvas canvas;
        CSDrawContext context(canvas.dc());
        EXPECT_OK(createLineWalker(*layout, {}, maxLines)->draw(context, box, rotation));
        return canvas.inkBounds();
    }

    // 3000 by 1500 twips. The sides differ, so a rotated layout that took the wrong one would
    // show.
    const TwipsRect box{0, 0, 200 * pixel, 100 * pixel};
    UnPrinter printer;
    // Members are initialised in the order they are declared: the manager takes the printer,
    // `font` comes from the manager, and `pitch` reads the font. Moving one above what it uses
    // would read an object not yet constructed.
    FontManager fonts{&printer};
    LogicalFont* const font = fonts.getFont({L"Liberation Mono"}, {.size = 200});
    const Twips pitch = font->metrics().height + font->metrics().externalLeading;
    RefPtr<RDParagraphList> content = makeRef<RDParagraphList>();
    RefPtr<RDTextLayout> layout;
};

TEST_F(TextLayout, LinesBreakBetweenWordsAndOtherwiseBetweenClusters)
{
    // Spaces at a line's end do not count against the width: "one two " has 8 characters yet
    // stands in 7 cells, while at 6 cells "one two" needs 7 and breaks. At width 0 a line still
    // takes one cluster, so layout advances, and a combining accent stays with its letter.
    const struct
    {
        const wchar_t* text;
        int cells;
        const wchar_t* lines;
    } cases[] = {
        {L"", 5, L"|"},
        {L"one two three", 7, L"one two |three|"},
        {L"one two three", 6, L"one |two |three|"},
        {L"pay 12345   now", 9, L"pay 12345   |now|"},
        {L"abcdefgh", 3, L"abc|def|gh|"},
        // A hyphen or a slash ends a run of its own, and a line may still end after it.
        {L"Protected-Mode-Zone", 12, L"Protected-|Mode-Zone|"},
        {L"Electronica/Dance", 14, L"Electronica/|Dance|"},
        {L"ab-5", 3, L"ab-|5|"},
        {L"abc", 0, L"a|b|c|"},
        {L"a 1\u00A0000", 5, L"a |1\u00A0000|"},
        {L"e\u0301e\u0301", 0, L"e\u0301|e\u0301|"},
        {L"a\tbcdef", 6, L"a\t|bcdef|"},
        {L"a\t\t\tb", 5, L"a\t\t|\tb|"},
    };
    for (const auto& [text, cells, lines] : cases) {
        content->removeAllParagraphs();
        add(text);
        EXPECT_EQ(linesOf(cells * cell), lines);
    }
}

TEST_F(TextLayout, ASingleLineIsFilledBeyondItsEdgeAndIndentsNarrowLines)
{
    RDParagraph& paragraph = add(L"one two three");
    // The edge is at 600 twips. Five characters end exactly there, so a sixth is taken and the
    // line is 720 wide; words are not kept together.
    EXPECT_EQ(linesOf(5 * cell, {.singleLine = true}), L"one tw|o thre|e|");
    paragraph.style() = {.leftIndent = cell, .rightIndent = cell, .firstLineIndent = 3 * cell};
    // The first line has 11 - 1 - 1 - 3 = 6 cells, too few for "one two". The next has 9, exactly
    // "two three".
    EXPECT_EQ(linesOf(11 * cell), L"one |two three|");
}

TEST_F(TextLayout, NoTextIsLostAtAnyWidth)
{
    const std::wstring_view pieces[] = {
        L"a",      L"word",    L" ", L"\t", L"12.5", L"\u05D0\u05D1", L"\u0644\u0627", L"\U0001F600", L"\u0915\u093F",
        L"\u4E2D", L"e\u0301", L"-", L"\r"};
    // A fixed seed repeats the same texts on every run, so a failing round can be reproduced.
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        std::wstring text;
        for (int count = random() % 20; count > 0; --count)
            text += pieces[random() % std::size(pieces)];
        content->removeAllParagraphs();
        RDParagraph& paragraph = add(text, round % 5 == 0 ? 200 : 0);
        paragraph.style().readingOrder = ReadingOrder(round % 2);
        paragraph.style().alignment = HorizontalAlignment(round % 7);
        paragraph.addTabStop(TabKind(random() % 6), random() % 1500);

        std::wstring lines = linesOf(random() % 2000, {.singleLine = round % 3 == 0});
        // No piece contains a bar, so what remains must equal the input, character for character
        // and in its stored order.
        std::erase(lines, L'|');
        ASSERT_EQ(lines, text);
        ink(round % 4 * 90);
        storedRecords([&](CSRecordStream& stream) { return createLineWalker(*layout)->writePageRecords(stream); });
    }
}

TEST_F(TextLayout, AVeryLongWordIsShapedInPieces)
{
    add(std::wstring(40000, L'x'));
    const TextLines& text = layOut(100 * cell);
    // 40000 / 100 = 400. The first piece ends 68 characters into a line, so the count holds only
    // if that line is filled up from the next piece.
    EXPECT_EQ(text.lines.size(), 400u);
    EXPECT_EQ(text.runs.front().shaped->text().size(), 32768u);
}

TEST_F(TextLayout, TextStandsAtItsTabStopUnlessSomethingIsInTheWay)
{
    // After "ab" (2 cells) comes a text of 8 cells on a line of 20. Centred at 10 it starts at 10
    // - 4 = 6. Centred at 4 it would start at 0, over "ab", so it becomes left at 2. Centred at 18
    // it would end at 22, so it is set right against the edge at 20 - 8 = 12. A decimal stop at 10
    // leaves room for the 5 characters before the point, hence 5.
    const struct
    {
        TabKind kind;
        int stop;
        TabKind placedKind;
        int start;
    } cases[] = {
        {TabKind::left, 10, TabKind::left, 10},     {TabKind::centre, 10, TabKind::centre, 6},
        {TabKind::centre, 4, TabKind::left, 2},     {TabKind::centre, 18, TabKind::right, 12},
        {TabKind::right, 12, TabKind::right, 4},    {TabKind::decimal, 10, TabKind::decimal, 5},
        {TabKind::decimal, 19, TabKind::right, 12},
    };
    for (const auto& [kind, stop, placedKind, start] : cases) {
        content->removeAllParagraphs();
        add(L"ab\t1,234.56").addTabStop(kind, stop * cell);
        const ComplexLineSegment& segment = layOut(20 * cell).segments.at(1);
        EXPECT_EQ(segment.kind, placedKind) << stop;
        EXPECT_EQ(segment.leadingEdge(), start * cell) << stop;
    }
}

TEST_F(TextLayout, LinesAreFittedAcrossParagraphs)
{
    add(L"aa bb cc");
    add(L"dd ee").style().lineSpacing = singleLineSpacing * 2;
    layOut(2 * cell);
    EXPECT_EQ(layout->positionOfLine(3), (LinePosition{1, 0}));
    EXPECT_EQ(layout->lineNumberOf({9, 9}), 4u);
    EXPECT_EQ(layout->getHeightBetween(), 7 * pitch);

    EXPECT_EQ(layout->fitLines(0, FitMode::growing), (LineFit{5, 7 * pitch}));
    EXPECT_EQ(layout->fitLines(0, FitMode::growing, {0, 1}, 3), (LineFit{2, 2 * pitch}));
    EXPECT_EQ(layout->fitLines(4 * pitch, FitMode::pageEnd, {0, 2}), (LineFit{2, 3 * pitch}));
    EXPECT_EQ(layout->fitLines(pitch + 1, FitMode::fixedHeight), (LineFit{1, pitch + 1, true}));
    EXPECT_EQ(layout->fitLines(pitch * 3 / 2, FitMode::fixedHeight), (LineFit{2, pitch * 3 / 2}));
    EXPECT_EQ(layout->fitLines(pitch - 1, FitMode::pageEnd).height, 0);
    EXPECT_TRUE(layout->fitsOneLine(pitch * 12 / 10));
    EXPECT_FALSE(layout->fitsOneLine(pitch * 13 / 10));
}

TEST_F(TextLayout, ShapingIsRememberedUntilThePrinterChanges)
{
    RDParagraph& paragraph = add(L"abc");
    // Holding a reference keeps the old shaping alive, so a new one cannot reuse its address and
    // pass for it in the comparisons below.
    const RefPtr<const ShapedText> shaped = layOut(1000).runs[0].shaped;
    EXPECT_TRUE(layout->isSimpleText());
    EXPECT_EQ(layOut(2000).runs[0].shaped, shaped);
    fonts.realizeFonts();
    EXPECT_NE(layOut(2000).runs[0].shaped, shaped);

    paragraph.getElement(0)->setCharacterSpacing(240);
    // The spacing is the whole advance of a character, not an addition to it: 3 * 240 = 720.
    EXPECT_EQ(layOut(2000).lines[0].width, 720);
    EXPECT_FALSE(layout->isSimpleText());
}

TEST_F(TextLayout, InkLiesWithinTheExtent)
{
    RDParagraph& paragraph = add(L"MMMM");
    for (const int rotation : {0, 90, 270}) {
        for (const int alignment : {1, 2, 3}) {
            for (const ReadingOrder order : {ReadingOrder::leftToRight, ReadingOrder::rightToLeft}) {
                SCOPED_TRACE(testing::Message() << rotation << " degrees, alignment " << alignment);
                paragraph.style() = {.alignment = HorizontalAlignment(alignment), .readingOrder = order};
                // Text turned by 90 or 270 degrees runs along the box's height, so that is the
                // width to break at.
                layOut(rotation ? box.height() : box.width());
                const TwipsRect extent = layout->getExtent(box, {.rotation = static_cast<std::uint16_t>(rotation)});
                EXPECT_EQ(rotation ? extent.height() : extent.width(), 4 * cell);

                const RECT drawn = ink(rotation);
                EXPECT_NEAR(drawn.left, extent.left / pixel, 5);
                EXPECT_NEAR(drawn.top, extent.top / pixel, 5);
                EXPECT_NEAR(drawn.right, extent.right / pixel, 5);
                EXPECT_NEAR(drawn.bottom, extent.bottom / pixel, 5);
            }
        }
    }
    // Replacing the whole style also drops the alignment set by the loop, so right-to-left text
    // has to reach the right edge, pixel 200, by its reading order alone.
    paragraph.style() = {.readingOrder = ReadingOrder::rightToLeft};
    layOut(box.width());
    EXPECT_NEAR(ink().right, 200, 2);
}

TEST_F(TextLayout, JustifiedLinesReachTheEdge)
{
    add(L"MM MM MM MMMMMMMMMMMMMMMMMMMM").style().alignment = HorizontalAlignment::justified;
    layOut(box.width());
    // The box is 25 cells wide, so the long word goes to the next line. The 8 cells left would end
    // near pixel 64 if the gaps were not stretched.
    EXPECT_NEAR(ink(0, 1).right, 200, 2);
    EXPECT_LE(ink(0, 1).bottom, pitch / pixel);
}

TEST_F(TextLayout, PageRecordsFollowTheLines)
{
    add(L"a b\tc").addTabStop(TabKind::right, 1000);
    add(L"");
    layOut(2000);
    const auto bytes = storedRecords([&](auto& stream) { return createLineWalker(*layout)->writePageRecords(stream); });

    std::vector<int> tags;
    std::vector<std::byte> firstRun;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
        for (RecordHeader header; stream.tell() < bytes.size();) {
            RETURN_IF_ERROR(stream.readRecordHeader(header));
            tags.push_back(header.tag);
            // Only the first record with this tag is kept; the others are closed without reading
            // their content.
            if (header.tag == 35 && firstRun.empty())
                RETURN_IF_ERROR(stream.readBytes(firstRun, header.length));
            RETURN_IF_ERROR(stream.closeRecord());
        }
        return Status::ok;
    }));
    // The empty paragraph writes records too, so the list does not end with the first paragraph's
    // text.
    EXPECT_EQ(tags, (std::vector{30, 34, 32, 95, 35, 36, 95, 35, 33, 31, 30, 32, 37, 33, 31}));
    EXPECT_TRUE(hasBytes(firstRun, "00 'a b' 00 0000 00 03 07 02"));

    CSMemFile file;
    CSRecordStream stream(file, defaultRecordVersion);
    EXPECT_EQ(createLineWalker(*layout, {0, 1})->writePageRecords(stream), Status::notSupported);
}

} // namespace
} // namespace zentyr::test
