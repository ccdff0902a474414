/*
 * Supplies what is particular to formulas in the field node handler: the command for a rename, and
 * the steps from asking a name to showing the new field.
 */
#include "ui/workshop-tree/VFormulaFieldNodeHandler.h"

#include "designer/commands/formulas/FormulaCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "ui/field-dialogs/VEnterFieldNameDialog.h"
#include "ui/workshop-tree/VWorkshopHandlerHost.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

namespace zentyr::ui {

std::unique_ptr<CSCommand> VFormulaFieldNodeHandler::makeRenameCommand(std::wstring oldName, std::wstring newName)
{
    return std::make_unique<RDRenameFormulaCommand>(document(), std::move(oldName), std::move(newName));
}

void VFormulaFieldNodeHandler::newField()
{
    VEnterFieldNameExpertDialog ask(fields(), FieldKind::formula, enterFieldNameExpertTemplate, host().window());
    if (ask.doModal() != IDOK)
        return;
    // Asked before anything is made, so a refusal to close the editor leaves the report without a
    // new field.
    if (!host().closeEditor(EditorCloseReason::beforeCreating))
        return;
    RDFormulaFieldDefinition& formula = fields().addFormulaField(ask.name());
    if (!run(std::make_unique<RDNamedFormulaCommand>(document(), RDNamedFormulaCommand::Kind::create, ask.name(),
                                                     formula.getText(), formula.getSyntax())))
        return;
    // The editor's start mode and the focus request are set before refreshCategory, which gets the
    // folder and name of the new item, so both are in place when the tree changes.
    host().setEditorStart(ask.getUseExpert() ? WorkshopEditorStart::expert : WorkshopEditorStart::textEditor);
    host().focusEditorOnNextSelection();
    host().refreshCategory(WorkshopCategory::formulaFields, {loadString(WorkshopTreeText::formulaFields), ask.name()});
}

} // namespace zentyr::ui
