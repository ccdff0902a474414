/*
 * Answers questions about a point on a chart in two steps: dryRun has the library lay the graph
 * out in the draw environment, then hitTest looks the point up in that layout. hitToCell turns the
 * item found into a cell of the value grid, and the label, tooltip and drill-down answers build on
 * it. The layout stays in the environment between calls, so hitTest speaks of whatever was laid
 * out there last, which matters when the environment is shared with the chart interface.
 */
#include "model/chart/ChartHitTesting.h"

#include "framework/ResourceStrings.h"
#include "grids/DSChartValueGrid.h"
#include "model/chart/ChartDrawing.h"
#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartLibraryNumbers.h"
#include "model/chart/ChartLook.h"
#include "model/chart/ChartMessages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zentyr {
namespace {

constexpr std::int16_t wholeChartObject = 1, riserObject = 8, legendObject = 9;
constexpr std::int16_t pieGroupLabelObject = 338;
// The items that show a series' or a group's name.
constexpr std::array<std::int16_t, 10> labelObjects = {9, 272, 278, 338, 339, 553, 513, 449, 452, 450};
// The labels of the value axes, which show no cell of their own.
constexpr std::array<std::int16_t, 2> valueAxisLabelObjects = {296, 302};

bool isEmpty(const RECT& rect)
{
    // Crossed edges count as empty too: left 20 with right 10 is refused like a width of 0.
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

/// The column of the grid that a numeric-axis chart draws as its `pair`-th pair of groups: its categories without a
/// value are left out of the chart.
std::int32_t numericAxisColumnOf(const DSGridValueBase& grid, std::int32_t pair)
{
    // Counts `pair` down over the columns that have a value: with values in columns 0, 2 and 3,
    // pair 1 passes over column 1 and gives column 2.
    for (std::int32_t column = 0; column < grid.getColumnCount(); ++column) {
        const DSFieldDataValue* value = grid.getColumnValue(column);
        const void* bytes = nullptr;
        if (!value || failed(value->getValue(bytes)) || !bytes)
            continue;
        if (pair-- == 0)
            return column;
    }
    // Fewer columns have a value than the pair asks for; getHitLabel and getToolTip refuse -1 by
    // their range checks.
    return -1;
}

} // namespace

bool isGraphSwitchOn(ChartGraph graph, std::int16_t attribute)
{
    TDGAttrValue value{};
    // A failed read counts as off, so the callers then leave the order of series and groups as it
    // is.
    return GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value) == libraryOk && value.s[0] != 0;
}

ChartHitTesting::ChartHitTesting() : m_selection(Select_AllocList()), m_environment(AllocDrawEnvPtr(0, 0)) {}

// The list and the environment are borrowed: with m_owned false the destructor leaves them alone,
// and the chart interface has to outlive this tester.
ChartHitTesting::ChartHitTesting(DSChartInterface& charts)
    : m_selection(charts.selectionList()), m_environment(charts.drawEnvironment()), m_owned(false)
{}

ChartHitTesting::~ChartHitTesting()
{
    if (!m_owned)
        return;
    if (m_selection)
        Select_FreeList(m_selection);
    if (m_environment)
        FreeDrawEnvPtr(m_environment);
}

bool ChartHitTesting::dryRun(ChartGraph graph, HDC dc, const RECT& rect)
{
    if (!graph || !m_environment || isEmpty(rect))
        return false;
    // The context and the rectangle go into the environment first, because the layout is worked
    // out from them; the first step that fails skips the rest.
    return DESetPortInfo(m_environment, dc, screenPort) == libraryOk &&
           DESetDestRect(m_environment, &rect) == libraryOk && layOut(graph);
}

bool ChartHitTesting::layOut(ChartGraph graph)
{
    if (!graph || !m_environment)
        return false;
    // Laying a graph out changes some of its settings: they are put back so that the stored graph stays as it was.
    const KeptLayout kept(graph);
    const bool laidOut =
        RecalcLegend(m_environment, graph) == libraryOk && DryRunTheGraph(m_environment, graph, 1, 1, 1) == libraryOk;
    // Reached when the layout fails as well, since the result is only recorded above and not
    // returned at once.
    kept.restore(KeptLayout::Rule::dryRun);
    return laidOut;
}

TDGItemAddress ChartHitTesting::hitTest(POINT point) const
{
    if (!m_environment)
        return nothing;
    TDGItemAddress item = nothing;
    std::int16_t handle = 0;
    if (m_selection && Select_HandleHitTest(m_selection, m_environment, &point, &item, &handle))
        return item;
    // dvPoint rewrites this copy of the point for FindDetNode, so the handle test, which takes the
    // point as it was given, has to run before it.
    dvPoint(m_environment, &point);
    void* const node = FindDetNode(m_environment, &point, 0);
    if (!node)
        return nothing;
    const TDGDetNode* locked = LockDetNodeRef(node);
    // The address is copied while the node is locked, since the pointer must not be used after the
    // unlock.
    if (locked)
        item = locked->address;
    UnlockDetNodeRef(node);
    return locked ? item : nothing;
}

ChartCell ChartHitTesting::hitToCell(const ChartItemQuestion& question, TDGItemAddress item) const
{
    std::int32_t series = item.series;
    std::int32_t group = item.group;
    std::int16_t seriesCount = 0, groupCount = 0;
    GetSGCount(question.graph, &seriesCount, &groupCount, 0);
    // Reversal is undone before the swap and before any origin is added, because the counts and
    // both switches speak of the graph's own series and groups. With 5 series reversed, series 1
    // becomes 3; in a range that starts at row 10 this gives row 13. Negative indices, such as -3
    // for any, are not mirrored.
    if (series >= 0 && isGraphSwitchOn(question.graph, seriesReversedAttribute))
        series = seriesCount - 1 - series;
    if (group >= 0 && isGraphSwitchOn(question.graph, groupsReversedAttribute))
        group = groupCount - 1 - group;
    if (isGraphSwitchOn(question.graph, seriesAndGroupsSwappedAttribute))
        std::swap(series, group);
    // A series is a row of the grid, a group a column.
    if (question.kind == ChartKind::numericAxis) {
        // The whole grid is drawn; each category with a value takes two groups.
        const std::int32_t column =
            group >= 0 && question.grid ? numericAxisColumnOf(*question.grid, group / 2) : group;
        // Groups 4 and 5 both halve to pair 2, the third column with a value. The range's origin
        // is not added here.
        return {series, column};
    }
    // A negative index gets no origin, so that callers can still tell it from a real row or
    // column.
    return {series >= 0 ? series + question.range.firstSeries : series,
            group >= 0 ? group + question.range.firstGroup : group};
}

std::optional<std::wstring> ChartHitTesting::getHitLabel(const ChartItemQuestion& question, TDGItemAddress item) const
{
    if (!question.grid || !isOneOf(item.objectId, labelObjects))
        return std::nullopt;
    const DSGridValueBase& grid = *question.grid;
    const ChartCell cell = hitToCell(question, item);
    // A series' label is its row's heading, a group's its column's.
    const bool asksSeries = cell.row >= 0 && (item.objectId != pieGroupLabelObject ||
                                              !isGraphSwitchOn(question.graph, seriesAndGroupsSwappedAttribute));
    // The row decides wherever it is known, except for pieGroupLabelObject on a swapped graph,
    // which takes its column's heading. If neither index is known, the one chosen is negative and
    // the next test refuses it.
    const std::int32_t index = asksSeries ? cell.row : cell.column;
    if (index < 0 || index >= (asksSeries ? grid.getRowCount() : grid.getColumnCount()))
        return std::nullopt;
    return asksSeries ? grid.getRowLabel(index) : grid.getColumnLabel(index);
}

bool ChartHitTesting::getToolTip(const ChartItemQuestion& question, HDC dc, const RECT& rect, POINT point,
                                 std::wstring& text)
{
    text.clear();
    if (!question.grid || isEmpty(rect) || question.kind == ChartKind::custom)
        return false;
    const DSGridValueBase& grid = *question.grid;
    dryRun(question.graph, dc, rect);
    const TDGItemAddress item = hitTest(point);
    if (item.objectId > wholeChartObject && item.series >= 0 && item.group != anyIndex) {
        const ChartCell cell = hitToCell(question, item);
        // The group (a column) inside the grid; the series (a row) too, or any series of a grid of one.
        const bool insideColumns = cell.column >= 0 && cell.column < grid.getColumnCount();
        const bool insideRows = cell.row < grid.getRowCount() && (grid.getRowCount() <= 1 || cell.row >= 0);
        if (insideRows && insideColumns) {
            const bool pointsOnly = question.kind == ChartKind::scatter || question.kind == ChartKind::bubble;
            text = grid.getTipText(cell.row, cell.column, pointsOnly);
            return true;
        }
    }
    // Reached both from a point on no value and from a cell outside the grid. The text is filled
    // although the answer is false, so a caller must not take a text for a hit.
    text = loadString(ChartText::displayName);
    return false;
}

std::optional<ChartCell> ChartHitTesting::hitTestForDrillDown(const ChartItemQuestion& question, HDC dc,
                                                              const RECT& rect, POINT point,
                                                              const std::function<bool(ChartCell)>& canDrill)
{
    if (isEmpty(rect))
        return std::nullopt;
    dryRun(question.graph, dc, rect);
    const TDGItemAddress item = hitTest(point);
    const bool bothAny = item.series == anyIndex && item.group == anyIndex;
    const bool eitherAny = item.series == anyIndex || item.group == anyIndex;
    const bool wholeItem = item.objectId == riserObject || item.objectId == legendObject;
    // A riser or a legend item may leave one index open: a legend item with series 2 and group -3
    // still stands for a whole series. Other items need both indices, and an item with neither is
    // refused whatever it is.
    if (item.objectId <= wholeChartObject || bothAny || (!wholeItem && eitherAny) ||
        isOneOf(item.objectId, valueAxisLabelObjects))
        return std::nullopt;
    const ChartCell cell = hitToCell(question, item);
    // An empty function is refused here because calling one would throw. The cell is not checked
    // against the grid, and an open index is still negative in it, so canDrill has to cope with
    // both.
    if (!canDrill || !canDrill(cell))
        return std::nullopt;
    return cell;
}

} // namespace zentyr
