// Modeless dialogs beside a frame: keys reach them through the host loop's pre-translation, OK and Cancel destroy them,
// the owner is told, the frame is disabled while they are open, and one that deletes itself is gone after its window.

#include "tests/ui/DialogTemplates.h"
#include "ui/dialogs/CSModelessDialog.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/window/MessageLoop.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogTemplate;

// Runs modeless dialogs beside a real frame window and checks how they close and what the frame
// learns of it. A Frame registers a window class whose procedure records each closing message in a
// shared list, and FindDialog is a small dialog with one text that must not be empty when it is
// saved. Keys are posted and then pumped, so they take the way through the message loop that a
// user's keys take. A test creates the frame first, since it is the dialogs' parent and its
// constructor empties the list.
constexpr int findTextId = 301;
// This number is given to the dialog along with its template and comes back as the first parameter
// of the closing message, which tells the owner which dialog closed.
constexpr unsigned findTemplateId = 3100;

// The window procedure is a plain callback with no object of its own, so what it records has to
// live outside the Frame.
std::vector<std::pair<WPARAM, LPARAM>> closings;

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == modelessClosingMessage)
        closings.emplace_back(wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Frame
{
    Frame()
    {
        WNDCLASSW kind{};
        kind.lpfnWndProc = &frameProcedure;
        kind.lpszClassName = L"ZentyrTestFrame";
        // Each test makes a Frame, so the class may be registered already; the repeated call then
        // changes nothing and the window uses the existing class.
        RegisterClassW(&kind);
        window = CreateWindowExW(0, L"ZentyrTestFrame", L"Designer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                 nullptr, nullptr, nullptr, nullptr);
        closings.clear();
    }
    ~Frame() { DestroyWindow(window); }
    HWND window;
};

DialogTemplate findTemplate()
{
    DialogTemplate form(L"Find", 180, 50);
    form.edit(findTextId, 7, 7, 166).button(IDOK, L"Find", 69, 29, true).button(IDCANCEL, L"Close", 123, 29);
    return form;
}

// The text travels both ways through doDataExchange. The optional flag is set by the destructor,
// so it must outlive the dialog; it is how a test sees that the object itself is gone and not just
// its window.
class FindDialog : public CSModelessDialog
{
public:
    FindDialog(const DLGTEMPLATE* form, HWND parent, ModelessOptions options, bool* gone = nullptr)
        : CSModelessDialog(form, findTemplateId, parent, options), m_gone(gone)
    {}
    ~FindDialog() override
    {
        if (m_gone)
            *m_gone = true;
    }
    std::wstring text = L"Total";
    int checks = 0;

protected:
    Status doDataExchange(DataExchange& exchange) override
    {
        RETURN_IF_ERROR(exchangeText(exchange, findTextId, text));
        ++checks;
        // An empty text fails only on the way from the window to the member, so a dialog can still
        // open with one.
        if (exchange.saving() && text.empty())
            return exchange.fail();
        return Status::ok;
    }

private:
    bool* m_gone;
};

void press(HWND control, WPARAM key)
{
    // Posted messages pass through the loop, where the dialog's pre-translation sees them; sent
    // ones would go straight to the edit.
    PostMessageW(control, WM_KEYDOWN, key, 1);
    // The top two bits say that the key was down before and is now going up, as in a real key
    // release.
    PostMessageW(control, WM_KEYUP, key, 0xC0000001);
    pumpWaitingMessages();
}

TEST(ModelessDialog, EnterChecksTheDataAndEscapeClosesThroughThePreTranslation)
{
    Frame frame;
    DialogTemplate form = findTemplate();
    FindDialog dialog(form.get(), frame.window, {.disableFrame = true});
    ASSERT_TRUE(dialog.create());
    HWND window = dialog.handle();
    EXPECT_FALSE(IsWindowEnabled(frame.window));
    HWND text = GetDlgItem(window, findTextId);
    EXPECT_EQ(windowText(text), L"Total");

    SetWindowTextW(text, L"");
    press(text, VK_RETURN);
    EXPECT_TRUE(IsWindow(window)) << "a failed check keeps it open";

    SetWindowTextW(text, L"Region");
    press(text, VK_RETURN);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.text, L"Region");
    EXPECT_TRUE(IsWindowEnabled(frame.window));
    // Closing with Enter tells the owner once, and the second parameter is the address of the
    // dialog object.
    ASSERT_EQ(closings.size(), 1u);
    EXPECT_EQ(closings[0].first, findTemplateId);
    EXPECT_EQ(closings[0].second, reinterpret_cast<LPARAM>(&dialog));

    // The same object can be created again after its window is gone, and it disables the frame
    // anew.
    ASSERT_TRUE(dialog.create());
    EXPECT_FALSE(IsWindowEnabled(frame.window));
    press(GetDlgItem(dialog.handle(), findTextId), VK_ESCAPE);
    EXPECT_EQ(dialog.handle(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(frame.window));
}

TEST(ModelessDialog, TheCloseBoxTellsTheOwnerTwice)
{
    Frame frame;
    DialogTemplate form = findTemplate();
    FindDialog dialog(form.get(), frame.window, {});
    ASSERT_TRUE(dialog.create());
    SendMessageW(dialog.handle(), WM_CLOSE, 0, 0);
    pumpWaitingMessages();
    EXPECT_EQ(dialog.handle(), nullptr);
    // A close through WM_CLOSE gives two notices where Enter gives one, so an owner must cope with
    // hearing of the same dialog twice.
    EXPECT_EQ(closings.size(), 2u);
}

TEST(ModelessDialog, ShowsAndHidesOnRequestUnlessItDisablesTheFrame)
{
    Frame frame;
    DialogTemplate form = findTemplate();
    FindDialog obeying(form.get(), frame.window, {.hideOnRequest = true});
    FindDialog pinned(form.get(), frame.window, {.hideOnRequest = true, .disableFrame = true});
    // Disabling the frame wins over hiding on request: the constructor has already turned the
    // other option off.
    EXPECT_FALSE(pinned.options().hideOnRequest);
    ASSERT_TRUE(obeying.create());
    ASSERT_TRUE(pinned.create());
    // A first parameter of 0 asks the dialog to hide, and 1 asks it to show itself again.
    SendMessageW(obeying.handle(), modelessShowMessage, 0, 0);
    SendMessageW(pinned.handle(), modelessShowMessage, 0, 0);
    EXPECT_FALSE(IsWindowVisible(obeying.handle()));
    EXPECT_TRUE(IsWindowVisible(pinned.handle()));
    SendMessageW(obeying.handle(), modelessShowMessage, 1, 0);
    EXPECT_TRUE(IsWindowVisible(obeying.handle()));
    pinned.destroy();
    obeying.destroy();
    EXPECT_TRUE(IsWindowEnabled(frame.window));
}

TEST(ModelessDialog, OneThatDeletesItselfIsGoneWithItsWindow)
{
    Frame frame;
    DialogTemplate form = findTemplate();
    bool gone = false;
    // There is no delete in the test, because the object deletes itself along with its window.
    // After the pump the pointer must not be used, so the window handle is fetched beforehand.
    auto* dialog = new FindDialog(form.get(), frame.window, {.deleteOnDestroy = true}, &gone);
    ASSERT_TRUE(dialog->create());
    HWND window = dialog->handle();
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    pumpWaitingMessages();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(IsWindow(window));
}

TEST(ModelessDialog, AFailedCreateLeavesTheFrameEnabled)
{
    Frame frame;
    // Without a template no window can be made, so nothing would ever close and enable the frame
    // again.
    FindDialog dialog(nullptr, frame.window, {.disableFrame = true});
    EXPECT_FALSE(dialog.create());
    EXPECT_TRUE(IsWindowEnabled(frame.window));
}

} // namespace
} // namespace zentyr::ui
