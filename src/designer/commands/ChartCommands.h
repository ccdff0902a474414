// The undoable commands on charts: inserting a chart into a section, and giving a chart a new style.
//
// Inserting makes the target section show its area and the area visible first, each through a Format Section command
// of its own, so that the new chart can be seen; undo takes the chart out and those changes back, in the reverse
// order. The chart object is built from the definition and style that the command was given, once; later redos put
// the very same object back.
//
// A command on one chart keeps the chart's analysis definition, its value grid's form, in a snapshot that do and undo
// trade: do reads the one undo wrote (without the per-group instances) and then keeps the definition with its
// instances; undo reads that back and keeps the definition without them. Whatever a command on the chart changes in
// its definition is so given back by the next undo.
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

/// A command on one chart, which keeps its analysis definition between do and undo.
class CSChartObjectCommand : public RDObjectCommand
{
    DECLARE_CLASS(CSChartObjectCommand, RDObjectCommand)

public:
    CSChartObjectCommand(RDReportDocument& document, StringId name, const RDChartObject& chart);
    ~CSChartObjectCommand() override;

    Status execute() override;
    Status undo() override;

protected:
    RDChartObject* getChart() const;

private:
    /// Reads the held snapshot into the chart, if one is held, and then keeps the chart's definition anew.
    Status trade(bool readInstances, bool writeInstances);

    GlobalSnapshot m_snapshot;
};

/// "Format Chart".
class CSFormatChartCommand final : public CSChartObjectCommand
{
    DECLARE_CLASS(CSFormatChartCommand, CSChartObjectCommand)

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
