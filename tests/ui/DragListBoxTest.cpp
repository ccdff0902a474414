// The drag list box, pressed, moved and keyed in a dialog: a press on a selected item keeps the whole selection for a
// drag, a release selects that item alone, and the keys move and grow the selection.

#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/controls/lists/CSDragListBox.h"
#include "ui/dialogs/Dialog.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::ControlClass;
using test::DialogDriver;
using test::DialogTemplate;

constexpr int singleId = 501, multipleId = 502;

// Stands in for a real drag: `beginDrag` starts none, it counts the call and notes how many items
// were selected at that moment.
class RecordingList : public CSDragListBox
{
public:
    int drags = 0;
    int selectedAtDrag = 0;

protected:
    void beginDrag() override
    {
        ++drags;
        // Works for a multiple-selection list; a single-selection one answers LB_ERR, -1.
        selectedAtDrag = static_cast<int>(SendMessageW(handle(), LB_GETSELCOUNT, 0, 0));
    }
    HWND getOwnerWindow() override { return GetParent(handle()); }
};

class DragDialog : public Dialog
{
public:
    DragDialog(const DLGTEMPLATE* form, DialogDriver& driver) : Dialog(form, nullptr), m_driver(driver) {}
    RecordingList single, multiple;
    int changes = 0;

protected:
    BOOL onInitDialog() override
    {
        // The lists are subclassed first, since the filling and the driver's steps go through
        // their handles. Item texts run from 1 to 10 while indexes run from 0 to 9.
        EXPECT_EQ(single.subclassItem(handle(), singleId), Status::ok);
        EXPECT_EQ(multiple.subclassItem(handle(), multipleId), Status::ok);
        for (HWND list : {single.handle(), multiple.handle()})
            for (int item = 1; item <= 10; ++item)
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(item).c_str()));
        m_driver.start(handle());
        return TRUE;
    }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Counts the notices of both lists together and still hands the message on.
        if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE)
            ++changes;
        return Dialog::handleMessage(message, wParam, lParam, result);
    }

private:
    DialogDriver& m_driver;
};

std::vector<int> selection(HWND list)
{
    // Ten places hold the whole list. An LB_ERR answer becomes 0 and gives an empty vector.
    std::vector<int> items(10);
    const auto count = SendMessageW(list, LB_GETSELITEMS, 10, reinterpret_cast<LPARAM>(items.data()));
    items.resize(static_cast<std::size_t>(std::max<LRESULT>(count, 0)));
    return items;
}

// A point 5 pixels in and 2 down from the item's corner, in the list's client coordinates as mouse
// messages carry it; `dx` moves it sideways along the same item.
LPARAM pointOf(HWND list, int index, int dx = 0)
{
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return MAKELPARAM(item.left + 5 + dx, item.top + 2);
}

void keyWithShift(HWND list, WPARAM key)
{
    // The key table of this thread is changed, not the keyboard: 0x80 marks Shift as down. Sending
    // waits for the answer, so the list sees Shift held, and it is let go before later keys.
    BYTE keys[256]{};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(list, WM_KEYDOWN, key, 1);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

struct DragRun : testing::Test
{
    ScriptedUser user;
    // Built in one expression, so the template is complete when `dialog`, declared after it, takes
    // its buffer.
    DialogTemplate form = [] {
        DialogTemplate made(L"Drag", 160, 140);
        made.add({ControlClass::listBox, singleId, L"", 7, 7, 60, 110,
                  static_cast<DWORD>(WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY)});
        made.add({ControlClass::listBox, multipleId, L"", 74, 7, 60, 110,
                  static_cast<DWORD>(WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL)});
        made.button(IDCANCEL, L"Cancel", 103, 119);
        return made;
    }();
    DialogDriver driver;
    DragDialog dialog{form.get(), driver};
    void run() { EXPECT_EQ(test::runThenCancel(driver, dialog), IDCANCEL); }
};

TEST_F(DragRun, APressOnTheSelectionKeepsItForADragAndAReleaseSelectsOne)
{
    std::vector<int> beforeDrag, afterRelease;
    driver.then([&](HWND) {
        HWND list = dialog.multiple.handle();
        // A click on 2 and a Shift-click on 4 select 2, 3 and 4; this is the selection that the
        // press on 3 has to keep.
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, pointOf(list, 2));
        SendMessageW(list, WM_LBUTTONUP, 0, pointOf(list, 2));
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, pointOf(list, 4));
        SendMessageW(list, WM_LBUTTONUP, MK_SHIFT, pointOf(list, 4));
        beforeDrag = selection(list);
        // Pressed on a selected item, then moved 3 pixels: no drag yet; 4: the drag begins, all selected.
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, pointOf(list, 3));
        SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, pointOf(list, 3, 3));
        EXPECT_EQ(dialog.multiple.drags, 0);
        SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, pointOf(list, 3, 4));
        // The release that ends a drag must not pick one item, so the selection is compared again;
        // the release without movement below does pick one.
        SendMessageW(list, WM_LBUTTONUP, 0, pointOf(list, 3, 4));
        EXPECT_EQ(selection(list), beforeDrag);
        // Pressed and released in place: that item alone.
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, pointOf(list, 3));
        SendMessageW(list, WM_LBUTTONUP, 0, pointOf(list, 3));
        afterRelease = selection(list);
    });
    run();
    EXPECT_THAT(beforeDrag, testing::ElementsAre(2, 3, 4));
    EXPECT_EQ(dialog.multiple.drags, 1);
    EXPECT_EQ(dialog.multiple.selectedAtDrag, 3);
    EXPECT_THAT(afterRelease, testing::ElementsAre(3));
    EXPECT_EQ(dialog.changes, 3); // the click, the Shift-click and the release
}

TEST_F(DragRun, KeysMoveASingleSelectionAndGrowAMultipleOne)
{
    std::vector<int> single;
    std::vector<std::vector<int>> multiple;
    int changesOfShiftAtEnd = -1;
    driver.then([&](HWND) {
        HWND list = dialog.single.handle();
        // Started at 8, the keys give 9, then 0 and 9 by wrapping round both ends, 0 by Home, 9 by
        // wrapping again and 4 by Page Up.
        SendMessageW(list, LB_SETCURSEL, 8, 0);
        for (WPARAM key : {VK_NEXT, VK_DOWN, VK_UP, VK_HOME, VK_UP, VK_PRIOR}) {
            SendMessageW(list, WM_KEYDOWN, key, 1);
            single.push_back(static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)));
        }
        list = dialog.multiple.handle();
        // The click makes 5 the item the Shift keys start from: down twice selects 5 to 7, and up
        // gives 7 back.
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, pointOf(list, 5));
        SendMessageW(list, WM_LBUTTONUP, 0, pointOf(list, 5));
        keyWithShift(list, VK_DOWN);
        keyWithShift(list, VK_DOWN);
        multiple.push_back(selection(list));
        keyWithShift(list, VK_UP); // shrinks back
        multiple.push_back(selection(list));
        // 6 to 9 are expected, without 5: the item first clicked does not stay in the selection
        // here.
        keyWithShift(list, VK_END);
        multiple.push_back(selection(list));
        SendMessageW(list, WM_KEYDOWN, VK_HOME, 1);
        multiple.push_back(selection(list));
        // The difference is taken so that earlier notices do not count.
        const int before = dialog.changes;
        keyWithShift(list, VK_HOME); // already at the first: nothing changes, nothing is told
        changesOfShiftAtEnd = dialog.changes - before;
    });
    run();
    EXPECT_THAT(single, testing::ElementsAre(9, 0, 9, 0, 9, 4));
    ASSERT_EQ(multiple.size(), 4u);
    EXPECT_THAT(multiple[0], testing::ElementsAre(5, 6, 7));
    EXPECT_THAT(multiple[1], testing::ElementsAre(5, 6));
    EXPECT_THAT(multiple[2], testing::ElementsAre(6, 7, 8, 9));
    EXPECT_THAT(multiple[3], testing::ElementsAre(0));
    EXPECT_EQ(changesOfShiftAtEnd, 0);
}

} // namespace
} // namespace zentyr::ui
