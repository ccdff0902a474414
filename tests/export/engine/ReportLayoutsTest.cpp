// Reports of each layout exported through the print and export job into a PDF by the real format module, and read
// back by poppler (pdftotext -bbox): what each page shows, and where.
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/areas/RDSectionOptions.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridRow.h"
#include "model/objects/RDBoxObject.h"
#include "pages/grid/PFFormattedCrossTabObject.h"
#include "support/drawing/CSDrawContext.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/model/grid/GridCanvas.h"
#include "tests/pages/PagedReport.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace zentyr::test {
namespace {

constexpr int pixelsPerPoint = 2;

/// Orders 1 to `count`, `perRegion` to a region; order i is named "Order-i" and its region "Region-r".
struct LayoutReport
{
    explicit LayoutReport(int count, int perRegion = 1000)
        : data("CREATE TABLE orders(id INTEGER, region TEXT, name TEXT, amount REAL);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(std::max(count, 1)) + ") INSERT INTO orders SELECT i, 'Region-' || ((i - 1) / " +
               std::to_string(perRegion) + " + 1), 'Order-' || i, i * 1.25 FROM n WHERE i <= " + std::to_string(count) +
               ";")
    {
        addSqliteTable(report.definition(), data, L"orders");
        name = &report.column(L"orders.name");
        region = &report.column(L"orders.region");
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        report.detail().setHeight(300);
        report.placeField(report.detail(), *name, {0, 0, 2000, 240});
    }

    RDSection& pageFooter() const { return report.section(AreaPairKind::page, false); }
    RDSection& pageHeader() const { return report.section(AreaPairKind::page, true); }
    RDSection& reportHeader() const { return report.section(AreaPairKind::report, true); }
    RDSection& groupHeader() const { return report.section(AreaPairKind::group, true, 0); }
    RDSection& groupFooter() const { return report.section(AreaPairKind::group, false, 0); }

    /// Exports the report to a PDF and reads its pages back. With `images`, each page is drawn too, at
    /// `pixelsPerPoint`.
    std::vector<Page> exportPages(std::vector<GreyImage>* images = nullptr) const
    {
        return exportPdfPages(*report.document, images, pixelsPerPoint);
    }

    SqliteFixture data;
    TestReport report;
    RDDatabaseFieldDefinition* name = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
};

/// The "Order-i" words of the pages, in their order.
std::vector<std::string> ordersOn(const std::vector<Page>& pages)
{
    std::vector<std::string> names;
    for (const Page& page : pages)
        for (const Word& word : page)
            if (word.text.starts_with("Order-"))
                names.push_back(word.text);
    return names;
}

std::vector<std::string> orderNames(int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back("Order-" + std::to_string(i));
    return names;
}

const Word* find(const Page& page, std::string_view text)
{
    for (const Word& word : page)
        if (word.text == text)
            return &word;
    return nullptr;
}

TEST(ReportLayouts, EveryRecordComesOnceAndInOrderOnPagesThatTheDetailsFill)
{
    LayoutReport report(60);
    const std::vector<Page> pages = report.exportPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(ordersOn(pages), orderNames(1, 60));
    // 300 twips a detail: 50 fill the 15120 twips of a letter page within its margins.
    EXPECT_EQ(ordersOn({pages[0]}), orderNames(1, 50));
    EXPECT_NEAR(pages[1].front().top, pages[0].front().top, 0.01) << "each page starts at its top margin";
}

TEST(ReportLayouts, AKeptTogetherDetailMovesWholeToTheNextPage)
{
    for (const bool keep : {true, false}) {
        LayoutReport report(3);
        // Two details are taller than a page; the name stands at the top and at the bottom of each.
        report.report.detail().setHeight(9000);
        report.report.placeField(report.report.detail(), *report.name, {0, 8700, 2000, 8940});
        report.report.detail().getSectionOptions().keepTogether = keep;
        const std::vector<Page> pages = report.exportPages();
        SCOPED_TRACE(keep ? "kept together" : "split");
        if (keep) {
            ASSERT_EQ(pages.size(), 3u);
            for (int page = 0; page < 3; ++page)
                EXPECT_EQ(ordersOn({pages[page]}), (std::vector<std::string>(2, "Order-" + std::to_string(page + 1))));
        } else {
            // The second detail is split: its rest opens page 2 and it is not printed again.
            ASSERT_EQ(pages.size(), 2u);
            EXPECT_EQ(ordersOn({pages[0]}), (std::vector<std::string>{"Order-1", "Order-1", "Order-2"}));
            EXPECT_EQ(ordersOn({pages[1]}), (std::vector<std::string>{"Order-2", "Order-3", "Order-3"}));
        }
    }
}

TEST(ReportLayouts, NewPageBeforeAGroupOrAfterItStartsEachGroupOnAPageOfItsOwn)
{
    // The region shown in the footer, or in the header too: a header that starts its page does not break again. A
    // suppressed header loses no page and no record after the break.
    struct Case
    {
        bool before, inHeader, headerHidden;
    };
    for (const auto& [before, inHeader, headerHidden] :
         {Case{true, false, false}, Case{false, false, false}, Case{true, true, false}, Case{false, true, false},
          Case{false, true, true}}) {
        LayoutReport report(9, 3);
        report.report.addGroup(*report.region);
        report.groupHeader().setHeight(300);
        report.groupHeader().getSectionOptions().visible = !headerHidden;
        report.groupFooter().setHeight(300);
        report.report.placeField(report.groupFooter(), *report.region, {0, 0, 2000, 240});
        if (inHeader)
            report.report.placeField(report.groupHeader(), *report.region, {0, 0, 2000, 240});
        RDSection& breaking = before ? report.groupHeader() : report.groupFooter();
        breaking.getSectionOptions().newPageBefore = before;
        breaking.getSectionOptions().newPageAfter = !before;
        // A break after the last group would otherwise give the report footer a page of its own.
        report.report.section(AreaPairKind::report, false).getSectionOptions().visible = false;
        const std::vector<Page> pages = report.exportPages();
        SCOPED_TRACE(std::string(before ? "before" : "after") + (inHeader ? ", in the header" : "") +
                     (headerHidden ? ", header suppressed" : ""));
        ASSERT_EQ(pages.size(), 3u);
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(ordersOn({pages[page]}), orderNames(3 * page + 1, 3 * page + 3));
            if (inHeader && !headerHidden)
                EXPECT_EQ(pages[page].front().text, "Region-" + std::to_string(page + 1));
            EXPECT_EQ(pages[page].back().text, "Region-" + std::to_string(page + 1));
        }
    }
}

TEST(ReportLayouts, AGroupHeaderIsRepeatedAtTheTopOfEachPageOfItsGroupWhenAsked)
{
    for (const bool repeat : {true, false}) {
        LayoutReport report(70);
        report.report.addGroup(*report.region).setRepeatGroupHeader(repeat);
        report.groupHeader().setHeight(300);
        report.report.placeField(report.groupHeader(), *report.region, {0, 0, 2000, 240});
        const std::vector<Page> pages = report.exportPages();
        SCOPED_TRACE(repeat ? "repeated" : "once");
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].front().text, "Region-1");
        EXPECT_EQ(ordersOn(pages), orderNames(1, 70));
        EXPECT_EQ(pages[1].front().text, repeat ? "Region-1" : "Order-50");
        if (repeat)
            EXPECT_NEAR(pages[1].front().top, pages[0].front().top, 0.01);
    }
}

TEST(ReportLayouts, ARunningTotalGoesOnOnThePageToWhichAGroupKeptTogetherMoves)
{
    // Regions of 30 orders: the second and the third begin low on a page with no room for them, and move.
    LayoutReport report(90, 30);
    report.report.addGroup(*report.region).setKeepGroupTogether(true);
    RDRunningTotalFieldDefinition* total = nullptr;
    ASSERT_OK(report.report.fields().addRunningTotalField(L"Ids", {.field = &report.report.column(L"orders.id")},
                                                          nullptr, nullptr, total));
    report.report.placeField(report.report.detail(), *total, {3000, 0, 5000, 240});
    const std::vector<Page> pages = report.exportPages();
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const int first = 30 * static_cast<int>(page) + 1;
        EXPECT_EQ(ordersOn({pages[page]}), orderNames(first, first + 29));
        // The sum of the ids so far, on the line of each order.
        std::map<int, std::string> totals;
        for (const Word& order : pages[page]) {
            if (!order.text.starts_with("Order-"))
                continue;
            for (const Word& word : pages[page])
                if (!word.text.starts_with("Order-") && std::fabs(word.top - order.top) < 1)
                    totals[std::stoi(order.text.substr(6))] = word.text;
        }
        for (int order = first; order < first + 30; ++order) {
            std::string digits = totals[order];
            std::erase(digits, ',');
            EXPECT_EQ(digits, std::to_string(order * (order + 1) / 2) + ".00") << "page " << page + 1;
        }
    }
}

TEST(ReportLayouts, AnUnderlaidSectionLetsTheNextStandOverItAndASuppressedOneTakesNoRoom)
{
    LayoutReport plain(3);
    const double top = plain.exportPages().at(0).front().top;

    LayoutReport report(3);
    report.reportHeader().setHeight(3000);
    report.reportHeader().getSectionOptions().underlaySection = true;
    report.report.placeField(report.reportHeader(), *report.region, {4000, 0, 6000, 240});
    report.pageHeader().setHeight(800);
    report.pageHeader().getSectionOptions().visible = false;
    report.report.placeField(report.pageHeader(), *report.region, {0, 0, 2000, 240});
    const std::vector<Page> pages = report.exportPages();
    ASSERT_EQ(pages.size(), 1u);
    const Word* header = find(pages[0], "Region-1");
    const Word* first = find(pages[0], "Order-1");
    ASSERT_TRUE(header && first) << textOf(pages[0]);
    EXPECT_EQ(std::ranges::count(textOf(pages[0]), 'R'), 1) << "the suppressed page header shows nothing";
    EXPECT_NEAR(first->top, header->top, 0.01) << "the details start where the underlaid header starts";
    EXPECT_NEAR(first->top, top, 0.01) << "as high as without the two headers";
}

TEST(ReportLayouts, TextThatCanGrowGoesOnToTheNextPageLineByLine)
{
    LayoutReport report(1);
    // Ninety lines: more than a page holds.
    report.data.execute("UPDATE orders SET name = (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 90) SELECT group_concat('Line-' || i, char(10)) FROM n)");
    RDFieldObject& field = static_cast<RDFieldObject&>(*report.report.detail().objects().front());
    field.getObjectFormat().canGrow = true;
    const std::vector<Page> pages = report.exportPages();
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::string> lines, expected;
    for (const Page& page : pages)
        for (const Word& word : page)
            lines.push_back(word.text);
    for (int i = 1; i <= 90; ++i)
        expected.push_back("Line-" + std::to_string(i));
    EXPECT_EQ(lines, expected);
    EXPECT_NEAR(pages[1].front().top, pages[0].front().top, 0.01) << "the rest starts at the top of page 2";
    EXPECT_GT(pages[0].back().bottom, 700) << "page 1 is filled first";
}

TEST(ReportLayouts, MultipleColumnsRunDownTheFirstThenTheNext)
{
    LayoutReport report(60);
    report.report->settings().reportKind = ReportKind::multiColumn;
    report.report->settings().kindLayout.detailWidth = 5000;
    report.report->settings().kindLayout.detailHeight = 300;
    report.report->settings().kindLayout.direction = PrintingDirection::downThenAcross;
    const std::vector<Page> pages = report.exportPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(ordersOn(pages), orderNames(1, 60));
    const Word* first = find(pages[0], "Order-1");
    const Word* top = find(pages[0], "Order-51");
    ASSERT_TRUE(first && top);
    EXPECT_NEAR(top->left - first->left, 5000 / 20.0, 0.01) << "the second column is one detail width to the right";
    EXPECT_NEAR(top->top, first->top, 0.01);
}

TEST(ReportLayouts, ABoxAndALineFromTheGroupHeaderToItsFooterGoOnAcrossThePageBreak)
{
    for (const bool openAtBreak : {false, true}) {
        SCOPED_TRACE(openAtBreak ? "open at the page break" : "closed at the page break");
        LayoutReport report(70);
        report.report.addGroup(*report.region);
        report.groupHeader().setHeight(300);
        report.report.placeField(report.groupHeader(), *report.region, {0, 0, 2000, 240});
        report.groupFooter().setHeight(300);
        report.report.placeField(report.groupFooter(), *report.region, {0, 0, 2000, 240});
        constexpr Twips boxLeft = 3000, boxRight = 6000, lineX = 8000;
        const DrawingLayout box{.section = &report.groupHeader(),
                                .start = {boxLeft, 100},
                                .endSection = &report.groupFooter(),
                                .end = {boxRight, 200}};
        report.report.place(std::make_unique<RDBoxObject>(box), report.groupHeader(), {boxLeft, 100, boxRight, 200})
            .getObjectFormat()
            .splitBorder = openAtBreak;
        const DrawingLayout line{.section = &report.groupHeader(),
                                 .start = {lineX, 100},
                                 .endSection = &report.groupFooter(),
                                 .end = {lineX, 200}};
        report.report.place(std::make_unique<RDLineObject>(line), report.groupHeader(), {lineX, 100, lineX, 200});

        std::vector<GreyImage> images;
        const std::vector<Page> pages = report.exportPages(&images);
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_EQ(images.size(), 2u);
        EXPECT_EQ(ordersOn(pages), orderNames(1, 70));

        // The printable area starts a quarter inch (360 twips) in from the left.
        const auto x = [](Twips twips) { return (360 + static_cast<int>(twips)) * pixelsPerPoint / 20; };
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const GreyImage& image = images[page];
            ASSERT_GT(image.height, 0);
            // The group's words on this page, from the first to the last.
            const double top = pages[page].front().top * pixelsPerPoint;
            const double bottom = pages[page].back().bottom * pixelsPerPoint;
            // A box's lines lie inside its edges and a line's right of it, as the printed page has them: each is
            // looked for through the middle of its 20 twips.
            for (const int column : {x(boxLeft + 10), x(boxRight - 10), x(lineX + 10)}) {
                const std::vector<int> runs = image.runs(column, 0, 0, 1, image.height);
                ASSERT_EQ(runs.size(), 1u) << "one piece down the page at " << column;
                EXPECT_GT(runs[0], (bottom - top) * 0.9) << "beside the whole group on this page, at " << column;
            }
            // Where the group begins and ends the box is closed; at the break only when it closes there.
            const std::vector<int> edges = image.runs((x(boxLeft) + x(boxRight)) / 2, 0, 0, 1, image.height);
            EXPECT_EQ(edges.size(), openAtBreak ? 1u : 2u);
        }
    }
}

TEST(ReportLayouts, PageNOfMCountsEveryPageAndAnEmptyReportIsOnePage)
{
    for (const int count : {120, 0}) {
        LayoutReport report(count);
        RDSpecialVarFieldDefinition* pageNofM = nullptr;
        ASSERT_OK(report.report.fields().getSpecialVarField(SpecialVarType::pageNofM, pageNofM));
        report.pageFooter().setHeight(300);
        report.report.placeField(report.pageFooter(), *pageNofM, {0, 0, 3000, 240});
        const std::vector<Page> pages = report.exportPages();
        const std::size_t expected = count == 0 ? 1 : 3;
        ASSERT_EQ(pages.size(), expected) << count;
        for (std::size_t page = 0; page < pages.size(); ++page)
            EXPECT_TRUE(
                textOf(pages[page]).ends_with("Page " + std::to_string(page + 1) + " of " + std::to_string(expected)))
                << textOf(pages[page]);
        EXPECT_EQ(ordersOn(pages), orderNames(1, count));
    }
}

TEST(ReportLayouts, AnHtmlValueDrawsEachRunInItsOwnWeightSizeColourAndEffects)
{
    LayoutReport report(1);
    report.data.execute("UPDATE orders SET name = '<p>Plain <b>Plain</b> <font color=red>Red</font> <u>Under</u></p>"
                        "<p><font size=7>Big</font></p>'");
    RDFieldObject& field = static_cast<RDFieldObject&>(*report.report.detail().objects().front());
    field.getFieldFormatOptions()->string().textInterpretation = TextInterpretation::html;
    field.getObjectFormat().canGrow = true;
    std::vector<GreyImage> images;
    const std::vector<Page> pages = report.exportPages(&images);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(images.size(), 1u);
    std::vector<std::string> words;
    for (const Word& word : pages[0])
        words.push_back(word.text);
    ASSERT_EQ(words, (std::vector<std::string>{"Plain", "Plain", "Red", "Under", "Big"}));
    const Page& page = pages[0];
    const auto width = [](const Word& word) { return word.right - word.left; };
    const auto height = [](const Word& word) { return word.bottom - word.top; };
    EXPECT_GT(width(page[1]), width(page[0]) * 1.05) << "bold is wider";
    EXPECT_NEAR(page[1].top, page[0].top, 0.5) << "on one line";
    EXPECT_GT(height(page[4]), height(page[0]) * 2.5) << "size 7 is three times the size";
    // The boxes of a line's words reach to the font's extremes, so a tall word's box may touch the line above.
    EXPECT_GT(page[4].top, page[0].top + height(page[0]) * 0.9) << "a paragraph of its own";

    // The darkest pixel of a word: red ink is a middle grey, black ink black.
    const GreyImage& image = images[0];
    const auto darkest = [&](const Word& word, double topShare = 0, double bottomShare = 1) {
        int least = 255;
        const int top = static_cast<int>((word.top + (word.bottom - word.top) * topShare) * pixelsPerPoint);
        const int bottom = static_cast<int>((word.top + (word.bottom - word.top) * bottomShare) * pixelsPerPoint);
        for (int y = top; y <= bottom && y < image.height; ++y)
            for (int x = static_cast<int>(word.left * pixelsPerPoint);
                 x <= word.right * pixelsPerPoint && x < image.width; ++x)
                least = std::min(least, static_cast<int>(static_cast<unsigned char>(
                                            image.pixels[static_cast<std::size_t>(y) * image.width + x])));
        return least;
    };
    EXPECT_LT(darkest(page[0]), 40);
    EXPECT_GT(darkest(page[2]), 50) << "red";
    EXPECT_LT(darkest(page[2]), 110) << "red";
    // An underline crosses the word below its letters' baseline: every column of its middle has ink there.
    const Word& under = page[3];
    const int baselineRow = static_cast<int>((under.top + height(under) * 0.78) * pixelsPerPoint);
    const int lowest = static_cast<int>(under.bottom * pixelsPerPoint) + 2;
    int inkedColumns = 0, columns = 0;
    for (int x = static_cast<int>((under.left + width(under) * 0.1) * pixelsPerPoint);
         x < (under.right - width(under) * 0.1) * pixelsPerPoint; ++x, ++columns)
        for (int y = baselineRow; y <= lowest; ++y)
            if (image.inked(x, y)) {
                ++inkedColumns;
                break;
            }
    EXPECT_EQ(inkedColumns, columns) << "underlined";
}

TEST(ReportLayouts, AJustifiedParagraphFillsEachLineButItsLast)
{
    LayoutReport report(1);
    report.data.execute("UPDATE orders SET name = '<p align=justify>one <u>two three</u> four five six seven eight "
                        "nine ten eleven twelve</p>'");
    RDFieldObject& field = static_cast<RDFieldObject&>(*report.report.detail().objects().front());
    field.getFieldFormatOptions()->string().textInterpretation = TextInterpretation::html;
    field.getObjectFormat().canGrow = true;
    std::vector<GreyImage> images;
    const std::vector<Page> pages = report.exportPages(&images);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(images.size(), 1u);
    // The words by line, from poppler's boxes.
    std::vector<std::vector<Word>> lines;
    for (const Word& word : pages[0]) {
        if (lines.empty() || word.top > lines.back().front().bottom - 1)
            lines.emplace_back();
        lines.back().push_back(word);
    }
    ASSERT_GE(lines.size(), 3u);
    // The field stands a quarter inch in from the left and is 2000 twips (100 points) wide. A line that the printer's
    // metrics let hold more than the PDF's faces draw runs on past the edge as any text does; none stops short of it.
    constexpr double left = 18, right = 118;
    for (std::size_t line = 0; line + 1 < lines.size(); ++line) {
        EXPECT_NEAR(lines[line].front().left, left, 0.5) << "line " << line + 1;
        EXPECT_GT(lines[line].back().right, right - 1.5) << "line " << line + 1;
    }
    EXPECT_NEAR(lines[0].back().right, right, 1.5) << "the first line ends at the edge";
    const auto gap = [&](std::size_t line) { return lines[line][1].left - lines[line][0].right; };
    EXPECT_GT(gap(0), gap(lines.size() - 1) + 0.1) << "its spaces are wider than the last line's";
    EXPECT_LT(lines.back().back().right, right - 10) << "the last line keeps its own length";
    // The underline goes on under the widened space between its two words.
    const Word& two = lines[0][1];
    const Word& three = lines[0][2];
    int underlined = 0, columns = 0;
    for (int x = static_cast<int>(two.right * pixelsPerPoint) + 1; x < three.left * pixelsPerPoint - 1; ++x, ++columns)
        for (int y = static_cast<int>((two.top + (two.bottom - two.top) * 0.78) * pixelsPerPoint);
             y <= two.bottom * pixelsPerPoint + 2; ++y)
            if (images[0].inked(x, y)) {
                ++underlined;
                break;
            }
    EXPECT_GT(columns, 2);
    EXPECT_EQ(underlined, columns);
}

TEST(ReportLayouts, ACharacterSpacingGivesEachCharacterACellOfItsWidth)
{
    // Each of the four characters stands centred in a cell of 400 twips (20 points) from the field's left, a quarter
    // inch in: the cells' middles are 28, 48, 68 and 88 points across. Drawn in their own widths the four would take
    // some 25 points.
    LayoutReport report(1);
    report.data.execute("UPDATE orders SET name = 'iWiW'");
    RDFieldObject& field = static_cast<RDFieldObject&>(*report.report.detail().objects().front());
    field.getFieldFormatOptions()->string().characterSpacing = 400;
    const std::vector<Page> pages = report.exportPages();
    ASSERT_EQ(pages.size(), 1u);
    double left = 1e9, right = 0;
    std::string shown;
    for (const Word& word : pages[0]) {
        shown += word.text;
        left = std::min(left, word.left);
        right = std::max(right, word.right);
    }
    EXPECT_EQ(shown, "iWiW");
    EXPECT_GT(left, 24) << "the first i stands in the middle of its cell";
    EXPECT_LT(left, 28);
    EXPECT_GT(right, 88 + 2) << "the last W stands in the middle of the fourth cell";
    EXPECT_LT(right, 88 + 8);
}

TEST(ReportLayouts, AHatchedBackgroundHasTheLinesOfThePrintedPagesBrush)
{
    // A cross hatch repeats every eight pixels of a page at 96 to the inch (6 points), counted from the page's corner:
    // a line across on the fourth row of each eight and one down on the fifth column. Drawn at 2 pixels a point, the
    // lines begin some 1.5 pixels times 3 down and 4 across from each multiple of 12 pixels.
    LayoutReport report(1);
    report.report.detail().setHeight(1300);
    RDFieldObject& field = static_cast<RDFieldObject&>(*report.report.detail().objects().front());
    field.setHeight(1200);
    field.getAdornment().backColour = RGB(0, 0, 160);
    field.getAdornment().fillStyle = FillStyle::crossHatch;
    std::vector<GreyImage> images;
    const std::vector<Page> pages = report.exportPages(&images);
    ASSERT_EQ(images.size(), 1u);
    const Word* name = find(pages[0], "Order-1");
    ASSERT_TRUE(name);
    const GreyImage& image = images[0];
    const auto startsOfLines = [](const std::vector<std::pair<int, int>>& runs, int from, int offset) {
        int misplaced = 0;
        for (const auto& [start, end] : runs) {
            const double place = from + start - offset * 1.5;
            const double off = std::remainder(place, 12.0);
            misplaced += std::abs(off) <= 1.01 && end - start <= 3 ? 0 : 1;
        }
        return misplaced;
    };
    // Down a column right of the value, and across a row below it, inside the field; both at the start of a tile, so
    // that neither runs along a line.
    const auto tileAfter = [](double points) { return (static_cast<int>(points * pixelsPerPoint) / 12 + 1) * 12; };
    const int column = tileAfter(name->right + 20), top = tileAfter(name->bottom + 4), left = tileAfter(20);
    const auto down = image.spans(column, top, 0, 1, 80);
    const auto across = image.spans(left, top + 36, 1, 0, 120);
    EXPECT_GE(down.size(), 5u) << "lines across, with white between them";
    EXPECT_GE(across.size(), 8u) << "lines down, with white between them";
    EXPECT_EQ(startsOfLines(down, top, 3), 0);
    EXPECT_EQ(startsOfLines(across, left, 4), 0);
}

TEST(ReportLayouts, AnHtmlValueWithoutTextExportsAnEmptyField)
{
    LayoutReport report(2);
    report.data.execute("UPDATE orders SET name = '<p><script>x</script></p>' WHERE id = 1");
    RDFieldObject& field = static_cast<RDFieldObject&>(*report.report.detail().objects().front());
    field.getFieldFormatOptions()->string().textInterpretation = TextInterpretation::html;
    const std::vector<Page> pages = report.exportPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(textOf(pages[0]), "Order-2");
}

/// Where the runs of ink begin along a line of pixels, in pixels from its start.
std::vector<int> runStarts(const GreyImage& image, int x, int y, int dx, int dy, int steps)
{
    std::vector<int> starts;
    for (const auto& [start, end] : image.spans(x, y, dx, dy, steps))
        starts.push_back(start);
    return starts;
}

/// A cross-tab in the report header of `report` (4000 twips high, its details of no height): `region` down and
/// across, counting `counted`.
RDCrossTabObject& placeRegionCrossTab(TestReport& report, RDSection& header, RDDatabaseFieldDefinition& region,
                                      RDDatabaseFieldDefinition& counted)
{
    report.detail().setHeight(0);
    header.setHeight(4000);
    auto& crossTab = report.place(std::make_unique<RDCrossTabObject>(header), header, {0, 0, 2000, 1000});
    EXPECT_OK(crossTab.addRow(region));
    EXPECT_OK(crossTab.addColumnGroup(RDGroupOptions(&region)));
    EXPECT_OK(crossTab.addSummarizedField({.field = &counted, .operation = SummaryOperation::count}));
    return crossTab;
}

/// A grid's corner in the picture of its page, in pixels: the first ink from the page's top is the column labels'
/// top line, from its left, across the first row (`firstRowDepth` pixels below that line), the row labels' left line.
struct PixelCorner
{
    int top = -1, left = -1, firstRow = -1;
};

PixelCorner gridCornerOf(const GreyImage& image, int firstRowDepth)
{
    PixelCorner corner;
    for (int y = 0; y < image.height && corner.top < 0; ++y)
        for (int x = 0; x < image.width && corner.top < 0; ++x)
            if (image.inked(x, y))
                corner.top = y;
    corner.firstRow = corner.top + firstRowDepth;
    for (int x = 0; x < image.width && corner.left < 0; ++x)
        if (image.inked(x, corner.firstRow + 4))
            corner.left = x;
    return corner;
}

TEST(ReportLayouts, AGridsLinesLieInThePdfWhereThePrintedPagesRecordsPutThemToAPixelAt300Dpi)
{
    // Regions down and across: four rows and four columns of cells, each line a row's or column's pitch from the one
    // before. Over the whole grid the lines may drift from the records by no more than one device pixel.
    constexpr int dotsPerInch = 300;
    constexpr double pixelsPerTwip = dotsPerInch / 1440.0;
    LayoutReport report(12, 4);
    const RDCrossTabObject& crossTab =
        placeRegionCrossTab(report.report, report.reportHeader(), *report.region, *report.name);
    std::vector<GreyImage> images;
    (void)exportPdfPagesAt(*report.report.document, &images, dotsPerInch);
    ASSERT_FALSE(images.empty());
    const GreyImage& image = images[0];

    // The records' pitches: the labels, then each row (column) and the line after it.
    using enum GridLineKind;
    const TwipsSize labels = crossTab.getLabelAreaSize();
    const Twips regionHeight = crossTab.getRow(1)->getSize().height, totalHeight = crossTab.getRow(0)->getSize().height;
    const Twips regionWidth = crossTab.getColumn(1)->getSize().width;
    const Twips across = crossTab.getLineWidth(cellHorizontal), down = crossTab.getLineWidth(cellVertical);
    ASSERT_GT(regionHeight, 0);

    const auto [top, left, firstRow] =
        gridCornerOf(image, static_cast<int>(std::lround(labels.height * pixelsPerTwip)));
    ASSERT_GE(top, 0);
    ASSERT_GE(left, 0);

    // Down the row labels, near their right edge where no label text reaches: the lines across, from the first row's
    // top line to the grid's bottom border.
    const int labelsRight = left + static_cast<int>(labels.width * pixelsPerTwip);
    const Twips gridHeight = labels.height + 3 * (regionHeight + across) + totalHeight;
    const auto rows =
        runStarts(image, labelsRight - 3, firstRow - 3, 0, 1, static_cast<int>(gridHeight * pixelsPerTwip));
    ASSERT_EQ(rows.size(), 5u) << "the first row's top line, the three lines between rows and the bottom border";
    // Across below the first row's top line, above its text: the lines down, from the row labels' left border.
    const Twips gridWidth = labels.width + 3 * (regionWidth + down) + crossTab.getColumn(0)->getSize().width;
    const auto columns =
        runStarts(image, left - 3, rows[0] + firstRow - 3 + 3, 1, 0, static_cast<int>(gridWidth * pixelsPerTwip) + 8);
    ASSERT_EQ(columns.size(), 6u)
        << "the left border, the labels' right line, three lines between columns, the right border";
    for (std::size_t row = 1; row < 4; ++row) {
        const double expected = row * (regionHeight + across) * pixelsPerTwip;
        EXPECT_NEAR(rows[row] - rows[0], expected, 1.0) << "the line below row " << row;
    }
    for (std::size_t column = 2; column < 5; ++column) {
        const double expected = (column - 1) * (regionWidth + down) * pixelsPerTwip;
        EXPECT_NEAR(columns[column] - columns[1], expected, 1.0) << "the line right of column " << column - 1;
    }
}

TEST(ReportLayouts, ACrossTabsColouredStripsShowInThePdfAsOnThePrintedPageWhereTheGrandTotalsCrossThem)
{
    // Regions down and across, each strip coloured: where the grand total row crosses a region's column, and a
    // region's row the grand total column, the printed page shows the grand total's colour; the PDF must show there
    // what the printed page shows, at every crossing of a row and a column.
    constexpr int dotsPerInch = 300;
    constexpr double pixelsPerTwip = dotsPerInch / 1440.0;
    PagedReport paged(12, 4);
    RDCrossTabObject& crossTab = placeRegionCrossTab(
        paged.report, paged.reportHeader(), paged.report.column(L"orders.region"), paged.report.column(L"orders.id"));
    // Apart in grey too, as poppler draws the page here.
    crossTab.setColumnGrandTotalColor(RGB(255, 0, 0));
    crossTab.setRowGrandTotalColor(RGB(0, 160, 0));
    crossTab.getRow(1)->setBackgroundColour(RGB(255, 255, 0));
    crossTab.getColumn(1)->setBackgroundColour(RGB(0, 0, 255));

    std::vector<GreyImage> images;
    (void)exportPdfPagesAt(*paged.report.document, &images, dotsPerInch);
    ASSERT_FALSE(images.empty());
    const GreyImage& pdf = images[0];

    // The printed page: the formatted grid of the first page, drawn as a print draws it.
    paged.runThroughDocument();
    ASSERT_GE(paged.countPages(), 1u);
    std::uint32_t first = 1;
    ASSERT_OK(paged.generator->getPage(first, pageSize));
    const PFFormattedPage* page = paged.context->getPage(first);
    ASSERT_NE(page, nullptr);
    PFFormattedCrossTabObject* grid = nullptr;
    for (const auto& section : page->sections())
        for (const auto& object : section->objects())
            if (auto* each = dynamic_cast<PFFormattedCrossTabObject*>(object.get()))
                grid = each;
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rows().size(), 4u);
    ASSERT_EQ(grid->columns().size(), 4u);
    GridCanvas canvas(1600, 1200);
    CSDrawContext printed{DeviceContext(canvas.dc())};
    ASSERT_OK(grid->draw(printed, 0, 0, 0, 0));

    const PixelCorner corner =
        gridCornerOf(pdf, static_cast<int>(std::lround(grid->rows().front()->y * pixelsPerTwip)));
    const int top = corner.top, left = corner.left;
    ASSERT_GE(top, 0);
    ASSERT_GE(left, 0);

    const auto grey = [](COLORREF colour) {
        return (299 * GetRValue(colour) + 587 * GetGValue(colour) + 114 * GetBValue(colour)) / 1000;
    };
    const TwipsPoint origin = grid->getOrigin();
    int grandTotalCrossings = 0;
    for (const auto& row : grid->rows())
        for (const auto& column : grid->columns()) {
            // Near the crossing's top left corner, clear of the figure, which stands at the right.
            const Twips x = column->x + 60, y = row->y + 60;
            const COLORREF shown = canvas.at(printed.mapPoint({origin.x + x, origin.y + y}));
            const int inPdf = static_cast<unsigned char>(
                pdf.pixels[static_cast<std::size_t>(top + std::lround(y * pixelsPerTwip)) * pdf.width +
                           static_cast<std::size_t>(left + std::lround(x * pixelsPerTwip))]);
            EXPECT_NEAR(inPdf, grey(shown), 4) << "row at " << row->y << ", column at " << column->x;
            const bool grandTotalRow = row->getGroup() == crossTab.getRow(0);
            const bool grandTotalColumn = column->getGroup() == crossTab.getColumn(0);
            if (grandTotalRow != grandTotalColumn) {
                ++grandTotalCrossings;
                EXPECT_EQ(shown, grandTotalRow ? RGB(255, 0, 0) : RGB(0, 160, 0))
                    << "the grand total's colour over the strip that crosses it";
            }
        }
    EXPECT_EQ(grandTotalCrossings, 6);
}

} // namespace
} // namespace zentyr::test
