/*
 * Puts one text into a resizable dialog's edit and takes it back through the data exchange. The
 * read-only form keeps the edit but shades it, hides OK and turns Cancel into a close button.
 */
#include "ui/formula-expert/VCustomFunctionHelpTextDialog.h"

#include "framework/ResourceStrings.h"
#include "support/strings/StringTable.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/formula-expert/FormulaExpertIds.h"
#include "ui/formula-expert/FormulaExpertText.h"
#include "ui/formula-expert/ShadeColour.h"

namespace zentyr::ui {

VCustomFunctionHelpTextDialog::VCustomFunctionHelpTextDialog(std::wstring functionName, std::wstring helpText,
                                                             bool editable, HWND parent)
    : CSResizeDialog(helpTextTemplate, parent),
      m_functionName(std::move(functionName)),
      m_helpText(std::move(helpText)),
      m_editable(editable),
      m_shade(CreateSolidBrush(shadeColour()))
{}

BOOL VCustomFunctionHelpTextDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    addControl(helpTextEdit, {1, 1, 0, 0});
    addControl(IDCANCEL, {0, 0, 1, 1});
    addControl(57670, {0, 0, 1, 1});
    if (m_editable)
        addControl(IDOK, {0, 0, 1, 1});
    // Read-only rather than disabled, so that a long text can still be scrolled, selected and
    // copied.
    SendDlgItemMessageW(handle(), helpTextEdit, EM_SETREADONLY, !m_editable, 0);
    SetWindowTextW(handle(), formatMessageText(FormulaExpertText::helpTextCaption, m_functionName).c_str());
    if (!m_editable) {
        ShowWindow(GetDlgItem(handle(), IDOK), SW_HIDE);
        SetDlgItemTextW(handle(), IDCANCEL, loadString(FormulaExpertText::close).c_str());
    }
    return TRUE;
}

Status VCustomFunctionHelpTextDialog::doDataExchange(DataExchange& exchange)
{
    // m_helpText serves both directions, so helpText() returns the edited text only once a saving
    // exchange has run.
    return exchangeText(exchange, helpTextEdit, m_helpText);
}

bool VCustomFunctionHelpTextDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Windows asks for a read-only edit's colours with WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT.
    if (message == WM_CTLCOLORSTATIC && !m_editable &&
        reinterpret_cast<HWND>(lParam) == GetDlgItem(handle(), helpTextEdit)) {
        SetBkColor(reinterpret_cast<HDC>(wParam), shadeColour());
        // The system does not delete this brush, so the dialog owns it for its lifetime.
        result = reinterpret_cast<LRESULT>(m_shade.get());
        return true;
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
