// What the tests of the group dialogs read of their controls and do with them, as a user would.
#pragma once

#include "tests/ui/DialogDriver.h"
#include "ui/group-expert/GroupExpertIds.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace zentyr::test {

/// The captions of a tab control's tabs, in order.
inline std::vector<std::wstring> tabCaptions(HWND tabs)
{
    std::vector<std::wstring> texts;
    for (int index = 0; index < TabCtrl_GetItemCount(tabs); ++index) {
        wchar_t text[64]{};
        TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 64};
        TabCtrl_GetItem(tabs, index, &item);
        texts.emplace_back(text);
    }
    return texts;
}

/// The entries of a combo box, an extended one too.
inline std::vector<std::wstring> comboEntries(HWND page, int id)
{
    HWND combo = GetDlgItem(page, id);
    std::vector<std::wstring> texts;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (int entry = 0; entry < count; ++entry) {
        wchar_t shown[256]{};
        COMBOBOXEXITEMW row{.mask = CBEIF_TEXT, .iItem = entry, .pszText = shown, .cchTextMax = 256};
        if (!SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row)))
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(shown));
        texts.emplace_back(shown);
    }
    return texts;
}

/// Chooses the entry at that place, as the user's choice tells the page.
inline void chooseEntry(HWND page, int id, int entry)
{
    HWND combo = GetDlgItem(page, id);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

/// Chooses the first entry of one of the texts; false when there is none.
inline bool chooseText(HWND page, int id, std::initializer_list<std::wstring> texts)
{
    const std::vector<std::wstring> entries = comboEntries(page, id);
    for (const std::wstring& text : texts)
        for (std::size_t entry = 0; entry < entries.size(); ++entry)
            if (entries[entry] == text) {
                chooseEntry(page, id, static_cast<int>(entry));
                return true;
            }
    return false;
}

/// Types a value into the Specified Order page's combo box and presses Enter in it.
inline void typeNamedGroup(HWND page, const wchar_t* text)
{
    HWND combo = GetDlgItem(page, groupSpecifiedValueCombo);
    SetWindowTextW(combo, text);
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    DialogDriver::keyIn(edit ? edit : combo, VK_RETURN);
}

} // namespace zentyr::test
