// The cross-tab wizard's grid style page, driven by control id: the styles in their order, "Custom" shown as words in
// place of a picture and every other style by a picture of its own, and Back of a cross-tab without rows or columns
// going to the cross-tab page.

#include "tests/ui/ShownPixels.h"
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
    // Each flag, like the -1 of back, starts at a value other than the one expected, so a step
    // that did not run cannot pass the checks.
    bool pictureBefore = false, wordsBefore = true, pictureAfter = true, wordsAfter = false;
    LRESULT back = -1;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        styles = DialogDriver::lines(page, wizardGridStyleList);
        pictureBefore = IsWindowVisible(GetDlgItem(page, wizardGridStylePreview));
        wordsBefore = IsWindowVisible(GetDlgItem(page, gridStyleCustomLabel));
        SendDlgItemMessageW(page, wizardGridStyleList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(L"Custom"));
        // A list box sends no LBN_SELCHANGE for a selection made by message, so the notification
        // is sent by hand; the page would otherwise not learn of the choice.
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(wizardGridStyleList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, wizardGridStyleList)));
        pictureAfter = IsWindowVisible(GetDlgItem(page, wizardGridStylePreview));
        wordsAfter = IsWindowVisible(GetDlgItem(page, gridStyleCustomLabel));
        // Asked before Finish is clicked, while the page still exists.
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

// The styles other than "Custom" each draw a picture of their own on the preview button.
TEST_F(GridStylePage, EachStyleShowsItsOwnPicture)
{
    std::vector<std::vector<std::uint32_t>> drawn;
    int count = 0;
    driver.then([&](HWND sheet) {
        count = static_cast<int>(SendDlgItemMessageW(currentPage(sheet), wizardGridStyleList, LB_GETCOUNT, 0, 0));
    });
    // The steps are queued before the list exists, so the loop cannot use count, which is filled
    // only during run(); the check of count below keeps the fixed 19 in line with the list.
    for (int at = 0; at < 19; ++at) {
        // The position is captured by value, because the loop has ended by the time the step runs.
        driver.then([at](HWND sheet) {
            HWND page = currentPage(sheet);
            SendDlgItemMessageW(page, wizardGridStyleList, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(wizardGridStyleList, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(page, wizardGridStyleList)));
            UpdateWindow(GetDlgItem(page, wizardGridStylePreview));
        });
        driver.then([&](HWND sheet) {
            HWND preview = GetDlgItem(currentPage(sheet), wizardGridStylePreview);
            // A hidden preview adds an empty entry rather than none, so an index in drawn stays
            // the index of the style: entry 11 stands for "Custom".
            drawn.push_back(IsWindowVisible(preview) ? test::shownPixels(preview) : std::vector<std::uint32_t>{});
        });
    }
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run(WizardKind::crossTab), IDCANCEL);
    ASSERT_EQ(count, 19);
    // Stops the test before drawn is indexed if a step was missed.
    ASSERT_EQ(drawn.size(), 19u);
    constexpr std::size_t custom = 11;
    EXPECT_TRUE(drawn[custom].empty());
    for (std::size_t at = 0; at < drawn.size(); ++at) {
        if (at == custom)
            continue;
        SCOPED_TRACE(at);
        // More than one colour means that the preview is not a blank area.
        EXPECT_GT(test::colourCount(drawn[at]), 1u);
        // Comparing with earlier styles alone covers each pair once: the 18 pictures give 153
        // comparisons.
        for (std::size_t other = 0; other < at; ++other)
            if (other != custom)
                EXPECT_NE(drawn[at], drawn[other]) << "the same as style " << other;
    }
}

} // namespace
} // namespace zentyr::ui
