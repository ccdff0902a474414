// What follows a report object that moves into another section, run by the move that owns it and never kept by the
// history alone: a chart or map keeps its per-group instances and must be visible where it goes; the charts and maps
// of a grid that changes its group level go with it; a summary field takes the equal summary of its new level.
#pragma once

#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "fields/FieldRef.h"

#include <vector>

namespace zentyr {

class RDArea;
class RDFormatSectionCommand;
class RDMoveObjectCommand;

class RDAnalysisMoveCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDAnalysisMoveCommand, RDObjectCommand)

public:
    RDAnalysisMoveCommand(RDReportDocument& document, const RDReportObject& object, const RDSection& targetSection);
    ~RDAnalysisMoveCommand() override;

    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    std::uint16_t m_targetSectionIndex;
    GlobalSnapshot m_instances;
    /// The level of the area pair whose groups the object drew before the move, -1 for none.
    std::int16_t m_oldPairLevel = -1;
    std::unique_ptr<RDFormatSectionCommand> m_areaVisible;
    std::unique_ptr<RDFormatSectionCommand> m_sectionVisible;
};

class RDGridPairMoveCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDGridPairMoveCommand, RDObjectCommand)

public:
    RDGridPairMoveCommand(RDReportDocument& document, const RDReportObject& grid, const RDSection& targetSection,
                          const RDSection& oldSection);
    ~RDGridPairMoveCommand() override;

    /// Plans one move for each chart or map drawn from the grid, making sections where needed. The owning move runs
    /// it right before its own execute.
    Status planMoves();
    /// A move that fails takes back the moves done before it.
    Status execute() override;
    /// Deletes the sections that the plan made and forgets the plan, within the run that made it: for a move that
    /// fails after the plan, or whose plan failed part of the way.
    void dropPlan();
    Status undo() override;

    /// An object that the undo took back, with its place in the section that it left.
    struct ObjectPlace
    {
        RDReportObject* object;
        std::uint16_t index;
    };
    /// What the last undo took back, so that the grid, back in its section, takes its place among them.
    const std::vector<ObjectPlace>& returnedPlaces() const { return m_returned; }

    std::size_t moveCount() const { return m_moves.size(); }
    std::size_t createdSectionCount() const { return m_createdSections.size(); }

private:
    struct Source
    {
        const RDReportObject& grid;
        const RDSection& oldSection; ///< the grid's, before the move
        const RDSection& section;    ///< of the grid's old pair, whose charts and maps are placed
    };
    /// The charts and maps of one section of the grid's old pair, into a section of `destination`'s area.
    Status placeDependents(const Source& from, RDSection& destination, bool sameTarget);
    /// The section for a dependent when it does not go into the destination itself; null when it takes a new one,
    /// with `position` its place in the area.
    RDSection* findFreeSection(const RDArea& area, std::size_t from, std::size_t& position) const;
    Status createSection(const RDArea& area, std::size_t position, RDSection*& made);
    bool created(const RDSection* section) const;

    std::uint16_t m_oldSectionIndex;
    std::uint16_t m_targetSectionIndex;
    std::vector<std::unique_ptr<RDMoveObjectCommand>> m_moves;
    /// While planning, the sections that the command made; after it, in `m_createdPositions`, their places in the
    /// report's order, which outlast the section objects that other commands may make again meanwhile.
    std::vector<RDSection*> m_createdSections;
    std::vector<std::uint16_t> m_createdPositions;
    std::vector<RDSection*> m_claimedSections;
    std::vector<RDReportObject*> m_movedObjects;
    /// While planning, the section of each move.
    std::vector<RDSection*> m_moveTargets;
    std::vector<ObjectPlace> m_returned;
};

class RDSummaryFieldMoveCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDSummaryFieldMoveCommand, RDObjectCommand)

public:
    /// Level 0 is the report, n the n-th group.
    RDSummaryFieldMoveCommand(RDReportDocument& document, const RDReportObject& fieldObject, std::uint16_t targetLevel);

    Status prepare() override;
    Status execute() override { return retarget(m_targetLevel, m_newPercentBaseLevel, true); }
    Status undo() override { return retarget(m_oldLevel, m_oldPercentBaseLevel, false); }

private:
    /// Going forwards, the summary that the object leaves is held for the undo, so that it keeps its place among the
    /// report's summaries; going back lets it go.
    Status retarget(std::uint16_t level, std::int16_t percentBaseLevel, bool forwards);

    std::uint16_t m_oldLevel = 0;
    std::uint16_t m_targetLevel;
    std::int16_t m_oldPercentBaseLevel = 0;
    std::int16_t m_newPercentBaseLevel = -1;
    FieldRef<RDFieldDefinition> m_leftSummary{nullptr, FieldCount::hold};
};

} // namespace zentyr
