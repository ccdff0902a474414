// The docking toolkit's layouts, judged by the rectangles that they give: bars in rows and columns on the frame's
// four sides, and a toolbar's buttons broken into rows.

#include "ui/docking/DockLayout.h"
#include "ui/docking/ToolbarWrapping.h"

#include <gmock/gmock.h>

#include <vector>

// The system's rectangles and sizes are of the global namespace, where the comparisons must be found.
inline bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

inline bool operator==(const SIZE& a, const SIZE& b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

inline void PrintTo(const RECT& rect, std::ostream* out)
{
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

inline void PrintTo(const SIZE& size, std::ostream* out)
{
    *out << "{" << size.cx << ", " << size.cy << "}";
}

namespace zentyr::ui {
namespace {

TEST(DockLayout, threeTreesShareALeftColumnBelowTheToolbar)
{
    const DockedBar bars[] = {
        {DockSide::top, 0, 1, 26},
        {DockSide::left, 0, 1, 200},
        {DockSide::left, 0, 1, 180},
        {DockSide::left, 0, 2, 150},
        {DockSide::bottom, 0, 1, 20},
        {DockSide::right, 0, 1, 90, false},
        {DockSide::top, 1, 1, 30, true, true},
    };
    const DockLayout layout = layOutDockedBars({0, 0, 800, 600}, bars);
    EXPECT_EQ(layout.bars[0], (RECT{0, 0, 800, 26}));
    // The column is as wide as its widest tree, and the trees share the height between the toolbar and the status
    // bar, 1 : 1 : 2.
    EXPECT_EQ(layout.bars[1], (RECT{0, 26, 200, 164}));
    EXPECT_EQ(layout.bars[2], (RECT{0, 164, 200, 303}));
    EXPECT_EQ(layout.bars[3], (RECT{0, 303, 200, 580}));
    EXPECT_EQ(layout.bars[4], (RECT{0, 580, 800, 600}));
    EXPECT_EQ(layout.bars[5], (RECT{})) << "hidden";
    EXPECT_EQ(layout.bars[6], (RECT{})) << "floating";
    EXPECT_EQ(layout.inner, (RECT{200, 26, 800, 580}));
}

TEST(DockLayout, rowsStackFromTheEdgeInwardsOnEverySide)
{
    const DockedBar bars[] = {
        {DockSide::top, 1, 1, 20},   {DockSide::top, 0, 1, 30},   {DockSide::top, 0, 3, 25},
        {DockSide::right, 0, 1, 50}, {DockSide::right, 2, 1, 40}, {DockSide::bottom, 0, 1, 500},
    };
    const DockLayout layout = layOutDockedBars({10, 10, 410, 310}, bars);
    EXPECT_EQ(layout.bars[1], (RECT{10, 10, 110, 40}));
    EXPECT_EQ(layout.bars[2], (RECT{110, 10, 410, 40}));
    EXPECT_EQ(layout.bars[0], (RECT{10, 40, 410, 60}));
    EXPECT_EQ(layout.bars[5], (RECT{10, 60, 410, 310})) << "a bar thicker than the room left gets what there is";
    EXPECT_EQ(layout.bars[3], (RECT{360, 60, 410, 60})) << "no height is left for the right column";
    EXPECT_EQ(layout.bars[4], (RECT{320, 60, 360, 60}));
    EXPECT_EQ(layout.inner, (RECT{10, 60, 320, 60}));
}

ToolbarRecord button(std::int32_t command, std::int32_t width = 23)
{
    ToolbarRecord record;
    record.command = command;
    record.width = width;
    record.height = 22;
    return record;
}

ToolbarRecord separator(std::int32_t width = 8, std::int32_t command = 0)
{
    ToolbarRecord record;
    record.style = static_cast<std::uint8_t>(ToolbarStyle::separator);
    record.image = width;
    record.command = command;
    record.width = width;
    record.height = 22;
    return record;
}

std::vector<std::size_t> wraps(const std::vector<ToolbarRecord>& records)
{
    std::vector<std::size_t> at;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (records[index].has(ToolbarState::wrap))
            at.push_back(index);
    }
    return at;
}

TEST(ToolbarWrapping, rowsBreakAtAPlainSeparatorBeforeAnyButton)
{
    std::vector<ToolbarRecord> records = {button(1), button(2), separator(), button(3), button(4), button(5)};
    EXPECT_EQ(wrapToolBar(records, 1000, 23), 1);
    EXPECT_TRUE(wraps(records).empty());
    EXPECT_EQ(calcSize(records, {}).cx, 23 * 5 + 8);

    EXPECT_EQ(wrapToolBar(records, 100, 23), 2);
    EXPECT_THAT(wraps(records), ::testing::ElementsAre(2u));
    const SIZE size = calcSize(records, {});
    EXPECT_EQ(size.cx, 69);
    EXPECT_EQ(size.cy, 22 + 8 + 22) << "a wrapped separator leaves its width as a gap between the rows";
    EXPECT_EQ(calcSize(records, {false}).cy, 22 + 5 + 22) << "or two thirds of it";

    EXPECT_EQ(separatorWidth(false, false), 8);
    EXPECT_EQ(separatorWidth(true, false), 6);
    EXPECT_EQ(separatorWidth(false, true), 6);
}

TEST(ToolbarWrapping, neverAtAHiddenRecordOrACustomControl)
{
    ToolbarRecord hidden = button(9);
    hidden.set(ToolbarState::hidden, true);
    std::vector<ToolbarRecord> records = {button(1), separator(60, 700), hidden, button(2), button(3)};
    // The custom control overflows first: no plain separator, so the button before it ends the row.
    EXPECT_EQ(wrapToolBar(records, 50, 23), 3);
    EXPECT_THAT(wraps(records), ::testing::ElementsAre(0u, 3u));

    // With no room for even one button, every visible record that is not a custom control ends a row.
    std::vector<ToolbarRecord> narrow = {button(1), button(2), hidden, button(3)};
    EXPECT_EQ(wrapToolBar(narrow, 0, 23), 3);
    EXPECT_THAT(wraps(narrow), ::testing::ElementsAre(0u, 1u));
}

TEST(ToolbarWrapping, sizingForALengthKeepsTheRowsAndFitsAHeight)
{
    std::vector<ToolbarRecord> records(6, button(1));
    sizeToolBar(records, 100, false, 23, {});
    EXPECT_EQ(calcSize(records, {}), (SIZE{69, 44})) << "four buttons fit 100 but two rows of three are narrower";

    sizeToolBar(records, 66, true, 23, {});
    EXPECT_EQ(calcSize(records, {}).cy, 66) << "three rows of two fill the height";
    EXPECT_EQ(calcSize(records, {}).cx, 46);
}

} // namespace
} // namespace zentyr::ui
