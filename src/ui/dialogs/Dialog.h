// A dialog box from a template, run modally or left open beside its owner.
//
// The template is a dialog resource of the resource module, named by its id, or a template in memory that the caller
// keeps alive while the window exists. The dialog's window is bound to the object from its WM_INITDIALOG on, so
// everything that the window gets passes through `handleMessage` before the system's dialog procedure.
//
//     class NameDialog : public Dialog {
//         Status doDataExchange(DataExchange& exchange) override { return exchangeText(exchange, nameId, name); }
//     public:
//         std::wstring name;
//     };
//     if (dialog.doModal() == IDOK) use(dialog.name);
//
// `doModal` disables the owner's top window and runs the layer's modal loop (pre-translation, idle updates); OK
// saves and checks the data first, and a bad field keeps the dialog open with its message and the focus on it.
// `create` opens the dialog modeless; the host's loop should then pass its messages through `preTranslateMessage`
// (MessageLoop.h) so that keyboard navigation works.
#pragma once

#include "ui/window/Window.h"

#include <windows.h>

namespace zentyr::ui {

class DataExchange;

class Dialog : public Window
{
public:
    Dialog(unsigned templateId, HWND parent);
    /// A template in memory, which the caller keeps while the window exists.
    Dialog(const DLGTEMPLATE* dialogTemplate, HWND parent);

    /// IDOK, IDCANCEL or the result given to `endDialog`; -1 when the window could not be made.
    INT_PTR doModal();
    /// Opens the dialog modeless with `parent` (which may be replaced first by `setParent`).
    Status create(HWND parent);

    /// Ends a modal dialog with this result; a modeless one is hidden.
    void endDialog(INT_PTR result);

    /// Fills the controls, or with `saving` reads and checks them. False when a field failed; the focus is then on it.
    bool updateData(bool saving);

    unsigned templateId() const { return m_templateId; }
    HWND parentWindow() const { return m_parent; }
    bool isModal() const { return m_modal; }
    bool preTranslateMessage(MSG& message) override;
    bool isPreTranslateStop() const override { return true; }

protected:
    /// Fills the controls from the data; TRUE lets the system put the focus on the first control.
    virtual BOOL onInitDialog();
    /// Saves and checks the data, then ends the dialog with IDOK.
    virtual void onOK();
    virtual void onCancel();
    /// Exchanges each field in the direction of `exchange`; the first failure ends the exchange.
    virtual Status doDataExchange(DataExchange& exchange);

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    /// The parent for the next `create` or `doModal`.
    void setParent(HWND parent) { m_parent = parent; }

private:
    static INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    const DLGTEMPLATE* findTemplate() const;
    HWND createWindow(HWND parent);

    unsigned m_templateId = 0;
    const DLGTEMPLATE* m_template = nullptr;
    HWND m_parent = nullptr;
    bool m_modal = false;
    bool m_running = false;
    INT_PTR m_result = -1;
};

/// Hands a control's WM_COMMAND notification, other than OK's and Cancel's, to `handler` (id, notification code), and
/// answers it; false for any other message, which then goes on to the dialog's own handling.
template <class Handler>
bool dispatchControlCommand(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, Handler&& handler)
{
    const int id = LOWORD(wParam);
    if (message != WM_COMMAND || !lParam || id == IDOK || id == IDCANCEL)
        return false;
    handler(id, static_cast<int>(HIWORD(wParam)));
    result = 0;
    return true;
}

/// The top-level window that a dialog owned by `window` disables: the window's root, or null.
HWND topLevelOwner(HWND window);

/// What the result of `doModal` tells its caller: Status::ok for IDOK, Status::userCancelled for any other button,
/// and windowNotCreated, recorded as an error, when there was no window to show: that is a failure, never a cancel.
Status modalAnswer(INT_PTR result);

/// For a dialog that another dialog opens: whether the user pressed OK. A window that could not be made is shown to
/// the user over `owner`, where a cancel is not.
bool userAccepted(INT_PTR result, HWND owner);

} // namespace zentyr::ui
