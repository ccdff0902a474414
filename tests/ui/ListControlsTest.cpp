// The list box with item tips and the combo boxes over it, in a dialog and driven by keys and the mouse: tips over
// items that are too wide, the horizontal extent of the widest item, completion of typed text, Enter handed up the
// parents, and combo boxes filled from the string table.

#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/UiMessages.h"
#include "ui/controls/lists/CSAutoCompleteComboBox.h"
#include "ui/controls/lists/CSListBox.h"
#include "ui/controls/lists/CSTextComboBox.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/dialogs/Dialog.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::ControlClass;
using test::DialogDriver;
using test::DialogTemplate;

constexpr int listId = 401, comboId = 402, textComboId = 403;
constexpr int autoCompleteId = 404;

/// The width that a combo box gives a text: its extent in the box's font and one average character.
int expectedWidth(HWND combo, const wchar_t* text)
{
    HDC dc = GetDC(combo);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(combo, dc);
    return extent.cx + metrics.tmAveCharWidth;
}

class ListsDialog : public Dialog
{
public:
    ListsDialog(const DLGTEMPLATE* form, DialogDriver& driver) : Dialog(form, nullptr), m_driver(driver) {}

    CSListBox list;
    CSOwnerDrawComboBox extentCombo;
    CSTextComboBox textCombo;
    CSAutoCompleteComboBox completing;
    HWND group = nullptr;
    int enterHeard = 0;
    int enterHeardAbove = 0;

protected:
    BOOL onInitDialog() override
    {
        EXPECT_EQ(list.subclassItem(handle(), listId), Status::ok);
        EXPECT_EQ(extentCombo.subclassItem(handle(), comboId), Status::ok);
        EXPECT_EQ(textCombo.subclass(GetDlgItem(handle(), textComboId)), Status::ok);
        // The completing box sits in a group of its own, which does not answer its Enter.
        group = CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 150, 10, 120, 100, handle(),
                                nullptr, nullptr, nullptr);
        HWND box = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL,
                                   0, 0, 110, 100, group, reinterpret_cast<HMENU>(static_cast<INT_PTR>(autoCompleteId)),
                                   nullptr, nullptr);
        SendMessageW(box, WM_SETFONT, SendMessageW(handle(), WM_GETFONT, 0, 0), FALSE);
        groupProcedure() = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(group, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListsDialog::groupHandler)));
        EXPECT_EQ(completing.subclass(box), Status::ok);
        for (const wchar_t* item : {L"Customers", L"Orders", L"Order lines"})
            SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        m_driver.start(handle());
        return TRUE;
    }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == autoCompleteEnter) {
            EXPECT_EQ(wParam, static_cast<WPARAM>(autoCompleteId));
            ++enterHeard;
            result = 1;
            return true;
        }
        return Dialog::handleMessage(message, wParam, lParam, result);
    }

private:
    static WNDPROC& groupProcedure()
    {
        static WNDPROC procedure = nullptr;
        return procedure;
    }
    // Forwards commands to the dialog, as a group box of a dialog does, and answers 1329 with 0.
    static LRESULT CALLBACK groupHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND)
            return SendMessageW(GetParent(window), message, wParam, lParam);
        return CallWindowProcW(groupProcedure(), window, message, wParam, lParam);
    }

    DialogDriver& m_driver;
};

struct ListsRun : testing::Test
{
    ScriptedUser user;
    DialogTemplate form = [] {
        DialogTemplate made(L"Lists", 200, 120);
        made.add({ControlClass::listBox, listId, L"", 7, 7, 40, 50,
                  static_cast<DWORD>(WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY)});
        made.add({ControlClass::comboBox, comboId, L"", 7, 62, 60, 80,
                  static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS)});
        made.add({ControlClass::comboBox, textComboId, L"", 7, 80, 60, 80,
                  static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN)});
        made.button(IDCANCEL, L"Cancel", 143, 99);
        return made;
    }();
    DialogDriver driver;
    ListsDialog dialog{form.get(), driver};

    void run() { EXPECT_EQ(test::runThenCancel(driver, dialog), IDCANCEL); }
};

void moveMouseTo(HWND list, int index)
{
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    PostMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 3, (item.top + item.bottom) / 2));
}

TEST_F(ListsRun, AnItemTooWideShowsItsTipOverItselfUntilAKey)
{
    struct Look
    {
        bool shown;
        int item;
        RECT tip;
    };
    std::vector<Look> looks;
    RECT wideItem{};
    // The real pointer, wherever an earlier test left it, would send the list moves of its own: park it in the
    // screen's far corner, away from the dialog.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    auto look = [&](HWND) {
        RECT tip{};
        HWND window = dialog.list.tipWindow();
        if (window)
            GetWindowRect(window, &tip);
        looks.push_back({window && IsWindowVisible(window), dialog.list.tipItem(), tip});
    };
    driver.then([&](HWND) {
        for (const wchar_t* item : {L"Short", L"A text far wider than the list is"})
            SendMessageW(dialog.list.handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageW(dialog.list.handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&wideItem));
        MapWindowPoints(dialog.list.handle(), nullptr, reinterpret_cast<POINT*>(&wideItem), 2);
        moveMouseTo(dialog.list.handle(), 1);
    });
    driver.then(look);
    driver.then([&](HWND) { moveMouseTo(dialog.list.handle(), 1); });
    driver.then(look);
    driver.then([&](HWND) { moveMouseTo(dialog.list.handle(), 0); });
    driver.then(look);
    driver.then([&](HWND) { moveMouseTo(dialog.list.handle(), 1); });
    driver.then([&](HWND window) {
        SetFocus(dialog.list.handle());
        DialogDriver::key(window, VK_DOWN);
    });
    driver.then(look);
    run();
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_TRUE(looks[0].shown);
    EXPECT_EQ(looks[0].item, 1);
    EXPECT_EQ(looks[0].tip.left, wideItem.left - 1);
    EXPECT_EQ(looks[0].tip.top, wideItem.top - 2);
    EXPECT_TRUE(looks[1].shown);
    EXPECT_TRUE(EqualRect(&looks[1].tip, &looks[0].tip));
    EXPECT_FALSE(looks[2].shown); // "Short" fits
    EXPECT_FALSE(looks[3].shown);
}

TEST_F(ListsRun, ATipGoesWhenThePointerLeavesTheListButNotWhileItRestsOnTheTip)
{
    std::vector<bool> shown;
    RECT tip{};
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    auto look = [&](HWND) {
        HWND window = dialog.list.tipWindow();
        shown.push_back(window && IsWindowVisible(window));
    };
    auto leave = [&] { PostMessageW(dialog.list.handle(), WM_MOUSELEAVE, 0, 0); };
    driver.then([&](HWND) {
        SendMessageW(dialog.list.handle(), LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(L"A text far wider than the list"));
        moveMouseTo(dialog.list.handle(), 0);
    });
    driver.then([&](HWND window) {
        look(window);
        GetWindowRect(dialog.list.tipWindow(), &tip);
        RECT list{};
        GetWindowRect(dialog.list.handle(), &list);
        // On the part of the tip that stands beyond the list's right edge.
        SetCursorPos((list.right + tip.right) / 2, (tip.top + tip.bottom) / 2);
        leave();
    });
    driver.then(look);
    // The pointer goes on from the tip to somewhere else: the list finds it gone on its next look.
    driver.then([&](HWND) { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); });
    driver.thenWhen([&](HWND) { return !IsWindowVisible(dialog.list.tipWindow()); }, look);
    driver.then([&](HWND) { moveMouseTo(dialog.list.handle(), 0); });
    driver.then([&](HWND window) {
        look(window);
        leave(); // straight off the list, elsewhere than on the tip
    });
    driver.then(look);
    run();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(shown[0]);
    EXPECT_TRUE(shown[1]);
    EXPECT_FALSE(shown[2]);
    EXPECT_TRUE(shown[3]);
    EXPECT_FALSE(shown[4]);
    EXPECT_EQ(dialog.list.tipItem(), -1);
}

TEST_F(ListsRun, TheExtentFollowsTheWidestItem)
{
    std::vector<int> widths, extents;
    std::vector<int> expected;
    driver.then([&](HWND) {
        HWND combo = dialog.extentCombo.handle();
        for (const wchar_t* item : {L"Short", L"The widest item of all", L"A middle item"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        expected = {expectedWidth(combo, L"The widest item of all"), expectedWidth(combo, L"A middle item"), 0};
        widths.push_back(dialog.extentCombo.widestWidth());
        SendMessageW(combo, CB_DELETESTRING, 1, 0);
        widths.push_back(dialog.extentCombo.widestWidth());
        extents.push_back(static_cast<int>(SendMessageW(combo, CB_GETHORIZONTALEXTENT, 0, 0)));
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        widths.push_back(dialog.extentCombo.widestWidth());
        extents.push_back(static_cast<int>(SendMessageW(combo, CB_GETHORIZONTALEXTENT, 0, 0)));
    });
    run();
    EXPECT_EQ(widths, expected);
    EXPECT_THAT(extents, testing::ElementsAre(expected[1], 0));
}

/// Presses a key in the window that has the focus; the loop makes the character of it.
void type(HWND dialog, WPARAM key)
{
    DialogDriver::key(dialog, key);
}

struct EditState
{
    std::wstring text;
    DWORD selection;
};

TEST_F(ListsRun, TypingCompletesAndBackspaceDoesNot)
{
    std::vector<EditState> states;
    auto look = [&](HWND) {
        states.push_back({windowText(dialog.completing.handle()),
                          static_cast<DWORD>(SendMessageW(dialog.completing.handle(), CB_GETEDITSEL, 0, 0))});
    };
    driver.then([&](HWND) { SetFocus(dialog.completing.handle()); });
    driver.then([](HWND window) { type(window, 'O'); });
    driver.then(look);
    driver.then([](HWND window) { type(window, 'R'); });
    driver.then([](HWND window) { type(window, 'D'); });
    driver.then([](HWND window) { type(window, 'E'); });
    driver.then([](HWND window) { type(window, 'R'); });
    driver.then([](HWND window) { type(window, VK_SPACE); });
    driver.then(look);
    driver.then([](HWND window) { type(window, VK_BACK); });
    driver.then(look);
    driver.then([](HWND window) { type(window, VK_RETURN); });
    run();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].text, L"Orders"); // the first item that begins with it, in the order of adding
    EXPECT_EQ(LOWORD(states[0].selection), 1);
    EXPECT_EQ(HIWORD(states[0].selection), 6);
    EXPECT_EQ(states[1].text, L"Order lines");
    EXPECT_EQ(LOWORD(states[1].selection), 6);
    EXPECT_EQ(HIWORD(states[1].selection), 11);
    EXPECT_EQ(states[2].text, L"Order ");
    // Enter went to the group, which let it on, and stopped at the dialog.
    EXPECT_EQ(dialog.enterHeard, 1);
}

TEST_F(ListsRun, FillsFromTheStringTableAndChoosesByText)
{
    std::vector<std::wstring> entries;
    std::vector<bool> results;
    std::vector<std::wstring> chosen;
    driver.then([&](HWND window) {
        HWND combo = dialog.textCombo.handle();
        results.push_back(fillComboFromStringTable(combo, static_cast<unsigned>(inchesLabel), 0));
        results.push_back(SendMessageW(combo, CB_GETCOUNT, 0, 0) == 0);
        results.push_back(fillDialogComboFromStringTable(window, textComboId, static_cast<unsigned>(inchesLabel), 2));
        for (int index = 0; index < 2; ++index) {
            wchar_t text[16]{};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        // The id after "cm" has no string: what was added stays.
        results.push_back(fillComboFromStringTable(combo, static_cast<unsigned>(inchesLabel), 3));
        results.push_back(SendMessageW(combo, CB_GETCOUNT, 0, 0) == 2);
        results.push_back(fillDialogComboFromStringTable(window, 999, static_cast<unsigned>(inchesLabel), 1));
        dialog.textCombo.selectString(L"c", false);
        chosen.push_back(dialog.textCombo.getText());
        dialog.textCombo.selectString(L"c", true);
        chosen.push_back(dialog.textCombo.getText());
        dialog.textCombo.selectString(L"in", true);
        EnableWindow(combo, FALSE);
        chosen.push_back(SendMessageW(combo, CB_GETCURSEL, 0, 0) == CB_ERR ? L"cleared" : L"kept");
        dialog.textCombo.limitText(5);
        chosen.push_back(std::to_wstring(dialog.textCombo.textLimit()));
    });
    run();
    EXPECT_THAT(results, testing::ElementsAre(true, true, true, false, true, false));
    EXPECT_THAT(entries, testing::ElementsAre(L"in", L"cm"));
    EXPECT_THAT(chosen, testing::ElementsAre(L"cm", L"c", L"cleared", L"5"));
}

} // namespace
} // namespace zentyr::ui
