// The standard wizard's report style page, driven by control id: the ten styles in their order, Finish keeping the
// chosen one, and Back leaving the style as it was and going past the pages that the choices skipped.

#include "tests/wizard/ChoicePagesWizard.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::currentIndex;
using test::currentPage;
using test::destinationOf;
using test::DialogDriver;
using test::Lines;

void chooseStyle(HWND page, int style)
{
    SendDlgItemMessageW(page, reportStyleList, LB_SETCURSEL, static_cast<WPARAM>(style), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(reportStyleList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, reportStyleList)));
}

struct ReportStylePage : test::ChoicePageTest
{
    ReportStylePage() : ChoicePageTest(test::reportStylePageIndex) {}
};

TEST_F(ReportStylePage, FinishKeepsTheChosenStyleAndBackLeavesItAsItWas)
{
    chosen = {&column(L"orders.amount")};
    Lines styles;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        styles = DialogDriver::lines(page, reportStyleList);
        chooseStyle(page, 3);
        PropSheet_PressButton(sheet, PSBTN_BACK);
    });
    int styleAfterBack = -1;
    driver.then([&](HWND sheet) {
        styleAfterBack = choices->style;
        EXPECT_EQ(currentIndex(sheet), test::reportStylePageIndex - 1);
        PropSheet_PressButton(sheet, PSBTN_NEXT);
    });
    int shownAgain = -1;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        shownAgain = static_cast<int>(SendDlgItemMessageW(page, reportStyleList, LB_GETCURSEL, 0, 0));
        chooseStyle(page, 7);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    EXPECT_EQ(run(), IDOK);
    EXPECT_THAT(styles, testing::ElementsAre(L"Standard", L"Leading Break", L"Trailing Break", L"Table", L"Drop Table",
                                             L"Executive, Leading Break", L"Executive, Trailing Break", L"Shading",
                                             L"Red/Blue Border", L"Maroon/Teal Box"));
    EXPECT_EQ(styleAfterBack, 0);
    EXPECT_EQ(shownAgain, 0);
    EXPECT_EQ(choices->style, 7);
}

TEST_F(ReportStylePage, BackWithoutFieldsGoesToTheFieldsPage)
{
    LRESULT back = -1;
    driver.then([&](HWND sheet) {
        back = destinationOf(currentPage(sheet), PSN_WIZBACK);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(back, fieldsPageTemplate);
}

} // namespace
} // namespace zentyr::ui
