// The chart library's editors: modal dialogs over one graph, each a table of bindings between its controls and the
// graph's look (GraphLook.h). OK writes what the user changed into the graph and answers 1; Cancel, or a graph that
// no loaded engine made, leaves the graph as it was and answers 0.
//
//     if (runChartEditor(ChartEditor::titles, owner, graph) == 1) ... // the graph holds the edit
#pragma once

#include "interfaces/ChartLibrary.h"

#include <cstdint>

namespace zentyr::chart_editors {

enum class ChartEditor {
    dataAnalyzer,
    chartGallery,
    chartTypes,
    chartOptions,
    seriesOptions,
    gridScale,
    titles,
    formatting,
    modelPreset,
    viewAngle,
};

/// `selection` is the engine's list of the items that the user selected, or null: the formatting editor shows the font
/// of the first, where it is one of its texts.
std::int32_t runChartEditor(ChartEditor editor, HWND owner, TDGGraph graph, TDGList selection = nullptr);

} // namespace zentyr::chart_editors
