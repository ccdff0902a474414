/*
 * Moves a cell's text into a dialog's edit control and back, with m_open, m_row and m_column
 * remembering the edit between begin and end. endsAtKey only recognises the closing keys and says
 * whether to keep the text; its caller must still call end.
 */
#include "ui/formula-expert/ListCellEdit.h"

#include <commctrl.h>

#include <vector>

namespace zentyr::ui {
namespace {

/// The edit covers its cell and a little more, so that the cell's grid lines do not show through it.
constexpr int editWiderBy = 3;
constexpr int editTallerBy = 2;

} // namespace

void ListCellEdit::begin(int row, int column)
{
    HWND list = GetDlgItem(m_dialog, m_listId);
    HWND edit = GetDlgItem(m_dialog, m_editId);
    RECT cell{};
    // LVIR_LABEL matters for column 0, where the bounds of the subitem would be those of the whole
    // row.
    ListView_GetSubItemRect(list, row, column, LVIR_LABEL, &cell);
    // The edit is a child of the dialog, so the rectangle, taken as two points, is moved from the
    // list's coordinates to the dialog's.
    MapWindowPoints(list, m_dialog, reinterpret_cast<POINT*>(&cell), 2);
    std::vector<wchar_t> text(1024, L'\0');
    ListView_GetItemText(list, row, column, text.data(), static_cast<int>(text.size()));
    SetWindowTextW(edit, text.data());
    SetWindowPos(edit, HWND_TOP, cell.left, cell.top, cell.right - cell.left + editWiderBy,
                 cell.bottom - cell.top + editTallerBy, SWP_SHOWWINDOW);
    m_open = true;
    m_row = row;
    m_column = column;
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

std::optional<std::wstring> ListCellEdit::end(bool keep)
{
    HWND edit = GetDlgItem(m_dialog, m_editId);
    if (!m_open || !IsWindowVisible(edit))
        return std::nullopt;
    // Cleared before the edit is hidden and the focus moves, so that an end called again from the
    // loss of focus returns at once.
    m_open = false;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    ShowWindow(edit, SW_HIDE);
    HWND list = GetDlgItem(m_dialog, m_listId);
    if (keep)
        ListView_SetItemText(list, m_row, m_column, text.data());
    InvalidateRect(list, nullptr, TRUE);
    SetFocus(list);
    if (!keep)
        return std::nullopt;
    return text;
}

bool ListCellEdit::endsAtKey(const MSG& message, bool& keep) const
{
    if (!m_open || message.hwnd != GetDlgItem(m_dialog, m_editId) || message.message != WM_KEYDOWN ||
        (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE))
        return false;
    keep = message.wParam == VK_RETURN;
    return true;
}

} // namespace zentyr::ui
