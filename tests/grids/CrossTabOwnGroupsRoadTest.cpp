// A cross-tab whose regions stand in named groups in the order given, while the records of no named group keep a
// group of their own each: every heading and cell judged by SQL's GROUP BY, live and from the report saved with its
// data and reopened with the table gone; and over sales enough that its totals go to the spill file while the
// records are read.
#include "tests/grids/CrossTabReportFixture.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {
namespace {

class CrossTabOwnGroupsRoad : public CrossTabReportFixture
{
protected:
    CrossTabOwnGroupsRoad()
    {
        // North is the first of two named groups (-3), East and West the second (-2); South and the null region
        // keep their own groups (2), after the named ones, in the order of their values.
        const Group named{&region, ValueType::number, false,
                          "CASE WHEN Region = 'North' THEN '07/' WHEN Region IN ('West', 'East') THEN '08/' "
                          "ELSE '12/' || coalesce(Region, '') END",
                          true};
        crossTab.rows = {named, productGroup()};
    }

    void buildOwnGroups(TestReport& live)
    {
        build(live);
        nameRegions(OthersMode::ownGroups);
    }
};

TEST_F(CrossTabOwnGroupsRoad, OtherRecordsKeepTheirOwnGroupsLiveAndAfterReopening)
{
    makeOrders(600, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"own.rpt");
    const int expected = 1 + groupCount();
    {
        TestReport live;
        ASSERT_NO_FATAL_FAILURE(buildOwnGroups(live));
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), expected);
        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }

    RefPtr<RDReportDocument> reopened;
    RDCrossTabObject* atReport = nullptr;
    RDCrossTabObject* atGroup = nullptr;
    DSDataSource* dataSource = dropTableAndReadSaved(path, reopened, atReport, atGroup);
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), expected);
}

// Each heading's second value, the record's own region, goes to the spill file and comes back from it with the grid,
// live and from the saved file.
TEST_F(CrossTabOwnGroupsRoad, SpilledWhileReadAndReadBackTheyAreSqlsGroups)
{
    spillSaveAndReopen(OthersMode::ownGroups);
}

} // namespace
} // namespace zentyr::test
