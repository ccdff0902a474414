// Measures that the object commands share: the rectangle an object takes with its border, the folding of a position
// into the first column of a section laid out in columns, and the guidelines that an object hangs on.
#pragma once

#include "model/guidelines/RDEdgePositions.h"
#include "model/objects/picture/CSPictureCropping.h"
#include "support/drawing/Geometry.h"

#include <optional>
#include <vector>

namespace zentyr {

class RDGridObject;
class RDReportDefinition;
class RDReportObject;
class RDSection;

/// `rect` grown by what the object's border adds around its present rectangle.
TwipsRect borderedRect(const RDReportObject& object, const TwipsRect& rect);

/// In a section laid out in columns, the left edge of a rectangle that lies in a later column moves into the first,
/// and the right edge goes with it.
TwipsRect foldIntoFirstColumn(const RDReportDefinition& report, const RDSection& section, TwipsRect rect);

/// The guidelines of the report and the section that lie on the rectangle's edges, centres and baseline.
RDEdgePositions guidelinesAtRect(const RDReportDefinition& report, const RDSection& section, const TwipsRect& rect,
                                 Twips baseline);

/// The guidelines that the object is attached to now.
RDEdgePositions attachedGuidelines(const RDReportObject& object);

/// Which of a guideline's objects an object is. The guideline goes by its direction and position, since a guideline may
/// be made again between a command and its undo.
struct GuidelinePlace
{
    bool isVertical = false;
    Twips position = 0;
    std::size_t place = 0;
    /// The edge of the object that hangs there.
    XEdge xEdge = XEdge::centre;
    YEdge yEdge = YEdge::middle;
    /// Which of the guidelines of its ruler at that position, counted from the first: a guideline moved alone onto
    /// another leaves two there, each with its own objects.
    std::size_t rank = 0;
    /// Of a horizontal guideline, its section's place in the report: an object inside a grid may hang on a guideline
    /// of a section other than its own.
    int sectionIndex = -1;
};

/// The object's place among the objects of each guideline that it hangs on. A guideline saves its objects in order, so
/// an object that a command detaches and its undo attaches again goes back to its place.
std::vector<GuidelinePlace> guidelinePlaces(const RDReportObject& object);
void restoreGuidelinePlaces(const RDReportObject& object, const std::vector<GuidelinePlace>& places);
/// Hangs the object again, by the edge that it had there, on each of those guidelines that it has left. A font that
/// changed without a resize may have taken the object's baseline off a guideline that it still hung on: no edge of it
/// lies there now, and an attachment by position alone would leave it off; nor does it hang on another guideline at
/// the same position.
void rejoinGuidelines(RDReportObject& object, const std::vector<GuidelinePlace>& places);

/// What a move or a resize keeps of an object's place on guidelines: the guidelines that it hangs on before and after,
/// and its places among their objects, so that an undo or a redo puts it back where it stood on each.
/// `allVertical` also takes the vertical guidelines whose places do not change (a move to another section).
struct KeptGuidelines
{
    RDEdgePositions before;
    RDEdgePositions after;
    std::vector<GuidelinePlace> placesBefore;
    std::vector<GuidelinePlace> placesAfter;
    bool allVertical = false;

    /// Before the change: the object leaves the guidelines that it does not keep.
    void leaveBefore(RDReportObject& object);
    /// After the change: it joins those that it did not have, at the places that it had there the last time.
    void joinAfter(RDReportObject& object, bool attach = true);
    /// Before the undo: it leaves the guidelines that it joined.
    void leaveAfter(RDReportObject& object) const;
    /// After the undo: it joins the guidelines that it left, at its old places.
    void joinBefore(RDReportObject& object) const;
};

/// The ties of the objects inside a grid to the horizontal guidelines of sections other than the one that the grid
/// goes to. A horizontal guideline belongs to its section, whose saved form names its objects there: a grid that
/// leaves the section takes its objects off them, and the undo ties each on again at its place among their objects.
class GridInsideTies
{
public:
    void leaveOtherSections(const RDGridObject& grid, const RDSection& target);
    void rejoin(const RDGridObject& grid) const;

private:
    /// One list for each object inside the grid, in the grid's order of them.
    std::vector<std::vector<GuidelinePlace>> m_places;
};

/// A picture's crops and scales; none for other objects.
std::optional<CSPictureCropping> pictureCroppingOf(const RDReportObject& object);

/// Undo's last step of a move or a resize: the object, already moved back into its section, gets the rectangle that it
/// had exactly. A change of the report's kind may since have made the section narrower than the object, which a move
/// fits into it; undo gives back what was. So it does a picture's crops and scales (`cropping`, taken before the
/// change), which a resize fits to the new size and cuts back on a small picture.
void restoreExactRect(RDReportDefinition& report, RDReportObject& object, const TwipsRect& rect, bool redraw,
                      const std::optional<CSPictureCropping>& cropping);

/// A line drawn level, which stays in its section.
bool isHorizontalLine(const RDReportObject& object);

/// The height that a line or box starting at `top` of `start` needs to end in `endSection` at `endY`, over every
/// section between as a move counts them when it finds the end again; an end below its section's bottom counts as
/// that bottom. None when the end section does not lie at or below the start.
std::optional<Twips> drawingReach(const RDReportDefinition& report, const RDSection& start, Twips top,
                                  const RDSection& endSection, Twips endY);

/// The grid that lays out the object, when it stands inside one: the holder that its reference names, or else the
/// grid of its section one of whose cells or headings shows it.
RDGridObject* holdingGrid(const RDReportObject& object);

/// The layout of the grid that holds an object: the grid's own rectangle and label area, each row's and column's
/// place and size, each cell's, each object's in it, and the height of the grid's section. A change to one object (a
/// font, a border) may grow its row and column; the undo puts back what the grid was, since laying it out again for the
/// old values need not shrink it.
class GridLayoutRecord
{
public:
    /// Nothing for an object of no grid; a heading's label counts as its grid's.
    void keep(const RDReportObject& object);
    void keepGrid(const RDGridObject& grid);
    /// Onto the grid that holds the object now, when it has the shape that was kept.
    void putBack(RDReportDefinition& report, const RDReportObject& object) const;
    void putBackGrid(RDReportDefinition& report, RDGridObject& grid) const;

private:
    struct Group
    {
        TwipsPoint origin;
        TwipsSize size;
        TwipsSize heading;
    };
    bool m_kept = false;
    TwipsRect m_gridRect;
    Twips m_sectionHeight = 0;
    TwipsSize m_labelArea;
    /// Where the groups were last placed, which need not be where the grid stands.
    TwipsPoint m_placedOrigin;
    std::vector<Group> m_rows;
    std::vector<Group> m_columns;
    std::vector<TwipsRect> m_cells;
    std::vector<TwipsRect> m_objects;
};

} // namespace zentyr
