// Builds the heading cells of one piece of a formatted grid once its strips are placed: the row labels left of the
// value area and the column labels above it. The run-time grid's headings form a tree on each axis, the grand total
// at level 0 and each group's members one level deeper; every strip shows the heading of its row (column). A label
// cell is made for each group value, spanning every strip of that value on the piece, and a total label cell for each
// total row (column), spanning the label columns of the levels inside it.
//
//     PFGridHeadingBuilder builder(grid, window);
//     RETURN_IF_ERROR(builder.buildRowHeadings());
//     RETURN_IF_ERROR(builder.buildColumnHeadings());
#pragma once

#include "pages/grid/PFGridLevelOffsets.h"
#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class DSGridHeading;
class DSRecordWindow;
class PFFormattedGridObject;
class PFGridHeadingCell;
class PFGridStrip;
class RDGridGroup;

/// Where an indented row label stands across: its group's indented left edge and its width to the column's right.
struct PFGridIndentedPlace
{
    Twips x = 0;
    Twips width = 0;
};

class PFGridHeadingBuilder
{
public:
    PFGridHeadingBuilder(PFFormattedGridObject& grid, DSRecordWindow* window) : m_grid(grid), m_window(window) {}

    Status buildRowHeadings();
    Status buildColumnHeadings();

    /// The room of each level of an axis's labels, outermost (the grand total) first.
    PFGridLevelOffsets levelOffsets(bool rows) const;
    /// With indented row labels: where the label of row level `level` stands, `labelsRight` being the right edge of
    /// the row labels.
    PFGridIndentedPlace indentedPlace(std::size_t level, Twips labelsRight) const;
    /// The left edge of each indented label column, left to right.
    std::vector<Twips> indentedColumnLefts(Twips labelsRight) const;

private:
    Status build(bool rows);
    const RDGridGroup* groupAt(bool rows, std::size_t level) const;
    void addIndentedFrames(std::vector<std::unique_ptr<PFGridHeadingCell>>& frames, const PFGridStrip& strip,
                           const DSGridHeading& heading, std::uint16_t stripIndex, Twips labelsRight) const;

    PFFormattedGridObject& m_grid;
    DSRecordWindow* m_window;
};

} // namespace zentyr
