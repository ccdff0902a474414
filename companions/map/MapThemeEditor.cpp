/*
 * Runs a modal dialog on a copy of a theme and writes the copy back when the user confirms. Each
 * public function builds a layout in memory and passes it to the shared runner with the dialog
 * procedure that fills and reads its items. The runner hands the procedure a pointer to the copy,
 * which the procedure stores in the dialog when it is initialised and fetches again for later
 * messages. A table by theme type decides both which value the theme dialog shows and how the
 * typed text is checked, so the layout and the reading agree.
 */
#include "companions/map/MapThemeEditor.h"

#include "support/system/DialogLayout.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace zentyr::map {
namespace {

// The items below are placed to leave 7 units free at the right edge: 80 + 113 and 60 + 133 both
// end at 193 of 200.
constexpr short editorWidth = 200, editorHeight = 64;
/// The id of items that nothing asks for by id.
constexpr WORD unnamedItem = 0xFFFF;
// Both bounds are themselves allowed: 1 and 64 are taken, 0 and 65 refused.
constexpr long fewestRanges = 1, mostRanges = 64;
/// The size factor's property, as hosts set it.
constexpr int sizeFactor = 11;

/// What the theme's editor asks of one kind of theme.
enum class EditedValue { nothing, rangeCount, sizeFactor };

struct ThemeKindRow
{
    ThemeType type;
    const wchar_t* name;
    EditedValue edited;
};
// The first row doubles as the answer for a type that no row lists, so the order matters there.
constexpr ThemeKindRow themeKinds[] = {
    {ThemeType::ranged, L"Ranged", EditedValue::rangeCount},
    {ThemeType::barChart, L"Bar chart", EditedValue::sizeFactor},
    {ThemeType::pieChart, L"Pie chart", EditedValue::sizeFactor},
    {ThemeType::graduated, L"Graduated symbol", EditedValue::sizeFactor},
    {ThemeType::dotDensity, L"Dot density", EditedValue::nothing},
    {ThemeType::individual, L"Individual value", EditedValue::nothing},
};

const ThemeKindRow& rowOf(ThemeType type)
{
    for (const ThemeKindRow& row : themeKinds)
        if (row.type == type)
            return row;
    return themeKinds[0];
}

// Lives on the stack of runEditor and points at the edited copy, not at the caller's theme; it is
// valid while the modal call runs.
struct EditorState
{
    MapTheme* theme;
};

/// Reads a size factor above 0; false for anything else.
bool readFactor(HWND dialog, double& factor)
{
    const std::wstring text = itemText(dialog, ThemeEditorItem::value);
    wchar_t* end = nullptr;
    const double read = std::wcstod(text.c_str(), &end);
    // Blanks after the number are allowed, so "1.5 " reads as 1.5, while "1.5x" stops at the x and
    // is refused below.
    while (end && std::iswspace(*end))
        ++end;
    // Text without a number reads as 0 and fails the test against 0. That test is written as a
    // negation so that NaN, which compares false with everything, is refused too; the upper limit
    // also keeps out infinity.
    if (text.empty() || !end || *end != L'\0' || !(read > 0) || read > 1e6)
        return false;
    factor = read;
    return true;
}

/// Takes what the user typed into the theme; false, with the theme as it was, when it is not a value it can take.
bool takeThemeValue(HWND dialog, MapTheme& theme)
{
    switch (rowOf(theme.type).edited) {
    case EditedValue::nothing: return true;
    case EditedValue::rangeCount: {
        long count = 0;
        if (!readWholeNumber(dialog, ThemeEditorItem::value, count) || count < fewestRanges || count > mostRanges)
            return false;
        // The cast cannot lose anything, since the count has just been held to 1 to 64.
        theme.rangeCount = static_cast<int>(count);
        return true;
    }
    case EditedValue::sizeFactor: {
        double factor = 0;
        if (!readFactor(dialog, factor))
            return false;
        theme.sizes[sizeFactor] = factor;
        return true;
    }
    }
    // Reached only by a value outside the enumeration, as each named case returns.
    return false;
}

// The counterpart of takeThemeValue: both pick the value by the same table row, so what is shown
// is what will be read back. A kind with nothing to edit gives an empty text.
std::wstring shownValue(const MapTheme& theme)
{
    switch (rowOf(theme.type).edited) {
    case EditedValue::rangeCount: return std::to_wstring(theme.rangeCount);
    case EditedValue::sizeFactor: {
        wchar_t text[32]{};
        // The %g format drops trailing zeros, so a factor of 2.0 appears as "2" and 1.50 as "1.5".
        std::swprintf(text, std::size(text), L"%g", theme.size(sizeFactor));
        return text;
    }
    case EditedValue::nothing: break;
    }
    return {};
}

/// A value that cannot be taken keeps the dialog open, with the value selected to be typed again.
void refuseValue(HWND dialog, int id)
{
    MessageBeep(MB_ICONWARNING);
    const HWND item = GetDlgItem(dialog, id);
    SetFocus(item);
    // The range 0 to -1 selects the whole text of an edit control, so the next key typed replaces
    // it.
    SendMessageW(item, EM_SETSEL, 0, -1);
}

INT_PTR CALLBACK themeEditorProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer, as a dialog gets some messages before that
    // one.
    auto* state = reinterpret_cast<EditorState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<EditorState*>(lParam);
        // For a kind with nothing to edit the item does not exist, and the call fails without
        // effect.
        SetDlgItemTextW(dialog, ThemeEditorItem::value, shownValue(*state->theme).c_str());
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // The dialog ends only if the value was taken; a kind with nothing to edit passes at
            // once.
            if (state && takeThemeValue(dialog, *state->theme))
                EndDialog(dialog, IDOK);
            else
                refuseValue(dialog, ThemeEditorItem::value);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        }
        break;
    }
    return FALSE;
}

// Unlike the theme's procedure it refuses nothing: any texts, empty ones included, are taken on
// OK.
INT_PTR CALLBACK legendEditorProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<EditorState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<EditorState*>(lParam);
        SetDlgItemTextW(dialog, ThemeEditorItem::legendTitle, state->theme->legendTitle.c_str());
        SetDlgItemTextW(dialog, ThemeEditorItem::legendSubtitle, state->theme->legendSubtitle.c_str());
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (state) {
                state->theme->legendTitle = itemText(dialog, ThemeEditorItem::legendTitle);
                state->theme->legendSubtitle = itemText(dialog, ThemeEditorItem::legendSubtitle);
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        }
        break;
    }
    return FALSE;
}

constexpr DWORD labelStyle = SS_LEFT;
constexpr DWORD editStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

/// Runs an editor on a copy of the theme, that replaces it only when the user confirmed.
bool runEditor(HWND owner, DialogLayout& layout, DLGPROC procedure, MapTheme& theme)
{
    MapTheme edited = theme;
    EditorState state{&edited};
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), owner, procedure,
                                                   reinterpret_cast<LPARAM>(&state));
    // Cancelling and a dialog that could not be created (-1) both end here, with the caller's
    // theme untouched.
    if (answer != IDOK)
        return false;
    theme = std::move(edited);
    return true;
}

} // namespace

bool runThemeEditor(HWND owner, MapTheme& theme)
{
    const ThemeKindRow& row = rowOf(theme.type);
    DialogLayout layout(L"Theme", editorWidth, editorHeight);
    const std::wstring kind = std::wstring(row.name) + L" theme";
    layout.item(DialogItemClass::label, kind, unnamedItem, labelStyle, 7, 7, 186, 10);
    // The edit item is laid out under the same condition that takeThemeValue uses to decide
    // whether to read it.
    if (row.edited != EditedValue::nothing) {
        const wchar_t* label = row.edited == EditedValue::rangeCount ? L"Number of ranges:" : L"Size factor:";
        layout.item(DialogItemClass::label, label, unnamedItem, labelStyle, 7, 22, 70, 10);
        layout.item(DialogItemClass::edit, L"", ThemeEditorItem::value, editStyle, 80, 20, 113, 12);
    }
    layout.okAndCancel(editorWidth, editorHeight);
    return runEditor(owner, layout, themeEditorProcedure, theme);
}

bool runLegendEditor(HWND owner, MapTheme& theme)
{
    constexpr short height = 70;
    DialogLayout layout(L"Legend", editorWidth, height);
    layout.item(DialogItemClass::label, L"Title:", unnamedItem, labelStyle, 7, 9, 50, 10);
    layout.item(DialogItemClass::edit, L"", ThemeEditorItem::legendTitle, editStyle, 60, 7, 133, 12);
    layout.item(DialogItemClass::label, L"Subtitle:", unnamedItem, labelStyle, 7, 25, 50, 10);
    layout.item(DialogItemClass::edit, L"", ThemeEditorItem::legendSubtitle, editStyle, 60, 23, 133, 12);
    layout.okAndCancel(editorWidth, height);
    return runEditor(owner, layout, legendEditorProcedure, theme);
}

} // namespace zentyr::map
