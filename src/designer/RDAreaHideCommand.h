// Hides an area for drill-down, or shows it again: an undoable command. It keeps the area's place, not the area.
#pragma once

#include "designer/ReportCommand.h"
#include "model/areas/PositionKeys.h"

namespace zentyr {

class RDArea;

class RDAreaHideCommand final : public ReportCommand
{
    DECLARE_CLASS(RDAreaHideCommand, ReportCommand)

public:
    /// Named "Hide Sections" for an area that is shown, and "Show Sections" for one that is hidden.
    RDAreaHideCommand(RDReportDocument& document, const RDArea& area);

    bool canUndo() const override { return true; }
    Status execute() override { return toggle(); }
    Status undo() override { return toggle(); }

private:
    Status toggle();

    RDAreaKey m_area;
};

} // namespace zentyr
