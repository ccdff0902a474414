// Shows, and where allowed edits, the help text of a custom function. The Custom Function Properties dialog opens it
// and keeps the text when it ends with OK.
//
//     VCustomFunctionHelpTextDialog help(L"Net", shownHelpText, editable, parent);
//     if (help.doModal() == IDOK) shownHelpText = help.helpText();
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/CSResizeDialog.h"

#include <string>

namespace zentyr::ui {

class VCustomFunctionHelpTextDialog final : public CSResizeDialog
{
public:
    /// The text in its shown form, with "\r\n" between lines.
    VCustomFunctionHelpTextDialog(std::wstring functionName, std::wstring helpText, bool editable, HWND parent);

    const std::wstring& helpText() const { return m_helpText; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::wstring m_functionName;
    std::wstring m_helpText;
    bool m_editable;
    BrushHandle m_shade;
};

} // namespace zentyr::ui
