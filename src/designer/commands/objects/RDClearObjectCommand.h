// "Clear": deletes a report object, and on undo puts an equal one back at the same index of the same section with the
// same guideline attachments. Between the two the command holds the object in its clipboard form, so that putting it
// back is a paste into a known place. What belongs to the object goes with it: a field's heading, the charts and maps
// drawn from a grid.
#pragma once

#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "fields/FieldRef.h"
#include "framework/ComPtr.h"
#include "model/guidelines/RDEdgePositions.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentyr {

class DataObject;

class RDClearObjectCommand : public RDObjectCommand
{
    DECLARE_CLASS(RDClearObjectCommand, RDObjectCommand)

public:
    /// Also makes the clear of the object's field heading, when it has one.
    RDClearObjectCommand(RDReportDocument& document, const RDReportObject& object, bool normaliseSection = false);
    ~RDClearObjectCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

protected:
    enum class ClearStep { all, objectOnly };

    /// Copies the object (the first time), detaches it, and removes it.
    Status clearObject(RDReportObject* object, bool copyFirst, ClearStep step);
    /// Makes the object again from its copy, without inserting it.
    Status recreateObject(std::unique_ptr<RDReportObject>& object) const;
    /// Inserts it at its old index and rectangle, and attaches it to its guidelines.
    RDReportObject& putBack(std::unique_ptr<RDReportObject> object);
    RDReportObject& putBack(std::unique_ptr<RDReportObject> object, std::size_t index);
    /// Lets go of the fields held for a grid: those that the grid made again in their stead take their places.
    void releaseGridFields(const RDReportObject& grid);

    TwipsRect m_rect{};
    RDEdgePositions m_guidelines;
    /// The object's places among the objects of its guidelines, to which its undo puts it back.
    std::vector<GuidelinePlace> m_places;
    /// The places of its formatting formulas among the report's formulas, to which they go back with it.
    std::vector<std::uint16_t> m_formulaPlaces;
    ComPtr<IDataObject> m_savedObject;
    bool m_normaliseSection;
    std::unique_ptr<RDClearObjectCommand> m_headingClear;
    std::unique_ptr<CSCommand> m_sectionNormalise;
    FieldRef<RDFieldDefinition> m_shownField{nullptr, FieldCount::hold};
    /// A chart's or map's definition, made again from the copy, takes back the id that the report saved it with.
    std::optional<std::uint16_t> m_definitionId;
    /// And the level of the area pair that it drew its groups from.
    std::int16_t m_pairLevel = -1;
    /// So does a grid its grid id, which the formulas of its groups are named by.
    std::optional<std::uint8_t> m_gridId;
    /// An OLE object's item number, which the object made again takes back.
    std::optional<std::uint32_t> m_itemNumber;
    /// The version of the object in the repository, which its copy does not carry.
    std::uint32_t m_repositoryVersion = 0;
    /// The fields that a grid refers to in its copy, by their places among the fields in use: held while the grid is
    /// gone, so that they keep those places for the copy to be read again.
    std::vector<FieldRef<RDFieldDefinition>> m_gridFields;
    /// The names of the objects inside a grid, in the order in which it visits them: made again, they would take the
    /// first names free.
    std::vector<std::wstring> m_containedNames;
    /// Where each object inside a grid hung on guidelines: the guidelines name it by the grid and its place in it.
    std::vector<std::vector<GuidelinePlace>> m_containedPlaces;
};

/// For text objects and field headings: a text that holds fields first empties the history, since the fields that it
/// names may go with it.
class RDClearTextObjectCommand final : public RDClearObjectCommand
{
    DECLARE_CLASS(RDClearTextObjectCommand, RDClearObjectCommand)

public:
    using RDClearObjectCommand::RDClearObjectCommand;

    Status execute() override;
};

/// For a chart or map that goes with the grid that it is drawn from; undo points it at the grid made again.
class RDClearAnalysisObjectCommand final : public RDClearObjectCommand
{
    DECLARE_CLASS(RDClearAnalysisObjectCommand, RDClearObjectCommand)

public:
    using RDClearObjectCommand::RDClearObjectCommand;

    Status undo() override;
    void setRegridTarget(RDReportObject* grid) { m_regridTarget = grid; }

private:
    RDReportObject* m_regridTarget = nullptr;
};

/// For cross-tabs and OLAP grids, with the charts and maps drawn from them.
class RDClearGridObjectCommand final : public RDClearObjectCommand
{
    DECLARE_CLASS(RDClearGridObjectCommand, RDClearObjectCommand)

public:
    using RDClearObjectCommand::RDClearObjectCommand;
    ~RDClearGridObjectCommand() override;

    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    /// The charts and maps first, from the last to the first, then the grid.
    Status clearWithDependents(bool first);

    std::vector<std::unique_ptr<RDClearAnalysisObjectCommand>> m_dependents;
    /// The places of the formatting formulas of the grid, then of each dependent, before any of them went: the undo
    /// brings them all back to these in one pass once every object is back.
    std::vector<std::vector<std::uint16_t>> m_allFormulaPlaces;
};

} // namespace zentyr
