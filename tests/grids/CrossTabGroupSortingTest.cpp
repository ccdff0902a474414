// The sorting and cutting of a cross-tab's row groups by their totals (top N with or without the others, with ties,
// by a share of the block) and the percentages of rows and columns, against SQL's GROUP BY and window functions over
// the same random sales.
#include "records/source/DSStatusSink.h"
#include "tests/grids/CrossTabFixture.h"

#include <cmath>

namespace zentyr::test {
namespace {

// Checks how a cross-tab orders and cuts its row groups and how it shows percentages, by
// recomputing each expectation in SQL over the same sales. A test fills the sales, sets the sorts
// or summaries, has the grid totalled and compares first its headings and then its cells. For
// cuts, `rankProducts` must run after the sales are made, because the expected headings and the
// condition of an others row both read its `Ranked` table. Headings are compared as text, the
// level and then the value, with inner groups before the group they belong to and the grand total
// last.
class CrossTabGroupSortingTest : public CrossTabFixture
{
protected:
    CrossTabGroupSortingTest()
    {
        // The outermost group comes first, so region is level 1 and product level 2. The keys of
        // `sorts` and the indexes `rows[level - 1]` below count on this order.
        crossTab.rows = {regionGroup(), productGroup()};
        crossTab.columns = {monthGroup()};
    }

    /// The products of each region ranked as the grid sorts them: by the sum of the amounts, largest first, a sum of
    /// no amounts last, ties in the products' own order; `kept` says which ones the cut keeps.
    void rankProducts(const std::string& kept, const std::vector<std::string>& tables = {})
    {
        for (const char* table : {"Ranked", "Ranks", "Blocks", "Shares"})
            sales.execute(std::string("DROP TABLE IF EXISTS ") + table);
        // `Total IS NULL` is 0 for a real sum and 1 for a missing one, so missing sums rank last
        // even though the totals descend. Totals of 500, NULL and 500 for products A, B and C get
        // the ranks 1, 3 and 2.
        sales.execute("CREATE TABLE Ranks AS "
                      "WITH Totals AS (SELECT Region, Product, sum(Cents) AS Total FROM Sales GROUP BY 1, 2) "
                      "SELECT *, row_number() OVER (PARTITION BY Region ORDER BY Total IS NULL, Total DESC, "
                      "Product) AS Rank FROM Totals");
        // The extra tables read `Ranks` and the `kept` condition may read them, so they have to be
        // made between the two.
        for (const std::string& table : tables)
            sales.execute(table);
        sales.execute("CREATE TABLE Ranked AS SELECT *, " + kept + " AS Kept FROM Ranks");
    }

    /// The headings that SQL expects: each region's kept products in rank order, the others when some were left out
    /// and `withOthers`, then the region.
    TextRows expectedRows(bool withOthers) const
    {
        TextRows rows;
        for (const std::string& region : sales.rows("SELECT DISTINCT coalesce(Region, 'NULL') FROM Ranked ORDER BY "
                                                    "Region")) {
            // `IS` also matches a null region, where `=` would match no row at all.
            const std::string inRegion = " WHERE Region IS " + sqlLiteral(region);
            for (const std::string& product :
                 sales.rows("SELECT coalesce(Product, 'NULL') FROM Ranked" + inRegion + " AND Kept ORDER BY Rank"))
                rows.push_back("2:" + product);
            // An others row is expected only if the cut left something out in this very region, so
            // a region with few products has none even when `withOthers` is set.
            if (withOthers && sales.rows("SELECT 1 FROM Ranked" + inRegion + " AND NOT Kept").size() > 0)
                rows.push_back("2:others");
            rows.push_back("1:" + region);
        }
        rows.push_back("0");
        return rows;
    }

    // Writes the grid's headings in the notation of `expectedRows`. Level 0 is handled first
    // because it has no group, and `level - 1` would index outside `rows`.
    TextRows shownRows(const DSCrossTabGrid& grid) const
    {
        TextRows shown;
        for (std::uint32_t i = 0; i < grid.getRowCount(); ++i) {
            const DSGridHeading& row = grid.getRow(i);
            EXPECT_EQ(row.getIndex(), i);
            if (row.getLevel() == 0)
                shown.push_back("0");
            else if (row.isOthers())
                shown.push_back(std::to_string(row.getLevel()) + ":others");
            else
                shown.push_back(std::to_string(row.getLevel()) + ":" +
                                sqlText(crossTab.rows[row.getLevel() - 1u], row.getValue()));
        }
        return shown;
    }

    /// A product's records, the records of the products that the region's others gather, or the region's.
    std::string rowCondition(const DSCrossTabGrid& grid, std::uint32_t index) const
    {
        const DSGridHeading& row = grid.getRow(index);
        // The grand total covers all records, so it adds no condition.
        if (row.getLevel() == 0)
            return "";
        // A region's heading follows its products, so the region of a product or others row is the
        // next level 1 heading further down. A region row finds itself at once.
        std::uint32_t regionRow = index;
        while (grid.getRow(regionRow).getLevel() != 1)
            ++regionRow;
        const std::string region =
            " AND Region IS " + sqlLiteral(sqlText(crossTab.rows[0], grid.getRow(regionRow).getValue()));
        if (row.getLevel() == 1)
            return region;
        // An others row has no product value of its own. Its records are those whose region and
        // product are marked as not kept in `Ranked`, with `IS` so that null groups are found too.
        if (row.isOthers())
            return region + " AND EXISTS (SELECT 1 FROM Ranked WHERE NOT Kept AND Ranked.Region IS Sales.Region AND "
                            "Ranked.Product IS Sales.Product)";
        return region + " AND Product IS " + sqlLiteral(sqlText(crossTab.rows[1], row.getValue()));
    }

    // Needs `Ranked` to match the current sales and cut. The headings show that the right groups
    // stayed in the right order, the cells that the others row gathered exactly the products left
    // out.
    void checkCut(const DSCrossTabGrid& grid, bool withOthers)
    {
        EXPECT_EQ(shownRows(grid), expectedRows(withOthers));
        checkCells(grid, [&](std::uint32_t row) { return rowCondition(grid, row); });
    }

    static CrossTabGroupSort bySumDescending() { return {.keys = {{.summaryIndex = 0, .isDescending = true}}}; }
};

TEST_F(CrossTabGroupSortingTest, TheTopGroupsOfEachBlockStayAndTheRestAreGatheredOrDropped)
{
    struct Case
    {
        const char* name;
        std::uint16_t count;
        bool discards;
        bool keepsTies;
        std::uint32_t amountChoices;
        std::uint32_t records;
        // The cut as an SQL condition over `Ranks`. With ties kept, totals of 9, 7, 7 and 4 and a
        // count of 2 keep three products, since the third equals the total at rank 2; only the 4
        // goes to the others.
        const char* kept;
    };
    const Case cases[] = {
        {"others", 2, false, false, 200, 900, "Rank <= 2"},
        {"discarded", 3, true, false, 200, 900, "Rank <= 3"},
        {"ties kept", 2, false, true, 3, 90,
         "Rank <= 2 OR Total IS (SELECT Total FROM Ranks AS Second WHERE Second.Region IS Ranks.Region AND "
         "Second.Rank = 2)"},
        {"no limit", 0, false, false, 200, 400, "1"},
    };
    const std::uint32_t seed = printedSeed();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The records and the table both have to be emptied, or the sales of the previous case
        // would count in this one.
        records.clear();
        sales.execute("DELETE FROM Sales");
        // Set before the sales are made. Few different amounts over few records make equal totals
        // likely, which the case with ties needs.
        amountChoices = each.amountChoices;
        makeSales(each.records, seed);
        CrossTabGroupSort sort = bySumDescending();
        sort.topCount = each.count;
        sort.discardOthers = each.discards;
        sort.keepsTies = each.keepsTies;
        // A top count of 0 sets no limit: the level is only sorted.
        crossTab.sorts = {{std::uint16_t{2}, sort}};
        rankProducts(each.kept);
        checkCut(*total(), !each.discards);
    }
}

// A product stays while the shares ranked before it add up to less than 50, so the one that
// crosses the half is still kept: of 40, 30, 20 and 10 the first two stay. Totals of 6, 2 and -2
// are raised by 2 to 8, 4 and 0, a whole of 12, and only the first stays. A missing total counts
// as 0 and is not raised, and in a block whose whole is 0 nothing is kept.
TEST_F(CrossTabGroupSortingTest, GroupsThatMakeUpAShareOfTheirBlockStay)
{
    makeSales(900, printedSeed());
    CrossTabGroupSort sort = bySumDescending();
    sort.topPercentage = 50.0;
    crossTab.sorts = {{std::uint16_t{2}, sort}};
    // Shares of the block's total; with a negative total among them, every total is first raised by the least.
    rankProducts("(SELECT Whole FROM Blocks WHERE Blocks.Region IS Ranks.Region) <> 0 AND coalesce((SELECT "
                 "sum(Share) FROM Shares WHERE Shares.Region IS Ranks.Region AND Shares.Rank < Ranks.Rank), 0) < 50",
                 {"CREATE TABLE Blocks AS SELECT Region, min(Total) AS Least, sum(coalesce(Total, 0)) - CASE WHEN "
                  "min(Total) < 0 THEN count(Total) * min(Total) ELSE 0 END AS Whole FROM Ranks GROUP BY Region",
                  "CREATE TABLE Shares AS SELECT Ranks.Region, Rank, CAST(coalesce(Total, 0) - CASE WHEN Least < 0 "
                  "AND Total IS NOT NULL THEN Least ELSE 0 END AS REAL) / Whole * 100.0 AS Share FROM Ranks JOIN "
                  "Blocks ON Ranks.Region IS Blocks.Region"});
    checkCut(*total(), true);
}

// The top count of 1 has no key to rank by, so the grid must equal the plain grouping, with no
// others row.
TEST_F(CrossTabGroupSortingTest, WithoutSortKeysALevelIsNeitherSortedNorCut)
{
    makeSales(300, printedSeed());
    crossTab.sorts = {{std::uint16_t{2}, {.topCount = 1}}};
    checkAgainstSql(*total());
}

TEST_F(CrossTabGroupSortingTest, OuterLevelsAreSortedWithTheirMembers)
{
    makeSales(700, printedSeed());
    // The key is the second summary, ascending, and the sort is set on level 1 only, so the
    // products inside a region must not move.
    crossTab.sorts = {{std::uint16_t{1}, {.keys = {{.summaryIndex = 1, .isDescending = false}}}}};
    const RefPtr<DSCrossTabGrid> grid = total();
    // Regions by their count of amounts, the smallest first, each after its products, which keep their order.
    TextRows expected;
    // `count(Cents)` skips null amounts, and regions with equal counts fall back to their own
    // order.
    for (const std::string& region :
         sales.rows("SELECT coalesce(Region, 'NULL') FROM Sales GROUP BY Region ORDER BY count(Cents), Region")) {
        for (const std::string& product : sales.rows("SELECT DISTINCT coalesce(Product, 'NULL') FROM Sales WHERE "
                                                     "Region IS " +
                                                     sqlLiteral(region) + " ORDER BY Product"))
            expected.push_back("2:" + product);
        expected.push_back("1:" + region);
    }
    expected.push_back("0");
    EXPECT_EQ(shownRows(*grid), expected);
    // Nothing is cut here and `Ranked` is not built, so each row's condition comes from its path
    // of headings alone.
    checkCells(*grid, [&](std::uint32_t row) {
        return pathOf(crossTab.rows, row, grid->getRowCount(),
                      [&](std::uint32_t i) -> const DSGridHeading& { return grid->getRow(i); });
    });
}

class CrossTabPercentageTest : public CrossTabGroupSortingTest
{
protected:
    /// The share of the cell's sum or count in that of its base, as SQL computes it, in the grid's units.
    void checkShares(const DSCrossTabGrid& grid, std::size_t summary, bool isOfColumn, std::uint16_t baseLevel,
                     const char* measure)
    {
        const auto row = [&](std::uint32_t i) -> const DSGridHeading& { return grid.getRow(i); };
        const auto column = [&](std::uint32_t i) -> const DSGridHeading& { return grid.getColumn(i); };
        const RDFieldDefinition& field = *grid.getSummaries()[summary].getSummaryField();
        // Number and currency fields hold a percentage in hundredths, so a quarter is 2500. Other
        // types hold whole percents with the fraction cut off: 1 of 3 gives 33.
        const bool isFloating =
            field.getValueType() == ValueType::number || field.getValueType() == ValueType::currency;
        for (std::uint32_t r = 0; r < grid.getRowCount(); ++r)
            for (std::uint32_t c = 0; c < grid.getColumnCount(); ++c) {
                const DSSummaryValues* cell = grid.getValues(r, c);
                const std::string rowPath = pathOf(crossTab.rows, r, grid.getRowCount(), row);
                const std::string columnPath = pathOf(crossTab.columns, c, grid.getColumnCount(), column);
                if (cell == nullptr) {
                    // A cell without values is right only if no record falls into it.
                    EXPECT_EQ(sales.rows("SELECT count(*) FROM Sales" + where(rowPath + columnPath)).at(0), "0");
                    continue;
                }
                // The base is the heading of the base level that the cell's heading belongs to, along the walk.
                const std::uint16_t level = isOfColumn ? grid.getRow(r).getLevel() : grid.getColumn(c).getLevel();
                std::string basePath;
                if (isOfColumn) {
                    std::uint32_t base = r;
                    // Inner headings precede their outer one, so walking on reaches the heading of
                    // the base level. A heading already at or above that level is its own base.
                    while (grid.getRow(base).getLevel() > baseLevel)
                        ++base;
                    basePath = pathOf(crossTab.rows, base, grid.getRowCount(), row) + columnPath;
                } else {
                    std::uint32_t base = c;
                    while (grid.getColumn(base).getLevel() > baseLevel)
                        ++base;
                    basePath = rowPath + pathOf(crossTab.columns, base, grid.getColumnCount(), column);
                }
                const double value = std::stod(sales
                                                   .rows(std::string("SELECT coalesce(") + measure + ", 0) FROM Sales" +
                                                         where(rowPath + columnPath))
                                                   .at(0));
                const double baseValue = std::stod(
                    sales.rows(std::string("SELECT coalesce(") + measure + ", 0) FROM Sales" + where(basePath)).at(0));
                double expected = 0.0;
                // A heading outside the base level, such as the grand total row when the base is
                // the region, shows the full 100 percent even if its sum is 0. Elsewhere a base of
                // 0 gives 0 instead of a division by zero.
                if (level < baseLevel)
                    expected = isFloating ? 10000.0 : 100.0;
                else if (baseValue != 0.0)
                    expected = isFloating ? value / baseValue * 10000.0 : std::trunc(value / baseValue * 100.0);
                const void* bytes = cell->getResultInfo(summary).bytes;
                // Whole numbers read in hundredths too.
                const double shown =
                    (bytes ? valueToNumber(field.getValueType(), bytes) : 0.0) / (isFloating ? 1.0 : numberScale);
                // The tolerance grows with the value: 0.01 at 10000, but never below 1e-6.
                EXPECT_NEAR(shown, expected, 1e-6 * std::max(1.0, std::abs(expected)))
                    << "row " << r << ", column " << c << rowPath << columnPath;
            }
    }
};

TEST_F(CrossTabPercentageTest, EachCellShowsItsShareOfTheTotalOfItsRowOrColumn)
{
    // The order matters, as the checks below pick the summaries by index: 0 is the plain sum, 1 to
    // 3 are the percentages.
    crossTab.summaries = listOf({
        describe(SummaryOperation::sum, amount),
        describe({.field = &amount,
                  .operation = SummaryOperation::sum,
                  .crossTabPercentage = CrossTabPercentage{1},
                  .percentageLevel = 1}),
        describe({.field = &amount,
                  .operation = SummaryOperation::count,
                  .crossTabPercentage = CrossTabPercentage{2},
                  .percentageLevel = 0}),
        // Outside a cross-tab a summary's percentage level does not tell it apart: a count instead.
        describe({.field = &amount,
                  .operation = SummaryOperation::count,
                  .crossTabPercentage = CrossTabPercentage{1},
                  .percentageLevel = 0}),
    });
    makeSales(800, printedSeed());
    const RefPtr<DSCrossTabGrid> grid = total();
    {
        SCOPED_TRACE("sum, of the region's total in its column");
        checkShares(*grid, 1, true, 1, "sum(Cents)");
    }
    {
        SCOPED_TRACE("count, of the row's total");
        checkShares(*grid, 2, false, 0, "count(Cents)");
    }
    {
        SCOPED_TRACE("count, of the column's grand total");
        checkShares(*grid, 3, true, 0, "count(Cents)");
    }
}

// A sink that writes down what it hears.
class HeardSink final : public DSStatusSink
{
public:
    std::string heard;
    bool showCalculatingCrossTabSummaries() override { return note("calculating"); }
    bool showBuildingCrossTabGrid() override { return note("building"); }
    bool showFillingCrossTabGrid() override { return note("filling"); }
    bool showAdjustingCrossTabGrid() override { return note("adjusting"); }

private:
    // Joins the steps with single spaces and answers true to each, so the test can compare the
    // whole sequence as one string.
    bool note(const char* step)
    {
        heard += heard.empty() ? step : std::string(" ") + step;
        return true;
    }
};

TEST_F(CrossTabGroupSortingTest, TheSinkHearsEachStepAndDiscardedTotalsGiveNoGrid)
{
    makeSales(50, 7);
    HeardSink sink;
    {
        // The sink is declared outside this block, so it outlives the totaller that holds its
        // address.
        DSCrossTabTotaller totaller(crossTab, &sink);
        EXPECT_OK(totaller.init());
        for (Record& record : records)
            ASSERT_OK(totaller.addRecord(record));
        ASSERT_OK(totaller.buildGrid());
        RefPtr<DSCrossTabGrid> grid = totaller.takeGrid(true);
        EXPECT_TRUE(grid);
        // Compared after the grid is taken, so the sequence covers both building and taking it.
        EXPECT_EQ(sink.heard, "calculating building filling adjusting");
    }
    DSCrossTabTotaller totaller(crossTab);
    EXPECT_OK(totaller.init());
    ASSERT_OK(totaller.addRecord(records.front()));
    // Set after the totaller was made and fed, so the test relies on it seeing later changes to
    // `crossTab`. Building still succeeds; the discarding shows only in the empty grid.
    crossTab.isDiscarding = true;
    EXPECT_OK(totaller.buildGrid());
    RefPtr<DSCrossTabGrid> grid = totaller.takeGrid(true);
    EXPECT_FALSE(grid);
}

} // namespace
} // namespace zentyr::test
