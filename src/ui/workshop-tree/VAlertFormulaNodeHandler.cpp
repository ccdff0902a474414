/*
 * Runs the commands that add and remove the message formula of an alert. From the item picked,
 * alertOf() climbs to the alert, and the change is then made through an RDModifyAlertCommand that
 * repeats the alert's present values and differs only in the message formula. After a command has
 * run, the host is asked to refresh by path, a list of texts, because the folder's refresh()
 * deletes its items and their handles with them.
 */
#include "ui/workshop-tree/VAlertFormulaNodeHandler.h"

#include "designer/commands/formulas/AlertCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "support/commands/CSCommandGroup.h"
#include "support/errors/ErrorChain.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop-tree/VAlertFormulaFolder.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/VWorkshopHandlerHost.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

#include <algorithm>

namespace zentyr::ui {

std::vector<HTREEITEM> VAlertFormulaNodeHandler::selection() const
{
    std::vector<HTREEITEM> items;
    tree().getSelectedItems(items);
    // The list can be empty while the tree still has a current item, which then counts as the
    // selection.
    if (items.empty() && tree().getSelectedItem())
        items.push_back(tree().getSelectedItem());
    return items;
}

RDReportAlert* VAlertFormulaNodeHandler::alertOf(HTREEITEM item) const
{
    const VAlertFormulaFolder& folder = model().alertFolder();
    // The record of a condition or message does not name its alert, so the climb goes on to the
    // parent item. The folder's root ends it, as nothing from there up can be an alert.
    for (HTREEITEM step = item; step && step != folder.root(); step = tree().getParentItem(step)) {
        const auto* data = reinterpret_cast<const VAlertTreeItemData*>(tree().getItemData(step));
        if (data && data->kind == AlertItemKind::alert && folder.holds(data))
            return static_cast<RDReportAlert*>(data->object);
    }
    return nullptr;
}

bool VAlertFormulaNodeHandler::canDelete(HTREEITEM item)
{
    const auto* data = item ? reinterpret_cast<const VAlertTreeItemData*>(tree().getItemData(item)) : nullptr;
    return data && model().alertFolder().holds(data) && data->kind == AlertItemKind::message;
}

bool VAlertFormulaNodeHandler::canCreate(HTREEITEM)
{
    // The item given is not looked at: the answer is about the whole selection. A single item
    // passes when its alert has no message formula; items of two different alerts fail, as a new
    // formula belongs to one alert.
    const std::vector<HTREEITEM> items = selection();
    if (items.empty())
        return false;
    if (items.size() < 2) {
        const RDReportAlert* alert = tree().getItemData(items[0]) != 0 ? alertOf(items[0]) : nullptr;
        return alert && !alert->getMessageFormula();
    }
    const RDReportAlert* first = alertOf(items[0]);
    return first && std::ranges::all_of(items, [&](HTREEITEM item) {
               return tree().getItemData(item) != 0 && !canDelete(item) && alertOf(item) == first;
           });
}

bool VAlertFormulaNodeHandler::updateCommandUI(CommandUpdate& command, SelectedItems selected)
{
    switch (command.id) {
    case WorkshopCommand::newItem: command.enabled = !selected.empty() && canCreate(selected[0]); return true;
    case WorkshopCommand::rename: command.enabled = false; return true;
    case WorkshopCommand::remove:
        // Wider than canDelete(): an alert's or a condition's item will do as well, as long as the
        // alert has a message formula to take away. all_of is true for an empty list, hence the
        // test before it.
        command.enabled = !selected.empty() && std::ranges::all_of(selected, [&](HTREEITEM item) {
            const RDReportAlert* alert = alertOf(item);
            return alert && alert->getMessageFormula();
        });
        return true;
    default: return false;
    }
}

bool VAlertFormulaNodeHandler::onCommand(UINT command, SelectedItems selected)
{
    switch (command) {
    case WorkshopCommand::newItem:
        if (!selected.empty())
            newMessageFormula(selected[0]);
        return true;
    case WorkshopCommand::remove: {
        // The path is read before the command runs, while the selected item is still there.
        const std::vector<std::wstring> path = model().getItemPath(tree(), selected.empty() ? nullptr : selected[0]);
        if (run(makeRemoveMessages(selected))) {
            for (const WorkshopCategory category : {WorkshopCategory::alertingFormulas, WorkshopCategory::formulaFields,
                                                    WorkshopCategory::reportCustomFunctions})
                host().refreshCategory(category, path);
        }
        return true;
    }
    default: return false;
    }
}

bool VAlertFormulaNodeHandler::buildContextMenu(HMENU menu)
{
    return appendWorkshopMenu(menu, WorkshopMenu::alertFormula, host().showsProperties(), false);
}

void VAlertFormulaNodeHandler::newMessageFormula(HTREEITEM item)
{
    if (!canCreate(item))
        return;
    RDReportAlert* alert = alertOf(item);
    if (!alert)
        return;
    RDFormulaFieldDefinition& message =
        fields().addFormulaField(RDReportAlert::formulaNameFor(alert->getName(), FormulaKind::alertMessage),
                                 FormulaRole{.kind = FormulaKind::alertMessage});
    // A formula with a text of its own until the alert holds it.
    message.setText(L" ", message.getSyntax());
    auto command =
        std::make_unique<RDModifyAlertCommand>(document(), *alert, alert->getName(), alert->getDefaultMessage(),
                                               alert->isEnabled(), alert->getConditionFormula(), &message);
    if (!run(std::move(command)))
        return;
    message.setText(L"", message.getSyntax());
    std::vector<std::wstring> path = model().getItemPath(tree(), item);
    // The folder titles a formula's item by its kind, so an alert's path with this title added
    // leads to the item that the refresh will make.
    path.push_back(getFormulaKindDisplayName(message));
    host().focusEditorOnNextSelection();
    host().refreshCategory(WorkshopCategory::alertingFormulas, path);
}

std::unique_ptr<CSCommand> VAlertFormulaNodeHandler::makeRemoveMessages(SelectedItems items)
{
    if (items.empty())
        return nullptr;
    auto group = std::make_unique<CSCommandGroup>(&document(), items.size() == 1 ? WorkshopTreeText::modifyAlert
                                                                                 : WorkshopTreeText::modifyAlerts);
    std::vector<const RDReportAlert*> done;
    for (const HTREEITEM item : items) {
        const RDReportAlert* alert = alertOf(item);
        // An alert selected together with its two formulas gives three items but one alert: the
        // first adds a command and the other two are passed over.
        if (!alert || !alert->getMessageFormula() || std::ranges::count(done, alert) > 0)
            continue;
        // The editor closes the message formula that it shows; when it will not, this alert keeps it.
        if (host().editorFormula() == static_cast<const RDFieldDefinition*>(alert->getMessageFormula())) {
            const TreeNoticesHold hold(tree());
            if (!host().closeEditor(EditorCloseReason::beforeDeleting))
                continue;
        }
        done.push_back(alert);
        group->add(std::make_unique<RDModifyAlertCommand>(document(), *alert, alert->getName(),
                                                          alert->getDefaultMessage(), alert->isEnabled(),
                                                          alert->getConditionFormula(), nullptr));
    }
    // Null instead of an empty group says that there is nothing to run: no item led to a message
    // formula, or the editor would not close the one it shows.
    if (group->children().empty())
        return nullptr;
    return group;
}

bool VAlertFormulaNodeHandler::makeDeleteCommand(HTREEITEM item, std::unique_ptr<CSCommand>& command)
{
    const HTREEITEM items[] = {item};
    // canDelete() is not asked here, so an alert's item would take its message formula away too.
    // The result is true even when the command comes back null, as it does when the editor will
    // not close.
    command = makeRemoveMessages(items);
    return true;
}

} // namespace zentyr::ui
