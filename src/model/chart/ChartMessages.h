// The texts of charts.
#pragma once

#include "support/Status.h"

namespace zentyr::ChartText {

DEFINE_STRING(displayName, 17072, "Chart");
DEFINE_STRING(editChart, 16901, "Edit Chart");
DEFINE_STRING(chartError, 16927, "Chart Error");
DEFINE_STRING(libraryNotFound, 17218, "Chart library \"KCXSDK80.DLL\" cannot be found.\rIt should be on the path.");
DEFINE_STRING(installChartEditor, 17219,
              "The charting dlls are not installed on your system. Click OK to install them now.");
/// Generated titles that begin with it are stored without it and marked, so that a reader in another language adds
/// its own.
DEFINE_STRING(percentageOf, 22298, "Percentage of");

DEFINE_STRING(joinedWithAnd, 17235, "%1s & %2s");
DEFINE_STRING(joinedWithSlash, 17236, "%1s / %2s");
DEFINE_STRING(forGroup, 17545, "For ");
DEFINE_STRING(olapChart, 17543, "OLAP chart");
DEFINE_STRING(showingGrandTotals, 16779, "Showing GrandTotals");
DEFINE_STRING(showingSubTotals, 16780, "Showing SubTotals");
DEFINE_STRING(scatterChart, 17548, "Scatter Chart");
DEFINE_STRING(bubbleChart, 17547, "Bubble Chart");
DEFINE_STRING(stockChart, 17546, "Stock Chart");
DEFINE_STRING(bubbleSizeBasedOn, 17544, "Bubble size based on ");
DEFINE_STRING(records, 16785, "records");
DEFINE_STRING(sampleGroup1, 20480, "BC");
DEFINE_STRING(sampleGroup2, 20481, "CA");
DEFINE_STRING(sampleGroup3, 20482, "NY");
DEFINE_STRING(sampleGroup4, 20483, "WA");
DEFINE_STRING(sampleSeries1, 20546, "2000");
DEFINE_STRING(sampleSeries2, 20547, "2001");
DEFINE_STRING(sampleSeries3, 20548, "2002");

/// The labels of the values that a chart shows while it is designed.
inline constexpr StringId sampleGroups[] = {sampleGroup1, sampleGroup2, sampleGroup3, sampleGroup4};
inline constexpr StringId sampleSeries[] = {sampleSeries1, sampleSeries2, sampleSeries3};

} // namespace zentyr::ChartText
