// The object behind one of the system's common dialogs (print, print setup, colour).
//
// The system makes and runs the dialog itself; its hook procedure, which the dialog's structure names with this object
// as its custom data, binds the object to the dialog's window at WM_INITDIALOG, after the system's own set-up. From
// then on `handleMessage` sees each message first and `defaultProcessing` is the system's handling, so a derived
// dialog adds to the system's dialog as a dialog of ours adds to a template. The binding ends with the window.
//
//     PRINTDLGW print{...};
//     print.Flags |= PD_ENABLEPRINTHOOK;
//     print.lpfnPrintHook = &CommonDialogWindow::hookProcedure<PRINTDLGW>;
//     print.lCustData = reinterpret_cast<LPARAM>(&dialog);
#pragma once

#include "ui/window/Window.h"

#include <windows.h>

namespace zentyr::ui {

class CommonDialogWindow : public Window
{
public:
    bool isPreTranslateStop() const override { return true; }

    /// The hook of a common dialog whose structure (`Structure`) carries the object in `lCustData`.
    template <class Structure>
    static UINT_PTR CALLBACK hookProcedure(HWND window, UINT message, WPARAM, LPARAM lParam)
    {
        if (message != WM_INITDIALOG || !lParam)
            return 0;
        auto* dialog = reinterpret_cast<CommonDialogWindow*>(reinterpret_cast<const Structure*>(lParam)->lCustData);
        return dialog ? dialog->start(window) : TRUE;
    }

protected:
    /// After the system has set the dialog up. TRUE lets the system put the focus where it would.
    virtual BOOL onInitDialog() { return TRUE; }

    /// What a run of the system's dialog that answered `accepted` gives `doModal`'s caller: IDOK, IDCANCEL, or -1
    /// when the dialog was never shown or the system says why it failed. The system ends a dialog that it could not
    /// make as it ends a cancelled one, so a cancel is only a cancel when a window was there to cancel.
    INT_PTR answerOf(BOOL accepted);

private:
    BOOL start(HWND window);

    bool m_shown = false; ///< Since the last answerOf: the system's dialog reached its hook.
};

} // namespace zentyr::ui
