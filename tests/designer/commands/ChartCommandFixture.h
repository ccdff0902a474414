// The command fixture with a chart interface of the test's own, whose graphs save under one id, so that the saved
// forms of a report with charts can be compared.
#pragma once

#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "tests/designer/commands/CommandFixture.h"
#include "tests/model/chart/FakeChartGraphs.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zentyr::test {

class ChartCommandFixture : public CommandFixture
{
protected:
    FakeChartGraphs graphs;
    RDSection& reportHeader = report.section(AreaPairKind::report);

    ChartCommandFixture()
    {
        // Each save would otherwise store a chart's graph under a new id.
        graphs.fixedId = 7;
    }

    /// The records and the graph that the chart stream of the fixed id holds, as a save leaves them.
    std::pair<std::vector<std::byte>, std::string> savedWithGraph()
    {
        graphs.streams.clear();
        std::vector<std::byte> records = saved();
        return {std::move(records), graphs.streams[7]};
    }

    /// A cross-tab of the amounts by customer in the report header.
    RDCrossTabObject& placeCrossTab()
    {
        RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(reportHeader), reportHeader);
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        return crossTab;
    }
    /// A style of the subtype whose graph holds `content`.
    std::unique_ptr<RDChartStyle> makeStyle(const char* content, std::int32_t subtype)
    {
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        FakeChartGraphs::graphOf(style->getGraph()).content = content;
        style->look().kind = subtype / 10;
        style->look().subtype = subtype;
        return style;
    }
    /// A chart of the cross-tab in that style.
    std::unique_ptr<RDChartDefinition> makeDefinition(RDCrossTabObject& crossTab, std::unique_ptr<RDChartStyle> style)
    {
        auto valueGrid = std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), &crossTab, 0, 0, false);
        return std::make_unique<RDChartDefinition>(&report.definition(), std::move(valueGrid), style.release());
    }
    /// A chart of a new cross-tab, placed in the report header as the designer places one: its titles made from its
    /// data and given to its graph.
    RDChartObject& placeChart(const char* content, std::int32_t subtype)
    {
        RDCrossTabObject& crossTab = placeCrossTab();
        RDChartObject& chart =
            report.place(std::make_unique<RDChartObject>(
                             reportHeader, makeDefinition(crossTab, makeStyle(content, subtype)).release()),
                         reportHeader);
        refreshDefaultTitles(*chart.getChartDefinition());
        RDChartStyle& style = *chart.getChartStyle();
        FakeChartGraphs::graphOf(style.getGraph()).subtitle = style.look().title(ChartTitle::subtitle);
        return chart;
    }
};

} // namespace zentyr::test
