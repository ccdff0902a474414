#include "companions/export/common/OptionDialog.h"

namespace zentyr {
namespace {

struct DialogState
{
    const std::wstring* title = nullptr;
    std::span<const OptionRow> rows;
    OptionCheck check = nullptr;
    std::vector<std::byte> block;
};

void setField(std::vector<std::byte>& block, std::size_t offset, std::uint32_t value)
{
    if (offset + sizeof value <= block.size())
        std::memcpy(block.data() + offset, &value, sizeof value);
}

bool isChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void updateEnabled(HWND dialog, const DialogState& state)
{
    for (const OptionRow& row : state.rows)
        if (row.enabledBy)
            EnableWindow(GetDlgItem(dialog, row.id), isChecked(dialog, row.enabledBy));
}

void load(HWND dialog, const DialogState& state)
{
    for (const OptionRow& row : state.rows) {
        const std::uint32_t value = optionField(state.block, row.offset);
        switch (row.control) {
        case OptionControl::check:
        case OptionControl::radioWhenSet: CheckDlgButton(dialog, row.id, value ? BST_CHECKED : BST_UNCHECKED); break;
        case OptionControl::radioWhenClear: CheckDlgButton(dialog, row.id, value ? BST_UNCHECKED : BST_CHECKED); break;
        case OptionControl::wholeNumber: SetDlgItemInt(dialog, row.id, value, FALSE); break;
        }
    }
    updateEnabled(dialog, state);
}

// Reads the controls into the block; the id of a control whose number is refused, or 0.
int read(HWND dialog, DialogState& state)
{
    for (const OptionRow& row : state.rows) {
        switch (row.control) {
        case OptionControl::check:
        case OptionControl::radioWhenSet:
            if (row.control == OptionControl::check || isChecked(dialog, row.id))
                setField(state.block, row.offset, isChecked(dialog, row.id) ? 1 : 0);
            break;
        case OptionControl::radioWhenClear:
            if (isChecked(dialog, row.id))
                setField(state.block, row.offset, 0);
            break;
        case OptionControl::wholeNumber: {
            if (!IsWindowEnabled(GetDlgItem(dialog, row.id)))
                break;
            BOOL translated = FALSE;
            const UINT value = GetDlgItemInt(dialog, row.id, &translated, FALSE);
            if (!translated || value < row.least || value > row.most)
                return row.id;
            setField(state.block, row.offset, value);
            break;
        }
        }
    }
    return state.check ? state.check(state.block) : 0;
}

void refuse(HWND dialog, int id)
{
    MessageBeep(MB_ICONWARNING);
    const HWND control = GetDlgItem(dialog, id);
    SetFocus(control);
    SendMessageW(control, EM_SETSEL, 0, -1);
}

INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, state->title->c_str());
        load(dialog, *state);
        return TRUE;
    case WM_COMMAND:
        if (!state)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK: {
            const std::vector<std::byte> before = state->block;
            if (const int refused = read(dialog, *state)) {
                state->block = before;
                refuse(dialog, refused);
                return TRUE;
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default:
            if (HIWORD(wParam) == BN_CLICKED)
                updateEnabled(dialog, *state);
            return FALSE;
        }
    default: return FALSE;
    }
}

HINSTANCE thisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

} // namespace

ExportResult runOptionDialog(HWND parent, int templateId, const std::wstring& title, std::span<const OptionRow> rows,
                             OptionCheck check, std::vector<std::byte>& block, std::wstring& error)
{
    DialogState state{&title, rows, check, block};
    const INT_PTR answer = DialogBoxParamW(thisModule(), MAKEINTRESOURCEW(templateId), parent, &dialogProcedure,
                                           reinterpret_cast<LPARAM>(&state));
    if (answer == IDOK) {
        block = std::move(state.block);
        return ExportResult::ok;
    }
    if (answer == IDCANCEL)
        return ExportResult::cancelled;
    error = L"The options dialog could not be shown.";
    return static_cast<ExportResult>(guardedFailure);
}

} // namespace zentyr
