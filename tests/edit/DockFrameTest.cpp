// The docking frame with its bars, judged by where their windows end up: three trees sharing the left column, a bar
// floating in a window of its own, bars hidden and shown, and their places kept in the registry.

#include "ui/docking/CSECHostBar.h"
#include "ui/docking/DockFrame.h"
#include "ui/edit/VSECEditor.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <memory>
#include <vector>

namespace zentyr::ui {
namespace {

constexpr const wchar_t* stateKey = L"Software\\Zentyr\\Tests\\Docking";

// The rectangle relative to the parent's client area, which is how the frame lays out its bars.
// The RECT is mapped as two points, its top left and bottom right corners.
RECT inParent(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// RECT has no comparison of its own; as a list, a failed check names the side that is off.
std::vector<LONG> sides(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

/// The frame's owner, which records what the bars tell it.
class Owner final : public Window
{
public:
    std::vector<std::pair<WPARAM, LPARAM>> menus;

protected:
    // Only the bars' menu message is recorded and answered; false leaves any other message to its
    // usual handling.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message != hostBarMenuMessage)
            return false;
        menus.emplace_back(wParam, lParam);
        result = 0;
        return true;
    }
};

class DockFrameTest : public ::testing::Test
{
protected:
    // Three bars with the numbers 16407 to 16409, all added to the left side with the size 200,
    // and a view for the room that is left. The hosted windows and the view are created with no
    // size, so any size found later was given by a bar or the frame.
    DockFrameTest()
    {
        EXPECT_EQ(frame.create(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}, nullptr, L"Workshop"), Status::ok);
        for (int index = 0; index < 3; ++index) {
            bars.push_back(std::make_unique<CSECHostBar>(frame.handle(), 16407 + index, nullptr));
            EXPECT_TRUE(bars.back()->createBar(L"Tree " + std::to_wstring(index)));
            HWND tree = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, bars.back()->handle(),
                                        nullptr, nullptr, nullptr);
            bars.back()->setHostedWindow(tree);
            frame.addBar(*bars.back(), {DockSide::left, 0, 1, 200});
        }
        view = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame.handle(), nullptr, nullptr,
                               nullptr);
        frame.setView(view);
    }

    // Declared before `bars`, so that the bars are destroyed while their frame still exists.
    DockFrame frame;
    std::vector<std::unique_ptr<CSECHostBar>> bars;
    HWND view = nullptr;
};

TEST_F(DockFrameTest, threeTreesShareTheLeftColumnAndEachFillsItsBar)
{
    // The frame's height of 600 is split evenly, 200 for each bar; the view begins where the
    // column of 200 ends.
    EXPECT_THAT(sides(inParent(bars[0]->handle())), ::testing::ElementsAre(0, 0, 200, 200));
    EXPECT_THAT(sides(inParent(bars[1]->handle())), ::testing::ElementsAre(0, 200, 200, 400));
    EXPECT_THAT(sides(inParent(bars[2]->handle())), ::testing::ElementsAre(0, 400, 200, 600));
    EXPECT_THAT(sides(inParent(view)), ::testing::ElementsAre(200, 0, 800, 600));
    const RECT inner = bars[1]->innerRect();
    EXPECT_THAT(sides(inParent(bars[1]->getHostedWindow())), ::testing::ElementsAreArray(sides(inner)));
    EXPECT_EQ(inner.top, CSECHostBar::border + bars[1]->gripperHeight()) << "below the gripper";

    // SWP_NOMOVE makes the zeros for the position count for nothing. With a height of 300 each bar
    // gets 100, so the third runs from 200 to 300.
    SetWindowPos(frame.handle(), nullptr, 0, 0, 800, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_THAT(sides(inParent(bars[2]->handle())), ::testing::ElementsAre(0, 200, 200, 300));
    EXPECT_THAT(sides(inParent(bars[2]->getHostedWindow())), ::testing::ElementsAreArray(sides(bars[2]->innerRect())))
        << "the tree follows its bar's size";
}

TEST_F(DockFrameTest, theGripperHoldsTheWholeTitleInTheBarsFont)
{
    // A title as tall as a larger display's shows whole above the tree, which moves down to make room for it.
    LOGFONTW tall{};
    // A negative height asks for the size of the characters without their internal leading. The
    // full line height may be larger, so it is measured below and not taken to be 30.
    tall.lfHeight = -30;
    wcscpy_s(tall.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&tall);
    ASSERT_NE(font, nullptr);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    // The former font goes back before the screen's context is released, which also leaves `font`
    // free to be deleted later.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    // Only the middle bar gets the font, so the first one can show below that the others are
    // unaffected.
    SendMessageW(bars[1]->handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const RECT inner = bars[1]->innerRect();
    EXPECT_GE(inner.top, CSECHostBar::border + metrics.tmHeight + 2);
    EXPECT_THAT(sides(inParent(bars[1]->getHostedWindow())), ::testing::ElementsAreArray(sides(inner)));
    EXPECT_EQ(bars[0]->innerRect().top, CSECHostBar::border + CSECHostBar::minimumGripperHeight)
        << "the system's font at this resolution fits the band that it always had";
    // WM_SETFONT leaves the font with the sender. The bar is told to drop it first, so that it is
    // never left with a deleted font.
    SendMessageW(bars[1]->handle(), WM_SETFONT, 0, FALSE);
    DeleteObject(font);
}

TEST_F(DockFrameTest, aFloatingBarHasItsTitleAndTheOthersTakeItsRoom)
{
    frame.floatBar(*bars[1], {300, 100, 500, 400});
    HWND floating = bars[1]->handle();
    // A floating bar is a top-level window, so its parent is the desktop; the frame is only its
    // owner.
    EXPECT_EQ(GetAncestor(floating, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetWindow(floating, GW_OWNER), frame.handle());
    EXPECT_TRUE(GetWindowLongPtrW(floating, GWL_STYLE) & WS_CAPTION);
    wchar_t caption[32]{};
    GetWindowTextW(floating, caption, 32);
    EXPECT_STREQ(caption, L"Tree 1");
    // Two bars now share the 600, with 300 each, so the last one starts at 300.
    EXPECT_THAT(sides(inParent(bars[2]->handle())), ::testing::ElementsAre(0, 300, 200, 600));
    EXPECT_EQ(bars[1]->innerRect().top, CSECHostBar::border) << "no gripper while floating";

    frame.dockBar(*bars[1], DockSide::right, 0);
    EXPECT_EQ(GetParent(bars[1]->handle()), frame.handle());
    // Docked on the right it takes the last 200 of the frame's 800, over the full height, as no
    // other bar is on that side.
    EXPECT_THAT(sides(inParent(bars[1]->handle())), ::testing::ElementsAre(600, 0, 800, 600));

    frame.showBar(*bars[1], false);
    EXPECT_FALSE(IsWindowVisible(bars[1]->handle()));
    // Hidden, the bar gives up its room and the view reaches 800; shown again, it takes back its
    // 200 and the view ends at 600.
    EXPECT_THAT(sides(inParent(view)), ::testing::ElementsAre(200, 0, 800, 600));
    frame.showBar(*bars[1], true);
    EXPECT_THAT(sides(inParent(view)), ::testing::ElementsAre(200, 0, 600, 600));
}

TEST_F(DockFrameTest, barPlacesAreKeptInTheRegistry)
{
    // Each bar gets a different state, docked elsewhere, floating or hidden, so that a mix-up
    // between them would be noticed.
    frame.dockBar(*bars[0], DockSide::top, 0);
    frame.floatBar(*bars[2], {40, 50, 240, 350});
    frame.showBar(*bars[1], false);
    frame.saveBarState(HKEY_CURRENT_USER, stateKey);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, stateKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    std::uint8_t bytes[64]{};
    // Goes in as the size of the buffer and comes back as the length of the value, which the
    // comparison below then checks too.
    DWORD size = sizeof bytes;
    ASSERT_EQ(RegQueryValueExW(key, L"Bar16409", nullptr, nullptr, bytes, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    // The stored form is fixed byte by byte, low byte first. The last eight bytes written out are
    // the floating rectangle in 16-bit numbers: 40, 50, 240 and 94 + 1 * 256 = 350. The array has
    // 29 elements and 24 are given, so the other five are zero.
    const std::uint8_t expected[29] = {1, 2, 0, 0, 0, 0, 1, 0, 0, 0, 200, 0, 0, 0, 1, 1, 40, 0, 50, 0, 240, 0, 94, 1};
    EXPECT_THAT(std::vector<std::uint8_t>(bytes, bytes + size), ::testing::ElementsAreArray(expected));

    DockFrame again;
    ASSERT_EQ(again.create(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}, nullptr, L"Workshop"), Status::ok);
    std::vector<std::unique_ptr<CSECHostBar>> others;
    for (int index = 0; index < 3; ++index) {
        // The same numbers as before, since the values in the registry are named by them. All
        // three start docked on the left and visible, so any other state afterwards comes from
        // `loadBarState`.
        others.push_back(std::make_unique<CSECHostBar>(again.handle(), 16407 + index, nullptr));
        ASSERT_TRUE(others.back()->createBar(L"Tree"));
        again.addBar(*others.back(), {DockSide::left, 0, 1, 200});
    }
    again.loadBarState(HKEY_CURRENT_USER, stateKey);
    EXPECT_EQ(again.placeOf(*others[0])->side, DockSide::top);
    EXPECT_FALSE(again.placeOf(*others[1])->visible);
    EXPECT_TRUE(again.isFloating(*others[2]));
    RECT floating{};
    GetWindowRect(others[2]->handle(), &floating);
    EXPECT_THAT(sides(floating), ::testing::ElementsAre(40, 50, 240, 350));
}

TEST(CSECHostBar, passesItsMenuToItsOwnerAndClosesAsAWindow)
{
    Owner owner;
    ASSERT_EQ(owner.createBound(0, L"STATIC", WS_POPUP, {0, 0, 300, 300}, nullptr, 0), Status::ok);
    // Created without an owner, so the owner found below was set by the bar.
    HWND tree = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    CSECHostBar bar(owner.handle(), 1014, tree);
    ASSERT_TRUE(bar.createBar(L"Workshop Tree"));
    EXPECT_EQ(GetWindow(tree, GW_OWNER), owner.handle()) << "the frame owns the hosted window";
    wchar_t tip[32]{};
    TTTOOLINFOW tool{sizeof tool};
    // Window and id together pick out the tool whose text is asked for; the text is written to
    // `tip`, at most 32 characters with its end.
    tool.hwnd = bar.handle();
    tool.uId = 1;
    tool.lpszText = tip;
    SendMessageW(bar.toolTip(), TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(tip, L"Workshop Tree") << "the gripper's tool tip";
    // 1234 stands in for a menu handle. The owner receives both values unchanged, under the bar's
    // own message.
    SendMessageW(bar.handle(), WM_INITMENUPOPUP, 1234, 2);
    EXPECT_THAT(owner.menus, ::testing::ElementsAre(std::pair<WPARAM, LPARAM>{1234, 2}));
    SendMessageW(bar.handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(bar.handle(), nullptr);
    DestroyWindow(tree);

    // Without an owner or a hosted window the bar can still be constructed and destroyed, even if
    // `createBar` is never called.
    CSECHostBar alone(nullptr, 1014, nullptr);
    EXPECT_EQ(alone.getHostedWindow(), nullptr);
}

TEST(DockFrame, aModalRunEndsWhenTheFrameIsClosedAndGivesTheOwnerBack)
{
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    DockFrame frame;
    ASSERT_EQ(frame.create(WS_POPUP, {0, 0, 300, 200}, owner, L"Workshop"), Status::ok);
    // Posted and not sent, because `runModal` returns only when the run is over: the message waits
    // in the queue until the frame's loop fetches it.
    PostMessageW(frame.handle(), WM_CLOSE, 0, 0);
    frame.runModal(owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindowVisible(frame.handle()));
    DestroyWindow(owner);
}

/// A frame that ends its modal run with the result of a command, and hears every key that reaches it.
class ResultFrame final : public DockFrame
{
public:
    std::vector<WPARAM> keys;

protected:
    // Keys are noted and still passed on to the frame. A command goes no further: its number
    // becomes the result of the modal run.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_KEYDOWN)
            keys.push_back(wParam);
        if (message == WM_COMMAND) {
            endModal(LOWORD(wParam));
            return true;
        }
        return DockFrame::handleMessage(message, wParam, lParam, result);
    }
};

TEST(DockFrame, aModalRunGivesItsResultAndCtrlF4DoesNothing)
{
    ResultFrame frame;
    ASSERT_EQ(frame.create(WS_POPUP, {0, 0, 300, 200}, nullptr, L"Workshop"), Status::ok);
    BYTE state[256]{};
    GetKeyboardState(state);
    // The high bit marks a key as held down. Posted key messages do not change the keyboard state,
    // so Ctrl has to be set in this thread's table by hand.
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    PostMessageW(frame.handle(), WM_KEYDOWN, VK_F4, 1);
    PostMessageW(frame.handle(), WM_KEYDOWN, VK_F5, 1);
    // Queued last, so both keys have gone through the loop before the run ends.
    PostMessageW(frame.handle(), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(frame.runModal(nullptr), IDOK);
    // Released again, or later tests on this thread would find Ctrl held.
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    EXPECT_EQ(frame.keys, std::vector<WPARAM>{VK_F5}) << "Ctrl+F4 is swallowed, other keys arrive";

    // The same frame is run a second time; closing it, with no command given, counts as
    // cancelling.
    PostMessageW(frame.handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(frame.runModal(nullptr), IDCANCEL);
}

TEST(DockFrame, enterInAModalFrameReachesItsEditor)
{
    DockFrame frame;
    ASSERT_EQ(frame.create(WS_POPUP, {0, 0, 400, 300}, nullptr, L"Workshop"), Status::ok);
    VSECEditor editor;
    ASSERT_TRUE(editor.create(WS_CHILD | WS_VISIBLE, {0, 0, 0, 0}, frame.handle(), 100));
    frame.setView(editor.handle());
    editor.setText(L"ab");
    // Between the two letters, so that the line break has to appear inside the text: `ab` becomes
    // `a`, a break and `b`.
    editor.setCaret(0, 1);
    // The keys go through the frame's loop and its pre-translation, as a user's would.
    PostMessageW(editor.handle(), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(editor.handle(), WM_CHAR, L'\r', 1);
    // Comes after the keys in the queue, so the editor has had them when the run ends and its text
    // is read.
    PostMessageW(frame.handle(), WM_CLOSE, 0, 0);
    frame.runModal(nullptr);
    std::wstring text;
    editor.getText(text);
    EXPECT_EQ(text, L"a\r\nb");
}

} // namespace
} // namespace zentyr::ui
