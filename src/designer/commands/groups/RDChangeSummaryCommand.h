// "Change Summary": another operation, second field, percentage or summarized field for the summary that a field object
// shows. A summary is shared and belongs to the report's field manager, so the command never edits one: do and undo
// each ask the manager for the summary of a whole set of settings, found or made, and point the object at it.
//
//     SummarySettings count{.operation = SummaryOperation::count};
//     RETURN_IF_ERROR(document.doCommand(std::make_unique<RDChangeSummaryCommand>(document, field, count)));
#pragma once

#include "designer/commands/format/KeptFieldFormats.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "fields/FieldRef.h"
#include "fields/SummaryKey.h"

#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class RDCrossTabObject;
class RDFieldDefinition;
class RDFieldObject;
class RDSummaryFieldDefinition;

/// The settings of a summary beside its place and the field that it summarizes.
struct SummarySettings
{
    SummaryOperation operation = SummaryOperation::sum;
    /// Of a correlation, a covariance or a weighted average; null for none.
    RDFieldDefinition* secondField = nullptr;
    /// The P of a percentile, the N of an Nth value.
    std::uint16_t operationParameter = 0;
    HierarchicalSummaryType hierarchicalType = HierarchicalSummaryType::none;
    CrossTabPercentage crossTabPercentage = CrossTabPercentage::none;
    /// The group whose total is 100; any but the grand total makes the summary a percentage.
    std::int16_t percentageLevel = 0;
    bool isPercentage = false;
};

class RDChangeSummaryCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDChangeSummaryCommand, RDObjectCommand)

public:
    /// `newField` null keeps the field that the summary summarizes now.
    RDChangeSummaryCommand(RDReportDocument& document, const RDReportObject& summaryObject,
                           const SummarySettings& settings, const RDFieldDefinition* newField = nullptr);

    ~RDChangeSummaryCommand() override;

    bool canUndo() const override { return true; }
    /// Takes the settings of the summary that the object shows now.
    Status prepare() override;
    Status execute() override { return applySettings(true); }
    Status undo() override { return applySettings(false); }

private:
    struct Side
    {
        SummarySettings settings;
        HeapSnapshot firstField;  ///< empty: the current summary's own
        HeapSnapshot secondField; ///< empty: none
    };

    Status applySettings(bool useNew);
    /// A summary inside a cross-tab is changed in the cross-tab's grid, in every cell.
    Status replaceInCrossTab(RDCrossTabObject& crossTab, RDFieldDefinition& summary,
                             std::span<RDFieldObject* const> cellObjects, bool useNew, bool percent);
    /// The field objects whose formats the change sets: one in every cell of a cross-tab, or the command's own.
    std::vector<RDFieldObject*> reformattedObjects(RDFieldObject& object, const RDCrossTabObject* crossTab) const;
    void keepChartSummaries(const RDCrossTabObject& crossTab);
    void giveBackChartSummaries(RDCrossTabObject& crossTab);
    RDSummaryFieldDefinition* currentSummary() const;

    Status m_status = Status::ok;
    Side m_new;
    Side m_old;
    /// Taken as the change is made: the undo gives each object its own format back, which the percent switch would
    /// otherwise leave at the defaults.
    KeptFieldFormats m_oldFormats;
    FieldRef<RDFieldDefinition> m_leftSummary{nullptr, FieldCount::hold};
    /// Where each chart drawn from the cross-tab found its summary before the change. A chart that follows its summary
    /// into one that the cross-tab shows twice may be bound to either place when the undo comes, by the changes and
    /// copies in between, so the undo gives each the place it had.
    struct ChartSummary
    {
        RDObjectLocator chart;
        std::uint16_t summaryIndex = 0;
    };
    std::vector<ChartSummary> m_chartSummaries;
    /// Of the cross-tab, before the change: a new summary lays the grid out again from its objects, which need not give
    /// the sizes that it had.
    GridLayoutRecord m_gridLayout;
};

} // namespace zentyr
