// The instances of an OLAP grid in a report over a table that chooses the grid's slice: each record names the member
// of the grid's slice by its field's value, as the cube names its members, so that each value has an instance of its
// own that shows the cube sliced by it. The figures are SQL's.
#include "document/ReportSavedData.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "grids/DSGridCellRange.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/DSOlapGrid.h"
#include "grids/DSValueGridManager.h"
#include "grids/DSOlapGridInstance.h"
#include "grids/ObjectInstanceKeyBuilder.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridQualifyDimCondition.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "support/system/Utf8.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/UndoableHistory.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace zentyr::test {
namespace {

class OlapGridInstanceKeyTest : public testing::Test
{
protected:
    OlapGridInstanceKeyTest()
    {
        RDFieldDefinition* measure = groupOnPickedMeasures(report, picks);
        condition().setLevelFields(std::span(&measure, 1));
    }

    RDOlapGridQualifyDimCondition& condition() const { return *report.grid->olapDefinition().sliceConditions()[0]; }
    DataSourceManager& manager() const { return report.document->savedData().manager(); }

    DSDataSource* read() const
    {
        DSDataSourceBase* found = nullptr;
        EXPECT_OK(manager().getDataSource(DSDataSourceParameters(report.document.get()), found));
        EXPECT_OK(manager().checkForDataSourceChanges(found, {}));
        auto* source = found ? objectCast<DSDataSource>(found) : nullptr;
        if (source)
            EXPECT_OK(source->startBackgroundProcessing(nullptr, 0, false));
        return source;
    }

    /// Calls `visit` at each record, in report order: by the measure that each picks.
    template <typename Visit>
    void walk(DSDataSource& source, Visit visit) const
    {
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&source);
        ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
        for (int guard = 0; !window->isEndOfData() && guard < 100; ++guard) {
            visit(*window);
            if (failed(window->moveNext(nullptr, false, 0)))
                break;
        }
    }

    /// Calls `visit` at the first record alone.
    template <typename Visit>
    void atFirstRecord(DSDataSource& source, Visit visit) const
    {
        bool visited = false;
        walk(source, [&](DSRecordWindow& window) {
            if (!std::exchange(visited, true))
                visit(window);
        });
        EXPECT_TRUE(visited);
    }

    /// The grid's instance at the window's record, with its key.
    DSOlapGridInstance* instanceAt(DSRecordWindow& window, DSObjectInstanceKey& key) const
    {
        EXPECT_OK(buildObjectInstanceKey(key, window, *report.grid));
        DSObjectInstance* found = nullptr;
        EXPECT_OK(manager().getObjectInstanceManager()->findInstance(key, found));
        return dynamic_cast<DSOlapGridInstance*>(found);
    }

    std::vector<double> cellsBySql(const std::string& aggregate, const std::string& where = "1 = 1") const
    {
        return salesCellsBySql(sales, aggregate, where);
    }

    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    SqliteFixture picks{"CREATE TABLE picks(id INTEGER, measure TEXT, year TEXT);"
                        "INSERT INTO picks VALUES (1, 'Sales', '[Time]@2022'), (2, 'Amount', '[Time]@2020'),"
                        " (3, 'Sales', '[Time]@2021');"};
};

TEST_F(OlapGridInstanceKeyTest, EachValueOfTheSlicesFieldHasAnInstanceThatShowsTheCubeSlicedByIt)
{
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    DSObjectInstanceManager& instances = *manager().getObjectInstanceManager();
    const std::map<std::wstring, std::vector<double>> expected = {
        {L"[Measures]@Sales", cellsBySql("COUNT(sales.id)")},
        {L"[Measures]@Amount", cellsBySql("SUM(amount)")},
    };
    std::vector<std::wstring> members;
    std::set<DSObjectInstance*> distinct;
    walk(*source, [&](DSRecordWindow& window) {
        DSObjectInstanceKey key;
        ASSERT_OK(buildObjectInstanceKey(key, window, *report.grid));
        EXPECT_EQ(key.getObject(), report.grid);
        EXPECT_EQ(key.getDataSource(), source);
        EXPECT_TRUE(key.getGroupSortValues().empty());
        ASSERT_EQ(key.getGroupValueTexts().size(), 1u);
        members.push_back(key.getGroupValueTexts()[0]);

        DSObjectInstance* found = nullptr;
        ASSERT_OK(instances.findInstance(key, found));
        auto* instance = dynamic_cast<DSOlapGridInstance*>(found);
        ASSERT_NE(instance, nullptr);
        distinct.insert(instance);
        ASSERT_NE(instance->ownEngineObject(), nullptr) << "the report's field chooses the slice";
        bool allSet = false;
        ASSERT_OK(instance->applyEngineSlice(allSet));
        EXPECT_TRUE(allSet);
        expectCells(viewpointCells(*instance->ownEngineObject()), expected.at(members.back()), "the member's cells");
    });
    EXPECT_EQ(members, (std::vector<std::wstring>{L"[Measures]@Amount", L"[Measures]@Sales", L"[Measures]@Sales"}));
    EXPECT_EQ(distinct.size(), 2u) << "one instance for each member";
}

// A chart over the grid is printed once for every slice that the grid shows: its key holds the grid's slice members.
TEST_F(OlapGridInstanceKeyTest, AChartOverTheGridIsKeyedByTheGridsSliceMembers)
{
    auto values = std::make_unique<RDOlapValueGridDefinition>(&report.definition());
    values->setGridObject(report.grid);
    values->setChartDimensions({L"[Customer]", L"[Time]"}, {1, 1});
    auto style = std::make_unique<RDChartStyle>(&report.definition());
    ASSERT_OK(style->createGraph());
    RDSection& details = report.detail();
    RDChartObject& chart =
        report.place(std::make_unique<RDChartObject>(
                         details, new RDChartDefinition(&report.definition(), std::move(values), style.release())),
                     details, {120, 2200, 4000, 3000});
    ASSERT_TRUE(chart.isOlapKind());
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    std::vector<std::vector<std::wstring>> members;
    walk(*source, [&](DSRecordWindow& window) {
        DSObjectInstanceKey key;
        ASSERT_OK(buildObjectInstanceKey(key, window, chart));
        EXPECT_EQ(key.getObject(), &chart);
        EXPECT_TRUE(key.getGroupSortValues().empty());
        members.push_back(key.getGroupValueTexts());
    });
    EXPECT_EQ(members, (std::vector<std::vector<std::wstring>>{
                           {L"[Measures]@Amount"}, {L"[Measures]@Sales"}, {L"[Measures]@Sales"}}));
}

// A field entry of the grid's columns chooses the years that each record's instance shows, on the instance's own
// viewpoint, each time the instance is read: two records of one slice share an instance and show each its year.
TEST_F(OlapGridInstanceKeyTest, AFieldEntryChoosesTheMembersOfItsDimensionAtEachRecord)
{
    report.grid->olapDefinition().fieldEntries().push_back(
        std::make_unique<RDOlapGridFieldEntry>(1, L"Time", &report.column(L"picks.year")));
    report.placeField(report.detail(), report.column(L"picks.year"));
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    std::vector<std::string> years;
    walk(*source, [&](DSRecordWindow& window) {
        DSObjectInstanceKey key;
        DSOlapGridInstance* instance = instanceAt(window, key);
        ASSERT_NE(instance, nullptr);
        bool allSet = false;
        ASSERT_OK(instance->applyEngineSlice(allSet));
        startUndoableHistory(*report.document);
        ASSERT_OK(instance->applyGroupMembers(window, nullptr));
        EXPECT_FALSE(report.document->history().canUndo()) << "the steps before meet the engine's state no more";

        FieldValueRef value;
        ASSERT_OK(window.getCurrentValue(report.column(L"picks.year"), value));
        const void* bytes = nullptr;
        ASSERT_NE(value, nullptr);
        ASSERT_OK(value->getValue(bytes));
        const std::string year = toUtf8(formatValueForKey(value->getValueType(), bytes)).substr(7);
        years.push_back(year);
        const bool counts = key.getGroupValueTexts() == std::vector<std::wstring>{L"[Measures]@Sales"};
        const std::vector<double> wanted = cellsBySql(counts ? "COUNT(sales.id)" : "SUM(amount)", "year = " + year);
        // A column of the year for each region.
        expectCells(viewpointCells(*instance->ownEngineObject()), wanted, year.c_str());
    });
    EXPECT_EQ(years, (std::vector<std::string>{"2020", "2022", "2021"}));
    ComPtr<IOlapDimension> time;
    ASSERT_OK(findDimension(*report.grid->olapDefinition().viewpoint(), L"[Time]", time));
    EXPECT_EQ(selectedMembers(*time).size(), 3u) << "the grid's own viewpoint keeps every year";
}

// Without a field, the slice names its own member, or the value of the report's parameter that gives it; a parameter
// that the report lacks is refused.
TEST_F(OlapGridInstanceKeyTest, ASliceWithoutAFieldNamesItsOwnMemberOrItsParametersValue)
{
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    condition().setLevelFields({});
    condition().setMemberName(L"[Measures]@Amount");
    bool walked = false;
    walk(*source, [&](DSRecordWindow& window) {
        if (std::exchange(walked, true))
            return;
        DSObjectInstanceKey key;
        ASSERT_OK(buildObjectInstanceKey(key, window, *report.grid));
        EXPECT_EQ(key.getGroupValueTexts(), std::vector<std::wstring>{L"[Measures]@Amount"});

        condition().setParameterName(L"Chosen measure");
        EXPECT_EQ(buildObjectInstanceKey(key, window, *report.grid), Status::notSupported);
    });
    EXPECT_TRUE(walked);
}

// A slice whose member a parameter gives follows the parameter's new name, in the grid and in its heading's label,
// and keeps the member that the parameter gave; the instance key still finds the parameter. Renamed back, the slice
// names the old name again; another parameter's rename leaves it alone.
TEST_F(OlapGridInstanceKeyTest, ARenamedParameterIsFollowedByTheSliceAndItsHeading)
{
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Chosen measure", {}, parameter));
    showSliceLabels(*report.grid, OlapHeadingPlacement::above, 1, {1800, 240});
    RDOlapGridQualifyDimCondition& label = *report.grid->getHeading()->elements()[0]->getCondition();
    for (RDOlapGridQualifyDimCondition* slice : {&condition(), &label}) {
        slice->setLevelFields({});
        slice->setParameterName(L"chosen MEASURE");
        slice->setParameterValue(L"[Measures]@Amount");
    }
    condition().setParameterField(parameter);

    report.definition().renameParameter(*parameter, L"Measure asked");
    for (const RDOlapGridQualifyDimCondition* slice : {&condition(), &label}) {
        EXPECT_EQ(slice->getParameterName(), L"Measure asked");
        EXPECT_EQ(slice->getParameterValue(), L"[Measures]@Amount");
    }
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    atFirstRecord(*source, [&](DSRecordWindow& window) {
        DSObjectInstanceKey key;
        EXPECT_OK(buildObjectInstanceKey(key, window, *report.grid));
    });

    report.definition().renameParameter(*parameter, L"Chosen measure");
    EXPECT_EQ(condition().getParameterName(), L"Chosen measure");
    EXPECT_EQ(label.getParameterName(), L"Chosen measure");
    RDPromptingVarFieldDefinition* other = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Other", {}, other));
    report.definition().renameParameter(*other, L"Another");
    EXPECT_EQ(condition().getParameterName(), L"Chosen measure");
}

// The manager keeps one grid for each instance, made empty when first asked for without a range and shown by the
// instance; the records of one slice share it. Removing the object's grids or clearing them all forgets them.
TEST_F(OlapGridInstanceKeyTest, TheManagerKeepsAGridForEachInstanceUntilItsGridsGo)
{
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    DSOlapGridManager& grids = report.document->savedData().olapGridManager();
    std::map<std::wstring, DSOlapGrid*> byMember;
    std::vector<bool> keptBefore;
    walk(*source, [&](DSRecordWindow& window) {
        keptBefore.push_back(grids.hasGrid(window, *report.grid));
        RefPtr<DSOlapGrid> grid;
        ASSERT_OK(grids.getGrid(window, *report.grid, grid));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getRowCount() + grid->getColumnCount(), 0u) << "nothing is read without a range";
        EXPECT_TRUE(grids.hasGrid(window, *report.grid));
        RefPtr<DSOlapGrid> again;
        ASSERT_OK(grids.getGrid(window, *report.grid, again));
        EXPECT_EQ(again, grid);

        DSObjectInstanceKey key;
        DSOlapGridInstance* instance = instanceAt(window, key);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->getValueGrid().get(), grid.get());
        const auto [kept, added] = byMember.emplace(key.getGroupValueTexts()[0], grid.get());
        EXPECT_EQ(kept->second, grid.get()) << "one grid a slice";

        DSGridCellRange range;
        range.firstColumn = 3;
        grids.prepareNextRows(*report.grid, window, range);
        EXPECT_EQ(range.firstRow, 1u) << "the first batch";
        EXPECT_EQ(range.lastRow, UINT32_MAX);
        EXPECT_EQ(range.rowHeadingCursor, 0u);
        EXPECT_EQ(range.firstColumn, 3u) << "the columns stay as they were";
    });
    EXPECT_EQ(keptBefore, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(byMember.size(), 2u);

    atFirstRecord(*source, [&](DSRecordWindow& window) {
        grids.removeGridsOfObject(*report.grid);
        EXPECT_FALSE(grids.hasGrid(window, *report.grid));
        RefPtr<DSOlapGrid> grid;
        ASSERT_OK(grids.getGrid(window, *report.grid, grid));
        EXPECT_TRUE(grids.hasGrid(window, *report.grid));
        grids.clearGrids();
        EXPECT_FALSE(grids.hasGrid(window, *report.grid));
    });
}

/// The labels of the grid's row (column) headings, and their levels.
std::vector<std::pair<std::wstring, std::uint16_t>> headingsOf(const DSOlapGrid& grid, bool rows)
{
    std::vector<std::pair<std::wstring, std::uint16_t>> headings;
    const std::uint32_t count = rows ? grid.getRowCount() : grid.getColumnCount();
    for (std::uint32_t index = 0; index < count; ++index) {
        const DSGridHeading& heading = rows ? static_cast<const DSGridHeading&>(grid.getRow(index))
                                            : static_cast<const DSGridHeading&>(grid.getColumn(index));
        const auto* text = static_cast<const wchar_t*>(heading.getValue().get());
        headings.emplace_back(text ? text : L"", heading.getLevel());
    }
    return headings;
}

// A range fills the instance's grid from its viewpoint: every row to the range's last, the columns whole, each heading
// labelled as the cube shows its member; the cells of the block are then SQL's.
TEST_F(OlapGridInstanceKeyTest, ARangeFillsTheGridWithTheHeadingsAndCellsOfItsInstance)
{
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    DSOlapGridManager& grids = report.document->savedData().olapGridManager();
    atFirstRecord(*source, [&](DSRecordWindow& window) { // the first record slices the amounts
        DSGridCellRange next;
        grids.prepareNextRows(*report.grid, window, next);
        RefPtr<DSOlapGrid> grid;
        ASSERT_OK(grids.getGrid(window, *report.grid, grid, &next));
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->areAxesRead());
        EXPECT_TRUE(grid->areAllRowsRead()) << "the range asked for every row";
        std::vector<std::pair<std::wstring, std::uint16_t>> regions;
        for (const std::string& region : sales.rows("SELECT DISTINCT region FROM customers ORDER BY region"))
            regions.emplace_back(std::wstring(region.begin(), region.end()), 0);
        EXPECT_EQ(headingsOf(*grid, true), regions);
        std::vector<std::pair<std::wstring, std::uint16_t>> years;
        for (const std::string& year : sales.rows("SELECT DISTINCT year FROM sales ORDER BY year"))
            years.emplace_back(std::wstring(year.begin(), year.end()), 0);
        EXPECT_EQ(headingsOf(*grid, false), years);

        DSObjectInstanceKey key;
        DSOlapGridInstance* instance = instanceAt(window, key);
        ASSERT_NE(instance, nullptr);
        const DSGridCellRange cells(*grid);
        ASSERT_OK(grids.readCells(*instance, cells, grid));
        std::vector<double> values;
        for (std::uint32_t row = 0; row < grid->getRowCount(); ++row)
            for (std::uint16_t column = 0; column < grid->getColumnCount(); ++column) {
                const DSOlapGridCell* cell = grid->findCell(row, column);
                values.push_back(cell ? cell->getStoredValue() / 100 : NAN);
            }
        expectCells(values, cellsBySql("SUM(amount)"), "the amounts");

        const std::size_t rowCount = grid->getRowCount();
        RefPtr<DSOlapGrid> again;
        ASSERT_OK(grids.getGrid(window, *report.grid, again, &next));
        EXPECT_EQ(again->getRowCount(), rowCount) << "a grid of every row is not read again";
    });
}

// A page reads the cells of its own rows: the others stay without values until a page or an export asks for them; an
// export reads the rest, and the grid holds SQL's figures. The grid here has a row for each region.
TEST_F(OlapGridInstanceKeyTest, APageReadsTheCellsOfItsRowsAndAnExportTheRest)
{
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    DSOlapGridManager& grids = report.document->savedData().olapGridManager();
    atFirstRecord(*source, [&](DSRecordWindow& window) { // the first record slices the amounts
        RefPtr<DSOlapGrid> grid;
        ASSERT_OK(grids.getGridWithRows(window, *report.grid, 1, 1, grid));
        ASSERT_NE(grid, nullptr);
        const std::vector<double> sums = cellsBySql("SUM(amount)");
        const std::uint16_t columns = grid->getColumnCount();
        ASSERT_EQ(sums.size(), grid->getRowCount() * columns);
        const auto stored = [&] {
            std::vector<double> values;
            for (std::uint32_t row = 0; row < grid->getRowCount(); ++row)
                for (std::uint16_t column = 0; column < columns; ++column) {
                    const DSOlapGridCell* cell = grid->findCell(row, column);
                    values.push_back(cell ? cell->getStoredValue() / 100 : NAN);
                }
            return values;
        };
        std::vector<double> secondRow = stored();
        for (std::size_t cell = 0; cell < secondRow.size(); ++cell) {
            if (cell / columns == 1)
                EXPECT_NEAR(secondRow[cell], sums[cell], 0.005) << "cell " << cell;
            else // at most the empty cell that a new row gets before its values are read
                EXPECT_TRUE(std::isnan(secondRow[cell]) || secondRow[cell] == 0)
                    << "cell " << cell << " of a row the page did not show: " << secondRow[cell];
        }
        ASSERT_OK(grids.getFilledGrid(window, *report.grid, grid));
        expectCells(stored(), sums, "the whole grid");
    });
}

// Rows read in batches continue the spans of the batch before: a region's heading comes once, above its customers,
// however the batches fall; the customers are a level below their region.
TEST_F(OlapGridInstanceKeyTest, RowsReadInBatchesContinueTheSpansOfTheBatchBefore)
{
    ComPtr<IOlapDimension> customer;
    ASSERT_OK(findDimension(*report.viewpoint, L"[Customer]", customer));
    ComPtr<IOlapSelection> selection;
    ASSERT_OLAP_DONE(customer->selection(selection.put()));
    for (const std::wstring& member : selectedMembers(*customer))
        ASSERT_OLAP_DONE(selection->expand(Variant(member), -1, static_cast<long>(OlapExpansion::expand)));
    std::vector<std::pair<std::wstring, std::uint16_t>> expected;
    for (const std::string& row : sales.rows("SELECT region || '|' || name FROM customers ORDER BY region, name")) {
        const std::wstring pair(row.begin(), row.end());
        const std::wstring region = pair.substr(0, pair.find(L'|'));
        if (expected.empty() || expected.back().first != region) {
            if (std::ranges::count(expected, std::pair<std::wstring, std::uint16_t>(region, 0)) == 0)
                expected.emplace_back(region, 0);
        }
        expected.emplace_back(pair.substr(pair.find(L'|') + 1), 1);
    }
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    DSOlapGridManager& grids = report.document->savedData().olapGridManager();
    atFirstRecord(*source, [&](DSRecordWindow& window) {
        RefPtr<DSOlapGrid> grid;
        for (std::uint32_t batch = 0; batch < 10 && (!grid || !grid->areAllRowsRead()); ++batch) {
            DSGridCellRange next;
            grids.prepareNextRows(*report.grid, window, next);
            next.lastRow = next.firstRow + 2; // three positions a batch
            ASSERT_OK(grids.getGrid(window, *report.grid, grid, &next));
            ASSERT_NE(grid, nullptr);
        }
        ASSERT_TRUE(grid->areAllRowsRead());
        EXPECT_EQ(headingsOf(*grid, true), expected);
    });
}

// The report's data source prepares its OLAP grid, whose viewpoint is then open before any page is made, and hands out
// the grid of the grid's instance at each record: the one that the OLAP grid manager keeps.
TEST_F(OlapGridInstanceKeyTest, TheDataSourcePreparesAnOlapGridAndHandsOutItsInstancesGrid)
{
    DSDataSource* source = read();
    ASSERT_NE(source, nullptr);
    bool allReady = false;
    ASSERT_OK(source->prepareSubreportData(nullptr, allReady, true, true));
    EXPECT_TRUE(allReady);
    DSOlapGridManager& grids = report.document->savedData().olapGridManager();
    bool walked = false;
    walk(*source, [&](DSRecordWindow& window) {
        walked = true;
        RefPtr<DSValueGrid> handed;
        ASSERT_OK(source->getValueGrid(window, *report.grid, handed));
        RefPtr<DSOlapGrid> kept;
        ASSERT_OK(grids.getGrid(window, *report.grid, kept));
        EXPECT_NE(kept, nullptr);
        EXPECT_EQ(handed.get(), kept.get());
    });
    EXPECT_TRUE(walked);
}

} // namespace
} // namespace zentyr::test
