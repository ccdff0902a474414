#include "formats/highlighting/HighlightingItemKinds.h"
#include "formats/highlighting/HighlightingValueKinds.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/model/grid/TestGrid.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class GridLayoutTest : public testing::Test
{
protected:
    TestReport report;
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    TestGrid& grid =
        report.place(std::make_unique<TestGrid>(&report.detail()), report.detail(), {1000, 500, 2000, 900});
    TestDefinition& definition = grid.definition();

    /// Rows and columns on the customer, and the amount in every cell, each summary object `size` large.
    void build(std::size_t rows, std::size_t columns, TwipsSize size = {1000, 240})
    {
        for (std::size_t i = 0; i < rows; ++i)
            ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer)));
        for (std::size_t j = 0; j < columns; ++j)
            ASSERT_OK(definition.appendColumn(std::make_unique<TestColumn>(&customer)));
        ASSERT_OK(definition.addSummary(amount));
        for (const RDGridCell* cell : definition.cells()) {
            cell->getFieldObject(0)->setWidth(size.width);
            cell->getFieldObject(0)->setHeight(size.height);
        }
        grid.recalcLayout();
        grid.placeGroups();
    }
    static TwipsPoint middleOf(const TwipsRect& rect)
    {
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

TEST_F(GridLayoutTest, ARowMeasuresItsCellsAndTheLinesBetweenThem)
{
    build(1, 3);
    grid.lines().setLineWidth(GridLineKind::cellVertical, 20);
    const TwipsSize sizes[] = {{1000, 240}, {1200, 300}, {800, 0}};
    RDGridRow& row = *definition.getRow(0);
    for (std::size_t i = 0; i < 3; ++i) {
        row.cells()[i]->getFieldObject(0)->setWidth(sizes[i].width);
        row.cells()[i]->getFieldObject(0)->setHeight(sizes[i].height);
    }
    row.measure();
    // Each cell adds its margins of 100 twips on either side.
    EXPECT_EQ(row.getSize(), (TwipsSize{3600 + 40, 440})) << "the first height that is not 0";

    RDGridColumn& column = *definition.getColumn(0);
    column.measure();
    EXPECT_EQ(column.getSize(), (TwipsSize{1200, 440}));
}

TEST_F(GridLayoutTest, AGridWithoutColumnsKeepsItsSize)
{
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer)));
    const TwipsSize before = grid.getSize();
    grid.recalcLayout();
    EXPECT_EQ(grid.getSize(), before);
}

TEST_F(GridLayoutTest, TheGridIsItsLabelAreasAndItsBands)
{
    build(2, 2);
    const RDGridRow& last = *definition.getLastRow();
    const RDGridColumn& lastColumn = *definition.getLastColumn();
    const TwipsSize labels = grid.getLabelAreaSize();
    EXPECT_GT(labels.width, 0);
    EXPECT_GT(labels.height, 0);
    EXPECT_EQ(grid.getWidth(), last.getSize().width + grid.getLineWidth(GridLineKind::cellRight) + labels.width);
    EXPECT_EQ(grid.getHeight(),
              lastColumn.getSize().height + grid.getLineWidth(GridLineKind::cellBottom) + labels.height);
    // Each cell is its object and its margins.
    EXPECT_EQ(definition.cellAt(0, 0)->getSize(), (TwipsSize{1200, 440}));
}

TEST_F(GridLayoutTest, GroupsArePlacedTotalFirstOrTotalLast)
{
    build(2, 2);
    const TwipsPoint cells{grid.getPosition().x + grid.getLabelAreaSize().width,
                           grid.getPosition().y + grid.getLabelAreaSize().height};
    EXPECT_EQ(definition.getRow(1)->getPositionInGrid().y, cells.y) << "without totals on top, the last row is first";
    EXPECT_EQ(definition.getColumn(1)->getPositionInGrid().x, cells.x);
    EXPECT_EQ(grid.getPlacedOrigin(), grid.getPosition());

    grid.getStyle()->options().columnTotalsOnTop = true;
    grid.getStyle()->options().rowTotalsOnLeft = true;
    grid.placeGroups();
    EXPECT_EQ(definition.getRow(0)->getPositionInGrid().y, cells.y);
    EXPECT_EQ(definition.getColumn(0)->getPositionInGrid().x, cells.x);
    EXPECT_EQ(definition.cellAt(0, 0)->getPosition(), cells);
}

TEST_F(GridLayoutTest, IndentedRowLabelsStepInByTheIndentWidth)
{
    grid.getStyle()->options().indentRowLabels = true;
    grid.getStyle()->options().indentWidth = 300;
    build(3, 1);
    const Twips outer = definition.getRow(0)->getOuterWidth();
    EXPECT_EQ(definition.getRow(1)->getOuterWidth(), outer - 300);
    EXPECT_EQ(definition.getRow(2)->getOuterWidth(), outer - 600);
    EXPECT_EQ(grid.getLabelAreaSize().width,
              outer + grid.getLineWidth(GridLineKind::rowLabelLeft) + grid.getLineWidth(GridLineKind::columnLabelLeft));
}

TEST_F(GridLayoutTest, WithoutGridLinesEveryLineWidthIsZero)
{
    grid.lines().setLineWidth(GridLineKind::cellHorizontal, 40);
    EXPECT_EQ(grid.getLineWidth(GridLineKind::cellHorizontal), 40);
    grid.setShowGridLines(false);
    EXPECT_EQ(grid.getLineWidth(GridLineKind::cellHorizontal), 0);
    EXPECT_FALSE(grid.isLineShown(GridLineKind::cellHorizontal));
}

TEST_F(GridLayoutTest, HitTestTellsBandsEdgesCellsAndObjects)
{
    build(2, 2);
    const RDGridRow& bottomRow = *definition.getRow(0);
    const RDGridColumn& rightColumn = *definition.getColumn(0);
    const RDGridCell& cell = *definition.cellAt(0, 0);
    const RDReportObject& summary = *cell.getFieldObject(0);

    GridHit hit = grid.hitTest(middleOf(summary.getRect()));
    EXPECT_EQ(hit.code, GridHitCode::onCellObject);
    EXPECT_EQ(hit.object, &summary);
    EXPECT_EQ(hit.row, 0);
    EXPECT_EQ(hit.column, 0);

    const TwipsRect band = bottomRow.getRect();
    hit = grid.hitTest({rightColumn.getRect().left + 1, band.top + 1});
    EXPECT_TRUE(hit.code == GridHitCode::inCell || hit.code == GridHitCode::onCellObject);

    const TwipsRect upper = definition.getRow(1)->getRect();
    hit = grid.hitTest({(upper.left + upper.right) / 2, upper.bottom});
    EXPECT_EQ(hit.row, 1) << "a shared edge belongs to the upper band";

    hit = grid.hitTest({upper.left + 1, upper.top});
    EXPECT_NE(hit.code, GridHitCode::inRowBand) << "the top edge of the first band is not inside it";

    if (const RDReportObject* label = bottomRow.getLabel()) {
        hit = grid.hitTest(middleOf(label->getRect()));
        EXPECT_EQ(hit.code, GridHitCode::onRowHeadingObject);
        EXPECT_EQ(hit.object, label);
    }
    EXPECT_EQ(grid.hitTest({grid.getRect().right, grid.getRect().top}).code, GridHitCode::none);
    EXPECT_EQ(grid.getMinimumRowHeight(), 440);
}

// A total label that the layout leaves without width (as it does for a group that has no total label at its level),
// in a heading as wide as ever, has no area: nothing is drawn for it, and a point in the heading does not hit it.
TEST_F(GridLayoutTest, ATotalLabelWithoutWidthHasNoAreaToDrawOrHit)
{
    build(2, 1);
    RDGridRow& row = *definition.getRow(0);
    RDReportObject* total = row.getTotalLabel();
    ASSERT_NE(total, nullptr);
    ASSERT_FALSE(row.getTotalRect().isEmpty());
    const TwipsPoint inHeading{total->getPosition().x + 1, total->getPosition().y + 1};
    ASSERT_EQ(grid.hitTestGroup(&row, inHeading), total);

    total->setWidth(0);
    ASSERT_GT(row.getOuterWidth(), 0);
    EXPECT_TRUE(row.getTotalRect().isEmpty());
    ASSERT_FALSE(row.getLabelRect().contains(inHeading));
    EXPECT_EQ(grid.hitTestGroup(&row, inHeading), nullptr);
}

TEST_F(GridLayoutTest, ResizingAnObjectToSixtyTwipsDoesNothing)
{
    build(1, 1);
    RDReportObject& summary = *definition.cellAt(0, 0)->getFieldObject(0);
    const TwipsRect before = summary.getRect();
    EXPECT_TRUE(grid.resizeContainedObject(summary, TwipsRect::at({before.left, before.top}, {60, 500})));
    EXPECT_EQ(summary.getRect(), before);
    EXPECT_FALSE(grid.resizeContainedObject(grid, grid.getRect())) << "not an object of the grid";
}

TEST_F(GridLayoutTest, ATallerRowLabelMakesTheSummariesOfItsRowTaller)
{
    build(1, 1);
    RDReportObject& label = *definition.getRow(0)->getLabel();
    const RDReportObject& summary = *definition.cellAt(0, 0)->getFieldObject(0);
    const Twips before = summary.getHeight();
    const TwipsRect rect = label.getRect();
    EXPECT_TRUE(grid.resizeContainedObject(label, {rect.left, rect.top, rect.right + 500, rect.bottom + 300}));
    EXPECT_EQ(label.getWidth(), rect.width() + 500);
    EXPECT_EQ(summary.getHeight(), before + 300);
}

TEST_F(GridLayoutTest, AGroupWithoutCellsBorrowsTheMarginsOfTheNextGroupWithCells)
{
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer, false)));
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer)));
    ASSERT_OK(definition.appendColumn(std::make_unique<TestColumn>(&customer)));
    RDGridCell& cell = *definition.getRow(1)->cells().front();
    cell.setHorizontalMargin(40);
    cell.setVerticalMargin(60);
    cell.setHorizontalInset(5);
    const RDGridRow& empty = *definition.getRow(0);
    EXPECT_EQ(empty.getHorizontalMargin(), 40);
    EXPECT_EQ(empty.getVerticalMargin(), 60);
    EXPECT_EQ(empty.getHorizontalInset(), 5);
    EXPECT_EQ(empty.getOuterWidth(), empty.getHeadingSize().width + 2 * (5 + 40));
}

TEST_F(GridLayoutTest, EqualizingGivesEveryCellOfARowTheHeightOfItsTallest)
{
    build(1, 2);
    RDGridRow& row = *definition.getRow(0);
    row.cells()[1]->getFieldObject(0)->setHeight(500);
    row.cells()[1]->recomputeSize();
    ASSERT_NE(row.getTallestCell(), nullptr);
    EXPECT_TRUE(grid.equalizeCells());
    EXPECT_EQ(row.cells()[0]->getSize().height, row.cells()[1]->getSize().height);
    EXPECT_EQ(row.getTallestCell(), nullptr) << "all are alike now";
    EXPECT_FALSE(grid.equalizeCells());
}

// A row whose cells differ in height is resized by the objects of the first column of its tallest cell, a column whose
// cells differ in width by those of the first row of its widest: a cell of the grid's kind holds its objects in one
// column.
TEST_F(GridLayoutTest, EqualizingResizesByTheFirstColumnOfTheTallestCellAndTheFirstRowOfTheWidest)
{
    build(2, 2);
    ASSERT_OK(definition.addSummary(customer));
    RDGridCell& tall = *definition.cellAt(0, 1);
    tall.getFieldObject(0)->setHeight(500);
    tall.recomputeSize();
    RDGridCell& wide = *definition.cellAt(1, 0);
    wide.getFieldObject(0)->setWidth(2000);
    wide.recomputeSize();
    auto& row = static_cast<TestRow&>(*definition.getRow(0));
    auto& column = static_cast<TestColumn&>(*definition.getColumn(0));
    ASSERT_EQ(row.getTallestCell(), &tall);
    ASSERT_EQ(column.getWidestCell(), &wide);
    EXPECT_TRUE(grid.equalizeCells());
    EXPECT_EQ(row.handed, (std::vector<const RDReportObject*>{tall.getFieldObject(0), tall.getFieldObject(1)}));
    EXPECT_EQ(column.handed, (std::vector<const RDReportObject*>{wide.getFieldObject(0)}));
}

TEST_F(GridLayoutTest, APivotGivesTheCellsThatComeToShareARowOneHeight)
{
    build(2, 1);
    RDGridCell& tall = *definition.cellAt(1, 0);
    tall.getFieldObject(0)->setHeight(500);
    tall.recomputeSize();
    const Twips height = tall.getSize().height;
    ASSERT_GT(height, definition.cellAt(0, 0)->getSize().height);
    ASSERT_OK(grid.pivot());
    ASSERT_EQ(definition.getRowCount(), 1u);
    const RDGridRow& row = *definition.getRow(0);
    ASSERT_EQ(row.cells().size(), 2u);
    for (const RDGridCell* cell : row.cells())
        EXPECT_EQ(cell->getSize().height, height);
}

TEST_F(GridLayoutTest, ObjectsAreLocatedAndFoundAgain)
{
    build(2, 2);
    const RDGridColumn& column = *definition.getColumn(1);
    ASSERT_NE(column.getTotalLabel(), nullptr);
    RDObjectLocator locator;
    ASSERT_TRUE(grid.locateObject(*column.getTotalLabel(), locator));
    EXPECT_EQ(locator.column, 1);
    EXPECT_EQ(locator.positionInHeading, 0);
    EXPECT_EQ(grid.findNested(locator), column.getTotalLabel());

    const RDReportObject& summary = *definition.cellAt(1, 0)->getFieldObject(0);
    RDObjectLocator inCell;
    ASSERT_TRUE(grid.locateObject(summary, inCell));
    EXPECT_EQ(inCell.row, 1);
    EXPECT_EQ(inCell.column, 0);
    EXPECT_EQ(inCell.positionInCell, 0);
    EXPECT_EQ(grid.findNested(inCell), &summary);
    EXPECT_TRUE(grid.containsObject(summary));
}

TEST_F(GridLayoutTest, CellMarginsAreShownOrNot)
{
    build(2, 2);
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer, false)));
    bool shown = false;
    grid.getReferenceCellMarginsShown(shown);
    EXPECT_TRUE(shown);
    grid.setCellMarginsShown(false);
    for (const RDGridCell* cell : definition.cells())
        EXPECT_EQ(cell->getHorizontalMargin() + cell->getVerticalMargin(), 0);
    EXPECT_EQ(definition.getRow(2)->getHorizontalMargin(), 100) << "a group without cells and no next one";
}

TEST_F(GridLayoutTest, AnInsertedGroupTakesTheFormatsOfItsLevel)
{
    GridLevelFmtOptions levels[3];
    levels[2].totalLabel.setTextColour(RGB(0, 0, 255));
    levels[2].label.setAlignment(GridObjectAlignment::right);
    setGridObjectBorder(levels[2].label, {.left = 1, .bottom = 3});
    levels[1].label.setAlignment(GridObjectAlignment::centred);
    for (const GridLevelFmtOptions& level : levels)
        grid.getStyle()->rowLevelFormats().push_back(&level);
    build(3, 1);
    ASSERT_OK(definition.insertRow(3, std::make_unique<TestRow>(&customer)));
    const RDReportObject* total = definition.getRow(3)->getTotalLabel();
    ASSERT_NE(total, nullptr);
    ASSERT_TRUE(total->isText());
    EXPECT_EQ(static_cast<const RDTextObject*>(total)->getText(), L"Total");
    ASSERT_NE(definition.getRow(3)->getLabel(), nullptr);
    const RDReportObject& label = *definition.getRow(3)->getLabel();
    EXPECT_EQ(label.getFieldDefinition(), &customer);
    EXPECT_EQ(label.getObjectFormat().horizontalAlignment, HorizontalAlignment::right) << "the third level's";
    EXPECT_EQ(label.getAdornment().leftLineStyle, LineStyle::singleLine);
    EXPECT_EQ(label.getAdornment().bottomLineStyle, LineStyle::dashedLine);
    EXPECT_FALSE(label.getObjectFormat().canGrow);
    EXPECT_EQ(definition.getRow(1)->getLabel()->getObjectFormat().horizontalAlignment, HorizontalAlignment::centred);
    grid.getStyle()->rowLevelFormats().clear();
}

TEST_F(GridLayoutTest, ALayoutThatReachesBelowTheSectionGrowsIt)
{
    build(3, 2, {1000, 600});
    report.detail().setHeight(100);
    report.hints.clear();
    grid.relayoutAndNotify(false);
    EXPECT_EQ(report.detail().getHeight(), grid.getOuterRect().bottom);
    ASSERT_FALSE(report.hints.empty());
    EXPECT_EQ(report.hints.back(), ViewHint::sectionHeight);

    report.hints.clear();
    grid.relayoutAndNotify(false);
    ASSERT_FALSE(report.hints.empty());
    EXPECT_EQ(report.hints.back(), ViewHint::objectRect) << "the section is tall enough now";
}

/// One item that compares the group of that alias with a text.
HighlightingItems comparingWith(const std::wstring& alias)
{
    auto item = std::make_unique<GridValueHighlightingItem>(alias);
    item->setOperator(HighlightOperator::equal);
    item->setLowerValue(std::make_unique<HighlightingStringValue>(L"North"));
    HighlightingItems items;
    items.push_back(std::move(item));
    return items;
}

const std::wstring& comparedAlias(const RDReportObject& object)
{
    const auto& items = static_cast<const RDFieldObject&>(object).getHighlightingItems();
    static const std::wstring none = L"(none)";
    return items.empty() ? none : static_cast<const GridValueHighlightingItem&>(*items.front()).getName();
}

TEST_F(GridLayoutTest, RenamingAGroupsAliasRenamesWhatComparesWithIt)
{
    build(2, 1);
    RDGridRow& second = *definition.getRow(1);
    second.setAlias(L"Second");
    auto& firstLabel = static_cast<RDFieldObject&>(*definition.getRow(0)->getLabel());
    auto& secondLabel = static_cast<RDFieldObject&>(*second.getLabel());
    auto& summary = static_cast<RDFieldObject&>(*definition.cellAt(0, 0)->getFieldObject(0));
    ASSERT_OK(firstLabel.setHighlightingItems(comparingWith(L"Second")));
    ASSERT_OK(secondLabel.setHighlightingItems(comparingWith(L"Second")));
    ASSERT_OK(summary.setHighlightingItems(comparingWith(L"Second")));

    ASSERT_OK(second.renameAlias(L"Renamed"));
    EXPECT_EQ(second.getAlias(), L"Renamed");
    EXPECT_EQ(comparedAlias(firstLabel), L"(none)") << "the label before the group cannot compare with it";
    EXPECT_EQ(comparedAlias(secondLabel), L"Renamed");
    EXPECT_EQ(comparedAlias(summary), L"Renamed");
}

} // namespace
} // namespace zentyr::test
