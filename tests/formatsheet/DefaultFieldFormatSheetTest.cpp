// The Format Editor of a value type's default format: no report, so no condition formulas and no tool tip; OK and
// applyDefaults write what the user set into the defaults it was given, and Cancel writes nothing.

#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "ui/format-dialogs/VDefaultFieldFormatSheet.h"
#include "ui/format-pages/FormatPageIds.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

struct DefaultFieldFormatSheet : FormatSheetTest
{
    bool show()
    {
        driver.startOnNextDialog();
        bool accepted = false;
        EXPECT_EQ(sheet.showSheet(accepted), Status::ok);
        return accepted;
    }

    RDReportObjectFormat format;
    RDAdornmentType border;
    RDFieldFormat fieldFormat;
    // Declared last because its constructor takes the three formats above, which must already
    // exist. It writes into these same objects when applyDefaults is called.
    VDefaultFieldFormatSheet sheet{nullptr, ValueType::number, format, border, fieldFormat};
};

TEST_F(DefaultFieldFormatSheet, OffersNoFormulasAndWritesWhatWasSetIntoTheDefaults)
{
    std::vector<std::wstring> tabs;
    // Both start as true, so the test fails if the step that reads the controls never runs.
    bool formulaShown = true, toolTipShown = true;
    driver.then([&](HWND dialog) {
        tabs = tabNames(dialog);
        HWND page = shownPage(dialog);
        // IsWindowVisible also depends on the parent windows, so the controls are asked while
        // their page is the one shown, before the switch to Border.
        formulaShown = IsWindowVisible(GetDlgItem(page, commonSuppressFormula)) != FALSE;
        toolTipShown = IsWindowVisible(GetDlgItem(page, commonToolTipEdit)) != FALSE;
        setCheck(page, commonSuppressCheck, BST_CHECKED);
        PropSheet_SetCurSel(dialog, nullptr, pageNamed(dialog, L"Border"));
    });
    // Runs as a step of its own, after the Border page has been selected, so that shownPage
    // returns that page. Entry 2 is the double line.
    driver.then([](HWND dialog) { choose(shownPage(dialog), borderBottomList, 2); });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    ASSERT_TRUE(show());
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Common", L"Border", L"Hyperlink"}))
        << "no style pages are installed in this program";
    EXPECT_FALSE(formulaShown);
    EXPECT_FALSE(toolTipShown);
    EXPECT_TRUE(format.visible) << "nothing is written before applyDefaults";
    // showSheet only reports the acceptance; this call does the writing. The Suppress check is
    // stored inverted, so a checked box makes visible false.
    sheet.applyDefaults();
    EXPECT_FALSE(format.visible);
    EXPECT_EQ(border.bottomLineStyle, LineStyle::doubleLine);
    EXPECT_EQ(border.topLineStyle, LineStyle::noLine);
}

TEST_F(DefaultFieldFormatSheet, CancelIsNotAccepted)
{
    driver.then([](HWND dialog) {
        setCheck(shownPage(dialog), commonSuppressCheck, BST_CHECKED);
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(show());
    // The value is still the one the format was built with, although the box was checked before
    // Cancel.
    EXPECT_TRUE(format.visible);
}

} // namespace
} // namespace zentyr::ui::test
