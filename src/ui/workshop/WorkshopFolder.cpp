/*
 * Connects the designer's dialog requests to the formula workshop. Each handler installed at the
 * end reaches the report through the request's document and hands the workshop a field, or none,
 * together with the request's owner window. Existing formulas and the bare workshop go through
 * openOn, while a new field needs a name first.
 */
#include "ui/workshop/WorkshopFolder.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "support/user/DialogRegistry.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/field-dialogs/FieldNameIds.h"
#include "ui/field-dialogs/VEnterFieldNameDialog.h"
#include "ui/workshop/FormulaWorkshop.h"

namespace zentyr::ui {
namespace {

RDFieldManager& fieldsOf(DesignerDialogRequest& request)
{
    return *request.document.getReportDefinition()->getFieldManager();
}

// The formula may be null, which is how the workshop opens on nothing in particular. The result is
// ok however the editing ends.
Status openOn(DesignerDialogRequest& request, RDFieldDefinition* formula)
{
    VFormulaEditorRequest edit(formula, &fieldsOf(request), request.owner);
    editFormulaInWorkshop(edit);
    return Status::ok;
}

Status openOnSpecialFormula(DesignerDialogRequest& request, FormulaKind kind)
{
    return openOn(request, request.document.getReportDefinition()->getSpecialFormula(kind));
}

/// Asks the new field's name; then the workshop opens on it, and adds it to the report as a command.
Status openOnNewField(DesignerDialogRequest& request, FieldKind kind)
{
    RDFieldManager& fields = fieldsOf(request);
    const bool formula = kind == FieldKind::formula;
    VEnterFieldNameExpertDialog ask(fields, kind, formula ? enterFieldNameExpertTemplate : enterFieldNameTemplate,
                                    request.owner);
    // An answer that counts as an error leaves here, before a field has been made, so there is
    // nothing to take back.
    RETURN_IF_ERROR(modalAnswer(ask.doModal()));
    RDFieldDefinition* field = formula ? static_cast<RDFieldDefinition*>(&fields.addFormulaField(ask.name()))
                                       : &fields.addSQLExpressionField(ask.name());
    // Only a formula can start in the expert: for an SQL expression the && stops before
    // getUseExpert is asked.
    VFormulaEditorRequest edit(field, &fields, request.owner, false, formula && ask.getUseExpert());
    edit.isNew = true;
    editFormulaInWorkshop(edit);
    return Status::ok;
}

} // namespace

// The flag goes to every installOrRemove, so a dialog added here is also taken out by the call
// with false.
void installWorkshopFolder(bool on)
{
    DialogRegistry& registry = dialogRegistry();
    registry.installOrRemove<DesignerDialogRequest>(
        on, DialogId::formulaWorkshop, [](DesignerDialogRequest& request) { return openOn(request, nullptr); });
    registry.installOrRemove<DesignerDialogRequest>(
        on, DialogId::recordSelectionFormula,
        [](DesignerDialogRequest& request) { return openOnSpecialFormula(request, FormulaKind::recordSelection); });
    registry.installOrRemove<DesignerDialogRequest>(
        on, DialogId::groupSelectionFormula,
        [](DesignerDialogRequest& request) { return openOnSpecialFormula(request, FormulaKind::groupSelection); });
    registry.installOrRemove<DesignerDialogRequest>(on, DialogId::newFormulaName, [](DesignerDialogRequest& request) {
        return openOnNewField(request, FieldKind::formula);
    });
    registry.installOrRemove<DesignerDialogRequest>(
        on, DialogId::newSqlExpressionName,
        [](DesignerDialogRequest& request) { return openOnNewField(request, FieldKind::sqlExpression); });
}

} // namespace zentyr::ui
