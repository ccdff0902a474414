// Setting a report's format style: the report is laid out in the style, and its summaries and group name fields are
// lined up with the detail columns, as one undoable step.
//
// A style touches most of a report's layout but little of anything else, so the command keeps a layout snapshot of
// what it changed: each object whose look or place changed as its state record, each deleted object in its clipboard
// form, where the new objects stand, and the guidelines, heights and options of the sections that changed. Undo
// deletes the new objects, makes the deleted ones again at their places, and puts every state back; redo lays the
// report out again.
//
//     document.doCommand(std::make_unique<RDReportFormatStyleCommand>(document, ReportFormatStyle::table));
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "fields/FieldUse.h"
#include "framework/ComPtr.h"
#include "model/ReportSettings.h"
#include "model/areas/RDSectionOptions.h"
#include "support/commands/RDObjectLocator.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct IDataObject;

namespace zentyr {

class RDRulerDefinition;

class RDReportFormatStyleCommand final : public ReportCommand
{
    DECLARE_CLASS(RDReportFormatStyleCommand, ReportCommand)

public:
    RDReportFormatStyleCommand(RDReportDocument& document, ReportFormatStyle style);
    ~RDReportFormatStyleCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

    /// The bytes that the snapshot holds, for the history's accounting.
    std::size_t getSnapshotSize() const;

    /// A guideline's tie to an object inside a grid. The guidelines' copy names only the grid, so the tie is kept
    /// here by the object's place in the grid and put back on it once the guidelines are loaded.
    struct GridConnection
    {
        std::uint16_t guideline = 0;  ///< Its index in the ruler.
        std::uint16_t connection = 0; ///< Its index among the guideline's connections.
        RDObjectLocator place;

        bool operator==(const GridConnection&) const = default;
    };
    using GridConnections = std::vector<GridConnection>;
    static GridConnections gridConnectionsOf(const RDRulerDefinition* ruler);
    /// Gives the loaded guidelines' ties back to the objects inside grids that they were made to.
    static Status reconnectInGrids(const RDReportDefinition& report, const RDRulerDefinition* ruler,
                                   const GridConnections& connections);

private:
    struct ObjectState
    {
        std::uint16_t index = 0;
        HeapSnapshot state;
        std::vector<std::uint16_t> formulaPlaces; ///< Of the formatting formulas that the state gives the object.
    };

    struct AddedObject
    {
        std::uint16_t index = 0;
        TwipsRect rect{};
        ComPtr<IDataObject> data;
        std::vector<std::uint16_t> formulaPlaces; ///< Of its formatting formulas among the report's formulas.
        /// The field that it shows. Its copy names the field alone, and another of that name, such as the group name
        /// field of a deleted group that an earlier command keeps, could take its place. Watched, not held: a group
        /// name field goes with its group.
        FieldWatch shownField;
        std::optional<std::uint32_t> itemNumber; ///< An OLE object's item, which the object made again takes back.
        /// The version of the repository's object that it comes from, which its copy does not hold.
        std::uint32_t repositoryVersion = 0;
    };

    /// How one section is brought from one side of the style to the other: the objects at `removals` go (indices
    /// of the side it leaves), the `additions` come in at their indices, then the states, height, options and
    /// guidelines are set.
    struct SectionChange
    {
        std::uint16_t sectionIndex = 0;
        std::vector<std::uint16_t> removals;
        std::vector<AddedObject> additions;
        std::vector<ObjectState> states;
        std::optional<Twips> height;
        HeapSnapshot options;                            ///< Empty when they stay.
        HeapSnapshot guidelines;                         ///< Empty when they stay.
        GridConnections gridConnections;                 ///< Of those guidelines.
        std::vector<std::uint16_t> optionsFormulaPlaces; ///< Of the formatting formulas that the options give.
    };

    struct AreaChange
    {
        std::size_t index = 0; ///< The area's place among the areas.
        HeapSnapshot options;
        std::vector<std::uint16_t> formulaPlaces; ///< Of the formatting formulas that the options give.
    };

    struct LayoutChange
    {
        std::vector<SectionChange> sections;
        std::vector<AreaChange> areaOptions;
        HeapSnapshot verticalGuidelines; ///< Empty when they stay.
        GridConnections verticalGridConnections;
        ReportFormatStyle style = ReportFormatStyle::standard;

        std::size_t size() const;
    };

    struct Capture;

    Status capture(Capture& layout) const;
    Status keepChanges(Capture& before, Capture& after);
    Status apply(LayoutChange& change);

    ReportFormatStyle m_style;
    std::unique_ptr<Capture> m_before;
    LayoutChange m_undo;
    LayoutChange m_redo;
    bool m_done = false;
};

} // namespace zentyr
