// Set OLAP Cube Location: where an OLAP grid's cube lies (its server type, server and cube), with Select, which lets
// the user pick a cube in the engine's cube browser. A cube picked there logs on at once; OK gives back the report's
// entry of the location that the dialog shows.
//
//     VOlapCubeLocationDialog dialog(report, grid.getCubeInfo(), owner);
//     if (dialog.doModal() == IDOK)
//         RETURN_IF_ERROR(dialog.createCubeInfo(cube));   // the report's cube manager holds it
//
// A failure of the browser is shown to the user, with the dialog as owner, and the texts stay; cancelling the browser
// shows nothing.
#pragma once

#include "ui/dialogs/CSDialog.h"

#include <string>

namespace zentyr {
class RDOlapCubeInfo;
struct OlapCubeLocation;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

class VOlapCubeLocationDialog final : public CSDialog
{
public:
    /// The texts of the cube that the grid reads now; empty without one.
    VOlapCubeLocationDialog(RDReportDefinition& report, const RDOlapCubeInfo* current, HWND parent);

    /// The report's entry of the location shown, added when the report has none.
    Status createCubeInfo(RDOlapCubeInfo*& cube) const;

    const std::wstring& serverType() const { return m_serverTypeText; }
    const std::wstring& server() const { return m_serverText; }
    const std::wstring& cube() const { return m_cubeText; }
    const std::wstring& driver() const { return m_driverText; }

protected:
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// The Select button: the browser's cube, logged on.
    Status selectCube();
    Status createCubeInfo(const OlapCubeLocation& location, RDOlapCubeInfo*& cube) const;

    std::wstring m_cubeText;
    std::wstring m_serverText;
    std::wstring m_serverTypeText;
    /// Scrambled, as every cube's connection text is kept.
    std::wstring m_connectionText;
    RDReportDefinition& m_report;
    std::wstring m_driverText;
};

} // namespace zentyr::ui
