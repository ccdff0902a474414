// Cross-tabs put into a report through automation, as a script puts them, and read through automation: every heading
// and cell of the grid at each record judged by SQL's GROUP BY over the same random sales.
#include "automation/crosstab/RDCrossTabObjectProxy.h"
#include "automation/proxies/RDSectionProxy.h"
#include "automation/report/CMReport.h"
#include "framework/Variant.h"
#include "support/com/CSProxy.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/grids/CrossTabReportFixture.h"

namespace zentyr::test {
namespace {

class CrossTabReading : public CrossTabReportFixture
{};

/// A script's way: the cross-tabs are put in their sections, grouped and summarized through automation, and the
/// report reads its records through automation; a summary sums a number and counts anything else.
TEST_F(CrossTabReading, CrossTabsBuiltThroughAutomationReadAsSqlGroupsTheirRecords)
{
    makeOrders(500, printedSeed());
    cellSummaries = {{"sum(Cents) * 100", false}, {"count(Name)", true}};
    InstalledProxies proxies;
    TestReport live;
    addSqliteTable(live.definition(), sales, L"Orders");
    live.placeField(live.detail(), live.column(L"Orders.Cents"));
    live.addGroup(live.column(L"Orders.Region"));
    CMReport& automation = CMReport::attachTo(*live.document);
    ComPtr<ISections> sections;
    ASSERT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
    std::vector<ComPtr<ICrossTabObjectMembers>> crossTabs;
    const auto addCrossTab = [&](const wchar_t* code) {
        ComPtr<ISection> section;
        EXPECT_EQ(sections->get_Item(Variant(code), section.put()), S_OK) << code;
        ComPtr<ICrossTabObject> added;
        EXPECT_EQ(section->AddCrossTabObject(0, 0, added.put()), S_OK) << code;
        ComPtr<ICrossTabObjectMembers> crossTab;
        EXPECT_EQ(added->QueryInterface(__uuidof(ICrossTabObjectMembers), crossTab.putVoid()), S_OK);
        ComPtr<ICrossTabGroups> rows;
        ComPtr<ICrossTabGroups> columns;
        ComPtr<ICrossTabGroup> group;
        EXPECT_EQ(crossTab->get_RowGroups(rows.put()), S_OK);
        EXPECT_EQ(rows->Add(Variant(L"{Orders.Region}"), group.put()), S_OK);
        EXPECT_EQ(rows->Add(Variant(L"{Orders.Product}"), group.put()), S_OK);
        EXPECT_EQ(crossTab->get_ColumnGroups(columns.put()), S_OK);
        EXPECT_EQ(columns->Add(Variant(L"{Orders.Day}"), group.put()), S_OK);
        EXPECT_EQ(group->put_Condition(ztGCMonthly), S_OK);
        ComPtr<IObjectSummaryFieldDefinitions> summaries;
        EXPECT_EQ(crossTab->get_SummaryFields(summaries.put()), S_OK);
        EXPECT_EQ(summaries->Add(Variant(L"{Orders.Cents}")), S_OK);
        EXPECT_EQ(summaries->Add(Variant(L"{Orders.Name}")), S_OK);
        crossTabs.push_back(crossTab);
        return getProxiedObject<RDCrossTabObject>(crossTab.get());
    };
    RDCrossTabObject* atReport = addCrossTab(L"RF");
    RDCrossTabObject* atGroup = addCrossTab(L"GF1");
    ASSERT_TRUE(atReport && atGroup);
    ASSERT_EQ(static_cast<IReport*>(&automation)->ReadRecords(), S_OK);

    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), 1 + groupCount());

    // A summary added after the report was totalled is totalled when the report reads its records again.
    for (const ComPtr<ICrossTabObjectMembers>& crossTab : crossTabs) {
        ComPtr<IObjectSummaryFieldDefinitions> summaries;
        ASSERT_EQ(crossTab->get_SummaryFields(summaries.put()), S_OK);
        ASSERT_EQ(summaries->Add(Variant(L"{Orders.Product}")), S_OK);
    }
    cellSummaries.push_back({"count(Product)", true});
    ASSERT_EQ(static_cast<IReport*>(&automation)->ReadRecords(), S_OK);
    dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), 1 + groupCount());
}

} // namespace
} // namespace zentyr::test
