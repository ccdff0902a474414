// A graph of the build's chart library, made for each test and freed after it.
#pragma once

#include "charts/ChartLibrary.h"
#include "model/chart/DSChartInterface.h"

#include <gtest/gtest.h>

namespace zentyr::test {

class LibraryGraphFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        chart = DSChartInterface::instance();
        ASSERT_NE(chart, nullptr) << "the chart library was not found";
        graph = chart->allocateGraph();
        ASSERT_NE(graph, nullptr);
    }
    void TearDown() override
    {
        if (chart)
            chart->freeGraph(graph);
    }

    DSChartInterface* chart = nullptr;
    ChartGraph graph = nullptr;
};

} // namespace zentyr::test
