/*
 * Prepares a request for editing a formula and runs the workshop frame on it. A formatting request
 * gets its formula and owner set, while a new named formula or SQL expression is first put into
 * the report by a command. The frame starts after that, so it works on the object the request then
 * points to. editFieldFormula wraps the same path and opens the database connections before it.
 */
#include "ui/workshop/FormulaWorkshop.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/commands/formulas/FormulaCommands.h"
#include "designer/commands/formulas/SQLExpressionCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/options/CSOptionStore.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"

namespace zentyr::ui {
namespace {

/// A formatting formula for the request's property, made when the request brings none; one use for the caller.
void prepareFormatRequest(VFormulaEditorRequest& request)
{
    // A formula that the request brings is kept; otherwise the new one is stored in the request,
    // where the caller finds it afterwards.
    if (!request.formula)
        request.formula =
            &createFormattingFormula(*request.fieldManager, {}, request.format.resultKind, request.format.property,
                                     request.formulaOwner, request.format.shownField);
    auto& formula = static_cast<RDFormulaFieldDefinition&>(*request.formula);
    // The use is counted for a brought formula as well as for a made one, so the caller has one
    // use to give back in both cases.
    formula.incrementUseCount();
    static_cast<void>(formula.setFormulaOwner(request.formulaOwner, request.format.shownField));
}

/// The new formula or SQL expression joins the report as a command, which undoes.
Status addNewObject(VFormulaEditorRequest& request, RDReportDocument& document)
{
    std::unique_ptr<CSCommand> command;
    RDFieldDefinition& field = *request.formula;
    // The name is copied before the command runs, as it is the key for finding the added object
    // afterwards.
    const std::wstring name = field.getStoredName();
    if (field.getFieldKind() == FieldKind::formula) {
        const auto& formula = static_cast<const RDFormulaFieldDefinition&>(field);
        command = std::make_unique<RDNamedFormulaCommand>(document, RDNamedFormulaCommand::Kind::create, name,
                                                          formula.getText(), formula.getSyntax());
    } else if (field.getFieldKind() == FieldKind::sqlExpression) {
        command = std::make_unique<RDNewSQLExpressionCommand>(
            document, name, static_cast<const RDSQLExpressionFieldDefinition&>(field).getExpressionText());
    } else {
        // Other kinds of field have no create command here; the error makes the caller show a
        // message and leave the workshop shut.
        return reportError(Status::memoryFull);
    }
    RETURN_IF_ERROR(document.doCommand(std::move(command)));
    // The command finds its object by name; the workshop opens the one that the report now holds.
    RDFieldManager& fields = *request.fieldManager;
    // When the lookup finds nothing, the request keeps the object it came with.
    if (field.getFieldKind() == FieldKind::formula) {
        if (RDFormulaFieldDefinition* added = fields.findFormulaField(name))
            request.formula = added;
    } else if (RDSQLExpressionFieldDefinition* added = fields.findSQLExpressionField(name)) {
        request.formula = added;
    }
    return Status::ok;
}

} // namespace

BOOL editFormulaInWorkshop(VFormulaEditorRequest& request)
{
    // Without a field manager, report or document there is nothing to edit in, and the call ends
    // quietly with TRUE.
    RDReportDefinition* report = request.fieldManager ? request.fieldManager->getReportDefinition() : nullptr;
    RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    if (!document)
        return TRUE;
    if (!request.parentWindow)
        request.parentWindow = getOptionGroupMap().getDialogParent();
    if (request.isFormatRequest()) {
        prepareFormatRequest(request);
    } else if (request.isNew && request.formula) {
        if (const Status added = addNewObject(request, *document); failed(added)) {
            static_cast<void>(showError(added, request.parentWindow));
            return TRUE;
        }
    }
    VFormulaWorkshopFrame frame(request, *document);
    frame.run();
    return TRUE;
}

BOOL editFieldFormula(RDFieldDefinition* formula, RDFieldManager& fields, const DBDatabaseDefinition* database,
                      HWND parent, bool isNew, CSErrorRef error)
{
    // A null database skips this step, and the workshop opens without any connection being made.
    if (database && failed(database->openConnections()))
        return FALSE;
    VFormulaEditorRequest request(formula, &fields, parent);
    request.isNew = isNew;
    request.errorInfo = std::move(error);
    return editFormulaInWorkshop(request);
}

} // namespace zentyr::ui
