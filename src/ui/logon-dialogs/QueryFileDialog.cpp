/*
 * Lets the user replace a missing query file, through a dialog that also offers the cached query
 * or through a plain file dialog, and answers one prompt with each. The first dialog keeps its
 * state in m_values, which queryFileRows ties to the controls. A typed or browsed path arrives as
 * an EN_CHANGE notice that reads the controls back, and a change of path or choice ends in
 * enableOk. While the code itself fills the controls, m_showing is set and those notices are
 * ignored.
 */
#include "ui/logon-dialogs/QueryFileDialog.h"

#include "support/files/FileSystem.h"
#include "support/strings/Strings.h"
#include "support/user/PromptRunners.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/logon-dialogs/LogonDialogIds.h"
#include "ui/logon-dialogs/LogonMessages.h"

namespace zentyr::ui {
namespace {

/// Only existing files, and no read-only box: the dialog wants a file to read.
constexpr DWORD browseFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
constexpr unsigned noPlaces = 0;

using Values = QueryFileValues;
constexpr ControlBinding<Values> queryFileRows[] = {
    {queryFilePathEdit, ControlKind::text, bound<Values, &Values::path>},
    {queryFileMessageEdit, ControlKind::text, bound<Values, &Values::message>},
    {queryFileUseCachedCheck, ControlKind::check, bound<Values, &Values::useCachedQuery>},
};

} // namespace

QueryFileDialog::QueryFileDialog(HWND parent, std::wstring path, bool useCachedQuery)
    : CSDialog(queryFileTemplate, parent),
      m_values{.path = std::move(path), .useCachedQuery = useCachedQuery},
      m_controls(queryFileRows)
{}

BOOL QueryFileDialog::onInitDialog()
{
    // Has to run while m_values.path still holds the missing file's path and before the fields are
    // shown, so that they open with the message filled and the path empty.
    tellMissing();
    m_showing = true;
    CSDialog::onInitDialog();
    m_showing = false;
    EnableWindow(GetDlgItem(handle(), queryFilePathEdit), FALSE);
    enableOk();
    return TRUE;
}

void QueryFileDialog::showFields()
{
    m_showing = true;
    updateData(false);
    m_showing = false;
}

Status QueryFileDialog::doDataExchange(DataExchange& exchange)
{
    return m_controls.exchangeWith(exchange, m_values);
}

bool QueryFileDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // A non-zero lParam marks a notice from a control; menu and accelerator commands carry zero
    // there and go to the base class.
    if (message == WM_COMMAND && lParam) {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == queryFilePathEdit && code == EN_CHANGE) {
            onPathChanged();
            result = 0;
            return true;
        }
        if (id == queryFileBrowseButton && code == BN_CLICKED) {
            onBrowse();
            result = 0;
            return true;
        }
        if (id == queryFileUseCachedCheck && code == BN_CLICKED) {
            onUseCachedClicked();
            result = 0;
            return true;
        }
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

bool QueryFileDialog::isValidPath() const
{
    // The extension is tested first, so the disk is not asked about a half-typed path that does
    // not yet end in .qry.
    return endsWith(m_values.path, L".qry", Case::ignore) && fileExists(m_values.path);
}

void QueryFileDialog::onPathChanged()
{
    // Showing the fields changes the path's text before the other fields are shown: nothing is to be read back then.
    if (m_showing)
        return;
    updateData(true);
    // A file found is what the user wants rather than the cached query.
    if (isValidPath() && m_values.useCachedQuery) {
        m_values.useCachedQuery = false;
        CheckDlgButton(handle(), queryFileUseCachedCheck, BST_UNCHECKED);
    }
    enableOk();
}

void QueryFileDialog::onBrowse()
{
    CSFileDialog files(true, L"", L"", browseFlags, loadString(LogonText::queryFilesFilter), handle(), noPlaces);
    if (files.doModal() != IDOK)
        return;
    m_values.path = files.getPathName();
    HWND edit = GetDlgItem(handle(), queryFilePathEdit);
    EnableWindow(edit, TRUE);
    // Setting the text raises EN_CHANGE, so onPathChanged clears the cached choice for a fitting
    // file and updates OK; neither is repeated here.
    SetWindowTextW(edit, m_values.path.c_str());
}

void QueryFileDialog::onUseCachedClicked()
{
    // The flag is turned over here and then written to the box, so the two agree whether or not
    // the button checks itself.
    m_values.useCachedQuery = !m_values.useCachedQuery;
    CheckDlgButton(handle(), queryFileUseCachedCheck, m_values.useCachedQuery ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(handle(), queryFilePathEdit), !m_values.useCachedQuery);
    enableOk();
}

void QueryFileDialog::enableOk()
{
    EnableWindow(GetDlgItem(handle(), IDOK), isValidPath() || m_values.useCachedQuery);
}

void QueryFileDialog::tellMissing()
{
    // The path must go into the message before it is cleared. A second call straight after would
    // leave a message that names no file.
    m_values.message = loadString(LogonText::cantFindQuery) + m_values.path;
    m_values.path.clear();
}

void QueryFileDialog::onOK()
{
    if (!updateData(true))
        return;
    // The cached query lets OK through whatever the path holds. Otherwise the file is looked for
    // once more, as it may have gone since OK was enabled.
    if (!fileExists(m_values.path) && !m_values.useCachedQuery) {
        tellMissing();
        showFields();
        EnableWindow(GetDlgItem(handle(), IDOK), FALSE);
        return;
    }
    endDialog(IDOK);
}

Status runQueryFileDialog(QueryFileDialog& dialog, std::wstring& path, bool& useCachedQuery)
{
    const INT_PTR result = dialog.doModal();
    // Copied back even after Cancel, when the path may well be empty because the dialog clears it
    // on opening. Callers should go by the status.
    path = dialog.path();
    useCachedQuery = dialog.useCachedQuery();
    return modalAnswer(result);
}

void installQueryFileDialog(bool on)
{
    promptRunners().installOrRemove<QueryFilePrompt>(on, [](QueryFilePrompt& prompt) {
        QueryFileDialog dialog(prompt.owner, prompt.path, prompt.useCachedQuery);
        return runQueryFileDialog(dialog, prompt.path, prompt.useCachedQuery);
    });
}

Status LocateQueryFileDialog::run(std::wstring& path, bool& cancelled)
{
    CSFileDialog files(true, L"qry", m_path, browseFlags, loadString(LogonText::queryFilesFilter),
                       m_owner ? m_owner : GetActiveWindow(), noPlaces);
    const INT_PTR result = files.doModal();
    cancelled = result != IDOK;
    // On cancel the caller's path stays as it was, unlike in runQueryFileDialog.
    if (!cancelled)
        path = files.getPathName();
    return modalAnswer(result);
}

void installLocateQueryFileDialog(bool on)
{
    promptRunners().installOrRemove<LocateQueryFilePrompt>(on, [](LocateQueryFilePrompt& prompt) {
        return LocateQueryFileDialog(prompt.owner, prompt.path).run(prompt.path, prompt.cancelled);
    });
}

} // namespace zentyr::ui
