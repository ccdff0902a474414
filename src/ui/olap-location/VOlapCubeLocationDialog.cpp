/*
 * Lets the user choose where a report's OLAP cube lies and turns that choice into an entry of the
 * report's cube manager. The constructor copies the current location into five texts, three of
 * which are exchanged with edits, while the driver and connection text live in members only.
 * Select replaces all five together, after the cube picked in the browser has logged on. The
 * caller's createCubeInfo after OK builds its location from the same five texts.
 */
#include "ui/olap-location/VOlapCubeLocationDialog.h"

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/WaitCursor.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/RDReportDefinition.h"
#include "olap/OlapConnectionProperties.h"
#include "olap/OlapCubeStrings.h"
#include "olap/OlapMessages.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/olap-location/OlapLocationIds.h"

namespace zentyr::ui {
namespace {

/// The driver of every cube that the engine's browser gives.
constexpr wchar_t olapDriver[] = L"ztdb_olap.dll";

std::wstring textOf(const OptionalText& text)
{
    return text.value_or(std::wstring());
}

// All five parameters are strings, so swapped arguments would still compile; the order is server
// type, driver, server, cube, connection.
OlapCubeLocation locationOf(const std::wstring& serverType, const std::wstring& driver, const std::wstring& server,
                            const std::wstring& cube, const std::wstring& connection)
{
    return {.serverType = serverType,
            .driverName = driver,
            .serverName = server,
            .cubeName = cube,
            .connectionUri = connection};
}

} // namespace

VOlapCubeLocationDialog::VOlapCubeLocationDialog(RDReportDefinition& report, const RDOlapCubeInfo* current, HWND parent)
    : CSDialog(olapLocationTemplate, parent), m_report(report)
{
    if (!current)
        return;
    const OlapCubeLocation& location = current->location();
    m_serverTypeText = textOf(location.serverType);
    m_driverText = textOf(location.driverName);
    m_serverText = textOf(location.serverName);
    m_connectionText = textOf(location.connectionUri);
    m_cubeText = textOf(location.cubeName);
}

Status VOlapCubeLocationDialog::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(exchangeText(exchange, olapLocationServerTypeEdit, m_serverTypeText));
    RETURN_IF_ERROR(exchangeText(exchange, olapLocationServerEdit, m_serverText));
    return exchangeText(exchange, olapLocationCubeEdit, m_cubeText);
}

bool VOlapCubeLocationDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == olapLocationSelectButton && HIWORD(wParam) == BN_CLICKED) {
        // Cancelling counts as a failed status too, so it is excluded by name to keep the message
        // box away.
        if (const Status status = selectCube(); failed(status) && status != Status::userCancelled)
            ignoreStatus(showError(status, handle()));
        result = 0;
        return true;
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

Status VOlapCubeLocationDialog::selectCube()
{
    // The hourglass while the browser is open and the cube logs on.
    const WaitCursor wait;
    RETURN_IF_ERROR(ensureOlapEngineInstalled());
    ComPtr<IOlapCubeBrowser> browser;
    if (FAILED(browser.createInstance(olapCubeBrowserClassId)))
        return reportComError(OlapError::connectionFailed);
    ComPtr<IOlapConnection> chosen;
    // E_ABORT is itself a failure code and has to be tested before FAILED, or a cancel would be
    // reported as an error. Success without a connection is treated as a failure.
    if (const HRESULT answer = browser->select(chosen.put()); answer == E_ABORT)
        return Status::userCancelled;
    else if (FAILED(answer) || !chosen)
        return reportComError(OlapError::readingMetaDataFailed);
    Bstr text;
    if (FAILED(chosen->text(text.put())))
        return reportComError(OlapError::readingMetaDataFailed);
    // The properties are read from the scrambled text, and this same string is later kept as the
    // connection text.
    const std::wstring scrambled = scrambleCubeString(text.view());
    OlapConnectionProperties read;
    RETURN_IF_ERROR(readConnectionProperties(scrambled, read));

    // The dialog's texts change only once the chosen cube is logged on: a failure keeps the location it showed.
    const OlapCubeLocation chosenLocation = locationOf(read.dataSource, olapDriver, read.server, read.cube, scrambled);
    RDOlapCubeInfo* cube = nullptr;
    // This already finds or adds the entry in the report's manager, before the user presses OK.
    // Unless the texts change in between, the call after OK asks for the same location again.
    RETURN_IF_ERROR(createCubeInfo(chosenLocation, cube));
    // The cube that the user just chose logs on with the browser's connection, without asking again.
    ComPtr<IOlapConnection> connection;
    RETURN_IF_ERROR(cube->logon(connection, chosen.get()));
    m_serverTypeText = read.dataSource;
    m_serverText = read.server;
    m_connectionText = scrambled;
    m_cubeText = read.cube;
    m_driverText = olapDriver;
    updateData(false);
    return Status::ok;
}

Status VOlapCubeLocationDialog::createCubeInfo(RDOlapCubeInfo*& cube) const
{
    return createCubeInfo(locationOf(m_serverTypeText, m_driverText, m_serverText, m_cubeText, m_connectionText), cube);
}

Status VOlapCubeLocationDialog::createCubeInfo(const OlapCubeLocation& location, RDOlapCubeInfo*& cube) const
{
    // Cleared first, so that the caller holds null when the report has no cube manager.
    cube = nullptr;
    RDOLAPCubeManager* manager = m_report.getOlapCubeManager();
    if (!manager)
        return Status::notSupported;
    // A local entry serves only as the key to search by; the pointer handed out is the one the
    // manager returns, and a null from it becomes memoryFull.
    RDOlapCubeInfo shown;
    shown.setLocation(location);
    cube = manager->findOrAdd(shown);
    return cube ? Status::ok : Status::memoryFull;
}

} // namespace zentyr::ui
