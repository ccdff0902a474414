// The one way into the formula workshop: every part of the designer that edits a formula, custom function or SQL
// expression builds a request and calls `editFormulaInWorkshop`, which shows the workshop modally and returns when the
// user closed it. A format page's formula button asks for the condition formula of one property:
//
//     VFormulaEditorRequest request(slot.get(), &fields, page.handle(), true, false);
//     request.format = {FormulaResultKind::boolean, FormatPropertyId::suppress, object.getShownField()};
//     request.formulaOwner = &object;
//     editFormulaInWorkshop(request);
//     // request.formula: the formula, with one use counted for the caller; made when the slot held none
//
// A request that cannot be prepared (the new formula cannot be added to the report) is shown to the user with the
// request's parent as owner, and the workshop does not open.
#pragma once

#include "support/errors/CSErrorInfo.h"
#include "ui/workshop/VFormulaEditorRequest.h"

namespace zentyr {
class DBDatabaseDefinition;
}

namespace zentyr::ui {

/// Opens the workshop for the request and returns once it is closed: always TRUE, as callers expect.
BOOL editFormulaInWorkshop(VFormulaEditorRequest& request);

/// The automation surface's entry: opens the report's database connections first, and the workshop only when they
/// opened (FALSE otherwise).
BOOL editFieldFormula(RDFieldDefinition* formula, RDFieldManager& fields, const DBDatabaseDefinition* database,
                      HWND parent, bool isNew, CSErrorRef error);

} // namespace zentyr::ui
