#include "ui/dialogs/InsertObjectDialog.h"

#include "support/strings/Strings.h"
#include "support/user/PromptRunners.h"
#include "ui/dialogs/Dialog.h"

#include <oledlg.h>

#include <array>

namespace zentyr::ui {
namespace {

/// What the dialog gave back, in either of its character sets.
struct InsertObjectAnswer
{
    UINT result = OLEUI_FALSE;
    DWORD error = ERROR_SUCCESS; ///< The system's last error, as the dialog left it.
    DWORD flags = 0;
    CLSID classId = CLSID_NULL;
    std::wstring file;
    HGLOBAL icon = nullptr;
};

template <class Structure, class Char>
InsertObjectAnswer runInsertObject(HWND owner, UINT(WINAPI* run)(Structure*))
{
    std::array<Char, MAX_PATH> file{};
    Structure dialog{};
    dialog.cbStruct = sizeof dialog;
    // The dialog only chooses: the object is made afterwards, into the item that will hold it.
    dialog.dwFlags = IOF_SELECTCREATENEW;
    dialog.hWndOwner = owner;
    dialog.lpszFile = file.data();
    dialog.cchFile = static_cast<UINT>(file.size());
    InsertObjectAnswer answer;
    SetLastError(ERROR_SUCCESS);
    answer.result = run(&dialog);
    answer.error = GetLastError();
    answer.flags = dialog.dwFlags;
    answer.classId = dialog.clsid;
    if constexpr (sizeof(Char) == sizeof(wchar_t))
        answer.file = file.data();
    else
        answer.file = toWide(file.data());
    answer.icon = dialog.hMetaPict;
    return answer;
}

InsertObjectAnswer showInsertObject(HWND owner)
{
    InsertObjectAnswer answer = runInsertObject<OLEUIINSERTOBJECTW, wchar_t>(owner, OleUIInsertObjectW);
    // Some systems have the dialog in the ANSI form alone, and answer the wide one as not implemented.
    if (answer.result == OLEUI_FALSE && answer.error == ERROR_CALL_NOT_IMPLEMENTED)
        answer = runInsertObject<OLEUIINSERTOBJECTA, char>(owner, OleUIInsertObjectA);
    return answer;
}

} // namespace

Status runInsertObjectDialog(InsertObjectPrompt& prompt)
{
    const InsertObjectAnswer answer = showInsertObject(prompt.owner);
    // The icon is the caller's whatever the answer.
    prompt.icon.reset(answer.icon);
    if (answer.result >= OLEUI_ERR_STANDARDMIN)
        return modalAnswer(-1);
    // Some forms of the dialog answer a cancel as OLEUI_FALSE rather than OLEUI_CANCEL.
    if (answer.result != OLEUI_OK)
        return Status::userCancelled;

    prompt.source =
        (answer.flags & IOF_SELECTCREATEFROMFILE) ? InsertedObjectSource::file : InsertedObjectSource::newObject;
    prompt.classId = answer.classId;
    prompt.path = answer.file;
    prompt.link = prompt.source == InsertedObjectSource::file && (answer.flags & IOF_CHECKLINK);
    if (!(answer.flags & IOF_CHECKDISPLAYASICON))
        prompt.icon.reset();
    return Status::ok;
}

void installInsertObjectDialog(bool on)
{
    promptRunners().installOrRemove<InsertObjectPrompt>(
        on, [](InsertObjectPrompt& prompt) { return runInsertObjectDialog(prompt); });
}

} // namespace zentyr::ui
