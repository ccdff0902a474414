// PFGridPieceLayout decides which rows and columns of a grid one page shows: the columns from a start column that fit
// within the printable width (a grid wider than that is cut into horizontal pieces, each on a page of its own, side
// by side in page coordinates), and the rows from a start row that fit above the bottom of the room left on the page
// (the rest go to the next page, which starts from the first row that did not fit). The formatted grid hands it the
// sizes of its row and column strips and the widths of its cell lines, and builds its strips and cells from the
// answer; it depends on nothing else, so that the rules are written down once.
//
//     PFGridPieceRequest request = ...;                        // from the grid object, the page and the state
//     const std::vector<PFGridPiece> pieces = layOutGridPieces(request, repeatRowLabels);
//     if (pieces.front().outcome == PFGridPieceOutcome::failed) ...      // 31568 with no cause
//
// Lengths are twips. Places across are in page coordinates, so that the printable width's multiples bound the pieces.
#pragma once

#include "support/drawing/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zentyr {

/// A column's width or a row's height, and whether the grid leaves it out.
struct PFGridAxisEntry
{
    Twips size = 0;
    bool hidden = false;
};

struct PFGridPieceRequest
{
    std::vector<PFGridAxisEntry> columns;
    std::vector<PFGridAxisEntry> rows;
    Twips rowLabelsWidth = 0; ///< 0 on a piece that does not draw the row labels
    Twips columnLabelsHeight = 0;
    Twips left = 0;     ///< where the piece's grid starts across, in page coordinates
    Twips top = 0;      ///< and down, in the section
    Twips pieceTop = 0; ///< the piece's own top: a first row that cannot fit below headings there fits nowhere
    Twips bottomLimit = 0;
    Twips printableWidth = 0;
    std::uint16_t horizontalPage = 1;
    std::size_t startColumn = 0;
    std::size_t startRow = 0;
    bool keepColumnsTogether = true;
    /// The caller cannot move the grid to another page: headings that do not fit at the top fail.
    bool mustFit = false;
    // The widths of the cell lines, 0 where not drawn.
    Twips cellVertical = 0;
    Twips cellHorizontal = 0;
    Twips cellBottom = 0;
    Twips cellRight = 0;
    /// Asked before each column and each row that decides the rows: true when the user cancels, and the walk stops
    /// with what it placed. None: the walk runs to its end.
    std::function<bool()> cancelled;
};

enum class PFGridPieceOutcome {
    laidOut,
    /// The column headings do not fit in the room left: the grid has no size and goes to the next page.
    headingsDoNotFit,
    /// Not even the first row fits below a heading above the grid: the grid has no size and goes on next page.
    nothingFits,
    /// The grid cannot fit on any page: 31568 "Error formatting Cross-Tab Object." with no cause.
    failed,
};

/// Where the next page starts: its first row, and the column that the row was first walked in.
struct PFGridNextPage
{
    std::size_t startRow = 0;
    std::size_t startColumn = 0;
};

struct PFGridPiece
{
    PFGridPieceOutcome outcome = PFGridPieceOutcome::laidOut;
    std::vector<std::size_t> columns; ///< placed, left to right
    std::vector<std::size_t> rows;    ///< placed, top to bottom
    Twips totalWidth = 0; ///< with borders; the first piece of several also takes the room up to the next ones
    Twips totalHeight = 0;
    Twips left = 0; ///< where the piece starts across, in page coordinates
    /// The horizontal page of the piece's right edge: past its own when a column wider than a page was placed.
    std::uint16_t horizontalPage = 1;
    /// The first column that the next horizontal piece shows, when the columns go on past this piece.
    std::optional<std::size_t> stopColumn;
    /// The room left between this piece's right border and the end of its horizontal page.
    Twips reservedWidth = 0;
    /// Rows that did not fit: where the next page starts.
    std::optional<PFGridNextPage> nextPage;
    /// The user cancelled during the walk: the rows and columns placed so far stand, and no headings are built.
    bool cancelled = false;
};

/// One piece, from the request's start column on the request's horizontal page.
PFGridPiece layOutGridPiece(const PFGridPieceRequest& request);

/// The room between two horizontal pieces: each next piece starts this far past a multiple of the printable width.
inline constexpr Twips gridPieceGap = 60;

/// Every horizontal piece of the page: the first from the request, each next one from the stop column of the one
/// before, on the next horizontal page, with the row labels again only when the style repeats them. Every piece but
/// the last has a stop column: a next piece fits wherever the first one does.
std::vector<PFGridPiece> layOutGridPieces(const PFGridPieceRequest& request, bool repeatRowLabels);

/// Where a piece stands in its section.
struct PFGridPiecePlaceRequest
{
    std::uint16_t horizontalPage = 1;
    Twips printableWidth = 0;
    Twips designX = 0, designY = 0; ///< the report object's
    bool continued = false;         ///< the grid goes on from the previous page
    Twips carriedHeight = 0;        ///< what the previous page showed of it, when it has a state from there
    /// The last grid formatted on this line of the section, when the section keeps objects where they stand beside a
    /// grid that grows and this is a first piece: its x, its total width, and its design x and width.
    struct PreviousGrid
    {
        Twips x = 0, totalWidth = 0, designX = 0, designWidth = 0;
    };
    std::optional<PreviousGrid> previous;
};

/// The piece's x and y: beside a previous grid it keeps its design distance from that grid's right edge; a next
/// horizontal piece starts past the previous pages' widths; a continued grid starts at the top of the section.
TwipsPoint gridPiecePosition(const PFGridPiecePlaceRequest& request);

/// The size of a grid with no rows or no columns: a box of 1500 by 400 twips when it is shown, else its design size;
/// a continued one less what the previous page showed.
TwipsPoint emptyGridSize(bool shown, TwipsPoint designSize, bool continued, Twips carriedHeight);

/// What the page's bottom cuts of a laid-out grid.
struct PFGridSplitRequest
{
    Twips pageBottom = 0; ///< in the section
    Twips pieceY = 0;
    Twips gridOffsetY = 0;
    Twips totalHeight = 0;
    Twips columnLabelsHeight = 0;
    Twips carriedHeight = 0;   ///< what an incoming state says the previous page showed
    Twips firstCellHeight = 0; ///< of the first value cell: every row is taken to be as high
};

struct PFGridSplit
{
    bool fits = true;
    /// The rows that stay on this page, the others going to the next page; none when nothing is cut.
    std::optional<std::size_t> rowsKept;
};

PFGridSplit splitGridAtPageBottom(const PFGridSplitRequest& request);

} // namespace zentyr
