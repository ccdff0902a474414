// The part of a report state that follows the report's cross-tabs, charts and maps: the snapshots of each cross-tab's
// grouping, and the first-pass items of charts and maps, which remember what each needs of the first pass.
//
// A DSReportState owns one. On each analysis the state asks it to check the grids and charts of its record layout;
// in the state's stored form it writes and reads its lists in their places among the state's own. Until cross-tabs,
// charts and maps are built it holds no snapshots: a report that has one fails its analysis with "Not implemented.",
// and the stored form keeps an empty cross-tab list and a first-pass count of none.
//
//     RETURN_IF_ERROR(gridsAndCharts.checkCrossTabGrouping(layout, changes));
//     RETURN_IF_ERROR(gridsAndCharts.writeCrossTabSnapshots(stream));
#pragma once

#include "records/state/DSStateItem.h"
#include "records/state/ReportChange.h"
#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSRecordStream;
class DSRecordLayout;

class GridChartState
{
public:
    // Checks

    /// Clears the change of the cross-tabs' grouping, and raises it for a cross-tab whose grouping changed.
    Status checkCrossTabGrouping(const DSRecordLayout& layout, ReportChanges& changes);
    /// Makes the first-pass items of the layout's charts and maps, and raises the change of one that changed.
    Status checkAnalysisObjects(const DSRecordLayout& layout);

    // Stored form

    /// The first-pass items that the state's header counts.
    std::uint16_t firstPassItemCount() const { return 0; }
    /// The list of cross-tab snapshots, after the state's group snapshots.
    Status writeCrossTabSnapshots(CSRecordStream& stream) const;
    /// Reads that list; a snapshot is dropped, and the next analysis makes its cross-tab's again.
    Status readCrossTabSnapshots(CSRecordStream& stream, const StateReadContext& context);
};

} // namespace zentyr
