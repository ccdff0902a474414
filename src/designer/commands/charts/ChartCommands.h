// The undoable commands on charts: inserting a chart into a section, and giving a chart a new style.
//
// Inserting makes the target section show its area and the area visible first, each through a Format Section command
// of its own, so that the new chart can be seen; undo takes the chart out and those changes back, in the reverse
// order. The chart object is built from the definition and style that the command was given, once; later redos put
// the very same object back. Given an area rather than a section, the command chooses the area's first section that
// is not read-only, or makes a new one at the area's end, which undo deletes again and redo makes anew.
//
// A command on one chart keeps the chart's analysis definition, its value grid's form, in a snapshot that do and undo
// trade: do reads the one undo wrote (without the per-group instances) and then keeps the definition with its
// instances; undo reads that back and keeps the definition without them. Whatever a command on the chart changes in
// its definition is so given back by the next undo.
//
// A command on one chart may also take it into another section, which is then made to show its area and the area
// visible; the chart's per-group instances go with it by a move of their own, which undo takes back after the chart is
// home again.
//
// Formatting keeps the chart's style before and after in their archive form, never as live styles, and each do, undo
// and redo gives the chart a fresh style read from those bytes: what an undo leaves is the style as it was written
// before the command, graph and all.
//
//     auto command = std::make_unique<CSFormatChartCommand>(document, chart, std::move(newStyle));
//     RETURN_IF_ERROR(document.doCommand(std::move(command)));
#pragma once

#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "support/user/DialogRegistry.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace zentyr {

class RDChartDefinition;
class RDChartObject;
class RDAnalysisMoveCommand;
class RDArea;
class RDChartStyle;
class RDCrossTabObject;
class RDFormatSectionCommand;
class RDValueGridDefinitionBase;

/// "Insert Chart".
class CSInsertChartCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(CSInsertChartCommand, RDInsertObjectCommand)

public:
    /// The definition, with its style, belongs to the command until the chart takes it.
    CSInsertChartCommand(RDReportDocument& document, std::unique_ptr<RDChartDefinition> definition,
                         const RDSection& section, const TwipsRect& rect);
    /// Into a section of the area that the command chooses, or makes.
    CSInsertChartCommand(RDReportDocument& document, std::unique_ptr<RDChartDefinition> definition, const RDArea& area,
                         const TwipsRect& rect);
    ~CSInsertChartCommand() override;

    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    RDArea* getTargetArea() const;
    /// The area's first section that is not read-only, or a new one at its end.
    Status chooseSection();

    std::unique_ptr<RDChartDefinition> m_definition;
    /// Whether the caller named the section; else the area, by its pair's index and part.
    bool m_explicitSection = true;
    std::size_t m_pairIndex = 0;
    bool m_inHeader = false;
    /// The insertion of the section that the command made, when it had to.
    std::unique_ptr<CSCommand> m_newSection;
    std::unique_ptr<RDFormatSectionCommand> m_showArea;
    std::unique_ptr<RDFormatSectionCommand> m_areaVisible;
};

/// A command on one chart, which keeps its analysis definition between do and undo.
class CSChartObjectCommand : public RDObjectCommand
{
    DECLARE_CLASS(CSChartObjectCommand, RDObjectCommand)

public:
    /// A target other than the chart's own section takes the chart there, after the other objects of that section.
    CSChartObjectCommand(RDReportDocument& document, StringId name, const RDChartObject& chart,
                         const RDSection* target = nullptr);
    ~CSChartObjectCommand() override;

    Status prepare() override;
    Status execute() override;
    Status undo() override;

protected:
    RDChartObject* getChart() const;

private:
    /// Reads the held snapshot into the chart, if one is held, and then keeps the chart's definition anew.
    Status trade(bool readInstances, bool writeInstances);
    /// Takes the chart out of its section and puts it into the other at that place in its list, telling the views.
    Status carry(RDSection& from, RDSection& to, std::size_t place);

    GlobalSnapshot m_snapshot;
    /// The chart's section, and its place among that section's objects, before the command.
    std::uint16_t m_sectionIndex = RDObjectLocator::none;
    std::size_t m_place = 0;
    std::uint16_t m_targetIndex = RDObjectLocator::none;
    std::unique_ptr<RDAnalysisMoveCommand> m_sectionMove;
    std::unique_ptr<RDFormatSectionCommand> m_showArea;
    std::unique_ptr<RDFormatSectionCommand> m_areaVisible;
};

/// "Format Chart".
class CSFormatChartCommand final : public CSChartObjectCommand
{
    DECLARE_CLASS(CSFormatChartCommand, CSChartObjectCommand)

public:
    CSFormatChartCommand(RDReportDocument& document, const RDChartObject& chart, std::unique_ptr<RDChartStyle> style,
                         const RDSection* target = nullptr);
    ~CSFormatChartCommand() override;

    bool canUndo() const override { return true; }
    /// A new value grid too, which the chart takes at the first do; undo and redo trade it with the rest of the
    /// chart's definition.
    void setValueGrid(std::unique_ptr<RDValueGridDefinitionBase> valueGrid);
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    /// Gives the chart a new style read from the snapshot, and tells the document and its views.
    Status applyStyle(HeapSnapshot& snapshot);

    std::unique_ptr<RDChartStyle> m_style;
    std::unique_ptr<RDValueGridDefinitionBase> m_valueGrid;
    /// What the chart lays out again when it is next drawn in the style: more when the kind changes.
    std::uint32_t m_refreshMode = 0;
    HeapSnapshot m_before;
    HeapSnapshot m_after;
};

/// What the chart expert chose: the new chart, and the areas it goes into.
struct ChartExpertChoice
{
    std::unique_ptr<RDChartDefinition> definition;
    /// 0 for the report's areas, else the number of the group, from 1.
    std::size_t group = 0;
    bool inHeader = false;
};

/// What the chart expert (`DialogId::chartExpert`) is given: a new style for a chart of the cross-tab (of the report's
/// data when there is none), which its choice takes. Its runner gives Status::userCancelled when the user closes it.
struct ChartExpertRequest final : DialogRequest
{
    ChartExpertRequest(HWND owner, RDReportDocument& report, RDCrossTabObject* over,
                       std::unique_ptr<RDChartStyle> given);
    ~ChartExpertRequest() override;

    RDReportDocument& document;
    RDCrossTabObject* crossTab;
    std::unique_ptr<RDChartStyle> style;
    ChartExpertChoice choice;
};

/// The designer's Insert Chart: the expert's chart goes into the first section of the chosen area that is not
/// read-only (a new one at the area's end when every section is) as a chart of 7200 by 4320 twips at (60, 40), by an
/// "Insert Chart" command. A cancelled expert changes nothing; one that no folder of dialogs has installed is refused
/// with its name.
Status insertChartByExpert(RDReportDocument& document, HWND window, RDCrossTabObject* crossTab);

} // namespace zentyr
