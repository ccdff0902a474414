// The undoable commands on charts: inserting a chart into a section, and giving a chart a new style.
//
// Inserting makes the target section show its area and the area visible first, each through a Format Section command
// of its own, so that the new chart can be seen; undo takes the chart out and those changes back, in the reverse
// order. The chart object is built from the definition and style that the command was given, once; later redos put
// the very same object back.
//
// Formatting keeps the chart's style before and after in their archive form, never as live styles, and each do, undo
// and redo gives the chart a fresh style read from those bytes: what an undo leaves is the style as it was written
// before the command, graph and all.
//
//     auto command = std::make_unique<CSFormatChartCommand>(document, chart, std::move(newStyle));
//     RETURN_IF_ERROR(document.doCommand(std::move(command)));
#pragma once

#include "designer/commands/MemorySnapshots.h"
#include "designer/commands/RDInsertObjectCommand.h"
#include "designer/commands/RDObjectCommand.h"

#include <memory>

namespace zentyr {

class RDChartDefinition;
class RDChartObject;
class RDChartStyle;
class RDFormatSectionCommand;

/// "Insert Chart".
class CSInsertChartCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(CSInsertChartCommand, RDInsertObjectCommand)

public:
    /// The definition, with its style, belongs to the command until the chart takes it.
    CSInsertChartCommand(RDReportDocument& document, std::unique_ptr<RDChartDefinition> definition,
                         const RDSection& section, const TwipsRect& rect);
    ~CSInsertChartCommand() override;

    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    std::unique_ptr<RDChartDefinition> m_definition;
    std::unique_ptr<RDFormatSectionCommand> m_showArea;
    std::unique_ptr<RDFormatSectionCommand> m_areaVisible;
};

/// "Format Chart".
class CSFormatChartCommand final : public RDObjectCommand
{
    DECLARE_CLASS(CSFormatChartCommand, RDObjectCommand)

public:
    CSFormatChartCommand(RDReportDocument& document, const RDChartObject& chart, std::unique_ptr<RDChartStyle> style);
    ~CSFormatChartCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    /// Gives the chart a new style read from the snapshot, and tells the document and its views.
    Status applyStyle(HeapSnapshot& snapshot);

    std::unique_ptr<RDChartStyle> m_style;
    HeapSnapshot m_before;
    HeapSnapshot m_after;
};

} // namespace zentyr
