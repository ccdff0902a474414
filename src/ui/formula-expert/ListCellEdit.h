// The edit that a dialog lays over one cell of a report-style list view, so that the user can change the cell's text
// in place. The dialog opens it over a cell, and ends it when the edit loses the focus, or at Enter, which keeps the
// text, or Escape, which drops it; the dialog then decides what the kept text changes.
//
//     ListCellEdit cells(dialog, listId, editId);
//     cells.begin(row, column);
//     if (const std::optional<std::wstring> text = cells.end(true)) store(cells.row(), cells.column(), *text);
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace zentyr::ui {

class ListCellEdit
{
public:
    /// The edit is a hidden control of the dialog's template.
    ListCellEdit(int listId, int editId) : m_listId(listId), m_editId(editId) {}

    void attach(HWND dialog) { m_dialog = dialog; }
    bool isOpen() const { return m_open; }
    int row() const { return m_row; }
    int column() const { return m_column; }

    /// Shows the edit over the cell with the cell's text, all of it selected, and gives it the focus.
    void begin(int row, int column);
    /// Hides the edit and gives the list the focus; the edit's text, put into the cell, when `keep` is set and the
    /// edit was open.
    std::optional<std::wstring> end(bool keep);
    /// Enter or Escape pressed in the open edit ends it; false for every other message.
    bool endsAtKey(const MSG& message, bool& keep) const;

private:
    HWND m_dialog = nullptr;
    int m_listId;
    int m_editId;
    bool m_open = false;
    int m_row = -1;
    int m_column = -1;
};

} // namespace zentyr::ui
