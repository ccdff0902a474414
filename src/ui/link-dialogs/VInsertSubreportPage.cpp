/*
 * Collects the source of a new subreport and builds its document inside the main report while the
 * dialog is open. The designer list and the file box share m_opened, with m_openedPath telling
 * which report it holds; the wizard has its own m_wizardDocument. Control events change the state
 * and end in updateControls, which sets the radio buttons and enabled controls and tells the
 * sheet. checkSource does the real opening or checking, and newSubreportDocument gives the result.
 * Before an opened document is removed, onSourceChanged lets the sheet drop the links made for it.
 */
#include "ui/link-dialogs/VInsertSubreportPage.h"

#include "document/RDReportDocument.h"
#include "document/DocumentMessages.h"
#include "document/RDReportSource.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/NumberedNames.h"
#include "support/strings/Strings.h"
#include "support/user/DialogRegistry.h"
#include "support/user/MessageBoxes.h"
#include "ui/dialogs/ControlState.h"
#include "ui/link-dialogs/SubreportLinkIds.h"
#include "ui/link-dialogs/SubreportLinkMessages.h"

#include <algorithm>
#include <filesystem>

namespace zentyr::ui {
namespace {

std::wstring controlText(HWND dialog, int id)
{
    return std::wstring(trim(itemText(dialog, id)));
}

bool fileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/// The file's name, or with " - " and the first free counter when another subreport has it.
std::wstring subreportName(const RDReportDocument& main, const RDReportDocument& subreport, const std::wstring& path)
{
    const std::wstring fileName = std::filesystem::path(path).filename().wstring();
    // The subreport itself is passed along, so that a name it already has is no clash.
    if (!main.isSubreportNameUsed(fileName, &subreport))
        return fileName;
    return firstFreeNumberedName(fileName,
                                 [&](const std::wstring& name) { return !main.isSubreportNameUsed(name, &subreport); });
}

/// A property or a method of an object of the host, by name.
HRESULT invokeByName(IDispatch& object, const wchar_t* name, WORD kind, VARIANT* argument, VARIANT& result)
{
    DISPID member = 0;
    auto* names = const_cast<LPOLESTR>(name);
    RETURN_IF_FAILED(object.GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &member));
    DISPPARAMS arguments{argument, nullptr, argument ? 1u : 0u, 0};
    VariantInit(&result);
    return object.Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, kind, &arguments, &result, nullptr, nullptr);
}

std::wstring designerName(IDispatch& designer)
{
    VARIANT name;
    std::wstring text;
    if (SUCCEEDED(invokeByName(designer, L"Name", DISPATCH_PROPERTYGET, nullptr, name)) && name.vt == VT_BSTR &&
        name.bstrVal)
        text = name.bstrVal;
    VariantClear(&name);
    return text;
}

/// Has the designer of the host save its report to the path.
bool saveDesignerReport(IDispatch& designer, const std::wstring& path)
{
    VARIANT object;
    if (FAILED(invokeByName(designer, L"Designer", DISPATCH_PROPERTYGET, nullptr, object)) ||
        object.vt != VT_DISPATCH || !object.pdispVal) {
        VariantClear(&object);
        return false;
    }
    VARIANT argument;
    argument.vt = VT_BSTR;
    argument.bstrVal = SysAllocString(path.c_str());
    VARIANT result;
    const HRESULT saved = invokeByName(*object.pdispVal, L"SaveReport", DISPATCH_METHOD, &argument, result);
    VariantClear(&result);
    VariantClear(&argument);
    VariantClear(&object);
    // A successful call is not enough: the report must also be there as a file for openReportFile
    // to read.
    return SUCCEEDED(saved) && fileExists(path);
}

} // namespace

RDReportDocument* createSubreportDocument(RDReportDocument& main, const std::wstring& path)
{
    RDReportDocument* subreport = RDFileReportSource(path).openAsSubreport(main);
    if (!subreport)
        return nullptr;
    // The document already belongs to the main report here, so a failure must remove it again
    // before null is returned.
    if (failed(subreport->moveIntoSubdocumentStorage())) {
        main.removeSubreportDocument(*subreport);
        return nullptr;
    }
    subreport->setReportName(subreportName(main, *subreport, path));
    return subreport;
}

VInsertSubreportPage::VInsertSubreportPage(HWND sheet, RDReportDocument& mainDocument)
    : VWizardPageDialog(insertSubreportPageTemplate, sheet, keptByOwner), m_main(mainDocument)
{}

VInsertSubreportPage::~VInsertSubreportPage() = default;

// Call this or setProjectReports before the window is made, because onInitDialog fills the list;
// the later call decides the mode.
void VInsertSubreportPage::setDesigners(std::vector<ComPtr<IDispatch>> designers)
{
    m_designers = std::move(designers);
    m_projectMode = false;
}

void VInsertSubreportPage::setProjectReports(std::vector<std::wstring> paths)
{
    m_projectReports = std::move(paths);
    m_projectMode = true;
}

// Cuts the same number of characters from each path: the shortest folder part without its drive,
// plus the drive length of the last path. With C:\a\x.rpt and D:\b\c\y.rpt the folder parts after
// the drive are 3 and 5 long, so the cut is 3 + 2 = 5 and the texts are x.rpt and c\y.rpt. Only
// lengths are compared, not characters.
std::vector<std::wstring> VInsertSubreportPage::projectEntryTexts(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return {};
    const auto driveOf = [](const std::wstring& path) { return std::filesystem::path(path).root_name().wstring(); };
    std::size_t shortest = std::wstring::npos;
    for (const std::wstring& path : paths) {
        const std::size_t slash = path.find_last_of(L"\\/");
        const std::size_t folderEnd = slash == std::wstring::npos ? 0 : slash + 1;
        // Limited to the folder part so that the unsigned subtraction below cannot wrap: C:x.rpt
        // has a drive of 2 characters but a folderEnd of 0.
        const std::size_t drive = std::min(driveOf(path).size(), folderEnd);
        shortest = std::min(shortest, folderEnd - drive);
    }
    const std::size_t cut = shortest + driveOf(paths.back()).size();
    std::vector<std::wstring> texts;
    for (const std::wstring& path : paths)
        texts.push_back(path.size() > cut ? path.substr(cut) : path);
    return texts;
}

BOOL VInsertSubreportPage::onInitDialog()
{
    VWizardPageDialog::onInitDialog();
    SendDlgItemMessageW(handle(), insertNewName, EM_LIMITTEXT, maxReportNameLength, 0);
    if (m_projectMode) {
        SetDlgItemTextW(handle(), insertFromDesigner, loadString(chooseProjectReport).c_str());
        SetDlgItemTextW(handle(), insertDesignerLabel, loadString(projectReportLabel).c_str());
    }
    HWND combo = GetDlgItem(handle(), insertDesignerCombo);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    std::vector<std::wstring> entries;
    // A null designer still gets an entry, with an empty text, because openFromList uses the list
    // position as an index into m_designers.
    if (m_projectMode)
        entries = projectEntryTexts(m_projectReports);
    else
        for (const auto& designer : m_designers)
            entries.push_back(designer ? designerName(*designer) : std::wstring());
    for (const std::wstring& entry : entries)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    if (hasList()) {
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
    } else {
        // With no list to choose from, the wizard becomes the source. The list controls stay
        // disabled, since updateControls enables them only when there is a list.
        m_source = SubreportSource::wizard;
        for (int id : {insertFromDesigner, insertDesignerCombo, insertDesignerLabel})
            EnableWindow(GetDlgItem(handle(), id), FALSE);
    }
    if (m_source == SubreportSource::designer && !hasList())
        m_source = SubreportSource::wizard;
    // Setting the text raises EN_CHANGE, but onFileNameEdited finds it equal to m_fileName and
    // discards nothing.
    SetDlgItemTextW(handle(), insertFileName, m_fileName.c_str());
    SetDlgItemTextW(handle(), insertNewName, m_newName.c_str());
    check(handle(), insertOnDemand, m_onDemand);
    updateControls();
    SetFocus(hasList() ? combo : GetDlgItem(handle(), insertNewName));
    return FALSE;
}

void VInsertSubreportPage::updateControls()
{
    const std::pair<int, SubreportSource> radios[] = {{insertFromDesigner, SubreportSource::designer},
                                                      {insertFromFile, SubreportSource::file},
                                                      {insertFromWizard, SubreportSource::wizard}};
    for (const auto& [id, source] : radios)
        check(handle(), id, m_source == source);
    if (hasList()) {
        EnableWindow(GetDlgItem(handle(), insertDesignerLabel), m_source == SubreportSource::designer);
        EnableWindow(GetDlgItem(handle(), insertDesignerCombo), m_source == SubreportSource::designer);
    }
    for (int id : {insertFileLabel, insertFileName, insertBrowse})
        EnableWindow(GetDlgItem(handle(), id), m_source == SubreportSource::file);
    for (int id : {insertNewNameLabel, insertNewName})
        EnableWindow(GetDlgItem(handle(), id), m_source == SubreportSource::wizard);
    EnableWindow(GetDlgItem(handle(), insertWizard), m_source == SubreportSource::wizard && !m_newName.empty());
    // The sheet sets its OK button from isComplete during this call, so the source and the names
    // must be up to date before it.
    if (onStateChanged)
        onStateChanged();
}

// A cheap test for the OK button that opens nothing: an existing file may still fail to open in
// checkSource. The designer source is accepted outright because it can be chosen only while the
// list has entries.
bool VInsertSubreportPage::isComplete() const
{
    switch (m_source) {
    case SubreportSource::designer: return true;
    case SubreportSource::file: return m_opened || (!m_fileName.empty() && fileExists(m_fileName));
    case SubreportSource::wizard: return !m_newName.empty() && m_wizardDocument;
    }
    return false;
}

RDReportDocument* VInsertSubreportPage::newSubreportDocument() const
{
    return m_source == SubreportSource::wizard ? m_wizardDocument : m_opened;
}

void VInsertSubreportPage::chooseSource(SubreportSource source)
{
    // The click may already have marked the radio button, so updateControls puts the mark back on
    // the source that still holds.
    if (source == SubreportSource::designer && !hasList()) {
        updateControls();
        return;
    }
    m_source = source;
    // Passes the document that the newly chosen source already has. Going from file to designer
    // passes the same m_opened, so its links can stay; going to a wizard that has not run passes
    // null.
    if (onSourceChanged)
        onSourceChanged(newSubreportDocument());
    updateControls();
}

void VInsertSubreportPage::discardOpened()
{
    if (!m_opened)
        return;
    // m_opened is cleared first, so that nothing called from onSourceChanged can pick up the
    // document that is about to go. The removal comes last, because the sheet's link rows use the
    // document's fields until the callback has dropped them.
    RDReportDocument* opened = std::exchange(m_opened, nullptr);
    m_openedPath.clear();
    if (onSourceChanged)
        onSourceChanged(nullptr);
    m_main.removeSubreportDocument(*opened);
}

void VInsertSubreportPage::onFileNameEdited()
{
    const std::wstring text = controlText(handle(), insertFileName);
    if (text != m_fileName) {
        m_fileName = text;
        discardOpened();
    }
    updateControls();
}

void VInsertSubreportPage::browse()
{
    ReportFilePrompt prompt;
    prompt.owner = handle();
    prompt.filter = loadString(DocumentText::reportFileFilter);
    prompt.defaultExtension = L"rpt";
    prompt.path = m_fileName;
    if (const Status status = promptUser(prompt); failed(status) || prompt.path.empty()) {
        // A user who cancels has been answered; anything else is told.
        if (failed(status) && status != Status::userCancelled)
            static_cast<void>(showError(status, handle()));
        return;
    }
    discardOpened();
    m_fileName = prompt.path;
    SetDlgItemTextW(handle(), insertFileName, m_fileName.c_str());
    updateControls();
}

bool VInsertSubreportPage::fail(StringId message, int focusId)
{
    showMessageBox(handle(), loadString(message), {}, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(handle(), focusId));
    return false;
}

// Called with false before the wizard runs, when there may be no document yet, and with true from
// checkSource. The name must be non-empty and free; m_wizardDocument is passed to the lookup so
// that the document's own name does not count as taken.
bool VInsertSubreportPage::checkNewName(bool needWizardDocument)
{
    if (m_newName.empty())
        return fail(specifyReportName, insertNewName);
    if (m_main.isSubreportNameUsed(m_newName, m_wizardDocument)) {
        showMessageBox(handle(), formatMessageText(subreportNameTaken, m_newName), {}, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(handle(), insertNewName));
        return false;
    }
    if (needWizardDocument && !m_wizardDocument)
        return fail(useWizardFirst, insertWizard);
    // The name can be edited after the wizard has finished, so the document is renamed on each
    // check.
    if (m_wizardDocument)
        m_wizardDocument->setReportName(m_newName);
    return true;
}

void VInsertSubreportPage::runWizard()
{
    if (!checkNewName(false))
        return;
    // The wizard builds the subreport as a new subreport document of the main report, or again the one it built.
    constexpr std::int32_t standardWizard = 4;
    ReportWizardRequest wizard(handle(), standardWizard, m_wizardDocument, &m_main);
    const Status built = dialogRegistry().run(DialogId::reportWizard, wizard);
    // m_wizardDocument changes only on success, so cancelling a second run still leaves the
    // document of the first.
    if (built == Status::ok) {
        m_wizardDocument = wizard.document;
        m_wizardDocument->setReportName(m_newName);
    } else {
        // A subreport that the wizard made and did not finish goes again.
        if (!m_wizardDocument && wizard.document)
            static_cast<void>(m_main.removeSubreportDocument(*wizard.document));
        if (built != Status::userCancelled)
            ignoreStatus(showError(built, handle()));
    }
    updateControls();
}

bool VInsertSubreportPage::openReportFile(const std::wstring& path)
{
    // The sheet checks the source when the Subreport tab is left and again at OK. The same path is
    // answered from the open document, so the second check neither builds another document nor
    // drops the links.
    if (m_opened && path == m_openedPath)
        return true;
    discardOpened();
    if (!fileExists(path))
        return false;
    m_opened = createSubreportDocument(m_main, path);
    if (!m_opened)
        return false;
    m_openedPath = path;
    return true;
}

bool VInsertSubreportPage::openFromList()
{
    // CB_GETCURSEL gives -1 when nothing is selected, which the range checks below turn into a
    // failure.
    const auto entry = static_cast<int>(SendDlgItemMessageW(handle(), insertDesignerCombo, CB_GETCURSEL, 0, 0));
    if (m_projectMode) {
        if (entry < 0 || static_cast<std::size_t>(entry) >= m_projectReports.size())
            return false;
        const std::wstring& path = m_projectReports[static_cast<std::size_t>(entry)];
        // Worked out before openReportFile updates m_openedPath, so that the message comes once
        // for each newly opened report and not at every check.
        const bool fresh = !m_opened || path != m_openedPath;
        if (!openReportFile(path))
            return false;
        if (fresh)
            tellEventCodeLost();
        return true;
    }
    if (entry < 0 || static_cast<std::size_t>(entry) >= m_designers.size() || !m_designers[entry])
        return false;
    IDispatch& designer = *m_designers[static_cast<std::size_t>(entry)];
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    // Only the name's last part: a name must not lead the file out of the temporary folder.
    const std::wstring path = folder + std::filesystem::path(designerName(designer)).filename().wstring();
    // Tested here as well as in openReportFile, because by then the designer would have saved its
    // report again. The path alone is compared: the temporary file was deleted after the first
    // opening.
    if (m_opened && path == m_openedPath)
        return true;
    if (!saveDesignerReport(designer, path))
        return false;
    const bool opened = openReportFile(path);
    DeleteFileW(path.c_str());
    if (opened)
        tellEventCodeLost();
    return opened;
}

void VInsertSubreportPage::tellEventCodeLost()
{
    if (m_hostMode == HostMode::developmentDesigner)
        showMessageBox(handle(), loadString(eventCodeNotImported), {}, MB_OK | MB_ICONINFORMATION);
}

// A false result comes only after fail or checkNewName has shown a message and moved the focus. On
// success the controls are refreshed, since opening a document can change whether the source is
// complete.
bool VInsertSubreportPage::checkSource()
{
    switch (m_source) {
    case SubreportSource::file:
        if (m_fileName.empty())
            return fail(specifyReportFile, insertFileName);
        if (!openReportFile(m_fileName))
            return fail(cannotOpenReportFile, insertFileName);
        break;
    case SubreportSource::designer:
        if (!openFromList())
            return fail(cannotOpenReportFile, insertDesignerCombo);
        break;
    case SubreportSource::wizard:
        if (!checkNewName(true))
            return false;
        break;
    }
    updateControls();
    return true;
}

void VInsertSubreportPage::keepOnlyChosen()
{
    if (m_source == SubreportSource::wizard)
        discardOpened();
    else if (m_wizardDocument)
        m_main.removeSubreportDocument(*std::exchange(m_wizardDocument, nullptr));
}

// The callback in discardOpened covers only m_opened. The wizard document is removed without one,
// so the sheet has to drop the link rows before it calls this, as its onCancel does.
void VInsertSubreportPage::discardDocuments()
{
    discardOpened();
    if (m_wizardDocument)
        m_main.removeSubreportDocument(*std::exchange(m_wizardDocument, nullptr));
}

bool VInsertSubreportPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Control notifications carry the control's handle in lParam; menu and accelerator commands
    // have 0 there and go to the base class.
    if (message == WM_COMMAND && lParam) {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        switch (id) {
        case insertFromDesigner:
        case insertFromFile:
        case insertFromWizard:
            if (code == BN_CLICKED)
                chooseSource(id == insertFromDesigner ? SubreportSource::designer
                             : id == insertFromFile   ? SubreportSource::file
                                                      : SubreportSource::wizard);
            break;
        case insertFileName:
            if (code == EN_CHANGE)
                onFileNameEdited();
            break;
        case insertNewName:
            if (code == EN_CHANGE) {
                m_newName = controlText(handle(), insertNewName);
                updateControls();
            }
            break;
        case insertBrowse:
            if (code == BN_CLICKED)
                browse();
            break;
        case insertWizard:
            if (code == BN_CLICKED)
                runWizard();
            break;
        case insertOnDemand:
            if (code == BN_CLICKED)
                m_onDemand = isChecked(handle(), insertOnDemand);
            break;
        default: return VWizardPageDialog::handleMessage(message, wParam, lParam, result);
        }
        result = 0;
        return true;
    }
    return VWizardPageDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
