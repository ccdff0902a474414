// Image and drop-down buttons attached to buttons of a dialog template: what their text configures, how they lay
// themselves out, what they draw (read back pixel by pixel) and what their parent hears.

#include "framework/Handles.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/controls/buttons/CSDropDownButton.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/dialogs/Dialog.h"
#include "ui/resources/UiResourceIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

using test::ControlClass;
using test::DialogTemplate;

// Also the lowest id that the host counts as a button's, which keeps commands such as IDOK and
// IDCANCEL out of its record.
constexpr int firstButton = 700;
// A resource name of the form "#number" stands for the resource with that numeric id.
const std::wstring picture = L"#" + std::to_wstring(exportListPicture);
// In pixels. The layout expectations add their margins and edges to these numbers, so they change
// with the picture.
constexpr SIZE pictureSize{47, 15};

/// A modeless dialog with one push button of the given text, that remembers what its buttons tell it.
class ButtonHost : public Dialog
{
public:
    ButtonHost(const DLGTEMPLATE* form) : Dialog(form, nullptr) {}
    std::vector<UINT> heard; ///< WM_COMMAND and WM_LBUTTONUP from the buttons
    std::vector<DropDownButtonNotify> notices;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) >= firstButton)
            heard.push_back(WM_COMMAND);
        // Not filtered by sender: in these tests such a message reaches the host only when a
        // button passes its release on.
        if (message == WM_LBUTTONUP)
            heard.push_back(WM_LBUTTONUP);
        // The code is checked before the cast to the larger structure, since other notifications
        // carry other data. The notice is copied because the sender's structure need only last for
        // the call.
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == dropDownButtonNotification)
            notices.push_back(*reinterpret_cast<DropDownButtonNotify*>(lParam));
        // Messages are noted and still passed on, so recording does not change how the dialog
        // behaves.
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
};

struct ImageButtons : testing::Test
{
    /// Opens the host with one button of this text, 60 by 20 dialog units.
    void open(const std::wstring& text)
    {
        form.add({ControlClass::button, firstButton, text, 7, 7, 60, 20, WS_TABSTOP | BS_PUSHBUTTON});
        host = std::make_unique<ButtonHost>(form.get());
        ASSERT_EQ(host->create(nullptr), Status::ok);
        // Fixes the font that captionSize measures with. With another font in the button, the
        // widths computed by the tests would not match its layout.
        SendMessageW(button(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    // Runs after the test body, so the attached button objects, which are locals there, are gone
    // before their window is destroyed. The host is null if a test never opened it.
    void TearDown() override
    {
        if (host)
            host->destroyWindow();
    }
    HWND button() const { return GetDlgItem(host->handle(), firstButton); }
    SIZE clientSize() const
    {
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        RECT client{};
        GetClientRect(button(), &client);
        return {client.right, client.bottom};
    }
    // Only measures: DT_CALCRECT draws nothing. The ampersand counts as a prefix and not as a
    // character, so "&Print" is as wide as "Print".
    SIZE captionSize(const wchar_t* caption) const
    {
        const WindowDc dc(button());
        const DcSelection font(dc.get(), GetStockObject(DEFAULT_GUI_FONT));
        RECT rect{};
        DrawTextW(dc.get(), caption, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
        return {rect.right, rect.bottom};
    }

    // Declared before the host, so the template memory given to it is released after it.
    DialogTemplate form{L"Buttons", 120, 60};
    std::unique_ptr<ButtonHost> host;
};

/// A white picture that a button draws itself into, with its own colour record.
struct Drawing
{
    // Draws at once, so the pixels show the button as it was at construction; a later change of
    // state needs a new Drawing.
    Drawing(CSImageButton& button, UINT state, int width = 120, int height = 60) : dc(CreateCompatibleDC(nullptr))
    {
        // The negative height puts row 0 at the top, as in the client area, and 32 bits a pixel
        // keep colours exact, so tests can compare them for equality.
        BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB}};
        void* bits = nullptr;
        target.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        previous = SelectObject(dc.get(), target.get());
        PatBlt(dc.get(), 0, 0, width, height, WHITENESS);
        const DRAWITEMSTRUCT item{ODT_BUTTON, firstButton,     0,        ODA_DRAWENTIRE,
                                  state,      button.handle(), dc.get(), {0, 0, width, height}};
        button.drawItem(item);
    }
    // The bitmap must leave the device context before it is deleted. The members then go in
    // reverse order, the bitmap before the context.
    ~Drawing() { SelectObject(dc.get(), previous); }
    COLORREF at(int x, int y) const { return GetPixel(dc.get(), x, y); }

    DcHandle dc;
    BitmapHandle target;
    HGDIOBJ previous = nullptr;
};

// Only the first two semicolons separate; whatever follows them is caption. In "L; #16962 ;&Print;
// more" the name keeps its spaces and the caption keeps its own semicolon. Missing parts come out
// empty.
TEST(ImageButtonText, SplitsIntoOptionsNameAndCaption)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t *options, *name, *caption;
    };
    for (const Case& each :
         {Case{L"L", L"L", L"", L""}, Case{L"L;#16962", L"L", L"#16962", L""},
          Case{L"L; #16962 ;&Print; more", L"L", L" #16962 ", L"&Print; more"}, Case{L";;", L"", L"", L""}}) {
        const ImageButtonText parts = splitImageButtonText(each.text);
        EXPECT_EQ(parts.options, each.options) << each.text;
        EXPECT_EQ(parts.bitmapName, each.name) << each.text;
        EXPECT_EQ(parts.caption, each.caption) << each.text;
    }
}

TEST_F(ImageButtons, PictureLeftOfTheCaptionSizesTheButtonToBothAndItsMargins)
{
    // L puts the picture on the left, and Z lets the button take its size from its content instead
    // of from the template.
    open(L"LZ;" + picture + L";&Print");
    CSImageButton print;
    ASSERT_TRUE(print.attach(firstButton, host->handle()));
    EXPECT_EQ(print.caption(), L"&Print");
    const SIZE caption = captionSize(L"&Print");
    // 6 before the picture, 2 between, 6 after the caption, and an edge of 2 all round.
    EXPECT_EQ(clientSize().cx, 6 + pictureSize.cx + 2 + caption.cx + 6 + 4);
    // The taller of picture and caption decides the height, plus the edge of 2 above and below.
    EXPECT_EQ(clientSize().cy, std::max(pictureSize.cy, caption.cy) + 4);
    // The edge of 2 and the margin of 6 give 8; the caption then starts at 8 + 47 + 2 = 57.
    EXPECT_EQ(print.imageRect().left, 8);
    EXPECT_EQ(print.textRect().left, 8 + pictureSize.cx + 2);
    EXPECT_EQ(print.focusRect().left, 3);
    // Attaching turns the push button into an owner-drawn one, without which Windows would not ask
    // its parent to have it drawn.
    EXPECT_EQ(GetWindowLongW(button(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST_F(ImageButtons, KeepingItsSizeCentresTheCaptionRightOfThePicture)
{
    // A small l works like L, and without Z the button keeps the size of the template.
    open(L"l;" + picture + L";  Print  ");
    // Taken before attaching, which is the step that could resize the button.
    const SIZE before = clientSize();
    CSImageButton print;
    ASSERT_TRUE(print.attach(firstButton, host->handle()));
    EXPECT_EQ(clientSize().cx, before.cx);
    EXPECT_EQ(print.caption(), L"Print"); // trimmed without D
    const int spaceLeft = print.textRect().left - print.imageRect().right;
    const int spaceRight = before.cx - print.textRect().right;
    // An odd number of free pixels cannot be halved evenly, so a difference of one is allowed.
    EXPECT_LE(std::abs(spaceLeft - spaceRight), 1);
    EXPECT_EQ(print.imageRect().left, 6);
}

// With neither L nor another position letter the caption gets no room: the size is 47 + 4 by 15 +
// 4, which is 51 by 19, and the text rectangle stays empty.
TEST_F(ImageButtons, WithoutAPositionLetterAShrinkingButtonShowsOnlyItsPicture)
{
    open(L"Z;" + picture + L";&Print");
    CSImageButton button;
    ASSERT_TRUE(button.attach(firstButton, host->handle()));
    EXPECT_EQ(clientSize().cx, pictureSize.cx + 4);
    EXPECT_EQ(clientSize().cy, pictureSize.cy + 4);
    EXPECT_TRUE(IsRectEmpty(&button.textRect()));
}

TEST_F(ImageButtons, ATextWithoutASeparatorNamesNoBitmapAndDrawsNothing)
{
    // Without a semicolon the whole text counts as options, so there is no bitmap name to load and
    // attach fails.
    open(L"L &Print");
    CSImageButton button;
    EXPECT_FALSE(button.attach(firstButton, host->handle()));
    // Asks for the focus too, so a focus rectangle drawn without a picture would also show. The
    // loops sample every third pixel of the white surface.
    const Drawing drawn(button, ODS_FOCUS);
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 120; x += 3)
            ASSERT_EQ(drawn.at(x, y), RGB(255, 255, 255));
    EXPECT_FALSE(button.loadBitmap(L"NOSUCHPICTURE"));
}

TEST_F(ImageButtons, OptionsSetTheStyleTheCellAndTheTransparency)
{
    // The letters are read in either case and in order: i turns transparency on and the later m
    // turns it off. P takes a list of numbers: 1 selects cells by index, 16 is the cell's width
    // and 2 its first index.
    open(L"imRtbdUxacWnfo P1,16,15,2;" + picture + L";  spaced  ");
    CSImageButton button;
    ASSERT_TRUE(button.attach(firstButton, host->handle()));
    namespace S = ImageButtonStyle;
    // Compared for equality, so a flag set without its letter fails the test as much as a missing
    // one.
    EXPECT_EQ(button.style(), S::initial | S::imageRight | S::imageAbove | S::imageBelow | S::keepCaptionSpace |
                                  S::frameImageOnly | S::plain | S::ownInput | S::roundedCorners | S::widerFrame |
                                  S::noEdge | S::noFill | S::outline);
    EXPECT_FALSE(button.isTransparent()); // M came after I
    EXPECT_EQ(button.caption(), L"  spaced  ");
    EXPECT_EQ(button.cell().mode, BitmapCell::Mode::byIndex);
    EXPECT_EQ(button.cell().width, 16);
    EXPECT_EQ(button.cell().first, 2);
    EXPECT_EQ(button.cell().second, 0); // a missing fifth number
    // The picture's rectangle is one cell wide, 16 pixels, not the full 47.
    EXPECT_EQ(button.imageRect().right - button.imageRect().left, 16);
}

TEST_F(ImageButtons, ACheckedToggleIsDrawnPressedAndStillShowsItsFocus)
{
    open(L"T;" + picture + L";");
    // Resting and pressed faces get clearly different colours, so a single pixel tells them apart
    // whatever the system's colour scheme. The record is declared before the button that is given
    // its address, and so outlives it.
    ButtonColours colours = systemButtonColours();
    colours[static_cast<std::size_t>(ButtonColour::face)] = RGB(0, 200, 0);
    colours[static_cast<std::size_t>(ButtonColour::pressedFace)] = RGB(0, 0, 200);
    CSImageButton button(ImageButtonStyle::initial, &colours);
    ASSERT_TRUE(button.attach(firstButton, host->handle()));
    const SIZE size = clientSize();
    {
        const Drawing resting(button, 0, size.cx, size.cy);
        EXPECT_EQ(resting.at(5, 5), RGB(0, 200, 0));
    }
    button.setToggle(true);
    button.setChecked(true);
    // The state passed in lacks ODS_SELECTED, so the pressed face can come only from the check
    // mark.
    const Drawing checked(button, ODS_FOCUS, size.cx, size.cy);
    EXPECT_EQ(checked.at(5, 5), RGB(0, 0, 200));
    // A focus rectangle is dotted, and which pixels it touches depends on its pattern. The test
    // therefore counts the differing pixels along row 3 and asks for at least one.
    int focusPixels = 0;
    for (int x = 3; x < size.cx - 3; ++x)
        focusPixels += checked.at(x, 3) != RGB(0, 0, 200);
    EXPECT_GT(focusPixels, 0);
    // Not a toggle: a pressed button shows no focus.
    button.setToggle(false);
    const Drawing pressed(button, ODS_FOCUS | ODS_SELECTED, size.cx, size.cy);
    for (int x = 4; x < size.cx / 4; ++x)
        EXPECT_EQ(pressed.at(x, 3), RGB(0, 0, 200)) << x;
}

TEST_F(ImageButtons, AToggleReleasedOutsideTellsTheParentOfTheReleaseInstead)
{
    open(L"A;" + picture + L";");
    CSImageButton button;
    ASSERT_TRUE(button.attach(firstButton, host->handle()));
    button.setToggle(true);
    // Mouse messages go straight to the button with client coordinates: 3, 3 is inside it, and an
    // x of 500 lies far beyond its right side.
    SendMessageW(button.handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    // Holding the capture is what lets a button hear of a release outside its own area.
    EXPECT_EQ(GetCapture(), button.handle());
    // The state also holds other bits, such as the focus, so only the pushed bit is tested.
    EXPECT_TRUE(SendMessageW(button.handle(), BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageW(button.handle(), WM_LBUTTONUP, 0, MAKELPARAM(500, 3));
    EXPECT_EQ(host->heard, std::vector<UINT>{WM_LBUTTONUP});
    EXPECT_NE(GetCapture(), button.handle());
    // Still drawn pushed: the owner clears it.
    EXPECT_TRUE(SendMessageW(button.handle(), BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageW(button.handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(button.handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    SendMessageW(button.handle(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(button.handle(), WM_KEYUP, VK_SPACE, 0);
    // The record grows over the whole test: the release outside, then one command for the click
    // inside and one for the space bar.
    EXPECT_EQ(host->heard, (std::vector<UINT>{WM_LBUTTONUP, WM_COMMAND, WM_COMMAND}));
}

TEST_F(ImageButtons, EnterPressesAButtonThatIsNoToggle)
{
    open(L";" + picture + L";");
    CSImageButton button;
    ASSERT_TRUE(button.attach(firstButton, host->handle()));
    // Built by hand and offered directly, as a message loop would before dispatching it. True
    // means that the button has used up the message.
    MSG enter{button.handle(), WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(button.preTranslateMessage(enter));
    EXPECT_EQ(host->heard, std::vector<UINT>{WM_COMMAND});
    button.setToggle(true);
    // A toggle leaves Enter alone: the message is declined, and the count of one below shows that
    // no second command was sent.
    EXPECT_FALSE(button.preTranslateMessage(enter));
    EXPECT_EQ(host->heard.size(), 1u);
}

TEST_F(ImageButtons, ADropDownButtonTellsOfTheButtonPartAndOfMenuCommands)
{
    open(L"Z;" + picture + L";");
    // The second argument names the arrow's bitmap, which is loaded apart from the picture named
    // in the button's text.
    CSDropDownButton button(0, L"DROPDOWNARROW");
    ASSERT_TRUE(button.attach(firstButton, host->handle()));
    // The arrow of 7 pixels sits right of the picture, at its top, and the button grew by it.
    EXPECT_EQ(button.arrowRect().left, button.imageRect().right);
    EXPECT_EQ(button.arrowRect().right - button.arrowRect().left, 7);
    EXPECT_EQ(button.arrowRect().top, button.imageRect().top);
    // The picture's 47, the arrow's 7 and the edges' 4 make 58.
    EXPECT_EQ(clientSize().cx, pictureSize.cx + 7 + 4);

    // The point 5, 5 lies left of the arrow, so this is a click on the button part.
    SendMessageW(button.handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(button.handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(host->notices.size(), 1u);
    EXPECT_EQ(host->notices[0].fromMenu, 0);
    // A click on the button part carries no menu command, which the notice shows as -1 with
    // fromMenu at 0.
    EXPECT_EQ(host->notices[0].command, -1);
    EXPECT_EQ(host->notices[0].header.idFrom, static_cast<UINT_PTR>(firstButton));

    // A click on the arrow opens the menu (here there is none) and tells nothing.
    SendMessageW(button.handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.arrowRect().left + 1, 5));
    SendMessageW(button.handle(), WM_LBUTTONUP, 0, MAKELPARAM(button.arrowRect().left + 1, 5));
    EXPECT_EQ(host->notices.size(), 1u);

    SendMessageW(button.handle(), WM_COMMAND, 4242, 0); // as the menu sends a chosen command
    ASSERT_EQ(host->notices.size(), 2u);
    EXPECT_EQ(host->notices[1].fromMenu, 1);
    EXPECT_EQ(host->notices[1].command, 4242);
}

// The picture itself is valid here, so the missing arrow alone makes attach fail. The null handle
// shows that the object does not stay half attached to the window.
TEST_F(ImageButtons, ADropDownButtonWithoutItsArrowDoesNotAttach)
{
    open(L"Z;" + picture + L";");
    CSDropDownButton button(0, L"NOSUCHARROW");
    EXPECT_FALSE(button.attach(firstButton, host->handle()));
    EXPECT_EQ(button.handle(), nullptr);
}

} // namespace
} // namespace zentyr::ui
