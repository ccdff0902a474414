// PFGridSearch answers what lies at a point of a formatted grid and where a text stands in it, over a piece and the
// horizontal pieces after it: the heading objects first, then the objects of the value cells. It keeps the match that
// the last search found, so that the viewer can mark it and step on from it; the grid owns one and forwards to it.
//
//     std::int32_t position = 0;
//     if (grid.findText(L"East", position, true, 0, 0))
//         mark(grid.getSearchObject(), grid.getSearchPosition());
#pragma once

#include "support/drawing/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zentyr {

class PFFormattedGridObject;
class PFFormattedReportObject;
class PFGridHeadingCell;
class RDReportObject;

/// One match of a search inside a grid: the object, and where in the object's text.
struct PFGridTextOccurrence
{
    PFFormattedReportObject* object = nullptr;
    std::int32_t position = 0;
};

/// What a point of a grid hits. An OLAP grid's section heading answers before the grid: one of its labels, else the
/// heading itself.
enum class PFGridHit { nothing = 0, heading = 1, valueCell = 2, sectionHeading = 3, sectionHeadingLabel = 4 };

struct PFGridHitResult
{
    PFGridHit hit = PFGridHit::nothing;
    std::int32_t rowGroup = -1;    ///< the row group whose label or total label was hit
    std::int32_t columnGroup = -1; ///< the same of the column groups
    PFFormattedReportObject* object = nullptr;
};

class PFGridSearch
{
public:
    /// Half-open rectangles: a point on an object's left or top edge hits it, on its right or bottom edge not.
    static PFGridHitResult hitTest(const PFFormattedGridObject& grid, TwipsPoint point);
    /// The first heading cell whose object holds the point (a point inside the grid's section).
    static const PFGridHeadingCell* findHeadingCellAt(const PFFormattedGridObject& grid, TwipsPoint point);
    /// Counting the objects made from the report object, over the heading cells and then the value cells, the one at
    /// `counter`; the counter moves on past it. Null when there are no more.
    static PFFormattedReportObject* findNextObjectFor(const PFFormattedGridObject& grid, const RDReportObject& object,
                                                      std::size_t& counter);
    /// Every heading object made from the report object; only when there is none, every value cell object.
    static void collectObjectsFor(const PFFormattedGridObject& grid, const RDReportObject& object,
                                  std::vector<PFFormattedReportObject*>& list);
    /// The objects of the piece and its continuations whose text holds `text`, in reading order.
    static std::vector<PFFormattedReportObject*> collectMatches(const PFFormattedGridObject& grid,
                                                                std::wstring_view text);
    /// Every match of `text`, in reading order of the objects and each object's own order.
    static std::vector<PFGridTextOccurrence> collectOccurrences(const PFFormattedGridObject& grid,
                                                                std::wstring_view text);

    /// `position` counts the matches of collectOccurrences; forward the one at it, back the last before it. The match
    /// found becomes the current one.
    bool find(const PFFormattedGridObject& grid, std::wstring_view text, std::int32_t& position, bool forward);
    /// The object of the current match, and where in its text; null and -1 without one.
    PFFormattedReportObject* object() const { return m_object; }
    std::int32_t position() const { return m_position; }

private:
    PFFormattedReportObject* m_object = nullptr;
    std::int32_t m_position = -1;
};

} // namespace zentyr
