/*
 * Moves the OLAP grids whose cube matches an old server and cube name to one new cube. Running the
 * command gathers the grids, finds the new cube when the first match turns up, and then changes
 * each matching grid, dropping its saved values and refreshing the views. The new cube comes
 * either from the properties of the new connection or from a dialog, as the user's answers decide.
 * That choice is made before a grid has changed, so declining ends the command with the report
 * untouched.
 */
#include "designer/commands/grids/RDPropagateOlapLocationCommand.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "framework/ResourceStrings.h"
#include "grids/DSValueGridManager.h"
#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/definition/GridObjects.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapMessages.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/changes/CSOwnedChangeData.h"
#include "support/errors/ErrorChain.h"
#include "support/user/DialogRegistry.h"
#include "support/user/UserInterface.h"

namespace zentyr {
namespace {

/// The properties of a table of a cube, which hold its place as the cube's own connection gives it.
constexpr wchar_t serverTypeProperty[] = L"PreQEServerType";
constexpr wchar_t connectionTextProperty[] = L"PreQEConnectionString";

// A missing text counts as empty, so a cube without a server name matches an empty old server
// name.
bool sameText(const OptionalText& text, const std::wstring& other)
{
    return text.value_or(std::wstring()) == other;
}

// Anything but Yes counts as a no, including a message box that could not be shown.
bool answersYes(HWND owner, StringId text)
{
    return userInterface().showMessageBox(owner, loadString(text).c_str(),
                                          loadString(OlapText::propagateLocationTitle).c_str(),
                                          MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

RDPropagateOlapLocationCommand::RDPropagateOlapLocationCommand(RDReportDocument& document, std::wstring oldServerName,
                                                               std::wstring oldCubeName, QEPropertyBagRef newConnection,
                                                               HWND owner)
    : ReportCommand(document),
      m_oldServerName(std::move(oldServerName)),
      m_oldCubeName(std::move(oldCubeName)),
      m_newConnection(std::move(newConnection)),
      m_owner(owner)
{}

// The cube's name is taken from the logon's database name, and its server from the logon's server
// name. Without a cube manager or a connection there is nothing to build a location from, and the
// result is notSupported.
Status RDPropagateOlapLocationCommand::cubeOfNewConnection(RDOlapCubeInfo*& cube) const
{
    RDOLAPCubeManager* manager = getReportDocument().getReportDefinition()->getOlapCubeManager();
    if (!manager || !m_newConnection)
        return Status::notSupported;
    LogonInfo logon;
    m_newConnection.getLogonInfo(logon);
    RDOlapCubeInfo made;
    made.setLocation({.serverType = m_newConnection.getStringProperty(serverTypeProperty),
                      .driverName = m_newConnection.getDatabaseDll(),
                      .serverName = logon.serverName,
                      .cubeName = logon.databaseName,
                      .connectionUri = m_newConnection.getStringProperty(connectionTextProperty)});
    // The local description only serves the lookup; the pointer handed out is the manager's, so it
    // outlives this call.
    cube = manager->findOrAdd(made);
    return cube ? Status::ok : Status::memoryFull;
}

// The second question is put only after a no to the first. The grid passed in supplies the cube
// information that the dialog is opened with. A dialog that ends well but without a chosen cube
// counts as cancelled, so success means that the cube is not null.
Status RDPropagateOlapLocationCommand::chooseNewCube(const RDOlapGridObject& grid, RDOlapCubeInfo*& cube) const
{
    if (answersYes(m_owner, OlapText::propagateLocationAutomatically))
        return cubeOfNewConnection(cube);
    if (!answersYes(m_owner, OlapText::propagateLocationByHand))
        return Status::userCancelled;
    OlapCubeLocationRequest request(m_owner, *getReportDocument().getReportDefinition(), grid.getCubeInfo());
    RETURN_IF_ERROR(dialogRegistry().run(DialogId::olapCubeLocation, request));
    cube = request.chosen;
    return cube ? Status::ok : Status::userCancelled;
}

Status RDPropagateOlapLocationCommand::execute()
{
    RDReportDocument& document = getReportDocument();
    RDReportDefinition& report = *document.getReportDefinition();
    RDOlapCubeInfo* newCube = nullptr;
    // The list changes while grids take other cubes: the grids are gathered first.
    std::vector<RDOlapGridObject*> grids;
    for (OlapGridRole* each : report.gridObjects().olapGrids())
        if (auto* grid = dynamic_cast<RDOlapGridObject*>(&each->asReportObject()))
            grids.push_back(grid);
    for (RDOlapGridObject* grid : grids) {
        const RDOlapCubeInfo* cube = grid->getCubeInfo();
        if (!cube || !sameText(cube->location().serverName, m_oldServerName) ||
            !sameText(cube->location().cubeName, m_oldCubeName))
            continue;
        // Null means that the user has not been asked yet. Once set, the pointer keeps the
        // questions from coming up again for later grids, and if no grid matches they are not
        // asked at all.
        if (!newCube)
            RETURN_IF_ERROR(chooseNewCube(*grid, newCube));
        // The new place can turn out to be the cube that the grid already uses; such a grid keeps
        // its saved values and the document is not marked as modified on its account.
        if (newCube == cube)
            continue;
        // A grid that cannot follow, or that finds a dimension of its own missing on the new cube, is told of and the
        // other grids still move.
        if (const Status moved = grid->changeCube(newCube); failed(moved))
            ignoreStatus(showError(moved, m_owner));
        // These steps also run after a change that reported an error. The grid's saved values go
        // before the views are told, so that a redraw does not find values of the old cube.
        document.setModified();
        document.savedData().olapGridManager().removeGridsOfObject(*grid);
        CSOwnedChangeData change(*grid);
        report.updateViews(ViewHint::objectContent, &change);
    }
    return Status::ok;
}

} // namespace zentyr
