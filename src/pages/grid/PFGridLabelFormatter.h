// PFGridLabelFormatter formats the label objects of a grid's headings: a group's value label showing the value of its
// heading, a total label, a summary's label. The label object makes a formatted object of the value (a text of
// itself), which is laid out once at the label's design size; the label's formatting formulas see the heading that
// it names when the grid's scan found formulas that read the grid. The grid owns what is made; the formatter lives
// for one label.
//
//     std::unique_ptr<PFFormattedReportObject> text;
//     RETURN_IF_ERROR(PFGridLabelFormatter(grid, formulas, window).format(*group.getLabel(), &value, text, &heading));
#pragma once

#include "pages/grid/PFGridFormulaUses.h"
#include "support/Status.h"

#include <memory>

namespace zentyr {

class DSGridHeading;
class DSRecordWindow;
class PFFormattedReportObject;
class RDGridObject;
class RDReportObject;
class ValueBytes;

class PFGridLabelFormatter
{
public:
    PFGridLabelFormatter(const RDGridObject& grid, const PFGridFormulaUses& formulas, DSRecordWindow* window)
        : m_grid(grid), m_formulas(formulas), m_window(window)
    {}

    /// A formatted label of `label` showing `value` (null for a text), laid out at its design size; null when it
    /// shows nothing or there is no record window to format at.
    Status format(const RDReportObject& label, const ValueBytes* value,
                  std::unique_ptr<PFFormattedReportObject>& formatted, const DSGridHeading* heading) const;

private:
    const RDGridObject& m_grid;
    const PFGridFormulaUses& m_formulas;
    DSRecordWindow* m_window;
};

} // namespace zentyr
