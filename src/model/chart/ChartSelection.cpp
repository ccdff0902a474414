/*
 * Keeps the designer's selection in the chart library's own list and turns mouse input into
 * changes of the selected items. Selecting fills and rebuilds that list; the other methods read
 * addresses back from it and look up each item's rectangle in the current layout. A drag runs
 * through beginDrag, trackDrag and endDrag, which share the rectangles, the last mouse point and
 * the edges to move. applyDrag then writes those rectangles to the graph, so it has to run before
 * the next beginDrag clears them. Deletion works on a clone and hands that back.
 */
#include "model/chart/ChartSelection.h"

#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartLibraryNumbers.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zentyr {
namespace {

constexpr std::int16_t wholeChartObject = 1, riserObject = 8;

// Items that the designer moves although the library does not say so.
constexpr std::array<std::int16_t, 22> movableObjects = {260, 272, 278, 290, 296, 302, 338, 339, 340, 347, 401,
                                                         402, 403, 404, 405, 406, 407, 418, 513, 518, 532, 553};
constexpr std::int16_t firstMovableLabel = 364, lastMovableLabel = 395;
// The items whose series and group a rectangle's selection reports: risers, data points and their labels.
constexpr std::array<std::int16_t, 7> valueObjects = {riserObject, 256, 259, 286, 272, 278, 341};

// The eight handles of a selected item, as the library numbers them, and what each moves.
enum Handle : std::int16_t {
    // Values count up from 0, so right is 5 and bottom is 7. They are compared with the number
    // that Select_HandleHitTest reports, so another order would make a handle move the wrong
    // edges.
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
    top,
    right,
    left,
    bottom,
};

bool sameItem(const TDGItemAddress& a, const TDGItemAddress& b)
{
    return a.objectId == b.objectId && a.series == b.series && a.group == b.group;
}

ChartCursor cursorOfHandle(std::int16_t handle)
{
    switch (handle) {
    case topLeft:
    case bottomRight: return ChartCursor::sizeNorthWestSouthEast;
    case topRight:
    case bottomLeft: return ChartCursor::sizeNorthEastSouthWest;
    case top:
    case bottom: return ChartCursor::sizeNorthSouth;
    case right:
    case left: return ChartCursor::sizeWestEast;
    default: return ChartCursor::none;
    }
}

} // namespace

std::optional<RECT> ChartSelection::boundsOf(ChartGraph graph, TDGItemAddress item) const
{
    void* const node = GetDetNode(m_layout.drawEnvironment(), graph, item.objectId, item.series, item.group, 0);
    const TDGDetNode* locked = node ? LockDetNodeRef(node) : nullptr;
    if (!locked)
        return std::nullopt;
    // The rectangle is copied out while the node is still locked, because the pointer belongs to
    // the lock.
    const RECT bounds = locked->bounds;
    UnlockDetNodeRef(node);
    return bounds;
}

std::vector<TDGItemAddress> ChartSelection::selectedItems() const
{
    std::vector<TDGItemAddress> items;
    TDGItemAddress item{};
    for (void* at = Select_GetFirstItem(m_layout.selectionList(), &item); at;
         at = Select_GetNextItem(m_layout.selectionList(), &item))
        items.push_back(item);
    return items;
}

// One of three tests is enough: a library mobility of 1, an id in the list, or a label id from 364
// to 395 inclusive. beginDrag and applyDrag both filter with this, and applyDrag pairs rectangles
// with items by position, so both need the same answer.
bool ChartSelection::isMovable(ChartGraph graph, TDGItemAddress item) const
{
    return GetObjectMobility(graph, &item) == 1 || isOneOf(item.objectId, movableObjects) ||
           (item.objectId >= firstMovableLabel && item.objectId <= lastMovableLabel);
}

// The handles are calculated for the items of the rebuilt list, so the rebuild comes first.
void ChartSelection::rebuild()
{
    Select_RebuildList(m_layout.selectionList(), m_layout.drawEnvironment());
    Select_CalcHandlesList(m_layout.selectionList(), m_layout.drawEnvironment());
}

// A null graph still empties the selection, because the clearing comes before the check in
// addToSelection.
void ChartSelection::select(ChartGraph graph, TDGItemAddress& item)
{
    clearSelection();
    addToSelection(graph, item);
}

void ChartSelection::addToSelection(ChartGraph graph, TDGItemAddress& item)
{
    if (!graph || (item.objectId == anyIndex && item.series == anyIndex && item.group == anyIndex))
        return;
    // When the library refuses the item, the caller's own address is overwritten, which is how the
    // caller learns that its item was not selected.
    if (!Select_AddItem(m_layout.selectionList(), m_layout.drawEnvironment(), &item))
        item = ChartHitTesting::nothing;
    rebuild();
}

void ChartSelection::clearSelection()
{
    Select_ClearList(m_layout.selectionList());
}

void ChartSelection::drawSelection()
{
    TDGItemAddress first{};
    if (Select_GetFirstItem(m_layout.selectionList(), &first) && first.objectId != wholeChartObject)
        Select_DrawXorList(m_layout.selectionList(), m_layout.drawEnvironment());
}

// The selection list serves as scratch space here, so with a graph given, whatever was selected
// before is lost.
std::optional<ChartSeriesGroupRange> ChartSelection::selectInRect(ChartGraph graph, const RECT& rect)
{
    if (!graph)
        return std::nullopt;
    SelectDetNodesInRect(m_layout.selectionList(), m_layout.drawEnvironment(), graph, &rect, anyIndex, 0);
    std::int16_t seriesCount = 0, groupCount = 0;
    GetSGCount(graph, &seriesCount, &groupCount, 0);
    std::optional<ChartSeriesGroupRange> range;
    for (const TDGItemAddress& item : selectedItems()) {
        if (!isOneOf(item.objectId, valueObjects) || item.series < 0)
            continue;
        // An item of no one group stands for all of them.
        const std::int16_t firstGroup = item.group < 0 ? 0 : item.group;
        // With 4 groups, an item of series 1 and group -1 counts as groups 0 to 3.
        const std::int16_t lastGroup = item.group < 0 ? static_cast<std::int16_t>(groupCount - 1) : item.group;
        if (!range) {
            range = ChartSeriesGroupRange{item.series, item.series, firstGroup, lastGroup};
            continue;
        }
        // The range grows to the smallest block around the values: series 1, group 2 and then
        // series 3, group 0 give series 1 to 3 and groups 0 to 2.
        range->firstSeries = std::min(range->firstSeries, item.series);
        range->lastSeries = std::max(range->lastSeries, item.series);
        range->firstGroup = std::min(range->firstGroup, firstGroup);
        range->lastGroup = std::max(range->lastGroup, lastGroup);
    }
    clearSelection();
    // The comparison comes before the swap below, while the range and the counts are both in the
    // library's own order of series and groups.
    const ChartSeriesGroupRange whole{0, static_cast<std::int16_t>(seriesCount - 1), 0,
                                      static_cast<std::int16_t>(groupCount - 1)};
    if (!range || *range == whole)
        return std::nullopt;
    // With the switch on, the two halves trade places: series 0 to 1 with groups 2 to 3 become
    // series 2 to 3 with groups 0 to 1.
    if (isGraphSwitchOn(graph, seriesAndGroupsSwappedAttribute))
        range = ChartSeriesGroupRange{range->firstGroup, range->lastGroup, range->firstSeries, range->lastSeries};
    return range;
}

ChartCursor ChartSelection::getCursor(ChartGraph graph, POINT point) const
{
    TDGItemAddress item{};
    std::int16_t handle = 0;
    // Handles are tested before the items' insides, so a handle that overlaps a selected item
    // gives a sizing pointer and not the move pointer.
    if (Select_HandleHitTest(m_layout.selectionList(), m_layout.drawEnvironment(), &point, &item, &handle) &&
        isMovable(graph, item))
        return cursorOfHandle(handle);
    for (const TDGItemAddress& selected : selectedItems()) {
        const std::optional<RECT> bounds = boundsOf(graph, selected);
        if (bounds && isMovable(graph, selected) && PtInRect(&*bounds, point))
            return ChartCursor::move;
    }
    return ChartCursor::none;
}

bool ChartSelection::beginDrag(ChartGraph graph, POINT point)
{
    m_point = point;
    m_rectangles.clear();
    m_grabbed = ChartHitTesting::nothing;
    m_dragging = m_started = false;
    TDGItemAddress item{};
    std::int16_t handle = 0;
    if (Select_HandleHitTest(m_layout.selectionList(), m_layout.drawEnvironment(), &point, &item, &handle) &&
        isMovable(graph, item)) {
        // A grabbed item without a rectangle leaves the list empty, and the drag is refused below;
        // it does not turn into a drag of the whole selection.
        if (const std::optional<RECT> bounds = boundsOf(graph, item)) {
            m_grabbed = item;
            m_rectangles.push_back(*bounds);
            // A corner sets two flags and a side one: topRight moves the top and right edges,
            // right only the right edge.
            m_moveTop = handle == topLeft || handle == topRight || handle == top;
            m_moveRight = handle == topRight || handle == bottomRight || handle == right;
            m_moveBottom = handle == bottomLeft || handle == bottomRight || handle == bottom;
            m_moveLeft = handle == topLeft || handle == bottomLeft || handle == left;
        }
    } else {
        for (const TDGItemAddress& selected : selectedItems())
            if (const std::optional<RECT> bounds = boundsOf(graph, selected); bounds && isMovable(graph, selected))
                m_rectangles.push_back(*bounds);
        // Shifting all four edges by the same distance moves a rectangle without resizing it.
        // m_grabbed stays at nothing, which tells applyDrag that the whole selection was dragged.
        m_moveTop = m_moveRight = m_moveBottom = m_moveLeft = true;
    }
    if (m_rectangles.empty())
        return false;
    // One start rectangle is enough for endDrag, since trackDrag moves the rectangles together or
    // holds them all back.
    m_startRectangle = m_rectangles.front();
    m_dragging = true;
    return true;
}

// DrawFocusRect inverts pixels, so a second call with the same rectangles takes the outlines away.
// trackDrag therefore calls this both before and after it replaces m_rectangles.
void ChartSelection::drawFocusRectangles(HDC dc) const
{
    for (const RECT& rectangle : m_rectangles)
        DrawFocusRect(dc, &rectangle);
}

void ChartSelection::trackDrag(HDC dc, POINT point)
{
    if (!m_dragging || (point.x == m_point.x && point.y == m_point.y))
        return;
    const LONG dx = point.x - m_point.x;
    const LONG dy = point.y - m_point.y;
    // Until the threshold is passed, m_point stays at the press, so small steps add up: 3 pixels
    // do nothing, and 2 more make a dx of 5, which starts the drag. Later steps are measured from
    // the last point handled.
    if (!m_started) {
        if (std::labs(point.x - m_point.x) <= dragThreshold && std::labs(point.y - m_point.y) <= dragThreshold)
            return;
        m_started = true;
    }
    RECT bounds{};
    DEGetDestRect(m_layout.drawEnvironment(), &bounds);
    drawFocusRectangles(dc);
    std::vector<RECT> moved = m_rectangles;
    bool leavesAcross = false, leavesDown = false;
    for (RECT& rectangle : moved) {
        rectangle.left += m_moveLeft ? dx : 0;
        rectangle.right += m_moveRight ? dx : 0;
        rectangle.top += m_moveTop ? dy : 0;
        rectangle.bottom += m_moveBottom ? dy : 0;
        // With a chart from 0 to 400 and a right edge at 395, a dx of 10 would reach 405; the
        // whole step across is dropped, while dy may still apply.
        leavesAcross |= rectangle.left < bounds.left || rectangle.right > bounds.right;
        leavesDown |= rectangle.top < bounds.top || rectangle.bottom > bounds.bottom;
    }
    // A move that would take any rectangle out of the chart keeps them all where they were in that direction.
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (leavesAcross) {
            moved[i].left = m_rectangles[i].left;
            moved[i].right = m_rectangles[i].right;
        }
        if (leavesDown) {
            moved[i].top = m_rectangles[i].top;
            moved[i].bottom = m_rectangles[i].bottom;
        }
    }
    m_rectangles = std::move(moved);
    m_point = point;
    drawFocusRectangles(dc);
}

bool ChartSelection::endDrag(HDC dc)
{
    if (!m_dragging)
        return false;
    drawFocusRectangles(dc);
    m_dragging = false;
    // A drag that comes back to its start counts as no move. The rectangles are kept after the
    // end, because applyDrag reads them.
    if (m_rectangles.empty() || EqualRect(&m_rectangles.front(), &m_startRectangle))
        return false;
    return m_started;
}

void ChartSelection::applyDrag(ChartGraph graph)
{
    if (!graph || m_rectangles.empty())
        return;
    const TDGDrawEnv environment = m_layout.drawEnvironment();
    const std::vector<TDGItemAddress> items = selectedItems();
    m_layout.layOut(graph);
    // The rectangle comes in by value, so dvRect converts a copy and m_rectangles stays in device
    // units.
    const auto move = [&](TDGItemAddress item, RECT rectangle) {
        dvRect(environment, &rectangle);
        MoveSelectedItem(environment, graph, &item, &rectangle);
    };
    // A grabbed item means that a handle was dragged, and then there is exactly one rectangle.
    if (!sameItem(m_grabbed, ChartHitTesting::nothing)) {
        move(m_grabbed, m_rectangles.front());
        return;
    }
    // The rectangles stand for the movable selected items, in their order.
    std::size_t next = 0;
    for (const TDGItemAddress& item : items)
        if (isMovable(graph, item) && next < m_rectangles.size())
            move(item, m_rectangles[next++]);
}

ChartGraph ChartSelection::deleteSelection(ChartGraph graph)
{
    TDGListInfo info{};
    // One selected item that is not removable blocks the whole deletion, as does an empty
    // selection.
    if (!graph || !Select_GetListInfo(m_layout.selectionList(), &info) || info.count == 0 ||
        info.removable != info.count)
        return nullptr;
    const std::vector<TDGItemAddress> items = selectedItems();
    const ChartGraph copy = Clone_TIFFGraph(graph);
    if (!copy)
        return nullptr;
    // The nodes looked up below have to be those of the copy, so the copy is laid out first.
    m_layout.layOut(copy);
    for (const TDGItemAddress& item : items) {
        void* const node = GetDetNode(m_layout.drawEnvironment(), copy, item.objectId, item.series, item.group, 0);
        if (!node || !Remove(m_layout.drawEnvironment(), copy, node)) {
            // A failure part of the way through discards the copy with its partial removals, and
            // the selection stays as it was.
            FreeGraphPtr(copy);
            return nullptr;
        }
    }
    clearSelection();
    return copy;
}

} // namespace zentyr
