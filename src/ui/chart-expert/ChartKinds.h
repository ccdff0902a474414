// What the chart expert's pages ask of a chart's kind and subtype.
#pragma once

#include "model/chart/ChartLook.h"

namespace zentyr::ui {

/// Three-dimensional charts have a series axis, and so do bars and lines without a subtype, whose series stand one
/// behind the other.
inline bool hasSeriesAxis(const ChartLook& look)
{
    if (look.isThreeDChart())
        return true;
    return (look.kind == ChartKind::bar || look.kind == ChartKind::line) && look.subtype == noChartSubtype;
}

} // namespace zentyr::ui
