// The plain controls of a small options dialog as rows of a table, each bound to one field of the settings that the
// dialog edits: a check box to a flag, a radio button to one value of a flag, an edit to a text or to a whole number
// within its range. The dialog fills its
// controls and reads them back through the table, and writes by hand only what a row cannot say. The same rows may give
// the labels of a template laid out in memory (DialogLayout.h).
//
//     constexpr DialogBinding<Settings> rows[] = {
//         {.control = nameEdit, .text = &Settings::name},
//         {.control = copiesEdit, .number = &Settings::copies, .name = L"The copies", .lowest = 1, .highest = 99},
//     };
//     fillBoundControls(dialog, rows, settings);
//     if (const DialogBinding<Settings>* refused = readBoundControls(dialog, rows, settings, why)) ...
#pragma once

#include "support/system/DialogLayout.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zentyr {

template <class Settings>
struct DialogBinding
{
    int control;
    /// The control's label, for a template laid out in memory; null where a resource template gives it.
    const wchar_t* label = nullptr;
    bool Settings::* flag = nullptr;
    /// A radio button, checked while the flag is `radioValue`; choosing it sets the flag so.
    bool Settings::* radio = nullptr;
    bool radioValue = true;
    std::wstring Settings::* text = nullptr;
    std::uint16_t Settings::* number = nullptr;
    /// For a number: its name in a refusal, and its range.
    const wchar_t* name = nullptr;
    long lowest = 0;
    long highest = 0;
    /// The radio button that enables the control, or 0 for one always enabled; a disabled control is not read.
    int enabledBy = 0;
};

/// Whether a row's control is enabled by its radio button.
inline bool isEnabledByItsRadio(HWND dialog, int enabledBy)
{
    return !enabledBy || IsDlgButtonChecked(dialog, enabledBy) == BST_CHECKED;
}

/// Enables each control of `rows` that has a radio button as the button is checked.
template <class Settings, std::size_t count>
void enableBoundControls(HWND dialog, const DialogBinding<Settings> (&rows)[count])
{
    for (const DialogBinding<Settings>& row : rows) {
        if (row.enabledBy)
            EnableWindow(GetDlgItem(dialog, row.control), isEnabledByItsRadio(dialog, row.enabledBy));
    }
}

/// Shows `settings` in the controls of `rows`, and enables each as its radio button says.
template <class Settings, std::size_t count>
void fillBoundControls(HWND dialog, const DialogBinding<Settings> (&rows)[count], const Settings& settings)
{
    for (const DialogBinding<Settings>& row : rows) {
        if (row.flag)
            CheckDlgButton(dialog, row.control, settings.*row.flag ? BST_CHECKED : BST_UNCHECKED);
        else if (row.radio)
            CheckDlgButton(dialog, row.control, settings.*row.radio == row.radioValue ? BST_CHECKED : BST_UNCHECKED);
        else if (row.text)
            SetDlgItemTextW(dialog, row.control, (settings.*row.text).c_str());
        else if (row.number)
            SetDlgItemInt(dialog, row.control, settings.*row.number, FALSE);
    }
    enableBoundControls(dialog, rows);
}

/// Reads the enabled controls of `rows` into `settings`. A number that is not whole or is outside its range (the
/// highest as `highestOf` gives it for the row) is refused: the row is given back with the reason in `why`, and
/// `settings` may hold the rows read before it.
template <class Settings, std::size_t count, class HighestOf>
const DialogBinding<Settings>* readBoundControls(HWND dialog, const DialogBinding<Settings> (&rows)[count],
                                                 Settings& settings, std::wstring& why, HighestOf highestOf)
{
    for (const DialogBinding<Settings>& row : rows) {
        if (!isEnabledByItsRadio(dialog, row.enabledBy))
            continue;
        if (row.flag) {
            settings.*row.flag = IsDlgButtonChecked(dialog, row.control) == BST_CHECKED;
        } else if (row.radio) {
            if (IsDlgButtonChecked(dialog, row.control) == BST_CHECKED)
                settings.*row.radio = row.radioValue;
        } else if (row.text) {
            settings.*row.text = itemText(dialog, row.control);
        } else if (row.number) {
            const long highest = highestOf(row);
            long value = 0;
            if (!readWholeNumber(dialog, row.control, value) || value < row.lowest || value > highest) {
                why = std::wstring(row.name) + L" must be a whole number from " + std::to_wstring(row.lowest) +
                      L" to " + std::to_wstring(highest) + L".";
                return &row;
            }
            settings.*row.number = static_cast<std::uint16_t>(value);
        }
    }
    return nullptr;
}

template <class Settings, std::size_t count>
const DialogBinding<Settings>* readBoundControls(HWND dialog, const DialogBinding<Settings> (&rows)[count],
                                                 Settings& settings, std::wstring& why)
{
    return readBoundControls(dialog, rows, settings, why,
                             [](const DialogBinding<Settings>& row) { return row.highest; });
}

} // namespace zentyr
