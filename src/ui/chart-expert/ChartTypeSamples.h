// Pictures of the kinds and subtypes of chart, drawn by the chart library on sample data: the Type page's subtype
// buttons and the icons of its list of kinds. Each picture is a graph of its own, made from the kind's template, given
// the sample values (three series in four groups) and drawn on a white bitmap of the size asked for; nothing of a
// report's charts is touched.
//
//     BitmapHandle picture = drawChartSample({ChartKind::bar, 1, true}, {54, 48});   // empty without the library
#pragma once

#include "framework/Handles.h"

#include <cstdint>

namespace zentyr::ui {

struct ChartSampleKind
{
    std::int32_t kind;
    std::int32_t subtype;
    bool vertical = true;
};

/// A bitmap compatible with the screen; empty when the chart library cannot be loaded or cannot draw the kind.
BitmapHandle drawChartSample(const ChartSampleKind& sample, SIZE size);

} // namespace zentyr::ui
