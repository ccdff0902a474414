/*
 * Checks how a report's manager shares, files and drops its data sources, over a two-row SQLite
 * table with one column placed in the detail section. Tests get a data source through make(),
 * which passes equal parameters for the one report, and then look at the manager's count, root
 * nodes and data sets. Whether a data source stays depends on the references that a test takes and
 * releases itself.
 */
#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DSDataNode.h"
#include "records/manager/DSDataSet.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

class DataSourceLifecycle : public testing::Test
{
protected:
    DataSourceLifecycle()
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.amount"));
    }

    // Gives the caller no reference of its own, so a test that needs the data source to outlast a
    // discard must call addRef.
    DSDataSourceBase* make()
    {
        DSDataSourceBase* dataSource = nullptr;
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        return dataSource;
    }

    SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount NUMERIC); INSERT INTO orders VALUES (1, 2.5), (2, 4);"};
    TestReport report;
    DataSourceManager& manager = report.document->savedData().manager();
};

TEST_F(DataSourceLifecycle, OneDataSourceForEqualParametersFiledUnderARootNodeAndASet)
{
    DSDataSourceBase* dataSource = make();
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(make(), dataSource);
    EXPECT_EQ(manager.getDataSourceCount(), 1u);
    EXPECT_EQ(manager.indexOfDataSource(dataSource), 0);
    ASSERT_EQ(manager.rootNodes().size(), 1u);
    EXPECT_EQ(manager.rootNodes().front()->getDataSource(), dataSource);
    ASSERT_EQ(manager.dataSets().size(), 1u);
    EXPECT_EQ(manager.dataSets().front()->countDataSources(false), 1u);
    EXPECT_EQ(manager.readingLevels().back().last, manager.getGroupCount() + 1);
}

TEST_F(DataSourceLifecycle, TheLastReleaseTakesTheDataSourceItsNodeAndItsSet)
{
    DSDataSourceBase* dataSource = make();
    ASSERT_NE(dataSource, nullptr);
    // The only reference taken here, so the release brings the count to zero and the pointer must
    // not be used afterwards.
    dataSource->addRef();
    dataSource->release();
    EXPECT_EQ(manager.getDataSourceCount(), 0u);
    EXPECT_TRUE(manager.rootNodes().empty());
    EXPECT_TRUE(manager.dataSets().empty());
}

TEST_F(DataSourceLifecycle, DiscardingSavedDataKeepsDataSourcesInUseButInvalidatesThem)
{
    DSDataSourceBase* held = make();
    ASSERT_NE(held, nullptr);
    ASSERT_OK(manager.checkForDataSourceChanges(held, {}));
    ASSERT_OK(held->startBackgroundProcessing(nullptr, 0, false));
    ASSERT_TRUE(held->hasRecords(true));
    // Marks the data source as in use; without this reference the discard would drop it, as the
    // end of the test shows.
    held->addRef();

    ASSERT_OK(manager.discardSavedData(true));
    ASSERT_EQ(manager.getDataSourceCount(), 1u);
    EXPECT_FALSE(held->isFirstPassValid());
    held->release();

    // One that nobody uses goes.
    ASSERT_NE(make(), nullptr);
    ASSERT_OK(manager.discardSavedData(true));
    EXPECT_EQ(manager.getDataSourceCount(), 0u);
}

} // namespace
} // namespace zentyr::test
