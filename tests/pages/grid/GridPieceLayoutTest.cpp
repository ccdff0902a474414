// Which rows and columns a page shows of a grid, worked out by hand from the room, the sizes and the line widths.
#include "pages/grid/PFGridPieceLayout.h"

#include <gtest/gtest.h>

#include <optional>

namespace zentyr::test {
namespace {

std::vector<PFGridAxisEntry> sizes(std::size_t count, Twips size)
{
    return std::vector<PFGridAxisEntry>(count, PFGridAxisEntry{size, false});
}

// Five columns of 2000 right of row labels 1500 wide, from x 1000 of a page 10000 wide; two rows of 300 below column
// labels 300 high, from y 500; lines between cells 10 wide, borders 20.
PFGridPieceRequest wideGrid()
{
    PFGridPieceRequest request;
    request.columns = sizes(5, 2000);
    request.rows = sizes(2, 300);
    request.rowLabelsWidth = 1500;
    request.columnLabelsHeight = 300;
    request.left = 1000;
    request.top = request.pieceTop = 500;
    request.bottomLimit = 100000;
    request.printableWidth = 10000;
    request.cellVertical = request.cellHorizontal = 10;
    request.cellBottom = request.cellRight = 20;
    return request;
}

TEST(GridPieceLayout, AGridWiderThanThePageGoesOnInAPieceOnTheNextHorizontalPage)
{
    const std::vector<PFGridPiece> pieces = layOutGridPieces(wideGrid(), false);
    ASSERT_EQ(pieces.size(), 2u);
    // 2500 + 3 × 2010 = 8530, and the fourth column's 2000 with a border of 20 would reach 10550.
    EXPECT_EQ(pieces[0].columns, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(pieces[0].stopColumn, 3u);
    EXPECT_EQ(pieces[0].reservedWidth, 10000 - 8540);
    EXPECT_EQ(pieces[0].rows, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(pieces[0].totalHeight, 300 + 2 * 310 + 10);
    // The second piece starts 60 past the page width, without row labels.
    EXPECT_EQ(pieces[1].left, 10060);
    EXPECT_EQ(pieces[1].horizontalPage, 2);
    EXPECT_EQ(pieces[1].columns, (std::vector<std::size_t>{3, 4}));
    EXPECT_FALSE(pieces[1].stopColumn);
    EXPECT_EQ(pieces[1].totalWidth, 2 * 2010 + 10);
    // The first reaches over the gap and the second piece: to the second's right edge.
    EXPECT_EQ(pieces[0].left + pieces[0].totalWidth, pieces[1].left + pieces[1].totalWidth);
    EXPECT_EQ(pieces[0].totalWidth, 1500 + 3 * 2010 + 10 + 1460 + 60 + 4030);

    const std::vector<PFGridPiece> repeated = layOutGridPieces(wideGrid(), true);
    ASSERT_EQ(repeated.size(), 2u);
    EXPECT_EQ(repeated[1].totalWidth, 1500 + 2 * 2010 + 10) << "the row labels again";
}

// The pieces across share the first piece's top, room and rows: whatever the page's width, the labels' width and the
// room below, each next piece lays out as the first did, shows the same rows, and the pieces show every column once.
TEST(GridPieceLayout, EveryNextPieceFitsWhereTheFirstDoesEvenWithRepeatedLabelsWiderThanThePage)
{
    std::size_t cases = 0, severalPieces = 0;
    for (const Twips printable : {1000, 1500, 1501, 2000, 2530, 4000})
        for (const Twips bottomLimit : {790, 799, 800, 1109, 1110, 1129, 1130, 1419, 1420, 5000})
            for (const std::size_t startRow : {0u, 1u, 3u, 4u})
                for (const bool repeat : {false, true})
                    for (const bool firstRowHidden : {false, true}) {
                        PFGridPieceRequest request = wideGrid();
                        request.rowLabelsWidth = 1500; // wider than the narrowest pages
                        request.rows = sizes(4, 300);
                        request.rows[0].hidden = firstRowHidden;
                        request.columns[2].hidden = true;
                        request.printableWidth = printable;
                        request.bottomLimit = bottomLimit;
                        request.startRow = startRow;
                        request.left = 0;
                        const std::vector<PFGridPiece> pieces = layOutGridPieces(request, repeat);
                        ++cases;
                        if (pieces.front().outcome != PFGridPieceOutcome::laidOut) {
                            EXPECT_EQ(pieces.size(), 1u);
                            continue;
                        }
                        severalPieces += pieces.size() > 1;
                        std::vector<std::size_t> shown;
                        for (std::size_t at = 0; at < pieces.size(); ++at) {
                            const PFGridPiece& piece = pieces[at];
                            SCOPED_TRACE(testing::Message()
                                         << "page " << printable << ", bottom " << bottomLimit << ", start row "
                                         << startRow << ", repeat " << repeat << ", piece " << at);
                            EXPECT_EQ(piece.outcome, PFGridPieceOutcome::laidOut);
                            EXPECT_EQ(piece.stopColumn.has_value(), at + 1 < pieces.size());
                            EXPECT_EQ(piece.rows, pieces.front().rows);
                            EXPECT_FALSE(piece.columns.empty());
                            if (at > 0)
                                EXPECT_EQ(piece.columns.front(), *pieces[at - 1].stopColumn);
                            shown.insert(shown.end(), piece.columns.begin(), piece.columns.end());
                        }
                        EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 3, 4}));
                    }
    EXPECT_EQ(cases, 6u * 10 * 4 * 2 * 2);
    EXPECT_GT(severalPieces, cases / 2) << "the cases reach the pieces across";
}

TEST(GridPieceLayout, WithoutKeepingColumnsTogetherNothingIsCutAcross)
{
    PFGridPieceRequest request = wideGrid();
    request.keepColumnsTogether = false;
    const std::vector<PFGridPiece> pieces = layOutGridPieces(request, false);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].columns.size(), 5u);
    EXPECT_EQ(pieces[0].totalWidth, 1500 + 5 * 2010 + 10);
}

TEST(GridPieceLayout, AColumnThatReachesThePagesEdgeWithItsBorderStartsANewPiece)
{
    PFGridPieceRequest request;
    request.rows = sizes(1, 300);
    request.bottomLimit = 10000;
    request.printableWidth = 5000;
    request.cellVertical = request.cellRight = request.cellBottom = 20;
    // After the first column the edge stands at 120: 120 + 20 + 4859 stays below 5000; 4860 reaches it.
    request.columns = {{100, false}, {4859, false}};
    EXPECT_FALSE(layOutGridPiece(request).stopColumn);
    request.columns = {{100, false}, {4860, false}};
    EXPECT_EQ(layOutGridPiece(request).stopColumn, 1u);
    // A first column that reaches the edge is placed on its own piece all the same, which reaches into the next page.
    request.columns = {{4980, false}, {100, false}};
    const PFGridPiece alone = layOutGridPiece(request);
    EXPECT_EQ(alone.columns, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(alone.horizontalPage, 2);
}

TEST(GridPieceLayout, AColumnWiderThanAPageIsPlacedAndThePieceReachesOverThePagesItCovers)
{
    PFGridPieceRequest request;
    request.rows = sizes(1, 300);
    request.bottomLimit = 10000;
    request.cellBottom = 20;
    request.printableWidth = 5000;
    request.left = 1000;
    request.columns = {{12000, false}, {1000, false}};
    const PFGridPiece piece = layOutGridPiece(request);
    EXPECT_EQ(piece.columns, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(piece.horizontalPage, 3);
    EXPECT_FALSE(piece.stopColumn);
}

TEST(GridPieceLayout, RowsThatDoNotFitAboveTheBottomGoToTheNextPageFromTheFirstOfThem)
{
    PFGridPieceRequest request = wideGrid();
    request.columns = sizes(2, 1000);
    request.rows = sizes(4, 300);
    request.cellBottom = 0; // without a bottom border 20 twips stay free
    request.bottomLimit = 1500;
    // 500 + 300 + 10 + 300 = 1110 and 500 + 610 + 10 + 300 = 1420 fit below 1480; 1730 does not.
    PFGridPiece piece = layOutGridPiece(request);
    EXPECT_EQ(piece.rows, (std::vector<std::size_t>{0, 1}));
    ASSERT_TRUE(piece.nextPage);
    EXPECT_EQ(piece.nextPage->startRow, 2u);
    EXPECT_EQ(piece.nextPage->startColumn, 0u);
    EXPECT_EQ(piece.totalHeight, 300 + 2 * 310 - 10);
    EXPECT_EQ(piece.columns.size(), 2u) << "every column shows the same rows";

    request.rows[1].hidden = true;
    piece = layOutGridPiece(request);
    EXPECT_EQ(piece.rows, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(piece.nextPage->startRow, 3u);

    // The next page starts from its state, past hidden rows; with only hidden rows left it stays where it is.
    request.startRow = 1;
    EXPECT_EQ(layOutGridPiece(request).rows.front(), 2u);
    request.rows = {{300, false}, {300, true}};
    request.columns = {{1000, true}, {1000, false}};
    request.startRow = 1;
    piece = layOutGridPiece(request);
    EXPECT_TRUE(piece.rows.empty());
    EXPECT_EQ(piece.columns, std::vector<std::size_t>{1});
}

TEST(GridPieceLayout, AGridThatCannotFitAnywhereFailsAndOneThatFitsLowerWaits)
{
    PFGridPieceRequest request = wideGrid();
    request.bottomLimit = 800; // 500 + 300 of headings reach it
    EXPECT_EQ(layOutGridPiece(request).outcome, PFGridPieceOutcome::headingsDoNotFit);
    request.top = request.pieceTop = 0;
    request.bottomLimit = 300;
    request.mustFit = true;
    EXPECT_EQ(layOutGridPiece(request).outcome, PFGridPieceOutcome::failed);

    // The headings fit, the first row does not.
    request = wideGrid();
    request.bottomLimit = 1000;
    request.rows = sizes(1, 400);
    EXPECT_EQ(layOutGridPiece(request).outcome, PFGridPieceOutcome::failed);
    request.pieceTop = 200; // a heading above the grid
    const PFGridPiece waiting = layOutGridPiece(request);
    EXPECT_EQ(waiting.outcome, PFGridPieceOutcome::nothingFits);
    EXPECT_EQ(waiting.totalWidth, 0);
    EXPECT_EQ(waiting.totalHeight, 0);
    ASSERT_TRUE(waiting.nextPage);
    EXPECT_EQ(waiting.nextPage->startRow, 0u);
}

TEST(GridPieceLayout, APieceStandsAtItsDesignPlaceBesideAPreviousGridOrPastThePagesBeforeIt)
{
    PFGridPiecePlaceRequest request;
    request.printableWidth = 10000;
    request.designX = 1000;
    request.designY = 700;
    EXPECT_EQ(gridPiecePosition(request), (TwipsPoint{1000, 700}));
    request.carriedHeight = 200;
    EXPECT_EQ(gridPiecePosition(request), (TwipsPoint{1000, 500})) << "less what the previous page showed";
    request.continued = true;
    EXPECT_EQ(gridPiecePosition(request), (TwipsPoint{1000, 0}));
    request.horizontalPage = 3;
    EXPECT_EQ(gridPiecePosition(request).x, 20060);
    // 300 right of a grid designed at 200 and 500 wide, which grew to 2500 from x 200.
    request.previous = PFGridPiecePlaceRequest::PreviousGrid{200, 2500, 200, 500};
    EXPECT_EQ(gridPiecePosition(request).x, 200 + 2500 + 300);
}

TEST(GridPieceLayout, AnEmptyGridIsABoxWhenShownAndItsDesignWhenNot)
{
    EXPECT_EQ(emptyGridSize(true, {3000, 900}, false, 0), (TwipsPoint{1500, 400}));
    EXPECT_EQ(emptyGridSize(false, {3000, 900}, false, 0), (TwipsPoint{3000, 900}));
    EXPECT_EQ(emptyGridSize(false, {3000, 900}, true, 250), (TwipsPoint{3000, 650}));
}

TEST(GridPieceLayout, ThePageBottomKeepsTheRowsThatFitBelowTheColumnLabels)
{
    PFGridSplitRequest request;
    request.pageBottom = 2000;
    request.pieceY = 500;
    request.totalHeight = 1400;
    request.columnLabelsHeight = 300;
    request.firstCellHeight = 310;
    EXPECT_TRUE(splitGridAtPageBottom(request).fits);
    EXPECT_FALSE(splitGridAtPageBottom(request).rowsKept) << "its bottom is above the page's";
    request.totalHeight = 2400;
    // (2000 - 500 - 300) / 310 = 3.87: three rows stay.
    PFGridSplit split = splitGridAtPageBottom(request);
    EXPECT_TRUE(split.fits);
    EXPECT_EQ(split.rowsKept, 3u);
    request.carriedHeight = 100;
    EXPECT_EQ(splitGridAtPageBottom(request).rowsKept, 4u);
    request.carriedHeight = 0;
    request.pageBottom = 1000; // 500 + 300 leaves room for no row of 310
    EXPECT_FALSE(splitGridAtPageBottom(request).fits);
    request.pageBottom = 700; // nor for the column labels
    EXPECT_FALSE(splitGridAtPageBottom(request).fits);
}

TEST(GridPieceLayout, ACancelStopsTheWalkWithWhatItPlaced)
{
    // Polled before each column and each row of the first column: column 0, its rows 0 and 1, then column 1.
    const struct
    {
        std::optional<int> pollsAnswered; ///< none: never cancelled
        std::vector<std::size_t> columns, rows;
    } cases[] = {
        {0, {}, {}},
        {2, {0}, {0}},
        {3, {0}, {0, 1}},
        {std::nullopt, {0, 1, 2}, {0, 1}},
    };
    for (const auto& each : cases) {
        PFGridPieceRequest request = wideGrid();
        int polls = 0;
        request.cancelled = [&] { return each.pollsAnswered && ++polls > *each.pollsAnswered; };
        const PFGridPiece piece = layOutGridPiece(request);
        const int answered = each.pollsAnswered.value_or(-1);
        EXPECT_EQ(piece.columns, each.columns) << answered;
        EXPECT_EQ(piece.rows, each.rows) << answered;
        EXPECT_EQ(piece.cancelled, each.pollsAnswered.has_value()) << answered;
    }
}

} // namespace
} // namespace zentyr::test
