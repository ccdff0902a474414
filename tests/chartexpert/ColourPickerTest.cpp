// The colour picker on a window of the test's, which records what the picker tells it: the popup opened by F4, the
// arrows and the drop-down, moved through by keys and the mouse, ended by Enter, a click, a click outside, Escape and
// the colour dialog; where it opens; and the face drawn into a bitmap and read back by the pixel.

#include "framework/Handles.h"
#include "support/drawing/GdiHelpers.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/colour/CColourPicker.h"
#include "ui/controls/colour/ColourPickerMessages.h"
#include "ui/window/MessageLoop.h"
#include "ui/window/WindowClass.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using Message = ColourPickerMessage;

// The control id of the host's combo box. The picker hands it back as the lParam of its
// notifications, and it is the low word of the WM_COMMAND that stands in for a real drop-down.
constexpr int pickerId = 1234;
// In the picker's table of eight colours to a row, black is entry 0, silver entry 8 and red entry
// 9, so their cells are {0, 0}, {1, 0} and {1, 1}.
constexpr COLORREF red = RGB(255, 0, 0), black = RGB(0, 0, 0), silver = RGB(192, 192, 192);

// The defaulted equality lets a test compare a whole vector of these, so a notification that is
// missing, added, out of order or sent with another colour fails it.
struct Told
{
    Message message;
    COLORREF colour;
    bool operator==(const Told&) const = default;
};

/// A top-level window holding one picker, recording the picker's notifications in order.
class PickerHost : public Window
{
public:
    // The top is a parameter so that a test can push the window towards the bottom of the screen,
    // where the popup has no room below the picker.
    explicit PickerHost(int top = 100)
    {
        registerPlainWindowClass(L"ZentyrPickerHost", 0, IDC_ARROW, GetSysColorBrush(COLOR_3DFACE));
        EXPECT_EQ(createBound(0, L"ZentyrPickerHost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, top, 400, top + 90},
                              nullptr, 0),
                  Status::ok);
        // A plain drop-down list, created without an owner-draw style: subclass() has to add what
        // the picker needs to draw its own face. For a child window the menu argument carries the
        // control id.
        HWND combo =
            CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 200, handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(pickerId)), nullptr, nullptr);
        EXPECT_EQ(picker.subclass(combo), Status::ok);
    }

    CColourPicker picker;
    std::vector<Told> told;
    // The lParam of each notification, pushed together with its entry in told. Clearing told
    // alone, as some tests do, leaves the earlier ids here.
    std::vector<LPARAM> ids;

    // Fetched anew for each use, because the popup exists only while it is open: once it has
    // closed, picker.popup() is null, and a reference kept from before must not be used.
    CColourPickerPopup& popup()
    {
        EXPECT_TRUE(picker.popup());
        return *picker.popup();
    }
    // Sent straight to the popup's window procedure, so the key does not pass through
    // preTranslateMessage. The call returns after the key has been handled in full, including a
    // modal dialog that it opens.
    void key(WPARAM key) { SendMessageW(popup().handle(), WM_KEYDOWN, key, 1); }
    // Takes client coordinates of the popup, which may be negative for a point outside it:
    // MAKELPARAM keeps the low 16 bits of each, and -50 comes back as long as the receiver reads
    // them as signed.
    void mouse(UINT message, POINT client)
    {
        SendMessageW(popup().handle(), message, 0, MAKELPARAM(client.x, client.y));
    }
    POINT middleOf(PopupCell cell)
    {
        const RECT rect = popup().cellRect(cell);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // The dropDown notification has already been recorded when this returns. A failed ASSERT
    // leaves this helper but not the test that called it.
    void openByF4()
    {
        SendMessageW(picker.handle(), WM_KEYDOWN, VK_F4, 1);
        ASSERT_TRUE(picker.isPopupOpen());
        ASSERT_TRUE(picker.popup());
    }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Relies on selectionChanged having the lowest and colourChanged the highest number of the
        // picker's messages; one numbered outside that range would go unrecorded. Returning false
        // leaves the rest, such as the combo's WM_COMMAND, to the handling outside this class.
        if (message < messageNumber(Message::selectionChanged) || message > messageNumber(Message::colourChanged))
            return false;
        told.push_back({static_cast<Message>(message), static_cast<COLORREF>(wParam)});
        ids.push_back(lParam);
        result = 0;
        return true;
    }
};

TEST(ColourPicker, ChoosingByKeysTellsEachHoveredColourThenTheChangeAndTheEnd)
{
    PickerHost host;
    // The combo was created without this style, so its presence shows that subclass() added it.
    EXPECT_TRUE(GetWindowLongPtrW(host.picker.handle(), GWL_STYLE) & CBS_OWNERDRAWVARIABLE);
    host.picker.setColour(red);
    host.openByF4();
    EXPECT_EQ(host.popup().chosenCell(), (PopupCell{1, 1})); // red is the tenth colour
    // The chosen cell marks the colour the picker came with, while the hot cell is the one that
    // keys and mouse move. A popup opens with no hot cell, even when a cell is chosen.
    EXPECT_EQ(host.popup().hotCell(), noPopupCell);
    host.key(VK_RIGHT); // from nothing hot: the first cell
    host.key(VK_DOWN);
    EXPECT_EQ(host.popup().hotCell(), (PopupCell{1, 0}));
    EXPECT_EQ(host.picker.colour(), red); // without tracking the picker keeps its colour meanwhile
    host.key(VK_RETURN);

    EXPECT_FALSE(host.picker.isPopupOpen());
    EXPECT_EQ(host.picker.popup(), nullptr);
    EXPECT_EQ(host.picker.colour(), silver);
    // The two arrow keys report black and then silver. Enter reports silver once more, then the
    // change, and only then the closing and the end, so an owner that waits for selectionEnded
    // already has the new colour.
    const std::vector<Told> expected{
        {Message::dropDown, red},
        {Message::selectionChanged, black},
        {Message::selectionChanged, silver},
        {Message::selectionChanged, silver},
        {Message::colourChanged, silver},
        {Message::closeUp, silver},
        {Message::selectionEnded, silver},
    };
    EXPECT_EQ(host.told, expected);
    for (const LPARAM id : host.ids)
        EXPECT_EQ(id, pickerId);
}

TEST(ColourPicker, ArrowKeysMoveTheHotCellRoundTheGridAndTheButton)
{
    struct Case
    {
        std::vector<WPARAM> keys;
        PopupCell hot;
    };
    // Up and down run round a ring of the first row, the second row and the button; left and right
    // wrap within their row, so left from {0, 0} gives {0, 7} and right from {1, 7} gives {1, 0}.
    // From nothing hot, down and right enter at the first cell, left at the last one, and up at
    // the start of the last row.
    const Case cases[] = {
        {{VK_DOWN}, {0, 0}},
        {{VK_UP}, {1, 0}},
        {{VK_LEFT}, {1, 7}},
        {{VK_RIGHT}, {0, 0}},
        {{VK_DOWN, VK_DOWN}, {1, 0}},
        {{VK_DOWN, VK_DOWN, VK_DOWN}, popupButtonCell},
        {{VK_DOWN, VK_UP}, popupButtonCell},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, {0, 0}}, // from the button as from nothing
        {{VK_DOWN, VK_LEFT}, {0, 7}},
        {{VK_LEFT, VK_RIGHT}, {1, 0}},
        {{VK_RIGHT, VK_RIGHT, VK_RIGHT}, {0, 2}},
    };
    for (const Case& test : cases) {
        // A new host for each case, so that no hot cell or colour is left over from the case
        // before.
        PickerHost host;
        host.picker.setColour(red);
        host.openByF4();
        for (const WPARAM key : test.keys)
            host.key(key);
        EXPECT_EQ(host.popup().hotCell(), test.hot) << test.keys.size() << " keys ending in " << test.keys.back();
        // The button stands for the initial colour.
        const COLORREF expected =
            test.hot.isButton() ? red
                                : pickerColours()[static_cast<std::size_t>(test.hot.row * 8 + test.hot.column)].colour;
        // Cells map to the table by row * 8 + column: {1, 7} is entry 15.
        EXPECT_EQ(host.popup().currentColour(), expected);
        host.key(VK_ESCAPE);
        EXPECT_EQ(host.picker.colour(), red);
    }
}

TEST(ColourPicker, EnterBeforeAnythingIsHotKeepsTheColourAndTheNoColourState)
{
    PickerHost host;
    host.picker.setColour(red);
    // Setting noPickerColour raises a state beside the colour and does not overwrite it, which is
    // why colour() still gives red below.
    host.picker.setColour(noPickerColour);
    EXPECT_TRUE(host.picker.hasNoColour());
    EXPECT_EQ(host.picker.colour(), red); // the face goes on showing red
    host.openByF4();
    EXPECT_EQ(host.popup().chosenCell(), noPopupCell); // nothing marked for no colour
    host.key(VK_RETURN);
    // With no hot cell Enter has no choice to report, so there is neither a selectionChanged nor a
    // colourChanged. It still counts as an end, not as a cancel, and the colour sent along is the
    // one on the face.
    const std::vector<Told> expected{{Message::dropDown, red}, {Message::closeUp, red}, {Message::selectionEnded, red}};
    EXPECT_EQ(host.told, expected);
    EXPECT_TRUE(host.picker.hasNoColour());

    // A colour of its own is "Custom" and marks no cell either.
    host.picker.setColour(RGB(1, 2, 3));
    // Setting a real colour takes the picker out of the no-colour state.
    EXPECT_FALSE(host.picker.hasNoColour());
    EXPECT_EQ(pickerColourName(RGB(1, 2, 3)), L"Custom");
    EXPECT_EQ(pickerColourName(RGB(128, 128, 0)), L"Olive");
    host.openByF4();
    EXPECT_EQ(host.popup().chosenCell(), noPopupCell);
    host.key(VK_ESCAPE);
}

TEST(ColourPicker, TheColourThatTheFaceShowsChosenWithoutAColourIsAChange)
{
    // The owner's objects differ: red, which the face still shows, chosen from the popup goes to all of them.
    PickerHost host;
    host.picker.setColour(red);
    host.picker.setColour(noPickerColour);
    host.openByF4();
    host.key(VK_RIGHT);
    host.key(VK_RIGHT);
    host.key(VK_DOWN); // red, the tenth colour
    // Drops the dropDown and the three hover notifications, leaving the list below to cover Enter
    // alone.
    host.told.clear();
    host.key(VK_RETURN);
    // Red equals the colour that the picker still holds, so comparing colours alone would find no
    // change. Leaving the no-colour state has to count as one, or colourChanged would be missing
    // here.
    const std::vector<Told> expected{{Message::selectionChanged, red},
                                     {Message::colourChanged, red},
                                     {Message::closeUp, red},
                                     {Message::selectionEnded, red}};
    EXPECT_EQ(host.told, expected);
    EXPECT_FALSE(host.picker.hasNoColour());
}

TEST(ColourPicker, TheFirstReleaseIsIgnoredAClickInsideChoosesAndOneOutsideCancels)
{
    PickerHost host;
    host.picker.setColour(red);
    // With tracking on, the picker takes the hovered colour at once, so a cancel has to put the
    // initial colour back.
    host.picker.m_trackSelection = true;
    host.openByF4();
    const POINT navy = host.middleOf({0, 4});
    host.mouse(WM_LBUTTONUP, navy); // the release of the click that opened it
    ASSERT_TRUE(host.picker.isPopupOpen());
    host.mouse(WM_MOUSEMOVE, navy);
    EXPECT_EQ(host.picker.colour(), RGB(0, 0, 128)); // tracking follows the hovered cell
    host.mouse(WM_MOUSEMOVE, {-50, -50});            // outside every cell the hot cell stays
    EXPECT_EQ(host.popup().hotCell(), (PopupCell{0, 4}));
    host.mouse(WM_LBUTTONUP, {-50, -50});
    EXPECT_FALSE(host.picker.isPopupOpen());
    EXPECT_EQ(host.picker.colour(), red);
    // The move outside the cells adds no selectionChanged. The closing messages already carry red,
    // so the colour is restored before the owner hears of the end, and a cancel sends no
    // colourChanged.
    const std::vector<Told> cancelled{{Message::dropDown, red},
                                      {Message::selectionChanged, RGB(0, 0, 128)},
                                      {Message::closeUp, red},
                                      {Message::selectionCancelled, red}};
    EXPECT_EQ(host.told, cancelled);

    host.told.clear();
    host.picker.m_trackSelection = false;
    host.openByF4();
    // The ignored release is counted afresh for each opening, and its place does not matter:
    // outside the popup it would otherwise cancel. The lines below need the popup still open.
    host.mouse(WM_LBUTTONUP, {-50, -50}); // ignored
    host.mouse(WM_MOUSEMOVE, host.middleOf({1, 7}));
    host.mouse(WM_LBUTTONUP, host.middleOf({1, 7}));
    EXPECT_EQ(host.picker.colour(), RGB(255, 255, 255));
    ASSERT_FALSE(host.told.empty());
    EXPECT_EQ(host.told.back(), (Told{Message::selectionEnded, RGB(255, 255, 255)}));
}

TEST(ColourPicker, EscapeInTheLoopCancelsAndTheArrowsOrTheDropDownOpen)
{
    PickerHost host;
    host.picker.setColour(red);
    // Built by hand and given to preTranslateMessage, the way a message loop would offer it; true
    // means that the key was consumed and must not be dispatched as well.
    MSG down{host.picker.handle(), WM_KEYDOWN, VK_DOWN, 1};
    EXPECT_TRUE(preTranslateMessage(down));
    ASSERT_TRUE(host.picker.isPopupOpen());
    MSG escape{host.popup().handle(), WM_KEYDOWN, VK_ESCAPE, 1};
    EXPECT_TRUE(preTranslateMessage(escape));
    EXPECT_FALSE(host.picker.isPopupOpen());
    EXPECT_EQ(host.told.back(), (Told{Message::selectionCancelled, red}));

    MSG right{host.picker.handle(), WM_KEYDOWN, VK_RIGHT, 1};
    EXPECT_TRUE(preTranslateMessage(right));
    ASSERT_TRUE(host.picker.isPopupOpen());
    SendMessageW(host.picker.handle(), WM_KEYDOWN, VK_F4, 1); // a second opening while open does nothing
    host.key(VK_ESCAPE);
    EXPECT_FALSE(host.picker.isPopupOpen());

    // What a combo box sends its parent as its list drops: the id in the low word, the
    // notification code in the high word and the combo's window as lParam.
    SendMessageW(host.handle(), WM_COMMAND, MAKEWPARAM(pickerId, CBN_DROPDOWN),
                 reinterpret_cast<LPARAM>(host.picker.handle()));
    ASSERT_TRUE(host.picker.isPopupOpen());
    host.key(VK_ESCAPE);
    EXPECT_FALSE(host.picker.isPopupOpen());
}

TEST(ColourPicker, MoreOpensTheColourDialogWhoseCancelGivesTheInitialColourAsAChoice)
{
    constexpr int redBox = 706, greenBox = 707, blueBox = 708; // the system's edit boxes of the colour's parts
    PickerHost host;
    host.picker.setColour(red);
    host.openByF4();
    for (int up = 0; up < 3; ++up) // the last row, the first, then the button
        host.key(VK_UP);
    ASSERT_EQ(host.popup().hotCell(), popupButtonCell);
    // The driver has to be ready before Enter is sent, because the dialog is modal and key() does
    // not return until it has closed.
    DialogDriver cancel;
    cancel.startOnNextDialog();
    cancel.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    host.told.clear();
    host.key(VK_RETURN);
    EXPECT_EQ(cancel.stepsRun(), 1u);
    // Cancelling the dialog ends the popup with selectionEnded, not selectionCancelled. Red was
    // the colour before, so no change is reported.
    const std::vector<Told> unchanged{{Message::closeUp, red}, {Message::selectionEnded, red}};
    EXPECT_EQ(host.told, unchanged);

    host.openByF4();
    // The button reached the other way round: first row, second row, button.
    host.key(VK_DOWN);
    host.key(VK_DOWN);
    host.key(VK_DOWN);
    DialogDriver choose;
    choose.startOnNextDialog();
    choose.then([](HWND dialog) {
        DialogDriver::setText(dialog, redBox, L"10");
        DialogDriver::setText(dialog, greenBox, L"20");
        DialogDriver::setText(dialog, blueBox, L"30");
    });
    choose.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    host.told.clear();
    host.key(VK_RETURN);
    EXPECT_EQ(host.picker.colour(), RGB(10, 20, 30));
    EXPECT_EQ(host.told, (std::vector<Told>{{Message::selectionChanged, RGB(10, 20, 30)},
                                            {Message::colourChanged, RGB(10, 20, 30)},
                                            {Message::closeUp, RGB(10, 20, 30)},
                                            {Message::selectionEnded, RGB(10, 20, 30)}}));
}

TEST(ColourPicker, ThePopupOpensUnderThePickerOrAboveItNearTheBottomOfTheScreen)
{
    const int border = GetSystemMetrics(SM_CXEDGE);
    for (const bool nearBottom : {false, true}) {
        // 80 pixels above the bottom edge, the 90 pixel high window already runs off the screen,
        // so there is no room for the popup under the picker.
        PickerHost host(nearBottom ? GetSystemMetrics(SM_CYSCREEN) - 80 : 100);
        host.openByF4();
        RECT picker{}, popup{};
        GetWindowRect(host.picker.handle(), &picker);
        GetWindowRect(host.popup().handle(), &popup);
        EXPECT_EQ(popup.left, picker.left);
        EXPECT_EQ(nearBottom ? popup.bottom : popup.top, nearBottom ? picker.top : picker.bottom);
        EXPECT_EQ(popup.right - popup.left, 18 * 8 + 2 * border);
        const RECT button = host.popup().buttonRect();
        // Two rows of 18, the outer borders, the button's height and one border between button and
        // cells. With a border of 2 and a button ending at 22 that is 36 + 4 + 20 + 2 = 62.
        EXPECT_EQ(popup.bottom - popup.top, 18 * 2 + 2 * border + (button.bottom - border) + border);
        EXPECT_EQ(host.popup().cellRect({1, 3}).left, 3 * 18 + border);
        // The button lies above the grid: row 0 starts one border below it, and row 1 another 18
        // pixels down.
        EXPECT_EQ(host.popup().cellRect({1, 3}).top, 18 + button.bottom + border);
        host.key(VK_ESCAPE);
    }
}

/// The face drawn into a white bitmap: the pixels at the swatch's corner and middle.
std::pair<COLORREF, COLORREF> drawnSwatch(const CColourPicker& picker, UINT state)
{
    constexpr int width = 120, height = 16;
    HDC screen = GetDC(nullptr);
    // Made compatible with the screen and not with the memory DC, whose initial bitmap is
    // monochrome and would give a bitmap without colours. The locals are destroyed in reverse
    // order: the selection, then the DC, then the bitmap, which GDI will not delete while it is
    // selected.
    const BitmapHandle target(CreateCompatibleBitmap(screen, width, height));
    const DcHandle dc(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    const DcSelection selected(dc.get(), target.get());
    PatBlt(dc.get(), 0, 0, width, height, WHITENESS);
    DRAWITEMSTRUCT item{ODT_COMBOBOX, pickerId, 0, ODA_DRAWENTIRE, state, nullptr, dc.get(), {0, 0, width, height}};
    picker.drawItem(item);
    // For a height of 16 the second pixel is (12, 8), inside the swatch and clear of a frame.
    return {GetPixel(dc.get(), 0, 0), GetPixel(dc.get(), height * 3 / 4, height / 2)};
}

TEST(ColourPicker, TheFaceFramesTheWindowColourAndGreysWhenDisabled)
{
    PickerHost host;
    host.picker.setColour(RGB(0, 128, 0));
    EXPECT_EQ(drawnSwatch(host.picker, 0), std::pair(RGB(0, 128, 0), RGB(0, 128, 0)));
    host.picker.setColour(GetSysColor(COLOR_WINDOW));
    // A swatch in the window's own colour would vanish into its background, so it gets a frame in
    // the text colour; the green one above has its own colour right into the corner.
    EXPECT_EQ(drawnSwatch(host.picker, 0), std::pair(GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)));
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    // Three tenths of the part and seven tenths of white, in whole numbers: a part of 109 gives 32
    // + 178 = 210. The checks below allow a difference of 1 for rounding.
    const auto light = [](BYTE part) { return static_cast<BYTE>(part * 3 / 10 + 255 * 7 / 10); };
    const COLORREF disabled = RGB(light(GetRValue(grey)), light(GetGValue(grey)), light(GetBValue(grey)));
    const auto [corner, middle] = drawnSwatch(host.picker, ODS_DISABLED);
    // The picker still holds the window colour here, but a disabled face has no frame.
    EXPECT_EQ(corner, middle);
    EXPECT_NEAR(GetRValue(middle), GetRValue(disabled), 1);
    EXPECT_NEAR(GetGValue(middle), GetGValue(disabled), 1);
    EXPECT_NEAR(GetBValue(middle), GetBValue(disabled), 1);

    // The text mode edits and shows the text colour.
    host.picker.m_selectionMode = PickerSelection::textColour;
    host.picker.setTextColour(RGB(0, 0, 255));
    EXPECT_EQ(host.picker.colour(), RGB(0, 0, 255));
    EXPECT_EQ(drawnSwatch(host.picker, 0).second, RGB(0, 0, 255));
}

} // namespace
} // namespace zentyr::ui
