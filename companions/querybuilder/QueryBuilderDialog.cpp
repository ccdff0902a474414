/*
 * Asks the user for the SQL of a command in a modal dialog. askForCommand keeps a DialogState on
 * its stack and passes its address as the dialog's creation parameter; dialogProcedure stores that
 * address in the window at WM_INITDIALOG and reads it back at later messages. The SQL travels back
 * in the state, and the dialog's result tells whether to use it.
 */
#include "companions/querybuilder/QueryBuilderDialog.h"

#include "companions/querybuilder/QueryBuilderIds.h"
#include "framework/ResourceStrings.h"

namespace zentyr::querybuilder {
namespace {

struct DialogState
{
    // Borrowed from the caller of askForCommand, which does not return before the dialog has
    // ended.
    const CommandRequest* request;
    std::wstring chosen;
};

std::wstring textOf(HWND dialog, int id)
{
    // The length leaves out the closing null, while GetDlgItemTextW counts it: for "SELECT 1" the
    // string holds 8 characters and the call is told 9, so the null falls on the string's own
    // terminator.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(GetDlgItem(dialog, id))), L'\0');
    GetDlgItemTextW(dialog, id, text.data(), static_cast<int>(text.size() + 1));
    return text;
}

/// A command needs a text.
void enableOk(HWND dialog)
{
    EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLengthW(GetDlgItem(dialog, queryBuilderSqlEdit)) > 0);
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored it; a message that comes earlier, such as WM_SETFONT,
    // falls to the default case, which does not touch it.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, queryBuilderProviderText, state->request->provider.c_str());
        SetDlgItemTextW(dialog, queryBuilderConnectionText, state->request->connectionText.c_str());
        SetDlgItemTextW(dialog, queryBuilderSqlEdit, state->request->text.c_str());
        enableOk(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case queryBuilderSqlEdit:
            if (HIWORD(wParam) == EN_CHANGE)
                enableOk(dialog);
            return TRUE;
        case IDOK:
            state->chosen = textOf(dialog, queryBuilderSqlEdit);
            if (!state->chosen.empty())
                EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

} // namespace

std::optional<std::wstring> askForCommand(HWND owner, const CommandRequest& request)
{
    DialogState state{&request, {}};
    const INT_PTR answer = DialogBoxParamW(thisModule(), MAKEINTRESOURCEW(queryBuilderDialog), owner, dialogProcedure,
                                           reinterpret_cast<LPARAM>(&state));
    // DialogBoxParamW gives 0 or -1 when it cannot show the dialog, and that counts as cancelled
    // too.
    if (answer != IDOK)
        return std::nullopt;
    return state.chosen;
}

} // namespace zentyr::querybuilder
