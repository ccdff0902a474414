// The Line page and the box sheet as the designer opens them on drawing objects: the styles that the list offers,
// the widths that a pattern allows, a selection's mixed width and fill left to each object, the Rounding page that
// closes a rounded box's border and takes its shadow, and the one "Format Object" that OK makes.

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "tests/ui/ColourPickerUser.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-pages/FormatPageIds.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

using zentyr::test::pickNamedColour;

using LineAndBoxSheets = FormatSheetTest;

// Opens the format sheet on lines and boxes, works its pages through queued steps, and compares
// the objects with what the user chose. The steps run inside format(), one after another, and
// leave their readings in locals that are checked once it returns. A test that expects a change
// takes saved() before opening the sheet and hands it to runAndUndo with the command, then checks
// the objects with the change in place. Many of those locals start at the opposite of the expected
// value, so a step that never ran fails the test instead of passing it.
TEST_F(LineAndBoxSheets, ADoubleBoxShowsSingleAndOKWithoutATouchMakesItSingle)
{
    RDBoxObject& box = placeBox();
    RDAdornmentType& border = box.getAdornment();
    // All four sides are double, a style that the list does not offer; the sheet falls back to
    // entry 1, "Single", and OK writes that to the box although nobody touched the list.
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = LineStyle::doubleLine;
    const std::vector<std::byte> before = saved();
    std::vector<std::wstring> styles, tabs;
    int shown = -1;
    driver.then([&](HWND sheet) {
        tabs = tabNames(sheet);
        styles = DialogDriver::entries(shownPage(sheet), boxStyleList);
        shown = comboIndex(shownPage(sheet), boxStyleList);
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&box});
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Box", L"Rounding"}));
    EXPECT_EQ(styles, (std::vector<std::wstring>{L"None", L"Single", L"Dashed", L"Dotted"}));
    EXPECT_EQ(shown, 1);
    runAndUndo(std::move(command), before);
    EXPECT_EQ(box.getAdornment().leftLineStyle, LineStyle::singleLine);
}

// The pattern decides the width: once dashed is chosen the width buttons go grey, the label reads
// "Hairline", and the stored width becomes 0.
TEST_F(LineAndBoxSheets, ADashedLineIsAHairlineWithItsWidthButtonsDisabled)
{
    RDLineObject& line = report.placeLine(report.detail());
    const std::vector<std::byte> before = saved();
    bool widthEnabledAfter = true;
    std::wstring widthName, extendText;
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        extendText = DialogDriver::text(page, boxExtendCheck);
        // Entry 2 is the dashed style, as the line's style shows at the end.
        choose(page, boxStyleList, 2);
    });
    // The buttons are looked at in a later step than the choice, so the page has already reacted
    // to it.
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        widthEnabledAfter = IsWindowEnabled(GetDlgItem(page, boxWidthTwo)) != FALSE;
        widthName = DialogDriver::text(page, boxWidthLabel);
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&line});
    EXPECT_EQ(extendText, L"&Move to Bottom of Section when Printing") << "the line is horizontal";
    EXPECT_FALSE(widthEnabledAfter);
    EXPECT_EQ(widthName, L"Hairline");
    runAndUndo(std::move(command), before);
    // A line has a single stroke, and its style is read from the top side of the adornment.
    EXPECT_EQ(line.getAdornment().topLineStyle, LineStyle::dashedLine);
    EXPECT_EQ(line.getAdornment().lineWidth, 0);
}

// The boxes differ in width, 20 against 60, and in fill, none against green. Only the border
// colour is chosen, so the command must carry that and leave the other two alone.
TEST_F(LineAndBoxSheets, BoxesOfDifferentWidthsAndFillsKeepTheirOwnWhileTheColourGoesToAll)
{
    RDBoxObject& first = placeBox();
    RDBoxObject& second = placeBox();
    second.getAdornment().lineWidth = 60;
    second.getAdornment().backColour = RGB(0, 255, 0);
    const std::vector<std::byte> before = saved();
    std::vector<UINT> widths;
    UINT fillShown = 0;
    bool fillPickerShown = true;
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        // With mixed widths no button may be checked, since a checked one would claim a width that
        // one of the boxes does not have.
        for (const int id : {boxWidthHairline, boxWidthOne, boxWidthThree})
            widths.push_back(IsDlgButtonChecked(page, id));
        fillShown = IsDlgButtonChecked(page, boxFillCheck);
        fillPickerShown = IsWindowVisible(GetDlgItem(page, boxFillPicker)) != FALSE;
        pickNamedColour(page, boxBorderPicker, RGB(0, 0, 255));
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&first, &second});
    EXPECT_EQ(widths, (std::vector<UINT>{BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}));
    // One box filled and one not gives the third state of the check box, and the fill picker stays
    // hidden while it shows.
    EXPECT_EQ(fillShown, static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_FALSE(fillPickerShown);
    runAndUndo(std::move(command), before);
    for (const RDBoxObject* box : {&first, &second})
        EXPECT_EQ(box->getAdornment().borderColour, RGB(0, 0, 255));
    // 20 is the width that a placed box has from the start; the test never sets it.
    EXPECT_EQ(first.getAdornment().lineWidth, 20);
    EXPECT_EQ(second.getAdornment().lineWidth, 60);
    EXPECT_EQ(second.getAdornment().backColour, RGB(0, 255, 0));
    EXPECT_EQ(first.getAdornment().backColour, noBackColour);
}

// The reverse of the mixed case: here the border colours differ, black and red, and the fill is
// chosen. Neither box has a fill at first, so the picker is hidden until the check box is checked.
TEST_F(LineAndBoxSheets, AFillChosenInThePickerFillsTheBoxesAndTheirBorderColoursStayTheirOwn)
{
    RDBoxObject& first = placeBox();
    RDBoxObject& second = placeBox();
    second.getAdornment().borderColour = RGB(255, 0, 0);
    const std::vector<std::byte> before = saved();
    bool pickerShownBefore = true, pickerShownAfter = false;
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        pickerShownBefore = IsWindowVisible(GetDlgItem(page, boxFillPicker)) != FALSE;
        setCheck(page, boxFillCheck, BST_CHECKED);
    });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        pickerShownAfter = IsWindowVisible(GetDlgItem(page, boxFillPicker)) != FALSE;
        pickNamedColour(page, boxFillPicker, RGB(255, 255, 0));
    });
    // OK has a step of its own after the colour is picked, as in the test above.
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&first, &second});
    EXPECT_FALSE(pickerShownBefore);
    EXPECT_TRUE(pickerShownAfter);
    runAndUndo(std::move(command), before);
    for (const RDBoxObject* box : {&first, &second})
        EXPECT_EQ(box->getAdornment().backColour, RGB(255, 255, 0));
    EXPECT_EQ(first.getAdornment().borderColour, RGB(0, 0, 0));
    EXPECT_EQ(second.getAdornment().borderColour, RGB(255, 0, 0));
}

// The two pages depend on each other: a percentage typed on Rounding changes what the Box page
// shows, so the test goes to page 1, types, and returns to page 0 to look.
TEST_F(LineAndBoxSheets, ARoundedBoxClosesItsBorderAndLosesItsShadow)
{
    RDBoxObject& box = placeBox();
    box.getAdornment().dropShadow = true;
    // A split border is the opposite of a closed one, so the Close Border box starts unchecked and
    // only the rounding can check it.
    box.getObjectFormat().splitBorder = true;
    const std::vector<std::byte> before = saved();
    bool closeEnabled = true, shadowEnabled = true;
    UINT closeShown = 0, shadowShown = 1;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([](HWND sheet) { type(shownPage(sheet), roundingEdit, L"40", EN_CHANGE); });
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 0); });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        closeEnabled = IsWindowEnabled(GetDlgItem(page, boxCloseBorderCheck)) != FALSE;
        shadowEnabled = IsWindowEnabled(GetDlgItem(page, boxShadowCheck)) != FALSE;
        closeShown = IsDlgButtonChecked(page, boxCloseBorderCheck);
        shadowShown = IsDlgButtonChecked(page, boxShadowCheck);
        DialogDriver::click(sheet, IDOK);
    });
    std::unique_ptr<CSCommand> command = format({&box});
    EXPECT_FALSE(closeEnabled);
    EXPECT_FALSE(shadowEnabled);
    EXPECT_EQ(closeShown, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(shadowShown, static_cast<UINT>(BST_UNCHECKED));
    runAndUndo(std::move(command), before);
    // Forty percent is a hundred pixels of ellipse.
    const int dpi = [] {
        // A null window gives the DC of the whole screen, which must be released again; the
        // horizontal resolution is taken because the ellipse's width is compared.
        const HDC screen = GetDC(nullptr);
        const int value = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return value;
    }();
    // There are 1440 twips to an inch, so at 96 dots per inch a hundred pixels are 100 * 1440 / 96
    // = 1500 twips.
    EXPECT_EQ(box.getAdornment().cornerEllipseWidth, MulDiv(100, 1440, dpi));
    EXPECT_FALSE(box.getAdornment().dropShadow);
    EXPECT_FALSE(box.isOpenAtPageBreak());
}

// Rounding forces the border closed and the shadow off only for as long as it lasts. The box's own
// two settings must come back at 0 percent, and with them back there is nothing left for a command
// to change.
TEST_F(LineAndBoxSheets, BackToSquareCornersTheBoxGetsItsOwnShadowAndOpenBorderHoweverOftenItWasRounded)
{
    RDBoxObject& box = placeBox();
    box.getAdornment().dropShadow = true;
    box.getObjectFormat().splitBorder = true;
    UINT closeShown = 1, shadowShown = 0;
    // Makes a step that turns to a page; the number is captured by value because the step outlives
    // both this call and the loop below.
    const auto toPage = [](int page) { return [page](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, page); }; };
    driver.then(toPage(1));
    driver.then([](HWND sheet) { type(shownPage(sheet), roundingEdit, L"40", EN_CHANGE); });
    // The Box page is visited twice while the box is rounded. If the second visit took the forced
    // settings for the box's own, they would be lost here. The round ends on page 1, where the 0
    // is typed.
    for (const int page : {0, 1, 0, 1})
        driver.then(toPage(page));
    driver.then([](HWND sheet) { type(shownPage(sheet), roundingEdit, L"0", EN_CHANGE); });
    driver.then(toPage(0));
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        closeShown = IsDlgButtonChecked(page, boxCloseBorderCheck);
        shadowShown = IsDlgButtonChecked(page, boxShadowCheck);
        DialogDriver::click(sheet, IDOK);
    });
    const std::unique_ptr<CSCommand> command = format({&box});
    EXPECT_EQ(closeShown, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(shadowShown, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(command, nullptr) << "nothing changed in the end";
}

TEST_F(LineAndBoxSheets, BoxesOfDifferentRoundingsOpenBlankRefuseAPercentAboveAHundredAndKeepTheirOwn)
{
    RDBoxObject& square = placeBox();
    RDBoxObject& round = placeBox();
    round.getAdornment().cornerEllipseWidth = 1500;
    round.getAdornment().cornerEllipseHeight = 900;
    const std::vector<std::byte> before = saved();
    // The placeholder tells a blank edit from one that was never read; the slider's -1 does the
    // same for its position 0.
    std::wstring shown = L"?";
    LRESULT slider = -1;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        shown = DialogDriver::text(page, roundingEdit);
        slider = SendDlgItemMessageW(page, roundingSlider, TBM_GETPOS, 0, 0);
        // 101 is one above the range and brings up the message. The next step blanks the edit
        // again, so that OK closes the sheet with no percentage chosen.
        type(page, roundingEdit, L"101", EN_CHANGE);
    });
    driver.then([](HWND sheet) { type(shownPage(sheet), roundingEdit, L"", EN_CHANGE); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    std::unique_ptr<CSCommand> command = format({&square, &round});
    EXPECT_EQ(shown, L"");
    EXPECT_EQ(slider, 0);
    ASSERT_FALSE(user.messages.empty());
    for (const auto& message : user.messages)
        EXPECT_EQ(message.text, L"Please enter an integer between 0 and 100.");
    // Both outcomes are accepted, no command or one that leaves the roundings alone; what counts
    // is that 0 and 1500 by 900 survive.
    if (command)
        runAndUndo(std::move(command), before);
    EXPECT_EQ(square.getAdornment().cornerEllipseWidth, 0);
    EXPECT_EQ(round.getAdornment().cornerEllipseWidth, 1500);
    EXPECT_EQ(round.getAdornment().cornerEllipseHeight, 900);
}

TEST_F(LineAndBoxSheets, TheRoundingSliderComesFirstStandsUnderTheEditAndReachesFivePixelsLower)
{
    // laidOut starts in dialog units, as left, top, right and bottom, and MapDialogRect turns it
    // into pixels for the page's font. Only its right and bottom edges are compared.
    RDBoxObject& box = placeBox();
    RECT edit{}, slider{}, laidOut{55, 150, 55 + 166, 150 + 16};
    bool sliderSecond = false;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        for (auto [id, rect] : {std::pair{roundingEdit, &edit}, std::pair{roundingSlider, &slider}}) {
            GetWindowRect(GetDlgItem(page, id), rect);
            // A RECT is passed as two points, which takes the edges from screen to page
            // coordinates so that they can be compared with laidOut.
            MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(rect), 2);
        }
        MapDialogRect(page, &laidOut);
        // Tab order follows the order of the sibling windows, so the slider has to be the very
        // next one after the preview.
        sliderSecond = GetWindow(GetDlgItem(page, roundingPreview), GW_HWNDNEXT) == GetDlgItem(page, roundingSlider);
        DialogDriver::click(sheet, IDOK);
    });
    format({&box});
    EXPECT_EQ(slider.left, edit.left - 5);
    EXPECT_EQ(slider.top, edit.bottom + 5);
    EXPECT_EQ(slider.right, laidOut.right);
    EXPECT_EQ(slider.bottom, laidOut.bottom + 5);
    EXPECT_TRUE(sliderSecond) << "the slider comes before the edit in the tab order";
}

// Unlike the double box, a line whose style the list offers loses nothing by being shown, so OK
// finds no difference.
TEST_F(LineAndBoxSheets, OKWithoutAChangeOnALineMakesNoCommand)
{
    RDLineObject& line = report.placeLine(report.detail());
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(format({&line}), nullptr);
}

} // namespace
} // namespace zentyr::ui::test
