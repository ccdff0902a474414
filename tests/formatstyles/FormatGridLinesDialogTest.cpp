// The Format Grid Lines dialog driven by control id: what Show Grid Lines, Draw and the grand-total box allow, styles
// and widths as the set keeps them, a colour for one kind alone, and a click on the sample that chooses a kind.

#include "tests/harness/ScriptedUser.h"
#include "tests/formatstyles/PageDriving.h"
#include "ui/grid-format/GridFormatIds.h"
#include "ui/grid-format/VFormatGridLinesDialog.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::chooseEntry;
using test::DialogDriver;
using test::setCheck;
using Kind = GridLineKind;

// Runs the modal dialog through steps that are queued beforehand. The steps capture locals of the
// test by reference, so those locals, the dialog included, must live until run() returns. A test
// fills the line set before it builds the dialog from it, and reads the outcome from the dialog
// object after it has closed.
struct FormatGridLinesDialogTest : testing::Test
{
    // The driver has to be started before doModal(), which returns only once a step has closed the
    // dialog. Comparing the steps run with the steps queued catches a dialog that closed too
    // early, where the checks inside the remaining steps would be skipped silently.
    INT_PTR run(VFormatGridLinesDialog& dialog)
    {
        driver.startOnNextDialog();
        const INT_PTR answer = dialog.doModal();
        EXPECT_EQ(driver.stepsRun(), steps);
        return answer;
    }
    void then(DialogDriver::Step step)
    {
        driver.then(std::move(step));
        ++steps;
    }
    // Selects a kind as a click in the list would; the kind's enum value is its index in the list.
    static void chooseKind(HWND dialog, Kind kind)
    {
        // LB_SETCURSEL does not notify the parent, so the selection change is posted by hand.
        // Being posted, it is handled only after the current step has returned, which is why the
        // tests look at its effect in the next step.
        SendDlgItemMessageW(dialog, gridLinesKindList, LB_SETCURSEL, static_cast<WPARAM>(kind), 0);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(gridLinesKindList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, gridLinesKindList)));
    }
    // A control that does not exist counts as disabled, since GetDlgItem then gives null.
    static bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
    // The zero-based entry selected in a combo box, or -1 (CB_ERR) if there is none.
    static int entry(HWND dialog, int id)
    {
        return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
    }

    ScriptedUser user;
    DialogDriver driver;
    std::size_t steps = 0;
    RDGridLines lines;
};

TEST_F(FormatGridLinesDialogTest, WithoutGridLinesNothingIsDrawn)
{
    // The set has this line drawn, but the false passed to the dialog turns grid lines off as a
    // whole, and that wins: the box is shown unchecked and disabled.
    lines.setLineDrawn(Kind::cellVertical, true);
    VFormatGridLinesDialog dialog(lines, false, nullptr);
    // These start at the opposite of what is expected, so a step that did not run cannot pass the
    // checks.
    bool drawChecked = true, drawEnabled = true, styleEnabled = true;
    then([](HWND window) { chooseKind(window, Kind::cellVertical); });
    then([&](HWND window) {
        drawChecked = IsDlgButtonChecked(window, gridLinesDrawCheck) == BST_CHECKED;
        drawEnabled = enabled(window, gridLinesDrawCheck);
        styleEnabled = enabled(window, gridLinesStyleList);
        DialogDriver::click(window, IDCANCEL);
    });
    EXPECT_EQ(run(dialog), IDCANCEL);
    EXPECT_FALSE(drawChecked);
    EXPECT_FALSE(drawEnabled);
    EXPECT_FALSE(styleEnabled);
}

TEST_F(FormatGridLinesDialogTest, StylesWidthsAndColoursAsTheSetKeepsThem)
{
    lines.setLineDrawn(Kind::rowLabelHorizontal, true);
    // Width 40 is shown as entry 2, and entry 4 is stored as 80: in both cases the entry is the
    // width divided by 20.
    lines.setLineWidth(Kind::rowLabelHorizontal, 40);
    lines.setLineColour(Kind::rowLabelHorizontal, RGB(0, 0, 0));
    lines.setLineColour(Kind::cellHorizontal, RGB(0, 0, 0));
    VFormatGridLinesDialog dialog(lines, true, nullptr);
    int widthShown = -1, widthAfterTwoPoints = -1;
    bool widthEnabledAfterDashed = true;
    then([](HWND window) { chooseKind(window, Kind::rowLabelHorizontal); });
    then([&](HWND window) {
        widthShown = entry(window, gridLinesWidthList);
        chooseEntry(window, gridLinesStyleList, 1); // dashed
    });
    then([&](HWND window) {
        widthEnabledAfterDashed = enabled(window, gridLinesWidthList);
        // Dashed lines take no choice of width: the list is disabled and falls back to its first
        // entry.
        EXPECT_EQ(entry(window, gridLinesWidthList), 0);
        // Back to single, which the next step needs before it can choose a width.
        chooseEntry(window, gridLinesStyleList, 0);
    });
    then([&](HWND window) { chooseEntry(window, gridLinesWidthList, 4); });
    then([&](HWND window) {
        widthAfterTwoPoints = entry(window, gridLinesWidthList);
        test::pickNamedColour(window, gridLinesColourList, RGB(255, 0, 0));
    });
    then([](HWND window) { DialogDriver::click(window, IDOK); });
    EXPECT_EQ(run(dialog), IDOK);
    EXPECT_EQ(widthShown, 2);
    EXPECT_FALSE(widthEnabledAfterDashed);
    EXPECT_EQ(widthAfterTwoPoints, 4);
    const RDGridLines& result = dialog.lines();
    EXPECT_EQ(result.getLineWidth(Kind::rowLabelHorizontal), 80);
    EXPECT_EQ(result.getLineStyle(Kind::rowLabelHorizontal), GridLineStyle::single);
    EXPECT_EQ(result.getLineColour(Kind::rowLabelHorizontal), RGB(255, 0, 0));
    EXPECT_EQ(result.getLineColour(Kind::cellHorizontal), RGB(0, 0, 0)) << "only the kind chosen";
    // The width was chosen for one kind, but it must also reach the kinds linked to it.
    for (const Kind linked : RDGridLines::linkedKinds(Kind::rowLabelHorizontal))
        EXPECT_EQ(result.getLineWidth(linked), 80);
}

TEST_F(FormatGridLinesDialogTest, ThePickerShowsTheChosenKindsColourAndAColourOfTheColourDialogGoesToThatKind)
{
    lines.setLineColour(Kind::rowLabelVertical, RGB(0, 128, 0));
    lines.setLineColour(Kind::cellVertical, RGB(0, 0, 255));
    VFormatGridLinesDialog dialog(lines, true, nullptr);
    std::vector<COLORREF> shown;
    then([&](HWND window) {
        // Read before any kind is chosen, so this is the swatch of the kind selected on opening,
        // the row labels' vertical line.
        shown.push_back(test::shownSwatchColour(window, gridLinesColourList));
        chooseKind(window, Kind::cellVertical);
    });
    then([&](HWND window) {
        shown.push_back(test::shownSwatchColour(window, gridLinesColourList));
        test::pickColour(window, gridLinesColourList, RGB(0x12, 0x34, 0x56));
    });
    then([](HWND window) { DialogDriver::click(window, IDOK); });
    EXPECT_EQ(run(dialog), IDOK);
    // The order matters: first the kind selected on opening, then the one chosen in the first
    // step.
    EXPECT_EQ(shown, (std::vector<COLORREF>{RGB(0, 128, 0), RGB(0, 0, 255)}));
    EXPECT_EQ(dialog.lines().getLineColour(Kind::cellVertical), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(dialog.lines().getLineColour(Kind::rowLabelVertical), RGB(0, 128, 0));
}

TEST_F(FormatGridLinesDialogTest, OpeningGivesTheFirstKindTheStyleThatItsListShows)
{
    // The list has no entry for double lines and shows them as single, which the first kind takes on opening.
    lines.setLineStyle(Kind::rowLabelVertical, GridLineStyle::doubled);
    lines.setLineStyle(Kind::rowLabelHorizontal, GridLineStyle::doubled);
    VFormatGridLinesDialog dialog(lines, true, nullptr);
    int styleShown = -1;
    then([&](HWND window) {
        styleShown = entry(window, gridLinesStyleList);
        // OK with nothing touched, so the change from doubled to single comes from opening alone.
        // The horizontal kind was never selected and stays doubled.
        DialogDriver::click(window, IDOK);
    });
    EXPECT_EQ(run(dialog), IDOK);
    EXPECT_EQ(styleShown, 0);
    EXPECT_EQ(dialog.lines().getLineStyle(Kind::rowLabelVertical), GridLineStyle::single);
    EXPECT_EQ(dialog.lines().getLineStyle(Kind::rowLabelHorizontal), GridLineStyle::doubled) << "only the first";
}

TEST_F(FormatGridLinesDialogTest, DrawAndTheGrandTotalAloneExcludeEachOther)
{
    VFormatGridLinesDialog dialog(lines, true, nullptr);
    then([](HWND window) { chooseKind(window, Kind::rowLabelVertical); });
    then([](HWND window) { setCheck(window, gridLinesDrawCheck, true); });
    then([](HWND window) { chooseKind(window, Kind::cellHorizontal); });
    // Ticking the grand-total box must clear Draw for the same kind; the next step reads the
    // result.
    then([](HWND window) { setCheck(window, gridLinesGrandTotalCheck, true); });
    bool drawAfterGrandTotal = true;
    then([&](HWND window) {
        drawAfterGrandTotal = IsDlgButtonChecked(window, gridLinesDrawCheck) == BST_CHECKED;
        DialogDriver::click(window, IDOK);
    });
    EXPECT_EQ(run(dialog), IDOK);
    EXPECT_TRUE(dialog.lines().isLineDrawn(Kind::rowLabelVertical));
    EXPECT_TRUE(dialog.lines().isLineDrawn(Kind::rowLabelHorizontal)) << "the pair is one choice";
    EXPECT_FALSE(drawAfterGrandTotal);
    EXPECT_FALSE(dialog.lines().isLineDrawn(Kind::cellHorizontal));
    // The third flag belongs to the cells' horizontal lines, the one kind for which the box was
    // ticked.
    EXPECT_EQ(dialog.grandTotalsOnly(), (GrandTotalLines{false, false, true, false}));
}

TEST_F(FormatGridLinesDialogTest, AClickOnTheSampleChoosesTheKindOfItsLine)
{
    VFormatGridLinesDialog dialog(lines, true, nullptr);
    int chosen = -1, chosenOutside = -1;
    then([&](HWND window) {
        HWND sample = GetDlgItem(window, gridLinesSample);
        RECT box{};
        GetClientRect(sample, &box);
        // The middle of the cells' bottom border, found as the sample lays it out.
        POINT found{-1, -1};
        // Walks up from the lowest row of pixels, at three quarters of the sample's width, until
        // the hit test answers with the cells' bottom border. For a sample 200 pixels wide that is
        // x = 150. Asking the hit test itself keeps the click valid if the sample's size or layout
        // changes.
        for (int y = box.bottom - 1; y >= box.top && found.x < 0; --y)
            if (gridLineAt(box, {(box.left + box.right) * 3 / 4, y}) == Kind::cellBottom)
                found = {(box.left + box.right) * 3 / 4, y};
        // A failed fatal assertion leaves this step only, so no click is posted for a point that
        // was not found.
        ASSERT_GE(found.x, 0);
        // The click goes to the dialog rather than to the sample, so the point has to be in the
        // dialog's client coordinates.
        MapWindowPoints(sample, window, &found, 1);
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(found.x, found.y));
    });
    then([&](HWND window) {
        chosen = static_cast<int>(SendDlgItemMessageW(window, gridLinesKindList, LB_GETCURSEL, 0, 0));
        // A point in the dialog's corner, away from the sample: the choice must stay as it was.
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    });
    then([&](HWND window) {
        chosenOutside = static_cast<int>(SendDlgItemMessageW(window, gridLinesKindList, LB_GETCURSEL, 0, 0));
        DialogDriver::click(window, IDCANCEL);
    });
    EXPECT_EQ(run(dialog), IDCANCEL);
    EXPECT_EQ(chosen, static_cast<int>(Kind::cellBottom));
    EXPECT_EQ(chosenOutside, chosen);
}

} // namespace
} // namespace zentyr::ui
