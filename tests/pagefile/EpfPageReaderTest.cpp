// What the page reader hands a drawer of a page with two in-place subreports, from records encoded by hand: the first
// subreport shown, the second not, each with a sub-page that holds one field.
#include "companions/export/pagefile/EpfPageReader.h"
#include "tests/harness/EpfGridPage.h"
#include "tests/harness/EpfTestPages.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace zentyr::test {
namespace {

constexpr std::uint8_t shown = 0x08, placed = 0x04, detail = 0x40;

Fields section()
{
    return {P::cL(0), P::cL(0), P::cL(6000), P::cL(600), P::dword(none), P::byte(detail)};
}

/// A placed field's record: its flags, its lines, tool tip and hyperlink.
Fields fieldWith(std::uint8_t flags, const std::vector<std::string_view>& lines, std::string_view tip = "",
                 std::string_view link = "")
{
    Fields fields{P::byte(flags | placed),
                  P::byte(0),
                  P::byte(0),
                  P::byte(0),
                  P::cL(100),
                  P::cL(100),
                  P::cL(3000),
                  P::cL(300),
                  P::byte(0),
                  P::byte(0),
                  P::cL(static_cast<std::int32_t>(lines.size())),
                  P::byte(0)};
    for (const std::string_view line : lines)
        fields.push_back(P::text(line));
    fields.push_back(P::text(tip));
    fields.push_back(P::text(link));
    return fields;
}

Fields field(std::string_view line)
{
    return fieldWith(shown, {line});
}

Fields inPlaceSubreport(std::uint8_t flags, std::uint8_t index)
{
    return {P::byte(flags | placed),
            P::byte(0),
            P::byte(0),
            P::byte(0),
            P::cL(1000),
            P::cL(500),
            P::cL(4000),
            P::cL(1200),
            P::byte(0),
            P::byte(index),
            P::text(""),
            P::text(""),
            P::text("")};
}

std::vector<std::uint8_t> pageWithSubPages()
{
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::pageGeometry,
                {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360), P::cL(1)})
        .record(EpfTag::section, section())
        .record(EpfTag::inPlaceSubreport, inPlaceSubreport(shown, 0))
        .record(EpfTag::inPlaceSubreport, inPlaceSubreport(0, 1))
        .marker(EpfTag::endOfSection);
    for (const auto& [index, line] : {std::pair{0, "First"}, std::pair{1, "Second"}})
        page.record(EpfTag::startOfNestedPage, {P::byte(static_cast<std::uint8_t>(index))})
            .record(EpfTag::section, section())
            .record(EpfTag::field, field(line))
            .marker(EpfTag::endOfSection)
            .marker(EpfTag::endOfNestedPage);
    page.marker(EpfTag::endOfPage);
    return page.bytes;
}

std::string place(const EpfRect& rect)
{
    return std::to_string(static_cast<int>(rect.x)) + "," + std::to_string(static_cast<int>(rect.y));
}

/// Writes down what it is handed, one line a call; takes the sub-pages that no shown object placed or not.
struct RecordingDrawer final : EpfPageDrawer
{
    bool takesUnplacedSubPages = true;
    std::vector<std::string> calls;

    void pageSize(const EpfPageGeometry&, const EpfRect& paper) override { calls.push_back("page " + place(paper)); }
    void sectionBackground(const EpfRect&, std::uint32_t) override { calls.push_back("background"); }
    void field(const EpfRect& at, const EpfFieldRecord& field) override
    {
        calls.push_back("field " + (field.lines.empty() ? std::string() : field.lines.front()) + " at " + place(at));
    }
    void text(const EpfRect&, const EpfPlacedText&, const std::vector<EpfTextLine>&) override
    {
        calls.push_back("text");
    }
    void piece(const EpfPiece&) override { calls.push_back("piece"); }
    void gridFill(const EpfRect& rect, std::uint32_t colour) override
    {
        calls.push_back("fill " + place(rect) + " " + std::to_string(static_cast<int>(rect.width)) + "x" +
                        std::to_string(static_cast<int>(rect.height)) + " colour " + std::to_string(colour));
    }
    void gridLine(const EpfGridLine& line) override
    {
        calls.push_back("line " + std::to_string(static_cast<int>(line.x1)) + "," +
                        std::to_string(static_cast<int>(line.y1)) + " to " + std::to_string(static_cast<int>(line.x2)) +
                        "," + std::to_string(static_cast<int>(line.y2)) + " style " + std::to_string(line.style.style) +
                        " colour " + std::to_string(line.style.colour));
    }
    bool picture(const EpfRect&, const EpfObjectHead&, std::optional<EpfPictureKey>) override
    {
        calls.push_back("picture");
        return true;
    }
    void pictureData(EpfPictureKey, EpfPictureForm, std::vector<std::byte>) override { calls.push_back("data"); }
    bool inPlaceSubreport(const EpfRect& frame, const EpfObjectHead&) override
    {
        calls.push_back("subreport at " + place(frame));
        return true;
    }
    bool beginSubPage(const std::optional<EpfRect>& frame) override
    {
        calls.push_back(frame ? "sub-page in " + place(*frame) : "sub-page unplaced");
        return frame || takesUnplacedSubPages;
    }
    void endSubPage() override { calls.push_back("end of sub-page"); }
};

std::span<const std::byte> bytesOf(const std::vector<std::uint8_t>& page)
{
    return {reinterpret_cast<const std::byte*>(page.data()), page.size()};
}

TEST(EpfPageReader, FramesEachSubPageWhereItsSubreportStandsAndPlacesItsObjectsFromThere)
{
    // The printable area starts at (720, 360); the subreports stand at (1000, 500) in their section.
    const std::vector<std::uint8_t> bytes = pageWithSubPages();
    EpfPageReader onPaper(bytesOf(bytes));
    ASSERT_TRUE(onPaper.intact());
    EXPECT_EQ(onPaper.subPageCount(), 2u);
    RecordingDrawer drawer;
    ASSERT_TRUE(onPaper.read(drawer)) << std::string(onPaper.errorText().begin(), onPaper.errorText().end());
    const std::vector<std::string> onThePaper = {"page 0,0",
                                                 "subreport at 1720,860",
                                                 "subreport at 1720,860",
                                                 "sub-page in 1720,860",
                                                 "field First at 1820,960",
                                                 "end of sub-page",
                                                 "sub-page unplaced",
                                                 "field Second at 820,460",
                                                 "end of sub-page"};
    EXPECT_EQ(drawer.calls, onThePaper);

    // Placed from the frame's corner, with the unplaced sub-page passed over whole.
    EpfPageReader inFrame(bytesOf(bytes), {.subPagePlaces = EpfSubPagePlaces::inTheFrame});
    RecordingDrawer boxed;
    boxed.takesUnplacedSubPages = false;
    ASSERT_TRUE(inFrame.read(boxed));
    const std::vector<std::string> inTheFrame = {"page 0,0",
                                                 "subreport at 1720,860",
                                                 "subreport at 1720,860",
                                                 "sub-page in 1720,860",
                                                 "field First at 100,100",
                                                 "end of sub-page",
                                                 "sub-page unplaced"};
    EXPECT_EQ(boxed.calls, inTheFrame);
}

TEST(EpfPageReader, AReadingTakesAllSubPagesNoneOrOne)
{
    const std::vector<std::uint8_t> bytes = pageWithSubPages();
    EpfPageReader page(bytesOf(bytes));
    const auto fieldsOf = [&](EpfSubPageChoice choice) {
        RecordingDrawer drawer;
        EXPECT_TRUE(page.read(drawer, choice));
        std::vector<std::string> fields;
        for (const std::string& call : drawer.calls)
            if (call.starts_with("field"))
                fields.push_back(call.substr(0, call.find(" at ")));
        return fields;
    };
    EXPECT_EQ(fieldsOf(EpfSubPageChoice::all()), (std::vector<std::string>{"field First", "field Second"}));
    EXPECT_TRUE(fieldsOf(EpfSubPageChoice::none()).empty());
    EXPECT_EQ(fieldsOf(EpfSubPageChoice::only(1)), (std::vector<std::string>{"field Second"}));
}

TEST(EpfPageReader, ADamagedPageIsHandedUpToItsDamageAndThenFails)
{
    std::vector<std::uint8_t> bytes = pageWithSubPages();
    bytes.resize(bytes.size() - 3); // into the second sub-page's last records
    EpfPageReader page(bytesOf(bytes));
    EXPECT_FALSE(page.intact());
    RecordingDrawer drawer;
    EXPECT_FALSE(page.read(drawer));
    EXPECT_NE(page.errorText().find(L"damaged at byte"), std::wstring::npos);
    EXPECT_NE(std::ranges::find(drawer.calls, "field Second at 820,460"), drawer.calls.end())
        << "the records before the damage were handed over";
}

// A grid's strips and heading cells hand over their backgrounds where they have one, its cells' objects stand where
// their records place them in the section, and its lines come last with the style and colour of their table entries;
// the grand total row (flag byte 1) fills again once the strips are filled, before the first heading cell; the page's
// printable area starts at (720, 360).
TEST(EpfPageReader, HandsOverAGridsBackgroundsObjectsAndLinesInTheOrderOfTheirRecords)
{
    const std::vector<std::uint8_t> bytes = gridPage();
    EpfPageReader page(bytesOf(bytes));
    RecordingDrawer drawer;
    ASSERT_TRUE(page.read(drawer)) << std::string(page.errorText().begin(), page.errorText().end());
    const std::string yellow = std::to_string(gridTotalRow), blue = std::to_string(paleBlueGrid);
    const std::vector<std::string> expected = {
        "page 0,0",
        "fill 3220,1460 2400x300 colour " + yellow,
        "fill 3220,1460 2400x300 colour " + yellow,
        "fill 3220,860 1200x300 colour " + blue,
        "field East at 3320,860",
        "fill 4420,860 1200x300 colour " + blue,
        "field West at 4520,860",
        "field Apples at 1820,1160",
        "fill 1720,1460 1500x300 colour " + yellow,
        "field Total at 1820,1460",
        "field 12 at 3320,1160",
        "field 30 at 4520,1160",
        "field 12 at 3320,1460",
        "field 30 at 4520,1460",
        "line 3220,1440 to 5620,1460 style 1 colour 0",
        "line 4420,1160 to 4420,1760 style 3 colour " + std::to_string(navy),
        "line 1720,1760 to 5620,1800 style 1 colour 0",
    };
    EXPECT_EQ(drawer.calls, expected);
}

TEST(EpfPageReader, TheGrandTotalRowThenTheGrandTotalColumnFillAgainOverTheStripsThatCrossThem)
{
    constexpr std::uint32_t green = 0x00A000;
    const std::vector<std::uint8_t> bytes = gridPage(0x08 | 0x04, green);
    EpfPageReader page(bytesOf(bytes));
    RecordingDrawer drawer;
    ASSERT_TRUE(page.read(drawer));
    std::vector<std::string> fills;
    for (const std::string& call : drawer.calls)
        if (call.starts_with("fill") && fills.size() < 4)
            fills.push_back(call);
    const std::string totalRow = "fill 3220,1460 2400x300 colour " + std::to_string(gridTotalRow);
    const std::string totalColumn = "fill 4420,1160 1200x600 colour " + std::to_string(green);
    EXPECT_EQ(fills, (std::vector<std::string>{totalRow, totalColumn, totalRow, totalColumn}))
        << "the strips in their order, then the total row and the total column again, before the heading cells";
    // Read again, the page draws the same: nothing of one reading is left for the next.
    RecordingDrawer again;
    ASSERT_TRUE(page.read(again));
    EXPECT_EQ(again.calls, drawer.calls);
}

TEST(EpfPageReader, AHiddenGridHandsOverNoBackgroundsNorLines)
{
    const std::vector<std::uint8_t> bytes = gridPage(0x04);
    EpfPageReader page(bytesOf(bytes));
    RecordingDrawer drawer;
    ASSERT_TRUE(page.read(drawer));
    for (const std::string& call : drawer.calls)
        EXPECT_FALSE(call.starts_with("fill") || call.starts_with("line")) << call;
}

/// Takes whatever it is handed and draws nothing; the drawers below write down what their tests look at.
struct QuietDrawer : EpfPageDrawer
{
    void pageSize(const EpfPageGeometry&, const EpfRect&) override {}
    void sectionBackground(const EpfRect&, std::uint32_t) override {}
    void field(const EpfRect&, const EpfFieldRecord&) override {}
    void text(const EpfRect&, const EpfPlacedText&, const std::vector<EpfTextLine>&) override {}
    void piece(const EpfPiece&) override {}
    void gridFill(const EpfRect&, std::uint32_t) override {}
    void gridLine(const EpfGridLine&) override {}
    bool picture(const EpfRect&, const EpfObjectHead&, std::optional<EpfPictureKey>) override { return true; }
    void pictureData(EpfPictureKey, EpfPictureForm, std::vector<std::byte>) override {}
    bool inPlaceSubreport(const EpfRect&, const EpfObjectHead&) override { return true; }
    bool beginSubPage(const std::optional<EpfRect>&) override { return true; }
    void endSubPage() override {}
};

/// Writes down each field's lines, tool tip and hyperlink.
struct FieldDrawer final : QuietDrawer
{
    std::vector<std::string> fields;

    void field(const EpfRect&, const EpfFieldRecord& field) override
    {
        std::string lines;
        for (const std::string& line : field.lines)
            lines += line + "|";
        fields.push_back(lines + " tip " + field.toolTip + " link " + field.hyperlink);
    }
};

// The reader hands each field in one record that it fills again: no field keeps the lines, tool tip or hyperlink of
// the one before it, whether it has more lines, fewer, none or is hidden.
TEST(EpfPageReader, EachFieldHasItsOwnLinesToolTipAndLink)
{
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::pageGeometry,
                {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360), P::cL(1)})
        .record(EpfTag::section, section())
        .record(EpfTag::field, fieldWith(shown, {"a rather long first line", "second", "third"}, "a tip", "a link"))
        .record(EpfTag::field, fieldWith(shown, {"one"}, "", ""))
        .record(EpfTag::field, fieldWith(0, {"hidden"}, "", ""))
        .record(EpfTag::field, fieldWith(shown, {}, "", "only a link"))
        .record(EpfTag::field, fieldWith(shown, {"x", "y"}, "", ""))
        .marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfPage);
    FieldDrawer drawer;
    EpfPageReader reader(bytesOf(page.bytes));
    ASSERT_TRUE(reader.read(drawer)) << reader.errorText();
    EXPECT_EQ(drawer.fields, (std::vector<std::string>{"a rather long first line|second|third| tip a tip link a link",
                                                       "one| tip  link ", " tip  link ", " tip  link only a link",
                                                       "x|y| tip  link "}));
}

/// Writes down the lines that each text shows, its numbers `first` to `last` taken from `lines`.
struct TextDrawer final : QuietDrawer
{
    std::vector<std::string> shown;

    void text(const EpfRect&, const EpfPlacedText& text, const std::vector<EpfTextLine>& lines) override
    {
        std::string words;
        if (text.first >= 1 && text.first <= lines.size())
            words = "top " + std::to_string(static_cast<int>(lines[text.first - 1].baseline - text.startY)) + ": ";
        for (std::size_t number = text.first; number >= 1 && number <= text.last && number <= lines.size(); ++number)
            for (const EpfTextPiece& piece : lines[number - 1].pieces)
                words += piece.text + "|";
        shown.push_back(words);
    }
};

// A text of a grid's cell or heading that a page bottom cut goes on, on the next page, with the numbers of the lines
// that it shows in the whole text (here 3 to 5) and the records of those lines alone; on the page before, with its
// lines 1 to 2. Each page shows each of its own lines once, its first line's baseline one ascent below the top; the
// record of a text that starts at its second line gives no start, as it does for the first line.
TEST(EpfPageReader, ACutTextInAGridShowsTheLinesThatItsRecordsCarry)
{
    const auto cellText = [](std::uint16_t first, const std::vector<std::string_view>& lines) {
        PageBytes page = pageWithPlainHead(1);
        page.marker(EpfTag::startOfDefinitionObjects)
            .record(EpfTag::textDefinitionObject,
                    {P::cL(100), P::cL(100), P::cL(3000), P::cL(1500), P::cL(0), P::cL(0), P::cL(0), P::cL(0)})
            .marker(EpfTag::endOfText)
            .marker(EpfTag::endOfDefinitionObjects)
            .record(EpfTag::pageGeometry,
                    {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360), P::cL(1)})
            .record(EpfTag::section, section())
            .record(EpfTag::gridCellFieldWithText,
                    {P::byte(shown), P::cW(0), P::cW(0), P::cW(0), P::cW(first),
                     P::cW(static_cast<std::uint16_t>(first + lines.size() - 1)), P::cW(0), P::cW(0), P::text(""),
                     P::text(""), P::cL(first > 2 ? 240 * (first - 1) : 0), P::byte(0)})
            .record(EpfTag::textParagraph,
                    {P::cW(1), P::cL(0), P::cL(0), P::cL(0), P::cW(0), P::dword(0), P::dword(0), P::byte(0)});
        std::int32_t baseline = 180 + 240 * (first - 1);
        for (const std::string_view line : lines) {
            page.record(EpfTag::textLine, {P::cL(baseline), P::cL(180), P::cL(40), P::cL(2000)}, 1)
                .record(static_cast<EpfTag>(95), {P::cW(0), P::cL(0), P::cW(0), P::cL(0), P::cW(1), P::cW(0)}, 1)
                .record(EpfTag::textRun, {P::cW(0), P::text(line), P::cL(0), P::byte(0), P::cW(0)}, 4)
                .marker(static_cast<EpfTag>(33));
            baseline += 240;
        }
        page.marker(static_cast<EpfTag>(31)).marker(EpfTag::endOfGridCellText);
        endWithoutPictures(page);
        return page.bytes;
    };
    for (const auto& [first, lines, expected] :
         {std::tuple{std::uint16_t{1}, std::vector<std::string_view>{"one", "two"}, "top 180: one|two|"},
          std::tuple{std::uint16_t{2}, std::vector<std::string_view>{"two", "three"}, "top 180: two|three|"},
          std::tuple{std::uint16_t{3}, std::vector<std::string_view>{"three", "four", "five"},
                     "top 180: three|four|five|"}}) {
        const std::vector<std::uint8_t> bytes = cellText(first, lines);
        TextDrawer drawer;
        EpfPageReader reader(bytesOf(bytes));
        ASSERT_TRUE(reader.read(drawer)) << reader.errorText();
        EXPECT_EQ(drawer.shown, std::vector<std::string>{expected}) << "from line " << first;
    }
}

} // namespace
} // namespace zentyr::test
