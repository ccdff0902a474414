// The pictures of the colour picker (its face and its open popup) and of the chart expert's windows, for
// scripts/look-dialogs; skipped in an ordinary run.

#include "designer/commands/charts/ChartCommands.h"
#include "model/chart/RDChartStyle.h"
#include "tests/chartexpert/AdvancedPaneSteps.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/TestReport.h"
#include "ui/chart-expert/ChartExpertFolder.h"
#include "formats/highlighting/ChartHighlightingItem.h"
#include "formats/highlighting/HighlightingValue.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "ui/chart-expert/VChartColorFormatExpertDialog.h"
#include "ui/chart-expert/VChartDataAndTypeDialog.h"
#include "tests/ui/LookPictures.h"
#include "ui/chart-expert/VChartAxesDialog.h"
#include "ui/chart-expert/VChartExpertAxesPage.h"
#include "ui/chart-expert/VChartExpertOptionsPage.h"
#include "ui/chart-expert/VChartExpertTextPage.h"
#include "ui/chart-expert/VChartExpertTypePage.h"
#include "ui/controls/colour/CColourPicker.h"
#include "ui/window/MessageLoop.h"
#include "ui/window/WindowClass.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

/// A window with a picker on it, near the screen's top left.
class LookHost : public Window
{
public:
    LookHost()
    {
        registerPlainWindowClass(L"ZentyrLookPickerHost", 0, IDC_ARROW, GetSysColorBrush(COLOR_3DFACE));
        EXPECT_EQ(createBound(0, L"ZentyrLookPickerHost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 300, 120},
                              nullptr, 0),
                  Status::ok);
        // Here the picker creates its own combo box, where the other tests' host subclasses an
        // existing one. The rectangle's height includes the dropped list, not just the face.
        EXPECT_EQ(
            picker.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{10, 10, 160, 200}, handle(), 100),
            Status::ok);
        // A control created outside a dialog gets no dialog font and would draw in the old system
        // font, which would show in the pictures.
        SendMessageW(picker.handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    }

    /// Lets the display show what is on it: the loop runs for some ticks of a timer.
    void show()
    {
        constexpr UINT_PTR timer = 7;
        constexpr int ticksToShow = 10;
        // Reset for each call, so that a second show() waits its full time again. Ten ticks of 30
        // ms make about 300 ms.
        m_ticks = 0;
        SetTimer(handle(), timer, 30, nullptr);
        // The loop runs while the condition holds. The timer's messages, dispatched by this same
        // loop, raise the count in handleMessage and so end it.
        runModalLoop(handle(), [&] { return m_ticks < ticksToShow; });
        KillTimer(handle(), timer);
    }

    CColourPicker picker;

protected:
    // Counts every WM_TIMER without looking at its id, so a second timer on this window would
    // shorten show().
    bool handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override
    {
        if (message != WM_TIMER)
            return false;
        ++m_ticks;
        result = 0;
        return true;
    }

private:
    int m_ticks = 0;
};

TEST(LookChartExpert, ColourPicker)
{
    // The skip returns from the test here, before any window is created.
    if (test::lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    LookHost host;
    host.picker.setColour(RGB(0, 128, 128));
    host.show();
    test::capture(host.handle(), L"colour-picker");
    SendMessageW(host.picker.handle(), WM_KEYDOWN, VK_F4, 1);
    ASSERT_TRUE(host.picker.popup());
    // Makes the first cell hot, so that the picture shows the hot mark as well as the chosen cell.
    SendMessageW(host.picker.popup()->handle(), WM_KEYDOWN, VK_RIGHT, 1);
    host.show();
    test::capture(host.picker.popup()->handle(), L"colour-picker-popup");
    // Closes the popup while the host and its picker still exist.
    SendMessageW(host.picker.popup()->handle(), WM_KEYDOWN, VK_ESCAPE, 1);
}

TEST(LookChartExpert, AxesDialogs)
{
    if (test::lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    LookHost host;
    RDChartStyle style(nullptr);
    // Settings that differ from one axis to the other, so that the pictures show more than a blank
    // style; the maximum belongs to the range that is no longer automatic.
    style.look().axis(ValueAxis::data).autoRange = false;
    style.look().axis(ValueAxis::data).maximum = 1500;
    style.look().axis(ValueAxis::data2).numberFormat = 8;
    style.look().groupAxisGridline = 2;
    VChartAxesDialog flat(host.handle());
    VChartAxes3DDialog threeD(host.handle());
    // The casts give both pointers the base type, which the braced list needs in order to have one
    // element type.
    for (VChartAxesSettingsDialog* axes :
         {static_cast<VChartAxesSettingsDialog*>(&flat), static_cast<VChartAxesSettingsDialog*>(&threeD)}) {
        // The settings are loaded before the window is created, so they are in place when its
        // controls first appear.
        axes->loadFromStyle(&style);
        ASSERT_EQ(axes->create(host.handle()), Status::ok);
        RECT size{};
        GetWindowRect(axes->handle(), &size);
        // The host takes the dialog's size, and the dialog its place at the host's top left.
        AdjustWindowRect(&size, WS_OVERLAPPEDWINDOW, FALSE);
        // Only the differences of the adjusted rectangle are used, as its corner is still the
        // dialog's old place on the screen.
        SetWindowPos(host.handle(), nullptr, 40, 40, size.right - size.left, size.bottom - size.top, SWP_NOZORDER);
        // The picker sits on the same host and would otherwise share the space with the dialog
        // being captured.
        ShowWindow(host.picker.handle(), SW_HIDE);
        SetWindowPos(axes->handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        host.show();
        test::capture(axes->handle(), axes == &flat ? L"chart-axes" : L"chart-axes-3d");
        // The host serves both dialogs in turn, so the flat one must be gone before the 3D one is
        // created on it.
        axes->destroyWindow();
    }
}

/// A picture of a page of the chart expert in a sheet of its own, on a style of the kind and subtype.
void lookAtPage(CSPropertyPage& page, const std::wstring& name)
{
    CSPropertySheet sheet(L"Chart Expert", nullptr);
    sheet.addPage(page);
    // Armed before doModal, which blocks until the sheet closes: the picture is taken from within
    // the sheet's own loop.
    test::DialogDriver driver;
    driver.startOnNextDialog();
    test::lookAt(driver, name);
    // The step that lookAt adds also dismisses the sheet, and a cancelled sheet is the expected
    // end.
    EXPECT_EQ(sheet.doModal(), IDCANCEL);
}

TEST(LookChartExpert, Pages)
{
    if (test::lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    RDChartStyle style(nullptr);
    style.look().kind = ChartKind::bar;
    style.look().subtype = 1;
    VChartExpertTypePage type;
    type.setStyle(&style);
    lookAtPage(type, L"chart-expert-type");
    // One style serves all the pages, and each change is made before the next page is given it.
    // The axes and text pages are therefore pictured for the 3D riser, and the options page for
    // the pie.
    style.look().kind = ChartKind::threeDRiser;
    style.look().subtype = 50;
    VChartExpertTypePage riser;
    riser.setStyle(&style);
    lookAtPage(riser, L"chart-expert-type-3d");
    VChartExpertAxesPage axes;
    axes.setStyle(&style);
    lookAtPage(axes, L"chart-expert-axes");
    style.look().title(ChartTitle::title) = L"Sum of Amount / Customer";
    VChartExpertTextPage text;
    text.setStyle(&style, nullptr);
    lookAtPage(text, L"chart-expert-text");
    style.look().kind = ChartKind::pie;
    style.look().subtype = 30;
    VChartExpertOptionsPage options;
    options.setStyle(&style);
    lookAtPage(options, L"chart-expert-options");
}

TEST(LookChartExpert, SheetAndQuestion)
{
    if (test::lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    test::TestReport report;
    // One group and one sum by that group, so that the expert has data to offer; a report without
    // groups opens its Data tab differently, as the AdvancedPane test shows.
    RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
    report.placeField(report.section(AreaPairKind::group, false, 0),
                      report.addSum(report.column(L"Orders.Amount"), &customers));
    // Stays in force until it is called with false, so each test that switches it on switches it
    // off again at its end.
    installChartExpertFolder(true);
    const wchar_t* names[] = {L"chart-expert-sheet-type", L"chart-expert-sheet-data", L"chart-expert-sheet-text"};
    // The page number is both the index of the name and the tab to select. Each picture ends its
    // sheet, so the expert is opened anew for each one.
    for (int page = 0; page < 3; ++page) {
        test::DialogDriver driver;
        driver.startOnNextDialog();
        test::lookAt(driver, names[page], [page](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, page); });
        // The result is ok although the sheet was dismissed and no chart was chosen: leaving the
        // expert is not an error.
        EXPECT_EQ(insertChartByExpert(*report.document, nullptr, nullptr), Status::ok);
    }
    installChartExpertFolder(false);

    VChartDataAndTypeDialog question(nullptr);
    question.setRequirements(2, 1, true);
    test::DialogDriver driver;
    driver.startOnNextDialog();
    test::lookAt(driver, L"chart-data-and-type");
    EXPECT_EQ(question.doModal(), IDCANCEL);
}

TEST(LookChartExpert, AdvancedPane)
{
    if (test::lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    // A report without groups opens the Data tab on its Advanced layout: the orders by customer, and two values.
    test::TestReport report;
    installChartExpertFolder(true);
    test::DialogDriver driver;
    driver.startOnNextDialog();
    // Filled by the second step and used by the later ones, which are handed the sheet's window
    // and not the pane's. It is captured by reference, so it must outlive the modal call below.
    HWND pane = nullptr;
    // The Data tab has to be the current page first, because the next step finds the pane through
    // the sheet's current page.
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([&](HWND sheet) {
        pane = test::advancedPaneOf(PropSheet_GetCurrentPageHwnd(sheet));
        test::selectTreeItem(pane, chartAdvancedFields, L"Customer");
    });
    // Each step presses the button for the field selected by the step before and then selects the
    // next field: Customer goes to "on change of", then Amount and Date become the two values.
    driver.then([&](HWND) {
        test::press(pane, chartAdvancedAddOnChangeOf);
        test::selectTreeItem(pane, chartAdvancedFields, L"Amount");
    });
    driver.then([&](HWND) {
        test::press(pane, chartAdvancedAddValue);
        test::selectTreeItem(pane, chartAdvancedFields, L"Date");
    });
    driver.then([&](HWND) { test::press(pane, chartAdvancedAddValue); });
    test::lookAt(driver, L"chart-expert-sheet-advanced");
    EXPECT_EQ(insertChartByExpert(*report.document, nullptr, nullptr), Status::ok);
    installChartExpertFolder(false);
}

TEST(LookChartExpert, ColorFormatExpert)
{
    if (test::lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    test::TestReport report;
    RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"Orders.Amount"), &customers);
    // The grid is put together by hand, without a chart in the report: the sum is its value and
    // the customer group its condition, and both are what the rules below can refer to.
    RDGroupValueGridDefinition grid(&report.definition());
    grid.addSummaryField(&sum);
    ASSERT_EQ(grid.addCondition(customers.getGroupOptions()), Status::ok);
    RDChartStyle style(&report.definition());
    std::vector<std::unique_ptr<ChartHighlightingItem>> rules;
    rules.push_back(std::make_unique<ChartHighlightingItem>(&sum, RGB(255, 0, 0)));
    // This operator needs both bounds, so a lower and an upper value follow; with the values in
    // hundredths they stand for 100 and 500.
    rules.back()->setOperator(HighlightOperator::between);
    const double low = 10000, high = 50000; // in hundredths
    rules.back()->setLowerValue(HighlightingValue::createValue(ValueType::number, &low, false, true));
    rules.back()->setUpperValue(HighlightingValue::createValue(ValueType::number, &high, false, true));
    // The second rule is on the group's field and not on the sum, with a text value, so the
    // picture shows both kinds of rule. It sets no operator and keeps the one it was created with.
    rules.push_back(std::make_unique<ChartHighlightingItem>(&report.column(L"Orders.Customer"), RGB(0, 128, 0)));
    rules.back()->setLowerValue(HighlightingValue::createValue(ValueType::string, L"Smith"));
    style.setHighlightingItems(rules);
    test::DialogDriver driver;
    driver.startOnNextDialog();
    test::lookAt(driver, L"chart-color-format-expert");
    // False is the answer of an expert that was dismissed, which is how lookAt leaves it.
    EXPECT_FALSE(openChartColorFormatExpert(style, &grid, nullptr));
}

} // namespace
} // namespace zentyr::ui
