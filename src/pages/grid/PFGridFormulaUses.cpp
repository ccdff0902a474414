/*
 * Reports whether a grid's row labels, column labels and cells refer to fields, judged by the
 * number of fields a collector gathers from each object. Each search stops at its first hit, since
 * one is enough to set the flag.
 */
#include "pages/grid/PFGridFormulaUses.h"

#include "fields/FieldCollector.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {
namespace {

std::size_t fieldsUsedBy(const RDReportObject* object)
{
    // A missing label counts as using no fields, so callers need no null check.
    if (!object)
        return 0;
    FieldCollector collector;
    object->collectFieldReferences(collector);
    return collector.fields().size();
}

bool labelsUseFormulas(const RDGridObject& grid, bool rows)
{
    const std::size_t count = rows ? grid.getRowCount() : grid.getColumnCount();
    for (std::size_t index = 0; index < count; ++index) {
        const RDGridGroup& group = rows ? static_cast<const RDGridGroup&>(*grid.getRow(index))
                                        : static_cast<const RDGridGroup&>(*grid.getColumn(index));
        // A value label always uses its group's own field.
        if (fieldsUsedBy(group.getLabel()) > 1 || fieldsUsedBy(group.getTotalLabel()) > 0)
            return true;
    }
    return false;
}

} // namespace

PFGridFormulaUses findLabelFormulaUses(const RDGridObject& grid)
{
    PFGridFormulaUses uses{.rowLabels = labelsUseFormulas(grid, true), .columnLabels = labelsUseFormulas(grid, false)};
    const RDGridObjectDefinition* definition = grid.getDefinition();
    if (!definition)
        return uses;
    for (const RDGridCell* cell : definition->cells()) {
        // Stopping once the flag is set also keeps a later object without fields from overwriting
        // it; null cells are skipped.
        for (std::size_t index = 0; cell && index < cell->getFieldObjectCount() && !uses.cells; ++index)
            uses.cells = fieldsUsedBy(cell->getFieldObject(index)) > 0;
        if (uses.cells)
            break;
    }
    return uses;
}

} // namespace zentyr
