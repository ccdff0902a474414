// What the tests of the format pages do to a page's controls: choose a list's entry, set a check box, read a sheet's
// tabs, each as a user's action tells the page, and count the steps that a driver was given.
#pragma once

#include "tests/ui/ColourPickerUser.h"
#include "tests/ui/DialogDriver.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace zentyr::test {

/// The driver of one dialog and the number of steps it was given, to be compared with those it ran.
struct CountedSteps
{
    void then(DialogDriver::Step step)
    {
        driver.then(std::move(step));
        ++steps;
    }
    bool ranAll() const { return driver.stepsRun() == steps; }

    DialogDriver driver;
    std::size_t steps = 0;
};

/// Chooses a combo box's entry and tells the dialog so.
inline void chooseEntry(HWND dialog, int id, int entry)
{
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

/// Sets a check box and tells the dialog that it was clicked.
inline void setCheck(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
    DialogDriver::click(dialog, id);
}

inline std::vector<std::wstring> tabTexts(HWND sheet)
{
    std::vector<std::wstring> names;
    HWND tabControl = PropSheet_GetTabControl(sheet);
    for (int at = 0; at < TabCtrl_GetItemCount(tabControl); ++at) {
        wchar_t text[64]{};
        TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 64};
        TabCtrl_GetItem(tabControl, at, &item);
        names.emplace_back(text);
    }
    return names;
}

} // namespace zentyr::test
