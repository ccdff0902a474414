// An OLAP grid read back from its records opens its viewpoint on the cube: it logs on, lays the axes out as its
// definition says and binds its groups to the engine's dimensions. The cells that the engine then computes are judged
// by SQL over the same sales.
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "grids/DSValueGridManager.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapHeld.h"
#include "model/olap/OlapMemberNames.h"
#include "model/olap/RDOlapLevelRange.h"
#include "olap/OlapEngineState.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace zentyr::test {
namespace {

// Each test lays an OlapGridReport over the sales cube, mostly saves it and reads it back, and
// then looks at the grid's definition on one side and the engine's viewpoint on the other. The
// helpers turn an engine result into names and SQL into a figure, so that the engine is judged by
// the same database and not by constants. A test that needs another cube builds it itself.
class AxisBindingTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};

    // The grid belongs to the report, so the report must outlive the reference. The report must
    // hold an OLAP grid: front() of an empty list is undefined, and the cast to a reference throws
    // when the object is of another type.
    static RDOlapGridObject& gridOf(const TestReport& report)
    {
        return dynamic_cast<RDOlapGridObject&>(report->gridObjects().olapGrids().front()->asReportObject());
    }

    /// The unique names of the positions of an axis of the grid's result, the innermost member of each.
    static std::vector<std::wstring> positions(IOlapResultAxes& axes, OlapAxisNumber axis)
    {
        // The checks here are EXPECT and not ASSERT because the function returns a value, and a
        // fatal check can only stand in a function that returns void.
        ComPtr<IOlapPositions> found;
        EXPECT_OLAP_DONE(axes.item(Variant(static_cast<long>(axis)), found.put()));
        long levels = 0;
        EXPECT_OLAP_DONE(found->levelCount(&levels));
        std::vector<std::wstring> names;
        // Whether a page is the last is asked only after it has been read, so an axis that fits on
        // one page is still read once. The inner loop also ends when atEnd itself fails, as the
        // answer is then not S_OK.
        for (VARIANT_BOOL last = VARIANT_FALSE; !last;) {
            ComPtr<IOlapPositionPage> page;
            EXPECT_OLAP_DONE(found->nextPage(page.put()));
            for (VARIANT_BOOL end = VARIANT_FALSE; page->atEnd(&end) == S_OK && !end; page->next()) {
                Bstr name;
                // Levels count from 1, so selecting the level whose number is the level count
                // gives the innermost member of the position.
                EXPECT_OLAP_DONE(page->selectLevel(levels));
                EXPECT_OLAP_DONE(page->uniqueName(name.put()));
                names.push_back(name.str());
            }
            EXPECT_OLAP_DONE(page->isLastPage(&last));
        }
        return names;
    }

    // The condition goes into the statement as it stands and may name columns of both tables,
    // since the region lies with the customer and the year with the sale. It must match at least
    // one sale: the SUM of no rows is NULL, which gives no number to read.
    double sumBySql(const std::string& where) const
    {
        const TextRows rows = sales.rows("SELECT SUM(amount) FROM sales JOIN customers ON customers.id = "
                                         "sales.customer_id WHERE " +
                                         where);
        return std::stod(rows.at(0));
    }
};

TEST_F(AxisBindingTest, AReopenedGridLogsOnBindsItsGroupsAndShowsTheFiguresOfSql)
{
    OlapGridReport report(sales);
    const auto reopened = report.roundTrip();
    RDOlapGridObject& grid = gridOf(*reopened);
    RDOlapGridDefinition& definition = grid.olapDefinition();
    // The grid just read back must not be connected yet, or the checks after openViewpoint would
    // hold without it having done anything.
    ASSERT_FALSE(isEngineChainOpen(*definition.viewpoint()));
    // Rows without a range of their own: opening gives every dimension run one from what the engine shows.
    for (RDGridRow* row : definition.rows())
        olapConditionOf(*row).setLevelRange(nullptr);

    ASSERT_OK(grid.openViewpoint());
    EXPECT_TRUE(isEngineChainOpen(*definition.viewpoint()));
    EXPECT_TRUE(definition.getCubeInfo()->getConnection()) << "the cube's logon";
    for (std::size_t i = 0; i < definition.getColumnCount(); ++i)
        EXPECT_TRUE(olapConditionOf(*definition.getColumn(i)).engineDimension()) << "column " << i;
    // The row side needs one check here, a fatal one, because the range of this row is read
    // further down. The measures stand on no axis, so their binding is looked up in the slice
    // conditions instead.
    ASSERT_TRUE(olapConditionOf(*definition.getRow(0)).engineDimension());
    ComPtr<IOlapDimension> measures;
    definition.sliceConditions()[0]->getEngineDimension(measures);
    EXPECT_TRUE(measures);
    const RDOlapLevelRange* range = olapConditionOf(*definition.getRow(0)).getLevelRange();
    ASSERT_NE(range, nullptr);
    // Pointers are compared, not values: both rows are groups of one dimension, and the groups of
    // a dimension run share one range object. Equal ranges in two objects would fail here.
    EXPECT_EQ(range, olapConditionOf(*definition.getRow(1)).getLevelRange());
    EXPECT_EQ(range->lowestLevel(), 1);
    EXPECT_EQ(range->highestLevel(), 1) << "a new viewpoint shows the top level";

    ComPtr<IOlapResult> result;
    ASSERT_OLAP_DONE(definition.viewpoint()->result(result.put()));
    ComPtr<IOlapResultAxes> axes;
    ASSERT_OLAP_DONE(result->axes(axes.put()));
    const auto rows = positions(*axes, OlapAxisNumber::rows);
    const auto columns = positions(*axes, OlapAxisNumber::columns);
    ASSERT_FALSE(rows.empty());
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(rows.front(), L"[Customer]@North");
    EXPECT_EQ(columns.front(), L"[Time]@2020");
    const auto values = resultCells(*result);
    // The cells come row by row with a value for each pair of positions. The first is therefore
    // the first row under the first column, North in 2020, and the last is the last row under the
    // last column, West in 2022.
    ASSERT_EQ(values.size(), rows.size() * columns.size());
    // The tolerance is half of a hundredth, which lets the engine's and the database's sums differ
    // in floating point rounding but not in a cent.
    EXPECT_NEAR(values.front(), sumBySql("region = 'North' AND year = 2020"), 0.005);
    EXPECT_NEAR(values.back(), sumBySql("region = 'West' AND year = 2022"), 0.005);

    // Open, it stays as it is.
    ASSERT_OK(grid.openViewpoint());
}

// Over a cube without facts the time dimension shows no members; its groups, as the insertion and a grid read back
// make them, are still the group of its top level, and the grid gets the summary field in its cells.
TEST_F(AxisBindingTest, ADimensionWithoutMembersGivesTheGroupOfItsTopLevel)
{
    // The facts go before the report is built, so the engine never sees them. The customers stay,
    // which is why the row axis can still give groups while the time axis shows no members.
    sales.execute("DELETE FROM sales");
    OlapGridReport report(sales);
    // A second, empty grid is placed beside the one that the fixture made, so that its groups come
    // only from the append calls below. It shares the fixture's viewpoint and connection, and the
    // connection must be in the location before the definition takes the cube from it.
    auto& grid = report.place(std::make_unique<RDOlapGridObject>(report.section(AreaPairKind::report)),
                              report.section(AreaPairKind::report), OlapGridReport::gridRect);
    RDOlapGridDefinition& definition = grid.olapDefinition();
    RDOlapCubeInfo location;
    location.setLocation(salesCubeLocation(sales), report.connection.get());
    ASSERT_TRUE(definition.setCubeInfoFrom(location));
    definition.setViewpoint(report.viewpoint.get());
    for (const OlapAxisNumber axis : {OlapAxisNumber::rows, OlapAxisNumber::columns}) {
        ComPtr<IOlapDimensions> dimensions;
        ComPtr<IOlapDimension> dimension;
        ASSERT_OK(getAxisDimensions(*report.viewpoint, axis, dimensions));
        ASSERT_EQ(dimensions->item(Variant(1L), dimension.put()), S_OK);
        // Both start at -1, a value that getLevelRange should not leave behind. A lowest level of
        // 0 is thus an answer of the call and not what was there before.
        std::int32_t lowest = -1;
        std::int32_t highest = -1;
        ASSERT_OK(getLevelRange(*dimension, definition.getCubeInfo(), lowest, highest));
        if (axis == OlapAxisNumber::columns)
            EXPECT_EQ(lowest, 0) << "the time dimension shows no members";
        // The handle keeps the new range alive during the append. One range goes to the groups of
        // one dimension, so each axis makes its own.
        const OlapHeld<RDOlapLevelRange> range(new RDOlapLevelRange(lowest, highest));
        ASSERT_OK(axis == OlapAxisNumber::rows ? appendRowsForDimension(definition, *dimension, true, range.get())
                                               : appendColumnsForDimension(definition, *dimension, true, range.get()));
    }
    // The range began at level 0, yet there is one column and its level field is of generation 1,
    // the top level. Without this a cube that has no facts yet would give a grid without columns,
    // and so without cells to hold the summary field.
    ASSERT_EQ(definition.getColumnCount(), 1u);
    RDOlapGenerationFieldDefinition* level = olapConditionOf(*definition.getColumn(0)).getLevelField();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getGeneration(), 1);
    ASSERT_GE(definition.getRowCount(), 1u);
    EXPECT_OK(definition.ensureSummaryField());
    ASSERT_FALSE(definition.cells().empty());
    for (const RDGridCell* cell : definition.cells())
        EXPECT_EQ(cell->getFieldObjectCount(), 1u);
}

// The way of a selection is followed from the column groups into the engine: arrangeViewpointAxes
// hands it over and takes it from the groups, and the result then shows only the chosen members.
TEST_F(AxisBindingTest, ASelectionOfTheColumnsReachesTheEngineAndGoesFromTheGroups)
{
    OlapGridReport report(sales);
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
    // The pointer carries a reference of the caller's own. It is released only after the columns
    // have been given the selection, because releasing it earlier could destroy the selection
    // before a group holds it.
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(L"Time");
    selection->setHasMembers(1);
    selection->members().add({L"\\\\2021", 1}); // the year and its quarters
    for (RDGridColumn* column : definition.columns())
        olapConditionOf(*column).setSelection(selection);
    selection->release();
    definition.olapStyle().options().suppressEmptyRows = true;

    ASSERT_OK(arrangeViewpointAxes(definition));
    EXPECT_EQ(report.grid->getDistinctDimension(0), nullptr) << "the engine holds the members now";
    // The totals flag follows from the order in which the engine now shows the members: the year
    // 2021 stands before its four quarters, so the column with the total comes first.
    EXPECT_TRUE(definition.olapStyle().getColumnTotalsOnTop());

    ComPtr<IOlapResult> result;
    ASSERT_OLAP_DONE(report.viewpoint->result(result.put()));
    ComPtr<IOlapResultAxes> axes;
    ASSERT_OLAP_DONE(result->axes(axes.put()));
    const auto columns = positions(*axes, OlapAxisNumber::columns);
    const std::vector<std::wstring> shown{L"[Time]@2021", L"[Time]@2021@1", L"[Time]@2021@2", L"[Time]@2021@3",
                                          L"[Time]@2021@4"};
    EXPECT_EQ(columns, shown);
    const auto values = resultCells(*result);
    // The number of rows is left open and only whole rows are required, since empty rows may be
    // suppressed.
    ASSERT_EQ(values.size() % columns.size(), 0u);
    // Both figures lie in the first row, which is North. Index 0 is the first column, the whole of
    // 2021, and index 2 is the third, [Time]@2021@2, the second quarter.
    EXPECT_NEAR(values[0], sumBySql("region = 'North' AND year = 2021"), 0.005);
    EXPECT_NEAR(values[2], sumBySql("region = 'North' AND year = 2021 AND quarter = 2"), 0.005);
}

TEST_F(AxisBindingTest, APivotOpensTheViewpointAndExchangesTheGroups)
{
    OlapGridReport report(sales);
    const auto reopened = report.roundTrip();
    RDOlapGridObject& grid = gridOf(*reopened);
    DSOlapGridManager& grids = reopened->document->savedData().olapGridManager();
    const RefPtr<DSRecordWindow> window = windowAtFirstRecord(*reopened->document);
    ASSERT_NE(window, nullptr);
    RefPtr<DSOlapGrid> read;
    // The grid is read once before the pivot so that the manager holds something for it to drop.
    // Without this the check of hasGrid below would pass for a grid that was never read.
    ASSERT_OK(grids.getGrid(*window, grid, read));
    // The listener records each notice in order, so that the comparison further down fails on a
    // missing notice, a wrong one and a repeated one alike.
    struct Listener final : CSObject
    {
        std::vector<Notice> heard;
        void onDependencyChanged(CSObject&, Notice notice, NoticeData) override { heard.push_back(notice); }
    } listener;
    grid.addDependent(listener);

    ASSERT_OK(grid.pivot());
    // The listener is a local object, so it is taken off the grid before the checks and before it
    // goes out of scope. The grid lives on and must not keep a dependent that is gone.
    grid.removeDependent(listener);
    EXPECT_FALSE(grids.hasGrid(*window, grid)) << "the grid read before shows the axes as they were";
    EXPECT_EQ(listener.heard, std::vector<Notice>{RDOlapValueGridDefinition::gridArrangementChanged});
    EXPECT_TRUE(isEngineChainOpen(*grid.olapDefinition().viewpoint()));
    // The first row is now a time group that was a column before. Its range came with it, and the
    // highest level of 3 shows that opening the viewpoint did not replace it with the range 1 to 1
    // that groups without one receive.
    const RDOlapLevelRange* range = olapConditionOf(*grid.getRow(0)).getLevelRange();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->highestLevel(), 3) << "ranges of their own stay as they are";
    // Two rows and three columns have become three rows and two columns. The number of cells is 6
    // either way, so the two counts are what shows the exchange. The stored name counts levels
    // from 0, so Level 0 is the top one.
    EXPECT_EQ(grid.getRowCount(), 3u);
    EXPECT_EQ(grid.getColumnCount(), 2u);
    EXPECT_EQ(grid.getRow(0)->getCondition()->getConditionField()->getStoredName(), L"Time, Level 0");
    EXPECT_EQ(grid.olapDefinition().cells().size(), 6u);
}

TEST_F(AxisBindingTest, ALevelListsTheMembersThatTheGridShowsInItsMemberTexts)
{
    OlapGridReport report(sales);
    const auto reopened = report.roundTrip();
    RDOlapGridObject& grid = gridOf(*reopened);
    const auto& level =
        static_cast<const RDOlapGenerationFieldDefinition&>(*grid.getRow(0)->getCondition()->getConditionField());
    std::vector<std::wstring> names;
    // The first call runs with the label kind that the grid was read back with, which gives the
    // plain texts. SQL sorts the regions by name, so the comparison covers the order of the
    // members as well as their texts.
    ASSERT_OK(listMemberNames(level, grid, names));
    std::vector<std::wstring> regions;
    for (const std::string& region : sales.rows("SELECT DISTINCT region FROM customers ORDER BY region"))
        regions.emplace_back(region.begin(), region.end());
    EXPECT_EQ(names, regions);

    // Only the label kind changes between the two calls. The names are cleared first so that the
    // second check cannot be met by what the first call left.
    grid.olapDefinition().setMemberLabelKind(0);
    names.clear();
    ASSERT_OK(listMemberNames(level, grid, names));
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), L"[Customer]@" + regions.front()) << "the unique names";
}

TEST_F(AxisBindingTest, AnEngineDimensionFindsTheFirstGroupBoundToItOnItsAxisFromAnyViewpoint)
{
    OlapGridReport report(sales);
    // Groups not yet bound to the engine name none.
    for (RDGridRow* row : report.grid->olapDefinition().rows())
        olapConditionOf(*row).setEngineDimension(nullptr);
    // The dimension is a real one of the viewpoint, and the grid has rows for it. Only the missing
    // binding makes the search answer -1, the value for no group.
    ComPtr<IOlapDimension> unbound;
    ASSERT_OK(findDimension(*report.viewpoint, L"[Customer]", unbound));
    EXPECT_EQ(report.grid->olapDefinition().findRowOfDimension(*unbound), -1);

    const auto reopened = report.roundTrip();
    RDOlapGridObject& grid = gridOf(*reopened);
    RDOlapGridDefinition& definition = grid.olapDefinition();
    ASSERT_OK(grid.openViewpoint());
    // The nested viewpoint is opened on the grid's own, and the dimensions asked of it are its own
    // answers. The loop repeats the same checks for both, so the search may not depend on which of
    // the two viewpoints a dimension was taken from.
    ComPtr<IOlapObject> nested;
    ASSERT_EQ(nested.createInstance(olapViewpointClassId), S_OK);
    ASSERT_OLAP_DONE(nested->open(Variant(static_cast<IDispatch*>(definition.viewpoint())),
                                  static_cast<long>(OlapOpenMode::nested), static_cast<long>(OlapOpenLayout::keepOwn),
                                  Variant(), 0));
    for (IOlapObject* viewpoint : {definition.viewpoint(), nested.get()}) {
        ComPtr<IOlapDimension> customer;
        ComPtr<IOlapDimension> time;
        ComPtr<IOlapDimension> measures;
        ASSERT_OK(findDimension(*viewpoint, L"[Customer]", customer));
        ASSERT_OK(findDimension(*viewpoint, L"[Time]", time));
        ASSERT_OK(findDimension(*viewpoint, L"Measures", measures));
        // Customer has two rows and Time three columns, and the search gives the first of each
        // run, 0. A dimension that stands on the other axis counts as not found.
        EXPECT_EQ(definition.findRowOfDimension(*customer), 0);
        EXPECT_EQ(definition.findColumnOfDimension(*customer), -1);
        EXPECT_EQ(definition.findColumnOfDimension(*time), 0);
        EXPECT_EQ(definition.findRowOfDimension(*time), -1);
        EXPECT_EQ(definition.findRowOfDimension(*measures), -1); // a slice is no group
    }
}

/// The names of the dimensions of an engine axis, the outermost first.
std::vector<std::wstring> axisOrder(IOlapObject& viewpoint, OlapAxisNumber axis)
{
    ComPtr<IOlapDimensions> dimensions;
    EXPECT_OK(getAxisDimensions(viewpoint, axis, dimensions));
    long count = 0;
    EXPECT_OLAP_DONE(dimensions->count(&count));
    std::vector<std::wstring> names;
    // The engine numbers the dimensions of an axis from 1, the innermost first. Walking from the
    // count down to 1 therefore gives the outermost first, the order in which the layouts and the
    // groups of a grid are listed.
    for (long k = count; k >= 1; --k) {
        ComPtr<IOlapDimension> dimension;
        Bstr name;
        Bstr uniqueName;
        EXPECT_OLAP_DONE(dimensions->item(Variant(k), dimension.put()));
        EXPECT_OK(getDimensionNames(*dimension, name, uniqueName));
        names.push_back(name.str());
    }
    return names;
}

/// The dimensions of a grid's groups, a dimension run at a time, the outermost first.
template <class Group>
std::vector<std::wstring> groupOrder(const std::vector<Group*>& groups)
{
    // Only neighbours of the same name are merged: groups of Customer, Customer, Time give
    // Customer, Time. A dimension whose groups were torn apart by another would appear twice and
    // fail the comparison. A group without a dimension field shows as a question mark.
    std::vector<std::wstring> names;
    for (const Group* group : groups) {
        const RDOlapDimensionFieldDefinition* field = olapConditionOf(*group).getDimensionField();
        const std::wstring name = field ? field->getDimensionName() : L"?";
        if (names.empty() || names.back() != name)
            names.push_back(name);
    }
    return names;
}

// Gives a layout the same form as axisOrder and groupOrder, so that the engine's axes and the
// grid's groups can both be compared with what was asked for.
std::vector<std::wstring> namesOf(const std::vector<OlapGridLayout::Dimension>& dimensions)
{
    std::vector<std::wstring> names;
    for (const OlapGridLayout::Dimension& dimension : dimensions)
        names.emplace_back(dimension.name);
    return names;
}

// A name in chosen must stand in the layout and also have an entry in the test's table of members,
// because the lookup there throws for a name that it lacks.
struct ChosenMembersCase
{
    const char* name;
    OlapGridLayout layout;
    /// The dimensions whose groups show chosen members: two of their top level's, each alone.
    std::vector<const wchar_t*> chosen;
};

// The measures sit on the slicer; a grid lays its axes out once a dimension across has chosen members.
const ChosenMembersCase chosenMembersCases[] = {
    {"AcrossChosenBeforeNone", {.rows = {{L"Customer", 1}}, .columns = {{L"Time", 1}, {L"Season", 1}}}, {L"Time"}},
    {"AcrossNoneBeforeChosen", {.rows = {{L"Customer", 1}}, .columns = {{L"Time", 1}, {L"Season", 1}}}, {L"Season"}},
    {"DownChosenBeforeNone",
     {.rows = {{L"Customer", 2}, {L"Time", 1}}, .columns = {{L"Season", 1}}},
     {L"Customer", L"Season"}},
    {"DownNoneBeforeChosen",
     {.rows = {{L"Time", 1}, {L"Customer", 1}}, .columns = {{L"Season", 1}}},
     {L"Customer", L"Season"}},
    {"DownEveryDimensionChosen",
     {.rows = {{L"Time", 1}, {L"Customer", 1}}, .columns = {{L"Season", 1}}},
     {L"Time", L"Customer", L"Season"}},
};

// A grid whose dimensions of an axis show chosen members on some only, saved and opened again, lays its viewpoint out
// as it was: the dimensions of each axis in their order, each group with the members of its own dimension, and the
// same cells.
TEST_F(AxisBindingTest, AReopenedGridWithChosenMembersOnSomeDimensionsKeepsTheirOrderAndCells)
{
    // Two members are given for each dimension that a case may choose. In DownChosenBeforeNone the
    // rows are thus limited to North and West and the columns to seasons 1 and 3, while Time,
    // inside Customer, keeps its members unrestricted.
    const std::map<std::wstring, std::vector<std::wstring>> members{{L"Customer", {L"\\\\North", L"\\\\West"}},
                                                                    {L"Time", {L"\\\\2021", L"\\\\2022"}},
                                                                    {L"Season", {L"\\\\1", L"\\\\3"}}};
    for (const ChosenMembersCase& shown : chosenMembersCases) {
        SCOPED_TRACE(shown.name);
        // Each case has a cube of its own, so that no selection carries over from the case before.
        // It is declared ahead of the report and so destroyed after it.
        SalesCube seasons(SalesDatabase::sqlite, seasonCubeFile());
        OlapGridReport report(seasons, AreaPairKind::report, false, {}, shown.layout);
        RDOlapGridDefinition& definition = report.grid->olapDefinition();
        // The members reach the viewpoint, and the groups of the dimension keep them, as the designer leaves a grid
        // whose members were chosen.
        for (const wchar_t* name : shown.chosen) {
            OlapHeld<RDOlapDimensionSelection> selection(RDOlapDimensionSelection::createForDimension(name));
            selection->release(); // the handle holds it until the groups do
            selection->setHasMembers(1);
            for (const std::wstring& member : members.at(name))
                selection->members().add({member, 0});
            ComPtr<IOlapDimension> dimension;
            ASSERT_OK(findDimension(*report.viewpoint, name, dimension));
            // The selection goes to the engine here and to the groups by the loops below. Both are
            // needed: the engine's side gives the cells to compare with, and the groups' side is
            // what the test later finds in the grid read back.
            ASSERT_OK(applyDimensionSelection(selection.get(), *dimension, nullptr));
            const auto give = [&](RDGridGroup& group) {
                if (olapConditionOf(group).getDimensionField()->getDimensionName() == name)
                    olapConditionOf(group).setSelection(selection.get());
            };
            for (RDGridRow* row : definition.rows())
                give(*row);
            for (RDGridColumn* column : definition.columns())
                give(*column);
        }
        // The cells are taken after the last selection has been applied and before the save. They
        // are the measure for the reopened grid, and an empty list would make that comparison say
        // nothing.
        const std::vector<double> cells = viewpointCells(*report.viewpoint);
        ASSERT_FALSE(cells.empty());

        const auto reopened = report.roundTrip();
        RDOlapGridObject& grid = gridOf(*reopened);
        RDOlapGridDefinition& read = grid.olapDefinition();
        // Used before the viewpoint is opened, so it judges what the records gave back. A group of
        // a chosen dimension must hold a selection of that same dimension and not its neighbour's;
        // a missing one is reported as "none" instead of being dereferenced.
        const auto ownMembers = [&](const RDGridGroup& group) {
            const RDOlapDimensionSelection* selection = olapConditionOf(group).getSelection();
            const std::wstring& dimension = olapConditionOf(group).getDimensionField()->getDimensionName();
            const bool chosen =
                std::ranges::any_of(shown.chosen, [&](const wchar_t* name) { return dimension == name; });
            if (!chosen)
                EXPECT_EQ(selection, nullptr) << "a group of no chosen members";
            else
                EXPECT_EQ(selection ? selection->dimensionName() : L"none", dimension);
        };
        for (const RDGridRow* row : read.rows())
            ownMembers(*row);
        for (const RDGridColumn* column : read.columns())
            ownMembers(*column);

        ASSERT_OK(grid.openViewpoint());
        // The order is checked on both sides, in the engine's axes and in the grid's groups,
        // because the cells can only be matched to the groups when the two agree.
        EXPECT_EQ(axisOrder(*read.viewpoint(), OlapAxisNumber::rows), namesOf(shown.layout.rows));
        EXPECT_EQ(axisOrder(*read.viewpoint(), OlapAxisNumber::columns), namesOf(shown.layout.columns));
        EXPECT_EQ(groupOrder(read.rows()), namesOf(shown.layout.rows));
        EXPECT_EQ(groupOrder(read.columns()), namesOf(shown.layout.columns));
        expectCells(viewpointCells(*read.viewpoint()), cells, "the reopened grid's cells");
    }
}

} // namespace
} // namespace zentyr::test
