// A report with a cross-tab of amounts by customer and date, and the charts of its sums.
#pragma once

#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/model/chart/FakeChartGraphs.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {

class ChartFixture : public ObjectFixture
{
protected:
    FakeChartGraphs graphs;
    RDSection& reportHeader = report.section(AreaPairKind::report);

    /// Customers down, dates across, the sum of the amounts in each cell; either axis may be left out.
    RDCrossTabObject& placeCrossTab(bool rows = true, bool columns = true)
    {
        RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(reportHeader), reportHeader);
        if (rows)
            EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        if (columns)
            EXPECT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        return crossTab;
    }

    RDChartDefinition* makeDefinition(RDCrossTabObject* crossTab, std::int32_t layout = 0, bool multiGroup = false)
    {
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        FakeChartGraphs::graphOf(style->getGraph()).content = "bars of sums";
        auto valueGrid =
            std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), crossTab, 0, layout, multiGroup);
        return new RDChartDefinition(&report.definition(), std::move(valueGrid), style.release());
    }

    RDChartObject& placeChart(RDSection& section, RDChartDefinition* definition)
    {
        return report.place(std::make_unique<RDChartObject>(section, definition), section);
    }
};

} // namespace zentyr::test
