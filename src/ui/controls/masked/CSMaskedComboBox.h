// A combo box whose typing follows an edit mask: the engine (CSEditMask) works on the combo box's edit child, which an
// embedded CSMaskedComboEdit subclasses so that its keys and clicks reach the engine. Setting the text first selects
// the first list entry that starts with it. The combo box is read-only exactly when its edit child is.
//
// The owner may send `reformatMessage`: the veto callback, when set, is asked with its two arguments (0 refuses, and
// the message answers -1); otherwise the current text is set again through the mask.
#pragma once

#include "ui/controls/masked/EditWindowMask.h"
#include "ui/window/Window.h"

namespace zentyr::ui {

inline constexpr UINT reformatMessage = WM_USER + 100;

class CSMaskedComboBox;

/// Passes the edit child's messages to its combo box's engine.
class CSMaskedComboEdit final : public Window
{
public:
    explicit CSMaskedComboEdit(EditWindowMask& engine) : m_engine(engine) {}

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    EditWindowMask& m_engine;
};

class CSMaskedComboBox : public Window, public EditWindowMask
{
public:
    using ReformatVeto = LRESULT (*)(void* first, void* second);

    CSMaskedComboBox() : m_edit(*this) {}

    void setReformatVeto(ReformatVeto veto, void* first, void* second);
    /// Makes the edit child read-only, or editable again.
    virtual void setReadOnly(bool readOnly);

protected:
    void afterSubclass() override;
    void afterLastMessage() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void setWindowText(const std::wstring& text) override;

private:
    CSMaskedComboEdit m_edit;
    ReformatVeto m_veto = nullptr;
    void* m_vetoFirst = nullptr;
    void* m_vetoSecond = nullptr;
};

} // namespace zentyr::ui
