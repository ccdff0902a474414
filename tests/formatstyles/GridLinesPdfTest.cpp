// The Format Grid Lines dialog as the user reaches it, from the Customize Style page of the Cross-Tab Expert over a
// cross-tab of the report: the colour picked for the cells' horizontal lines, drawn wider, is what the PDF's grid
// shows, judged by poppler's drawing of the page, and the undo prints the grid as before.

#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/areas/RDSection.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "support/commands/CommandHistory.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/formatstyles/PageDriving.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "ui/crosstab-expert/CrossTabExpertFolder.h"
#include "ui/crosstab-expert/CrossTabExpertIds.h"
#include "ui/grid-format/GridFormatIds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

constexpr int pixelsPerPoint = 2;
/// The grey that poppler draws pure red as.
constexpr int redGrey = 76;

/// Shows a tab of the expert as a click on it would, and gives the page that the tab shows.
HWND showTab(HWND sheet, int tab)
{
    HWND tabs = GetDlgItem(sheet, crossTabSheetTabs);
    TabCtrl_SetCurSel(tabs, tab);
    NMHDR header{.hwndFrom = tabs, .idFrom = crossTabSheetTabs, .code = static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(sheet, WM_NOTIFY, crossTabSheetTabs, reinterpret_cast<LPARAM>(&header));
    return test::shownPage(sheet);
}

struct GridLinesPdfTest : testing::Test
{
    GridLinesPdfTest()
        : data("CREATE TABLE orders(name TEXT, region TEXT, amount INTEGER);"
               "INSERT INTO orders VALUES ('Ann', 'North', 1), ('Bob', 'South', 2), ('Cy', 'North', 3),"
               "('Di', 'South', 4);")
    {
        installCrossTabExpertFolder(true);
        test::addSqliteTable(report.definition(), data, L"orders");
        RDDatabaseFieldDefinition& rows = report.column(L"orders.name");
        RDDatabaseFieldDefinition& columns = report.column(L"orders.region");
        VCrossTabDescription view;
        EXPECT_EQ(view.appendGroupDescription(RDGroupOptions(&rows), -1, rows.getDisplayName(), 0, view.rowGroups()),
                  Status::ok);
        EXPECT_EQ(
            view.appendGroupDescription(RDGroupOptions(&columns), -1, columns.getDisplayName(), 0, view.columnGroups()),
            Status::ok);
        EXPECT_EQ(view.addSummarizedField({.field = &report.column(L"orders.amount")}), Status::ok);
        CrossTabDescription detached;
        EXPECT_EQ(view.makeDetached(detached), Status::ok);
        EXPECT_EQ(report.document->history().doCommandConfirmed(std::make_unique<RDInsertCrossTabCommand>(
                      *report.document, detached, header(), TwipsRect{120, 60, 120, 60})),
                  Status::ok);
        report.document->history().clear();
    }
    ~GridLinesPdfTest() override { installCrossTabExpertFolder(false); }

    RDSection& header() const { return report.section(AreaPairKind::report); }
    RDCrossTabObject* crossTab() const
    {
        for (const auto& object : header().objects())
            if (RDCrossTabObject* found = object->asCrossTab())
                return found;
        return nullptr;
    }

    /// How many pixels of the first page have the grey of red.
    long redPixels() const
    {
        std::vector<test::GreyImage> images;
        const std::vector<test::Page> pages = test::exportPdfPages(*report.document, &images, pixelsPerPoint);
        long count = 0;
        if (images.empty())
            return -1;
        for (const char pixel : images.front().pixels)
            count += std::abs(static_cast<unsigned char>(pixel) - redGrey) <= 2 ? 1 : 0;
        return count;
    }

    ScriptedUser user;
    test::SqliteFixture data;
    test::TestReport report;
    DialogDriver driver;
};

TEST_F(GridLinesPdfTest, TheCellLinesColourPickedInTheDialogPrintsAndTheUndoPrintsAsBefore)
{
    ASSERT_NE(crossTab(), nullptr);
    const long before = redPixels();
    ASSERT_GE(before, 0);

    DialogDriver lines;
    const auto chooseKind = [](HWND dialog, GridLineKind kind) {
        SendDlgItemMessageW(dialog, gridLinesKindList, LB_SETCURSEL, static_cast<WPARAM>(kind), 0);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(gridLinesKindList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, gridLinesKindList)));
    };
    lines.then([&](HWND dialog) { chooseKind(dialog, GridLineKind::cellHorizontal); });
    lines.then([](HWND dialog) {
        if (IsDlgButtonChecked(dialog, gridLinesDrawCheck) != BST_CHECKED)
            test::setCheck(dialog, gridLinesDrawCheck, true);
    });
    lines.then([](HWND dialog) { test::chooseEntry(dialog, gridLinesWidthList, 4); });
    lines.then([](HWND dialog) { test::pickNamedColour(dialog, gridLinesColourList, RGB(255, 0, 0)); });
    lines.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    driver.then([&](HWND sheet) {
        HWND layout = showTab(sheet, 2);
        lines.startOnNextDialog();
        PostMessageW(layout, WM_COMMAND, MAKEWPARAM(crossTabLayoutGridLines, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(layout, crossTabLayoutGridLines)));
    });
    driver.thenWhen([&](HWND) { return lines.stepsRun() == 5; }, [](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    DesignerDialogRequest request(*report.document, nullptr);
    request.object = crossTab();
    driver.startOnNextDialog();
    ASSERT_EQ(openDesignerDialog(DialogId::crossTabFormat, request), Status::ok);
    EXPECT_EQ(lines.stepsRun(), 5u);
    EXPECT_EQ(driver.stepsRun(), 2u);

    const long after = redPixels();
    // A line under each of the four names' rows and the total's, across the cells, four points (eight pixels) high.
    EXPECT_GT(after, before + 2000) << before << " before";
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(redPixels(), before);
}

} // namespace
} // namespace zentyr::ui
