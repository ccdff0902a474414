/*
 * Measures report objects and puts them back exactly as they were: rectangles, the guidelines that
 * they hang on and the whole layout of a grid. State is taken down as plain values such as
 * positions, ranks and sizes, and is matched to the live objects later. KeptGuidelines goes
 * forward with leaveBefore and joinAfter, which record the places, and back with leaveAfter and
 * joinBefore. The grid records match contained objects by the order in which
 * forEachContainedObject visits them, so a grid must hold the same objects when a record is put
 * back.
 */
#include "designer/commands/objects/ObjectGeometry.h"

#include "model/RDReportDefinition.h"
#include "model/ViewHint.h"
#include "model/areas/RDSection.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/grid/RDGridRow.h"
#include "model/changes/ObjectChanges.h"
#include "model/changes/SectionChanges.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/RDContainerRef.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/picture/RDGraphicObject.h"

namespace zentyr {

TwipsRect borderedRect(const RDReportObject& object, const TwipsRect& rect)
{
    // The object's present borders are added to `rect`, each side for itself: with an inner left
    // of 100 and an outer left of 90, a rectangle that starts at 500 gives one that starts at 490.
    const TwipsRect inner = object.getRect();
    const TwipsRect outer = object.getOuterRect();
    return {rect.left - (inner.left - outer.left), rect.top - (inner.top - outer.top),
            rect.right + (outer.right - inner.right), rect.bottom + (outer.bottom - inner.bottom)};
}

TwipsRect foldIntoFirstColumn(const RDReportDefinition& report, const RDSection& section, TwipsRect rect)
{
    if (!section.isMultiColumn())
        return rect;
    const Twips width = section.getWidth();
    const Twips step = width + report.settings().kindLayout.horizontalGap;
    // The loop below ends only because each step takes something off, so a step of zero or less
    // must not reach it.
    if (width <= 0 || step <= 0)
        return rect;
    Twips left = rect.left;
    // With a width of 3000 and a gap of 200, a left of 7000 goes to 3800 and then to 600. A left
    // of 3100 lies in the gap and goes to -100, which is then raised to 0. The size of the
    // rectangle stays the same.
    while (left >= width)
        left -= step;
    left = std::max<Twips>(left, 0);
    return rect.movedBy({left - rect.left, 0});
}

RDEdgePositions guidelinesAtRect(const RDReportDefinition& report, const RDSection& section, const TwipsRect& rect,
                                 Twips baseline)
{
    RDEdgePositions positions;
    report.findEdgeGuidelines(positions, rect, baseline, section);
    return positions;
}

RDEdgePositions attachedGuidelines(const RDReportObject& object)
{
    RDEdgePositions positions;
    object.getAttachedPositions(positions);
    return positions;
}

namespace {

/// Which of its ruler's guidelines at its position the guideline is, counted from the first.
std::size_t rankOf(const RDGuideline& guideline)
{
    // A ruler may have several guidelines at one position, and the rank tells them apart: with
    // guidelines at 100, 500 and 500, the last has rank 1. A guideline without a ruler has rank 0.
    std::size_t rank = 0;
    if (const RDRulerDefinition* ruler = guideline.getRuler()) {
        for (const auto& each : ruler->guidelines()) {
            if (each.get() == &guideline)
                break;
            if (each->getPosition() == guideline.getPosition())
                ++rank;
        }
    }
    return rank;
}

// The reverse of rankOf. The rank counts down only at guidelines that stand at the position, since
// the second test is skipped for the others. Null when fewer than rank + 1 stand there.
RDGuideline* findRanked(const RDRulerDefinition& ruler, Twips position, std::size_t rank)
{
    for (const auto& each : ruler.guidelines()) {
        if (each->getPosition() == position && rank-- == 0)
            return each.get();
    }
    return nullptr;
}

} // namespace

std::vector<GuidelinePlace> guidelinePlaces(const RDReportObject& object)
{
    std::vector<GuidelinePlace> places;
    for (const RDConnection* connection : object.connections()) {
        const RDGuideline* guideline = connection->getGuideline();
        if (!guideline)
            continue;
        // The connection's place in the guideline's own list is kept too, because a connection
        // made again later need not stand where it stood before, and restoreGuidelinePlaces moves
        // it back there.
        const auto& list = guideline->connections();
        const auto found =
            std::ranges::find(list, connection, [](const auto& each) -> const RDConnection* { return each.get(); });
        const RDReportDefinition* report = object.getReportDefinition();
        // The section index is -1 for a guideline that belongs to no section, or when the object
        // has no report.
        places.push_back({guideline->isVertical(), guideline->getPosition(),
                          static_cast<std::size_t>(found - list.begin()), connection->xEdge, connection->yEdge,
                          rankOf(*guideline),
                          report && guideline->getSection() ? report->indexOfSection(guideline->getSection()) : -1});
    }
    return places;
}

void restoreGuidelinePlaces(const RDReportObject& object, const std::vector<GuidelinePlace>& places)
{
    for (const RDConnection* connection : object.connections()) {
        RDGuideline* guideline = connection->getGuideline();
        if (!guideline)
            continue;
        const std::size_t rank = rankOf(*guideline);
        // Guidelines are recognised by direction, position and rank, not by address. A connection
        // with no recorded place stays where it is in the list.
        const auto place = std::ranges::find_if(places, [&](const GuidelinePlace& each) {
            return each.isVertical == guideline->isVertical() && each.position == guideline->getPosition() &&
                   each.rank == rank;
        });
        if (place != places.end())
            guideline->moveConnection(*connection, place->place);
    }
}

void rejoinGuidelines(RDReportObject& object, const std::vector<GuidelinePlace>& places)
{
    const RDReportDefinition* report = object.getReportDefinition();
    const RDSection* section = object.getSection();
    for (const GuidelinePlace& place : places) {
        // A vertical guideline is looked for on the report's ruler, a horizontal one on the ruler
        // of its recorded section. If that index is -1 or past the end, the section where the
        // object stands now is used.
        const RDRulerDefinition* ruler = nullptr;
        if (place.isVertical && report)
            ruler = report->getRuler();
        else if (!place.isVertical && report && place.sectionIndex >= 0 &&
                 static_cast<std::size_t>(place.sectionIndex) < report->sectionOrder().size())
            ruler = report->sectionOrder()[static_cast<std::size_t>(place.sectionIndex)]->getRuler();
        else if (!place.isVertical && section)
            ruler = section->getRuler();
        RDGuideline* guideline = ruler ? findRanked(*ruler, place.position, place.rank) : nullptr;
        // A guideline that is gone is passed over, and one that the object already hangs on is not
        // joined a second time.
        if (!guideline || object.findConnection(*guideline))
            continue;
        RDGuidelineConnection& connection = guideline->connect(&object);
        // The edges are copied from the record, so that the guideline holds the same edges of the
        // object as before.
        connection.xEdge = place.xEdge;
        connection.yEdge = place.yEdge;
    }
}

void KeptGuidelines::leaveBefore(RDReportObject& object)
{
    // Recorded before the detach, which takes away the very connections that joinBefore needs to
    // know.
    placesBefore = guidelinePlaces(object);
    object.detachAtPositions(RDEdgePositions::takeChanged(before, after, allVertical));
}

void KeptGuidelines::joinAfter(RDReportObject& object, bool attach)
{
    if (attach)
        object.attachToGuidelinesAt(RDEdgePositions::takeChanged(after, before, allVertical));
    // As long as `placesAfter` is empty, this moves nothing. On a redo it holds the places of the
    // run before, and the connections go back to them before the places are recorded afresh.
    restoreGuidelinePlaces(object, placesAfter);
    placesAfter = guidelinePlaces(object);
}

void KeptGuidelines::leaveAfter(RDReportObject& object) const
{
    // Compares the positions in the same order as joinAfter, so that what is left here is what was
    // joined there.
    object.detachAtPositions(RDEdgePositions::takeChanged(after, before, allVertical));
}

void KeptGuidelines::joinBefore(RDReportObject& object) const
{
    // By the guidelines that it hung on, not by their positions: another guideline at one of those places keeps only
    // its own objects.
    rejoinGuidelines(object, placesBefore);
    // Runs after the rejoining, since a connection has to exist before it can be moved to its old
    // place in the guideline's list.
    restoreGuidelinePlaces(object, placesBefore);
}

void GridInsideTies::leaveOtherSections(const RDGridObject& grid, const RDSection& target)
{
    m_places.clear();
    const RDReportDefinition* report = grid.getReportDefinition();
    const int targetIndex = report ? report->indexOfSection(&target) : -1;
    grid.forEachContainedObject([&](RDReportObject& inside) {
        std::vector<GuidelinePlace> places = guidelinePlaces(inside);
        // What remains is what the detaching below concerns: horizontal guidelines of sections
        // other than the target. Vertical ones belong to no single section, and their ties are
        // kept.
        std::erase_if(places, [&](const GuidelinePlace& place) {
            return place.isVertical || place.sectionIndex < 0 || place.sectionIndex == targetIndex;
        });
        // A copy, because detaching changes the object's own list while the loop runs.
        const std::vector<RDConnection*> connections(inside.connections().begin(), inside.connections().end());
        for (auto each = connections.rbegin(); each != connections.rend(); ++each) {
            const RDGuideline* guideline = (*each)->getGuideline();
            if (guideline && !guideline->isVertical() && guideline->getSection() && guideline->getSection() != &target)
                inside.detachFromGuideline(*guideline);
        }
        // Added for each contained object, even when empty, so that entry n belongs to the n-th
        // object visited when rejoin walks the grid.
        m_places.push_back(std::move(places));
    });
}

void GridInsideTies::rejoin(const RDGridObject& grid) const
{
    std::size_t index = 0;
    grid.forEachContainedObject([&](RDReportObject& inside) {
        if (index < m_places.size()) {
            // Joins first and sorts into place afterwards, as in KeptGuidelines::joinBefore.
            rejoinGuidelines(inside, m_places[index]);
            restoreGuidelinePlaces(inside, m_places[index]);
        }
        ++index;
    });
}

bool isHorizontalLine(const RDReportObject& object)
{
    const auto* line = dynamic_cast<const RDLineObject*>(&object);
    return line && line->isHorizontal();
}

std::optional<Twips> drawingReach(const RDReportDefinition& report, const RDSection& start, Twips top,
                                  const RDSection& endSection, Twips endY)
{
    const int first = report.indexOfSection(&start);
    const int last = report.indexOfSection(&endSection);
    // Nothing is returned when the start section is not in the report or the end section comes
    // before it.
    if (first < 0 || last < first)
        return std::nullopt;
    // With a top of 200 in a section 1000 high and an end at 300 in the next section, this gives
    // 100, and the loop adds 1000 for a reach of 1100. An end below its section's bottom counts as
    // the bottom. The sum is kept in 64 bits, so that many high sections cannot overflow it before
    // it is cut to length.
    std::int64_t reach = std::int64_t{std::min(endY, endSection.getHeight())} - top;
    for (int index = first; index < last; ++index)
        reach += report.getSectionAt(static_cast<std::size_t>(index))->getHeight();
    // Negative when the end lies above the top within the same section.
    if (reach < 0)
        return std::nullopt;
    return saturatedLength(reach);
}

std::optional<CSPictureCropping> pictureCroppingOf(const RDReportObject& object)
{
    const auto* picture = dynamic_cast<const RDGraphicObject*>(&object);
    return picture ? std::optional(picture->getCropping()) : std::nullopt;
}

void restoreExactRect(RDReportDefinition& report, RDReportObject& object, const TwipsRect& rect, bool redraw,
                      const std::optional<CSPictureCropping>& cropping)
{
    RDSection* section = object.getSection();
    if (object.getRect() != rect && section) {
        // Built before setRect, while the object still has the old rectangle that the views are to
        // be told of. An object already at `rect`, or in no section, skips this whole block.
        RDObjectRectChange change(object, *section, object.getRect(), redraw, object.isLayoutVariable());
        object.setRect(rect);
        section->objectMoved(object);
        report.updateViews(ViewHint::objectRect, &change);
    }
    // Done last, and also when the rectangle was already right, so a changed cropping goes back by
    // itself.
    if (auto* picture = dynamic_cast<RDGraphicObject*>(&object); picture && cropping)
        picture->putBackCropping(*cropping);
}

RDGridObject* holdingGrid(const RDReportObject& object)
{
    const RDContainerRef* reference = object.getContainerRef();
    if (!reference)
        return nullptr;
    // A known holder settles the question: if it is no grid, the answer is null and the section is
    // not searched.
    if (RDReportObject* holder = reference->getHolder())
        return holder->asGrid();
    const RDSection* section = object.getSection();
    if (!section)
        return nullptr;
    for (std::size_t index = 0; index < section->getObjectCount(); ++index) {
        // A heading of a row or column is laid out by the grid as much as an object in a cell.
        auto* grid = section->getObjectAt(index)->asGrid();
        if (grid && grid->containsObject(object))
            return grid;
    }
    return nullptr;
}

namespace {

/// The grid whose layout sizes the object: the one that holds it, or else the grid of its section among whose
/// objects it is, as a heading's label is, which stands in no cell.
RDGridObject* layingOutGrid(const RDReportObject& object)
{
    // The direct test comes first; only if it finds nothing are the contents of each grid in the
    // section walked.
    if (RDGridObject* grid = holdingGrid(object))
        return grid;
    const RDSection* section = object.getContainerRef() ? object.getSection() : nullptr;
    if (!section)
        return nullptr;
    for (std::size_t index = 0; index < section->getObjectCount(); ++index) {
        auto* grid = section->getObjectAt(index)->asGrid();
        // The visitor returns nothing and so cannot end the walk; once set, `found` stays set
        // through the objects that follow.
        bool found = false;
        if (grid)
            grid->forEachContainedObject([&](const RDReportObject& inside) { found = found || &inside == &object; });
        if (found)
            return grid;
    }
    return nullptr;
}

} // namespace

void GridLayoutRecord::keep(const RDReportObject& object)
{
    *this = {};
    // An object that no grid lays out leaves the record empty, and putBack then does nothing.
    if (const RDGridObject* grid = layingOutGrid(object))
        keepGrid(*grid);
}

void GridLayoutRecord::keepGrid(const RDGridObject& gridObject)
{
    *this = {};
    const RDGridObject* grid = &gridObject;
    // A grid without a definition has no cells to record, so the record stays marked as not kept.
    if (!grid->getDefinition())
        return;
    m_kept = true;
    m_gridRect = grid->getRect();
    m_sectionHeight = grid->getSection() ? grid->getSection()->getHeight() : 0;
    m_labelArea = grid->getLabelAreaSize();
    m_placedOrigin = grid->getPlacedOrigin();
    // Rows, columns, cells and contained objects are stored by index alone, without any name,
    // which is why putBackGrid compares the counts before it uses them.
    for (std::size_t index = 0; index < grid->getRowCount(); ++index) {
        const RDGridRow& row = *grid->getRow(index);
        m_rows.push_back({row.getPositionInGrid(), row.getSize(), row.getHeadingSize()});
    }
    for (std::size_t index = 0; index < grid->getColumnCount(); ++index) {
        const RDGridColumn& column = *grid->getColumn(index);
        m_columns.push_back({column.getPositionInGrid(), column.getSize(), column.getHeadingSize()});
    }
    for (const RDGridCell* cell : grid->getDefinition()->cells())
        m_cells.push_back(cell->getRect());
    grid->forEachContainedObject([&](const RDReportObject& inside) { m_objects.push_back(inside.getRect()); });
}

void GridLayoutRecord::putBack(RDReportDefinition& report, const RDReportObject& object) const
{
    // The grid is looked up again from the object, so the record does not depend on the grid's
    // address being the same as when it was taken.
    if (RDGridObject* grid = m_kept ? layingOutGrid(object) : nullptr)
        putBackGrid(report, *grid);
}

void GridLayoutRecord::putBackGrid(RDReportDefinition& report, RDGridObject& gridObject) const
{
    RDGridObject* grid = &gridObject;
    // All counts are compared before the first value is written: a record of 3 rows is not applied
    // to a grid that now has 4, and the grid is then left untouched rather than half restored.
    if (!m_kept || !grid->getDefinition() || grid->getRowCount() != m_rows.size() ||
        grid->getColumnCount() != m_columns.size() || grid->getDefinition()->cells().size() != m_cells.size())
        return;
    std::size_t count = 0;
    grid->forEachContainedObject([&](const RDReportObject&) { ++count; });
    if (count != m_objects.size())
        return;

    // Each number alone: the setters that lay the grid out again would undo what is put back.
    grid->RDReportObject::setRect(m_gridRect);
    grid->setLabelAreaSize(m_labelArea);
    grid->setPlacedOrigin(m_placedOrigin);
    // Naming RDGridGroup in the calls to setX and setY makes them non-virtual, so that no override
    // in a row or column runs while the numbers go back.
    const auto putGroup = [](RDGridGroup& group, const Group& kept) {
        group.RDGridGroup::setX(kept.origin.x);
        group.RDGridGroup::setY(kept.origin.y);
        group.setSize(kept.size);
        group.setHeadingSize(kept.heading);
    };
    for (std::size_t index = 0; index < m_rows.size(); ++index)
        putGroup(*grid->getRow(index), m_rows[index]);
    for (std::size_t index = 0; index < m_columns.size(); ++index)
        putGroup(*grid->getColumn(index), m_columns[index]);
    const std::vector<RDGridCell*>& cells = grid->getDefinition()->cells();
    for (std::size_t index = 0; index < cells.size(); ++index) {
        // Named by class for the same reason as in the rows and columns; setSizeOnly then sets the
        // size apart from the position.
        cells[index]->RDGridCell::setX(m_cells[index].left);
        cells[index]->RDGridCell::setY(m_cells[index].top);
        cells[index]->setSizeOnly(m_cells[index].size());
    }
    std::size_t index = 0;
    // Visits the objects in the same order as keepGrid did, so that the running index gives each
    // one its own rectangle.
    grid->forEachContainedObject([&](RDReportObject& inside) {
        const TwipsRect& rect = m_objects[index++];
        inside.setPosition(rect.topLeft());
        inside.setWidth(rect.width());
        inside.setHeight(rect.height());
    });
    // The room that the grown grid took goes, and a section that was lower than its grid is so again.
    if (RDSection* section = grid->getSection(); section && section->getHeight() != m_sectionHeight) {
        // Takes the present height before the section gets the recorded one, so that the views
        // learn what it changed from.
        RDSectionHeightChange change(*section, section->getHeight());
        section->setHeight(m_sectionHeight);
        report.updateViews(ViewHint::sectionHeight, &change);
    }
}

} // namespace zentyr
