// The Layout page of the Options sheet, run in a sheet and driven by control id: what it shows of the option groups,
// what it writes back, and the grid sizes that it refuses.

#include "model/NewObjectOptions.h"
#include "support/options/ReportViewOptions.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/option-pages/VLayoutOptionsPage.h"
#include "ui/resources/OptionPageIds.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

MeasurementUnit centimetres()
{
    return MeasurementUnit::centimetres;
}

struct LayoutPageRun : testing::Test
{
    // The measurement unit source outlasts the fixture object, so it is taken out after each test.
    // Tests that install none work in inches: there "1.000" is stored as 1440 twips.
    void TearDown() override { installMeasurementUnitSource(nullptr); }

    /// Fills the page from the groups, runs the sheet through the steps, and writes back after OK.
    INT_PTR run(HostMode mode = HostMode::other)
    {
        VLayoutOptionsPage page(mode);
        page.loadFromOptions(view, newObjects);
        CSPropertySheet sheet(L"Options", nullptr);
        sheet.addPage(page);
        pageWindow = &page;
        // Steps must be queued with driver.then before run is called, because doModal does not
        // return until the sheet closes.
        driver.startOnNextDialog();
        const INT_PTR result = sheet.doModal();
        // After Cancel nothing is written, so view and newObjects keep the values that the test
        // gave them.
        if (result == IDOK)
            page.saveToOptions(view, newObjects);
        pageWindow = nullptr;
        return result;
    }
    // Valid only inside driver steps: pageWindow is null before run sets it and again after the
    // sheet has closed.
    HWND page() const { return pageWindow->handle(); }
    void type(const wchar_t* text) const { SetDlgItemTextW(page(), layoutGridSize, text); }

    ScriptedUser user;
    DialogDriver driver;
    ReportViewOptions view;
    NewObjectOptions newObjects;
    VLayoutOptionsPage* pageWindow = nullptr;
};

// 120 twips are 120 / 1440 * 2.54 = 0.21167 cm, kept as 0.212; back again, 0.212 / 2.54 * 1440 =
// 120.19 gives 120. In these cases three decimals lose less than half a twip, so rounding restores
// the size.
TEST(LayoutGridSize, GoesThroughTwipsWithThreeDecimals)
{
    EXPECT_FLOAT_EQ(VLayoutOptionsPage::toUnit(120, MeasurementUnit::centimetres), 0.212f);
    EXPECT_EQ(VLayoutOptionsPage::toTwips(0.212f, MeasurementUnit::centimetres), 120);
    EXPECT_FLOAT_EQ(VLayoutOptionsPage::toUnit(120, MeasurementUnit::inches), 0.083f);
    EXPECT_EQ(VLayoutOptionsPage::toTwips(1.0f, MeasurementUnit::inches), 1440);
    EXPECT_FLOAT_EQ(VLayoutOptionsPage::toUnit(15, MeasurementUnit::centimetres), 0.026f);
}

TEST_F(LayoutPageRun, ShowsTheGridInCentimetresAndWritesTheSameTwipsBack)
{
    installMeasurementUnitSource(&centimetres);
    view.gridSize = 120;
    view.showFields = true;
    view.showObjectNames = true;
    std::wstring shown, unit;
    UINT objectNames = 0;
    driver.then([&](HWND) {
        shown = DialogDriver::text(page(), layoutGridSize);
        unit = DialogDriver::text(page(), layoutGridUnit);
        objectNames = IsDlgButtonChecked(page(), layoutShowObjectNames);
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    ASSERT_EQ(run(), IDOK);
    EXPECT_EQ(shown, L"0.212");
    EXPECT_EQ(unit, L"cm");
    EXPECT_EQ(objectNames, BST_CHECKED);
    EXPECT_EQ(view.gridSize, 120);
    EXPECT_TRUE(view.showObjectNames);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(LayoutPageRun, RefusesAGridOutOfRangeOrNoNumberAndKeepsTheFocusThere)
{
    view.gridSize = 240;
    std::vector<int> focused;
    // One attempt takes three steps: type, press OK, note the focus. A refused OK leaves the sheet
    // open for the next attempt. The text pointer is captured by value because the step runs after
    // okWith has returned.
    const auto okWith = [&](const wchar_t* text) {
        driver.then([this, text](HWND) { type(text); });
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
        driver.then([&](HWND) { focused.push_back(GetDlgCtrlID(GetFocus())); });
    };
    okWith(L"0.005");
    okWith(L"grid");
    // The upper limit itself is accepted: 1.000 inch is 1440 twips, and the sheet closes. Hence
    // two messages for three attempts.
    okWith(L"1.000");
    ASSERT_EQ(run(), IDOK);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, L"Please enter a number between 0.01 and 1.");
    EXPECT_EQ(user.messages[1].text, L"Please enter a number.");
    EXPECT_EQ(focused.at(0), layoutGridSize);
    EXPECT_EQ(focused.at(1), layoutGridSize);
    EXPECT_EQ(view.gridSize, 1440);
}

TEST_F(LayoutPageRun, FormatSymbolsTurnBothFieldNameSwitchesOff)
{
    view.showFields = true;
    view.showObjectNames = true;
    newObjects.insertHeadings = true;
    driver.then([&](HWND) {
        // CheckRadioButton clears the buttons from the first id through the second and checks the
        // third. Neither it nor CheckDlgButton sends BN_CLICKED, so the page has to pick up the
        // button states without a click notification.
        CheckRadioButton(page(), layoutShowFieldNames, layoutShowFormatSymbols, layoutShowFormatSymbols);
        CheckDlgButton(page(), layoutInsertDetailTitles, BST_UNCHECKED);
        CheckDlgButton(page(), layoutShowGrid, BST_CHECKED);
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    ASSERT_EQ(run(), IDOK);
    EXPECT_FALSE(view.showFields);
    EXPECT_FALSE(view.showObjectNames);
    EXPECT_FALSE(newObjects.insertHeadings);
    EXPECT_TRUE(view.gridVisibleInEditWindow);
    EXPECT_EQ(view.gridSize, ReportViewOptions::defaultGridSize); // 0.083 inches is 120 twips again
}

TEST_F(LayoutPageRun, HidesTheDesignerOptionsOutsideADevelopmentEnvironment)
{
    bool hidden = false;
    driver.then([&](HWND) {
        // IsWindowVisible is also false for a child of a hidden parent. The rulers control must
        // therefore be visible, or the other three would count as hidden merely because the page
        // was not shown.
        hidden = !IsWindowVisible(GetDlgItem(page(), layoutDesignerCreationGroup)) &&
                 !IsWindowVisible(GetDlgItem(page(), layoutShowFieldView)) &&
                 !IsWindowVisible(GetDlgItem(page(), layoutPromptToAddViewer)) &&
                 IsWindowVisible(GetDlgItem(page(), layoutShowRulers));
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run(HostMode::other), IDCANCEL);
    EXPECT_TRUE(hidden);
}

TEST_F(LayoutPageRun, TheStartupChoiceFollowsAddingAViewer)
{
    view.addViewer = false;
    bool shown = false, disabledAtFirst = false, enabledAfter = false;
    driver.then([&](HWND) {
        shown = IsWindowVisible(GetDlgItem(page(), layoutDesignerCreationGroup)) != FALSE;
        disabledAtFirst = !IsWindowEnabled(GetDlgItem(page(), layoutViewerStartup));
        // BM_CLICK notifies the page as a user's click would, and SendMessageW returns after the
        // page has handled it, so the new enabled state can be read in the same step.
        SendMessageW(GetDlgItem(page(), layoutAddViewer), BM_CLICK, 0, 0);
        enabledAfter = IsWindowEnabled(GetDlgItem(page(), layoutViewerStartup)) != FALSE;
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(run(HostMode::developmentDesigner), IDOK);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(disabledAtFirst);
    EXPECT_TRUE(enabledAfter);
    EXPECT_TRUE(view.addViewer);
}

} // namespace
} // namespace zentyr::ui
