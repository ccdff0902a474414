// The chart library's editor dialogs over one graph: the data analyser, the chart types, options, formatting, series
// options, grid and scale, the 3D view and the titles. A dialog may put another graph in place of the caller's; the
// caller keeps the one that it is given back, and makes the change undoable by keeping the old one.
//
// The dialogs work on a copy of the selection, with a draw environment of their own on the report's printer (the
// screen without one) whose rectangle is the whole screen.
//
//     ChartEditorDialogs editors(hits);
//     if (editors.run(ChartEditorDialog::chartTypes, window, graph, printerDc)) ... // graph may have changed
#pragma once

#include "model/chart/ChartHitTesting.h"

#include <windows.h>

namespace zentyr {

/// The dialogs, by the numbers that callers give.
enum class ChartEditorDialog : std::int32_t {
    dataAnalyzer = 0,
    chartGallery = 1,
    chartTypes = 2,
    chartOptions = 3,
    formatting = 4,
    seriesOptions = 5,
    gridScale = 6,
    viewAngle = 7,
    titles = 8,
};

class ChartEditorDialogs
{
public:
    /// The dialogs see the selection and the titles' environment of the layout.
    explicit ChartEditorDialogs(ChartHitTesting& layout) : m_layout(layout) {}

    /// Shows the dialog for the graph, owned by `parent`; true when the user confirmed it. False, showing nothing,
    /// for a number that names no dialog or when the editor cannot be made available. `printerDc` is the report's
    /// printer's context, or null.
    bool run(std::int32_t dialog, HWND parent, ChartGraph& graph, HDC printerDc);

private:
    ChartHitTesting& m_layout;
    bool m_editorAvailable = false;
};

} // namespace zentyr
