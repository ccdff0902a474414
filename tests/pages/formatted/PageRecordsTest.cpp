// The page records of formatted pages over SQLite, read back through the reader that the export modules use.
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/RDReportPartLink.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/formatted/PFFormattedTextObject.h"
#include "pages/formatted/PFFormattedFieldObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/object/RDFontColour.h"
#include "pages/fonts/FontManager.h"
#include "tests/pages/formatted/PageReading.h"

#include "document/RDReportDocument.h"
#include "support/options/FormatOptions.h"
#include "support/propertysets/CSSummaryInfo.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace zentyr {
namespace {

using namespace test;

// Twelve orders, each with a detail of 1000 twips, fill the 10,000 twips of page 1 with ten
// details and leave two for page 2. The pages are checked through the written records, so layout,
// field text and page framing are tested together.
TEST(PageRecords, AFieldInEachDetailIsWrittenInItsSectionWithItsValueText)
{
    PagedReport report(12);
    report.report.placeField(report.report.detail(), report.report.column(L"orders.id"), {100, 100, 1500, 400});
    report.run();

    const ReadPage first = writePage(report, 1);
    // This stops the test on a wrong count before the loop compares positions. Section n starts at
    // n * 1000, so the tenth, at index 9, starts at 9000 and ends exactly at the foot of the page.
    ASSERT_EQ(first.sections.size(), 10u);
    for (std::size_t index = 0; index < first.sections.size(); ++index) {
        EXPECT_EQ(first.sections[index].y, static_cast<std::int32_t>(index) * 1000);
        EXPECT_EQ(first.sections[index].flags, static_cast<std::uint8_t>(EpfSectionFlag::detailOrRepeated));
    }
    EXPECT_EQ(firstLines(first), (std::vector<std::wstring>{L"1.00", L"2.00", L"3.00", L"4.00", L"5.00", L"6.00",
                                                            L"7.00", L"8.00", L"9.00", L"10.00"}));
    EXPECT_EQ(first.pageNumber, 1u);

    const ReadPage second = writePage(report, 2);
    EXPECT_EQ(firstLines(second), (std::vector<std::wstring>{L"11.00", L"12.00"}));
    // The record that opens a page must come first and the one that closes it last, on a page that
    // is only partly filled as well.
    EXPECT_EQ(second.tags.front(), static_cast<std::uint16_t>(EpfTag::startOfPage));
    EXPECT_EQ(second.tags.back(), static_cast<std::uint16_t>(EpfTag::endOfPage));
}

// Commas are taken out because std::stod stops at the first character that does not belong to a
// number: "1,250.00" would otherwise be read as 1. Text that holds no number, such as an empty
// string, makes std::stod throw, which fails the test that passed it. The argument is a copy, so
// the caller's text keeps its commas.
double numberIn(std::wstring text)
{
    std::erase(text, L',');
    return std::stod(text);
}

// One value comes out for each text, in the same order, so the result can be compared directly
// with a column queried from the database. A blank text is not skipped: numberIn throws on it.
std::vector<double> numbers(const std::vector<std::wstring>& texts)
{
    std::vector<double> values;
    for (const std::wstring& text : texts)
        values.push_back(numberIn(text));
    return values;
}

// A field finds its section by the index that readPage gave it, which is the last section record
// read before the field. The underlay bit is masked off the section's flags first, so an underlaid
// section matches like any other of its kind; the flags passed in must therefore not contain that
// bit.
std::vector<std::wstring> linesInSections(const ReadPage& page, std::uint8_t sectionFlags)
{
    std::vector<std::wstring> lines;
    for (const auto& field : page.fields)
        if ((page.sections[field.section].flags & ~static_cast<std::uint8_t>(EpfSectionFlag::underlay)) == sectionFlags)
            lines.insert(lines.end(), field.lines.begin(), field.lines.end());
    return lines;
}

std::uint8_t flagOf(EpfSectionFlag flag)
{
    return static_cast<std::uint8_t>(flag);
}

/// The plain text of each text object of the page, in the order of its sections.
std::vector<std::wstring> textsOf(PFFormattedPage& page)
{
    // The texts come from the formatted page in memory, not from its records, because readPage
    // keeps only the line ranges of a text object. A text object without content still gives an
    // empty entry, so positions in the result match the text objects; other objects are passed
    // over.
    std::vector<std::wstring> texts;
    for (const auto& section : page.sections())
        for (const auto& object : section->objects())
            if (const auto* text = objectCast<PFFormattedTextObject>(object.get()))
                texts.push_back(text->getSharedText().content ? text->getSharedText().content->getText(true) : L"");
    return texts;
}

// The expected values come from SQL over the same data, so the printed ids, amounts and subtotals
// are checked over all pages together. A record lost or shown twice at a page break would make the
// lists differ.
TEST(PageRecords, AGroupedReportShowsItsTitleDetailsAndSubtotalsBetweenPageHeadersAndFooters)
{
    PagedReport paged(20, 5);
    TestReport& report = paged.report;
    RDGroupAreaPair& region = paged.groupByRegion();
    paged.groupFooter().setHeight(500);
    paged.pageHeader().setHeight(500);
    paged.pageFooter().setHeight(500);
    report.place(RDTextObject::createTextObject(paged.pageHeader(), L"Orders by region"), paged.pageHeader(),
                 {0, 0, 5000, 400});
    // The id is placed before the amount, and the fields of a detail are written in that order.
    // The loop below relies on this when it takes the lines of the details in pairs.
    report.placeField(report.detail(), report.column(L"orders.id"), {100, 100, 1500, 400});
    report.placeField(report.detail(), report.column(L"orders.amount"), {2000, 100, 3500, 400});
    report.placeField(paged.groupFooter(), report.addSum(report.column(L"orders.amount"), &region),
                      {2000, 100, 4500, 400});
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    // The call hands the definition back through the pointer, which is dereferenced just after, so
    // a failure has to end the test here.
    ASSERT_OK(report.fields().getSpecialVarField(SpecialVarType::pageNumber, pageNumber));
    report.placeField(paged.pageFooter(), *pageNumber, {0, 0, 4000, 400});
    paged.runThroughDocument();

    // 9000 twips of body a page: nine details, or eight and a group footer, and so on.
    const std::uint32_t pages = paged.countPages();
    // Twenty details of 1000 twips need 20,000 even without the group footers, which is more than
    // two bodies of 9000 can hold, so fewer than three pages cannot be right.
    ASSERT_GE(pages, 3u);
    std::vector<double> ids, amounts, sums;
    for (std::uint32_t number = 1; number <= pages; ++number) {
        const ReadPage page = writePage(paged, number);
        ASSERT_FALSE(page.sections.empty());
        EXPECT_EQ(page.sections.front().flags, flagOf(EpfSectionFlag::pageHeader));
        EXPECT_EQ(page.sections.back().flags, flagOf(EpfSectionFlag::pageFooter));
        const std::vector<std::wstring> details = linesInSections(page, flagOf(EpfSectionFlag::detailOrRepeated));
        for (std::size_t index = 0; index + 1 < details.size(); index += 2) {
            ids.push_back(numberIn(details[index]));
            amounts.push_back(numberIn(details[index + 1]));
        }
        for (const std::wstring& sum : linesInSections(page, flagOf(EpfSectionFlag::groupFooter)))
            sums.push_back(numberIn(sum));
        // writePage has just had the generator format this page, so the context holds it. The page
        // header is the first section, which puts its title at the front of the texts.
        EXPECT_EQ(textsOf(*paged.context->getPage(number)).front(), L"Orders by region");
    }
    // The details are printed by group yet expected in id order. That holds because the groups of
    // the test data are runs of ids that follow one another in the order of the regions; other
    // data would need another ORDER BY.
    EXPECT_EQ(ids, paged.data.numbers("SELECT id FROM orders ORDER BY id"));
    EXPECT_EQ(amounts, paged.data.numbers("SELECT amount FROM orders ORDER BY id"));
    // One sum is expected for each region. A group footer printed again after a page break, or a
    // sum started afresh there, would change this list.
    EXPECT_EQ(sums, paged.data.numbers("SELECT SUM(amount) FROM orders GROUP BY region ORDER BY region"));
}

// The whole text is gathered again from all the pages and compared with the sixty lines that went
// in, so a line dropped, repeated or cut in two at a page break fails the test.
TEST(PageRecords, AGrowingTextFieldSplitOverPagesShowsEachLineOnceAndInOrder)
{
    PagedReport paged(1);
    paged.data.execute("UPDATE orders SET note = (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 60) SELECT group_concat('Line ' || i, char(13, 10)) FROM n)");
    TestReport& report = paged.report;
    RDFieldObject& note = report.placeField(report.detail(), report.column(L"orders.note"), {100, 0, 6000, 300});
    // The field is designed 300 twips high; without leave to grow it could not run on to a second
    // page.
    note.getObjectFormat().canGrow = true;
    paged.run();

    const std::uint32_t pages = paged.countPages();
    ASSERT_GE(pages, 2u);
    std::vector<std::wstring> expected;
    for (int line = 1; line <= 60; ++line)
        expected.push_back(L"Line " + std::to_wstring(line));
    // fieldLinesOf collects the lines of plain field records and those of laid-out text records,
    // so the comparison holds whichever of the two forms a page uses.
    EXPECT_EQ(fieldLinesOf(paged, 1, pages), expected);
    // The continuation starts at the top of its page.
    EXPECT_EQ(writePage(paged, 2).sections.front().y, 0);
}

// The record of a text object carries the numbers of its first and last lines on the page, counted
// from 1 and both included. The test follows these ranges and does not compare the characters.
TEST(PageRecords, AGrowingTextObjectGoesOnWithTheLineAfterTheLastOneShown)
{
    PagedReport paged(1);
    std::wstring text;
    // The line break goes before each line but the first, so the text has exactly sixty lines and
    // no empty one at either end.
    for (int line = 1; line <= 60; ++line)
        text += (line > 1 ? L"\r\n" : L"") + std::wstring(L"Line ") + std::to_wstring(line);
    RDTextObject& object = paged.report.place(RDTextObject::createTextObject(paged.report.detail(), text),
                                              paged.report.detail(), {100, 0, 6000, 300});
    object.getObjectFormat().canGrow = true;
    paged.run();
    ASSERT_EQ(paged.countPages(), 2u);
    const ReadPage first = writePage(paged, 1);
    const ReadPage second = writePage(paged, 2);
    ASSERT_EQ(first.textLineRanges.size(), 1u);
    ASSERT_EQ(second.textLineRanges.size(), 1u);
    EXPECT_EQ(first.textLineRanges.front().first, 1);
    EXPECT_GT(first.textLineRanges.front().second, 20);
    EXPECT_EQ(second.textLineRanges.front().first, first.textLineRanges.front().second + 1);
    EXPECT_EQ(second.textLineRanges.front().second, 60);
}

// The group takes 300 twips of header, 25 details of 1000 and 300 of footer. Page 1 holds the
// header and nine details, page 2 ten details, page 3 the last six and the footer. The box begins
// in the header and ends in the footer, so each page shows one piece of it.
TEST(PageRecords, ABoxAroundAGroupOverThreePagesLeavesItsCutEdgesOpen)
{
    PagedReport paged(25);
    TestReport& report = paged.report;
    paged.groupByRegion();
    paged.groupHeader().setHeight(300);
    paged.groupFooter().setHeight(300);
    const DrawingLayout layout{
        .section = &paged.groupHeader(), .start = {100, 100}, .endSection = &paged.groupFooter(), .end = {6000, 200}};
    RDBoxObject& box = report.place(std::make_unique<RDBoxObject>(layout), paged.groupHeader(), {100, 100, 6000, 200});
    // With this set, a piece draws an edge only where the box itself begins or ends. The second
    // half of the test clears it.
    box.getObjectFormat().splitBorder = true;
    paged.run();

    ASSERT_EQ(paged.countPages(), 3u);
    const auto top = static_cast<std::uint8_t>(EpfBoxFlag::topEdge);
    const auto bottom = static_cast<std::uint8_t>(EpfBoxFlag::bottomEdge);
    // The pieces in page order: the first has its top edge, the middle one has neither, the last
    // has its bottom edge.
    const std::uint8_t expected[] = {top, 0, bottom};
    for (std::uint32_t number = 1; number <= 3; ++number) {
        const ReadPage page = writePage(paged, number);
        ASSERT_EQ(page.boxes.size(), 1u) << "page " << number;
        const ReadPage::Piece& piece = page.boxes.front();
        EXPECT_EQ(piece.flags, expected[number - 1]) << "page " << number;
        EXPECT_EQ(piece.x1, 100);
        EXPECT_EQ(piece.x2, 6000);
        // On page 1 the box starts 100 twips into the header, which stands at the top of the page.
        // The later pieces carry on from the page's upper end.
        EXPECT_EQ(piece.y1, number == 1 ? 100 : 0);
        // A cut piece reaches the foot of the page, not the end of the last detail: on page 1 the
        // details end at 300 + 9 * 1000 = 9300, but the box goes down to 10,000. On page 3 the
        // footer stands at 6000 below six details, so the box ends at 6200.
        if (number < 3)
            EXPECT_EQ(piece.y2, pageSize.height);
        else
            EXPECT_EQ(piece.y2, page.sections.back().y + 200);
    }

    // A box that closes its border at page breaks keeps all its edges on every page.
    box.getObjectFormat().splitBorder = false;
    // The pages were formatted with the old setting, so the report has to start again before they
    // are read with the new one.
    paged.restart();
    for (std::uint32_t number = 1; number <= 3; ++number)
        EXPECT_EQ(writePage(paged, number).boxes.front().flags, top | bottom);
}

TEST(PageRecords, ABoxAndALineTallerThanThePageGoOnOverEachPageThatTheirSectionCrosses)
{
    // One detail of 25,000 twips holds both: it is printed on three pages, 10,000, 10,000 and 5,000 twips of it.
    PagedReport paged(1);
    TestReport& report = paged.report;
    RDSection& detail = report.detail();
    detail.setHeight(25000);
    // The detail is taller than any page. It may be split only because it is not told to keep
    // together.
    detail.getSectionOptions().keepTogether = false;
    const DrawingLayout layout{.section = &detail, .start = {2000, 0}, .endSection = &detail, .end = {9000, 25000}};
    RDBoxObject& box = report.place(std::make_unique<RDBoxObject>(layout), detail, {2000, 0, 9000, 25000});
    box.getObjectFormat().splitBorder = true;
    report.placeLine(detail, {1000, 500}, {1000, 24000});
    paged.run();

    ASSERT_EQ(paged.countPages(), 3u);
    const auto top = static_cast<std::uint8_t>(EpfBoxFlag::topEdge);
    const auto bottom = static_cast<std::uint8_t>(EpfBoxFlag::bottomEdge);
    // The vertical extents on one page, each as its upper and lower end, with the edge flags of
    // the box.
    struct Expected
    {
        std::array<std::int32_t, 2> boxYs;
        std::uint8_t boxFlags;
        std::array<std::int32_t, 2> lineYs;
    };
    // Positions are measured from the start of the section and each page takes 10,000 twips of it,
    // so page 3 begins at 20,000. The box ends there at 25,000 - 20,000 = 5000 and the line at
    // 24,000 - 20,000 = 4000. The line's start at 500 is seen on page 1 only; on the other pages
    // it enters at 0.
    const Expected expected[] = {
        {{0, 10000}, top, {500, 10000}}, {{0, 10000}, 0, {0, 10000}}, {{0, 5000}, bottom, {0, 4000}}};
    for (std::uint32_t number = 1; number <= 3; ++number) {
        const ReadPage page = writePage(paged, number);
        const Expected& want = expected[number - 1];
        ASSERT_EQ(page.boxes.size(), 1u) << "page " << number;
        const ReadPage::Piece& piece = page.boxes.front();
        EXPECT_EQ((std::array{piece.x1, piece.x2}), (std::array{2000, 9000})) << "page " << number;
        EXPECT_EQ((std::array{piece.y1, piece.y2}), want.boxYs) << "page " << number;
        EXPECT_EQ(piece.flags, want.boxFlags) << "page " << number;
        ASSERT_EQ(page.lines.size(), 1u) << "page " << number;
        EXPECT_EQ((std::array{page.lines.front().y1, page.lines.front().y2}), want.lineYs) << "page " << number;
    }
}

// Columns of 6000 twips on a page 12,000 wide make two columns, filled one after the other. The
// header takes 300, and four details of 2000 bring each column to 8300; a fifth would reach
// 10,300, past the foot of the page.
TEST(PageRecords, ABoxInMultipleColumnsIsCutAtTheColumnEndAndGoesOnInTheNextColumn)
{
    PagedReport paged(8);
    paged->settings().reportKind = ReportKind::multiColumn;
    paged->settings().kindLayout.detailWidth = 6000;
    paged->settings().kindLayout.detailHeight = 2000;
    paged->settings().kindLayout.direction = PrintingDirection::downThenAcross;
    paged.report.detail().setHeight(2000);
    paged.groupByRegion();
    paged.groupHeader().setHeight(300);
    paged.groupFooter().setHeight(300);
    const DrawingLayout layout{
        .section = &paged.groupHeader(), .start = {50, 100}, .endSection = &paged.groupFooter(), .end = {5000, 200}};
    RDBoxObject& box =
        paged.report.place(std::make_unique<RDBoxObject>(layout), paged.groupHeader(), {50, 100, 5000, 200});
    box.getObjectFormat().splitBorder = true;
    paged.run();

    // Eight details fill the page in two columns under the group header; the footer goes to page 2.
    ReadPage page = writePage(paged, 1);
    ASSERT_EQ(page.boxes.size(), 2u);
    // Sorting by the left edge puts the piece of the first column at index 0, so the checks do not
    // depend on the order in which the pieces were written.
    std::ranges::sort(page.boxes, {}, &ReadPage::Piece::x1);
    const auto top = static_cast<std::uint8_t>(EpfBoxFlag::topEdge);
    const auto bottom = static_cast<std::uint8_t>(EpfBoxFlag::bottomEdge);
    const auto corners = [](const ReadPage::Piece& piece) {
        return std::array{piece.x1, piece.y1, piece.x2, piece.y2};
    };
    // The first column ends below its last detail; the second starts at the column's top, under the header.
    EXPECT_EQ(corners(page.boxes[0]), (std::array{50, 100, 5000, 8300}));
    EXPECT_EQ(page.boxes[0].flags, top);
    // The second piece is the box moved one column of 6000 to the right: 50 becomes 6050 and 5000
    // becomes 11,000. It runs to the foot of the page because the box goes on to the next page,
    // whereas the first piece stops at 300 + 4 * 2000 = 8300.
    EXPECT_EQ(corners(page.boxes[1]), (std::array{6050, 300, 11000, pageSize.height}));
    // Both ends of this piece are cuts: the top edge belongs to the first column and the bottom
    // edge to page 2.
    EXPECT_EQ(page.boxes[1].flags, 0);
    const ReadPage next = writePage(paged, 2);
    ASSERT_EQ(next.boxes.size(), 1u);
    EXPECT_EQ(next.boxes.front().flags, bottom);
}

// The line lies within one detail, so it is drawn once for each of the three orders, moved down by
// the position of its detail: 100 to 800, 1100 to 1800 and 2100 to 2800.
TEST(PageRecords, AVerticalLineOfEachDetailIsOnePieceAndAnInvisibleOneIsNone)
{
    PagedReport paged(3);
    TestReport& report = paged.report;
    RDLineObject& line = report.placeLine(report.detail(), {500, 100}, {500, 800});
    paged.run();
    ReadPage page = writePage(paged, 1);
    ASSERT_EQ(page.lines.size(), 3u);
    // The order of the line records is not part of what is tested, so they are put in order from
    // the top of the page down.
    std::ranges::sort(page.lines, {}, &ReadPage::Piece::y1);
    for (std::size_t index = 0; index < 3; ++index) {
        const auto y = static_cast<std::int32_t>(index) * 1000;
        EXPECT_EQ((std::array{page.lines[index].x1, page.lines[index].y1, page.lines[index].x2, page.lines[index].y2}),
                  (std::array{500, y + 100, 500, y + 800}));
    }
    line.getObjectFormat().visible = false;
    paged.restart();
    EXPECT_TRUE(writePage(paged, 1).lines.empty());
}

// The footer of 1000 twips leaves 9000 for details. Its field has to show the last order printed
// above it; a footer that took its value from the record read for the next page would show 10 and
// 19 in place of 9 and 18.
TEST(PageRecords, ThePageFooterShowsTheLastRecordOfItsPage)
{
    PagedReport paged(25);
    paged.pageFooter().setHeight(1000);
    paged.report.placeField(paged.pageFooter(), paged.report.column(L"orders.id"), {0, 0, 2000, 400});
    paged.run();
    // Nine details a page above the footer.
    EXPECT_EQ(linesInSections(writePage(paged, 1), flagOf(EpfSectionFlag::pageFooter)),
              std::vector<std::wstring>{L"9.00"});
    EXPECT_EQ(linesInSections(writePage(paged, 2), flagOf(EpfSectionFlag::pageFooter)),
              std::vector<std::wstring>{L"18.00"});
    // Page 3 holds the last seven orders, 19 to 25, so the footer on a page that is not full is
    // covered too.
    EXPECT_EQ(linesInSections(writePage(paged, 3), flagOf(EpfSectionFlag::pageFooter)),
              std::vector<std::wstring>{L"25.00"});
}

TEST(PageRecords, WithFieldValuesAskedForANumberCarriesItsValueAndAHiddenFieldIsWrittenOnlyWhenAsked)
{
    PagedReport paged(2);
    paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.amount"), {100, 100, 1500, 400});
    RDFieldObject& hidden =
        paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.id"), {2000, 100, 3500, 400});
    hidden.getObjectFormat().visible = false;
    paged.run();

    // The page is first written with the default options, which gives one amount for each of the
    // two details.
    EXPECT_EQ(writePage(paged, 1).fields.size(), 2u) << "the hidden field is left out";
    EpfOptions options;
    // The two choices are bits of one option value, so they are combined and set in a single call.
    // They belong to the writer, which is made afresh for each writePage, so the report need not
    // be restarted.
    options.set(EpfOption::valueFormat, static_cast<std::uint32_t>(EpfValueFormat::fieldValues) |
                                            static_cast<std::uint32_t>(EpfValueFormat::hiddenFields));
    const ReadPage page = writePage(paged, 1, &options);
    // Two fields in each of two details, written as amount, id, amount, id: indexes 0 and 2 are
    // the amounts, 1 and 3 the hidden ids.
    ASSERT_EQ(page.fields.size(), 4u);
    const auto numeric = static_cast<std::uint8_t>(EpfFieldFlag::numeric);
    const auto value = static_cast<std::uint8_t>(EpfFieldFlag::valueFollows);
    // Both bits are needed. readPage reads the typed number only when the record says that the
    // value follows, and otherwise leaves it at 0.
    EXPECT_EQ(page.fields[0].fieldFlags & (numeric | value), numeric | value);
    EXPECT_DOUBLE_EQ(page.fields[0].number, 1.25);
    EXPECT_DOUBLE_EQ(page.fields[2].number, 2.5);
    EXPECT_FALSE(page.fields[1].flags & static_cast<std::uint8_t>(EpfObjectFlag::visible));
    EXPECT_TRUE(page.fields[1].lines.empty()) << "a hidden field shows no lines";
}

// Sections refer to their formats by number, so equal formats need only one record. The colour and
// class given to the report header make its format differ from that of the details.
TEST(PageRecords, EachSectionNamesItsFormatAndEqualFormatsAreWrittenOnce)
{
    PagedReport paged(3);
    paged.reportHeader().setHeight(1000);
    RDSectionOptions& title = paged.reportHeader().getSectionOptions();
    title.backColour = RGB(200, 0, 0);
    title.cssClass = L"title";
    paged.run();
    // The same page is written without and with the texts of its formats. The sharing of formats
    // must be the same both times; only the reference to the class name differs.
    for (const bool withTexts : {false, true}) {
        EpfOptions options;
        options.set(EpfOption::fieldFormatDetail,
                    withTexts ? static_cast<std::uint32_t>(EpfFieldFormatDetail::formatTexts) : 0);
        const ReadPage page = writePage(paged, 1, &options);
        ASSERT_EQ(page.sections.size(), 4u);
        // The header's own format, and one that the three details share.
        ASSERT_EQ(page.sectionFormats.size(), 2u);
        const std::int16_t header = page.sections[0].format;
        EXPECT_NE(header, page.sections[1].format);
        // Section 0 is the header and section 1 the first detail, so the second and third details
        // are compared with the first.
        for (std::size_t detail = 2; detail < 4; ++detail)
            EXPECT_EQ(page.sections[detail].format, page.sections[1].format);
        const std::uint16_t text = page.sectionFormats[static_cast<std::size_t>(header)].cssClass;
        if (withTexts) {
            // The class is an index into the page's string table. It is checked first because the
            // mark for no text must not be used as an index.
            ASSERT_LT(text, page.strings.size());
            EXPECT_EQ(page.strings[text], L"title");
        } else {
            EXPECT_EQ(text, PageTables::absent);
        }
    }
}

// The address comes from the note of the order that each detail prints, so the three links must
// differ. An address computed once, or from the record read last, would repeat the same note.
TEST(PageRecords, AHyperlinkWhoseAddressIsAFormulaCarriesItsValueAtTheRecordOfItsSection)
{
    PagedReport paged(3);
    RDFieldObject& id =
        paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.id"), {100, 100, 1500, 400});
    auto link = std::make_unique<RDReportPartLink>(&id);
    link->setText(RDReportPartLink::Item::reportUri, L"{orders.note}");
    link->setText(RDReportPartLink::Item::objectName, L"Detail");
    // The link is filled in before this move, because the field takes it over and the local
    // pointer is empty afterwards.
    id.setReportPartLink(std::move(link));
    id.recheckReportPartLink();
    // The address was set as plain text. Once the link has been rechecked it must have a formula,
    // or the braces would be taken as part of the address.
    ASSERT_NE(id.getReportPartLink()->getFormula(RDReportPartLink::Item::reportUri), nullptr);
    paged.runThroughDocument();
    std::uint32_t number = 1;
    ASSERT_OK(paged.generator->getPage(number, pageSize));
    std::vector<std::wstring> addresses;
    for (const auto& section : paged.context->getPage(1)->sections())
        for (const auto& object : section->objects()) {
            CSMemFile file;
            const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
            ASSERT_OK(object->writeHyperlinkRecord(*writer));
            // The writer's stream is buffered, so it is flushed before the bytes are copied out of
            // the file.
            ASSERT_OK(writer->stream().flushBuffer());
            const std::vector<std::byte> bytes(file.bytes().begin(), file.bytes().end());
            EpfRecordReader records(bytes);
            EpfRecord record;
            ASSERT_TRUE(records.next(record));
            ASSERT_EQ(record.tag, static_cast<std::uint16_t>(EpfTag::hyperlink));
            EpfFieldReader fields(record);
            // Reading moves the reader forward: the first string is the address and the second the
            // object name, so the two calls must stay in this order.
            addresses.push_back(fields.string());
            EXPECT_EQ(fields.string(), L"Detail");
        }
    EXPECT_EQ(addresses, (std::vector<std::wstring>{L"Note 1", L"Note 2", L"Note 3"}));
}

// The link is joined to the folder of the report file as it stands, and its leading dot stays in
// the result: "C:\reports\" and ".\notes\a.txt" give "C:\reports\.\notes\a.txt". A link with a
// drive is left alone, and so is a dotted link in a report that has no path.
TEST(PageRecords, AFileLinkThatBeginsWithADotIsFoundBesideTheReportFile)
{
    struct Case
    {
        std::wstring link, reportPath, written;
    };
    for (const Case& each : {Case{L".\\notes\\a.txt", L"C:\\reports\\sales.rpt", L"C:\\reports\\.\\notes\\a.txt"},
                             Case{L"D:\\notes\\a.txt", L"C:\\reports\\sales.rpt", L"D:\\notes\\a.txt"},
                             Case{L".\\notes\\a.txt", L"", L".\\notes\\a.txt"}}) {
        PagedReport paged(1);
        RDFieldObject& id =
            paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.id"), {100, 100, 1500, 400});
        ASSERT_OK(id.setHyperlinkType(HyperlinkType::file));
        id.getObjectFormat().hyperlinkText = each.link;
        // The path is set before the run so that it is known when the page is formatted.
        paged.report.document->setPathName(each.reportPath);
        paged.run();
        const ReadPage page = writePage(paged, 1);
        ASSERT_EQ(page.fields.size(), 1u);
        EXPECT_EQ(page.fields[0].hyperlink, each.written) << each.link << " in " << each.reportPath;
    }
}

// The field is designed 900 twips high and its note fills one line. Leave to grow does not by
// itself let it become smaller; that depends on the format option.
TEST(PageRecords, AGrowingFieldWithLittleTextKeepsItsHeightUnlessTextualObjectsMayShrink)
{
    // Each call builds its own report, so the two heights do not influence each other. The checks
    // inside are EXPECT ones because the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    const auto heightOfNote = [](bool mayShrink) {
        PagedReport paged(1);
        RDFieldObject& note =
            paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.note"), {100, 0, 6000, 900});
        note.getObjectFormat().canGrow = true;
        getFormatOptions().textualObjectsCanShrink = mayShrink;
        paged.run();
        const ReadPage page = writePage(paged, 1);
        // The format options outlive this report, so the setting is put back for the tests that
        // run after it. This is done after the page has been written, because the option must
        // still hold while the page is formatted.
        getFormatOptions().textualObjectsCanShrink = false;
        EXPECT_EQ(page.laidOutLines.size(), 1u);
        // The loop returns at the first object, the note being the only one placed. With no object
        // the result is -1, which fails both checks below.
        for (const auto& field : paged.context->getPage(1)->firstBodySection()->objects())
            return field->getHeight();
        return Twips{-1};
    };
    EXPECT_EQ(heightOfNote(false), 900);
    const Twips shrunk = heightOfNote(true);
    EXPECT_GT(shrunk, 0);
    EXPECT_LT(shrunk, 400) << "one line of the note";
}

TEST(PageSearch, FindsTheTextOfFieldsAndTextObjectsInReadingOrder)
{
    PagedReport paged(9);
    paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.note"), {100, 100, 3000, 400});
    paged.report.place(RDTextObject::createTextObject(paged.report.detail(), L"Shipped late"), paged.report.detail(),
                       {4000, 100, 7000, 400});
    paged.run();
    std::uint32_t number = 1;
    ASSERT_OK(paged.generator->getPage(number, pageSize));
    PFFormattedPage& page = *paged.context->getPage(1);
    // -1 in both places the search before the first object. findText writes the place of its match
    // back into them, so they are set to -1 again before each new search.
    int section = -1, object = -1;
    // The sections are counted from the placeholder of the report header, which shows nothing.
    ASSERT_TRUE(page.findText(L"Note 7", section, object, true, 0, 0));
    // The placeholder has index 0, so the detail of order n has index n.
    EXPECT_EQ(section, 7);
    EXPECT_EQ(object, 0);
    section = object = -1;
    ASSERT_TRUE(page.findText(L"late", section, object, true, 0, 0));
    EXPECT_EQ(section, 1);
    // The text object was placed after the field and so is object 1 of its section. The text
    // stands in all the details, and the search stops at the first.
    EXPECT_EQ(object, 1);
    section = object = -1;
    // Only nine orders are printed, so this note is not on the page.
    EXPECT_FALSE(page.findText(L"Note 10", section, object, true, 0, 0));
}

// This search also reports the character at which the match begins, so that it can go on within
// the same object. Going back must meet exactly the matches met going forward.
TEST(PageSearch, StepsThroughEachMatchInsideAnObjectEitherWayTheLastFirstGoingBack)
{
    PagedReport paged(9);
    paged.report.place(RDTextObject::createTextObject(paged.report.detail(), L"late, later and latest"),
                       paged.report.detail(), {100, 100, 5000, 400});
    paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.amount"), {6000, 100, 8000, 400});
    paged.run();
    std::uint32_t number = 1;
    ASSERT_OK(paged.generator->getPage(number, pageSize));
    PFFormattedPage& page = *paged.context->getPage(1);
    using Match = std::tuple<int, int, std::int32_t>;
    // A search goes on past what it found as the viewer's next step does: forward from one character after the
    // match, back from the match itself.
    const auto walk = [&](const wchar_t* text, bool forward) {
        std::vector<Match> met;
        int section = -1, object = -1;
        std::int32_t position = 0;
        // The limit of 100 ends the walk if a search fails to move on and keeps finding the same
        // match; the count checked below would then be wrong. The places are both input and
        // output, so each round continues from the last match.
        while (met.size() < 100 && page.findText(text, section, object, position, forward, 0, 0)) {
            met.emplace_back(section, object, position);
            if (forward)
                ++position;
        }
        return met;
    };
    const std::vector<Match> forward = walk(L"late", true);
    ASSERT_EQ(forward.size(), 27u) << "three in each of the nine details";
    EXPECT_EQ(std::get<2>(forward[0]), 0);
    EXPECT_EQ(std::get<2>(forward[1]), 6);
    // In "late, later and latest" the three words start at characters 0, 6 and 16, and each begins
    // with the text searched for.
    EXPECT_EQ(std::get<2>(forward[2]), 16);
    std::vector<Match> back = walk(L"late", false);
    std::ranges::reverse(back);
    EXPECT_EQ(back, forward) << "every match once, in the opposite order";

    // The amounts of orders 1 to 9 (1.25 to 11.25) hold the figure 1 once or twice each, or not at all.
    const std::vector<Match> ones = walk(L"1", true);
    // In 11.25 the figure stands at characters 0 and 1, so two neighbouring matches share section
    // and object. Stepping on by one character, not past a longer stretch, is what finds the
    // second.
    EXPECT_TRUE(std::ranges::adjacent_find(ones,
                                           [](const Match& l, const Match& r) {
                                               return std::get<0>(l) == std::get<0>(r) &&
                                                      std::get<1>(l) == std::get<1>(r);
                                           }) != ones.end())
        << "some amount holds it twice";
    back = walk(L"1", false);
    std::ranges::reverse(back);
    EXPECT_EQ(back, ones);
}

// The twelve details spread over two pages, ten and two, so the formula must be evaluated for the
// right order after the page break too: page 2 has to show 22 and 24.
TEST(PageRecords, AFormulaComputedWhilePrintingShowsItsValueInEachDetail)
{
    PagedReport paged(12);
    paged.report.placeField(paged.report.detail(), paged.report.addFormula(L"Twice", L"{orders.id} * 2"),
                            {100, 100, 1500, 400});
    paged.runThroughDocument();
    std::vector<double> values;
    for (const std::wstring& line : fieldLinesOf(paged, 1, 2))
        values.push_back(numberIn(line));
    EXPECT_EQ(values, paged.data.numbers("SELECT id * 2 FROM orders ORDER BY id"));
}

// The report header leaves 500 twips of the page. The detail of 1000 does not fit there, but the
// footer of 400 does. Whether the detail is blank must therefore settle the matter before its
// height can cause a page break; otherwise the footer would land on page 2.
TEST(PageRecords, ABlankSectionThatKeepsTogetherAndDoesNotFitIsSuppressedAndPushesNothingToTheNextPage)
{
    PagedReport paged(1);
    paged.data.execute("UPDATE orders SET note = ''");
    paged.reportHeader().setHeight(pageHeight - 500);
    paged.reportFooter().setHeight(400);
    paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.note"), {100, 100, 3000, 400});
    RDSectionOptions& detail = paged.report.detail().getSectionOptions();
    detail.suppressIfBlank = true;
    detail.keepTogether = true;
    paged.run();
    EXPECT_EQ(paged.countPages(), 1u);
    EXPECT_EQ(paged.sectionsOf(1), (std::vector<std::wstring>{L"RH", L"RF"}));
}

// The formula decides whether the object is hidden, so a true result leaves the field out: orders
// 4 and 5 fail to appear and 1 to 3 remain.
TEST(PageRecords, AnObjectsSuppressFormulaReadsTheValueThatTheObjectShows)
{
    PagedReport paged(5);
    RDFieldObject& id =
        paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.id"), {100, 100, 1500, 400});
    constexpr FormatPropertyId suppress = FormatPropertyId::objectVisibility;
    // The formula is made for this field and its definition, which is what CurrentFieldValue
    // refers to, and is then attached under the same property that it was made for.
    id.setConditionFormula(&createFormattingFormula(*id.getFieldManager(), L"CurrentFieldValue > 3",
                                                    getFormatPropertyTemplate(suppress), suppress, &id,
                                                    id.getFieldDefinition()),
                           suppress);
    paged.runThroughDocument();
    // Hidden fields are not written by default, so they leave no empty text behind; numbers would
    // throw on one.
    EXPECT_EQ(numbers(firstLines(writePage(paged, 1))), paged.data.numbers("SELECT id FROM orders WHERE id <= 3"));
}

// Every third note is emptied, so 10 of the 30 details vanish and 20 fill two pages. If counting
// gave room to the blank details and formatting did not, the two would break pages at different
// orders.
TEST(PageRecords, CountingBreaksPagesWhereFormattingDoesWhenBlankDetailsAreSuppressed)
{
    PagedReport paged(30);
    paged.data.execute("UPDATE orders SET note = '' WHERE id % 3 = 0");
    paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.note"), {100, 100, 3000, 400});
    paged.report.detail().getSectionOptions().suppressIfBlank = true;
    paged.run();
    const std::uint32_t pages = paged.countPages();
    // The starts found while counting are copied before the restart, to be compared with those of
    // the second run.
    const std::vector<std::uint32_t> counted = paged.pageStarts();
    EXPECT_EQ(pages, 2u) << "20 details of 1000 twips";
    paged.restart();
    // The second run does not count its pages first, so its page starts come from formatting
    // alone. The number of pages from the first run bounds the loop below.
    paged.generator->setSkipTotalPageCount(true);
    std::vector<std::wstring> notes;
    for (std::uint32_t number = 1; number <= pages; ++number)
        for (const std::wstring& line : firstLines(writePage(paged, number)))
            notes.push_back(line);
    EXPECT_EQ(paged.pageStarts(), counted);
    EXPECT_EQ(notes.size(), 20u);
}

// A note of spaces counts as blank just as an empty one does. Order 2 disappears with its whole
// section, and order 3 follows order 1 directly.
TEST(PageRecords, ADetailWhoseOnlyFieldIsBlankIsSuppressedWhenAsked)
{
    PagedReport paged(3);
    paged.data.execute("UPDATE orders SET note = '   ' WHERE id = 2");
    paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.note"), {100, 100, 3000, 400});
    paged.report.detail().getSectionOptions().suppressIfBlank = true;
    paged.run();
    const ReadPage page = writePage(paged, 1);
    EXPECT_EQ(firstLines(page), (std::vector<std::wstring>{L"Note 1", L"Note 3"}));
    ASSERT_EQ(page.sections.size(), 2u);
    // The blank one takes no room: the detail area is not held to its designed height.
    EXPECT_EQ(page.sections[1].y, page.sections[0].y + 1000);
}

// Blanks in an underlined or struck-out font still draw their line, so the detail that shows them is not blank.
TEST(PageRecords, BlanksInAnUnderlinedOrStruckOutFontAreNotBlank)
{
    const struct
    {
        bool underline, strikeOut;
        std::vector<std::wstring> shown;
    } cases[] = {
        {false, false, {L"Note 1", L"Note 3"}},
        {true, false, {L"Note 1", L"", L"Note 3"}},
        {false, true, {L"Note 1", L"", L"Note 3"}},
    };
    // Each case needs a new report, since the font has to be set before the run. The text is the
    // same in all three, so a difference in what is shown comes from the font alone.
    for (const auto& each : cases) {
        PagedReport paged(3);
        // Blanks that the database holds reach the report trimmed; a formula's reach it whole.
        RDFieldObject& note = paged.report.placeField(
            paged.report.detail(),
            paged.report.addFormula(L"Note", L"if {orders.id} = 2 then '   ' else {orders.note}"),
            {100, 100, 3000, 400});
        // The style, and below it the look, are changed as copies: the changed style is used to
        // get a font from the report's font manager, and the field receives the finished look in
        // one call.
        FontStyle style = note.getFont()->style();
        style.underline = each.underline;
        style.strikeOut = each.strikeOut;
        RDFontColour look(*note.getFontColour());
        look.setFont(paged.report.definition().getFontManager()->getFont(note.getFont()->face(), style));
        ASSERT_OK(note.setFontColour(look));
        paged.report.detail().getSectionOptions().suppressIfBlank = true;
        paged.run();
        std::vector<std::wstring> shown;
        // Text made up of blanks is reduced to an empty string, so the check asks whether the
        // detail is there and not how many spaces its record carries. A suppressed detail gives no
        // entry at all.
        for (const std::wstring& line : firstLines(writePage(paged, 1)))
            shown.push_back(line.find_first_not_of(L" \t") == std::wstring::npos ? L"" : line);
        EXPECT_EQ(shown, each.shown) << each.underline << each.strikeOut;
    }
}

// The page number is a numeric field and is shown with the two decimals of the other numbers, so
// page 1 reads "1.00". With nine details above the footer, 25 orders make three pages.
TEST(PageRecords, ThePageNumberInThePageFooterShowsItsPage)
{
    PagedReport paged(25);
    paged.pageFooter().setHeight(1000);
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    ASSERT_OK(paged.report.fields().getSpecialVarField(SpecialVarType::pageNumber, pageNumber));
    paged.report.placeField(paged.pageFooter(), *pageNumber, {0, 0, 2000, 400});
    paged.runThroughDocument();
    for (std::uint32_t number = 1; number <= 3; ++number)
        EXPECT_EQ(linesInSections(writePage(paged, number), flagOf(EpfSectionFlag::pageFooter)),
                  std::vector<std::wstring>{std::to_wstring(number) + L".00"});
}

/// Page N of M needs the number of pages before the first page is shown: every page, asked for in any order, knows it.
/// A run told not to count the pages first shows the page number alone until it has reached the last page.
TEST(PageRecords, PageNofMInThePageFooterShowsItsPageAndTheNumberOfPages)
{
    // One way of running the report: whether counting is skipped, the order in which pages are
    // asked for, and what must follow "Page N".
    struct Case
    {
        bool skipCount;
        std::vector<std::uint32_t> order;
        std::wstring ofPages;
    };
    // With counting, page 3 is asked for first and page 1 after it. Without counting, the order
    // stops at page 2 of 3, because reaching the last page would make the total known.
    for (const Case& each : {Case{false, {3, 1, 2}, L" of 3"}, Case{true, {1, 2}, L""}}) {
        PagedReport paged(25);
        paged.pageFooter().setHeight(1000);
        RDSpecialVarFieldDefinition* pageNofM = nullptr;
        ASSERT_OK(paged.report.fields().getSpecialVarField(SpecialVarType::pageNofM, pageNofM));
        paged.report.placeField(paged.pageFooter(), *pageNofM, {0, 0, 4000, 400});
        // Counting is switched on or off before any page is asked for, as the first page shown
        // already depends on it.
        paged.runThroughDocument().setSkipTotalPageCount(each.skipCount);
        // The details show nothing: the footer's text is all that the page carries, as a field or as laid-out lines.
        for (const std::uint32_t number : each.order)
            EXPECT_EQ(fieldLinesOf(paged, number, number),
                      std::vector<std::wstring>{L"Page " + std::to_wstring(number) + each.ofPages})
                << "page " << number << (each.skipCount ? ", pages not counted" : "");
    }
}

// The group goes on over the page break, so page 2 opens with its header again. readPage expects a
// group path only in sections flagged as group header or footer and checks that no bytes remain,
// so a path written with the repeated header would fail there too.
TEST(PageRecords, ARepeatedGroupHeaderIsWrittenAsADetailWithoutAGroupPath)
{
    PagedReport paged(14);
    paged.groupByRegion().setRepeatGroupHeader(true);
    paged.groupHeader().setHeight(1000);
    paged.run();
    const ReadPage first = writePage(paged, 1);
    const ReadPage second = writePage(paged, 2);
    ASSERT_FALSE(first.sections.empty());
    ASSERT_FALSE(second.sections.empty());
    EXPECT_EQ(first.sections.front().flags, flagOf(EpfSectionFlag::groupHeader));
    EXPECT_EQ(first.sections.front().level, 1);
    EXPECT_EQ(second.sections.front().flags, flagOf(EpfSectionFlag::detailOrRepeated));
    // The repeated header has the flags of a detail but keeps the level of its group; the level is
    // what tells it from the detail that follows.
    EXPECT_EQ(second.sections.front().level, 1);
    EXPECT_EQ(second.sections[1].level, 2) << "a detail of a report with one group";
}

// The stored thumbnail is taken apart byte by byte: a clipboard tag, the picture's mapping mode
// and size, then a metafile with one bitmap inside. The pixels are then compared with where the
// fields stand on the page.
TEST(PageThumbnail, PageOneBecomesTheReportsThumbnailAsAMetafilePictureOrNoneWhenTheReportKeepsNone)
{
    PagedReport paged(3);
    paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.id"), {100, 100, 1500, 400});
    paged.report.document->getSummaryInfo().setThumbnail(std::vector<std::uint8_t>{1, 2, 3, 4});
    paged.report.document->setSavePreviewPicture(true);
    paged.run();
    std::uint32_t page = 1;
    ASSERT_OK(paged.generator->getPage(page, pageSize));
    const CSProperty::Bytes stored = paged.report.document->getSummaryInfo().getThumbnail();
    ASSERT_GT(stored.size(), 16u);
    // The bytes are copied because many of the offsets are not aligned for their type. The second
    // argument only supplies that type; its value is overwritten.
    const auto read = [&](std::size_t at, auto value) {
        std::memcpy(&value, stored.data() + at, sizeof value);
        return value;
    };
    EXPECT_EQ(read(0, std::int32_t{}), -1);
    EXPECT_EQ(read(4, std::uint32_t{}), 3u) << "a metafile picture";
    EXPECT_EQ(read(8, std::uint16_t{}), 8u) << "anisotropic";
    // A fifth of the 12000 by 10000 twips of the page, in screen pixels.
    const auto width = read(10, std::uint16_t{}), height = read(12, std::uint16_t{});
    // 12,000 twips give 160 pixels and 10,000 give 133.3, which has to be rounded. The ratio is
    // therefore near 1.2 and not exactly that: 160 / 133 is about 1.203.
    EXPECT_NEAR(static_cast<double>(width) / height, 1.2, 0.02);
    EXPECT_NEAR(width, 12000 * 0.2 / 15, 2) << "at 96 pixels to the inch";
    // Then the metafile's own header: a memory metafile of type 1 with a header of 9 words.
    EXPECT_EQ(read(16, std::uint16_t{}), 1u);
    EXPECT_EQ(read(18, std::uint16_t{}), 9u);

    // The metafile's records, each a size in words and a function, up to the closing one of 3 words. The picture is
    // a StretchDIB record: a raster operation, nine words of source and target, the header, the palette and the
    // pixels, bottom row first.
    constexpr std::uint16_t stretchDib = 0x0F43;
    // The records start after the 16 bytes in front of the metafile and its header of 9 words, or
    // 18 bytes.
    std::size_t at = 16 + 18;
    std::size_t pictureAt = 0, pictureBytes = 0;
    while (at + 6 <= stored.size()) {
        // Sizes are counted in words, so they are doubled. The smallest record has 3 words;
        // requiring 6 bytes also makes sure that the loop moves forward.
        const std::size_t bytes = std::size_t{read(at, std::uint32_t{})} * 2;
        ASSERT_GE(bytes, 6u);
        ASSERT_LE(at + bytes, stored.size()) << "a record ends inside the thumbnail";
        if (read(at + 4, std::uint16_t{}) == stretchDib)
            pictureAt = at, pictureBytes = bytes;
        at += bytes;
    }
    // The scan starts at 34, so 0 can only mean that no picture was met.
    ASSERT_NE(pictureAt, 0u) << "the picture is recorded";
    // Six bytes of size and function, four of raster operation and eighteen of coordinates stand
    // before the bitmap header, which puts it 28 bytes into the record.
    const std::size_t headerAt = pictureAt + 6 + 4 + 9 * 2;
    EXPECT_EQ(read(headerAt, std::uint32_t{}), 40u);
    const auto pictureWidth = read(headerAt + 4, std::int32_t{}), pictureHeight = read(headerAt + 8, std::int32_t{});
    EXPECT_EQ(pictureWidth, width);
    EXPECT_EQ(pictureHeight, height);
    EXPECT_EQ(read(headerAt + 14, std::uint16_t{}), 8u) << "bits a pixel";
    const auto colours = read(headerAt + 32, std::uint32_t{});
    ASSERT_GE(colours, 2u) << "white and the ink of the text";
    ASSERT_LE(colours, 236u);
    // Bitmap rows are padded to a multiple of four bytes: 160 pixels stay 160 bytes, while 161
    // would take 164.
    const std::size_t stride = (static_cast<std::size_t>(pictureWidth) + 3) / 4 * 4;
    const std::size_t pixelsAt = headerAt + 40 + colours * 4;
    ASSERT_GE(pictureAt + pictureBytes, pixelsAt + stride * pictureHeight) << "the pixels are recorded";

    // The three orders' numbers stand at the top left of page 1, in the field at 100 to 1500 twips across and 100 to
    // 400 down of each detail of 1000: everything that is not white lies there, and some of it is dark.
    const auto isWhite = [&](std::uint8_t index) {
        const std::size_t entry = headerAt + 40 + std::size_t{index} * 4;
        return stored[entry] > 0xF0 && stored[entry + 1] > 0xF0 && stored[entry + 2] > 0xF0;
    };
    const auto pixelsOf = [](Twips twips) { return twips * 0.2 / 15; };
    int dark = 0, misplaced = 0;
    for (std::int32_t row = 0; row < pictureHeight; ++row) {
        // The rows are stored from the bottom up, so the first one is the lowest: in a picture 133
        // pixels high, row 0 is y 132.
        const std::int32_t y = pictureHeight - 1 - row;
        for (std::int32_t x = 0; x < pictureWidth; ++x) {
            const std::uint8_t index = stored[pixelsAt + static_cast<std::size_t>(row) * stride + x];
            // The index is checked before isWhite uses it to look into the palette.
            ASSERT_LT(index, colours);
            if (isWhite(index))
                continue;
            ++dark;
            // A detail is about 13.3 pixels high and its field ends at 5.3, so the remainder of y
            // tells how far down its detail a pixel lies. The field ends 20 pixels across and the
            // last one 32 down. One pixel is allowed for rounding.
            const bool inAField =
                x <= pixelsOf(1500) + 1 && y <= pixelsOf(2400) + 1 && std::fmod(y, pixelsOf(1000)) <= pixelsOf(400) + 1;
            misplaced += inAField ? 0 : 1;
        }
    }
    EXPECT_GT(dark, 10) << "the page's numbers are drawn";
    EXPECT_EQ(misplaced, 0);

    // With the preview switched off, formatting page 1 again must leave the summary without a
    // thumbnail.
    paged.report.document->setSavePreviewPicture(false);
    paged.restart();
    ASSERT_OK(paged.generator->getPage(page, pageSize));
    EXPECT_TRUE(paged.report.document->getSummaryInfo().getThumbnail().empty());
}

// Without orders no detail is printed, but the report header still makes a page, and that page is
// closed properly and marked as the last.
TEST(PageRecords, AnEmptyReportStillWritesAWholePage)
{
    PagedReport paged(0);
    paged.reportHeader().setHeight(500);
    paged.report.place(RDTextObject::createTextObject(paged.reportHeader(), L"Nothing to show"), paged.reportHeader(),
                       {0, 0, 4000, 300});
    paged.run();
    const ReadPage page = writePage(paged, 1);
    ASSERT_EQ(page.sections.size(), 1u);
    EXPECT_EQ(page.sections.front().flags, flagOf(EpfSectionFlag::reportHeader));
    EXPECT_EQ(page.textRecords, std::vector<std::uint16_t>{static_cast<std::uint16_t>(EpfTag::text)});
    EXPECT_TRUE(page.geometryFlags & static_cast<std::uint8_t>(EpfGeometryFlag::lastPage));
    EXPECT_EQ(page.tags.back(), static_cast<std::uint16_t>(EpfTag::endOfPage));
}

} // namespace
} // namespace zentyr
