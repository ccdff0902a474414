// PFGridCellContext is what a formatting formula of a grid's cell or label is given as its grid: the row and column
// headings of the cell (either may be missing, as for a row label), through which a formula reads the value that a
// row or column group has there (by the group's name, or through the group's name field). The formatted grid makes
// one on the stack for each cell or label that it formats and hands it to the formatted object for that one format;
// it owns nothing but the group values that it had to make.
//
//     PFGridCellContext context(grid, &rowHeading, &columnHeading);
//     formatted->setFormulaGrid(&context);   // ... format ...; then setFormulaGrid(nullptr)
#pragma once

#include "fields/values/ValueBytes.h"
#include "model/FormulaContext.h"
#include "support/Status.h"
#include "support/objects/CSObject.h"

#include <memory>
#include <vector>

namespace zentyr {

class DSGridHeading;
class DSRecordWindow;
class PFFormattedReportObject;
class RDGridGroup;
class RDGridObject;

class PFGridCellContext final : public CSObject, public GridCellContext
{
public:
    PFGridCellContext(const RDGridObject& grid, const DSGridHeading* row, const DSGridHeading* column)
        : m_grid(grid), m_row(row), m_column(column)
    {}

    FieldValueRef getGroupValue(std::wstring_view name) const override;
    FieldValueRef getHeadingValue(RDFieldDefinition& heading) const override;

private:
    /// The value of the group at definition place `place` of an axis at the cell: its heading's ancestor's.
    FieldValueRef valueAt(bool rows, std::size_t place, RDFieldDefinition* field) const;

    const RDGridObject& m_grid;
    const DSGridHeading* m_row;
    const DSGridHeading* m_column;
    /// A group's value as the group names it (a group of a specified order names its groups), kept while the values
    /// handed out point at it.
    mutable std::vector<std::unique_ptr<ValueBytes>> m_made;
};

/// Formats an object of a grid's cell or label once, in the room of its design size, its formulas seeing
/// `formulaGrid` (null: the record alone) for that one format. `dropped`: the object shows nothing. A failure is
/// "Error formatting object." on top of its cause.
Status formatInDesignRoom(PFFormattedReportObject& formatted, DSRecordWindow* window, CSObject* formulaGrid,
                          bool& dropped);

} // namespace zentyr
