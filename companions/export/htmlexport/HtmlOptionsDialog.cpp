/*
 * Runs the modal options dialog. askHtmlOptions() passes the address of a DialogState to the
 * dialog procedure, which stores it in the window, fills the controls from the settings and, at
 * OK, reads them into a copy. Only a copy that refusalOf() accepts replaces the caller's settings,
 * so Cancel or a refused OK leaves them as they were.
 */
#include "companions/export/htmlexport/HtmlOptionsDialog.h"

#include "companions/export/htmlexport/HtmlOptionsIds.h"
#include "companions/export/htmlexport/HtmlPageFiles.h"
#include "support/system/DialogBindings.h"

namespace zentyr {
namespace {

constexpr DialogBinding<HtmlExportSettings> htmlOptionRows[] = {
    {.control = htmlFileNameEdit, .text = &HtmlExportSettings::fileName},
    {.control = htmlSeparatedPagesCheck, .flag = &HtmlExportSettings::separatedPages},
    {.control = htmlPageNavigatorCheck, .flag = &HtmlExportSettings::pageNavigator},
};

// The longest file name that the edit takes, in characters.
constexpr WPARAM longestName = 1024;

// Lives on the stack of askHtmlOptions(), which DialogBoxParamW holds until the dialog closes, so
// the stored pointer stays valid.
struct DialogState
{
    HtmlExportSettings& settings;
};

void load(HWND dialog, const HtmlExportSettings& settings)
{
    fillBoundControls(dialog, htmlOptionRows, settings);
    // The limit binds what the user types; it does not shorten text already in the control.
    SendDlgItemMessageW(dialog, htmlFileNameEdit, EM_LIMITTEXT, longestName, 0);
}

HtmlExportSettings read(HWND dialog, HtmlExportSettings settings)
{
    // The rows hold no number, so none is refused.
    std::wstring why;
    readBoundControls(dialog, htmlOptionRows, settings, why);
    return settings;
}

/// Why the chosen settings cannot export, or nothing.
std::wstring refusalOf(const HtmlExportSettings& chosen)
{
    if (!chosen.separatedPages)
        return {};
    if (chosen.fileName.empty())
        return separatedPagesNeedAName;
    std::wstring full, error;
    return HtmlPageFiles::checkedName(chosen.fileName, full, error) ? std::wstring() : error;
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        load(dialog, reinterpret_cast<DialogState*>(lParam)->settings);
        return TRUE;
    }
    // Some messages arrive before WM_INITDIALOG has stored the state, so the pointer can still be
    // null.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message != WM_COMMAND || !state)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: {
        const HtmlExportSettings chosen = read(dialog, state->settings);
        if (const std::wstring refusal = refusalOf(chosen); !refusal.empty()) {
            SetDlgItemTextW(dialog, htmlOptionsMessageText, refusal.c_str());
            // WM_NEXTDLGCTL moves the focus through the dialog manager, which keeps the default
            // button in step; SetFocus alone would not.
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, htmlFileNameEdit)), TRUE);
            return TRUE;
        }
        state->settings = chosen;
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    default: return FALSE;
    }
}

HINSTANCE thisModule()
{
    // The template is looked up in the module that holds this code, which need not be the
    // program's own file, so the module is found by a function's address. The reference count
    // stays unchanged, so nothing has to be freed.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&dialogProcedure), &module);
    return module;
}

} // namespace

OptionsAnswer askHtmlOptions(HWND parent, HtmlExportSettings& settings, std::wstring& error)
{
    DialogState state{settings};
    const INT_PTR answer = DialogBoxParamW(thisModule(), MAKEINTRESOURCEW(htmlOptionsTemplate), parent,
                                           &dialogProcedure, reinterpret_cast<LPARAM>(&state));
    return optionsAnswerOf(answer, L"The HTML options dialog", error);
}

} // namespace zentyr
