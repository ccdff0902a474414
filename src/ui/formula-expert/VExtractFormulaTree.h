// The tree of the formulas that a custom function can be extracted from: "Report Formulas" with every plain formula
// of the report, and "Formatting Formulas" with every formatting formula, each in the field manager's order and only
// those whose text is not empty. A formatting formula is shown as its owner's name, " - " and its own name. Each
// formula's item carries the formula; the roots carry nothing.
//
//     VExtractFormulaTree formulas;
//     HTREEITEM first = formulas.fill(GetDlgItem(dialog, treeId), fields);
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace zentyr {
class RDFieldManager;
class RDFormulaFieldDefinitionBase;
} // namespace zentyr

namespace zentyr::ui {

class VExtractFormulaTree
{
public:
    /// Fills the tree view, which it empties first; gives the first formula of the first root, or null.
    HTREEITEM fill(HWND tree, RDFieldManager& fields);

    /// The formula of the item; null for a root or no item.
    static RDFormulaFieldDefinitionBase* formulaOf(HWND tree, HTREEITEM item);
};

} // namespace zentyr::ui
