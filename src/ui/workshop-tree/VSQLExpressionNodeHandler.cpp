/*
 * Carries out New and Rename for SQL expression fields. New runs through a chain of steps that
 * each can end it: the name dialog, closing the open editor, connecting to the database, and the
 * command. Only after the last does it ask the host to refresh the folder and go to the new item.
 */
#include "ui/workshop-tree/VSQLExpressionNodeHandler.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/commands/formulas/SQLExpressionCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "ui/field-dialogs/VEnterFieldNameDialog.h"
#include "ui/workshop-tree/VWorkshopHandlerHost.h"
#include "ui/workshop/WorkshopMessages.h"

namespace zentyr::ui {

std::unique_ptr<CSCommand> VSQLExpressionNodeHandler::makeRenameCommand(std::wstring oldName, std::wstring newName)
{
    return std::make_unique<RDRenameSQLExpressionCommand>(document(), std::move(oldName), std::move(newName));
}

void VSQLExpressionNodeHandler::newField()
{
    VEnterFieldNameDialog ask(fields(), FieldKind::sqlExpression, enterFieldNameTemplate, host().window());
    if (ask.doModal() != IDOK)
        return;
    // The host can refuse to close the editor; nothing has been created by then, so returning
    // leaves the report unchanged.
    if (!host().closeEditor(EditorCloseReason::beforeCreating))
        return;
    const RDReportDefinition* report = fields().getReportDefinition();
    const DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr;
    if (!database)
        return;
    // Connections are opened before the field is added, so a failed logon leaves no new field
    // behind.
    if (const Status opened = database->openConnections(); opened != Status::ok) {
        // A logon that the user cancelled needs no message.
        if (!getCurrentError() || !getCurrentError()->hasCode(Status::userCancelled))
            static_cast<void>(showError(opened, host().window()));
        return;
    }
    RDSQLExpressionFieldDefinition& expression = fields().addSQLExpressionField(ask.name());
    if (!run(std::make_unique<RDNewSQLExpressionCommand>(document(), ask.name(), expression.getExpressionText())))
        return;
    // Set before the refresh, since the refresh is given the new item's path and may select it at
    // once.
    host().focusEditorOnNextSelection();
    host().refreshCategory(WorkshopCategory::sqlExpressions,
                           {loadString(WorkshopText::sqlExpressionFields), ask.name()});
}

} // namespace zentyr::ui
