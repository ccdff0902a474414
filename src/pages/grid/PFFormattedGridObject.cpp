/*
 * Lays a grid out on a page, cuts it at the page bottom, and draws, searches and writes the
 * result. format() runs formatPiece(), which fetches the value grid, decides the hidden rows and
 * columns, has layOutGridPieces() choose what fits, then fills the mesh, places its strips and
 * builds headings against them. Columns that do not fit across go to a further grid object in
 * m_continuation, so cutting, drawing and writing pass along that chain. Rows left for the next
 * page travel as a start row and column in the page start state.
 */
#include "pages/grid/PFFormattedGridObject.h"

#include "formats/object/RDAdornmentType.h"
#include "grids/DSGridCell.h"
#include "grids/DSObjectInstance.h"
#include "grids/ObjectInstanceKeyBuilder.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridStyle.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/grid/GridPageMessages.h"
#include "pages/grid/PFFormattedGridObjectState.h"
#include "pages/grid/PFGridCellContext.h"
#include "pages/grid/PFGridHeadingBuilder.h"
#include "pages/grid/PFGridLabelFormatter.h"
#include "pages/grid/PFGridPieceLayout.h"
#include "pages/grid/PFGridPiecePainter.h"
#include "pages/grid/PFGridPieceWriter.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <limits>

namespace zentyr {
namespace {

using enum GridLineKind;

// Without a bottom (right) border the grid keeps this much room below (right of) its cells.
constexpr Twips missingBorderRoom = 20;
// Where the page gives no printable width, nothing is cut across.
constexpr Twips unboundedWidth = std::numeric_limits<Twips>::max() / 4;

// Wraps the cause in the grid's own error. Status::ok is passed as the cause where the piece
// layout itself gives up and there is no earlier status to hand on.
Status gridFailure(Status cause)
{
    return reportError(GridPageError::formattingGrid, cause);
}

/// Whether the layout leaves a heading out, decided once a layout and kept on the heading with its reason: a grand
/// total that the grid suppresses, a level that the kind suppresses, or a row (column) that the kind finds empty.
template <typename LevelTest, typename EmptyTest>
bool decideHidden(DSGridHeading& heading, bool suppressGrandTotal, LevelTest levelSuppressed, EmptyTest empty)
{
    // The first call of a layout settles the answer and later calls read it back, so the tests do
    // not run again until resetLayout() makes the heading forget it.
    if (heading.isLayoutDecided())
        return heading.isLayoutHidden();
    // The order of the tests fixes which reason is kept: a suppressed grand total that is also
    // empty is recorded as grandTotal. The empty test comes last and runs only for a heading that
    // the other two let through.
    GridHeadingReason reason = GridHeadingReason::shown;
    if (suppressGrandTotal && heading.getLevel() == 0)
        reason = GridHeadingReason::grandTotal;
    else if (levelSuppressed(heading.getLevel()))
        reason = GridHeadingReason::subtotal;
    else if (empty())
        reason = GridHeadingReason::empty;
    heading.setLayoutDecision(reason != GridHeadingReason::shown, reason);
    return heading.isLayoutHidden();
}

} // namespace

PFFormattedGridObject::PFFormattedGridObject(const RDGridObject& grid, PFFormattedSection* section)
    : PFFormattedReportObject(grid, section), m_grid(grid)
{}

PFFormattedGridObject::~PFFormattedGridObject() = default;

// The heading's level is the index of its group. A level at or past the number of groups gives
// null, which the layout takes as a height of 0.
const RDGridGroup* PFFormattedGridObject::rowGroupOf(const DSGridHeading& heading) const
{
    return heading.getLevel() < m_grid.getRowCount() ? m_grid.getRow(heading.getLevel()) : nullptr;
}

const RDGridGroup* PFFormattedGridObject::columnGroupOf(const DSGridHeading& heading) const
{
    return heading.getLevel() < m_grid.getColumnCount() ? m_grid.getColumn(heading.getLevel()) : nullptr;
}

// Covers the pieces across that follow this one as well, so a grid placed after this one can keep
// its distance from the whole of it.
Twips PFFormattedGridObject::getTotalWidth() const
{
    return m_totalWidth;
}

// Formatting

Status PFFormattedGridObject::format(const PFFormatRequest& request, bool& dropped)
{
    dropped = false;
    // Set before any work, so the mark stands even when the layout fails or the grid is put off to
    // the next page.
    setFormattedMark(true);
    bool done = false;
    // The first piece starts at column 0 on horizontal page 1 and formats the pieces after it
    // itself.
    RETURN_IF_ERROR(formatPiece(request, done, 0, 1));
    // When done is set the grid was put off with a size of 0, and a design-sized grid already has
    // its size; neither may be overwritten with the totals below.
    if (done || m_designSized)
        return Status::ok;
    m_width = m_totalWidth;
    m_height = m_totalHeight;
    // Only a visible grid with cells gets the extra room. A total height of 1000 without a bottom
    // border becomes 1020, while an empty grid keeps the size that formatEmptyGrid() gave it.
    if (m_valueGrid && m_valueGrid->getRowCount() > 0 && m_valueGrid->getColumnCount() > 0 && isVisible()) {
        if (lineWidth(cellBottom) == 0)
            m_height += missingBorderRoom;
        if (lineWidth(cellRight) == 0)
            m_width += missingBorderRoom;
    }
    updateOuterRect();
    return Status::ok;
}

// The request's width wins, then the page's. Without either the width is a quarter of the largest
// Twips value, which leaves headroom for positions to be added to it without overflow.
Twips PFFormattedGridObject::printableWidth(const PFFormatRequest& request) const
{
    if (request.printableWidth > 0)
        return request.printableWidth;
    const PFFormattedSection* section = getSection();
    const PFFormattedPage* page = section ? section->getPage() : nullptr;
    const Twips width = page ? page->getPrintableSize().width : 0;
    return width > 0 ? width : unboundedWidth;
}

// The height that earlier pages already used up for this object, or 0 when no state was kept for
// it.
Twips PFFormattedGridObject::carriedHeight(const PFPageStartState* state) const
{
    const PFFormattedReportObjectState* own = state ? state->getObjectState(getReportObject()) : nullptr;
    return own ? own->getResumeOffset() : 0;
}

void PFFormattedGridObject::resetLayout()
{
    // The cells, strips and continuation of an earlier layout go first, so formatting the same
    // object again does not add to what it placed before.
    m_headingCells.clear();
    m_mesh.clear();
    m_continuation.reset();
    m_totalWidth = m_totalHeight = m_pieceWidth = 0;
    m_labelColumnLefts.clear();
    // Every layout decides afresh which rows and columns it leaves out, and notes the switches it decides under.
    if (m_valueGrid) {
        m_valueGrid->setLayoutSwitches(m_grid.getSuppressionSwitches());
        for (std::uint32_t row = 0; row < m_valueGrid->getRowCount(); ++row)
            m_valueGrid->getRow(row, true).forgetLayoutDecision();
        for (std::uint32_t column = 0; column < m_valueGrid->getColumnCount(); ++column)
            m_valueGrid->getColumn(column, true).forgetLayoutDecision();
    }
}

// The total and the own size are set alike, because an empty grid has no later pieces and no
// border room to add.
Status PFFormattedGridObject::formatEmptyGrid(Twips carried)
{
    const TwipsSize design = getReportObject().getSize();
    const TwipsPoint size =
        emptyGridSize(isVisible(), {design.width, design.height}, isContinuedFromPreviousPage(), carried);
    m_totalWidth = size.x;
    m_totalHeight = size.y;
    m_width = m_totalWidth;
    m_height = m_totalHeight;
    return Status::ok;
}

void PFFormattedGridObject::setPiecePosition(const PFFormatRequest& request, std::uint16_t horizontalPage,
                                             Twips printable)
{
    // The position is worked out from the design rectangle, the page across and, for a first
    // piece, the grid before it. m_y changes only for a continued grid on the first page across.
    const TwipsRect design = getReportObject().getRect();
    PFGridPiecePlaceRequest place{
        .horizontalPage = horizontalPage, .printableWidth = printable, .designX = design.left, .designY = design.top};
    // Only the first piece keeps its distance from a grid before it; the next pieces follow their own first piece.
    const auto* previous = m_firstPiece ? dynamic_cast<const PFFormattedGridObject*>(request.previousGrid) : nullptr;
    if (previous) {
        const TwipsRect previousDesign = previous->getReportObject().getRect();
        place.previous = PFGridPiecePlaceRequest::PreviousGrid{.x = previous->getX(),
                                                               .totalWidth = previous->getTotalWidth(),
                                                               .designX = previousDesign.left,
                                                               .designWidth = previousDesign.width()};
    }
    m_x = gridPiecePosition(place).x;
    // A grid that goes on from the page before starts at its section's top, below what its border adds above it; the
    // rows are fitted from there.
    if (horizontalPage == 1 && isContinuedFromPreviousPage()) {
        // updateOuterRect() has to see the grid at the section's top before the border's extent is
        // read; that extent then becomes the position.
        m_y = 0;
        updateOuterRect();
        m_y = topBorderExtent();
    }
    // Comes last because it adjusts a grid whose own position is already set.
    if (previous)
        adjustAfterPreviousGrid(*previous);
}

// Formats the piece that starts at startColumn and, by calling itself on a new object, the pieces
// after it. done comes back true when nothing was placed here and the grid waits for the next
// page. The steps depend on each other: position before layout, cells before strips, strips before
// headings, headings before their contents are placed.
Status PFFormattedGridObject::formatPiece(const PFFormatRequest& request, bool& done, std::uint32_t startColumn,
                                          std::uint16_t horizontalPage, std::span<const PFGridPiece> laidOut)
{
    done = false;
    const bool continued = isContinuedFromPreviousPage();
    // Once an object has taken its design size it keeps to it in later calls that ask for it, even
    // if it is no longer visible. A grid that is hidden or continued at the first such call is
    // laid out the usual way.
    if (request.designSize && (m_designSized || (isVisible() && !continued))) {
        m_designSized = true;
        const TwipsRect design = getReportObject().getRect();
        m_x = design.left;
        m_y = design.top;
        m_totalWidth = m_width = design.width();
        m_totalHeight = m_height = design.height();
        return Status::ok;
    }
    // Each piece is an object of its own, so it reads the lines and formula uses afresh;
    // lineWidth() and the cell contexts below depend on them.
    m_lines = gridLineSetOf(m_grid);
    m_formulas = findLabelFormulaUses(m_grid);
    m_firstValueRow = m_grid.getHeadingRowCount(true);
    m_firstValueColumn = m_grid.getHeadingColumnCount(true);
    const Twips carried = continued ? carriedHeight(request.resumeState) : 0;

    // The kept instance is looked up before the value grid, since the grid is stored on it just
    // below.
    RETURN_IF_ERROR(findKeptInstance(request.window, const_cast<RDGridObject&>(m_grid), m_savedInstance));
    if (const Status status = getValueGrid(request.window, m_valueGrid); failed(status))
        return gridFailure(status);
    if (auto* instance = dynamic_cast<DSGridInstance*>(getSavedInstanceData()); instance && m_valueGrid)
        instance->setValueGrid(m_valueGrid);
    // Has to follow getValueGrid(), because it clears the decisions on the headings of the grid
    // just fetched. It comes before the empty check, so that an empty grid does not keep old cells
    // either.
    resetLayout();
    if (!m_valueGrid || m_valueGrid->getRowCount() == 0 || m_valueGrid->getColumnCount() == 0) {
        return formatEmptyGrid(carried);
    }
    // Pages further across show the row labels only when the grid repeats them. Otherwise their
    // label width is 0 and no row headings are built.
    m_drawRowLabels = horizontalPage == 1 || m_grid.getRepeatRowLabels();
    const Twips printable = printableWidth(request);
    // A hidden grid still takes up its design size, less what earlier pages used. A design height
    // of 3000 with 1200 carried leaves 1800, and more than 3000 carried leaves 0.
    if (!isVisible()) {
        const TwipsSize design = getReportObject().getSize();
        m_totalWidth = m_width = design.width;
        m_totalHeight = m_height = std::max<Twips>(0, design.height - carried);
        return Status::ok;
    }

    // Where the piece starts: a continued grid at the top of its section, a next piece past the pages before it.
    std::uint32_t startRow = 0;
    // The start row is an index into the value grid, hidden rows included. Without a state for
    // this object the grid starts at row 0.
    if (continued && request.resumeState)
        if (const auto* state =
                dynamic_cast<const PFFormattedGridObjectState*>(request.resumeState->getObjectState(getReportObject())))
            startRow = state->getStartRow();
    // Must come before the request is filled in, which takes its left and top edges from m_x and
    // m_y.
    setPiecePosition(request, horizontalPage, printable);

    // Which rows and columns this page leaves out, decided once for the layout of the page.
    PFGridPieceRequest piece;
    for (std::uint32_t column = 0; column < m_valueGrid->getColumnCount(); ++column) {
        const DSGridHeading& heading = m_valueGrid->getColumn(column, true);
        const RDGridGroup* group = columnGroupOf(heading);
        // Hidden columns are listed too, so that an index in the layout is also an index in the
        // value grid. A heading that is already hidden cuts the test short and gets no layout
        // decision.
        piece.columns.push_back({group ? group->getSize().width : 0, heading.isHidden() || isColumnHidden(column)});
    }
    for (std::uint32_t row = 0; row < m_valueGrid->getRowCount(); ++row) {
        const DSGridHeading& heading = m_valueGrid->getRow(row, true);
        const RDGridGroup* group = rowGroupOf(heading);
        // The rows are listed in the same way, with the hidden ones kept in place, since startRow
        // and the next page's start row count all of them.
        piece.rows.push_back({group ? group->getSize().height : 0, heading.isHidden() || isRowHidden(row)});
    }
    const TwipsPoint offset = getGridOffset();
    const TwipsSize labels = m_grid.getLabelAreaSize();
    piece.rowLabelsWidth = m_drawRowLabels ? labels.width : 0;
    piece.columnLabelsHeight = labels.height;
    // Only the first page across is shifted by the grid offset; the pieces after it start right at
    // m_x.
    piece.left = m_x + (horizontalPage == 1 ? offset.x : 0);
    piece.top = m_y + offset.y;
    piece.pieceTop = m_y;
    piece.bottomLimit = request.room.y;
    piece.printableWidth = printable;
    piece.horizontalPage = horizontalPage;
    piece.startColumn = startColumn;
    piece.startRow = startRow;
    piece.keepColumnsTogether = m_grid.getKeepColumnsTogether();
    piece.mustFit = request.atTop;
    piece.cellVertical = lineWidth(cellVertical);
    piece.cellHorizontal = lineWidth(cellHorizontal);
    piece.cellBottom = lineWidth(cellBottom);
    piece.cellRight = lineWidth(cellRight);
    // Without a record window there is nothing to poll, so the layout then runs to its end.
    if (DSRecordWindow* window = request.window)
        piece.cancelled = [window] { return window->pollForCancel(); };
    // A piece that is not handed its layout lays out the pieces across from itself on; each hands the rest on.
    std::vector<PFGridPiece> ownLayout;
    // Only the first piece finds laidOut empty. The list is declared outside this block because
    // the spans passed down the chain point into it, and it must live until the nested
    // formatPiece() calls have returned.
    if (laidOut.empty()) {
        ownLayout = layOutGridPieces(piece, m_grid.getRepeatRowLabels());
        laidOut = ownLayout;
    }
    // The front entry is this piece and the rest belong to the continuation, which takes its own
    // from the front in turn.
    const PFGridPiece& laid = laidOut.front();
    const std::span<const PFGridPiece> later = laidOut.subspan(1);
    // The layout's width reaches over the later pieces; this piece's own is what is left without them.
    const Twips laterWidth = later.empty() ? 0 : later.front().totalWidth + gridPieceGap + laid.reservedWidth;

    switch (laid.outcome) {
    case PFGridPieceOutcome::failed: return gridFailure(Status::ok);
    // done keeps format() from replacing the zero size.
    case PFGridPieceOutcome::headingsDoNotFit:
        // The grid goes on to the next page, from the row that it would have started with here.
        m_width = m_height = 0;
        RETURN_IF_ERROR(recordNextPage(request, startRow, startColumn));
        done = true;
        return Status::ok;
    // Here the layout itself names where the next page starts, so nextPage has to be set with this
    // outcome. A height of 0 is reported, as no row was placed.
    case PFGridPieceOutcome::nothingFits:
        m_width = m_height = 0;
        RETURN_IF_ERROR(recordNextPage(request, static_cast<std::uint32_t>(laid.nextPage->startRow),
                                       static_cast<std::uint32_t>(laid.nextPage->startColumn)));
        lowerContinuedBottom(request, 0, piece.top);
        done = true;
        return Status::ok;
    case PFGridPieceOutcome::laidOut: break;
    }

    // A position in these lists is a mesh index, and the value stored there is an index in the
    // value grid.
    std::vector<std::uint32_t> rowsShown(laid.rows.begin(), laid.rows.end());
    std::vector<std::uint32_t> columnsShown(laid.columns.begin(), laid.columns.end());
    RETURN_IF_ERROR(layOutCells(request.window, rowsShown, columnsShown));
    // Rows were placed here, but more remain. With a total height of 2000, a bottom border of 40
    // and a separator of 20, the height reported is 2000 - (40 - 20) = 1980.
    if (laid.nextPage) {
        RETURN_IF_ERROR(recordNextPage(request, static_cast<std::uint32_t>(laid.nextPage->startRow),
                                       static_cast<std::uint32_t>(laid.nextPage->startColumn)));
        // The height reached when the row walk stopped, before the last separator became the border.
        lowerContinuedBottom(request, laid.totalHeight - (piece.cellBottom - piece.cellHorizontal), piece.top);
    }
    m_totalWidth = laid.totalWidth;
    m_totalHeight = laid.totalHeight;
    // With a total of 15000, a next piece of 6000, and 400 for the gap and the reserved width
    // together, this piece is 15000 - 6400 = 8600 wide, plus the offset.
    m_pieceWidth = laid.totalWidth - laterWidth + offset.x;

    // The strips exist only once layOutCells() has added the cells, and they need their sizes
    // before positionStrips() can line them up.
    m_mesh.sizeStrips(lineWidth(cellVertical), lineWidth(cellHorizontal));
    positionStrips();
    // A cancelled layout keeps the strips that it placed and builds no headings.
    if (laid.cancelled) {
        // Returns without a continuation too, so a cancelled grid ends with this piece even when
        // columns remain.
        RETURN_IF_ERROR(placeContents());
        m_width = m_totalWidth + offset.x;
        m_height = m_totalHeight + offset.y;
        return Status::ok;
    }
    // The headings are fitted to the strips, which therefore have to be in place by now.
    PFGridHeadingBuilder headings(*this, request.window);
    if (m_drawRowLabels) {
        if (const Status status = headings.buildRowHeadings(); failed(status))
            return gridFailure(status);
        // Gives the kind of grid its chance to add heading cells of its own while the row headings
        // are complete and the column headings not yet built. It is skipped along with the row
        // labels.
        if (const Status status = afterRowHeadings(request.window); failed(status))
            return gridFailure(status);
    }
    if (const Status status = headings.buildColumnHeadings(); failed(status))
        return gridFailure(status);
    if (const Status status = afterColumnHeadings(request.window); failed(status))
        return gridFailure(status);
    // Runs once all the heading cells exist, those that the kind added included, as it places the
    // objects inside them.
    if (const Status status = placeContents(); failed(status))
        return gridFailure(status);

    // The layout stopped before the last column, and a new object takes over from that column on
    // the next page across.
    if (laid.stopColumn) {
        std::unique_ptr<PFFormattedGridObject> next = makeContinuation();
        if (!next)
            return gridFailure(Status::memoryFull);
        // A continued grid goes on being continued in all its pieces; each reads the same start
        // row from the resume state, and so they show the same rows side by side.
        next->setContinuedFromPreviousPage(continued);
        next->m_firstPiece = false;
        // Format and border are handed on before this piece's border loses its lines below. Each
        // piece that has a follower opens its border in this way, so the line styles survive on
        // the last one.
        next->setFormat(getFormat());
        next->setBorder(getBorder());
        next->m_y = m_y;
        // The layout above holds the next piece: it fits wherever this one does.
        bool nextDone = false;
        RETURN_IF_ERROR(next->formatPiece(request, nextDone, static_cast<std::uint32_t>(*laid.stopColumn),
                                          static_cast<std::uint16_t>(laid.horizontalPage + 1), later));
        // The size is taken from the totals alone and replaces the one with the grid offset that
        // formatPiece() set.
        next->m_width = next->m_totalWidth;
        next->m_height = next->m_totalHeight;
        // This piece reaches over the pages of its continuations: its border keeps its look but draws no line.
        if (const RDAdornmentTypeInstance* border = next->getBorder()) {
            // The lines are taken off a copy, so the instance handed to the next piece keeps its
            // styles.
            RefPtr<RDAdornmentTypeInstance> open(new RDAdornmentTypeInstance(*border));
            open->leftLineStyle = open->rightLineStyle = LineStyle::noLine;
            open->topLineStyle = open->bottomLineStyle = LineStyle::noLine;
            setBorder(open.get());
        }
        // Stored only after it has been formatted, so a failure above leaves this piece without a
        // half-built follower.
        m_continuation = std::move(next);
    }
    m_width = m_totalWidth + offset.x;
    m_height = m_totalHeight + offset.y;
    return Status::ok;
}

// The row grand totals are each row's total, that is the grand total column; the column grand totals are the grand
// total row. The designer, the cell tables of the export and these pages all read the two switches so.
bool PFFormattedGridObject::isRowHidden(std::uint32_t row)
{
    // An index outside the value grid counts as shown. For a valid one the answer is kept on the
    // heading, so a repeated call costs nothing.
    if (!m_valueGrid || row >= m_valueGrid->getRowCount())
        return false;
    return decideHidden(
        m_valueGrid->getRow(row, true), m_grid.getSuppressColumnGrandTotals(),
        [&](std::uint16_t level) { return isRowLevelSuppressed(level); }, [&] { return isRowEmptySuppressed(row); });
}

bool PFFormattedGridObject::isColumnHidden(std::uint32_t column)
{
    if (!m_valueGrid || column >= m_valueGrid->getColumnCount())
        return false;
    // Level 0 is the grand total column here, which holds each row's total, hence the row switch.
    return decideHidden(
        m_valueGrid->getColumn(column, true), m_grid.getSuppressRowGrandTotals(),
        [&](std::uint16_t level) { return isColumnLevelSuppressed(level); },
        [&] { return isColumnEmptySuppressed(column); });
}

Status PFFormattedGridObject::layOutCells(DSRecordWindow* window, const std::vector<std::uint32_t>& rowsShown,
                                          const std::vector<std::uint32_t>& columnsShown)
{
    // Goes down each column in turn, so the first column creates all the row strips and each later
    // one adds only its own. With rows 0, 2 and 3 shown, value grid row 2 lands in mesh row 1.
    for (std::size_t column = 0; column < columnsShown.size(); ++column) {
        const std::uint32_t gridColumn = columnsShown[column];
        const DSGridHeading& columnHeading = m_valueGrid->getColumn(gridColumn, true);
        for (std::size_t row = 0; row < rowsShown.size(); ++row) {
            const std::uint32_t gridRow = rowsShown[row];
            const DSGridHeading& rowHeading = m_valueGrid->getRow(gridRow, true);
            // A level without a group has no cell definition. The cell is still created and added,
            // only unformatted, so that the mesh has no gaps.
            const RDGridCell* definition =
                rowHeading.getLevel() < m_grid.getRowCount() && columnHeading.getLevel() < m_grid.getColumnCount()
                    ? m_grid.findCellFor(rowHeading.getLevel(), columnHeading.getLevel())
                    : nullptr;
            std::unique_ptr<PFGridValueCell> cell = createValueCell(gridRow, gridColumn);
            if (!cell)
                return gridFailure(Status::memoryFull);
            if (definition) {
                // The grid's cursor cell moves on the next call: it is read at once.
                const DSGridCell& values = m_valueGrid->getCell(gridRow, gridColumn, true);
                // The context is handed over only when a cell formula uses it.
                PFGridCellContext context(m_grid, &rowHeading, &columnHeading);
                if (const Status status =
                        cell->format(window, m_formulas.cells ? &context : nullptr, *definition, values);
                    failed(status))
                    return gridFailure(status);
            }
            RETURN_IF_ERROR(
                addValueCell(std::move(cell), static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column)));
        }
    }
    return Status::ok;
}

Status PFFormattedGridObject::addValueCell(std::unique_ptr<PFGridValueCell> cell, std::uint16_t row,
                                           std::uint16_t column)
{
    // The headings are looked up through the cell's own value grid indexes; row and column are its
    // mesh position and differ from those as soon as something is hidden.
    const DSGridHeading& rowHeading = m_valueGrid->getRow(cell->getGridRow(), true);
    const DSGridHeading& columnHeading = m_valueGrid->getColumn(cell->getGridColumn(), true);
    std::unique_ptr<PFGridStrip> newRow, newColumn;
    // A strip is made only for the first cell of its row or column. Cell (0, 0) brings both, and
    // cell (1, 0) brings a row alone.
    if (!m_mesh.hasRow(row) && !(newRow = createStrip(PFGridAxis::row, rowGroupOf(rowHeading), cell->getGridRow())))
        return gridFailure(Status::memoryFull);
    if (!m_mesh.hasColumn(column) &&
        !(newColumn = createStrip(PFGridAxis::column, columnGroupOf(columnHeading), cell->getGridColumn())))
        return gridFailure(Status::memoryFull);
    // The cell is moved away here, so everything needed from it has been read above. An empty
    // strip pointer means that the mesh already has that strip.
    m_mesh.add(std::move(cell), row, column, std::move(newRow), std::move(newColumn));
    return Status::ok;
}

// The strip remembers its index in the value grid; split() and cutRowsFrom() use it to name the
// row where the next page starts.
std::unique_ptr<PFGridStrip> PFFormattedGridObject::createStrip(PFGridAxis axis, const RDGridGroup* group,
                                                                std::uint32_t headingIndex) const
{
    if (axis == PFGridAxis::row)
        return std::make_unique<PFGridRow>(group, headingIndex);
    return std::make_unique<PFGridColumn>(group, headingIndex);
}

void PFFormattedGridObject::positionStrips()
{
    // The first cell lies right of and below the labels. With no offset and a label area of 1500
    // by 600 it starts at (1500, 600), or at (0, 600) on a piece that draws no row labels.
    const TwipsPoint offset = getGridOffset();
    const TwipsSize labels = m_grid.getLabelAreaSize();
    const TwipsPoint corner{offset.x + (m_drawRowLabels ? labels.width : 0), offset.y + labels.height};
    m_mesh.positionStrips(corner, lineWidth(cellVertical), lineWidth(cellHorizontal));
}

Status PFFormattedGridObject::placeContents()
{
    // The first cell that fails ends the placing, and the cells after it stay unplaced.
    for (const auto& cell : m_headingCells)
        RETURN_IF_ERROR(cell->placeObject({0, 0}));
    m_mesh.placeObjects();
    if (const auto* extra = extraHeadingCells())
        for (const auto& cell : *extra)
            RETURN_IF_ERROR(cell->placeObject({0, 0}));
    return Status::ok;
}

std::unique_ptr<PFFormattedGridObjectState> PFFormattedGridObject::createState(std::uint32_t startRow,
                                                                               std::uint32_t startColumn) const
{
    return std::make_unique<PFFormattedGridObjectState>(&getReportObject(), startRow, startColumn);
}

Status PFFormattedGridObject::recordNextPage(const PFFormatRequest& request, std::uint32_t row, std::uint32_t column)
{
    // Without a state to write to, the grid is not marked as going on either.
    if (!request.nextState)
        return Status::ok;
    // A state already kept for this object is changed in place, so the last start recorded wins
    // and there is still just one.
    if (auto* state = dynamic_cast<PFFormattedGridObjectState*>(request.nextState->getObjectState(getReportObject()))) {
        state->setStart(row, column);
    } else {
        request.nextState->setObjectState(createState(row, column));
    }
    setContinuesOnNextPage(true);
    return Status::ok;
}

void PFFormattedGridObject::lowerContinuedBottom(const PFFormatRequest& request, Twips heightReached,
                                                 Twips topEdge) const
{
    PFPageStartState* next = request.nextState;
    // A recorded bottom of 0 means that none is being followed, and it stays that way.
    if (!next || next->getLowestContinuedBottom() == 0)
        return;
    // A larger value lies lower on the page, and the record only moves down. Height 1980, design
    // top 100 and top edge 300 give 2380: a recorded 2000 is replaced, a recorded 2500 stays.
    const Twips bottom = heightReached + getReportObject().getPosition().y + topEdge;
    if (next->getLowestContinuedBottom() < bottom)
        next->setLowestContinuedBottom(bottom);
}

Status PFFormattedGridObject::formatLabel(DSRecordWindow* window, const RDReportObject& label, const ValueBytes* value,
                                          std::unique_ptr<PFFormattedReportObject>& formatted,
                                          const DSGridHeading* heading) const
{
    return PFGridLabelFormatter(m_grid, m_formulas, window).format(label, value, formatted, heading);
}

// Splitting at the page bottom

Status PFFormattedGridObject::split(const PFSplitRequest& request, bool& done)
{
    // true means the grid is settled for this page, whole or cut; false means none of it fits
    // here.
    done = true;
    const auto& rows = m_mesh.rows();
    // Without rows to cut between, the general splitting of a report object applies.
    if (!isVisible() || rows.empty())
        return PFFormattedReportObject::split(request, done);
    const TwipsPoint offset = getGridOffset();
    PFGridSplitRequest cut{.pageBottom = request.limit.y,
                           .pieceY = m_y,
                           .gridOffsetY = offset.y,
                           .totalHeight = m_totalHeight,
                           .columnLabelsHeight = m_grid.getLabelAreaSize().height,
                           .carriedHeight = carriedHeight(request.resumeState),
                           .firstCellHeight = m_mesh.cells().empty() ? 0 : m_mesh.cells().front()->height};
    // The whole grid ends above the page bottom, so no row has to go.
    if (m_y + offset.y + m_totalHeight <= request.limit.y)
        return Status::ok;
    const PFGridSplit split = splitGridAtPageBottom(cut);
    if (!split.fits) {
        done = false;
        return Status::ok;
    }
    if (!split.rowsKept)
        return Status::ok;
    // The count takes every row to be as high as the first cell. Rows that are higher (totals, a taller cell) would
    // reach past the page bottom: the rows kept end with the last whose own bottom, and the border or the room kept
    // free below it, fits.
    const Twips border = lineWidth(cellBottom);
    // Measured from the top of the piece, as the strips' positions are. A limit of 10000, the
    // piece at 2000 and no bottom border leave 8000 - 20 = 7980.
    const Twips room = request.limit.y - m_y - (border == 0 ? missingBorderRoom : border);
    std::size_t kept = std::min(*split.rowsKept, rows.size());
    // With that room of 7980, a last row ending at 8100 is dropped and one ending at 7900 stays.
    while (kept > 0 && rows[kept - 1]->y + rows[kept - 1]->height > room)
        --kept;
    // Not even the first row fits by its real height, so the grid is left uncut.
    if (kept == 0) {
        done = false;
        return Status::ok;
    }
    if (kept >= rows.size())
        return Status::ok;
    // The next page starts with the first row cut off, as the value grid numbers it.
    const std::uint32_t nextRow = rows[kept]->getHeadingIndex();
    RETURN_IF_ERROR(cutRowsFrom(nextRow));
    if (request.nextState) {
        // The next page begins again at column 0, because the cut runs through all the pieces
        // across.
        if (auto* state =
                dynamic_cast<PFFormattedGridObjectState*>(request.nextState->getObjectState(getReportObject())))
            state->setStart(nextRow, 0);
        else
            request.nextState->setObjectState(createState(nextRow, 0));
        setContinuesOnNextPage(true);
    }
    return Status::ok;
}

// Takes the value grid's index rather than a mesh position, so that each piece across can find the
// row among its own strips.
Status PFFormattedGridObject::cutRowsFrom(std::uint32_t headingIndex)
{
    const auto& rows = m_mesh.rows();
    const auto first =
        std::ranges::find_if(rows, [&](const auto& row) { return row->getHeadingIndex() == headingIndex; });
    const auto kept = static_cast<std::size_t>(first - rows.begin());
    // Nothing is cut when the row is not among the strips, or when it is the first one, which
    // would leave the piece without rows.
    if (kept == 0 || kept >= rows.size())
        return Status::ok;
    // Taken before the mesh is shortened; the labels and the new height are measured against it.
    const Twips keptBottom = rows[kept - 1]->y + rows[kept - 1]->height;
    m_mesh.keepRows(kept, lineWidth(cellHorizontal));
    // The labels of the rows cut off go with them, the summary labels too; a label over kept rows ends with them.
    const auto cutLabels = [&](std::vector<std::unique_ptr<PFGridHeadingCell>>& cells) -> Status {
        // Column headings are left alone. A row heading that starts exactly at the cut belongs to
        // the first row cut off and goes.
        std::erase_if(cells, [&](const auto& cell) { return cell->isRowHeading() && cell->y >= keptBottom; });
        for (const auto& cell : cells)
            if (cell->isRowHeading() && cell->bottom() > keptBottom) {
                // A group label from 600 to 3000 with the cut at 2200 now ends at 2200, and its
                // object is placed again to suit the new height.
                cell->setBottom(keptBottom);
                RETURN_IF_ERROR(cell->placeObject({0, 0}));
            }
        return Status::ok;
    };
    RETURN_IF_ERROR(cutLabels(m_headingCells));
    if (auto* extra = extraHeadingCellList())
        RETURN_IF_ERROR(cutLabels(*extra));
    const TwipsPoint offset = getGridOffset();
    // The strips' positions include the grid offset, the total height does not. An offset of 50, a
    // last row ending at 2200 and a border of 20 give a total of 2170 and a height of 2220.
    m_totalHeight = keptBottom + lineWidth(cellBottom) - offset.y;
    m_height = m_totalHeight + offset.y + (lineWidth(cellBottom) == 0 ? missingBorderRoom : 0);
    updateOuterRect();
    // The pieces across show the same rows: they end where this one does, or the next page would show the rows again.
    if (m_continuation)
        RETURN_IF_ERROR(m_continuation->cutRowsFrom(headingIndex));
    return Status::ok;
}

// Drawing

PFGridMesh PFFormattedGridObject::mesh() const
{
    // Builds a plain copy of the strips' boxes for the line collection, so it has to be taken
    // again after rows are cut.
    PFGridMesh mesh;
    const TwipsPoint offset = getGridOffset();
    mesh.offsetX = offset.x;
    mesh.offsetY = offset.y;
    for (const auto& row : m_mesh.rows())
        mesh.rows.push_back(row->box());
    for (const auto& column : m_mesh.columns())
        mesh.columns.push_back(column->box());
    mesh.rowLabelsDrawn = m_drawRowLabels;
    mesh.indentedRowLabels = m_grid.getIndentRowLabels();
    mesh.labelColumnLefts = m_labelColumnLefts;
    return mesh;
}

// Visits this piece's own headings first and the kind's extra ones after them; value cells and
// later pieces are not visited.
void PFFormattedGridObject::forEachHeadingCell(const std::function<void(const PFGridHeadingCell&)>& visit) const
{
    for (const auto& cell : m_headingCells)
        visit(*cell);
    if (const auto* extra = extraHeadingCells())
        for (const auto& cell : *extra)
            visit(*cell);
}

// Collects the lines of this piece alone and does not go on to the continuation.
std::vector<PFGridLineSegment> PFFormattedGridObject::drawForExport() const
{
    // Without rows or columns, as in an empty or hidden grid, there is nothing to frame.
    if (m_mesh.rows().empty() || m_mesh.columns().empty())
        return {};
    const auto linesOf = [](const std::vector<std::unique_ptr<PFGridHeadingCell>>& cells) {
        std::vector<PFGridHeadingLines> headings;
        for (const auto& cell : cells)
            headings.push_back({cell->box(), cell->isRowHeading(), cell->hasObjects(), cell->getLineFlags()});
        return headings;
    };
    const PFEmptyHeadings empty = framesEmptyHeadings() ? PFEmptyHeadings::framed : PFEmptyHeadings::unframed;
    const PFGridMesh layout = mesh();
    // The kind's own heading cells (a cross-tab's summary labels) draw before the rest of the grid.
    std::vector<PFGridLineSegment> segments;
    if (const auto* extra = extraHeadingCells())
        segments = collectHeadingCellLines(layout, linesOf(*extra), m_lines, m_grid.getShowGrid(), empty);
    const std::vector<PFGridLineSegment> base =
        collectGridLines(layout, linesOf(m_headingCells), m_lines, m_grid.getShowGrid(), empty);
    segments.insert(segments.end(), base.begin(), base.end());
    // The kind's own lines (a cross-tab's grand total separators) lie over the cell lines on their strokes.
    collectExtraLines(segments);
    return segments;
}

// The continuation gets the same dx and dy, not this piece's position, because it adds its own m_x
// and m_y.
Status PFFormattedGridObject::drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int /*extra*/)
{
    PFGridPiecePainter painter(*this, context, {m_x + dx, m_y + dy});
    RETURN_IF_ERROR(painter.draw(mode, flag));
    if (m_continuation)
        RETURN_IF_ERROR(m_continuation->draw(context, mode, dx, dy, flag));
    return Status::ok;
}

// The page records

Status PFFormattedGridObject::prepareForEpf(EpfPageWriter& writer) const
{
    // The general part comes first, then this piece, then the pieces after it; a failure stops the
    // chain there.
    RETURN_IF_ERROR(PFFormattedReportObject::prepareForEpf(writer));
    RETURN_IF_ERROR(PFGridPieceWriter(*this, writer).prepare());
    return m_continuation ? m_continuation->prepareForEpf(writer) : Status::ok;
}

// Picks the row labels that hold objects and lie in a label column, leaving summary labels out.
// With three label columns recorded, first columns 0 to 2 qualify; with none recorded, column 0
// still does.
bool PFFormattedGridObject::isIndentedLabel(const PFGridHeadingCell& cell) const
{
    if (!m_grid.getIndentRowLabels() || !cell.isRowHeading() || !cell.hasObjects() ||
        cell.getKind() == PFGridHeadingKind::summary)
        return false;
    // The label columns are numbered from 0 in the heading cells' spans.
    return cell.firstColumn < std::max<std::size_t>(m_labelColumnLefts.size(), 1);
}

// Hands the same shift down the chain, as drawing does, and stops at the first piece that fails.
Status PFFormattedGridObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    RETURN_IF_ERROR(PFGridPieceWriter(*this, writer).write(dx, dy));
    return m_continuation ? m_continuation->writeToEpf(writer, dx, dy) : Status::ok;
}

// Points and search, over this piece and the pieces after it

PFGridHitResult PFFormattedGridObject::hitTest(TwipsPoint point) const
{
    return PFGridSearch::hitTest(*this, point);
}

const PFGridHeadingCell* PFFormattedGridObject::findHeadingCellAt(TwipsPoint point) const
{
    return PFGridSearch::findHeadingCellAt(*this, point);
}

PFFormattedReportObject* PFFormattedGridObject::findNextObjectFor(const RDReportObject& object,
                                                                  std::size_t& counter) const
{
    return PFGridSearch::findNextObjectFor(*this, object, counter);
}

void PFFormattedGridObject::collectObjectsFor(const RDReportObject& object,
                                              std::vector<PFFormattedReportObject*>& list) const
{
    PFGridSearch::collectObjectsFor(*this, object, list);
}

std::vector<PFFormattedReportObject*> PFFormattedGridObject::collectMatches(std::wstring_view text) const
{
    return PFGridSearch::collectMatches(*this, text);
}

std::vector<PFGridTextOccurrence> PFFormattedGridObject::collectOccurrences(std::wstring_view text) const
{
    return PFGridSearch::collectOccurrences(*this, text);
}

bool PFFormattedGridObject::findText(std::wstring_view text, std::int32_t& position, bool forward, int, int)
{
    // Goes through m_search of the piece that is asked, unlike the lookups above, which need no
    // search object. The two trailing arguments are not used.
    return m_search.find(*this, text, position, forward);
}

} // namespace zentyr
