// The Section Expert's OK as the printed report shows it: a new page after each detail and the details' background
// colour, judged by poppler's reading and drawing of the PDF, and its undo, which prints the report as before.

#include "document/RDReportDocument.h"
#include "model/areas/RDSection.h"
#include "support/commands/CSCommand.h"
#include "support/commands/CommandHistory.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/formatstyles/PageDriving.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "ui/section-expert/SectionExpertIds.h"
#include "ui/section-expert/VFormatSectionSheet.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::shownPage;

// Used both to draw the pages and to turn a word's position into a pixel in print(), so the two
// stay in step: a word whose right edge is at 100 is sampled at x = (100 + 40) * 2 = 280.
constexpr int pixelsPerPoint = 2;
/// The grey that poppler draws pure red as.
constexpr int redGrey = 76;

struct SectionExpertPdfTest : testing::Test
{
    SectionExpertPdfTest()
        : data("CREATE TABLE orders(id INTEGER, name TEXT);"
               "INSERT INTO orders VALUES (1, 'Order-1'), (2, 'Order-2'), (3, 'Order-3');")
    {
        test::addSqliteTable(report.definition(), data, L"orders");
        // With the other sections at height 0, the three details come close together on one page,
        // so the page breaks counted later come from the option under test.
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        report.detail().setHeight(400);
        report.placeField(report.detail(), report.column(L"orders.name"), {0, 0, 2000, 240});
    }

    /// The order names of each page, and the grey right of the first order's name on its page.
    struct Printed
    {
        std::vector<std::vector<std::string>> names;
        // Stays -1 if no order name is found or the sampled point lies outside the image, which
        // neither the check for 255 nor the one for redGrey accepts.
        int greyBesideFirst = -1;
    };
    Printed print() const
    {
        std::vector<test::GreyImage> images;
        const std::vector<test::Page> pages = test::exportPdfPages(*report.document, &images, pixelsPerPoint);
        Printed printed;
        for (std::size_t at = 0; at < pages.size(); ++at) {
            // A page gets its entry before its words are looked at, so a page without an order
            // name appears as an empty list and makes the comparison fail.
            printed.names.emplace_back();
            for (const test::Word& word : pages[at]) {
                if (!word.text.starts_with("Order-"))
                    continue;
                printed.names.back().push_back(word.text);
                // Once a pixel has been read the value is no longer negative, and later names are
                // not sampled.
                if (printed.greyBesideFirst < 0 && at < images.size()) {
                    const test::GreyImage& image = images[at];
                    // A point to the right of the text and halfway down its height meets the
                    // section's background and not a letter.
                    const int x = static_cast<int>((word.right + 40) * pixelsPerPoint);
                    const int y = static_cast<int>((word.top + word.bottom) / 2 * pixelsPerPoint);
                    if (x < image.width && y < image.height)
                        printed.greyBesideFirst =
                            static_cast<unsigned char>(image.pixels[static_cast<std::size_t>(y) * image.width + x]);
                }
            }
        }
        return printed;
    }

    ScriptedUser user;
    // Declared before the report, so the tables are there when the report is built and go away
    // after it.
    test::SqliteFixture data;
    test::TestReport report;
};

TEST_F(SectionExpertPdfTest, ANewPageAfterEachDetailAndItsColourPrintAndUndoPrintsAsBefore)
{
    const Printed before = print();
    ASSERT_EQ(before.names, (std::vector<std::vector<std::string>>{{"Order-1", "Order-2", "Order-3"}}));
    EXPECT_EQ(before.greyBesideFirst, 255);

    test::CountedSteps steps;
    // Page indexes count from 0, so 1 turns to the Color page; shownPage() in the next step then
    // finds that page.
    steps.then([](HWND sheet) {
        test::setCheck(shownPage(sheet), sectionNewPageAfterCheck, true);
        PropSheet_SetCurSel(sheet, nullptr, 1);
    });
    // The picker is disabled until this box is ticked, so the tick has a step of its own before
    // the colour is picked.
    steps.then([](HWND sheet) { test::setCheck(shownPage(sheet), sectionBackColourCheck, true); });
    steps.then([](HWND sheet) { test::pickColour(shownPage(sheet), sectionBackColourList, RGB(255, 0, 0)); });
    steps.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    // Must come before runSectionExpert(), which does not return until the steps have closed the
    // sheet.
    steps.driver.startOnNextDialog();
    std::unique_ptr<CSCommand> command;
    ASSERT_EQ(runSectionExpert(*report.document, nullptr, &report.detail(), command), Status::ok);
    ASSERT_TRUE(steps.ranAll());
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->doCommand(std::move(command)), Status::ok);

    const Printed after = print();
    // The list is exact: an empty fourth page after the last detail's break would fail here.
    EXPECT_EQ(after.names, (std::vector<std::vector<std::string>>{{"Order-1"}, {"Order-2"}, {"Order-3"}}));
    // Accepts 73 to 79, which leaves room for rounding in the drawing but is far from the 255 of
    // bare paper.
    EXPECT_NEAR(after.greyBesideFirst, redGrey, 3);

    ASSERT_EQ(report.document->history().undo(), Status::ok);
    const Printed undone = print();
    EXPECT_EQ(undone.names, before.names);
    EXPECT_EQ(undone.greyBesideFirst, before.greyBesideFirst);
}

} // namespace
} // namespace zentyr::ui
