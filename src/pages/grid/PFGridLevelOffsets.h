// The room that each group level of a grid axis takes in its labels. Row labels stand in label columns, the outermost
// group's at the left, each inner group's right of it, the innermost against the value area; column labels stand in
// label rows from the top in the same way. A level's offset is the distance from the start of its label column (row)
// to the end of the labels, where the value area's border begins; a total label of a level spans the inner levels'
// label columns, as wide as its total width. The heading builders place every label cell from these.
//
//     std::vector<PFGridLevelLabels> levels = ...;    // outermost first, from the grid's groups
//     const PFGridLevelOffsets room = gridLevelOffsets(levels, border, separator, singleLevelCrossTab);
//     const Twips x = stripX - room.offsets[level];  // where a row label of that level starts
#pragma once

#include "support/drawing/Geometry.h"

#include <vector>

namespace zentyr {

/// What one group level gives its labels: the size across the axis (width for rows, height for columns) of its value
/// label and of its total label, margins included, and its options.
struct PFGridLevelLabels
{
    Twips valueLabel = 0;
    Twips totalLabel = 0;
    bool hasValueLabel = true; ///< the group has a label object for its values
    bool suppressesLabel = false;
    bool showsTotal = false; ///< the group shows a total at this level
};

struct PFGridLevelOffsets
{
    std::vector<Twips> offsets;     ///< by level: from the level's label column to the end of the labels
    std::vector<Twips> totalWidths; ///< by level: the width of its total label; 0 where it has none
};

/// `border` is the width of the labels' border against the value area (line kind 5 for rows, 2 for columns),
/// `separator` that of the lines between label columns (kind 0 for rows, 7 for columns). `singleLevelCrossTab`: the
/// grid is a cross-tab with a single level of groups, whose total label then sets the level's room.
PFGridLevelOffsets gridLevelOffsets(const std::vector<PFGridLevelLabels>& levels, Twips border, Twips separator,
                                    bool singleLevelCrossTab);

} // namespace zentyr
