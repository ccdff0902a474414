#include "pages/grid/PFGridPieceLayout.h"

#include <algorithm>

namespace zentyr {
namespace {

// Without a bottom border the rows keep this much room free above the bottom of the page.
constexpr Twips bottomSlack = 20;

/// The first entry from `start` that is shown; `start` itself when every one from there is hidden.
std::size_t firstShown(const std::vector<PFGridAxisEntry>& entries, std::size_t start)
{
    for (std::size_t at = start; at < entries.size(); ++at)
        if (!entries[at].hidden)
            return at;
    return start;
}

} // namespace

PFGridPiece layOutGridPiece(const PFGridPieceRequest& request)
{
    PFGridPiece piece;
    piece.left = request.left;
    piece.horizontalPage = request.horizontalPage;
    if (request.top + request.columnLabelsHeight >= request.bottomLimit) {
        piece.outcome =
            request.mustFit && request.top == 0 ? PFGridPieceOutcome::failed : PFGridPieceOutcome::headingsDoNotFit;
        return piece;
    }
    piece.totalWidth = request.rowLabelsWidth;
    piece.totalHeight = request.columnLabelsHeight;

    const Twips widestVertical = std::max(request.cellVertical, request.cellRight);
    const Twips widestHorizontal = std::max(request.cellHorizontal, request.cellBottom);
    const Twips slack = request.cellBottom == 0 ? bottomSlack : 0;
    const Twips printable = std::max<Twips>(request.printableWidth, 1);
    std::int64_t rightLimit = std::int64_t{request.horizontalPage} * printable;
    std::int64_t runningRight = std::int64_t{request.rowLabelsWidth} + request.left;
    bool placedSomething = false;
    bool firstColumn = true;
    std::size_t endRow = request.rows.size();
    const auto cancelled = [&] {
        if (!piece.cancelled && request.cancelled && request.cancelled())
            piece.cancelled = true;
        return piece.cancelled;
    };

    for (std::size_t column = firstShown(request.columns, request.startColumn); column < request.columns.size();
         ++column) {
        if (request.columns[column].hidden)
            continue;
        if (cancelled())
            break;
        const Twips width = request.columns[column].size;
        const Twips step = width + request.cellVertical;
        if (request.keepColumnsTogether && runningRight + widestVertical + width >= rightLimit) {
            if (placedSomething) {
                // The rest go on to the next horizontal piece; this one closes with its right border.
                piece.stopColumn = column;
                runningRight += request.cellRight - request.cellVertical;
                piece.reservedWidth = static_cast<Twips>(rightLimit - runningRight);
                break;
            }
            // A column wider than a page stands alone, and the piece reaches over the pages that it covers.
            while (rightLimit <= runningRight + step) {
                rightLimit += printable;
                ++piece.horizontalPage;
            }
        }
        runningRight += step;
        piece.totalWidth += step;
        placedSomething = true;

        // The first column decides which rows fit; every later one walks the same rows.
        bool firstRow = true;
        for (std::size_t row = firstShown(request.rows, request.startRow); row < endRow; ++row) {
            if (request.rows[row].hidden)
                continue;
            // The first column decides the rows; the later ones only walk them.
            if (firstColumn && cancelled())
                break;
            const Twips height = request.rows[row].size;
            const Twips needed = request.top + piece.totalHeight + (firstColumn ? widestHorizontal + height : 0);
            if (needed > request.bottomLimit - slack) {
                if (firstRow && firstColumn) {
                    piece.totalWidth = piece.totalHeight = 0;
                    piece.nextPage = PFGridNextPage{row, column};
                    piece.outcome =
                        request.top == request.pieceTop ? PFGridPieceOutcome::failed : PFGridPieceOutcome::nothingFits;
                    return piece;
                }
                endRow = row;
                piece.nextPage = PFGridNextPage{row, column};
                break;
            }
            if (firstColumn) {
                piece.rows.push_back(row);
                piece.totalHeight += height + request.cellHorizontal;
            }
            firstRow = false;
        }
        piece.columns.push_back(column);
        firstColumn = false;
    }
    // The last separators are the borders.
    piece.totalHeight += request.cellBottom - request.cellHorizontal;
    piece.totalWidth += request.cellRight - request.cellVertical;
    return piece;
}

std::vector<PFGridPiece> layOutGridPieces(const PFGridPieceRequest& request, bool repeatRowLabels)
{
    std::vector<PFGridPiece> pieces{layOutGridPiece(request)};
    PFGridPieceRequest next = request;
    // A next piece shares the first one's top, room, rows and column labels, and its first column is placed however
    // narrow its page is: so it lays out whenever the first one did, and every piece but the last names the next.
    while (pieces.back().outcome == PFGridPieceOutcome::laidOut && pieces.back().stopColumn) {
        next.startColumn = *pieces.back().stopColumn;
        next.horizontalPage = static_cast<std::uint16_t>(pieces.back().horizontalPage + 1);
        next.left = (next.horizontalPage - 1) * request.printableWidth + gridPieceGap;
        next.rowLabelsWidth = repeatRowLabels ? request.rowLabelsWidth : 0;
        pieces.push_back(layOutGridPiece(next));
    }
    // Each piece reaches over the room up to the next one and that one's own width.
    for (std::size_t at = pieces.size() - 1; at-- > 0;)
        pieces[at].totalWidth += pieces[at + 1].totalWidth + gridPieceGap + pieces[at].reservedWidth;
    return pieces;
}

TwipsPoint gridPiecePosition(const PFGridPiecePlaceRequest& request)
{
    TwipsPoint place{request.designX, request.continued ? 0 : request.designY - request.carriedHeight};
    if (request.previous) {
        const PFGridPiecePlaceRequest::PreviousGrid& previous = *request.previous;
        const double x = double(previous.x) + previous.totalWidth +
                         (double(request.designX) - previous.designX - previous.designWidth);
        place.x = static_cast<Twips>(x);
    } else if (request.horizontalPage > 1) {
        place.x = (request.horizontalPage - 1) * request.printableWidth + gridPieceGap;
    }
    return place;
}

TwipsPoint emptyGridSize(bool shown, TwipsPoint designSize, bool continued, Twips carriedHeight)
{
    constexpr TwipsPoint emptyBox{1500, 400};
    TwipsPoint size = shown ? emptyBox : designSize;
    if (continued)
        size.y -= carriedHeight;
    return size;
}

PFGridSplit splitGridAtPageBottom(const PFGridSplitRequest& request)
{
    if (request.gridOffsetY + request.totalHeight < request.pageBottom)
        return {};
    if (request.pieceY + request.gridOffsetY + request.columnLabelsHeight > request.pageBottom)
        return {false, std::nullopt};
    if (request.firstCellHeight <= 0)
        return {false, std::nullopt};
    const std::int64_t room = std::int64_t{request.pageBottom} - request.gridOffsetY - request.pieceY -
                              request.columnLabelsHeight + request.carriedHeight;
    const std::int64_t rows = room / request.firstCellHeight;
    if (rows <= 0)
        return {false, std::nullopt};
    return {true, static_cast<std::size_t>(rows)};
}

} // namespace zentyr
