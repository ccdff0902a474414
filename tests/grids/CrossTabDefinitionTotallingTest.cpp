// A cross-tab object of a report, totalled through the totaller's view of its definition, against SQL's GROUP BY over
// the same random sales; and the group sorting that the view reads from the row groups' options.
#include "grids/DSValueGridManager.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "support/dates/Periods.h"
#include "tests/grids/CrossTabFixture.h"
#include "tests/harness/StreamFixtures.h"
#include "totals/crosstab/CrossTabDefinitionTotalling.h"

namespace zentyr::test {
namespace {

// Builds the same cross-tab twice, as a report object and as the groups from which the base
// fixture writes its SQL, so that the two can be compared cell by cell. The constructor sets up
// both sides, and a test then makes its sales, prepares a definition over the object and feeds the
// records through a totaller. The fake cross-tab inherited from the base is never totalled here;
// only its row and column groups serve, as the SQL side. A change to the object's groups or
// summaries therefore needs the matching change on that side.
class CrossTabDefinitionTotallingTest : public CrossTabFixture
{
protected:
    CrossTabDefinitionTotallingTest()
        : object(report.place(std::make_unique<RDCrossTabObject>(report.detail()), report.detail()))
    {
        EXPECT_OK(object.addRow(region));
        EXPECT_OK(object.addRow(product));
        // Periods reach the object as GroupCondition numbers, hence the cast. A sale on 2025-03-17
        // must land in the group that SQL calls 2025-03.
        EXPECT_OK(object.addColumnGroup(RDGroupOptions(&when, static_cast<GroupCondition>(Period::month))));
        // The order is fixed: cells are read by position as sum, count, average and distinct
        // count, and the SQL lists its results in that order.
        for (const auto& [operation, field] : {std::pair{SummaryOperation::sum, &amount},
                                               {SummaryOperation::count, &amount},
                                               {SummaryOperation::average, &amount},
                                               {SummaryOperation::distinctCount, &name}})
            EXPECT_OK(object.addSummarizedField({.field = field, .operation = operation}));
        // The same groups as SQL writes them.
        crossTab.rows = {regionGroup(), productGroup()};
        crossTab.columns = {monthGroup()};
    }

    // Runs the totaller's steps in their required order: init, every record, buildGrid, takeGrid.
    // Failures are recorded without stopping, because a fatal assertion cannot return from a
    // function that has a result. The caller uses the grid after the definition and totaller are
    // gone.
    RefPtr<DSCrossTabGrid> totalObject()
    {
        CrossTabDefinitionTotalling definition(object, strings);
        EXPECT_OK(definition.prepare());
        DSCrossTabTotaller totaller(definition);
        EXPECT_OK(totaller.init());
        for (Record& record : records)
            EXPECT_OK(totaller.addRecord(record));
        EXPECT_OK(totaller.buildGrid());
        RefPtr<DSCrossTabGrid> grid = totaller.takeGrid(true);
        return grid;
    }

    // Owned by the report, which the base class constructs first and destroys last.
    RDCrossTabObject& object;
};

TEST_F(CrossTabDefinitionTotallingTest, ACrossTabOfTheReportIsTotalledAsSqlGroupsItsRecords)
{
    makeSales(700, printedSeed());
    CrossTabDefinitionTotalling definition(object, strings);
    ASSERT_OK(definition.prepare());
    EXPECT_EQ(definition.getRowGroupCount(), 2);
    EXPECT_EQ(definition.getColumnGroupCount(), 1);
    DSCrossTabTotaller totaller(definition);
    EXPECT_EQ(totaller.getGridObject(), &object);
    ASSERT_OK(totaller.init());
    for (Record& record : records)
        ASSERT_OK(totaller.addRecord(record));
    ASSERT_OK(totaller.buildGrid());
    RefPtr<DSCrossTabGrid> grid = totaller.takeGrid(true);
    checkAgainstSql(*grid);
}

TEST_F(CrossTabDefinitionTotallingTest, TheGridsOfTheReportsCrossTabsAreSavedAndReadWithTheReport)
{
    makeSales(400, printedSeed());
    RDReportDocument& document = *report.document;
    ASSERT_OK(document.ensureStorage());
    document.streamSettings().encryptionOn = true;
    DSCrossTabGridManager manager(document);
    ASSERT_OK(manager.putGrid(0, object.getGridId(), L";1;", totalObject()));
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return manager.writeRecords(stream); },
                                     contentsRecordOptions, &document);

    // A second manager starts without the grid, so what it returns under the same three-part key
    // can only come from the stored records.
    DSCrossTabGridManager loaded(document);
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return loaded.readRecords(stream); }, &document));
    RefPtr<DSCrossTabGrid> grid;
    ASSERT_OK(loaded.getGrid(0, object.getGridId(), L";1;", grid));
    ASSERT_TRUE(grid);
    checkAgainstSql(*grid);
}

TEST_F(CrossTabDefinitionTotallingTest, TheSortingOfARowGroupComesFromItsOptions)
{
    // Row groups are indexed from 0 here but by level from 1 in the definition: index 1 is the
    // product group, level 2 below.
    RDGroupOptions& options = object.getRowGroup(1)->crossTabCondition().groupOptions();
    // The first key decides and the second breaks its ties: amount count descending, then amount
    // sum ascending.
    options.setSummarySorts({{.direction = SortDirection::descending, .summaryPosition = 1},
                             {.direction = SortDirection::ascending, .summaryPosition = 0}});
    options.setGroupSortOptions(3, true, true);
    CrossTabDefinitionTotalling definition(object, strings);
    ASSERT_OK(definition.prepare());
    // The region group's options were left alone, so level 1 has no sort keys.
    EXPECT_TRUE(definition.getRowGroupSort(1).keys.empty());
    const CrossTabGroupSort sort = definition.getRowGroupSort(2);
    // Fatal, because the lines below index both keys.
    ASSERT_EQ(sort.keys.size(), 2u);
    EXPECT_EQ(sort.keys[0].summaryIndex, 1);
    EXPECT_TRUE(sort.keys[0].isDescending);
    EXPECT_EQ(sort.keys[1].summaryIndex, 0);
    EXPECT_FALSE(sort.keys[1].isDescending);
    EXPECT_EQ(sort.topCount, 3);
    EXPECT_TRUE(sort.discardOthers);
    EXPECT_TRUE(sort.keepsTies);
}

} // namespace
} // namespace zentyr::test
