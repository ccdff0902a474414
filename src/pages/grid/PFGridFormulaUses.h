// Before each layout a formatted grid looks through the formats of its labels and cells for fields that they use: a
// label or cell whose formatting may read more than the value that it shows gets a cell context (PFGridCellContext)
// for its formulas, and the others are formatted without one.
//
//     const PFGridFormulaUses uses = findLabelFormulaUses(grid);
//     if (uses.cells) ...   // each value cell builds its context
#pragma once

namespace zentyr {

class RDGridObject;

struct PFGridFormulaUses
{
    /// A row group's label uses a field beyond its group's own, or a total label uses any field.
    bool rowLabels = false;
    bool columnLabels = false;
    /// An object of a cell definition uses a field.
    bool cells = false;
};

PFGridFormulaUses findLabelFormulaUses(const RDGridObject& grid);

} // namespace zentyr
