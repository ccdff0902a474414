/*
 * Lays out, cuts, draws and writes an OLAP grid together with an optional section heading above it
 * or to its left, leaving cells and lines to the base class. Formatting lays out the heading
 * first; the base then lays out the grid and learns the heading's room through getGridOffset. When
 * the heading uses up the page, the grid waits, and a state kept under the report object tells the
 * next page where to go on. m_gridFormatted says whether this page has a grid to draw, write or
 * split. While format runs, m_request lets getValueGrid limit the rows it reads to what the page
 * can hold.
 */
#include "pages/grid/PFFormattedOlapGridObject.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "grids/DSOlapGrid.h"
#include "grids/DSValueGridManager.h"
#include "model/RDReportDefinition.h"
#include "model/grid/RDGridGroup.h"
#include "model/olap/RDOlapGridObject.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/grid/PFFormattedGridObjectState.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSDataSourceOwner.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace zentyr {

PFFormattedOlapGridObject::PFFormattedOlapGridObject(const RDOlapGridObject& grid, PFFormattedSection* section)
    : PFFormattedGridObject(grid, section), m_olapGrid(grid)
{}

Status PFFormattedOlapGridObject::format(const PFFormatRequest& request, bool& dropped)
{
    // Held in an optional so that the scope, once started, lasts until format returns; without a
    // window, source, manager or statistics nothing is timed. The last argument is true on the
    // grid's first page alone.
    std::optional<DSTimingScope> timing;
    if (DSDataSourceBase* source = request.window ? request.window->getDataSource() : nullptr)
        if (DSDataSourceOwner* manager = source->getManager())
            if (DSTimingStatistics* statistics = manager->getTimingStatistics())
                timing.emplace(*statistics, TimingCategory::formattingOlapGrids, false, !isContinuedFromPreviousPage());
    // Borrowed for this call only: getValueGrid reads it from inside the base's format. Both
    // branches below return into `formatted`, so the pointer is cleared on failure too.
    m_request = &request;
    m_heading.reset();
    m_headingSize = {};
    m_headingPlacement = OlapHeadingPlacement::none;
    m_gridFormatted = true;
    const RDOlapGridSectionHeadingObject* heading = isVisible() ? placedHeading() : nullptr;
    const Status formatted =
        heading ? formatWithHeading(request, dropped, *heading) : PFFormattedGridObject::format(request, dropped);
    m_request = nullptr;
    return formatted;
}

// Null when the grid has no heading, when its placement is none, or when it has no lines; format
// then goes straight to the base.
const RDOlapGridSectionHeadingObject* PFFormattedOlapGridObject::placedHeading() const
{
    const RDOlapGridSectionHeadingObject* heading = m_olapGrid.getHeading();
    if (!heading || heading->getPlacement() == OlapHeadingPlacement::none || heading->lines().empty())
        return nullptr;
    return heading;
}

// Formats the heading, then the grid in the room that is left. There are three outcomes: the grid
// alone, when no heading belongs on this page; the heading alone, when it or the page leaves the
// grid no room; or both, with the object's size covering the two.
Status PFFormattedOlapGridObject::formatWithHeading(const PFFormatRequest& request, bool& dropped,
                                                    const RDOlapGridSectionHeadingObject& heading)
{
    dropped = false;
    const bool above = heading.getPlacement() == OlapHeadingPlacement::above;
    // Null on the first page and when the page before left no state for this grid; the heading
    // then starts at its row 0.
    const auto* state =
        isContinuedFromPreviousPage() && request.resumeState
            ? dynamic_cast<const PFFormattedGridObjectState*>(request.resumeState->getObjectState(getReportObject()))
            : nullptr;
    // A heading beside the grid stands on the grid's first page only, as one above once its rows are all printed.
    if ((state && state->isHeadingDone()) || (!above && isContinuedFromPreviousPage()))
        return PFFormattedGridObject::format(request, dropped);

    if (!request.window)
        return reportError(Status::notSupported);
    std::unique_ptr<PFFormattedReportObject> made;
    RETURN_IF_ERROR(const_cast<RDOlapGridSectionHeadingObject&>(heading).createFormattedObject(made, *request.window));
    auto* formattedHeading = dynamic_cast<PFFormattedOlapGridSectionHeadingObject*>(made.get());
    if (!formattedHeading)
        return reportError(Status::memoryFull);
    // Ownership passes only after the cast has succeeded; until then `made` still frees the object
    // on the error return.
    made.release();
    m_heading.reset(formattedHeading);
    m_heading->setSection(getSection());
    m_heading->setParentGrid(this);
    m_heading->setContinuedFromPreviousPage(isContinuedFromPreviousPage());
    RETURN_IF_ERROR(m_heading->initFromReportObject(request.window));
    if (!m_heading->isVisible()) {
        m_heading.reset();
        return PFFormattedGridObject::format(request, dropped);
    }
    // Taken before the base's format can move the grid, so that the difference afterwards tells
    // how far the heading has to follow.
    const TwipsPoint before = getOrigin();
    // Beside the grid the heading takes what its first page gives it.
    PFFormatRequest headingRequest = request;
    if (!above)
        headingRequest.nextState = nullptr;
    bool headingDropped = false;
    RETURN_IF_ERROR(m_heading->formatRows(headingRequest, headingDropped, state ? state->getHeadingRow() : 0));
    if (headingDropped) {
        m_heading.reset();
        return PFFormattedGridObject::format(request, dropped);
    }
    // Set only once the heading is sure to stay: getGridOffset depends on it, so the fallbacks
    // above format the grid without an offset.
    m_headingPlacement = heading.getPlacement();
    m_headingSize = {m_heading->getWidth(), m_heading->getHeight()};
    setFormattedMark(true);

    // Stays false through the two early returns below, so that drawing and writing leave out a
    // grid that has no layout on this page.
    m_gridFormatted = false;
    if (above && m_heading->continuesOnNextPage()) {
        // The grid starts on a later page, below the rest of its heading.
        setContinuesOnNextPage(true);
        placeAtHeading(heading);
        return Status::ok;
    }
    // With the grid at 1000, a heading 600 high and room down to 1500, the sum 1600 passes the
    // limit and the grid waits. Reaching the limit exactly counts as no room too. What
    // printedAbove returns is added to the room first.
    if (above && m_y + m_headingSize.height >=
                     request.room.y + PFFormattedOlapGridSectionHeadingObject::printedAbove(request, *this, m_y)) {
        // No room is left under the heading: the grid starts at the top of the next page.
        if (request.nextState && !request.nextState->getObjectState(getReportObject()))
            request.nextState->setObjectState(std::make_unique<PFFormattedGridObjectState>(&getReportObject(), 0, 0));
        setContinuesOnNextPage(true);
        placeAtHeading(heading);
        return Status::ok;
    }
    m_heading->setContinuesOnNextPage(false);
    m_gridFormatted = true;
    RETURN_IF_ERROR(PFFormattedGridObject::format(request, dropped));
    // The heading follows the grid to where the page put it.
    m_heading->shiftBy({getX() - before.x, isContinuedFromPreviousPage() ? 0 : getY() - before.y});
    const bool gridShown = getHeight() > 0 || !continuesOnNextPage();
    // Above, widths overlap and heights add: a grid 5000 by 3000 under a heading 6000 by 600 gives
    // 6000 by 3600. To the left, widths add and heights overlap.
    if (above) {
        m_width = std::max(getTotalWidth(), m_headingSize.width);
        m_height = (gridShown ? getHeight() : 0) + m_headingSize.height;
    } else {
        m_width = getWidth() + m_headingSize.width;
        m_height = std::max(getHeight(), m_headingSize.height);
    }
    updateOuterRect();
    // The starting point for moveHeadingWithGrid: grid and heading agree at this origin, and later
    // moves are measured from it.
    m_headingFollows = getOrigin();
    return Status::ok;
}

// Places the object from its heading when no grid is laid out, keeping their design distance. If
// the heading is designed 300 to the right of the grid and now stands at 1300, the object goes to
// 1000. Its size is the heading's alone.
void PFFormattedOlapGridObject::placeAtHeading(const RDOlapGridSectionHeadingObject& heading)
{
    const TwipsPoint gridDesign = m_olapGrid.getPosition();
    const TwipsPoint design = heading.getPosition();
    m_x = m_heading->getX() - (design.x - gridDesign.x);
    m_y = m_heading->getY() - (design.y - gridDesign.y);
    m_width = m_headingSize.width;
    m_height = m_headingSize.height;
    updateOuterRect();
    m_headingFollows = getOrigin();
}

// Passes on to the heading any move of the grid since the last call. The new origin is remembered,
// so a repeated call shifts by zero; without that, the heading would drift with each draw or
// search. Callers need it before they use the heading's position.
void PFFormattedOlapGridObject::moveHeadingWithGrid() const
{
    if (!m_heading)
        return;
    const TwipsPoint now = getOrigin();
    m_heading->shiftBy({now.x - m_headingFollows.x, now.y - m_headingFollows.y});
    m_headingFollows = now;
}

TwipsPoint PFFormattedOlapGridObject::getGridOffset() const
{
    switch (m_headingPlacement) {
    case OlapHeadingPlacement::above: return {0, m_headingSize.height};
    // Only the first horizontal piece has the heading at its left; the continuations start their
    // cells at their own edge.
    case OlapHeadingPlacement::left: return {isFirstPiece() ? m_headingSize.width : 0, 0};
    case OlapHeadingPlacement::none: break;
    }
    return {0, 0};
}

// The labels go row by row, in element order. The pointers are borrowed from the heading and end
// with it, at the latest when format runs again.
std::vector<PFFormattedReportObject*> PFFormattedOlapGridObject::ownPartObjects() const
{
    moveHeadingWithGrid();
    std::vector<PFFormattedReportObject*> labels;
    if (m_heading)
        for (const auto& row : m_heading->rows())
            for (const auto& label : row->elements())
                labels.push_back(label.get());
    return labels;
}

std::optional<PFGridHitResult> PFFormattedOlapGridObject::hitTestOwnParts(TwipsPoint point) const
{
    moveHeadingWithGrid();
    std::int32_t element = -1;
    std::int32_t second = -1;
    PFFormattedReportObject* object = nullptr;
    if (!m_heading || !m_heading->elementAt(point, element, second, object))
        return std::nullopt;
    // A negative element means that the point is on the heading but on none of its labels. For a
    // label, rowGroup carries the element's index, not a row group of the grid.
    return PFGridHitResult{.hit = element < 0 ? PFGridHit::sectionHeading : PFGridHit::sectionHeadingLabel,
                           .rowGroup = element,
                           .object = object};
}

Status PFFormattedOlapGridObject::split(const PFSplitRequest& request, bool& done)
{
    moveHeadingWithGrid();
    // A page bottom above the grid cuts its heading: the grid starts on the next page.
    const bool inHeading = m_heading && m_headingPlacement == OlapHeadingPlacement::above &&
                           request.limit.y < m_heading->getY() + m_heading->getHeight();
    // Here only the heading is cut. If that succeeds, the object shrinks to what is left of it and
    // the grid is no longer shown on this page; if not, size and flags stay as they were.
    if (m_heading && (!m_gridFormatted || inHeading)) {
        RETURN_IF_ERROR(m_heading->split(request, done));
        if (done) {
            m_gridFormatted = false;
            m_width = m_heading->getWidth();
            m_height = m_heading->getHeight();
            setContinuesOnNextPage(m_heading->continuesOnNextPage());
            updateOuterRect();
        }
        return Status::ok;
    }
    RETURN_IF_ERROR(PFFormattedGridObject::split(request, done));
    if (!done || !m_heading || m_headingPlacement != OlapHeadingPlacement::left)
        return Status::ok;
    // The heading beside the grid stands on the grid's first page alone: a page bottom through it takes the grid to
    // the next page, but from the top of a page, where no page gives more room.
    if (m_heading->getY() + m_heading->getHeight() > request.limit.y && !request.atTop) {
        done = false;
        return Status::ok;
    }
    // The object covers the taller of grid and heading but ends at the limit. With its top at
    // 3000, a limit of 5000 and a heading 2500 high, the height becomes 2000.
    m_height = std::min(std::max(m_height, m_headingSize.height), request.limit.y - m_y);
    updateOuterRect();
    return Status::ok;
}

Status PFFormattedOlapGridObject::drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra)
{
    moveHeadingWithGrid();
    if (m_heading)
        RETURN_IF_ERROR(m_heading->draw(context, mode, dx, dy, flag));
    if (!m_gridFormatted)
        return Status::ok;
    return PFFormattedGridObject::drawContent(context, mode, dx, dy, flag, extra);
}

Status PFFormattedOlapGridObject::prepareForEpf(EpfPageWriter& writer) const
{
    moveHeadingWithGrid();
    if (m_gridFormatted)
        RETURN_IF_ERROR(PFFormattedGridObject::prepareForEpf(writer));
    return m_heading ? m_heading->prepareForEpf(writer) : Status::ok;
}

Status PFFormattedOlapGridObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    moveHeadingWithGrid();
    if (m_gridFormatted)
        RETURN_IF_ERROR(PFFormattedGridObject::writeToEpf(writer, dx, dy));
    return m_heading ? m_heading->writeToEpf(writer, dx, dy) : Status::ok;
}

// The first row to read and an upper bound for the lines on the page, found by dividing the room
// by the lowest row height above zero. Room for 10000 with a lowest row of 300 gives 33 + 1 = 34
// lines. UINT32_MAX stands for no bound, when no row has a height or there is no room.
std::pair<std::uint32_t, std::uint32_t> PFFormattedOlapGridObject::rowsOfThePage(const PFFormatRequest& request) const
{
    std::uint32_t first = 0;
    if (isContinuedFromPreviousPage() && request.resumeState)
        if (const auto* state =
                dynamic_cast<const PFFormattedGridObjectState*>(request.resumeState->getObjectState(getReportObject())))
            first = state->getStartRow();
    Twips lowest = 0;
    for (std::size_t group = 0; group < m_olapGrid.getRowCount(); ++group)
        if (const Twips height = m_olapGrid.getRow(group)->getSize().height; height > 0)
            lowest = lowest == 0 ? height : std::min(lowest, height);
    if (lowest == 0 || request.room.y <= 0)
        return {first, UINT32_MAX};
    return {first, static_cast<std::uint32_t>(request.room.y / lowest) + 1};
}

// Reads in two steps when the page bounds the rows: once with a count of 0, to get the row
// headings, then with the count that rowsOverLines works out from them. Without a request, or
// without a bound, the first step is skipped and the count is passed on as it is.
Status PFFormattedOlapGridObject::getValueGrid(DSRecordWindow* window, RefPtr<DSValueGrid>& grid)
{
    grid = nullptr;
    RDReportDefinition* report = m_olapGrid.getReportDefinition();
    RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    if (!window || !document)
        return reportError(Status::notSupported);
    // The pieces after the first show the rows that it read.
    auto& object = const_cast<RDOlapGridObject&>(m_olapGrid);
    auto [first, count] = m_request ? rowsOfThePage(*m_request) : std::pair<std::uint32_t, std::uint32_t>{0, 0};
    DSOlapGridManager& manager = document->savedData().olapGridManager();
    RefPtr<DSOlapGrid> read;
    if (count != 0 && count != UINT32_MAX) {
        // The headings first, which say how many of the grid's rows the page's lines hold.
        RETURN_IF_ERROR(manager.getGridWithRows(*window, object, first, 0, read));
        count = rowsOverLines(*read, first, count);
    }
    RETURN_IF_ERROR(manager.getGridWithRows(*window, object, first, count, read));
    grid = std::move(read);
    return Status::ok;
}

// Turns printed lines into grid rows, since rows without a group or a height take no line. For 2
// lines over rows of heights 300, 0, 300 and 0 it returns 3: counting stops once the second line
// is taken. It returns 0 when `first` is past the last row.
std::uint32_t PFFormattedOlapGridObject::rowsOverLines(const DSOlapGrid& grid, std::uint32_t first,
                                                       std::uint32_t lines) const
{
    std::uint32_t row = first;
    for (std::uint32_t taken = 0; row < grid.getRowCount() && taken < lines; ++row)
        if (const RDGridGroup* group = rowGroupOf(grid.getRow(row)); group && group->getSize().height > 0)
            ++taken;
    return row - first;
}

// The continuation gets the heading's size and placement for getGridOffset, but not the heading
// itself, which stays with this piece and so is drawn and written once.
std::unique_ptr<PFFormattedGridObject> PFFormattedOlapGridObject::makeContinuation() const
{
    auto next = std::make_unique<PFFormattedOlapGridObject>(m_olapGrid, getSection());
    // The pieces across start their cells below the heading above them; beside it, at their own left edge.
    next->m_headingSize = m_headingSize;
    next->m_headingPlacement = m_headingPlacement;
    return next;
}

std::unique_ptr<PFGridValueCell> PFFormattedOlapGridObject::createValueCell(std::uint32_t gridRow,
                                                                            std::uint32_t gridColumn) const
{
    // The grid's one summary object shows the cube's value, as a cross-tab's cell shows each of its summaries.
    return std::make_unique<PFCrossTabValueCell>(gridRow, gridColumn);
}

} // namespace zentyr
