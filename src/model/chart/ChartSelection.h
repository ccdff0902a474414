// The items that the designer has selected in a drawn chart, and their moves with the mouse: a handle drags one
// edge or corner of one item, a press inside the selection drags every movable selected item, and the moved
// rectangles are written to the graph when the drag ends. Deleting the selection gives a new graph without the
// items, which the caller puts in place of the old one, so that the deletion can be undone.
//
// The selection works on the layout of a hit tester (its selection list and draw environment), which the caller laid
// out for the drawn rectangle; points and rectangles are in that rectangle's device units.
//
//     ChartSelection selection(hits);
//     if (selection.beginDrag(graph, point)) { selection.trackDrag(dc, moved); if (selection.endDrag(dc)) ... }
#pragma once

#include "model/chart/ChartHitTesting.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace zentyr {

/// The pointer that the designer shows over a drawn chart.
enum class ChartCursor {
    none,
    sizeNorthWestSouthEast,
    sizeNorthEastSouthWest,
    sizeNorthSouth,
    sizeWestEast,
    /// The server's own move pointer, resource moveCursorResource.
    move,
};

/// The groups and series of the values that a rectangle holds, both ends included.
struct ChartSeriesGroupRange
{
    std::int16_t firstSeries = 0;
    std::int16_t lastSeries = 0;
    std::int16_t firstGroup = 0;
    std::int16_t lastGroup = 0;
    bool operator==(const ChartSeriesGroupRange&) const = default;
};

class ChartSelection
{
public:
    static constexpr int moveCursorResource = 30987;
    /// A press that moves no further than this, in both directions, is not a drag.
    static constexpr LONG dragThreshold = 4;

    explicit ChartSelection(ChartHitTesting& layout) : m_layout(layout) {}

    /// Only the item. An item that the layout has none of turns into the chart as a whole.
    void select(ChartGraph graph, TDGItemAddress& item);
    /// The item beside those selected; nothing for an address of any object.
    void addToSelection(ChartGraph graph, TDGItemAddress& item);
    void clearSelection();
    /// Outlines the selection, by inverting, in the layout's context; nothing when the chart itself is selected.
    void drawSelection();
    /// The series and groups of the values, data points and labels inside the rectangle; nothing when there are none
    /// or when the rectangle holds the whole chart. The selection is empty afterwards.
    std::optional<ChartSeriesGroupRange> selectInRect(ChartGraph graph, const RECT& rect);
    ChartCursor getCursor(ChartGraph graph, POINT point) const;

    /// Starts a drag at the point: of the edges that a handle of a movable item moves, or of every movable selected
    /// item. False, and no drag, when there is nothing to move.
    bool beginDrag(ChartGraph graph, POINT point);
    /// Follows the mouse, drawing the moved rectangles as focus rectangles in the context; the rectangles stay
    /// inside the layout's rectangle.
    void trackDrag(HDC dc, POINT point);
    /// True when something was moved.
    bool endDrag(HDC dc);
    /// Writes the moved rectangles to the graph's items.
    void applyDrag(ChartGraph graph);
    bool isDragging() const { return m_dragging; }
    const std::vector<RECT>& dragRectangles() const { return m_rectangles; }

    /// A copy of the graph without the selected items, or null when one of them cannot be removed.
    ChartGraph deleteSelection(ChartGraph graph);

private:
    /// The item's rectangle in the layout, when it has one.
    std::optional<RECT> boundsOf(ChartGraph graph, TDGItemAddress item) const;
    std::vector<TDGItemAddress> selectedItems() const;
    bool isMovable(ChartGraph graph, TDGItemAddress item) const;
    void drawFocusRectangles(HDC dc) const;
    void rebuild();

    ChartHitTesting& m_layout;
    POINT m_point{};
    bool m_dragging = false;
    bool m_started = false;
    RECT m_startRectangle{};
    bool m_moveTop = false, m_moveRight = false, m_moveBottom = false, m_moveLeft = false;
    std::vector<RECT> m_rectangles;
    TDGItemAddress m_grabbed = ChartHitTesting::nothing;
};

} // namespace zentyr
