#include "model/chart/ChartSelection.h"
#include "tests/model/chart/DrawnChartFixture.h"

namespace zentyr::test {
namespace {

class ChartSelectionTest : public DrawnChartFixture
{
protected:
    void SetUp() override
    {
        DrawnChartFixture::SetUp();
        selection.emplace(*tester);
    }

    bool isSelected(TDGItemAddress item) const { return Select_IsObjectSelected(tester->selectionList(), &item) != 0; }

    /// Presses at the point, moves to it plus the offset, and lets go: whether anything moved.
    bool drag(POINT from, LONG dx, LONG dy)
    {
        if (!selection->beginDrag(graph, from))
            return false;
        selection->trackDrag(dc, {from.x + dx, from.y + dy});
        return selection->endDrag(dc);
    }

    std::optional<ChartSelection> selection;
};

// Selecting replaces the selection, adding keeps it; an item that the layout lacks becomes the chart as a whole.
TEST_F(ChartSelectionTest, SelectingReplacesAndAddingKeeps)
{
    TDGItemAddress heading{title, -3, -3};
    selection->select(graph, heading);
    TDGItemAddress entry{legend, 1, -3};
    selection->addToSelection(graph, entry);
    EXPECT_TRUE(isSelected({title, -3, -3}));
    EXPECT_TRUE(isSelected({legend, 1, -3}));
    TDGItemAddress missing{title, 4, 4};
    selection->select(graph, missing);
    EXPECT_TRUE(missing == ChartHitTesting::nothing);
    EXPECT_FALSE(isSelected({title, -3, -3}));
    // The handles of a selected item are found first.
    selection->select(graph, heading);
    const RECT bounds = boundsOf(heading);
    EXPECT_TRUE(tester->hitTest({bounds.right, (bounds.top + bounds.bottom) / 2}) == heading);
}

// A handle shows the pointer of the edges that it moves, the inside of a movable selection the move pointer.
TEST_F(ChartSelectionTest, ThePointerFollowsTheHandleUnderIt)
{
    EXPECT_EQ(selection->getCursor(graph, centreOf({title, -3, -3})), ChartCursor::none);
    TDGItemAddress heading{title, -3, -3};
    selection->select(graph, heading);
    const RECT r = boundsOf(heading);
    const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const std::pair<POINT, ChartCursor> spots[] = {
        {{r.left, r.top}, ChartCursor::sizeNorthWestSouthEast},
        {{r.right, r.bottom}, ChartCursor::sizeNorthWestSouthEast},
        {{r.right, r.top}, ChartCursor::sizeNorthEastSouthWest},
        {{r.left, r.bottom}, ChartCursor::sizeNorthEastSouthWest},
        {{midX, r.top}, ChartCursor::sizeNorthSouth},
        {{midX, r.bottom}, ChartCursor::sizeNorthSouth},
        {{r.right, midY}, ChartCursor::sizeWestEast},
        {{r.left, midY}, ChartCursor::sizeWestEast},
        {{midX + 10, midY}, ChartCursor::move},
        {{r.right + 30, r.bottom + 30}, ChartCursor::none},
    };
    for (const auto& [at, cursor] : spots)
        EXPECT_EQ(selection->getCursor(graph, at), cursor) << at.x << "," << at.y;
    // A riser does not move.
    TDGItemAddress bar{riser, 0, 0};
    selection->select(graph, bar);
    EXPECT_EQ(selection->getCursor(graph, centreOf(bar)), ChartCursor::none);
}

// A press that moves 4 pixels or less is no drag; handle 5 moves only the right edge; a move out of the chart keeps
// the rectangles where they were in that direction; the moved item is placed by hand in the graph.
TEST_F(ChartSelectionTest, DragsMoveTheEdgesOfTheirHandleInsideTheChart)
{
    TDGItemAddress heading{title, -3, -3};
    selection->select(graph, heading);
    const RECT start = boundsOf(heading);
    const POINT rightHandle{start.right, (start.top + start.bottom) / 2};
    EXPECT_FALSE(drag(rightHandle, 3, 3));
    EXPECT_FALSE(drag(rightHandle, -4, 4));

    ASSERT_TRUE(selection->beginDrag(graph, rightHandle));
    selection->trackDrag(dc, {rightHandle.x + 5, rightHandle.y + 2});
    ASSERT_EQ(selection->dragRectangles().size(), 1u);
    const RECT moved = selection->dragRectangles().front();
    EXPECT_EQ(moved.right, start.right + 5);
    EXPECT_EQ(moved.left, start.left);
    EXPECT_EQ(moved.top, start.top);
    EXPECT_EQ(moved.bottom, start.bottom);
    EXPECT_TRUE(selection->endDrag(dc));
    EXPECT_FALSE(chart->hasPlacedItems(graph));
    selection->applyDrag(graph);
    EXPECT_TRUE(chart->hasPlacedItems(graph));

    // The whole title, dragged up past the chart's top and to the right: only the move across is kept.
    const POINT inside{(start.left + start.right) / 2 + 10, (start.top + start.bottom) / 2};
    ASSERT_TRUE(selection->beginDrag(graph, inside));
    selection->trackDrag(dc, {inside.x + 20, inside.y - (start.top - rect.top) - 10});
    const RECT clipped = selection->dragRectangles().front();
    EXPECT_EQ(clipped.left, start.left + 20);
    EXPECT_EQ(clipped.right, start.right + 20);
    EXPECT_EQ(clipped.top, start.top);
    EXPECT_TRUE(selection->endDrag(dc));
    // Laid out again, the title stands where it was dropped.
    selection->applyDrag(graph);
    ASSERT_TRUE(tester->dryRun(graph, dc, rect));
    const RECT dropped = boundsOf(heading);
    EXPECT_NEAR(dropped.left, start.left + 20, 1);
    EXPECT_NEAR(dropped.top, start.top, 1);
    // Nothing selected: nothing to drag.
    selection->clearSelection();
    EXPECT_FALSE(selection->beginDrag(graph, inside));
}

// The legend and the axes' titles, moved whole, are laid out again where they were dropped; the plot then takes the
// room that they left.
TEST_F(ChartSelectionTest, MovedLegendAndAxisTitlesAreDrawnWhereTheyWereDropped)
{
    constexpr std::int16_t plotArea = 6, groupAxisTitle = 13, valueAxisTitle = 14;
    look.title(ChartTitle::group) = L"Region";
    look.title(ChartTitle::data) = L"Sales";
    ASSERT_TRUE(chart->refreshData(graph, look, *grid));
    ASSERT_TRUE(tester->dryRun(graph, dc, rect));
    const struct
    {
        std::int16_t item;
        LONG dx, dy;
    } moves[] = {{legend, -40, 20}, {groupAxisTitle, -15, -30}, {valueAxisTitle, 30, -20}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.item);
        const TDGItemAddress item{move.item, -3, -3};
        const RECT start = boundsOf(item), plotBefore = boundsOf({plotArea, -3, -3});
        TDGItemAddress chosen = item;
        selection->select(graph, chosen);
        // Away from the handles at the corners and the middles of the edges.
        const POINT inside{start.left + (start.right - start.left) / 4, start.top + (start.bottom - start.top) / 4};
        ASSERT_TRUE(drag(inside, move.dx, move.dy));
        selection->applyDrag(graph);
        ASSERT_TRUE(tester->dryRun(graph, dc, rect));
        const RECT dropped = boundsOf(item);
        EXPECT_NEAR(dropped.left, start.left + move.dx, 1);
        EXPECT_NEAR(dropped.top, start.top + move.dy, 1);
        EXPECT_NEAR(dropped.right, start.right + move.dx, 1);
        EXPECT_NEAR(dropped.bottom, start.bottom + move.dy, 1);
        const RECT plotAfter = boundsOf({plotArea, -3, -3});
        EXPECT_GT((plotAfter.right - plotAfter.left) * (plotAfter.bottom - plotAfter.top),
                  (plotBefore.right - plotBefore.left) * (plotBefore.bottom - plotBefore.top));
    }
}

// A rectangle over some risers gives their series and groups; one over the whole chart, or over none, gives none.
TEST_F(ChartSelectionTest, ARectangleGivesTheSeriesAndGroupsOfTheRisersInIt)
{
    RECT both{};
    const RECT first = boundsOf({riser, 0, 1}), second = boundsOf({riser, 1, 1});
    UnionRect(&both, &first, &second);
    EXPECT_EQ(selection->selectInRect(graph, both), (ChartSeriesGroupRange{0, 1, 1, 1}));
    EXPECT_FALSE(isSelected({riser, 0, 1}));
    EXPECT_EQ(selection->selectInRect(graph, rect), std::nullopt);
    EXPECT_EQ(selection->selectInRect(graph, RECT{rect.left, rect.top, rect.left + 2, rect.top + 2}), std::nullopt);
}

// Deleting gives a copy without the selected title, and leaves the graph as it was; a riser cannot be removed.
TEST_F(ChartSelectionTest, DeletingGivesACopyWithoutTheSelectedItems)
{
    TDGItemAddress heading{title, -3, -3};
    selection->select(graph, heading);
    const ChartGraph copy = selection->deleteSelection(graph);
    ASSERT_NE(copy, nullptr);
    char text[kChartTextCapacity] = {};
    GetGraphTitle(copy, text);
    EXPECT_STREQ(text, "");
    GetGraphTitle(graph, text);
    EXPECT_STREQ(text, "Sales by region");
    chart->freeGraph(copy);

    TDGItemAddress bar{riser, 0, 0};
    selection->select(graph, heading);
    selection->addToSelection(graph, bar);
    EXPECT_EQ(selection->deleteSelection(graph), nullptr);
    selection->clearSelection();
    EXPECT_EQ(selection->deleteSelection(graph), nullptr);
}

// A legend dropped over the bars is drawn over them, on a ground of its own, so that its entries can be read.
TEST_F(ChartSelectionTest, ALegendDroppedOverTheBarsHidesThem)
{
    TDGItemAddress item{legend, -3, -3};
    const RECT start = boundsOf(item), bar = boundsOf({riser, 2, 0});
    selection->select(graph, item);
    // The legend's top left corner onto the middle of the last bar of the first group.
    const POINT inside{start.left + (start.right - start.left) / 4, start.top + (start.bottom - start.top) / 4};
    const LONG dx = (bar.left + bar.right) / 2 - start.left, dy = (bar.top + bar.bottom) / 2 - start.top;
    ASSERT_TRUE(drag(inside, dx, dy));
    selection->applyDrag(graph);
    selection->clearSelection();
    ASSERT_TRUE(tester->dryRun(graph, dc, rect));
    const RECT dropped = boundsOf(item);
    ASSERT_NEAR(dropped.left, (bar.left + bar.right) / 2, 1);

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), rect.right + 20, -(rect.bottom + 10), 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(picture, nullptr);
    HGDIOBJ before = SelectObject(dc, picture);
    ASSERT_TRUE(chart->draw(graph, dc, rect, nullptr));
    GdiFlush();
    // Just inside the legend's corner, above its first swatch: the legend's white ground, not the bar's colour.
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    const std::uint32_t corner = pixels[(dropped.top + 1) * (rect.right + 20) + dropped.left + 1] & 0xFFFFFF;
    EXPECT_EQ(corner, 0xFFFFFFu);
    SelectObject(dc, before);
    DeleteObject(picture);
}

} // namespace
} // namespace zentyr::test
