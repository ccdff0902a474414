// The mask engine's control operations over an edit window: the part that the masked edit and the masked combo box's
// edit child share. The owner binds the window; the engine then reads and writes it as the user types.
#pragma once

#include "ui/controls/masked/CSEditMask.h"

#include <windows.h>

namespace zentyr::ui {

class EditWindowMask : public CSEditMask
{
public:
    void setEditWindow(HWND edit) { m_edit = edit; }
    HWND editWindow() const { return m_edit; }

    /// Routes the edit window's keyboard, mouse, clipboard and dialog-code messages to the engine; true when it took
    /// one.
    bool routeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& defaultResult, LRESULT& result);

protected:
    bool hasWindow() const override { return m_edit != nullptr; }
    std::wstring windowText() const override;
    void setWindowText(const std::wstring& text) override;
    void getSelection(int& start, int& end) const override;
    void setSelection(int start, int end) override;
    bool isModified() const override;
    void setModified(bool modified) override;
    void setControlTextLimit(int limit) override;
    bool isEditable() const override;
    bool hasFocus() const override;
    void setPasswordStyle(bool on, wchar_t character) override;
    void beep() override;
    void moveFocus(bool previous) override;
    void copySelection() override;
    std::optional<std::wstring> clipboardText() override;

private:
    HWND m_edit = nullptr;
};

} // namespace zentyr::ui
