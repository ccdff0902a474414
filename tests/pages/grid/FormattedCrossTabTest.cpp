// The formatted cross-tab over a real cross-tab of a report and the grid that its totaller builds from random sales:
// every figure that a cell shows judged by SQL's GROUP BY over the same sales, the geometry of strips, labels and
// horizontal pieces by numbers worked out from the grid's design, and what the page records carry.
#include "formats/object/RDAdornmentType.h"
#include "tests/pages/formatted/PageReading.h"
#include "tests/pages/grid/FormattedCrossTabFixture.h"

#include <cstring>
#include <map>
#include <set>

namespace zentyr::test {
namespace {

using enum GridLineKind;

TEST_F(FormattedCrossTabTest, EveryCellShowsTheFigureThatSqlGroupsForItsRowAndColumn)
{
    makeSales(400, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    ASSERT_EQ(formatted->rows().size(), grid->getRowCount());
    ASSERT_EQ(formatted->columns().size(), grid->getColumnCount());
    ASSERT_EQ(formatted->valueCells().size(), grid->getRowCount() * grid->getColumnCount());
    for (const auto& cell : formatted->valueCells())
        EXPECT_EQ(shown(*cell), sqlSum(cell->getGridRow(), cell->getGridColumn()))
            << "row " << cell->getGridRow() << ", column " << cell->getGridColumn();
}

TEST_F(FormattedCrossTabTest, TheModelsOwnSizesGiveEveryLabelAndFigureItsRoom)
{
    // The labels and the summary made again, as the cross-tab makes them: measured in their fonts.
    for (std::size_t i = 1; i < object.getRowCount(); ++i)
        ASSERT_OK(object.getRow(i)->setLabelFormat(nullptr));
    for (std::size_t i = 1; i < object.getColumnCount(); ++i)
        ASSERT_OK(object.getColumn(i)->setLabelFormat(nullptr));
    object.crossTabDefinition().removeSummaryAt(0);
    ASSERT_OK(object.addSummarizedField({.field = &amount, .operation = SummaryOperation::sum}));
    object.recalcLayout();
    const RDReportObject* regionLabel = object.getRow(1)->getLabel();
    ASSERT_NE(regionLabel, nullptr);
    EXPECT_GT(regionLabel->getWidth(), 0);
    EXPECT_GT(regionLabel->getHeight(), 0);

    makeSales(120, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    const TwipsSize labels = object.getLabelAreaSize();
    EXPECT_GE(labels.width, regionLabel->getWidth());
    ASSERT_EQ(formatted->valueCells().size(), grid->getRowCount() * grid->getColumnCount());
    for (const auto& cell : formatted->valueCells()) {
        EXPECT_EQ(shown(*cell), sqlSum(cell->getGridRow(), cell->getGridColumn()));
        const PFFormattedReportObject& figure = *cell->objects().front();
        EXPECT_GT(figure.getWidth(), 0);
        EXPECT_GT(figure.getHeight(), 0);
    }
    for (const auto& row : formatted->rows()) {
        EXPECT_EQ(row->x, labels.width);
        EXPECT_GT(row->height, 2 * object.getRow(0)->getVerticalMargin());
    }
}

TEST_F(FormattedCrossTabTest, StripsStandBelowAndRightOfTheLabelsOneLineApart)
{
    makeSales(120, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    const TwipsSize labels = object.getLabelAreaSize();
    const Twips rowLine = object.getLineWidth(cellHorizontal), columnLine = object.getLineWidth(cellVertical);
    Twips y = labels.height;
    for (const auto& row : formatted->rows()) {
        EXPECT_EQ(row->y, y);
        EXPECT_EQ(row->x, labels.width);
        EXPECT_EQ(row->height, object.getRow(grid->getRow(row->getHeadingIndex()).getLevel())->getSize().height);
        y += row->height + rowLine;
    }
    Twips x = labels.width;
    for (const auto& column : formatted->columns()) {
        EXPECT_EQ(column->x, x);
        EXPECT_EQ(column->y, labels.height);
        x += column->width + columnLine;
    }
    // The grid's height: the labels, the rows with the lines between them, and the bottom border, or 20 twips of room
    // where there is none.
    const Twips bottom = object.getLineWidth(cellBottom);
    EXPECT_EQ(formatted->getTotalHeight(), y - rowLine + bottom);
    EXPECT_EQ(formatted->getHeight(), y - rowLine + bottom + (bottom == 0 ? 20 : 0));
    // Every cell at its strips' crossing.
    for (const auto& cell : formatted->valueCells()) {
        EXPECT_EQ(cell->x, formatted->columns()[cell->column]->x);
        EXPECT_EQ(cell->y, formatted->rows()[cell->row]->y);
    }
}

TEST_F(FormattedCrossTabTest, EachRegionHasALabelOnItsRowAndTheGrandTotalATotalLabelOverTheLabelColumn)
{
    makeSales(150, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    const RDGridGroup& regions = *object.getRow(1);
    const Twips labelWidth = regions.getLabelOuterWidth();
    const Twips border = object.getLineWidth(rowLabelRight);
    std::size_t values = 0, totals = 0;
    for (const auto& cell : formatted->headingCells()) {
        if (!cell->isRowHeading())
            continue;
        // Row i of the value grid is grid row i + the heading rows above the values.
        const std::size_t strip = cell->firstRow - formatted->firstValueRow();
        ASSERT_LT(strip, formatted->rows().size());
        const PFGridStrip& row = *formatted->rows()[strip];
        EXPECT_EQ(cell->firstRow, cell->lastRow);
        EXPECT_EQ(cell->y, row.y);
        EXPECT_EQ(cell->height, row.height);
        // Both end at the labels' border against the value area, as wide as the region's label column.
        EXPECT_EQ(cell->x, row.x - (labelWidth + border));
        EXPECT_EQ(cell->width, labelWidth);
        const DSGridHeading& heading = grid->getRow(row.getHeadingIndex());
        if (cell->getKind() == PFGridHeadingKind::value) {
            EXPECT_EQ(heading.getLevel(), 1);
            ++values;
        } else {
            EXPECT_EQ(cell->getKind(), PFGridHeadingKind::total);
            EXPECT_EQ(heading.getLevel(), 0);
            ++totals;
        }
    }
    EXPECT_EQ(values, std::stoul(sales.rows("SELECT count(DISTINCT coalesce(Region, '~')) FROM Sales").at(0)));
    EXPECT_EQ(totals, 1u);
}

TEST_F(FormattedCrossTabTest, EveryTotalLabelReadsTotalAndThePageFileCarriesItsDesignForItsText)
{
    makeSales(60, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    // A text's record names its design object, whose lines the page file carries among its definition objects: a
    // label that is not among them prints blank.
    CSMemFile file;
    const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    ASSERT_OK(formatted->prepareForEpf(*writer));
    for (const auto& cell : formatted->headingCells())
        if (cell->getObject())
            EXPECT_NE(writer->definitionObjectIndex(cell->getObject()->getReportObject()), absentIndex);
    for (const auto& cell : formatted->valueCells())
        for (const auto& each : cell->objects())
            EXPECT_NE(writer->definitionObjectIndex(each->getReportObject()), absentIndex);
    std::size_t totals = 0;
    for (const auto& cell : formatted->headingCells()) {
        if (cell->getKind() != PFGridHeadingKind::total)
            continue;
        ++totals;
        ASSERT_TRUE(cell->getObject()) << "a total label without its text";
        std::int32_t at = 0;
        EXPECT_TRUE(cell->getObject()->findText(L"Total", at, true, 0, 0));
        EXPECT_TRUE(cell->getObject()->isVisible());
    }
    // The grand total of the rows and of the columns.
    EXPECT_EQ(totals, 2u);
}

TEST_F(FormattedCrossTabTest, ACountPrintsAsAWholeNumberAsSqlCountsTheSales)
{
    object.crossTabDefinition().removeSummaryAt(0);
    EXPECT_OK(object.addSummarizedField({.field = &region, .operation = SummaryOperation::count}));
    giveObjectsTheirSizes();
    makeSales(70, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    ASSERT_FALSE(formatted->valueCells().empty());
    for (const auto& cell : formatted->valueCells()) {
        const auto rowHeading = [&](std::uint32_t i) -> const DSGridHeading& { return grid->getRow(i); };
        const auto columnHeading = [&](std::uint32_t i) -> const DSGridHeading& { return grid->getColumn(i); };
        const std::string path = pathOf(crossTab.rows, cell->getGridRow(), grid->getRowCount(), rowHeading) +
                                 pathOf(crossTab.columns, cell->getGridColumn(), grid->getColumnCount(), columnHeading);
        const auto* field = dynamic_cast<const PFFormattedOtherFieldObject*>(cell->objects().front().get());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(toUtf8(field->getText()), sales.rows("SELECT count(Region) FROM Sales" + where(path)).at(0))
            << "row " << cell->getGridRow() << ", column " << cell->getGridColumn();
    }
}

TEST_F(FormattedCrossTabTest, AfterTheDesignerPlacesTheLabelsEachObjectOfTheGridIsWrittenWhereTheGridPutsIt)
{
    makeSales(120, printedSeed());
    total();
    // The designer places the groups and their labels in the section before it draws the grid: the first row's label
    // then stands in the design where the grid at the section's corner puts it, and its record must still say where
    // that is, since a page file that takes the place from the design reads it relative to the section.
    object.setPosition({0, 0});
    object.placeGroups();
    const auto formatted = format(plentyOfRoom);
    std::vector<std::pair<Twips, Twips>> expected;
    const auto expect = [&](const PFFormattedReportObject* each) {
        if (each && each->isVisible())
            expected.emplace_back(formatted->getX() + each->getX(), formatted->getY() + each->getY());
    };
    for (const auto& cell : formatted->headingCells())
        expect(cell->getObject());
    for (const auto& cell : formatted->valueCells())
        for (const auto& each : cell->objects())
            expect(each.get());

    const std::vector<std::byte> bytes = pageRecords(*formatted);
    EpfRecordReader records(bytes);
    EpfRecord record;
    std::vector<std::pair<Twips, Twips>> written;
    while (records.next(record)) {
        const auto tag = static_cast<EpfTag>(record.tag);
        if (tag != EpfTag::gridCellField && tag != EpfTag::gridCellText && tag != EpfTag::gridCellFieldWithText)
            continue;
        EpfFieldReader fields(record);
        const std::uint8_t flags = fields.byte();
        fields.compactWord(), fields.compactWord(), fields.compactWord();
        ASSERT_NE(flags & static_cast<std::uint8_t>(EpfObjectFlag::placeDiffers), 0) << "an object without its place";
        const Twips x = fields.compactLong();
        written.emplace_back(x, fields.compactLong());
    }
    std::ranges::sort(expected);
    std::ranges::sort(written);
    EXPECT_EQ(written, expected);
}

TEST_F(FormattedCrossTabTest, AskedForItsDesignSizeAShownGridTakesItUnlessItGoesOnFromThePageBefore)
{
    makeSales(90, printedSeed());
    total();
    object.setPosition({300, 200});
    const auto formatAsked = [&](bool continued) {
        std::unique_ptr<PFFormattedReportObject> made;
        EXPECT_OK(object.createFormattedObject(made, *window));
        auto formatted =
            std::unique_ptr<PFFormattedCrossTabObject>(dynamic_cast<PFFormattedCrossTabObject*>(made.release()));
        EXPECT_OK(formatted->initFromReportObject(window.get()));
        formatted->setContinuedFromPreviousPage(continued);
        RefPtr<PFPageStartState> resume(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
        bool dropped = false;
        EXPECT_OK(formatted->format(
            {.room = {0, plentyOfRoom}, .resumeState = resume.get(), .window = window.get(), .designSize = true},
            dropped));
        return formatted;
    };
    const auto sized = formatAsked(false);
    EXPECT_EQ(sized->getX(), 300);
    EXPECT_EQ(sized->getY(), 200);
    EXPECT_EQ(sized->getWidth(), object.getWidth());
    EXPECT_EQ(sized->getHeight(), object.getHeight());
    EXPECT_TRUE(sized->valueCells().empty()) << "nothing is laid out";
    // Once design-sized, it answers at once again.
    bool dropped = false;
    EXPECT_OK(sized->format({.room = {0, plentyOfRoom}, .window = window.get(), .designSize = true}, dropped));
    EXPECT_TRUE(sized->valueCells().empty());
    EXPECT_EQ(sized->getWidth(), object.getWidth());

    // Going on from the page before, the grid is laid out whatever it is asked.
    const auto continued = formatAsked(true);
    EXPECT_EQ(continued->valueCells().size(), grid->getRowCount() * grid->getColumnCount());
}

TEST_F(FormattedCrossTabTest, RowsThatDoNotFitGoToTheNextPageWhichStartsWithTheFirstOfThem)
{
    makeSales(200, printedSeed());
    total();
    const TwipsSize labels = object.getLabelAreaSize();
    const Twips height = object.getRow(1)->getSize().height;
    const Twips line = object.getLineWidth(cellHorizontal), bottom = object.getLineWidth(cellBottom);
    const Twips slack = bottom == 0 ? 20 : 0;
    const Twips top = object.getPosition().y;
    // Exactly three rows fit: the third ends at the limit less the room kept free below it.
    const Twips room = top + labels.height + 2 * (height + line) + std::max(line, bottom) + height + slack;
    RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    // The next page's state keeps the lowest bottom of what goes on: set, it reaches down to where the rows stopped.
    next->setLowestContinuedBottom(1);
    const auto first = format(room, 0, next.get());
    ASSERT_EQ(first->rows().size(), 3u);
    EXPECT_EQ(next->getLowestContinuedBottom(), labels.height + 3 * (height + line) + top + top);
    EXPECT_TRUE(first->continuesOnNextPage());
    const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next->getObjectState(object));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getStartRow(), 3u);

    // The next page lays out the column labels again and goes on with row 3, at the top of its section.
    const auto second = format(plentyOfRoom, 0, nullptr, next.get());
    ASSERT_EQ(second->rows().size(), grid->getRowCount() - 3);
    EXPECT_EQ(second->rows().front()->getHeadingIndex(), 3u);
    EXPECT_EQ(second->getY(), 0);
    EXPECT_EQ(second->rows().front()->y, labels.height);
    for (const auto& cell : second->valueCells())
        EXPECT_EQ(shown(*cell), sqlSum(cell->getGridRow(), cell->getGridColumn()));

    // A page whose room ends within the column labels shows nothing and leaves the grid whole to the next page.
    RefPtr<PFPageStartState> after(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    // A lowest bottom that is not set stays unset, and one already lower stays where it is.
    (void)format(room, 0, after.get());
    EXPECT_EQ(after->getLowestContinuedBottom(), 0);
    after->setLowestContinuedBottom(plentyOfRoom);
    (void)format(room, 0, after.get());
    EXPECT_EQ(after->getLowestContinuedBottom(), plentyOfRoom);
    const auto none = format(top + labels.height - 1, 0, after.get());
    EXPECT_EQ(none->getHeight(), 0);
    EXPECT_TRUE(none->rows().empty());
    ASSERT_NE(dynamic_cast<const PFFormattedGridObjectState*>(after->getObjectState(object)), nullptr);
}

// On the page after, the grid starts at its section's top below the room that its border takes above it, and the
// rows are fitted from there.
TEST_F(FormattedCrossTabTest, AGridGoingOnFromThePageBeforeStandsBelowItsBorder)
{
    makeSales(200, printedSeed());
    RDAdornmentType border(object.getAdornment());
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = LineStyle::doubleLine;
    ASSERT_OK(object.setAdornment(border));
    total();
    RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    const Twips labels = object.getLabelAreaSize().height;
    const Twips height = object.getRow(1)->getSize().height;
    (void)format(object.getPosition().y + labels + 3 * height + 100, 0, next.get());
    ASSERT_NE(next->getObjectState(object), nullptr);

    const auto second = format(plentyOfRoom, 0, nullptr, next.get());
    EXPECT_GT(second->getY(), 0);
    EXPECT_EQ(second->getOuterRect().top, 0) << "the border at the section's top";
    // Room for the border, the labels and two rows: two rows, fitted below the border.
    const Twips room = second->getY() + labels + 2 * (height + object.getLineWidth(cellHorizontal)) + 20;
    const auto fitted = format(room, 0, nullptr, next.get());
    EXPECT_EQ(fitted->rows().size(), 2u);
    EXPECT_LE(fitted->getY() + fitted->getTotalHeight(), room);
}

TEST_F(FormattedCrossTabTest, AGridWiderThanThePageIsCutIntoPiecesOnePerHorizontalPage)
{
    makeSales(300, printedSeed());
    total();
    object.setKeepColumnsTogether(true);
    const Twips width = object.getColumn(1)->getSize().width;
    const Twips line = object.getLineWidth(cellVertical);
    const Twips printable = twoColumnsWide();
    const auto formatted = format(plentyOfRoom, printable);

    std::vector<const PFFormattedGridObject*> pieces;
    for (const PFFormattedGridObject* piece = formatted.get(); piece; piece = piece->getContinuation())
        pieces.push_back(piece);
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->columns().size(), 2u);
    // The first piece's own width: its labels, two columns with the line between them and its right border.
    EXPECT_EQ(pieces[0]->getPieceWidth(),
              object.getLabelAreaSize().width + 2 * width + line + object.getLineWidth(cellRight));
    std::size_t columns = 0;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        columns += pieces[index]->columns().size();
        EXPECT_EQ(pieces[index]->rows().size(), grid->getRowCount()) << index;
        EXPECT_EQ(pieces[index]->drawsRowLabels(), index == 0) << "the style does not repeat the row labels";
        EXPECT_EQ(pieces[index]->isFirstPiece(), index == 0);
    }
    EXPECT_EQ(columns, grid->getColumnCount());
    // The second piece starts 60 twips into the second horizontal page, and the columns go on where the first stopped.
    EXPECT_EQ(pieces[1]->getX(), printable + 60);
    EXPECT_EQ(pieces[1]->columns().front()->getHeadingIndex(), 2u);
    EXPECT_GT(formatted->getWidth(), printable);

    // Without keeping columns together nothing is ever cut across.
    object.setKeepColumnsTogether(false);
    const auto whole = format(plentyOfRoom, printable);
    EXPECT_EQ(whole->getContinuation(), nullptr);
    EXPECT_EQ(whole->columns().size(), grid->getColumnCount());
}

TEST_F(FormattedCrossTabTest, RepeatedRowLabelsNameEveryRowOnEveryPieceAcross)
{
    makeSales(300, printedSeed());
    total();
    object.setKeepColumnsTogether(true);
    object.setRepeatRowLabels(true);
    const Twips width = object.getColumn(1)->getSize().width;
    const Twips printable = object.getPosition().x + object.getLabelAreaSize().width + 2 * width + 400;
    const auto formatted = format(plentyOfRoom, printable);
    ASSERT_NE(formatted->getContinuation(), nullptr);
    // A null region's label shows nothing; every other region's shows its name.
    const std::size_t named = std::stoul(sales.rows("SELECT count(DISTINCT Region) FROM Sales").at(0));
    std::size_t index = 0;
    for (const PFFormattedGridObject* piece = formatted.get(); piece; piece = piece->getContinuation(), ++index) {
        EXPECT_TRUE(piece->drawsRowLabels()) << index;
        std::set<std::uint16_t> labelled;
        for (const auto& cell : piece->headingCells())
            if (cell->isRowHeading() && cell->getKind() == PFGridHeadingKind::value && cell->getObject() &&
                cell->getObject()->isVisible()) {
                labelled.insert(cell->firstRow);
                // The label stands in its own cell of this piece, past the cell's margins.
                EXPECT_EQ(cell->getObject()->getOrigin().x, cell->x + cell->leftMargin) << "piece " << index;
                EXPECT_EQ(cell->getObject()->getOrigin().y, cell->y + cell->topMargin) << "piece " << index;
            }
        EXPECT_EQ(labelled.size(), named) << "piece " << index;
    }
}

TEST_F(FormattedCrossTabTest, SuppressedGrandTotalsAndEmptyRowsLeaveNoStrip)
{
    // West sells nothing but nulls and a zero: its row is empty in every column.
    for (const auto& [name, month, cents] :
         {std::tuple{"East", 1, 500}, {"East", 2, 250}, {"North", 2, 100}, {"West", 1, -1}, {"West", 2, 0}})
        addSale(name, month, cents);
    total();
    const auto all = format(plentyOfRoom);
    EXPECT_EQ(all->rows().size(), 4u);    // East, North, West and the grand total
    EXPECT_EQ(all->columns().size(), 3u); // the two months and the grand total
    const auto shownLevels = [](const std::vector<std::unique_ptr<PFGridStrip>>& strips, auto headingOf) {
        std::vector<std::uint16_t> levels;
        for (const auto& strip : strips)
            levels.push_back(headingOf(strip->getHeadingIndex()).getLevel());
        return levels;
    };
    const auto rowHeading = [&](std::uint32_t index) -> const DSGridHeading& { return grid->getRow(index); };
    const auto columnHeading = [&](std::uint32_t index) -> const DSGridHeading& { return grid->getColumn(index); };

    // The row grand totals are each row's total: the switch alone takes the total column away and keeps the total row.
    object.setSuppressRowGrandTotals(true);
    const auto noTotalColumn = format(plentyOfRoom);
    EXPECT_EQ(shownLevels(noTotalColumn->columns(), columnHeading), (std::vector<std::uint16_t>{1, 1}));
    EXPECT_EQ(shownLevels(noTotalColumn->rows(), rowHeading), (std::vector<std::uint16_t>{1, 1, 1, 0}));

    // The column grand totals are each column's total: the total row.
    object.setSuppressRowGrandTotals(false);
    object.setSuppressColumnGrandTotals(true);
    const auto noTotalRow = format(plentyOfRoom);
    EXPECT_EQ(shownLevels(noTotalRow->columns(), columnHeading), (std::vector<std::uint16_t>{1, 1, 0}));

    object.setSuppressEmptyRows(true);
    const auto some = format(plentyOfRoom);
    std::vector<std::string> shownRows;
    for (const auto& row : some->rows()) {
        const DSGridHeading& heading = grid->getRow(row->getHeadingIndex());
        shownRows.push_back(heading.getLevel() == 0 ? "total" : toUtf8(valueAsText(heading.getValue().get())));
    }
    EXPECT_EQ(shownRows, (std::vector<std::string>{"East", "North"}));
    // The rows left stand one after the other, with no gap where West would be.
    EXPECT_EQ(some->rows()[1]->y, some->rows()[0]->y + some->rows()[0]->height + object.getLineWidth(cellHorizontal));
}

TEST_F(FormattedCrossTabTest, WithSeveralSummariesEachRowNamesThemInASummaryLabelColumnBesideTheValues)
{
    const SummaryLabels& labels = labelSumAndCount();
    ASSERT_EQ(labels.getLabelCount(), 2u);
    // The layout gives the labels one width; one made since, before the next layout, keeps its own.
    labels.getLabel(1)->setWidth(labels.getLabel(0)->getWidth() + 300);
    makeSales(90, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    ASSERT_EQ(formatted->summaryLabelCells().size(), 2 * formatted->rows().size());

    const RDGridGroup& first = *object.getRow(1);
    const Twips across = first.getHorizontalMargin() + 2 * first.getHorizontalInset();
    const Twips down = first.getVerticalMargin() + 2 * first.getVerticalInset();
    // The column is as wide as the widest label and its margins; each cell as its own label and its margins.
    const Twips sumWidth = labels.getLabel(0)->getSize().width + 2 * across;
    const Twips countWidth = labels.getLabel(1)->getSize().width + 2 * across;
    ASSERT_NE(sumWidth, countWidth);
    const Twips column = std::max(sumWidth, countWidth);
    const Twips sumHeight = labels.getLabel(0)->getSize().height + down;
    const Twips countHeight = labels.getLabel(1)->getSize().height + down;
    const Twips border = object.getLineWidth(rowLabelRight);
    const std::size_t strips = formatted->rows().size();
    for (std::size_t row = 0; row < strips; ++row) {
        const PFGridStrip& strip = *formatted->rows()[row];
        // The cells are kept from the last strip to the first.
        const PFGridHeadingCell& sum = *formatted->summaryLabelCells()[2 * (strips - 1 - row)];
        const PFGridHeadingCell& count = *formatted->summaryLabelCells()[2 * (strips - 1 - row) + 1];
        // One above the other, the outer margins only above the first and below the last.
        EXPECT_EQ(sum.x, strip.x - (border + column));
        EXPECT_EQ(sum.width, sumWidth);
        EXPECT_EQ(count.x, sum.x);
        EXPECT_EQ(count.width, countWidth);
        EXPECT_EQ(sum.y, strip.y);
        EXPECT_EQ(sum.height, sumHeight);
        EXPECT_EQ(count.y, strip.y + sum.height);
        EXPECT_EQ(count.height, countHeight);
        EXPECT_EQ(sum.getLineFlags(), 0x04 | 0x02);
        EXPECT_EQ(count.getLineFlags(), 0x04);
    }
    // The region labels stand left of the summary labels' column, past its separator.
    const Twips moved = object.getLineWidth(rowLabelVertical) + column;
    for (const auto& cell : formatted->headingCells())
        if (cell->isRowHeading() && cell->getKind() == PFGridHeadingKind::value) {
            const PFGridStrip& strip = *formatted->rows()[cell->firstRow - formatted->firstValueRow()];
            EXPECT_EQ(cell->x, strip.x - (object.getRow(1)->getLabelOuterWidth() + border) - moved);
        }
}

// The summary labels are made and kept from the last row to the first, each row's labels in summary order, and the
// page records carry them so: read back from the bytes, the grand total's row comes first.
TEST_F(FormattedCrossTabTest, SummaryLabelsAreKeptAndWrittenFromTheLastRowToTheFirst)
{
    const SummaryLabels& labels = labelSumAndCount();
    ASSERT_EQ(labels.getLabelCount(), 2u);
    addSale("East", 1, 500);
    total();
    const auto formatted = format(plentyOfRoom);
    // The region's row and the grand total's row.
    ASSERT_EQ(formatted->rows().size(), 2u);
    const std::int32_t first = formatted->firstValueRow();
    const std::int32_t column = std::max(0, formatted->firstValueColumn() - 1);
    const PFGridStrip& top = *formatted->rows()[0];
    const PFGridStrip& bottom = *formatted->rows()[1];

    // Of each summary label cell: its row, its column and its top, in the order kept, which is the order written.
    std::vector<std::array<std::int32_t, 3>> written;
    for (const auto& cell : formatted->summaryLabelCells())
        written.push_back({cell->firstRow, cell->firstColumn, cell->y});
    const Twips sumHeight = 240 + object.getRow(1)->getVerticalMargin() + 2 * object.getRow(1)->getVerticalInset();
    const std::vector<std::array<std::int32_t, 3>> expected = {
        {first + 1, column, bottom.y},
        {first + 1, column, bottom.y + sumHeight},
        {first, column, top.y},
        {first, column, top.y + sumHeight},
    };
    EXPECT_EQ(written, expected);

    // Of each row heading record in the summary label column: its rows, its columns and its top.
    using Record = std::array<std::int32_t, 5>;
    std::vector<Record> records;
    const std::vector<std::byte> page = pageRecords(*formatted);
    EpfRecordReader reader(page);
    EpfRecord record;
    const TwipsPoint corner = formatted->getOrigin();
    const Twips labelsLeft = corner.x + formatted->summaryLabelCells().front()->x;
    while (reader.next(record)) {
        if (static_cast<EpfTag>(record.tag) != EpfTag::gridHeadingCell ||
            (std::to_integer<int>(record.body.back()) & 0x01) == 0)
            continue;
        EpfFieldReader fields(record);
        const std::int32_t x = fields.compactLong();
        const std::int32_t y = fields.compactLong();
        fields.compactLong();
        fields.compactLong();
        fields.dword();
        std::array<std::int32_t, 4> span{};
        for (std::int32_t& each : span)
            each = fields.compactWord();
        ASSERT_FALSE(fields.failed());
        if (x == labelsLeft)
            records.push_back({span[0], span[1], span[2], span[3], y - corner.y});
    }
    EXPECT_FALSE(reader.failed());
    const std::vector<Record> expectedRecords = {
        {first + 1, column, first + 1, column, bottom.y},
        {first + 1, column, first + 1, column, bottom.y + sumHeight},
        {first, column, first, column, top.y},
        {first, column, first, column, top.y + sumHeight},
    };
    EXPECT_EQ(records, expectedRecords);
}

TEST_F(FormattedCrossTabTest, GrandTotalSeparatorsFaceTheOtherRowsAndColumnsAndGoWithTheirTotals)
{
    makeSales(150, printedSeed());
    total();
    drawGrandTotalSeparators();
    const auto separators = [&](const PFFormattedGridObject& grid) {
        std::vector<PFGridLineSegment> found;
        for (const PFGridLineSegment& segment : grid.drawForExport())
            if (segment.kind >= indexOf(grandTotalCellVertical))
                found.push_back(segment);
        return found;
    };
    const auto formatted = format(plentyOfRoom);
    const PFGridStrip& lastColumn = *formatted->columns().back();
    const PFGridStrip& lastRow = *formatted->rows().back();
    const PFGridStrip& firstRow = *formatted->rows().front();
    const Twips top = firstRow.y, bottom = lastRow.y + lastRow.height;
    const Twips left = formatted->columns().front()->x, right = lastColumn.x + lastColumn.width;
    const auto w = [&](GridLineKind kind) { return object.getLineWidth(kind); };
    // Hairlines, left of the last column and above the last row, reaching over the borders they meet; the row's line
    // through the row labels comes first, as it is drawn.
    const std::vector<std::array<Twips, 5>> expected = {
        {0, lastRow.y, left, lastRow.y, 19},
        {lastColumn.x, top - w(rowLabelTop), lastColumn.x, bottom + w(cellBottom), 16},
        {lastColumn.x, 0, lastColumn.x, top, 17},
        {left - w(columnLabelLeft), lastRow.y, right + w(columnLabelRight), lastRow.y, 18},
    };
    std::vector<std::array<Twips, 5>> shown;
    for (const PFGridLineSegment& segment : separators(*formatted))
        shown.push_back({segment.x1, segment.y1, segment.x2, segment.y2, segment.kind});
    EXPECT_EQ(shown, expected);

    // Without the column grand totals (the total row), the row separators go.
    object.setSuppressColumnGrandTotals(true);
    const auto noRowTotal = format(plentyOfRoom);
    for (const PFGridLineSegment& segment : separators(*noRowTotal))
        EXPECT_LT(segment.kind, indexOf(grandTotalCellHorizontal));
    EXPECT_EQ(separators(*noRowTotal).size(), 2u);

    // Without the row grand totals (the total column), the column separators go and the row separators stay.
    object.setSuppressColumnGrandTotals(false);
    object.setSuppressRowGrandTotals(true);
    const auto noColumnTotal = format(plentyOfRoom);
    std::vector<std::uint16_t> kinds;
    for (const PFGridLineSegment& segment : separators(*noColumnTotal))
        kinds.push_back(segment.kind);
    EXPECT_EQ(kinds, (std::vector<std::uint16_t>{19, 18}));

    // With one totals-first switch alone, each separator stands beside its own grand total, at whichever end.
    object.setSuppressRowGrandTotals(false);
    for (const bool columnTotalsOnTop : {true, false}) {
        SCOPED_TRACE(columnTotalsOnTop ? "column totals on top alone" : "row totals on the left alone");
        const auto oneFirst = formatTotalsFirst(columnTotalsOnTop, !columnTotalsOnTop);
        const auto& rows = oneFirst->rows();
        const auto& columns = oneFirst->columns();
        const bool totalRowFirst = rows.front()->getGroup() == object.getRow(0);
        const bool totalColumnFirst = columns.front()->getGroup() == object.getColumn(0);
        ASSERT_EQ(totalRowFirst ? rows.front()->getGroup() : rows.back()->getGroup(), object.getRow(0));
        ASSERT_EQ(totalColumnFirst ? columns.front()->getGroup() : columns.back()->getGroup(), object.getColumn(0));
        ASSERT_NE(totalRowFirst, totalColumnFirst);
        const PFGridStrip& totalRow = totalRowFirst ? *rows.front() : *rows.back();
        const PFGridStrip& totalColumn = totalColumnFirst ? *columns.front() : *columns.back();
        const Twips x = totalColumnFirst ? totalColumn.x + totalColumn.width : totalColumn.x;
        const Twips y = totalRowFirst ? totalRow.y + totalRow.height : totalRow.y;
        const Twips oneTop = rows.front()->y, oneBottom = rows.back()->y + rows.back()->height;
        const Twips oneLeft = columns.front()->x, oneRight = columns.back()->x + columns.back()->width;
        const std::vector<std::array<Twips, 5>> beside = {
            {0, y, oneLeft, y, 19},
            {x, oneTop - w(rowLabelTop), x, oneBottom + w(cellBottom), 16},
            {x, 0, x, oneTop, 17},
            {oneLeft - w(columnLabelLeft), y, oneRight + w(columnLabelRight), y, 18},
        };
        std::vector<std::array<Twips, 5>> drawn;
        for (const PFGridLineSegment& segment : separators(*oneFirst))
            drawn.push_back({segment.x1, segment.y1, segment.x2, segment.y2, segment.kind});
        EXPECT_EQ(drawn, beside);
    }
}

TEST_F(FormattedCrossTabTest, APageBottomThroughTheRowsKeepsThoseAboveAndTheNextPageStartsWithTheFirstCut)
{
    makeSales(200, printedSeed());
    total();
    auto formatted = format(plentyOfRoom);
    const std::size_t all = formatted->rows().size();
    ASSERT_GT(all, 3u);
    const PFGridStrip& third = *formatted->rows()[2];
    // The limit falls inside the fourth row: three rows of the first cell's height fit below the labels.
    const Twips cellHeight = formatted->valueCells().front()->height;
    const Twips limit = formatted->getY() + object.getLabelAreaSize().height + 3 * cellHeight + cellHeight / 2;
    RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    bool done = false;
    ASSERT_OK(formatted->split({.limit = {0, limit}, .nextState = next.get()}, done));
    EXPECT_TRUE(done);
    ASSERT_EQ(formatted->rows().size(), 3u);
    EXPECT_EQ(formatted->valueCells().size(), 3 * formatted->columns().size());
    for (const auto& column : formatted->columns())
        EXPECT_EQ(column->cells().size(), 3u);
    const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next->getObjectState(object));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getStartRow(), 3u);
    EXPECT_EQ(formatted->getTotalHeight(), third.y + third.height + object.getLineWidth(cellBottom));
    for (const auto& cell : formatted->headingCells())
        if (cell->isRowHeading())
            EXPECT_LE(cell->bottom(), third.y + third.height);

    // Not even the column labels above the limit: the grid does not fit.
    auto again = format(plentyOfRoom);
    ASSERT_OK(again->split({.limit = {0, again->getY() + object.getLabelAreaSize().height - 1}}, done));
    EXPECT_FALSE(done);
}

// A wide grid with summary labels cut through its rows: the labels of the rows cut go with them, and every piece
// across ends at the same row, so that the next page, which starts there, shows no row twice.
TEST_F(FormattedCrossTabTest, APageBottomCutsTheSummaryLabelsAndEveryPieceAcrossAtTheSameRow)
{
    labelSumAndCount();
    makeSales(300, printedSeed());
    total();
    object.setKeepColumnsTogether(true);
    auto formatted = format(plentyOfRoom, twoColumnsWide());
    ASSERT_NE(formatted->getContinuation(), nullptr);
    ASSERT_GT(formatted->rows().size(), 4u);
    ASSERT_EQ(formatted->summaryLabelCells().size(), 2 * formatted->rows().size());
    // Three rows and half the fourth above the limit.
    const PFGridStrip& third = *formatted->rows()[2];
    const Twips keptBottom = third.y + third.height;
    const Twips cellHeight = formatted->valueCells().front()->height;
    const Twips limit = formatted->getY() + keptBottom + cellHeight / 2;
    const std::uint32_t firstCut = formatted->rows()[3]->getHeadingIndex();
    RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    bool done = false;
    ASSERT_OK(formatted->split({.limit = {0, limit}, .nextState = next.get()}, done));
    EXPECT_TRUE(done);
    const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next->getObjectState(object));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getStartRow(), firstCut);
    // Two summary labels a row, for the three rows kept alone.
    EXPECT_EQ(formatted->summaryLabelCells().size(), 6u);
    for (const auto& cell : formatted->summaryLabelCells())
        EXPECT_LE(cell->bottom(), keptBottom);

    std::size_t pieces = 0;
    for (const PFFormattedGridObject* piece = formatted.get(); piece; piece = piece->getContinuation(), ++pieces) {
        SCOPED_TRACE(pieces);
        ASSERT_EQ(piece->rows().size(), 3u);
        EXPECT_EQ(piece->valueCells().size(), 3 * piece->columns().size());
        for (const auto& column : piece->columns())
            EXPECT_EQ(column->cells().size(), 3u);
        EXPECT_EQ(piece->getTotalHeight(), formatted->getTotalHeight());
        for (const auto& cell : piece->headingCells())
            if (cell->isRowHeading())
                EXPECT_LE(cell->bottom(), keptBottom);
    }
    EXPECT_GE(pieces, 2u);
}

// The rows kept are counted by the first cell's height; a grand total row three times as high, below the page
// bottom, is not kept on the page by that count.
TEST_F(FormattedCrossTabTest, ARowHigherThanTheFirstCellIsNotKeptPastThePageBottom)
{
    makeSales(200, printedSeed());
    for (std::size_t c = 0; c < object.getColumnCount(); ++c)
        if (RDGridCell* cell = object.findCellFor(0, c))
            cell->getFieldObject(0)->setSize({900, 720});
    object.recalcLayout();
    total();
    auto formatted = format(plentyOfRoom);
    const auto& rows = formatted->rows();
    ASSERT_GT(rows.size(), 3u);
    ASSERT_EQ(rows.back()->getGroup(), object.getRow(0));
    ASSERT_GT(rows.back()->height, 2 * rows.front()->height);
    const std::size_t all = rows.size();
    // Room for half the total row: the rows above it are as many as fit by the first cell's height, and one more.
    const Twips limit = formatted->getY() + rows.back()->y + rows.back()->height / 2;
    const std::uint32_t total = rows.back()->getHeadingIndex();
    RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    bool done = false;
    ASSERT_OK(formatted->split({.limit = {0, limit}, .nextState = next.get()}, done));
    EXPECT_TRUE(done);
    EXPECT_EQ(formatted->rows().size(), all - 1);
    EXPECT_LE(formatted->getY() + formatted->getHeight(), limit);
    const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next->getObjectState(object));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getStartRow(), total);
}

TEST_F(FormattedCrossTabTest, ThePrintedGridFillsTheTotalRowAndDrawsItsThickBorderWhereTheRecordsPutThem)
{
    makeSales(50, printedSeed());
    total();
    object.getStyle()->setShowGridLines(true);
    object.lines().setLineDrawn(cellBottom, true);
    object.lines().setLineWidth(cellBottom, 90);
    object.lines().setLineColour(cellBottom, RGB(255, 0, 0));
    object.getRow(0)->setBackgroundColour(RGB(0, 0, 255));
    const auto formatted = format(plentyOfRoom);
    ASSERT_GE(formatted->rows().size(), 2u);
    const DrawnGrid drawn(*formatted, 1200, 600);
    const PFGridStrip& totalRow = *formatted->rows().back();
    const PFGridStrip& firstRow = *formatted->rows().front();
    const PFGridValueCell& cell = *totalRow.cells().front();
    // In the margin left of the cell's object: the row's fill, and nothing in a row of no colour.
    const auto pixel = [&](Twips x, Twips y) { return drawn.pixel(x, y); };
    EXPECT_EQ(pixel(cell.x + 40, totalRow.y + totalRow.height / 2), RGB(0, 0, 255));
    EXPECT_EQ(pixel(cell.x + 40, firstRow.y + firstRow.height / 2), RGB(255, 255, 255));
    // Halfway into the bottom border below the last row.
    EXPECT_EQ(pixel(cell.x + cell.width / 2, totalRow.y + totalRow.height + 45), RGB(255, 0, 0));
}

TEST(GridEmptyCells, AValueIsEmptyWhenItIsMissingOrZeroOfItsType)
{
    const double zero = 0.0, cents = 0.01;
    const std::uint16_t falseWord = 0, trueWord = 1;
    const std::int32_t dateZeroNoTime[2] = {0, -1}, dateZeroMidnight[2] = {0, 0};
    const std::int32_t zero32 = 0;
    const std::uint8_t zero8 = 0;
    const struct
    {
        ValueType type;
        const void* bytes;
        bool empty;
    } cases[] = {
        {ValueType::currency, nullptr, true},
        {ValueType::currency, &zero, true},
        {ValueType::number, &cents, false},
        {ValueType::string, L"", true},
        {ValueType::persistentMemo, L"x", false},
        {ValueType::boolean, &falseWord, true},
        {ValueType::boolean, &trueWord, false},
        {ValueType::dateTime, dateZeroNoTime, true},
        {ValueType::dateTime, dateZeroMidnight, false},
        {ValueType::date, &zero32, true},
        {ValueType::uint8, &zero8, true},
        {ValueType::blob, &zero32, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(isGridValueEmpty(each.type, each.bytes), each.empty) << static_cast<int>(each.type);
}

TEST_F(FormattedCrossTabTest, ThePageRecordsCarryThePieceItsStripsCellsAndLines)
{
    makeSales(80, printedSeed());
    total();
    object.getStyle()->setShowGridLines(true);
    const auto formatted = format(plentyOfRoom);
    const std::vector<std::byte> bytes = pageRecords(*formatted);

    EpfRecordReader records(bytes);
    EpfRecord record;
    std::vector<EpfTag> grid;
    std::vector<std::array<std::int32_t, 4>> strips, lines;
    // Each strip's last byte: 1 for the grand total's strip, whose group is by no field.
    std::vector<std::uint8_t> rowFlags, columnFlags;
    while (records.next(record)) {
        const auto tag = static_cast<EpfTag>(record.tag);
        if (tag != EpfTag::gridBegin && tag != EpfTag::gridEnd && tag != EpfTag::gridRowStrip &&
            tag != EpfTag::gridColumnStrip && tag != EpfTag::gridHeadingCell && tag != EpfTag::gridHeadingCellEnd &&
            tag != EpfTag::gridLine)
            continue;
        grid.push_back(tag);
        EpfFieldReader fields(record);
        if (tag == EpfTag::gridRowStrip || tag == EpfTag::gridLine) {
            std::array<std::int32_t, 4> four{};
            for (auto& each : four)
                each = fields.compactLong();
            (tag == EpfTag::gridLine ? lines : strips).push_back(four);
        }
        if (tag == EpfTag::gridRowStrip || tag == EpfTag::gridColumnStrip) {
            if (tag == EpfTag::gridColumnStrip)
                for (int i = 0; i < 4; ++i)
                    fields.compactLong();
            fields.dword();
            fields.compactWord();
            (tag == EpfTag::gridRowStrip ? rowFlags : columnFlags).push_back(fields.byte());
            EXPECT_FALSE(fields.failed());
        }
    }
    const auto grandTotalFlags = [](const auto& strips, const RDGridGroup* grandTotal) {
        std::vector<std::uint8_t> flags;
        for (const auto& strip : strips)
            flags.push_back(strip->getGroup() == grandTotal ? 1 : 0);
        return flags;
    };
    EXPECT_EQ(rowFlags, grandTotalFlags(formatted->rows(), object.getRow(0)));
    EXPECT_EQ(columnFlags, grandTotalFlags(formatted->columns(), object.getColumn(0)));
    EXPECT_EQ(std::ranges::count(rowFlags, 1), 1);
    ASSERT_FALSE(grid.empty());
    EXPECT_EQ(grid.front(), EpfTag::gridBegin);
    EXPECT_EQ(grid.back(), EpfTag::gridEnd);
    const auto count = [&](EpfTag tag) { return static_cast<std::size_t>(std::ranges::count(grid, tag)); };
    EXPECT_EQ(count(EpfTag::gridRowStrip), formatted->rows().size());
    EXPECT_EQ(count(EpfTag::gridColumnStrip), formatted->columns().size());
    EXPECT_EQ(count(EpfTag::gridHeadingCell), count(EpfTag::gridHeadingCellEnd));
    EXPECT_EQ(count(EpfTag::gridHeadingCell), formatted->headingCells().size() + formatted->summaryLabelCells().size());
    // Each row strip in section coordinates: the grid's place plus the strip's.
    ASSERT_EQ(strips.size(), formatted->rows().size());
    for (std::size_t index = 0; index < strips.size(); ++index) {
        const PFGridStrip& row = *formatted->rows()[index];
        EXPECT_EQ(strips[index], (std::array<std::int32_t, 4>{formatted->getX() + row.x, formatted->getY() + row.y,
                                                              row.width, row.height}));
    }
    // One line record a collected line, and with the cells' lines drawn, one between each two rows.
    const std::vector<PFGridLineSegment> collected = formatted->drawForExport();
    ASSERT_EQ(lines.size(), collected.size());
    std::size_t between = 0;
    for (const PFGridLineSegment& segment : collected)
        between += segment.kind == indexOf(cellHorizontal);
    if (object.isLineShown(cellHorizontal))
        EXPECT_EQ(between, formatted->rows().size() - 1);
}

TEST_F(FormattedCrossTabTest, APointOnAnObjectsLeftEdgeHitsItAndOnItsRightEdgeNot)
{
    makeSales(60, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    const PFGridValueCell* cell = nullptr;
    for (const auto& each : formatted->valueCells())
        if (!each->objects().empty() && each->objects().front())
            cell = each.get();
    ASSERT_NE(cell, nullptr);
    const PFFormattedReportObject& target = *cell->objects().front();
    const TwipsPoint origin{formatted->getX() + target.getX(), formatted->getY() + target.getY()};
    const PFGridHitResult onLeft = formatted->hitTest(origin);
    EXPECT_EQ(onLeft.hit, PFGridHit::valueCell);
    EXPECT_EQ(onLeft.object, &target);
    const PFGridHitResult onRight = formatted->hitTest({origin.x + target.getWidth(), origin.y});
    EXPECT_NE(onRight.object, &target);
    EXPECT_EQ(formatted->hitTest({formatted->getX() - 1, formatted->getY()}).hit, PFGridHit::nothing);

    // The objects of the summary's cell definition one after the other, in the order of the value cells, then none.
    const RDReportObject& summary = target.getReportObject();
    std::vector<PFFormattedReportObject*> made;
    for (const auto& each : formatted->valueCells())
        if (&each->objects().front()->getReportObject() == &summary)
            made.push_back(each->objects().front().get());
    ASSERT_FALSE(made.empty());
    std::size_t counter = 0;
    for (PFFormattedReportObject* each : made)
        EXPECT_EQ(formatted->findNextObjectFor(summary, counter), each);
    EXPECT_EQ(formatted->findNextObjectFor(summary, counter), nullptr);
    std::vector<PFFormattedReportObject*> all;
    formatted->collectObjectsFor(summary, all);
    EXPECT_EQ(all, made);

    // A region's label is a heading hit of the first row group.
    for (const auto& heading : formatted->headingCells())
        if (heading->getKind() == PFGridHeadingKind::value && heading->isRowHeading() && heading->getObject()) {
            const PFFormattedReportObject& label = *heading->getObject();
            const PFGridHitResult hit =
                formatted->hitTest({formatted->getX() + label.getX(), formatted->getY() + label.getY()});
            EXPECT_EQ(hit.hit, PFGridHit::heading);
            EXPECT_EQ(hit.rowGroup, 1);
            EXPECT_EQ(
                formatted->findHeadingCellAt({formatted->getX() + label.getX(), formatted->getY() + label.getY()}),
                heading.get());
            break;
        }
}

TEST_F(FormattedCrossTabTest, AHeadingHitNamesTheGroupWhoseLabelWasHitASummaryLabelTheGroupThatHoldsIt)
{
    labelSumAndCount();
    makeSales(90, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    const auto hitOn = [&](const PFGridHeadingCell& cell) {
        const PFFormattedReportObject& shown = *cell.getObject();
        const PFGridHitResult hit =
            formatted->hitTest({formatted->getX() + shown.getX(), formatted->getY() + shown.getY()});
        EXPECT_EQ(hit.hit, PFGridHit::heading);
        EXPECT_EQ(hit.object, &shown);
        return std::pair{hit.rowGroup, hit.columnGroup};
    };
    // Row group 0 and column group 0 are the grand totals, 1 the region and the month.
    std::map<std::string, std::set<std::pair<std::int32_t, std::int32_t>>> seen;
    for (const auto& cell : formatted->headingCells()) {
        if (!cell->getObject())
            continue;
        const std::string what = std::string(cell->isRowHeading() ? "row " : "column ") +
                                 (cell->getKind() == PFGridHeadingKind::total ? "total" : "value");
        seen[what].insert(hitOn(*cell));
    }
    ASSERT_FALSE(formatted->summaryLabelCells().empty());
    for (const auto& cell : formatted->summaryLabelCells())
        seen["summary"].insert(hitOn(*cell));
    using Hits = std::set<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(seen["row value"], (Hits{{1, -1}}));
    EXPECT_EQ(seen["row total"], (Hits{{0, -1}}));
    EXPECT_EQ(seen["column value"], (Hits{{-1, 1}}));
    EXPECT_EQ(seen["column total"], (Hits{{-1, 0}}));
    EXPECT_EQ(seen["summary"], (Hits{{1, -1}})) << "a summary's label names the region, whose labels it shows";
}

TEST_F(FormattedCrossTabTest, ASearchMeetsAnIndentedRegionBeforeTheProductThatStartsInsideItOnItsLine)
{
    // Indented labels: a region's label and its first product's stand on one line, the product's starting inside
    // the region's.
    ASSERT_OK(object.addRow(product));
    crossTab.rows = {regionGroup(), productGroup()};
    object.getStyle()->options().indentRowLabels = true;
    giveObjectsTheirSizes();
    Record& record = records.emplace_back();
    record.values[&region].setText(L"Eastern");
    record.values[&product].setText(L"East coast tea");
    record.values[&when].set(dateToDayNumber(2025, 1, 3));
    record.values[&amount].set(100.0);
    total();
    const auto formatted = format(plentyOfRoom);
    PFFormattedReportObject* regionLabel = nullptr;
    PFFormattedReportObject* productLabel = nullptr;
    for (const auto& cell : formatted->headingCells())
        if (cell->getObject() && cell->isRowHeading() && cell->getKind() == PFGridHeadingKind::value)
            (cell->getGroup() == object.getRow(1) ? regionLabel : productLabel) = cell->getObject();
    ASSERT_TRUE(regionLabel && productLabel);
    ASSERT_EQ(regionLabel->getY(), productLabel->getY());
    ASSERT_LT(regionLabel->getX(), productLabel->getX());
    EXPECT_EQ(formatted->collectMatches(L"East"), (std::vector<PFFormattedReportObject*>{regionLabel, productLabel}));
}

TEST_F(FormattedCrossTabTest, ASearchPutsAMatchThatStartsInsideAnEarlierOneOnItsLineBeforeIt)
{
    // Two months' labels side by side; the first is widened to reach past the start of the second. The second,
    // walked later and standing further right, starts inside the first on the same line, so reading order puts it
    // first; a third label that starts beyond the first's end stays after it. With the totals first the column labels
    // are walked from the left (after their groups, from the right, each starting left of all walked before it).
    object.getStyle()->options().rowTotalsOnLeft = true;
    object.recalcLayout();
    for (const int month : {1, 2, 3}) {
        Record& record = records.emplace_back();
        record.values[&region].setText(L"Eastern");
        record.values[&when].set(dateToDayNumber(2025, month, 3));
        record.values[&amount].set(100.0 * month);
    }
    total();
    const auto formatted = format(plentyOfRoom);
    std::vector<PFFormattedReportObject*> months;
    for (const auto& cell : formatted->headingCells())
        if (cell->getObject() && !cell->isRowHeading() && cell->getKind() == PFGridHeadingKind::value)
            months.push_back(cell->getObject());
    ASSERT_EQ(months.size(), 3u);
    std::int32_t position = 0;
    for (PFFormattedReportObject* label : months)
        ASSERT_TRUE(label->findText(L"2025", position = 0, true, 0, 0)) << "every month's label names its year";
    ASSERT_EQ(months[0]->getY(), months[1]->getY());
    ASSERT_LT(months[0]->getX() + months[0]->getWidth(), months[1]->getX());
    EXPECT_EQ(formatted->collectMatches(L"2025"), months) << "side by side, from the left";

    months[0]->setSize(months[1]->getX() - months[0]->getX() + 10, months[0]->getHeight());
    EXPECT_EQ(formatted->collectMatches(L"2025"),
              (std::vector<PFFormattedReportObject*>{months[1], months[0], months[2]}));
}

// The page records carry the value cells' objects row by row, each row from left to right, whatever order the layout
// made them in; the lines start with the summary labels' and end with the grand total separators, in the order in
// which the page draws them.
TEST_F(FormattedCrossTabTest, ThePageRecordsCarryTheCellsRowByRowAndTheLinesInTheOrderThePageDrawsThem)
{
    labelSumAndCount();
    makeSales(120, printedSeed());
    total();
    drawGrandTotalSeparators();
    const auto formatted = format(plentyOfRoom);
    ASSERT_GT(formatted->rows().size(), 2u);
    ASSERT_GT(formatted->columns().size(), 2u);
    const TwipsPoint corner = formatted->getOrigin();

    // Each object's place on the page and its cell's row and column in the grid: the strip's index among the rows
    // (columns) after the heading rows (columns).
    using Place = std::array<std::int32_t, 4>;
    std::vector<Place> expected;
    const auto& columns = formatted->columns();
    for (std::size_t row = 0; row < formatted->rows().size(); ++row)
        for (const PFGridValueCell* cell : formatted->rows()[row]->cells()) {
            const auto column = std::ranges::find_if(columns, [&](const auto& strip) {
                return std::ranges::find(strip->cells(), cell) != strip->cells().end();
            });
            ASSERT_NE(column, columns.end());
            for (const auto& object : cell->objects())
                if (object && object->isVisible())
                    expected.push_back(
                        {corner.x + object->getX(), corner.y + object->getY(),
                         static_cast<std::int32_t>(row) + formatted->firstValueRow(),
                         static_cast<std::int32_t>(column - columns.begin()) + formatted->firstValueColumn()});
        }
    // Row by row means sorted by the cells' rows, then their columns: the layout went column by column.
    ASSERT_GT(expected.size(), 4u);

    // The value cells' fields are those at a value row and a value column; the labels' stand in the heading rows or
    // columns.
    const std::vector<std::byte> bytes = pageRecords(*formatted);
    const ReadPage page = readPage(bytes);
    std::vector<Place> written;
    for (const ReadPage::Field& field : page.fields) {
        EXPECT_GE(field.gridRow, 0) << "a grid's field is written in the form of a grid's objects";
        if (field.gridRow >= formatted->firstValueRow() && field.gridColumn >= formatted->firstValueColumn())
            written.push_back({field.x, field.y, field.gridRow, field.gridColumn});
    }
    std::vector<std::array<std::int32_t, 4>> lineRecords;
    EpfRecordReader records(bytes);
    EpfRecord record;
    while (records.next(record)) {
        const auto tag = static_cast<EpfTag>(record.tag);
        EpfFieldReader fields(record);
        if (tag == EpfTag::gridLine) {
            std::array<std::int32_t, 4> four{};
            for (auto& each : four)
                each = fields.compactLong();
            lineRecords.push_back(four);
        }
        EXPECT_FALSE(fields.failed());
    }
    EXPECT_EQ(written, expected);

    // The lines as collected, placed on the page, are the line records in their order.
    const std::vector<PFGridLineSegment> collected = formatted->drawForExport();
    std::vector<std::array<std::int32_t, 4>> placed;
    for (const PFGridLineSegment& segment : collected)
        placed.push_back({corner.x + segment.x1, corner.y + segment.y1, corner.x + segment.x2, corner.y + segment.y2});
    EXPECT_EQ(lineRecords, placed);

    // First the lines of the summary labels' column, then the rest of the grid, and the separators last.
    ASSERT_FALSE(formatted->summaryLabelCells().empty());
    const Twips summaryLeft = formatted->summaryLabelCells().front()->x;
    const auto inSummaryColumn = [&](const PFGridLineSegment& segment) {
        const bool labelKind = segment.kind == indexOf(rowLabelVertical) || segment.kind == indexOf(rowLabelHorizontal);
        // A summary label's left line lies on the column's left edge, or just left of it; the region labels' lines
        // start further left.
        return labelKind && std::min(segment.x1, segment.x2) >= summaryLeft - formatted->lineWidth(rowLabelVertical);
    };
    const auto isSeparator = [](const PFGridLineSegment& segment) {
        return segment.kind >= indexOf(grandTotalCellVertical);
    };
    ASSERT_FALSE(collected.empty());
    EXPECT_TRUE(inSummaryColumn(collected.front()));
    const auto firstOther = std::ranges::find_if(collected, [&](const auto& each) { return !inSummaryColumn(each); });
    EXPECT_TRUE(std::none_of(firstOther, collected.end(), inSummaryColumn))
        << "the summary labels' lines come before every other line";
    const auto firstSeparator = std::ranges::find_if(collected, isSeparator);
    ASSERT_NE(firstSeparator, collected.end());
    EXPECT_TRUE(std::all_of(firstSeparator, collected.end(), isSeparator)) << "the separators come last";
    EXPECT_EQ(firstSeparator->kind, indexOf(grandTotalRowLabelHorizontal));
}

// Each label cell's rows and columns in the grid are those that its rectangle covers, with the totals after or before
// their groups, with the outer group's labels suppressed and with a single group: a region's label spans its products
// and its total row, a total label the label columns inside its level, the grand total's every label column.
TEST_F(FormattedCrossTabTest, EachLabelSpansTheRowsAndLabelColumnsThatItCovers)
{
    struct Case
    {
        const char* name;
        bool products = true;
        bool totalsFirst = false;
        bool suppressRegions = false;
        std::set<std::string> expected; ///< kind, text, rows and columns from the first value row and label column
    };
    // The single group first: the others add the product inside the region.
    const std::vector<Case> cases = {
        {.name = "a single group",
         .products = false,
         .expected = {"value East r0-0 c0-0", "value West r1-1 c0-0", "total grand r2-2 c0-0"}},
        {.name = "totals last",
         .expected = {"value East r0-2 c0-0", "value Coffee r0-0 c1-1", "value Tea r1-1 c1-1", "total East r2-2 c1-1",
                      "value West r3-4 c0-0", "value Tea r3-3 c1-1", "total West r4-4 c1-1", "total grand r5-5 c0-1"}},
        {.name = "totals first",
         .totalsFirst = true,
         .expected = {"total grand r0-0 c0-1", "value East r1-3 c0-0", "total East r1-1 c1-1", "value Coffee r2-2 c1-1",
                      "value Tea r3-3 c1-1", "value West r4-5 c0-0", "total West r4-4 c1-1", "value Tea r5-5 c1-1"}},
        {.name = "region labels suppressed",
         .suppressRegions = true,
         .expected = {"value Coffee r0-0 c0-0", "value Tea r1-1 c0-0", "total East r2-2 c0-0", "value Tea r3-3 c0-0",
                      "total West r4-4 c0-0", "total grand r5-5 c0-0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.products && object.getRowGroupCount() < 2)
            ASSERT_OK(object.addRow(product));
        crossTab.rows = c.products ? std::vector{regionGroup(), productGroup()} : std::vector{regionGroup()};
        RDGroupOptions options = object.getRowGroup(0)->getGroupOptions();
        options.setSuppressLabelInGrid(c.suppressRegions);
        object.getRowGroup(0)->setGroupOptions(options);
        object.getStyle()->options().columnTotalsOnTop = c.totalsFirst;
        giveObjectsTheirSizes();
        records.clear();
        for (const auto& [where, what] : {std::pair{L"East", L"Tea"}, {L"East", L"Coffee"}, {L"West", L"Tea"}})
            addProductSale(where, what);
        total();
        const auto formatted = format(plentyOfRoom);
        const auto& rows = formatted->rows();
        const std::int32_t first = formatted->firstValueRow();
        std::set<std::string> spans;
        for (const auto& cell : formatted->headingCells()) {
            if (!cell->isRowHeading())
                continue;
            const DSGridHeading& heading = *cell->getHeading();
            const std::string text = heading.getLevel() == 0 ? "grand" : toUtf8(valueAsText(heading.getValue().get()));
            const bool total = cell->getKind() == PFGridHeadingKind::total;
            spans.insert(std::string(total ? "total " : "value ") + text + " r" +
                         std::to_string(cell->firstRow - first) + "-" + std::to_string(cell->lastRow - first) + " c" +
                         std::to_string(cell->firstColumn) + "-" + std::to_string(cell->lastColumn));
            // The rectangle covers exactly the strips of its rows.
            ASSERT_LT(static_cast<std::size_t>(cell->lastRow - first), rows.size());
            EXPECT_EQ(cell->y, rows[cell->firstRow - first]->y) << text;
            EXPECT_EQ(cell->bottom(), rows[cell->lastRow - first]->y + rows[cell->lastRow - first]->height) << text;
        }
        EXPECT_EQ(spans, c.expected);
        EXPECT_EQ(formatted->firstValueColumn(), c.products && !c.suppressRegions ? 2 : 1);
    }
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

// A column is as wide as its cells, whatever its heading: a heading wider than its column is fitted into it, past the
// margins, and what does not fit is cut at the edge of that room, not drawn over the next column's heading.
TEST_F(FormattedCrossTabTest, AHeadingWiderThanItsColumnIsCutWithinItsColumnWhichKeepsItsCellsWidth)
{
    makeSales(150, printedSeed());
    total();
    // Narrow cells of short figures; the months' headings read as dates, wider than that.
    constexpr Twips narrow = 420;
    for (std::size_t r = 0; r < object.getRowCount(); ++r)
        for (std::size_t c = 0; c < object.getColumnCount(); ++c)
            if (RDGridCell* cell = object.findCellFor(r, c))
                cell->getFieldObject(0)->setSize({narrow, 240});
    object.recalcLayout();
    const auto formatted = format(plentyOfRoom);
    const RDGridCell& definition = *object.findCellFor(1, 1);
    const DrawnGrid drawn(*formatted, 2400, 800);
    std::size_t headings = 0;
    for (const auto& cell : formatted->headingCells()) {
        if (cell->isRowHeading() || cell->getKind() != PFGridHeadingKind::value)
            continue;
        const PFGridStrip& column = *formatted->columns()[cell->firstColumn - formatted->firstValueColumn()];
        EXPECT_EQ(column.width, definition.getSize().width) << "the cells' width, not the heading's";
        EXPECT_EQ(cell->x, column.x);
        EXPECT_EQ(cell->width, column.width);
        const PFFormattedReportObject& text = *cell->getObject();
        EXPECT_EQ(text.getOrigin().x, cell->x + cell->leftMargin);
        EXPECT_EQ(text.getWidth(), cell->width - cell->leftMargin - cell->rightMargin);
        // Nothing of the text in the room past its right margin: the heading is cut where its room ends.
        const Twips right = cell->x + cell->width;
        for (Twips y = cell->y + cell->topMargin; y < cell->y + cell->height - cell->bottomMargin; y += 15)
            for (Twips x = right - cell->rightMargin + 15; x < right - 15; x += 15)
                EXPECT_EQ(drawn.pixel(x, y), RGB(255, 255, 255)) << "at " << x << ", " << y;
        ++headings;
    }
    EXPECT_GT(headings, 1u);
}

} // namespace
} // namespace zentyr::test
