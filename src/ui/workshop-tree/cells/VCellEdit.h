// The in-place editor of a text cell of a VCellListCtrl: an edit control over the cell. Enter or F2 ends the edit and
// Escape cancels it, each by giving the focus back to the list; losing the focus reports the text (the old one when
// cancelled) to the list's parent as LVN_ENDLABELEDITW with the row and the column.
//
//     VCellEdit editor;                          // made as a child of the list
//     editor.beginEdit(oldText, typedText, row, column);
#pragma once

#include "ui/window/Window.h"

#include <string>

namespace zentyr::ui {

/// What an in-place editor tells the list's parent when its edit ends.
void reportCellEditEnd(HWND editor, int row, int column, const std::wstring& text, LPARAM parameter);

class VCellEdit : public Window
{
public:
    /// An edit started by a typed character shows it with the caret after it.
    void beginEdit(std::wstring oldText, const std::wstring& initialText, int row, int column);
    bool isCancelled() const { return m_cancelled; }

    bool preTranslateMessage(MSG& message) override;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void endEdit(bool cancel);

    int m_row = 0;
    int m_column = 0;
    bool m_cancelled = false;
    std::wstring m_oldText;
};

} // namespace zentyr::ui
