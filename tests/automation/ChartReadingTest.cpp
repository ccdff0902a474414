// Charts of the details put into a report through automation, as a script puts them, and their value grids at the
// report's first record judged by SQL's GROUP BY over the same random sales.
#include "automation/chart/RDChartObjectProxy.h"
#include "automation/proxies/RDSectionProxy.h"
#include "automation/report/CMReport.h"
#include "framework/Variant.h"
#include "grids/DSChartValueGrid.h"
#include "model/chart/RDChartObject.h"
#include "support/com/CSProxy.h"
#include "support/system/Utf8.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/grids/CrossTabReportFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zentyr::test {
namespace {

class ChartReading : public CrossTabReportFixture
{};

/// A bubble chart's third summary gives each bubble its size: a summary whose type a script changes to one of another
/// result (a count of a number, here) totals and reaches the grid as that result, beside one that keeps its type.
TEST_F(ChartReading, ASummaryTypeThatAScriptChangesReachesTheChartsGridAsItsResult)
{
    makeOrders(300, printedSeed());
    InstalledProxies proxies;
    TestReport live;
    addSqliteTable(live.definition(), sales, L"Orders");
    CMReport& automation = CMReport::attachTo(*live.document);
    ComPtr<ISections> sections;
    ASSERT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
    ComPtr<ISection> header;
    ASSERT_EQ(sections->get_Item(Variant(L"RH"), header.put()), S_OK);
    ComPtr<IGraphObject> chart;
    ASSERT_EQ(header->AddGraphObject(ztDetailGraph, 0, 100, Variant(), chart.put()), S_OK);
    ComPtr<IFieldDefinitions> conditions;
    ASSERT_EQ(chart->get_ConditionFields(conditions.put()), S_OK);
    ASSERT_EQ(conditions->Add(Variant(L"{Orders.Region}")), S_OK);
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(chart->get_SummaryFields(summaries.put()), S_OK);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(summaries->Add(Variant(L"{Orders.Cents}")), S_OK);
    const auto setType = [&](LONG index, ZTSummaryType type) {
        ComPtr<ISummaryFieldDefinition> summary;
        ASSERT_EQ(summaries->get_Item(index, summary.put()), S_OK);
        ASSERT_EQ(summary->put_SummaryType(type), S_OK);
    };
    setType(2, ztSTCount);
    setType(3, ztSTMaximum);
    ASSERT_EQ(chart->put_GraphType(ztBubble), S_OK);
    ASSERT_EQ(static_cast<IReport*>(&automation)->ReadRecords(), S_OK);

    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    RefPtr<DSValueGrid> made;
    ASSERT_OK(dataSource->getValueGrid(*window, *getProxiedObject<RDChartObject>(chart.get()), made));
    const auto* grid = dynamic_cast<const DSGridValueBase*>(made.get());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getRowCount(), 3);
    std::vector<std::string> shown;
    for (std::int32_t c = 0; c < grid->getColumnCount(); ++c) {
        std::string line = toUtf8(grid->getColumnLabel(c));
        for (std::int32_t s = 0; s < 3; ++s) {
            const double* number = grid->getNumberPointer(s, c, 0);
            line += "|" + (number ? std::to_string(std::llround(*number)) : std::string("NULL"));
        }
        shown.push_back(line);
    }
    std::vector<std::string> expected =
        sales.rows("SELECT coalesce(Region, '') || '|' || coalesce(sum(Cents), 0) || '|' || count(Cents) || '|' || "
                   "coalesce(max(Cents), 0) FROM Orders GROUP BY Region");
    std::ranges::sort(shown);
    std::ranges::sort(expected);
    EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace zentyr::test
