// A resizable dialog made larger: its controls move and grow by their shares, measured from the size it opened with;
// it cannot be made smaller; its place is remembered under its caption and restored the next time.

#include "support/system/Profile.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/dialogs/DialogPlacement.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::DialogTemplate;

// Opens real dialogs, resizes them from driver steps and compares the positions of controls before
// and after. QueryDialog registers the shares of its controls once its base class has initialized,
// then starts the driver. Places are kept in the user profile by caption, so each dialog test uses
// a caption of its own and one test's stored place can't change another's opening size. The last
// two tests call the placement and layout functions directly, without a window.
constexpr int queryId = 201, halfId = 202, resetId = 203;

DialogTemplate queryTemplate(const wchar_t* caption)
{
    DialogTemplate form(caption, 200, 120, WS_THICKFRAME);
    form.edit(queryId, 7, 7, 186);
    form.add({test::ControlClass::label, halfId, L"Half", 7, 30, 80, 8});
    form.button(resetId, L"Reset", 7, 99).button(IDOK, L"OK", 89, 99, true).button(IDCANCEL, L"Cancel", 143, 99);
    return form;
}

class QueryDialog : public CSResizeDialog
{
public:
    QueryDialog(const DLGTEMPLATE* form, DialogDriver& driver) : CSResizeDialog(form, nullptr), m_driver(driver) {}

    using CSResizeDialog::m_resizable;

    // GetWindowRect gives screen coordinates, and mapping the rectangle as two points makes them
    // relative to the dialog's client area, so a move of the dialog itself doesn't count.
    RECT clientPlace(int id) const
    {
        RECT place{};
        GetWindowRect(GetDlgItem(handle(), id), &place);
        MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

protected:
    BOOL onInitDialog() override
    {
        CSResizeDialog::onInitDialog();
        // The shares stand for width, height, left and top, in that order. The edit takes the
        // whole change in size and keeps its corner; half shares move the label by half and widen
        // it by half.
        addControl(queryId, {1, 1, 0, 0});
        addControl(halfId, {0.5, 0, 0.5, 0});
        addControl(IDOK, {0, 0, 1, 1});
        addControl(resetId, {0, 0, 0, 1});
        addControl(999, {1, 1, 1, 1}); // no such control: ignored
        m_driver.start(handle());
        return TRUE;
    }

private:
    DialogDriver& m_driver;
};

RECT windowPlace(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    return place;
}

// Changes the outer size; the frame keeps its thickness, so the client area grows by the same dx
// and dy. The zero position is ignored because of SWP_NOMOVE.
void grow(HWND window, int dx, int dy)
{
    const RECT place = windowPlace(window);
    SetWindowPos(window, nullptr, 0, 0, place.right - place.left + dx, place.bottom - place.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER);
}

TEST(ResizeDialog, ControlsFollowTheirSharesAndThePlaceIsRemembered)
{
    DialogTemplate form = queryTemplate(L"Show Query");
    RECT before[4]{}, after[4]{}, opened{}, grown{};
    // The order fixes the indexes used below: 0 is the edit, 1 the label, 2 OK and 3 Reset.
    const int ids[4] = {queryId, halfId, IDOK, resetId};
    MINMAXINFO limits{};
    bool gripThere = false;
    {
        DialogDriver driver;
        QueryDialog dialog(form.get(), driver);
        driver.then([&](HWND window) {
            opened = windowPlace(window);
            for (int at = 0; at < 4; ++at)
                before[at] = dialog.clientPlace(ids[at]);
            gripThere = GetDlgItem(window, sizeGripId) != nullptr;
            // An odd width change makes the half shares fall between pixels, which shows how they
            // are rounded.
            grow(window, 101, 50);
        });
        driver.then([&](HWND window) {
            grown = windowPlace(window);
            for (int at = 0; at < 4; ++at)
                after[at] = dialog.clientPlace(ids[at]);
            SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
            DialogDriver::key(window, VK_ESCAPE);
        });
        EXPECT_EQ(dialog.doModal(), IDCANCEL);
    }
    EXPECT_TRUE(gripThere);
    // The text box grows by the whole change; the label by half of it, moving its left edge by half (truncated).
    EXPECT_EQ(after[0].right - before[0].right, 101);
    EXPECT_EQ(after[0].bottom - before[0].bottom, 50);
    EXPECT_EQ(after[0].left, before[0].left);
    EXPECT_EQ(after[1].left - before[1].left, 50);
    // The right edge takes both half shares together, 50.5 + 50.5, so nothing is lost, although
    // the left edge moved by only 50.
    EXPECT_EQ(after[1].right - before[1].right, 101);
    EXPECT_EQ(after[1].top, before[1].top);
    EXPECT_EQ(after[2].left - before[2].left, 101); // OK keeps to the lower right corner
    EXPECT_EQ(after[2].top - before[2].top, 50);
    EXPECT_EQ(after[3].left, before[3].left); // Reset keeps to the lower left
    EXPECT_EQ(after[3].top - before[3].top, 50);
    EXPECT_EQ(limits.ptMinTrackSize.x, opened.right - opened.left);
    EXPECT_EQ(limits.ptMinTrackSize.y, opened.bottom - opened.top);

    wchar_t expected[64];
    std::swprintf(expected, 64, L"%ld,%ld,%ld,%ld", grown.left, grown.top, grown.right, grown.bottom);
    EXPECT_EQ(getUserProfileString(L"ResizableDialogs", L"Show Query"), expected);

    // Opened again, it takes the stored size, and its controls are laid out for it.
    RECT reopened{}, queryAgain{};
    {
        DialogDriver driver;
        QueryDialog dialog(form.get(), driver);
        driver.then([&](HWND window) {
            reopened = windowPlace(window);
            queryAgain = dialog.clientPlace(queryId);
            EXPECT_TRUE(IsWindowVisible(window));
            DialogDriver::key(window, VK_ESCAPE);
        });
        EXPECT_EQ(dialog.doModal(), IDCANCEL);
    }
    EXPECT_TRUE(EqualRect(&reopened, &grown));
    EXPECT_EQ(queryAgain.right, after[0].right);
}

// Moved and resized controls are painted afresh, whole, and so is what they uncover: no piece of their old picture
// stays where they were, nor is copied to where they go.
TEST(ResizeDialog, MovedControlsAndWhatTheyUncoverArePaintedAgain)
{
    DialogTemplate form = queryTemplate(L"Repainted Query");
    DialogDriver driver;
    QueryDialog dialog(form.get(), driver);
    std::vector<bool> whole;
    bool uncoveredPainted = false;
    driver.then([&](HWND window) {
        // Clears all painting still due from the opening, so that what is invalid afterwards comes
        // from grow alone.
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const RECT okBefore = dialog.clientPlace(IDOK);
        grow(window, 101, 50);
        // GetUpdateRgn fills a region that must already exist, hence the empty one, and it stays
        // the test's to delete.
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(window, update, FALSE);
        uncoveredPainted = RectInRegion(update, &okBefore) != FALSE;
        DeleteObject(update);
        // Looked at within the same step, before the message loop can paint and validate the
        // controls. A child is due for a whole repaint when its update rectangle equals its client
        // area.
        for (const int id : {queryId, IDOK}) {
            RECT client{}, invalid{};
            GetClientRect(GetDlgItem(window, id), &client);
            GetUpdateRect(GetDlgItem(window, id), &invalid, FALSE);
            whole.push_back(EqualRect(&client, &invalid) != FALSE);
        }
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_TRUE(uncoveredPainted) << "where OK was";
    EXPECT_THAT(whole, testing::ElementsAre(true, true)) << "the text box and OK";
}

TEST(ResizeDialog, AFixedSizeDialogRestoresOnlyItsPlaceAndHasNoGrip)
{
    // The stored rectangle is 900 wide and 800 high; only its upper left corner may be used.
    ASSERT_TRUE(writePlacement(L"ResizableDialogs", L"Fixed", {40, 30, 940, 830}));
    DialogTemplate form = queryTemplate(L"Fixed");
    DialogDriver driver;
    QueryDialog dialog(form.get(), driver);
    // Set before doModal, because the dialog opens and takes its stored place inside that call.
    dialog.m_resizable = false;
    RECT place{};
    bool grip = true;
    driver.then([&](HWND window) {
        place = windowPlace(window);
        grip = GetDlgItem(window, sizeGripId) != nullptr;
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(place.left, 40);
    EXPECT_EQ(place.top, 30);
    EXPECT_LT(place.right - place.left, 900) << "the template's size stays";
    EXPECT_FALSE(grip);
}

TEST(DialogPlacement, ReadsAndWritesTheStoredText)
{
    RECT place{};
    EXPECT_FALSE(readPlacement(L"ResizableDialogs", L"Never", place));
    EXPECT_TRUE(writePlacement(L"ResizableDialogs", L"Browse", {120, 80, 700, 520}));
    EXPECT_EQ(getUserProfileString(L"ResizableDialogs", L"Browse"), L"120,80,700,520");
    ASSERT_TRUE(readPlacement(L"ResizableDialogs", L"Browse", place));
    EXPECT_EQ(place.right, 700);
    // Off the screen to the left is not saved; the older value stays.
    EXPECT_FALSE(writePlacement(L"ResizableDialogs", L"Browse", {-5, 80, 700, 520}));
    EXPECT_EQ(getUserProfileString(L"ResizableDialogs", L"Browse"), L"120,80,700,520");
    EXPECT_FALSE(writePlacement(L"", L"Browse", {1, 1, 2, 2}));
    // Four zeros parse as numbers but enclose no area, and "ten" isn't a number; neither counts as
    // a stored place.
    for (const wchar_t* stored : {L"0,0,0,0", L"ten,20,30,40"}) {
        ASSERT_TRUE(writeUserProfileString(L"ResizableDialogs", L"Odd", stored));
        EXPECT_FALSE(readPlacement(L"ResizableDialogs", L"Odd", place)) << stored;
    }
}

TEST(ResizeLayout, SharesAreTruncatedTowardZero)
{
    const RECT base{10, 20, 110, 40};
    // The left edge moves by 50.5, cut to 50: 10 becomes 60. The right edge moves by the sum of
    // both shares, 101: 110 becomes 211. Cutting each share first would give 210.
    const RECT half = placeForChange(base, {0.5, 0, 0.5, 0}, 101, 7);
    EXPECT_EQ(half.left, 60);
    EXPECT_EQ(half.right, 211);
    EXPECT_EQ(half.top, 20);
    // With a negative change the bottom edge takes -1.5 twice, -3 in all, so 40 becomes 37.
    const RECT shrunk = placeForChange(base, {0, 0.5, 0, 0.5}, 0, -3);
    EXPECT_EQ(shrunk.top, 19); // -1.5 truncates to -1
    EXPECT_EQ(shrunk.bottom, 37);
}

} // namespace
} // namespace zentyr::ui
