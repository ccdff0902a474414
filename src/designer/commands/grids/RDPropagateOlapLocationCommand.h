// Moves the report's OLAP grids along when the relational data that their cube lies beside moves: every grid whose
// cube has the old server and cube names takes a cube of the new place. The user is asked once, for the first such
// grid, whether that is to happen by itself (the new place's own properties give the cube) or by hand, in Set OLAP
// Cube Location; the cube found then serves every other grid. Declining both leaves every grid as it was. Each grid
// changes its cube itself, binding its groups and slices to the new cube's dimensions: one that cannot, or that misses
// a dimension there, is shown to the user and the others still move. The move cannot be undone.
//
//     auto command = std::make_unique<RDPropagateOlapLocationCommand>(document, L"srv", L"Sales", newConnection,
//     owner); RETURN_IF_ERROR(document.history().doCommand(std::move(command)));
#pragma once

#include "database/engine/QEPropertyBagRef.h"
#include "designer/ReportCommand.h"

#include <windows.h>

#include <string>

namespace zentyr {

class RDOlapCubeInfo;
class RDOlapGridObject;

class RDPropagateOlapLocationCommand final : public ReportCommand
{
    DECLARE_CLASS(RDPropagateOlapLocationCommand, ReportCommand)

public:
    RDPropagateOlapLocationCommand(RDReportDocument& document, std::wstring oldServerName, std::wstring oldCubeName,
                                   QEPropertyBagRef newConnection, HWND owner);

    /// "User cancelled." when the user declines both questions or cancels the dialog.
    Status execute() override;

private:
    /// The cube that the grids move to: asked for at the first grid to move.
    Status chooseNewCube(const RDOlapGridObject& grid, RDOlapCubeInfo*& cube) const;
    Status cubeOfNewConnection(RDOlapCubeInfo*& cube) const;

    std::wstring m_oldServerName;
    std::wstring m_oldCubeName;
    QEPropertyBagRef m_newConnection;
    HWND m_owner;
};

} // namespace zentyr
