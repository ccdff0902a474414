// The options dialog of a module whose template is one of its resources and whose controls are all rows of
// DialogBinding (support/system/DialogBindings.h), over plain settings that the module turns into its option block.
// A number that its row refuses, or a control that the dialog's own check names, keeps the dialog open with that
// control selected, and the system's warning sounds.
//
//     constexpr DialogBinding<PageRange> rows[] = {
//         {.control = allPagesRadio, .radio = &PageRange::hasRange, .radioValue = false},
//         {.control = firstPageEdit, .number = &PageRange::first, .lowest = 1, .highest = 65535,
//          .enabledBy = pagesRadio},
//     };
//     const OptionsAnswer answer = runBoundOptionsDialog(parent, pageRangeDialog, L"Options", rows, nullptr, range,
//     error);
#pragma once

#include "companions/export/common/FormatModule.h"
#include "support/system/DialogBindings.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <type_traits>

namespace zentyr {

namespace boundOptionsDialog {

template <class Settings, std::size_t count>
struct State
{
    const wchar_t* title;
    const DialogBinding<Settings> (&rows)[count];
    int (*check)(const Settings&);
    Settings settings;
};

inline void refuse(HWND dialog, int control)
{
    MessageBeep(MB_ICONWARNING);
    const HWND item = GetDlgItem(dialog, control);
    SetFocus(item);
    SendMessageW(item, EM_SETSEL, 0, -1);
}

template <class Settings, std::size_t count>
INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    using Bound = State<Settings, count>;
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto& state = *reinterpret_cast<const Bound*>(lParam);
        SetWindowTextW(dialog, state.title);
        fillBoundControls(dialog, state.rows, state.settings);
        return TRUE;
    }
    auto* state = reinterpret_cast<Bound*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message != WM_COMMAND || !state)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: {
        Settings chosen = state->settings;
        std::wstring why;
        if (const DialogBinding<Settings>* refused = readBoundControls(dialog, state->rows, chosen, why)) {
            refuse(dialog, refused->control);
            return TRUE;
        }
        if (const int control = state->check ? state->check(chosen) : 0) {
            refuse(dialog, control);
            return TRUE;
        }
        state->settings = chosen;
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    default:
        if (HIWORD(wParam) == BN_CLICKED)
            enableBoundControls(dialog, state->rows);
        return FALSE;
    }
}

} // namespace boundOptionsDialog

/// Shows the dialog of template `templateId` of the module that holds the caller, over `parent`, with the title given,
/// on `settings`. OK leaves the choice in `settings`: chosen; cancel leaves them as they were: cancelled. `check`, when
/// given, names the control at fault in settings that every row takes, or answers 0.
template <class Settings, std::size_t count>
OptionsAnswer
runBoundOptionsDialog(HWND parent, int templateId, const wchar_t* title, const DialogBinding<Settings> (&rows)[count],
                      int (*check)(const std::type_identity_t<Settings>&), Settings& settings, std::wstring& error)
{
    boundOptionsDialog::State<Settings, count> state{title, rows, check, settings};
    const DLGPROC procedure = &boundOptionsDialog::procedure<Settings, count>;
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(procedure), &module);
    const INT_PTR answer =
        DialogBoxParamW(module, MAKEINTRESOURCEW(templateId), parent, procedure, reinterpret_cast<LPARAM>(&state));
    const OptionsAnswer chosen = optionsAnswerOf(answer, L"The options dialog", error);
    if (chosen == OptionsAnswer::chosen)
        settings = state.settings;
    return chosen;
}

} // namespace zentyr
