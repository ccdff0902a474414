// "Move Object": moves a report object to a point of a section, its own or another. The object's guideline attachments
// are dropped and made again, the target section grows when the object would stick out below it, and the objects that
// depend on the moved one follow: a chart's per-group instances, the charts of a grid that changes its group level, a
// percentage summary that moves to another level. Each is a sub-command that the move owns.
//
//     auto move = std::make_unique<RDMoveObjectCommand>(document, field, MoveRequest{.section = &footer, .to = {0,
//     60}}); RETURN_IF_ERROR(document.doCommand(std::move(move)));
#pragma once

#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "fields/FieldRef.h"
#include "model/chart/ChartLook.h"
#include "model/guidelines/RDEdgePositions.h"

#include <vector>

namespace zentyr {

class RDAnalysisMoveCommand;
class RDAnalysisObjectInstancesCommand;
class RDChartLayoutCommand;
class RDGridPairMoveCommand;
class RDSummaryFieldMoveCommand;
class SectionGrowth;

struct MoveRequest
{
    const RDSection* section = nullptr; ///< the target
    TwipsPoint to{};
    /// Where a line or box ends; with none its end goes as far as its start, as the report places it.
    const RDSection* endSection = nullptr;
    TwipsPoint end{};
    bool normaliseOldSection = false;
    bool normaliseNewSection = false;
    bool placeFlag = false;
    /// The move of a chart that follows its cross-tab: it stays in the section chosen for it, a page section too.
    bool followsGrid = false;
};

class RDMoveObjectCommand : public RDObjectCommand
{
    DECLARE_CLASS(RDMoveObjectCommand, RDObjectCommand)

public:
    RDMoveObjectCommand(RDReportDocument& document, const RDReportObject& object, const MoveRequest& request);
    ~RDMoveObjectCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

    /// Relocates the chart follow-up too.
    bool relocate(const RDReportObject& object) override;
    const RDObjectLocator& getNewLocator() const { return m_newLocator; }
    /// The section that the object goes to, once sections made before it have moved it on in the report's order.
    void retarget(const RDSection& section);

private:
    Status prepareFollowUps(RDReportObject& object, RDSection& target);
    /// The rectangle by which undo moves the object back into its own section.
    TwipsRect wayHome(const RDReportObject& object, const RDSection& home) const;

    std::uint16_t m_targetIndex;
    bool m_normaliseOldSection;
    bool m_normaliseNewSection;
    bool m_placeFlag;
    /// A chart moved by the user is put where a chart can stand (`RDChartObject::fixUpPlacement`).
    bool m_placesChart;
    std::uint16_t m_oldEndSectionIndex = RDObjectLocator::none;
    std::uint16_t m_newEndSectionIndex = RDObjectLocator::none;
    TwipsPoint m_oldEnd{};
    TwipsPoint m_newEnd{};
    RDObjectLocator m_newLocator;
    TwipsPoint m_oldPoint{};
    TwipsSize m_oldSize{};
    std::optional<CSPictureCropping> m_oldCropping;
    TwipsPoint m_newPoint{};
    KeptGuidelines m_guidelines;
    std::unique_ptr<SectionGrowth> m_sectionHeight;
    std::unique_ptr<SectionGrowth> m_endSectionHeight;
    std::unique_ptr<CSCommand> m_oldSectionNormalise;
    std::unique_ptr<CSCommand> m_newSectionNormalise;
    std::unique_ptr<RDAnalysisMoveCommand> m_analysisMove;
    std::unique_ptr<RDGridPairMoveCommand> m_gridPairMove;
    std::unique_ptr<RDSummaryFieldMoveCommand> m_fieldMove;
    std::unique_ptr<RDChartLayoutCommand> m_chartLayout;
    std::unique_ptr<RDAnalysisObjectInstancesCommand> m_groupReorder;
    FieldRef<RDFieldDefinition> m_shownField{nullptr, FieldCount::hold};
    /// A chart's titles, which it makes again from the data where it goes.
    std::optional<std::array<std::wstring, chartTitleCount>> m_chartTitles;
    /// A compressed copy of a chart's graph, which the placement lays out by groups (an older report's chart).
    std::vector<std::byte> m_graphBefore;
    /// A grid's layout as it stood before it moved.
    GridLayoutRecord m_gridLayout;
    /// What the objects inside a grid that goes to another section hung on there.
    GridInsideTies m_insideTies;
    /// A cross-tab's chart that had lost its cross-tab, which the placement may find another: undo drops it again.
    bool m_hadNoCrossTab = false;
};

/// For an object that is made and placed in one call: it takes its locator at prepare.
class RDMoveNewObjectCommand final : public RDMoveObjectCommand
{
    DECLARE_CLASS(RDMoveNewObjectCommand, RDMoveObjectCommand)

public:
    RDMoveNewObjectCommand(RDReportDocument& document, const RDReportObject& object, const RDSection& section,
                           TwipsPoint to, const RDSection* endSection = nullptr, TwipsPoint end = {});

    Status prepare() override;

private:
    const RDReportObject* m_object;
};

/// Lays a chart out afresh, which drops the entries that were placed by hand; undo brings them back. "Move Object".
class RDChartLayoutCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDChartLayoutCommand, RDObjectCommand)

public:
    RDChartLayoutCommand(RDReportDocument& document, const RDReportObject& chart);

    /// Whether the object is a chart whose graph has items placed by hand.
    static bool hasPlacedItems(const RDReportObject& object);

    /// Keeps a copy of the chart's graph, which carries the items placed by hand.
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    std::vector<std::byte> m_placed;
};

} // namespace zentyr
