// The constant catalogues of the operator tree: the operators of each syntax, and the few of an SQL expression. The
// insertions are exact, blanks included; "!" marks the caret.
#pragma once

#include "formula/FormulaKind.h"
#include "ui/function-trees/CatalogueRow.h"

namespace zentyr::ui {

/// Row 0 is the root "Operators".
Catalogue operatorCatalogue(FormulaSyntax syntax);
Catalogue sqlOperatorCatalogue();

} // namespace zentyr::ui
