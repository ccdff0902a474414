// PFGridLines works out where a formatted grid's lines run on one piece: the lines between value rows and value
// columns, the lines of each heading cell, and the borders of the row labels, the column labels and the value area,
// each border stretched over the corners where it meets its neighbours so that borders of different widths join
// without gaps. The grid draws the segments on a drawing context, or in collect mode keeps them to write them to the
// page (PFGridPageRecords.h); both walk the same list, in the order in which the printed page draws them.
//
// A segment is the rectangle that a line of width w fills, w twips deep; a line of width 0 (a hairline) lies on its
// position, its two ends sharing one side. Places are twips inside the grid.
//
//     PFGridLineSet lines = ...;              // the grid style's line set, as the grid object gives its widths
//     const std::vector<PFGridLineSegment> segments = collectGridLines(mesh, headings, lines);
#pragma once

#include "model/grid/GridLineKind.h"
#include "pages/grid/PFGridPageRecords.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zentyr {

class EpfPageWriter;
class RDGridObject;

/// What the grid object says of each line kind: the width that the layout gives it (0 unless it or a kind that shares
/// its width is drawn), and whether it is drawn, which asks also that the style switches its grid lines on.
struct PFGridLineSet
{
    std::array<Twips, gridLineKindCount> widths{};
    std::array<bool, gridLineKindCount> drawn{};
    bool gridLinesOn = false;

    Twips width(GridLineKind kind) const { return gridLinesOn ? widths[indexOf(kind)] : 0; }
    bool isDrawn(GridLineKind kind) const { return gridLinesOn && drawn[indexOf(kind)]; }
};

/// The strips of a piece and where the grid starts in it.
struct PFGridMesh
{
    Twips offsetX = 0, offsetY = 0; ///< where the grid starts inside the object
    std::vector<PFGridBox> rows;    ///< top to bottom
    std::vector<PFGridBox> columns; ///< left to right
    bool rowLabelsDrawn = true;
    /// The style indents the row labels; `labelColumnLefts` holds the left edge of each indented label column.
    bool indentedRowLabels = false;
    std::vector<Twips> labelColumnLefts;
};

/// Of a heading cell, what its lines depend on.
struct PFGridHeadingLines
{
    PFGridBox box;
    bool rowHeading = false;
    bool hasObjects = false;
    std::uint16_t lineFlags = 0; ///< PFGridLineFlag bits
};

/// Every line of the piece in the order in which the printed page draws them: the lines between value rows, between
/// value columns, the heading cells' lines (with the style's show-grid option on), the borders (those of the row
/// labels only when they are drawn), and the separators of indented label columns.
std::vector<PFGridLineSegment> collectGridLines(const PFGridMesh& mesh, const std::vector<PFGridHeadingLines>& headings,
                                                const PFGridLineSet& lines, bool showGrid,
                                                PFEmptyHeadings emptyHeadings);

/// The lines of the given heading cells alone, as collectGridLines finds them (nothing with show-grid off): a kind's
/// own heading cells that it draws before the rest of the grid.
std::vector<PFGridLineSegment> collectHeadingCellLines(const PFGridMesh& mesh,
                                                       const std::vector<PFGridHeadingLines>& headings,
                                                       const PFGridLineSet& lines, bool showGrid,
                                                       PFEmptyHeadings emptyHeadings);

/// The line set of a grid object: each kind's width and whether it is drawn, as the grid object lays it out.
PFGridLineSet gridLineSetOf(const RDGridObject& grid);

/// Before a page is written: with the style's grid lines on, each line format that the grid draws goes into the page
/// writer's table of line formats, so that the grid's line records find them.
void registerGridLineStyles(EpfPageWriter& writer, const RDGridObject& grid);

} // namespace zentyr
