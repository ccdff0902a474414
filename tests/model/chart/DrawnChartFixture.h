// A bar chart drawn by the chart library of the build, and a hit tester laid out for it.
#pragma once

#include "grids/DSChartValueGrid.h"
#include "model/chart/ChartHitTesting.h"
#include "charts/ChartLibrary.h"
#include "model/chart/ChartLook.h"
#include "model/chart/DSChartInterface.h"
#include "tests/model/chart/LibraryGraphFixture.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zentyr::test {

inline bool operator==(const TDGItemAddress& a, const TDGItemAddress& b)
{
    return a.objectId == b.objectId && a.series == b.series && a.group == b.group;
}

/// The item's rectangle in the hit tester's last layout of the graph; fails the test when the layout has no such item.
inline RECT laidOutBounds(const ChartHitTesting& layout, ChartGraph graph, TDGItemAddress item)
{
    void* node = GetDetNode(layout.drawEnvironment(), graph, item.objectId, item.series, item.group, 0);
    const TDGDetNode* locked = node ? LockDetNodeRef(node) : nullptr;
    EXPECT_NE(locked, nullptr) << item.objectId << " " << item.series << " " << item.group;
    if (!locked)
        return {-1000, -1000, -1000, -1000};
    const RECT bounds = locked->bounds;
    UnlockDetNodeRef(node);
    return bounds;
}

/// A bar chart of a grid of three series (rows) by two groups (columns), drawn by the chart library of the build into
/// a rectangle of a memory context. Points are taken from the layout that the library made: the centre of an item.
class DrawnChartFixture : public LibraryGraphFixture
{
protected:
    static constexpr std::int16_t title = 5, riser = 8, legend = 9, groupLabel = 272, valueAxisLabel = 296;

    void SetUp() override
    {
        LibraryGraphFixture::SetUp();
        if (HasFatalFailure())
            return;
        tester.emplace();
        chart->chooseTemplate(graph, ChartKind::bar, 0, false);
        for (std::int32_t column = 0; column < 2; ++column) {
            ASSERT_OK(grid->insertColumn(column));
            ASSERT_OK(grid->setColumnLabel(column, column == 0 ? L"East" : L"West"));
        }
        for (std::int32_t row = 0; row < 3; ++row) {
            ASSERT_OK(grid->insertRow(row));
            ASSERT_OK(grid->setRowLabel(row, L"Year " + std::to_wstring(2020 + row)));
            for (std::int32_t column = 0; column < 2; ++column)
                ASSERT_OK(grid->setNumber(row, column, 0, 100.0 * (column + 1) + 10.0 * row + 0.5));
        }
        look.titles[0] = L"Sales by region";
        ASSERT_TRUE(chart->refreshData(graph, look, *grid));
        question = {graph, grid.get(), ChartDataRange::wholeOf(*grid), ChartKind::bar};
        dc = CreateCompatibleDC(nullptr);
        ASSERT_TRUE(tester->dryRun(graph, dc, rect));
    }

    void TearDown() override
    {
        if (dc)
            DeleteDC(dc);
        LibraryGraphFixture::TearDown();
    }

    /// The item's rectangle as laid out last; fails the test when the layout has no such item.
    RECT boundsOf(TDGItemAddress item) const { return laidOutBounds(*tester, graph, item); }

    POINT centreOf(TDGItemAddress item) const
    {
        const RECT bounds = boundsOf(item);
        return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }

    ChartLook look;
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(nullptr);
    ChartItemQuestion question;
    /// Made once the library is loaded.
    std::optional<ChartHitTesting> tester;
    HDC dc = nullptr;
    const RECT rect{20, 10, 620, 410};
};

} // namespace zentyr::test
