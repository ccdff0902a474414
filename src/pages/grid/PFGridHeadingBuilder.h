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

#include <vector>

namespace zentyr {

class DSRecordWindow;
class PFFormattedGridObject;
class RDGridGroup;

class PFGridHeadingBuilder
{
public:
    PFGridHeadingBuilder(PFFormattedGridObject& grid, DSRecordWindow* window) : m_grid(grid), m_window(window) {}

    Status buildRowHeadings();
    Status buildColumnHeadings();

    /// The room of each level of an axis's labels, outermost (the grand total) first.
    PFGridLevelOffsets levelOffsets(bool rows) const;

private:
    Status build(bool rows);
    const RDGridGroup* groupAt(bool rows, std::size_t level) const;

    PFFormattedGridObject& m_grid;
    DSRecordWindow* m_window;
};

} // namespace zentyr
