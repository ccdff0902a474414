// What the Select Expert's tests do with its controls, as a user would: choose an operator, type a value, read a
// choice.
#pragma once

#include "records/selection/FieldCondition.h"
#include "ui/select-expert/SelectExpertIds.h"

#include <windows.h>
#include <windowsx.h>

#include <string>

namespace zentyr::test {

/// Chooses the operator of that code in the operator list, as the user's pick does.
inline void chooseOperator(HWND dialog, zentyr::ConditionOperator test)
{
    HWND combo = GetDlgItem(dialog, selectExpertOperator);
    for (int item = 0; item < ComboBox_GetCount(combo); ++item)
        if (static_cast<ConditionOperator>(ComboBox_GetItemData(combo, item)) == test)
            ComboBox_SetCurSel(combo, item);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(selectExpertOperator, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

/// Types the text into a value combo box, which tells the dialog of the change.
inline void typeValue(HWND dialog, int id, const std::wstring& text)
{
    SetDlgItemTextW(dialog, id, text.c_str());
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

/// The text of the entry chosen in a combo box; empty for none.
inline std::wstring selectedEntry(HWND dialog, int id)
{
    HWND combo = GetDlgItem(dialog, id);
    const int item = ComboBox_GetCurSel(combo);
    if (item < 0)
        return L"";
    std::wstring text(static_cast<std::size_t>(ComboBox_GetLBTextLen(combo, item)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(ComboBox_GetLBText(combo, item, text.data())));
    return text;
}

} // namespace zentyr::test
