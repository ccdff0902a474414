// How many labels fit across and down a page, judged by the arithmetic of the page, margins and sections written out.

#include "pages/printers/DevMode.h"
#include "pages/printers/UnPrinter.h"
#include "tests/harness/TestReport.h"
#include "ui/dialogs/LabelLayoutCounts.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

// A Letter page without a printer: 12240 by 15840 twips.
struct LetterReport : testing::Test
{
    LetterReport()
    {
        DevMode letter = newDevMode();
        letter->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
        letter->dmPaperSize = DMPAPER_LETTER;
        letter->dmOrientation = DMORIENT_PORTRAIT;
        report->setPrinter(std::make_unique<UnPrinter>(letter.get()), DesignPrinter::discard);
    }
    void setHeight(AreaPairKind kind, bool header, Twips height)
    {
        report->setSectionHeight(report.section(kind, header), height, true);
    }
    test::TestReport report;
};

TEST_F(LetterReport, CountsAcross)
{
    ASSERT_EQ(report->getPrinter()->getPaperSize(), (TwipsSize{12240, 15840}));
    const PageMargins margins{360, 360, 0, 0};
    struct Case
    {
        LabelLayout label;
        std::uint16_t across;
    };
    for (const Case& each : {
             Case{{3600, 1440, 180, 0}, 3}, // (12240 - 720 + 180) / 3780 = 3.1
             Case{{3780, 1440, 0, 0}, 3},   // 11520 / 3780 = 3.05
             Case{{3840, 1440, 0, 0}, 3},   // exactly three
             Case{{3841, 1440, 0, 0}, 2},   // a twip too wide for three
             Case{{0, 1440, 180, 0}, 1},    // no width: one label
             Case{{12000, 1440, 0, 0}, 0},  // wider than the room
             Case{{-180, 1440, 180, 0}, 0}, // no pitch
         })
        EXPECT_EQ(countLabelsAcross(report.definition(), margins, each.label), each.across) << each.label.width;
    EXPECT_EQ(countLabelsAcross(report.definition(), {7000, 6000, 0, 0}, {100, 100, 0, 0}), 0); // margins meet
}

// The other sections are those shown, in shown areas, other than the details.
TEST_F(LetterReport, CountsDownBelowTheOtherSections)
{
    setHeight(AreaPairKind::report, true, 1000);
    setHeight(AreaPairKind::page, true, 500);
    setHeight(AreaPairKind::detail, true, 2000);
    setHeight(AreaPairKind::page, false, 300);
    setHeight(AreaPairKind::report, false, 400);
    EXPECT_EQ(sumOtherSectionHeights(report.definition()), 1000 + 500 + 300 + 400);

    report.section(AreaPairKind::page, false).getSectionOptions().visible = false;
    report.section(AreaPairKind::report, false).getArea()->getOptions().showArea = false;
    EXPECT_EQ(sumOtherSectionHeights(report.definition()), 1500);
    report.section(AreaPairKind::report, true).getArea()->getOptions().visible = false;
    EXPECT_EQ(sumOtherSectionHeights(report.definition()), 500);
    report.section(AreaPairKind::report, true).getArea()->getOptions().visible = true;

    const PageMargins margins{0, 0, 720, 720};
    const LabelLayout label{2880, 1440, 0, 0};
    EXPECT_EQ(countLabelsDown(report.definition(), margins, label, false), 8);               // 12900 / 1440 = 8.96
    EXPECT_EQ(countLabelsDown(report.definition(), margins, label, true), 10);               // 14400 / 1440
    EXPECT_EQ(countLabelsDown(report.definition(), margins, {2880, 1380, 60, 0}, false), 9); // 12960 / 1440
    EXPECT_EQ(countLabelsDown(report.definition(), margins, {2880, 0, 60, 0}, false), 1);
    EXPECT_EQ(countLabelsDown(report.definition(), margins, {2880, 15000, 0, 0}, false), 0);
}

} // namespace
} // namespace zentyr::ui
