/*
 * Answers the linking control's calls by passing them to the database definition, the browse
 * folder setting or the host's windows. The objects keep plain pointers and handles given through
 * attach and do not own them, so these must outlive the calls. Until something is attached, the
 * methods that need it do nothing, and all but the help call report that with S_FALSE.
 */
#include "ui/wizard/LinkHostCallbacks.h"

#include "database/DBDatabaseDefinition.h"
#include "database/connections/LogonSettings.h"
#include "database/engine/QEObjectRef.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "framework/Bstr.h"
#include "model/RDReportDefinition.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/dialogs/CSPropertySheet.h"

namespace zentyr::ui {

HRESULT LinkFieldBrowser::browseField(IUnknown* field)
{
    if (!field || !m_database)
        return S_FALSE;
    ComPtr<IQEField> column;
    // The query gives a counted reference, which the smart pointer releases on every way out.
    if (FAILED(field->QueryInterface(__uuidof(IQEField), reinterpret_cast<void**>(column.put()))) || !column)
        return S_FALSE;
    return comBoundary([&] {
        RDFieldManager* fields = m_database->getReportDefinition().getFieldManager();
        if (fields) {
            RDDatabaseFieldDefinition& definition =
                fields->getDatabaseFieldForColumn(describeColumn(*column, m_database->getConvertDateTimeType()));
            browseFieldData(m_owner, *fields, definition, nullptr);
        }
        return S_OK;
    });
}

HRESULT LinkConnection::connect()
{
    if (!m_database)
        return S_FALSE;
    return comBoundary([&] {
        ignoreStatus(m_database->openConnections());
        return S_OK;
    });
}

HRESULT LinkConnection::canConnect(std::int16_t* can)
{
    if (!can)
        return E_POINTER;
    // The caller's value is left unwritten on this path, so it may be read only after S_OK.
    if (!m_database)
        return S_FALSE;
    *can = -1;
    return S_OK;
}

HRESULT LinkDataDirectory::setDirectory(const wchar_t* path)
{
    if (!path)
        return E_POINTER;
    return comBoundary([&] {
        setLastBrowseFolder(path);
        return S_OK;
    });
}

HRESULT LinkDataDirectory::getDirectory(BSTR* path)
{
    if (!path)
        return E_POINTER;
    *path = nullptr;
    // The output is already null here, so no stale pointer remains if fetching the folder fails;
    // on success detach passes ownership of the string to the caller.
    return comBoundary([&] {
        *path = Bstr(getLastBrowseFolder()).detach();
        return S_OK;
    });
}

HRESULT LinkButtonState::enableOne(LinkButton button, BOOL enable)
{
    HWND window = m_buttons[static_cast<std::size_t>(button)];
    if (!window)
        return S_FALSE;
    EnableWindow(window, enable);
    return S_OK;
}

HRESULT LinkButtonState::enableAutoLink(BOOL enable)
{
    // Both radio buttons are checked before either is changed, so that a missing one leaves the
    // other as it was.
    if (!m_byName || !m_byKey)
        return S_FALSE;
    EnableWindow(m_byName, enable);
    EnableWindow(m_byKey, enable);
    return enableOne(LinkButton::autoLink, enable);
}

HRESULT LinkHelp::showHelp(DWORD contextId)
{
    // A context of 5 is sent as 0x20005.
    if (m_host)
        SendMessageW(m_host, commandHelpMessage, 0, linkHelpContextBase + static_cast<LPARAM>(contextId));
    return S_OK;
}

} // namespace zentyr::ui
