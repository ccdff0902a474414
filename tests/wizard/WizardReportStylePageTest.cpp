// The standard wizard's report style page, driven by control id: the ten styles in their order, Finish keeping the
// chosen one, the picture of each style shown as it is chosen, and Back leaving the style as it was and going past the
// pages that the choices skipped.

#include "tests/ui/ShownPixels.h"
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

// Each style has a picture of its own, loaded with the page, and the preview shows the chosen one: what the preview
// draws differs from style to style and is not a blank area.
TEST_F(ReportStylePage, ThePreviewShowsThePictureOfTheChosenStyle)
{
    chosen = {&column(L"orders.amount")};
    std::vector<HBITMAP> loaded, shown;
    std::vector<std::vector<std::uint32_t>> drawn;
    for (int style = 0; style < 10; ++style) {
        driver.then([&, style](HWND sheet) {
            HWND page = currentPage(sheet);
            if (style == 0)
                for (int each = 0; each < 10; ++each)
                    loaded.push_back(dynamic_cast<VWizardReportStylePage&>(*Window::fromHandle(page)).previewOf(each));
            chooseStyle(page, style);
            HWND preview = GetDlgItem(page, reportStylePreview);
            shown.push_back(reinterpret_cast<HBITMAP>(SendMessageW(preview, STM_GETIMAGE, IMAGE_BITMAP, 0)));
            UpdateWindow(preview);
        });
        driver.then([&](HWND sheet) {
            drawn.push_back(test::shownPixels(GetDlgItem(currentPage(sheet), reportStylePreview)));
        });
    }
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run(), IDCANCEL);
    ASSERT_EQ(loaded.size(), 10u);
    ASSERT_EQ(drawn.size(), 10u);
    for (std::size_t style = 0; style < 10; ++style) {
        SCOPED_TRACE(style);
        EXPECT_NE(loaded[style], nullptr);
        EXPECT_EQ(shown[style], loaded[style]);
        EXPECT_GT(test::colourCount(drawn[style]), 2u);
        for (std::size_t other = 0; other < style; ++other)
            EXPECT_NE(drawn[style], drawn[other]) << "the same as style " << other;
    }
}

// A report wizard's sheet that opens on this page shows the page's own header picture from the start.
TEST_F(ReportStylePage, TheSheetOpenedHereShowsThePagesHeaderPicture)
{
    withHeaderPicture = true;
    std::vector<std::uint32_t> shown;
    driver.then([&](HWND sheet) {
        HWND picture = GetDlgItem(sheet, wizardHeaderPicture);
        UpdateWindow(picture);
        if (IsWindowVisible(picture))
            shown = test::withoutAlpha(test::shownPixels(picture));
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    constexpr unsigned reportStyleHeaderPicture = 19331;
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, test::withoutAlpha(test::bitmapPixels(reportStyleHeaderPicture)));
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
