// The cross-tab totaller and the grid that it builds, against SQL's GROUP BY over the same random sales: the order and
// number of the headings, and the sum, count, average and distinct count of every cell, subtotal and grand total.
#include "grids/GridMessages.h"
#include "tests/grids/CrossTabFixture.h"

namespace zentyr::test {
namespace {

using CrossTabTotallerTest = CrossTabFixture;

TEST_F(CrossTabTotallerTest, EveryCellAndTotalIsWhatSqlGroupsGive)
{
    struct Shape
    {
        const char* name;
        std::vector<Group> rows;
        std::vector<Group> columns;
        std::uint32_t records;
    };
    const std::uint32_t seed = printedSeed();
    const Shape shapes[] = {
        {"two row groups by months", {regionGroup(), productGroup()}, {monthGroup()}, 1500},
        {"sparse: many empty cells", {regionGroup(), productGroup()}, {monthGroup()}, 60},
        {"one row group by two column groups", {monthGroup()}, {regionGroup(), productGroup()}, 800},
        {"sparse: rows that lack whole outer columns", {monthGroup()}, {regionGroup(), productGroup()}, 40},
        {"column groups only", {}, {productGroup(), regionGroup()}, 300},
        {"row groups only", {productGroup()}, {}, 300},
        {"no groups", {}, {}, 100},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        records.clear();
        sales.execute("DELETE FROM Sales");
        crossTab.rows = shape.rows;
        crossTab.columns = shape.columns;
        makeSales(shape.records, seed);
        checkAgainstSql(*total());
    }
}

TEST_F(CrossTabTotallerTest, ARecordLeftOutIsInNoCellAndNoTotal)
{
    crossTab.rows = {regionGroup()};
    crossTab.columns = {monthGroup(), productGroup()};
    crossTab.keeps = [&](TotallerRecord& record) {
        const void* bytes = nullptr;
        EXPECT_OK(record.getValueBytes(product, bytes));
        return bytes == nullptr || std::wstring_view(valueAsText(bytes)) != L"Cog";
    };
    excluded = " AND Product IS NOT 'Cog'";
    makeSales(600, printedSeed());
    checkAgainstSql(*total());
}

TEST_F(CrossTabTotallerTest, MoreRowsThanAGridHoldsAreRefused)
{
    crossTab.rows = {{&code, ValueType::int32, false, "Code"}};
    DSCrossTabTotaller totaller(crossTab);
    EXPECT_OK(totaller.init());
    Record record;
    for (std::int32_t i = 0; i < 70000; ++i) {
        record.values[&code].set(i);
        ASSERT_OK(totaller.addRecord(record));
    }
    EXPECT_EQ(totaller.buildGrid(), GridError::tooManyHeadings);
    EXPECT_FALSE(totaller.takeGrid(true));
}

TEST_F(CrossTabTotallerTest, ATotallerTakesRecordsOnlyBetweenItsStartAndItsGrid)
{
    crossTab.rows = {regionGroup()};
    crossTab.columns = {monthGroup()};
    makeSales(20, 1);
    DSCrossTabTotaller totaller(crossTab);
    EXPECT_EQ(totaller.addRecord(records.front()), Status::notSupported);
    ASSERT_OK(totaller.init());
    ASSERT_OK(totaller.buildGrid());
    const RefPtr<DSCrossTabGrid> kept = totaller.takeGrid(false);
    ASSERT_TRUE(kept);
    EXPECT_EQ(totaller.takeGrid(true).get(), kept.get());
    EXPECT_FALSE(totaller.takeGrid(true));
    EXPECT_EQ(totaller.addRecord(records.front()), Status::notSupported);
    EXPECT_EQ(totaller.buildGrid(), Status::notSupported);
}

} // namespace
} // namespace zentyr::test
