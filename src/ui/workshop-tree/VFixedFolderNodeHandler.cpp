/*
 * Claims New, Rename and Delete and disables them; other commands are reported as not handled.
 */
#include "ui/workshop-tree/VFixedFolderNodeHandler.h"

#include "support/commands/CSCommand.h"
#include "ui/workshop-tree/VWorkshopHandlerHost.h"

namespace zentyr::ui {

bool VFixedFolderNodeHandler::updateCommandUI(CommandUpdate& command, SelectedItems)
{
    switch (command.id) {
    case WorkshopCommand::newItem:
    case WorkshopCommand::rename:
    case WorkshopCommand::remove: command.enabled = false; return true;
    default: return false;
    }
}

bool VFixedFolderNodeHandler::buildContextMenu(HMENU menu)
{
    // When m_checksPropertyDisplay is false the host is not even asked, and the menu is told that
    // the display is off.
    return appendWorkshopMenu(menu, WorkshopMenu::formulaFields, m_checksPropertyDisplay && host().showsProperties(),
                              true);
}

bool VFixedFolderNodeHandler::makeDeleteCommand(HTREEITEM, std::unique_ptr<CSCommand>& command)
{
    // Resetting first ensures that the caller does not keep an earlier command.
    command.reset();
    return false;
}

bool VCurrentFormulaNodeHandler::buildContextMenu(HMENU menu)
{
    return appendWorkshopMenu(menu, WorkshopMenu::formulaFields, host().showsProperties(), false);
}

} // namespace zentyr::ui
