// The part of a report state that follows the report's cross-tabs, charts and maps: the snapshots of each cross-tab's
// grouping, and the first-pass items of charts and maps, which remember what each needs of the first pass.
//
// A DSReportState owns one. On each analysis the state asks it to check the grids and charts of its record layout;
// in the state's stored form it writes and reads its lists in their places among the state's own.
//
// A cross-tab's snapshot holds what its grids are totalled from: the section level whose instances each have a grid,
// whether it is totalled while records are read, its row and column groups (field, condition, order, Top N and the
// summaries that rank them), its summaries and where its totals stand. Any difference raises the change of the
// cross-tabs' grouping, which drops the totals and grids made before. The snapshots are kept in memory only: the
// stored form keeps an empty cross-tab list, and a state read back takes the grouping of its first analysis as it
// finds it, since the report's definition was saved with it. Charts and maps are followed the same way: each one's
// snapshot holds where its values come from (the kind, the level, the layout, the cross-tab and summary it copies, the
// fields it charts), a difference raises the change of the first-pass analysis objects, and the stored form counts
// none.
//
//     RETURN_IF_ERROR(gridsAndCharts.checkCrossTabGrouping(layout, changes));
//     RETURN_IF_ERROR(gridsAndCharts.writeCrossTabSnapshots(stream));
#pragma once

#include "records/state/DSStateItem.h"
#include "records/state/ReportChange.h"
#include "support/Status.h"

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace zentyr {

class CSRecordStream;
class DSRecordLayout;
class RDGroupOptions;

class GridChartState
{
public:
    // Checks

    /// Clears the change of the cross-tabs' grouping, and raises it for a cross-tab whose grouping changed.
    Status checkCrossTabGrouping(const DSRecordLayout& layout, ReportChanges& changes);
    /// Clears the change of the first-pass analysis objects, and raises it when a chart or map of the layout takes its
    /// values from elsewhere than before.
    Status checkAnalysisObjects(const DSRecordLayout& layout, ReportChanges& changes);

    // Stored form

    /// The first-pass items that the state's header counts.
    std::uint16_t firstPassItemCount() const { return 0; }
    /// The list of cross-tab snapshots, after the state's group snapshots.
    Status writeCrossTabSnapshots(CSRecordStream& stream) const;
    /// Reads that list; a snapshot is dropped, and the next analysis makes its cross-tab's again.
    Status readCrossTabSnapshots(CSRecordStream& stream, const StateReadContext& context);

private:
    struct GroupSnapshot
    {
        const void* conditionField = nullptr;
        const void* orderFormula = nullptr;
        std::int32_t condition = 0;
        std::int32_t direction = 0;
        std::int32_t topN = 0;
        double percentage = 0;
        bool discardOthers = false;
        bool includeTies = false;
        std::vector<std::pair<std::int32_t, std::int32_t>> summarySorts;
        bool operator==(const GroupSnapshot&) const = default;
    };
    struct CrossTabSnapshot
    {
        const void* object = nullptr;
        std::uint16_t level = 0;
        bool totalledInPass = true;
        std::vector<GroupSnapshot> rows;
        std::vector<GroupSnapshot> columns;
        /// Each summary's field, second field and operation.
        std::vector<std::tuple<const void*, const void*, std::int32_t>> summaries;
        bool rowTotalsFirst = false;
        bool columnTotalsFirst = false;
        bool operator==(const CrossTabSnapshot&) const = default;
    };

    struct AnalysisSnapshot
    {
        const void* object = nullptr;
        std::int32_t kind = -1;
        std::int16_t level = 0;
        std::int32_t layout = 0;
        /// The cross-tab whose grid a chart of a cross-tab copies, and whether it nests two groups.
        const void* gridObject = nullptr;
        bool multiGroup = false;
        /// The fields that the values are taken from and grouped by, in the definition's order.
        std::vector<const void*> fields;
        std::vector<GroupSnapshot> conditions;
        /// A chart of the details: one category a record, and which summaries are summarized.
        bool forEachRecord = false;
        std::vector<std::int32_t> summaryOptions;
        bool operator==(const AnalysisSnapshot&) const = default;
    };

    static GroupSnapshot snapshotOf(const RDGroupOptions& options);

    std::vector<CrossTabSnapshot> m_crossTabs;
    std::vector<AnalysisSnapshot> m_analysisObjects;
    /// The snapshots were dropped on reading: the next analysis takes the cross-tabs, charts and maps as they are.
    bool m_adoptsGrouping = false;
    bool m_adoptsAnalysisObjects = false;
};

} // namespace zentyr
