// What keeps a report's charts and maps whole while its groups change. A chart or map drawn from the values of the
// groups keeps an instance for each group that showed it, and its value grid names the groups by their levels: a
// command that inserts, deletes, reorders or re-options groups keeps both, so that its undo gives them back as they
// were. Neither command is kept by the history alone: each runs as a child of a group command or of a move.
//
//     auto instances = std::make_unique<RDAnalysisInstancesCommand>(document);
//     RETURN_IF_ERROR(instances->prepare());   // before the groups change
//     ... change the groups ...
//     RETURN_IF_ERROR(instances->execute());   // and undo() after the groups are back
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/objects/RDObjectCommand.h"

#include <memory>
#include <vector>

namespace zentyr {

class CSArchive;
class RDAnalysisObject;
class RDChartLayoutCommand;

/// A chart or map whose value grid is that of the groups: its state depends on the report's groups.
bool dependsOnGroups(const RDReportObject& object);
/// Lays a chart out again for its value grid as it is now; nothing for another object.
void layOutChart(const RDReportObject& object);

/// The value grid's stored form and the object's per-group instances, for undo.
Status storeAnalysisState(CSArchive& archive, const RDReportDocument& document, const RDAnalysisObject& object);
Status loadAnalysisState(CSArchive& archive, RDReportDocument& document, RDAnalysisObject& object);

/// The states of every chart and map of the report that depends on its groups, in the report's order. "Reorder Group".
class RDAnalysisInstancesCommand final : public ReportCommand
{
    DECLARE_CLASS(RDAnalysisInstancesCommand, ReportCommand)

public:
    explicit RDAnalysisInstancesCommand(RDReportDocument& document);
    ~RDAnalysisInstancesCommand() override;

    bool canUndo() const override { return false; }
    /// Keeps the states as they are now.
    Status prepare() override;
    /// Lays every chart out again for the groups as they are now.
    Status execute() override;
    /// Gives the kept states back, to the objects in the same order.
    Status undo() override;

    /// The charts that the layouts are kept for, found while the sections stand as they did when the layouts last
    /// ran (null for one left out); `followCharts` gives them back to the layouts once the sections have changed their
    /// order. A null chart there is one that has left the report with its section: its layout is left out until the
    /// next undo, which finds the report as prepare did.
    std::vector<const RDReportObject*> findCharts() const;
    void followCharts(const std::vector<const RDReportObject*>& charts);

private:
    GlobalSnapshot m_instances;
    /// The charts among them whose items placed by hand go with the new groups.
    std::vector<std::unique_ptr<RDChartLayoutCommand>> m_chartLayouts;
    std::vector<bool> m_leftOut;
};

/// The same for one chart or map, kept when the command is made. "Reorder Group".
class RDAnalysisObjectInstancesCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDAnalysisObjectInstancesCommand, RDObjectCommand)

public:
    RDAnalysisObjectInstancesCommand(RDReportDocument& document, const RDReportObject& object);

    bool canUndo() const override { return false; }
    Status prepare() override { return m_status; }
    Status execute() override;
    Status undo() override;

private:
    Status m_status = Status::ok;
    HeapSnapshot m_state;
};

} // namespace zentyr
