/*
 * Answers lookups over an already formatted grid: which part lies under a point, which formatted
 * objects were made from a given design object, and where a text occurs. Point lookups subtract
 * the grid's corner first, because object rectangles are kept relative to it, and pass to the
 * continuation piece when nothing is met. Text search builds in layers: collectMatches orders the
 * objects, collectOccurrences turns them into single matches, and find picks one by its number.
 * Only find changes the searcher's state, the object and position of the current match.
 */
#include "pages/grid/PFGridSearch.h"

#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridRow.h"
#include "model/objects/RDReportObject.h"
#include "pages/grid/PFFormattedGridObject.h"

#include <algorithm>
#include <limits>

namespace zentyr {
namespace {

// The right and bottom edges are outside, so adjoining rectangles never both claim a point: with 0
// to 100 beside 100 to 200, x = 100 belongs to the second alone. A rectangle without width or
// height contains nothing.
bool containsHalfOpen(const TwipsRect& rect, TwipsPoint point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The index among the row (column) groups of the group whose value label or total label the object was made from; -1
// for none.
std::int32_t groupMadeFrom(const RDGridObject& grid, const RDReportObject& object, bool rows)
{
    const std::size_t count = rows ? grid.getRowCount() : grid.getColumnCount();
    for (std::size_t index = 0; index < count; ++index) {
        const RDGridGroup* group = nullptr;
        if (rows)
            group = grid.getRow(index);
        else
            group = grid.getColumn(index);
        // Labels are compared by address, so another label with the same text does not count.
        if (group && (group->getLabel() == &object || group->getTotalLabel() == &object))
            return static_cast<std::int32_t>(index);
    }
    return -1;
}

} // namespace

// The first hit wins, in a fixed order: the grid's own parts, then inside the piece's rectangle
// the extra headings, the headings and the value cells, and last the next piece. A value cell hit
// leaves both group indexes as the result was created with.
PFGridHitResult PFGridSearch::hitTest(const PFFormattedGridObject& grid, TwipsPoint point)
{
    if (const std::optional<PFGridHitResult> own = grid.hitTestOwnParts(point))
        return *own;
    PFGridHitResult result;
    // While a continuation exists, getWidth also covers the pieces after this one, so the piece's
    // own width bounds the test.
    const TwipsRect piece{grid.getX(), grid.getY(),
                          grid.getX() + (grid.getContinuation() ? grid.getPieceWidth() : grid.getWidth()),
                          grid.getY() + grid.getHeight()};
    if (containsHalfOpen(piece, point)) {
        const TwipsPoint origin{grid.getX(), grid.getY()};
        // With the grid at (1000, 500), the point (1200, 650) becomes (200, 150), which is what
        // the objects' rectangles are compared with.
        const TwipsPoint inside{point.x - origin.x, point.y - origin.y};
        // The kind's own labels first: a summary's label names the group whose list of labels holds it.
        if (const auto* extra = grid.extraHeadingCells())
            for (const auto& cell : *extra) {
                PFFormattedReportObject* object = cell->getObject();
                if (!object || !containsHalfOpen(object->getRect(), inside))
                    continue;
                result.hit = PFGridHit::heading;
                result.object = object;
                grid.findLabelGroup(object->getReportObject(), result.rowGroup, result.columnGroup);
                return result;
            }
        // The callback cannot end the walk, so this flag keeps the first match from being replaced
        // by a later cell.
        bool found = false;
        grid.forEachHeadingCell([&](const PFGridHeadingCell& cell) {
            PFFormattedReportObject* object = cell.getObject();
            if (found || !object || !containsHalfOpen(object->getRect(), inside))
                return;
            found = true;
            result.hit = PFGridHit::heading;
            result.object = object;
            // Both axes are asked; an object that is no group's label on an axis gets -1 there.
            result.rowGroup = groupMadeFrom(grid.getGridObject(), object->getReportObject(), true);
            result.columnGroup = groupMadeFrom(grid.getGridObject(), object->getReportObject(), false);
        });
        if (found)
            return result;
        for (const auto& cell : grid.valueCells())
            for (const auto& object : cell->objects())
                if (object && containsHalfOpen(object->getRect(), inside)) {
                    result.hit = PFGridHit::valueCell;
                    result.object = object.get();
                    return result;
                }
    }
    // A point inside the rectangle that met no object also gets here, so gaps between cells are
    // still offered to the next piece.
    return grid.getContinuation() ? hitTest(*grid.getContinuation(), point) : result;
}

const PFGridHeadingCell* PFGridSearch::findHeadingCellAt(const PFFormattedGridObject& grid, TwipsPoint point)
{
    const TwipsPoint inside{point.x - grid.getX(), point.y - grid.getY()};
    const PFGridHeadingCell* found = nullptr;
    // The cell's address outlives the walk, so forEachHeadingCell has to hand out the grid's own
    // cells, not temporaries.
    grid.forEachHeadingCell([&](const PFGridHeadingCell& cell) {
        if (!found && cell.getObject() && containsHalfOpen(cell.getObject()->getRect(), inside))
            found = &cell;
    });
    if (found || !grid.getContinuation())
        return found;
    return findHeadingCellAt(*grid.getContinuation(), point);
}

// Steps through the objects made from one design object, one per call, headings before value
// cells. The counter says how many to skip: with two such objects, 0 gives the first and becomes
// 1, 1 gives the second and becomes 2, and 2 gives null and stays. It looks at this piece alone.
PFFormattedReportObject* PFGridSearch::findNextObjectFor(const PFFormattedGridObject& grid,
                                                         const RDReportObject& object, std::size_t& counter)
{
    std::size_t seen = 0;
    PFFormattedReportObject* found = nullptr;
    const auto consider = [&](PFFormattedReportObject* formatted) {
        if (found || !formatted || &formatted->getReportObject() != &object)
            return;
        if (seen++ == counter)
            found = formatted;
    };
    grid.forEachHeadingCell([&](const PFGridHeadingCell& cell) { consider(cell.getObject()); });
    for (const auto& cell : grid.valueCells())
        for (const auto& formatted : cell->objects())
            consider(formatted.get());
    if (found)
        ++counter;
    return found;
}

void PFGridSearch::collectObjectsFor(const PFFormattedGridObject& grid, const RDReportObject& object,
                                     std::vector<PFFormattedReportObject*>& list)
{
    // The list may arrive with entries, so growth, not emptiness, tells whether a heading matched.
    // Value cells are searched only when none did.
    const std::size_t before = list.size();
    grid.forEachHeadingCell([&](const PFGridHeadingCell& cell) {
        if (cell.getObject() && &cell.getObject()->getReportObject() == &object)
            list.push_back(cell.getObject());
    });
    if (list.size() != before)
        return;
    for (const auto& cell : grid.valueCells())
        for (const auto& formatted : cell->objects())
            if (formatted && &formatted->getReportObject() == &object)
                list.push_back(formatted.get());
}

std::vector<PFFormattedReportObject*> PFGridSearch::collectMatches(const PFFormattedGridObject& grid,
                                                                   std::wstring_view text)
{
    // The kind's own objects beside the grid come before it, in their own order.
    std::vector<PFFormattedReportObject*> own;
    for (PFFormattedReportObject* object : grid.ownPartObjects()) {
        std::int32_t position = 0;
        if (object && object->isVisible() && object->findText(text, position, true, 0, 0))
            own.push_back(object);
    }
    std::vector<PFFormattedReportObject*> matches;
    const auto consider = [&](PFFormattedReportObject* object) {
        std::int32_t position = 0;
        if (!object || !object->isVisible() || !object->findText(text, position, true, 0, 0))
            return;
        // Reading order: before the first match that lies below it, or on its line and reaches to the right of
        // where it starts.
        const auto after = std::ranges::find_if(matches, [&](const PFFormattedReportObject* other) {
            // For a match on the same line at x = 500 with width 300, an object at 799 goes before
            // it and one at 800 is compared with the next match. Where objects overlap, the order
            // in which they are offered therefore affects the result.
            return other->getY() > object->getY() ||
                   (other->getY() == object->getY() && object->getX() < other->getX() + other->getWidth());
        });
        matches.insert(after, object);
    };
    // The heading cells, the value cells and the summaries' labels side by side, one of each at a time.
    const auto& headings = grid.headingCells();
    const auto& values = grid.valueCells();
    // Stands in for absent summaries, so that the reference below binds to a vector that outlives
    // the expression.
    static const std::vector<std::unique_ptr<PFGridHeadingCell>> none;
    const auto* extra = grid.extraHeadingCells();
    const auto& summaries = extra ? *extra : none;
    for (std::size_t i = 0; i < std::max({headings.size(), values.size(), summaries.size()}); ++i) {
        if (i < headings.size())
            consider(headings[i]->getObject());
        if (i < values.size())
            for (const auto& object : values[i]->objects())
                consider(object.get());
        if (i < summaries.size())
            consider(summaries[i]->getObject());
    }
    // The next piece's matches are appended whole, not merged by place: reading order holds within
    // a piece, and pieces follow one another.
    if (grid.getContinuation()) {
        const auto more = collectMatches(*grid.getContinuation(), text);
        matches.insert(matches.end(), more.begin(), more.end());
    }
    matches.insert(matches.begin(), own.begin(), own.end());
    return matches;
}

std::vector<PFGridTextOccurrence> PFGridSearch::collectOccurrences(const PFFormattedGridObject& grid,
                                                                   std::wstring_view text)
{
    std::vector<PFGridTextOccurrence> found;
    for (PFFormattedReportObject* object : collectMatches(grid, text)) {
        // Each object is stepped through from its first character, just past each match, as a page steps.
        for (std::int32_t position = 0; object->findText(text, position, true, 0, 0) && position >= 0; ++position) {
            found.push_back({object, position});
            // Incrementing the largest value would overflow a signed integer.
            if (position == std::numeric_limits<std::int32_t>::max())
                break;
        }
    }
    return found;
}

// Forward returns the match numbered by position itself, so the caller must add one to move on;
// backward returns the one before it. With five matches, backward from 9 is first cut to 5 and
// gives number 4, while backward from 0 and forward from 5 find nothing. On failure position keeps
// its value, but the current match is cleared.
bool PFGridSearch::find(const PFFormattedGridObject& grid, std::wstring_view text, std::int32_t& position, bool forward)
{
    // A grid's position counts the matches of all its objects in reading order, each object's in its own order, so
    // that stepping either way meets every match once.
    m_object = nullptr;
    m_position = -1;
    if (position < 0)
        return false;
    const std::vector<PFGridTextOccurrence> occurrences = collectOccurrences(grid, text);
    // Signed and 64 bits wide, so that the -1 of a backward step from 0 compares correctly.
    const auto count = static_cast<std::int64_t>(occurrences.size());
    std::int64_t at = position;
    if (!forward)
        at = std::min<std::int64_t>(position, count) - 1;
    if (at < 0 || at >= count)
        return false;
    position = static_cast<std::int32_t>(at);
    const PFGridTextOccurrence& current = occurrences[static_cast<std::size_t>(at)];
    m_object = current.object;
    m_position = current.position;
    return true;
}

} // namespace zentyr
