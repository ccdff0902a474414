#include "ui/dialogs/Dialog.h"

#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/window/MessageLoop.h"

namespace zentyr::ui {

HWND topLevelOwner(HWND window)
{
    return window ? GetAncestor(window, GA_ROOT) : nullptr;
}

Dialog::Dialog(unsigned templateId, HWND parent) : m_templateId(templateId), m_parent(parent) {}

Dialog::Dialog(const DLGTEMPLATE* dialogTemplate, HWND parent) : m_template(dialogTemplate), m_parent(parent) {}

const DLGTEMPLATE* Dialog::findTemplate() const
{
    if (m_template)
        return m_template;
    HMODULE module = resourceModule();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(m_templateId), MAKEINTRESOURCEW(5)); // RT_DIALOG
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

HWND Dialog::createWindow(HWND parent)
{
    const DLGTEMPLATE* dialogTemplate = findTemplate();
    if (!dialogTemplate || handle())
        return nullptr;
    return CreateDialogIndirectParamW(resourceModule(), dialogTemplate, parent, &Dialog::dialogProcedure,
                                      reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK Dialog::dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE; // bound dialogs see their messages in Window's procedure, before this one
    auto* dialog = reinterpret_cast<Dialog*>(lParam);
    if (!dialog || failed(dialog->subclass(window)))
        return TRUE;
    bool handled = false;
    LRESULT result = dialog->dispatch(window, message, wParam, lParam, handled);
    return handled ? result : TRUE;
}

INT_PTR Dialog::doModal()
{
    m_modal = true;
    m_result = -1;
    HWND owner = topLevelOwner(m_parent);
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    m_running = true;
    m_ownsWindow = true;
    HWND window = createWindow(m_parent);
    // A modal dialog shows whether or not its template says so, as the system's own modal dialogs do.
    if (window && m_running && !IsWindowVisible(window))
        ShowWindow(window, SW_SHOWNORMAL);
    if (window && m_running)
        runModalLoop(window, [this, window] { return m_running && IsWindow(window); });
    m_running = false;
    // The owner must be enabled before the dialog goes, or the system activates another program's window.
    if (disableOwner)
        EnableWindow(owner, TRUE);
    if (owner && window && GetActiveWindow() == window)
        SetActiveWindow(owner);
    destroyWindow();
    m_modal = false;
    return window ? m_result : -1;
}

Status Dialog::create(HWND parent)
{
    m_parent = parent;
    m_modal = false;
    m_ownsWindow = true;
    return createWindow(parent) ? Status::ok : windowNotCreated;
}

void Dialog::endDialog(INT_PTR result)
{
    m_result = result;
    if (m_modal)
        m_running = false;
    else if (handle())
        ShowWindow(handle(), SW_HIDE);
}

bool Dialog::updateData(bool saving)
{
    DataExchange exchange(*this, saving);
    return succeeded(doDataExchange(exchange));
}

BOOL Dialog::onInitDialog()
{
    static_cast<void>(updateData(false));
    return TRUE;
}

void Dialog::onOK()
{
    if (updateData(true))
        endDialog(IDOK);
}

void Dialog::onCancel()
{
    endDialog(IDCANCEL);
}

Status Dialog::doDataExchange(DataExchange&)
{
    return Status::ok;
}

bool Dialog::preTranslateMessage(MSG& message)
{
    // Tab, the arrows, Enter, Escape and mnemonics.
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !handle())
        return false;
    return IsDialogMessageW(handle(), &message) != FALSE;
}

bool Dialog::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    switch (message) {
    case WM_INITDIALOG: result = onInitDialog(); return true;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return false;
        if (LOWORD(wParam) == IDOK) {
            onOK();
            result = 0;
            return true;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            onCancel();
            result = 0;
            return true;
        }
        return false;
    default: return false;
    }
}

Status modalAnswer(INT_PTR result)
{
    if (result == -1)
        return reportError(windowNotCreated);
    return result == IDOK ? Status::ok : Status::userCancelled;
}

bool userAccepted(INT_PTR result, HWND owner)
{
    if (const Status answer = modalAnswer(result); answer != Status::ok && answer != Status::userCancelled)
        static_cast<void>(showError(answer, owner));
    return result == IDOK;
}

} // namespace zentyr::ui
