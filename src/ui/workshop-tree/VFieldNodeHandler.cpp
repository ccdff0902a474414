/*
 * Handles the tree commands for folders of fields, leaving the kind of field, its creation and its
 * rename command to the derived handler. A rename takes two calls: beginLabelEdit stores the old
 * name, then endLabelEdit checks the new text against it and runs the command. Both ways to delete
 * go through separate(), which sorts the fields by use and clears the used ones off the canvas.
 * After that deleteFields closes the editor, runs the command and refreshes the folders itself,
 * while makeDeleteCommand hands the command to its caller.
 */
#include "ui/workshop-tree/VFieldNodeHandler.h"

#include "designer/commands/formulas/FormulaCommands.h"
#include "designer/commands/formulas/SQLExpressionCommands.h"
#include "designer/commands/objects/FieldObjectClears.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "support/commands/CSCommandGroup.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"
#include "ui/field-dialogs/VEnterFieldNameDialog.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop-tree/VWorkshopHandlerHost.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

#include <algorithm>

namespace zentyr::ui {

RDFieldDefinition* VFieldNodeHandler::fieldOf(HTREEITEM item) const
{
    return item ? model().getItemObject(tree(), item) : nullptr;
}

bool VFieldNodeHandler::accepts(const RDFieldDefinition* field) const
{
    // A null field is refused, so callers can pass the result of fieldOf unchecked.
    return field && field->getFieldKind() == fieldKind();
}

bool VFieldNodeHandler::updateCommandUI(CommandUpdate& command, SelectedItems selection)
{
    switch (command.id) {
    case WorkshopCommand::newItem: command.enabled = true; return true;
    case WorkshopCommand::rename: command.enabled = selection.size() == 1 && isRenamable(selection[0]); return true;
    case WorkshopCommand::remove: command.enabled = !selection.empty() && canDelete(selection[0]); return true;
    case WorkshopCommand::switchEditorAndExpert: {
        // False means the command is not handled here, which differs from handled but disabled.
        if (!hasExpert())
            return false;
        command.enabled = selection.size() == 1 && tree().getItemData(selection[0]) != 0 && !host().isEditorReadOnly();
        // The check mark depends on the enabled state, so a disabled entry is not shown as
        // checked.
        command.checked = command.enabled && host().editorShowsExpert();
        return true;
    }
    default: return false;
    }
}

bool VFieldNodeHandler::onCommand(UINT command, SelectedItems selection)
{
    switch (command) {
    case WorkshopCommand::newItem: newField(); return true;
    case WorkshopCommand::rename:
        if (!selection.empty())
            TreeView_EditLabel(tree().handle(), selection[0]);
        return true;
    case WorkshopCommand::remove: deleteFields(selection); return true;
    default: return false;
    }
}

bool VFieldNodeHandler::beginLabelEdit(HTREEITEM item)
{
    // The edit control itself caps the length, which is why endLabelEdit has no length test.
    if (const HWND edit = TreeView_GetEditControl(tree().handle()))
        SendMessageW(edit, EM_LIMITTEXT, VEnterFieldNameDialog::longestName, 0);
    const RDFieldDefinition* field = fieldOf(item);
    if (!accepts(field))
        return false;
    // The end of the edit brings only the item and the new text, so the old name is kept here for
    // the comparison and the rename command.
    m_oldName = field->getStoredName();
    return true;
}

void VFieldNodeHandler::endLabelEdit(HTREEITEM item, const std::optional<std::wstring>& text)
{
    // This comparison is exact: a change from "Total" to "total" goes on, and the case-blind test
    // further down then skips the lookup of used names.
    if (!text || !accepts(fieldOf(item)) || *text == m_oldName)
        return;
    const std::wstring& newName = *text;
    const HWND window = host().window();
    if (newName.empty()) {
        showMessageBox(window, loadString(FieldNameText::emptyFormula), {}, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Another field of the kind may not have the name; the field itself may change the letters' case.
    if (!equalsNoCase(newName, m_oldName) && fields().isFieldNameUsed(newName, fieldKind())) {
        showMessageBox(window, loadString(FieldNameText::formulaExists), {}, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    tree().setItemText(item, newName);
    if (run(makeRenameCommand(m_oldName, newName))) {
        host().updateCaption();
        host().afterTreeChange();
    }
    RedrawWindow(tree().handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool VFieldNodeHandler::buildContextMenu(HMENU menu)
{
    return appendWorkshopMenu(menu, WorkshopMenu::formulaFields, host().showsProperties(), true);
}

// Splits the fields by use count, dropping nulls and fields that are neither formulas nor SQL
// expressions. With counts 0, 2 and 1 the first is free at once and one question covers the other
// two; if clearing brings those to 0 and 1, the second joins `free` and the third goes to
// `stillInUse`. After No the result is false and nothing was cleared, though `free` may already
// hold entries. `asked` is true whenever the question was shown.
bool VFieldNodeHandler::separate(const std::vector<RDFieldDefinition*>& selected, std::vector<RDFieldDefinition*>& free,
                                 std::vector<RDFieldDefinition*>& stillInUse, bool& asked)
{
    std::vector<RDFieldDefinition*> inUse;
    for (RDFieldDefinition* field : selected) {
        if (field && (field->isFormulaField() || field->isSQLExpressionField()))
            (field->getUseCount() > 0 ? inUse : free).push_back(field);
    }
    asked = !inUse.empty();
    if (inUse.empty())
        return true;
    const std::wstring question = inUse.size() == 1
                                      ? formatMessageText(WorkshopTreeText::fieldInUse, inUse.front()->getStoredName())
                                      : loadString(WorkshopTreeText::fieldsInUse);
    if (showMessageBox(host().window(), question, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Taking the fields off the canvas is not undone: the question said so.
    for (RDFieldDefinition* field : inUse) {
        FieldObjectClears clears;
        // A failed clear is shown and the loop goes on to the next field; the recount below
        // decides where each field ends up.
        if (const Status status = clears.clearShowing(document(), *field); status != Status::ok)
            static_cast<void>(showError(status, host().window()));
    }
    // The clearing happens outside the delete command, so the document is marked here, even if no
    // delete follows.
    document().setModified();
    // The use counts are read again, since clearing was meant to bring them to 0. The walk runs
    // backwards, so these fields are appended last to first.
    for (auto field = inUse.rbegin(); field != inUse.rend(); ++field)
        ((*field)->getUseCount() == 0 ? free : stillInUse).push_back(*field);
    return true;
}

std::unique_ptr<CSCommand> VFieldNodeHandler::makeDeleteOf(const std::vector<RDFieldDefinition*>& free) const
{
    // A single field gets the command of its own type, or null if it has neither type; otherwise
    // the whole list goes into one command.
    if (free.size() == 1) {
        if (const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(free.front()))
            return makeDeleteFormulaCommand(document(), *formula);
        if (const auto* expression = dynamic_cast<const RDSQLExpressionFieldDefinition*>(free.front()))
            return makeDeleteSQLExpressionCommand(document(), *expression);
        return nullptr;
    }
    return makeDeleteFieldsCommand(document(), free);
}

void VFieldNodeHandler::sayNotDeleted(const std::vector<RDFieldDefinition*>& stillInUse) const
{
    const std::wstring text = stillInUse.size() == 1 ? formatMessageText(WorkshopTreeText::fieldNotDeleted,
                                                                         stillInUse.front()->getStoredName())
                                                     : loadString(WorkshopTreeText::fieldsNotDeleted);
    showMessageBox(host().window(), text, {}, MB_OK | MB_ICONINFORMATION);
}

void VFieldNodeHandler::deleteFields(SelectedItems items)
{
    std::vector<RDFieldDefinition*> selected;
    for (const HTREEITEM item : items)
        selected.push_back(fieldOf(item));
    // The path is read before the command runs, while the items still stand in the tree; the
    // refreshes need it afterwards.
    const std::vector<std::wstring> path = model().getItemPath(tree(), items.empty() ? nullptr : items[0]);
    std::vector<RDFieldDefinition*> free;
    std::vector<RDFieldDefinition*> stillInUse;
    bool asked = false;
    if (!separate(selected, free, stillInUse, asked))
        return;
    if (std::unique_ptr<CSCommand> command = makeDeleteOf(free)) {
        bool closed = false;
        {
            // The hold covers only the closing of the editor and ends with this block, before the
            // delete command runs.
            const TreeNoticesHold hold(tree());
            closed = host().closeEditor(EditorCloseReason::beforeDeleting);
        }
        if (!closed)
            return;
        run(std::move(command));
    }
    if (asked && !stillInUse.empty()) {
        sayNotDeleted(stillInUse);
        return;
    }
    host().refreshCategory(category(), path);
    for (const WorkshopCategory other : refreshedAfterDelete())
        host().refreshCategory(other, path);
    document().setModified();
}

// True with a null command means that the request is settled without a delete: the user said No,
// the field is still in use and was reported, or the item has no field. False is left for a free
// field for which no command could be made.
bool VFieldNodeHandler::makeDeleteCommand(HTREEITEM item, std::unique_ptr<CSCommand>& command)
{
    command.reset();
    std::vector<RDFieldDefinition*> free;
    std::vector<RDFieldDefinition*> stillInUse;
    bool asked = false;
    if (!separate({fieldOf(item)}, free, stillInUse, asked))
        return true;
    if (free.empty()) {
        if (!stillInUse.empty())
            sayNotDeleted(stillInUse);
        return true;
    }
    command = makeDeleteOf(free);
    return command != nullptr;
}

} // namespace zentyr::ui
