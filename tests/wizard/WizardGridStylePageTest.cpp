// The cross-tab wizard's grid style page, driven by control id: the styles in their order, "Custom" shown as words in
// place of a picture, and Back of a cross-tab without rows or columns going to the cross-tab page.

#include "tests/wizard/ChoicePagesWizard.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::currentPage;
using test::destinationOf;
using test::DialogDriver;
using test::Lines;

struct GridStylePage : test::ChoicePageTest
{
    GridStylePage() : ChoicePageTest(test::gridStylePageIndex) {}
};

TEST_F(GridStylePage, CustomIsShownInWordsAndBackOfAnEmptyCrossTabGoesToTheCrossTabPage)
{
    Lines styles;
    bool pictureBefore = false, wordsBefore = true, pictureAfter = true, wordsAfter = false;
    LRESULT back = -1;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        styles = DialogDriver::lines(page, wizardGridStyleList);
        pictureBefore = IsWindowVisible(GetDlgItem(page, wizardGridStylePreview));
        wordsBefore = IsWindowVisible(GetDlgItem(page, gridStyleCustomLabel));
        SendDlgItemMessageW(page, wizardGridStyleList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(L"Custom"));
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(wizardGridStyleList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, wizardGridStyleList)));
        pictureAfter = IsWindowVisible(GetDlgItem(page, wizardGridStylePreview));
        wordsAfter = IsWindowVisible(GetDlgItem(page, gridStyleCustomLabel));
        back = destinationOf(page, PSN_WIZBACK);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    EXPECT_EQ(run(WizardKind::crossTab), IDOK);
    ASSERT_EQ(styles.size(), 19u);
    EXPECT_EQ(styles[0], L"Original");
    EXPECT_EQ(styles[1], L"Basic - Blue");
    EXPECT_EQ(styles[11], L"Custom");
    EXPECT_EQ(styles[18], L"Silver Sage 2");
    EXPECT_TRUE(pictureBefore);
    EXPECT_FALSE(wordsBefore);
    EXPECT_FALSE(pictureAfter);
    EXPECT_TRUE(wordsAfter);
    EXPECT_EQ(back, wizardCrossTabPageTemplate);
}

} // namespace
} // namespace zentyr::ui
