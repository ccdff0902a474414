// The commands that act on a subreport together with its contents: clearing a subreport object, inserting one. A
// subreport's OLE objects cannot live while the subreport is detached, so they are cleared around it.
#pragma once

#include "designer/ReportCommand.h"
#include "support/commands/CSCommandGroup.h"

namespace zentyr {

class RDClearObjectCommand;

class RDSubreportContentsCommand : public ReportCommand
{
    DECLARE_CLASS(RDSubreportContentsCommand, ReportCommand)

protected:
    RDSubreportContentsCommand(RDReportDocument& document, StringId nameId);
    ~RDSubreportContentsCommand() override;

    /// Fills the group with a clear for each OLE object of the subreport, last to first, and prepares it.
    void prepareOleObjectClears();

    CSReverseUndoGroup m_oleClears;
    RDReportDocument* m_subreportDocument = nullptr;
};

/// "Clear" of a subreport object.
class RDClearSubreportCommand final : public RDSubreportContentsCommand
{
    DECLARE_CLASS(RDClearSubreportCommand, RDSubreportContentsCommand)

public:
    RDClearSubreportCommand(RDReportDocument& document, const RDReportObject& subreport, bool normaliseSection = false);
    ~RDClearSubreportCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    std::unique_ptr<RDClearObjectCommand> m_subreportClear;
};

} // namespace zentyr
