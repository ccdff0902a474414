/*
 * Checks that a grid of row and column groups keeps its lists in step while groups are added,
 * removed, swapped and pivoted. Each group has a list of its cells, the definition has one list of
 * all cells, and a cell knows its row and column, so the tests change the grid and then follow
 * these links from several sides. The test groups, cells and definition can be told to refuse or
 * fail, which covers the undoing as well. The last tests need no grid: they cover styles, their
 * archive form and the format options.
 */
#include "model/ModelMessages.h"
#include "model/NewObjectOptions.h"
#include "model/grid/RDGridObject.h"
#include "pages/fonts/LogicalFont.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/model/grid/TestGrid.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class GridDefinitionTest : public testing::Test
{
protected:
    // The order counts: the grid is made in the report's detail section and the definition belongs
    // to the grid, so the report has to be built first and destroyed last.
    TestReport report;
    RDFieldDefinition& region = report.column(L"Orders.Customer");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    TestGrid grid{&report.detail()};
    TestDefinition& definition = grid.definition();

    /// Rows and columns that show totals, as many as asked.
    void build(std::size_t rows, std::size_t columns)
    {
        for (std::size_t i = 0; i < rows; ++i)
            ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&region)));
        // Rows come first, so each column that joins brings its cells for all rows at once; that
        // is why the cells list runs column by column after a build.
        for (std::size_t j = 0; j < columns; ++j)
            ASSERT_OK(definition.appendColumn(std::make_unique<TestColumn>(&region)));
    }
    /// Where the cell of row r and column c stands in the cells list.
    std::size_t indexOf(const RDGridCell* cell) const
    {
        const auto& cells = definition.cells();
        return static_cast<std::size_t>(std::ranges::find(cells, cell) - cells.begin());
    }
};

TEST_F(GridDefinitionTest, CellsStandColumnByColumnAndEachGroupListsItsCellsAlongTheOtherAxis)
{
    build(3, 2);
    ASSERT_EQ(definition.cells().size(), 6u);
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 2; ++c) {
            const RDGridCell* cell = definition.cellAt(r, c);
            ASSERT_NE(cell, nullptr);
            // With three rows, the cell of row 2 and column 1 has the index 1 * 3 + 2 = 5.
            EXPECT_EQ(indexOf(cell), c * 3 + r) << r << ", " << c;
            EXPECT_EQ(cell->getRow(), definition.getRow(r));
            EXPECT_EQ(cell->getColumn(), definition.getColumn(c));
            EXPECT_EQ(definition.getRow(r)->cells()[c], cell);
            EXPECT_EQ(definition.getColumn(c)->cells()[r], cell);
        }
    }
    // The reference cell is the one where the last row and the last column cross.
    EXPECT_EQ(definition.getReferenceCell(), definition.cellAt(2, 1));
}

TEST_F(GridDefinitionTest, AGroupWithoutItsTotalHasNoCellsAndNoMatrixPosition)
{
    build(2, 2);
    // The false makes a row without a total. It joins the list of rows but gets no cells, so the
    // matrix leaves it out: row 2 of the list is row 1 of the matrix.
    ASSERT_OK(definition.insertRow(1, std::make_unique<TestRow>(&region, false)));
    EXPECT_EQ(definition.cells().size(), 4u);
    EXPECT_TRUE(definition.getRow(1)->cells().empty());
    EXPECT_EQ(definition.getMatrixRowIndex(definition.getRow(2)), 1u);
    EXPECT_EQ(definition.getMatrixRow(1), definition.getRow(2));
    // The length is that of the whole list, 3, and not the 2 rows that have a place in the matrix.
    EXPECT_EQ(definition.getMatrixRowIndex(nullptr), 3u) << "an absent group gives the list's length";
    definition.removeRowAt(1);
    EXPECT_EQ(definition.cells().size(), 4u);
}

TEST_F(GridDefinitionTest, InsertingARowPutsItsCellsAtItsPlaceInEveryColumn)
{
    build(2, 2);
    ASSERT_OK(definition.insertRow(1, std::make_unique<TestRow>(&region)));
    for (std::size_t c = 0; c < 2; ++c) {
        // The new row adds one cell to each column, and it has to go between the two that are
        // there; at the end of the list it would stand for the wrong row.
        const auto& cells = definition.getColumn(c)->cells();
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[1]->getRow(), definition.getRow(1)) << c;
    }
    EXPECT_EQ(definition.getRow(1)->getPosition(), 1) << "renumbered";
    EXPECT_EQ(definition.getRow(2)->getPosition(), 2);
}

TEST_F(GridDefinitionTest, AFailedInsertLeavesTheListsAsTheyWere)
{
    build(2, 3);
    // The new row needs three cells, one for each column. When one cannot be made, the row and any
    // cells made so far must go again, or the columns would have lists of unequal length.
    definition.failCellsFrom = 1;
    EXPECT_EQ(definition.insertRow(0, std::make_unique<TestRow>(&region)), Status::memoryFull);
    EXPECT_EQ(definition.getRowCount(), 2u);
    EXPECT_EQ(definition.cells().size(), 6u);
    for (const RDGridColumn* column : definition.columns())
        EXPECT_EQ(column->cells().size(), 2u);
}

// The grid is laid out once for each group that joins: a column inserted at a place as soon as it stands in its list,
// any other group once it has its formats. A group whose formats fail goes again, which lays the grid out once more.
TEST_F(GridDefinitionTest, EachGroupThatJoinsLaysTheGridOutOnceAndOneThatGoesAgainOnceMore)
{
    // The grid starts with one column, so a logged 2 means a layout with the new column in place
    // and a 1 a layout without it. Rows do not change that count and log 1 either way.
    build(1, 1);
    struct Case
    {
        const char* what;
        bool column;
        bool atPlace;
        bool refused;
        std::vector<std::size_t> layouts; // the columns at each layout
    };
    // An inserted column that is refused shows {2, 1}: laid out as it joins, then again after it
    // went. An appended one waits for its formats, so a refused one shows only {1}, the layout
    // after its removal.
    const Case cases[] = {
        {"inserted column", true, true, false, {2}},  {"inserted column refused", true, true, true, {2, 1}},
        {"appended column", true, false, false, {2}}, {"appended column refused", true, false, true, {1}},
        {"inserted row", false, true, false, {1}},    {"inserted row refused", false, true, true, {1}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Layouts from the build or from the clean-up of the case before must not count.
        grid.layouts.clear();
        Status status = Status::ok;
        if (each.column) {
            auto column = std::make_unique<TestColumn>(&region);
            column->refusesLabel = each.refused;
            status = each.atPlace ? definition.insertColumn(0, std::move(column))
                                  : definition.appendColumn(std::move(column));
        } else {
            auto row = std::make_unique<TestRow>(&region);
            row->refusesLabel = each.refused;
            status = definition.insertRow(0, std::move(row));
        }
        EXPECT_EQ(succeeded(status), !each.refused);
        EXPECT_EQ(grid.layouts, each.layouts);
        // Back to one row and one column for the next case.
        while (definition.getColumnCount() > 1)
            definition.removeColumnAt(0);
        while (definition.getRowCount() > 1)
            definition.removeRowAt(0);
    }
}

// A summary that one cell refuses is taken out of the cells that took it, and the grid is laid out again.
TEST_F(GridDefinitionTest, ASummaryThatACellRefusesGoesFromEveryCellAndTheGridIsLaidOutAgain)
{
    build(2, 2);
    ASSERT_OK(definition.addSummary(amount));
    // The third of four cells refuses, so the cells before it may already hold the new field and
    // have to give it back.
    static_cast<TestCell&>(*definition.cells()[2]).refusesObjects = true;
    grid.layouts.clear();
    EXPECT_EQ(definition.addSummary(region), Status::notSupported);
    for (const RDGridCell* cell : definition.cells()) {
        ASSERT_EQ(cell->getFieldObjectCount(), 1u);
        EXPECT_EQ(cell->getFieldObject(0)->getFieldDefinition(), &amount);
    }
    EXPECT_EQ(grid.layouts.size(), 1u);
}

// A group's position is stored in a byte, and its group-name fields name it by it: 256 groups are numbered 0 to 255,
// and one more is refused before it takes the number of another, the lists as they were.
TEST_F(GridDefinitionTest, AnAxisHoldsAsManyGroupsAsItsPositionsCanNumber)
{
    for (const bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "rows" : "columns");
        TestGrid each{&report.detail()};
        TestDefinition& made = each.definition();
        const auto add = [&](bool first) {
            return rows ? (first ? made.insertRow(0, std::make_unique<TestRow>(&region))
                                 : made.appendRow(std::make_unique<TestRow>(&region)))
                        : (first ? made.insertColumn(0, std::make_unique<TestColumn>(&region))
                                 : made.appendColumn(std::make_unique<TestColumn>(&region)));
        };
        // One group on the other axis gives each new group exactly one cell, hence the 256 cells
        // below.
        ASSERT_OK(rows ? made.appendColumn(std::make_unique<TestColumn>(&region))
                       : made.appendRow(std::make_unique<TestRow>(&region)));
        for (std::size_t i = 0; i < 256; ++i)
            ASSERT_OK(add(false));
        const auto count = [&] { return rows ? made.getRowCount() : made.getColumnCount(); };
        const auto position = [&](std::size_t i) {
            return rows ? made.getRow(i)->getPosition() : made.getColumn(i)->getPosition();
        };
        for (std::size_t i = 0; i < count(); ++i)
            ASSERT_EQ(position(i), i);
        // Both ways in are refused. A group in front would push the last one from 255 to 256,
        // which does not fit in a byte.
        EXPECT_EQ(add(true), ModelError::tooManyGridGroups);
        EXPECT_EQ(add(false), ModelError::tooManyGridGroups);
        EXPECT_EQ(count(), 256u);
        EXPECT_EQ(made.cells().size(), 256u);
        EXPECT_EQ(position(0), 0);
        EXPECT_EQ(position(255), 255);
    }
}

TEST_F(GridDefinitionTest, RemovingARowDeletesItsCellsFromEveryList)
{
    build(3, 2);
    const RDGridCell* kept = definition.cellAt(2, 1);
    definition.removeRowAt(1);
    EXPECT_EQ(definition.cells().size(), 4u);
    for (const RDGridColumn* column : definition.columns())
        EXPECT_EQ(column->cells().size(), 2u);
    EXPECT_EQ(definition.cellAt(1, 1), kept);
}

TEST_F(GridDefinitionTest, SwappingRowsSwapsTheirPlacesInEveryColumn)
{
    build(3, 2);
    RDGridRow* first = definition.getRow(0);
    RDGridRow* last = definition.getRow(2);
    const RDGridCell* cell = definition.cellAt(0, 1);
    // Cells move with their row: the one at row 0, column 1 is found at row 2 of the same column,
    // and the column's own list and cellAt have to agree on it.
    definition.swapRows(0, 2);
    EXPECT_EQ(definition.getRow(0), last);
    EXPECT_EQ(definition.getRow(2), first);
    EXPECT_EQ(first->getPosition(), 2);
    EXPECT_EQ(definition.getColumn(1)->cells()[2], cell);
    EXPECT_EQ(definition.cellAt(2, 1), cell);
}

TEST_F(GridDefinitionTest, SummariesGoIntoEveryCellAndNewCellsCopyTheReferenceCell)
{
    EXPECT_EQ(definition.getSummaryCount(), 0u);
    build(2, 2);
    ASSERT_OK(definition.addSummary(amount));
    ASSERT_OK(definition.addSummary(region));
    for (const RDGridCell* cell : definition.cells()) {
        ASSERT_EQ(cell->getFieldObjectCount(), 2u);
        EXPECT_EQ(cell->getFieldObject(1)->getFieldDefinition(), &region);
    }
    // The new column's cells start with both summaries, copied from the reference cell, so that
    // every cell holds the same number of fields.
    ASSERT_OK(definition.appendColumn(std::make_unique<TestColumn>(&region)));
    EXPECT_EQ(definition.cellAt(0, 2)->getFieldObjectCount(), 2u);

    std::vector<RDReportObject*> ofRegion;
    definition.collectSummaryFields(ofRegion, region);
    EXPECT_EQ(ofRegion.size(), definition.cells().size());
    EXPECT_EQ(ofRegion.front()->getFieldDefinition(), &region);

    // The summary behind the removed one moves up, so region goes from place 1 to place 0.
    definition.removeSummaryAt(0);
    EXPECT_EQ(definition.getSummaryCount(), 1u);
    EXPECT_EQ(definition.getSummary(0)->getFieldDefinition(), &region);
}

// A group's "Total" is an inch wide and as high as a line of the font of new field headings, whatever its own font;
// a grid that lies in no section cannot make one, so a group added there goes again and says so.
TEST_F(GridDefinitionTest, ATotalLabelIsAnInchWideAndALineOfTheHeadingsFontHighAndIsMadeOnlyInASection)
{
    build(1, 1);
    const LogicalFont* heading = grid.getNewObjectFont(NewObjectFontKind::fieldHeading);
    ASSERT_NE(heading, nullptr);
    ASSERT_GT(heading->metrics().lineHeight(), 0);
    const TwipsSize made{1440, heading->metrics().lineHeight()};
    for (RDGridGroup* group :
         {static_cast<RDGridGroup*>(definition.getRow(0)), static_cast<RDGridGroup*>(definition.getColumn(0))}) {
        ASSERT_OK(group->setTotalLabelFormat(nullptr));
        ASSERT_NE(group->getTotalLabel(), nullptr);
        EXPECT_EQ(group->getTotalLabel()->getSize(), made);
        EXPECT_EQ(group->getHeadingSize(), made);
        // Any height but the default would do: resizeToDefaults has to bring the label back to its
        // first size.
        group->getTotalLabel()->setHeight(900);
        group->resizeToDefaults();
        EXPECT_EQ(group->getTotalLabel()->getSize(), made);
    }
    RDGridRow& row = *definition.getRow(0);

    TestGrid loose(nullptr);
    EXPECT_NE(loose.definition().appendRow(std::make_unique<TestRow>(&region)), Status::ok);
    EXPECT_EQ(loose.definition().getRowCount(), 0u);
    const RDReportObject* kept = row.getTotalLabel();
    // Taken out of its section, the same grid can make no new label, and the failed attempt must
    // not cost the row its old one.
    ASSERT_OK(grid.setContainerSection(nullptr));
    EXPECT_NE(row.setTotalLabelFormat(nullptr), Status::ok);
    EXPECT_EQ(row.getTotalLabel(), kept) << "the label it had stays";
}

TEST_F(GridDefinitionTest, PivotKeepsTheMatrixInOrderAcrossTheExchange)
{
    build(3, 2);
    // Row 2, column 1 becomes row 1, column 2, still with the same cell. In the list it then
    // stands at 2 * 2 + 1 = 5.
    const RDGridCell* moved = definition.cellAt(2, 1);
    ASSERT_OK(definition.pivot());
    ASSERT_EQ(definition.getRowCount(), 2u);
    ASSERT_EQ(definition.getColumnCount(), 3u);
    EXPECT_EQ(definition.cellAt(1, 2), moved);
    for (std::size_t r = 0; r < 2; ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            const RDGridCell* cell = definition.cellAt(r, c);
            EXPECT_EQ(indexOf(cell), c * 2 + r);
            EXPECT_EQ(cell->getRow(), definition.getRow(r));
            EXPECT_EQ(cell->getColumn(), definition.getColumn(c));
        }
    }
}

// Cells join the cells list as their groups come, not in the order of the matrix: a row added after the columns puts
// its cells at the end. The pivot finds each cell by the groups it lies on, so that each keeps its crossing, and the
// list runs column by column afterwards.
TEST_F(GridDefinitionTest, APivotKeepsEveryCellAtItsCrossingWhateverOrderTheCellsWereMadeIn)
{
    build(2, 2);
    // The four cells of the build keep the places 0 to 3 and the new row's two follow at 4 and 5,
    // though column by column the third row's first cell would have the place 2.
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&region)));
    std::vector<const RDGridCell*> crossing;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 2; ++c)
            crossing.push_back(definition.cellAt(r, c));
    // Makes sure that the list is out of matrix order before the pivot; otherwise the test would
    // show nothing new.
    ASSERT_NE(indexOf(crossing[2 * 2 + 0]), 2u) << "the third row's cells stand last";

    ASSERT_OK(definition.pivot());
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 2; ++c) {
            // r and c count as before the pivot, so the arguments are turned round. A column now
            // holds two cells: what was at row 2, column 1 stands at 2 * 2 + 1 = 5.
            const RDGridCell* cell = definition.cellAt(c, r);
            EXPECT_EQ(cell, crossing[r * 2 + c]) << r << ", " << c;
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getRow(), definition.getRow(c));
            EXPECT_EQ(cell->getColumn(), definition.getColumn(r));
            EXPECT_EQ(indexOf(cell), r * 2 + c);
        }
    }
}

TEST_F(GridDefinitionTest, APivotThatCannotBuildItsGroupsLeavesTheGridAsItWas)
{
    build(3, 2);
    // These are copies of the pointers, so equal lists afterwards mean that no group or cell was
    // replaced or moved.
    const std::vector<RDGridRow*> rows = definition.rows();
    const std::vector<RDGridCell*> cells = definition.cells();
    definition.failPivotRows = true;
    EXPECT_EQ(definition.pivot(), Status::memoryFull);
    EXPECT_EQ(definition.rows(), rows);
    EXPECT_EQ(definition.cells(), cells);
    EXPECT_EQ(definition.cellAt(2, 1)->getRow(), rows[2]);
}

TEST_F(GridDefinitionTest, GroupsAreFoundByAliasWhateverTheCase)
{
    build(1, 1);
    definition.getRow(0)->setAlias(L"Region");
    definition.getColumn(0)->setCondition(std::make_unique<TestCondition>(&amount, true));
    ValueType type = ValueType::boolean;
    EXPECT_TRUE(definition.findGroupByAlias(L"REGION", type));
    EXPECT_EQ(type, region.getValueType());
    EXPECT_TRUE(definition.findGroupByAlias(L"", type)) << "the column's alias is empty";
    EXPECT_EQ(type, ValueType::string) << "a group in specified order compares as a string";
    // The name of the field that the column groups by is no alias, so it is not found.
    EXPECT_FALSE(definition.findGroupByAlias(L"Amount", type));

    GridGroupPlace place;
    ASSERT_TRUE(definition.findGroupByConditionField(amount, place));
    EXPECT_FALSE(place.isRow);
    EXPECT_TRUE(definition.hasSpecifiedOrderGroup());
}

TEST(GridStyleTest, CellFormatsAreChosenByTheLevelsOfRowAndColumn)
{
    std::vector<ObjectInGridFmtOptions> formats(9);
    std::vector<const ObjectInGridFmtOptions*> list;
    for (const ObjectInGridFmtOptions& format : formats)
        list.push_back(&format);
    // Nine formats are three levels by three, row by row, and a level above 2 counts as 2. Row 4
    // and column 1 give 2 * 3 + 1 = 7; row 1 and column 7 give 1 * 3 + 2 = 5.
    EXPECT_EQ(RDGridStyle::getCellFormat(4, 1, list), &formats[7]);
    EXPECT_EQ(RDGridStyle::getCellFormat(5, 0, list), &formats[6]);
    EXPECT_EQ(RDGridStyle::getCellFormat(1, 7, list), &formats[5]);
    EXPECT_EQ(RDGridStyle::getCellFormat(-1, 0, list), nullptr);
    // With 7 formats left, the index 7 lies past the end, which gives null.
    list.resize(7);
    EXPECT_EQ(RDGridStyle::getCellFormat(4, 1, list), nullptr);
}

TEST(GridStyleTest, TransposeTwiceRestoresTheStyle)
{
    TestStyle style;
    style.options().suppressEmptyRows = true;
    style.options().columnTotalsOnTop = true;
    // Transposing exchanges the lines as well: the bottom line's width of 20 is found at the right
    // line afterwards.
    style.lines().setLineWidth(GridLineKind::cellBottom, 20);
    style.transpose();
    EXPECT_TRUE(style.options().suppressEmptyColumns);
    EXPECT_FALSE(style.options().suppressEmptyRows);
    EXPECT_TRUE(style.getRowTotalsOnLeft());
    EXPECT_EQ(style.lines().getLineWidth(GridLineKind::cellRight), 20);
    style.transpose();
    EXPECT_TRUE(style.options().suppressEmptyRows && style.getColumnTotalsOnTop());
    EXPECT_EQ(style.lines().getLineWidth(GridLineKind::cellBottom), 20);
}

TEST(GridStyleTest, ArchiveFormIsTheOptionsInOrder)
{
    TestStyle style;
    // Four bytes that all differ show the byte order: 0x01020304 is written as 04 03 02 01, and
    // 500, which is 0x01F4, as F4 01 00 00.
    style.options().reserved = 0x01020304;
    style.options().indentWidth = 500;
    EXPECT_TRUE(hasBytes(storedArchive([&](CSArchive& archive) { return style.store(archive); }),
                         "0100 0100 04030201 0000 0100 0000 0000 0000 0000 0000 F4010000"));
    TestStyle read;
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return style.store(archive); },
                               [&](CSArchive& archive) { return read.load(archive); }));
    EXPECT_EQ(read.options(), style.options());
}

TEST(GridFormatOptionsTest, DefaultsAndTheBorderHelper)
{
    ObjectInGridFmtOptions format;
    EXPECT_EQ(format.getBorder(), (GridBorderWords{0, 0, 0, 0, 0, 0, 0, -1, 20, 1, 1, 0, 0, 0}));
    EXPECT_EQ(format.getTextColour(), RGB(0, 0, 0));
    EXPECT_EQ(format.getAlignment(), GridObjectAlignment::byDefault);
    EXPECT_EQ(format.getFont().mask, 0u);

    // Values unlike the defaults go in first, to show what the helper does with words that it is
    // not given: the last six, 99, 7, 7, 2, 9 and 9, return to their defaults of 20, 1, 1, 0, 0
    // and 0.
    format.setBorder({1, 1, 1, 1, 1, 1, 5, 6, 99, 7, 7, 2, 9, 9});
    setGridObjectBorder(format, {.left = 1,
                                 .right = 2,
                                 .top = 3,
                                 .bottom = 4,
                                 .tightHorizontal = true,
                                 .borderColour = 0x123456,
                                 .backColour = 0x654321});
    EXPECT_EQ(format.getBorder(), (GridBorderWords{1, 2, 3, 4, 1, 0, 0x123456, 0x654321, 20, 1, 1, 0, 0, 0}));

    ObjectInGridFmtOptionsPair pair;
    // Changing the heading's format does not set its flag, so the change alone has no effect yet.
    pair.heading.setTextColour(RGB(255, 0, 0));
    EXPECT_EQ(pair.appliedHeading(), nullptr) << "a heading whose flag is clear is left alone";
    pair.headingSet = true;
    EXPECT_EQ(pair.appliedHeading(), &pair.heading);
}

} // namespace
} // namespace zentyr::test
