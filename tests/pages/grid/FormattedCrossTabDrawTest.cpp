// The formatted cross-tab's indented row labels, what its formulas see of a cell, and how it is drawn: labels placed
// by the indents that the design gives them, formats judged against the cell's own value, and pixels read back from
// a drawn grid.
#include "formats/GeneratedFormulaText.h"
#include "formula/FormatPropertyId.h"
#include "pages/formatted/PFFormattedFieldObject.h"
#include "pages/grid/PFGridPiecePainter.h"
#include "tests/harness/EpfTestPages.h"
#include "tests/pages/grid/FormattedCrossTabFixture.h"

#include <set>

namespace zentyr::test {
namespace {

class FormattedCrossTabDrawTest : public FormattedCrossTabTest
{
protected:
    /// Regions, and products inside them, down the rows.
    void addProducts()
    {
        ASSERT_OK(object.addRow(product));
        crossTab.rows = {regionGroup(), productGroup()};
        giveObjectsTheirSizes();
    }

    static std::size_t countRecords(const std::vector<std::byte>& bytes, EpfTag wanted)
    {
        EpfRecordReader records(bytes);
        EpfRecord record;
        std::size_t count = 0;
        while (records.next(record))
            count += static_cast<EpfTag>(record.tag) == wanted;
        return count;
    }
};

TEST_F(FormattedCrossTabDrawTest, IndentedLabelsStandOneIndentInPerLevelOverAFramePerRow)
{
    addProducts();
    object.getStyle()->options().indentRowLabels = true;
    object.recalcLayout();
    makeSales(250, printedSeed());
    total();
    const auto formatted = format(plentyOfRoom);
    ASSERT_FALSE(formatted->rows().empty());
    const Twips labelsRight = formatted->rows().front()->x - object.getLineWidth(rowLabelRight);
    const Twips indent = object.getIndentWidth();

    std::size_t frames = 0;
    std::set<std::wstring> regionsShown;
    std::map<std::size_t, Twips> leftOfLevel;
    for (const auto& cell : formatted->headingCells()) {
        if (!cell->isRowHeading())
            continue;
        if (!cell->hasObjects()) {
            // One frame a row, across the whole label column.
            ++frames;
            EXPECT_EQ(cell->right(), labelsRight);
            continue;
        }
        // Every label reaches to the labels' right edge from its level's indent.
        EXPECT_EQ(cell->right(), labelsRight);
        const std::size_t level = cell->getHeading() ? cell->getHeading()->getLevel() : 0;
        if (auto [at, added] = leftOfLevel.emplace(level, cell->x); !added)
            EXPECT_EQ(cell->x, at->second) << "level " << level;
        if (level == 1 && cell->getKind() == PFGridHeadingKind::value)
            regionsShown.insert(std::wstring(valueAsText(cell->getHeading()->getValue().get())));
    }
    EXPECT_EQ(frames, formatted->rows().size());
    ASSERT_TRUE(leftOfLevel.contains(1) && leftOfLevel.contains(2));
    EXPECT_EQ(leftOfLevel[2] - leftOfLevel[1], indent) << "a product stands one indent inside its region";
    // Each region's label once, over the rows of its products: as many as SQL finds regions, the null one too.
    EXPECT_EQ(regionsShown.size(),
              std::stoul(sales.rows("SELECT count(DISTINCT coalesce(Region, '~')) FROM Sales").at(0)));

    // The labels overlap: the page records carry them as their objects alone, and the frames as heading cells.
    std::size_t framedCells = 0;
    for (const auto& cell : formatted->headingCells())
        framedCells += !cell->isRowHeading() || !cell->hasObjects();
    EXPECT_EQ(countRecords(pageRecords(*formatted), EpfTag::gridHeadingCell),
              framedCells + formatted->summaryLabelCells().size());
}

// Each heading cell's record: its rectangle and its span in grid rows and columns, written out by hand for regions
// and their products, totals after their groups. The grid's rows and columns count the label row and the label
// columns first. The labels are made, and written, from the last strip back to the first: on a strip the inner level
// before the outer and a total label before the value label of its level, a label that spans several strips on the
// last of them.
struct HandWrittenHeadingCell
{
    Twips x, y, width, height;
    std::uint16_t firstRow, firstColumn, lastRow, lastColumn;
    std::uint8_t flags;
};
constexpr std::uint8_t rowCell = 0x01 | 0x08;
constexpr std::uint8_t columnCell = 0x02 | 0x08;

// Labels 1,100 wide with their margins make label columns of 1,300; rows of 440 start below the column labels, which
// are 440 high; the month's column starts past the label columns, the total's 1,100 further.
struct HeadingCase
{
    const char* name;
    bool regionSuppressed, productSuppressed;
    std::uint16_t firstValueColumn;
    std::vector<HandWrittenHeadingCell> cells;
};

const HeadingCase headingCases[] = {
    // A region's label stands in column 0, a product's in 1, a region's label spans its products and its total row.
    {"every label shown",
     false,
     false,
     2,
     {
         {0, 2640, 2600, 440, 6, 0, 6, 1, rowCell},    // the grand total, across both label columns
         {1300, 2200, 1300, 440, 5, 1, 5, 1, rowCell}, // North's total
         {0, 1760, 1300, 880, 4, 0, 5, 0, rowCell},    // North, over its Axle and its total
         {1300, 1760, 1300, 440, 4, 1, 4, 1, rowCell}, // North's Axle
         {1300, 1320, 1300, 440, 3, 1, 3, 1, rowCell}, // East's total
         {0, 440, 1300, 1320, 1, 0, 3, 0, rowCell},    // East, over its products and its total
         {1300, 880, 1300, 440, 2, 1, 2, 1, rowCell},  // East's Bolt
         {1300, 440, 1300, 440, 1, 1, 1, 1, rowCell},  // East's Axle
         {3700, 0, 1100, 440, 0, 3, 0, 3, columnCell}, // the grand total's column
         {2600, 0, 1100, 440, 0, 2, 0, 2, columnCell}, // the month
     }},
    // The innermost group shows its label whatever it asks, in a label column of its own: the same cells.
    {"the products' label suppressed",
     false,
     true,
     2,
     {
         {0, 2640, 2600, 440, 6, 0, 6, 1, rowCell},
         {1300, 2200, 1300, 440, 5, 1, 5, 1, rowCell},
         {0, 1760, 1300, 880, 4, 0, 5, 0, rowCell},
         {1300, 1760, 1300, 440, 4, 1, 4, 1, rowCell},
         {1300, 1320, 1300, 440, 3, 1, 3, 1, rowCell},
         {0, 440, 1300, 1320, 1, 0, 3, 0, rowCell},
         {1300, 880, 1300, 440, 2, 1, 2, 1, rowCell},
         {1300, 440, 1300, 440, 1, 1, 1, 1, rowCell},
         {3700, 0, 1100, 440, 0, 3, 0, 3, columnCell},
         {2600, 0, 1100, 440, 0, 2, 0, 2, columnCell},
     }},
    // No region labels and no column for them: the products' column is column 0, and the totals stand in it. The
    // labels stand against the values, and the room that the design keeps for the regions' labels stays empty.
    {"the regions' label suppressed",
     true,
     false,
     1,
     {
         {1300, 2640, 1300, 440, 6, 0, 6, 0, rowCell}, // the grand total
         {1300, 2200, 1300, 440, 5, 0, 5, 0, rowCell}, // North's total
         {1300, 1760, 1300, 440, 4, 0, 4, 0, rowCell}, // North's Axle
         {1300, 1320, 1300, 440, 3, 0, 3, 0, rowCell}, // East's total
         {1300, 880, 1300, 440, 2, 0, 2, 0, rowCell},  // East's Bolt
         {1300, 440, 1300, 440, 1, 0, 1, 0, rowCell},  // East's Axle
         {3700, 0, 1100, 440, 0, 2, 0, 2, columnCell}, // the grand total's column
         {2600, 0, 1100, 440, 0, 1, 0, 1, columnCell}, // the month
     }},
};

TEST_F(FormattedCrossTabDrawTest, HeadingRecordsSpanTheirGroupsRowsAndGoFromTheLastRowUpAsWrittenOutByHand)
{
    addProducts();
    for (const auto& [name, item, cents] :
         {std::tuple{L"East", L"Axle", 100}, {L"East", L"Bolt", 200}, {L"North", L"Axle", 300}}) {
        Record& record = records.emplace_back();
        record.values[&region].setText(name);
        record.values[&product].setText(item);
        record.values[&when].set(dateToDayNumber(2025, 1, 3));
        record.values[&amount].set(static_cast<double>(cents));
    }
    total();
    for (const HeadingCase& test : headingCases) {
        SCOPED_TRACE(test.name);
        object.getRowGroup(0)->crossTabCondition().groupOptions().setSuppressLabelInGrid(test.regionSuppressed);
        object.getRowGroup(1)->crossTabCondition().groupOptions().setSuppressLabelInGrid(test.productSuppressed);
        const auto formatted = format(plentyOfRoom);
        ASSERT_EQ(formatted->firstValueRow(), 1);
        ASSERT_EQ(formatted->firstValueColumn(), test.firstValueColumn);
        ASSERT_EQ(formatted->rows().size(), 6u);
        ASSERT_EQ(formatted->columns().size(), 2u);

        const TwipsPoint corner = formatted->getOrigin();
        PageBytes expected;
        for (const HandWrittenHeadingCell& cell : test.cells)
            expected.record(EpfTag::gridHeadingCell,
                            {P::cL(corner.x + cell.x), P::cL(corner.y + cell.y), P::cL(cell.width), P::cL(cell.height),
                             P::dword(0xFFFFFFFF), P::cW(cell.firstRow), P::cW(cell.firstColumn), P::cW(cell.lastRow),
                             P::cW(cell.lastColumn), P::byte(cell.flags)},
                            2);

        // The heading cells' records as the page holds them, byte for byte.
        const std::vector<std::byte> page = pageRecords(*formatted);
        EpfRecordReader reader(page);
        EpfRecord record;
        std::vector<std::uint8_t> headings;
        for (std::size_t from = reader.position(); reader.next(record); from = reader.position())
            if (static_cast<EpfTag>(record.tag) == EpfTag::gridHeadingCell)
                for (std::size_t at = from; at < reader.position(); ++at)
                    headings.push_back(std::to_integer<std::uint8_t>(page[at]));
        EXPECT_FALSE(reader.failed());
        EXPECT_EQ(headings, expected.bytes);

        // A point in each cell finds that cell, in the order of the records.
        ASSERT_EQ(formatted->headingCells().size(), test.cells.size());
        for (std::size_t i = 0; i < test.cells.size(); ++i) {
            const HandWrittenHeadingCell& cell = test.cells[i];
            const TwipsPoint centre{corner.x + cell.x + cell.width / 2, corner.y + cell.y + cell.height / 2};
            EXPECT_EQ(formatted->findHeadingCellAt(centre), formatted->headingCells()[i].get()) << i;
        }
    }
}

// Three row groups, the outermost's label suppressed: its level takes no label column, so the products' labels stand
// in column 0 and the months' in column 1, the values from column 2.
TEST_F(FormattedCrossTabDrawTest, ALevelWhoseLabelIsSuppressedTakesNoLabelColumnFromTheLevelsInsideIt)
{
    addProducts();
    ASSERT_OK(object.addRowGroup(RDGroupOptions(&when, static_cast<GroupCondition>(Period::month))));
    crossTab.rows = {regionGroup(), productGroup(), monthGroup()};
    giveObjectsTheirSizes();
    object.getRowGroup(0)->crossTabCondition().groupOptions().setSuppressLabelInGrid(true);
    for (const auto& [name, item] : {std::pair{L"East", L"Axle"}, {L"East", L"Bolt"}, {L"North", L"Axle"}})
        addProductSale(name, item);
    total();
    const auto formatted = format(plentyOfRoom);
    EXPECT_EQ(formatted->firstValueColumn(), 2);
    // By level, the columns of its value labels, and of the total labels of the level outside it.
    std::map<std::size_t, std::set<std::pair<int, int>>> valueColumns;
    std::map<std::size_t, std::set<std::pair<int, int>>> totalColumns;
    for (const auto& cell : formatted->headingCells()) {
        if (!cell->isRowHeading())
            continue;
        auto& columns = cell->getKind() == PFGridHeadingKind::total ? totalColumns : valueColumns;
        columns[cell->getHeading()->getLevel()].insert({cell->firstColumn, cell->lastColumn});
    }
    using Spans = std::set<std::pair<int, int>>;
    EXPECT_EQ(valueColumns, (std::map<std::size_t, Spans>{{2, {{0, 0}}}, {3, {{1, 1}}}}));
    // The grand total and the regions' totals across both label columns, the products' over the months' column.
    EXPECT_EQ(totalColumns, (std::map<std::size_t, Spans>{{0, {{0, 1}}}, {1, {{0, 1}}}, {2, {{1, 1}}}}));
}

TEST_F(FormattedCrossTabDrawTest, ACellsVisibilityFormulaSeesTheCellsOwnValue)
{
    // East's sums: 500 cents in January, 30 in February; the cell object is hidden where its value is below 100
    // cents (a figure of 1, figures being held in hundredths).
    for (const auto& [name, month, cents] : {std::tuple{"East", 1, 500}, {"East", 2, 30}, {"North", 1, 20}})
        addSale(name, month, cents);
    total();
    RDReportObject& figure = *object.findCellFor(1, 1)->getFieldObject(0);
    constexpr FormatPropertyId suppress = FormatPropertyId::objectVisibility;
    figure.setConditionFormula(&createFormattingFormula(*figure.getFieldManager(), L"CurrentFieldValue < 1",
                                                        getFormatPropertyTemplate(suppress), suppress, &figure,
                                                        figure.getFieldDefinition()),
                               suppress);
    const auto formatted = format(plentyOfRoom);
    std::size_t judged = 0;
    for (const auto& cell : formatted->valueCells()) {
        const auto& objects = cell->objects();
        if (objects.empty() || !objects.front() || &objects.front()->getReportObject() != &figure)
            continue;
        const std::string sum = sqlSum(cell->getGridRow(), cell->getGridColumn());
        const bool low = sum != "NULL" && std::stod(sum) < 100;
        EXPECT_EQ(objects.front()->isVisible(), !low) << "a sum of " << sum;
        ++judged;
    }
    EXPECT_GE(judged, 4u);
}

TEST_F(FormattedCrossTabDrawTest, ColumnLabelFillsReachUnderASeparatorThatTheyDoNotDraw)
{
    makeSales(80, printedSeed());
    total();
    RDGridStyle& style = *object.getStyle();
    style.setShowGridLines(true);
    // The cells' vertical lines are 60 twips wide; the column labels' lines on the same strokes are off, and keep
    // the width.
    style.lines().setLineDrawn(cellVertical, true);
    style.lines().setLineWidth(cellVertical, 60);
    style.lines().setLineDrawn(columnLabelVertical, false);
    object.recalcLayout();
    ASSERT_EQ(object.getLineWidth(columnLabelVertical), 60);
    object.getColumn(1)->setBackgroundColour(RGB(0, 0, 255));
    const auto formatted = format(plentyOfRoom);
    ASSERT_GE(formatted->columns().size(), 3u);
    const DrawnGrid drawn(*formatted, 1600, 700);
    const PFGridStrip& second = *formatted->columns()[1];
    // Halfway into the line's room left of the second column, halfway down the month labels.
    const Twips y = second.y - object.getLineWidth(columnLabelBottom) - 120;
    EXPECT_EQ(drawn.pixel(second.x - 30, y), RGB(0, 0, 255));
}

TEST_F(FormattedCrossTabDrawTest, TheGrandTotalsColoursShowOverTheStripsThatCrossThem)
{
    makeSales(80, printedSeed());
    constexpr COLORREF totalRow = RGB(255, 0, 0), totalColumn = RGB(0, 160, 0), month = RGB(0, 0, 255),
                       region = RGB(255, 255, 0);
    object.setColumnGrandTotalColor(totalRow);
    object.setRowGrandTotalColor(totalColumn);
    object.getColumn(1)->setBackgroundColour(month);
    object.getRow(1)->setBackgroundColour(region);
    for (const bool totalsFirst : {false, true}) {
        SCOPED_TRACE(totalsFirst ? "totals first" : "totals last");
        const auto formatted = formatTotalsFirst(totalsFirst, totalsFirst);
        const auto& rows = formatted->rows();
        const auto& columns = formatted->columns();
        ASSERT_GE(rows.size(), 3u);
        ASSERT_GE(columns.size(), 3u);
        const PFGridStrip& totalRowStrip = totalsFirst ? *rows.front() : *rows.back();
        const PFGridStrip& totalColumnStrip = totalsFirst ? *columns.front() : *columns.back();
        ASSERT_EQ(totalRowStrip.getGroup(), object.getRow(0));
        ASSERT_EQ(totalColumnStrip.getGroup(), object.getColumn(0));
        const PFGridStrip& aMonth = *columns[1];
        const PFGridStrip& aRegion = *rows[1];
        ASSERT_EQ(aMonth.getGroup(), object.getColumn(1));
        ASSERT_EQ(aRegion.getGroup(), object.getRow(1));

        const DrawnGrid drawn(*formatted, 2400, 1600);
        // Near the crossing's top left corner, clear of the figures, which stand at the right.
        const auto nearCorner = [&](const PFGridStrip& row, const PFGridStrip& column) {
            return drawn.pixel(column.x + 30, row.y + 30);
        };
        EXPECT_EQ(nearCorner(totalRowStrip, aMonth), totalRow) << "the total row over a coloured month";
        EXPECT_EQ(nearCorner(aRegion, totalColumnStrip), totalColumn) << "the total column over a coloured region";
        // Where both grand totals meet, the column fills last; elsewhere a column covers a row as before.
        EXPECT_EQ(nearCorner(totalRowStrip, totalColumnStrip), totalColumn);
        EXPECT_EQ(nearCorner(aRegion, aMonth), month);
    }
}

TEST_F(FormattedCrossTabDrawTest, ADashedGrandTotalSeparatorLiesOverTheCellLineOnAWhiteUnderlay)
{
    makeSales(80, printedSeed());
    total();
    RDGridStyle& style = *object.getStyle();
    style.setShowGridLines(true);
    style.lines().setLineDrawn(cellVertical, true);
    style.lines().setLineWidth(cellVertical, 0);
    style.lines().setLineColour(cellVertical, RGB(0, 0, 0));
    style.lines().setLineDrawn(grandTotalCellVertical, true);
    style.lines().setLineStyle(grandTotalCellVertical, GridLineStyle::dashed);
    style.lines().setLineColour(grandTotalCellVertical, RGB(255, 0, 0));
    object.crossTabStyle().values().grandTotalLines[0] = true;
    object.recalcLayout();
    const auto formatted = format(plentyOfRoom);
    ASSERT_GE(formatted->columns().size(), 2u);
    const DrawnGrid drawn(*formatted, 1600, 900);

    // Down the stroke left of the grand total column: the separator's dashes and the white between them, never the
    // black cell line below.
    const PFGridStrip& total = *formatted->columns().back();
    const POINT top = drawn.map(total.x, total.y);
    const POINT bottom = drawn.map(total.x, total.y + total.height);
    std::size_t red = 0, black = 0;
    for (LONG y = top.y + 1; y < bottom.y; ++y) {
        const COLORREF pixel = drawn.canvas.at({top.x, y});
        red += pixel == RGB(255, 0, 0);
        black += pixel == RGB(0, 0, 0);
    }
    EXPECT_GT(red, 0u);
    EXPECT_EQ(black, 0u);
}

TEST_F(FormattedCrossTabDrawTest, ASearchStepsThroughEveryMatchOfEachLabelBothWays)
{
    for (const auto& [name, month, cents] : {std::tuple{"East by East", 1, 500}, {"Eastwood", 2, 30}})
        addSale(name, month, cents);
    total();
    const auto formatted = format(plentyOfRoom);
    const auto textOf = [](const PFFormattedReportObject* object) {
        const auto* field = dynamic_cast<const PFFormattedFieldObject*>(object);
        return field ? field->getText() : std::wstring();
    };
    // Forward from the start, just past each match as the page's search goes on: both of the first label's, then
    // the second's.
    std::vector<std::pair<std::wstring, std::int32_t>> met;
    for (std::int32_t position = 0; formatted->findText(L"East", position, true, 0, 0); ++position)
        met.emplace_back(textOf(formatted->getSearchObject()), formatted->getSearchPosition());
    const std::vector<std::pair<std::wstring, std::int32_t>> expected = {
        {L"East by East", 0}, {L"East by East", 8}, {L"Eastwood", 0}};
    EXPECT_EQ(met, expected);
    // Back from the end, the same three the other way.
    std::vector<std::pair<std::wstring, std::int32_t>> back;
    for (std::int32_t position = PFFormattedReportObject::searchFromEnd;
         formatted->findText(L"East", position, false, 0, 0);)
        back.emplace_back(textOf(formatted->getSearchObject()), formatted->getSearchPosition());
    EXPECT_EQ(back, (std::vector<std::pair<std::wstring, std::int32_t>>(expected.rbegin(), expected.rend())));
}

TEST(GridPieceClip, AClipBoxWidensByTheWidestLineAndSaturatesAtTheEnds)
{
    const TwipsRect box = widenedClip({100, 200, 300, 400}, widestGridLine);
    EXPECT_EQ(box, (TwipsRect{100 - 360, 200 - 360, 300 + 360, 400 + 360}));
    constexpr Twips most = std::numeric_limits<Twips>::max(), least = std::numeric_limits<Twips>::min();
    EXPECT_EQ(widenedClip({least + 5, least, most - 5, most}, widestGridLine), (TwipsRect{least, least, most, most}));
}

} // namespace
} // namespace zentyr::test
