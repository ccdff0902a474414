/*
 * Connects the tree's menu, label editing and drag and drop to a VCustomFunctionCommands object,
 * which does the work on the selected functions. commands() makes that object on first use, so the
 * methods that need it fetch it there and must cope with null while there are no function folders.
 * Some methods take an item but answer for the tree's selection instead. makeDeleteCommand() goes
 * another way: it hands a command back to its caller and runs nothing itself.
 */
#include "ui/workshop-tree/VCustomFunctionNodeHandler.h"

#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "support/commands/CSCommand.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/workshop-tree/VCustomFunctionsFolder.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/VWorkshopHandlerHost.h"
#include "ui/workshop-tree/WorkshopTreeIds.h"
#include "ui/workshop/VCustomFunctionCommands.h"
#include "ui/workshop/WorkshopMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// What the workshop tree's menu leaves out of the custom-function menu: editing happens on selection, undo is the
/// frame's, and repository transfers are dragged.
constexpr UINT leftOutOfMenu[] = {CustomFunctionCommand::edit, CustomFunctionCommand::undo, CustomFunctionCommand::redo,
                                  CustomFunctionCommand::addToRepository, CustomFunctionCommand::addToReport};

bool isSeparator(HMENU menu, int position)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE;
    return GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item) && (item.fType & MFT_SEPARATOR);
}

/// No separator at either end, and none after another.
void tidySeparators(HMENU menu)
{
    // Goes from the end so that a deletion does not shift the positions still to come. The count
    // is read anew each time, so a whole run of separators at the end goes too. Separator, A,
    // separator, separator, B, separator becomes A, separator, B.
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
        const bool last = position == GetMenuItemCount(menu) - 1;
        if (isSeparator(menu, position) && (last || position == 0 || isSeparator(menu, position - 1)))
            DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
    }
    if (GetMenuItemCount(menu) > 0 && isSeparator(menu, 0))
        DeleteMenu(menu, 0, MF_BYPOSITION);
}

} // namespace

VCustomFunctionNodeHandler::VCustomFunctionNodeHandler(const WorkshopHandlerContext& context)
    : VWorkshopNodeHandler(context)
{}

VCustomFunctionNodeHandler::~VCustomFunctionNodeHandler() = default;

VCustomFunctionCommands* VCustomFunctionNodeHandler::commands()
{
    // The command object is given this flag's address, so the flag is set before every use and not
    // just when the object is made.
    m_rememberExpansion = true;
    if (!m_commands) {
        // While there are no folders nothing is kept, so a later call tries again. Once made, the
        // object is used for good, with the folders it was given.
        VCustomFunctionFolders* folders = model().customFunctions().folders();
        if (!folders)
            return nullptr;
        m_commands = std::make_unique<VCustomFunctionCommands>(host().window(), document(), *folders, tree(),
                                                               &m_rememberExpansion, host().customFunctionWorkshop());
    }
    return m_commands.get();
}

bool VCustomFunctionNodeHandler::updateCommandUI(CommandUpdate& command, SelectedItems selection)
{
    VCustomFunctionCommands* functions = commands();
    // Returns true for a command that is known, even when it is disabled; false is left for
    // commands that this handler does not know. Without the command object the known ones are all
    // disabled.
    const auto set = [&](bool enabled) {
        command.enabled = functions && enabled;
        return true;
    };
    switch (command.id) {
    case CustomFunctionCommand::newFunction:
    case WorkshopCommand::newItem: return set(!selection.empty() && canCreate(selection[0]));
    case CustomFunctionCommand::rename:
    case WorkshopCommand::rename: return set(functions && functions->canRename());
    case CustomFunctionCommand::remove:
    case WorkshopCommand::remove: return set(functions && functions->canDelete());
    case CustomFunctionCommand::addToRepository: return set(functions && functions->canAddToRepository());
    case CustomFunctionCommand::addToReport: return set(functions && functions->canAddToReport());
    case CustomFunctionCommand::disconnect: return set(functions && functions->canDisconnect());
    default: return false;
    }
}

bool VCustomFunctionNodeHandler::onCommand(UINT command, SelectedItems selection)
{
    VCustomFunctionCommands* functions = commands();
    if (!functions)
        return false;
    switch (command) {
    case CustomFunctionCommand::newFunction:
    case WorkshopCommand::newItem: functions->newFunction(); return true;
    case CustomFunctionCommand::rename:
    case WorkshopCommand::rename:
        // This only opens the label for editing; the tree's parent then hears of the edit, which
        // beginLabelEdit() can refuse and endLabelEdit() completes.
        if (functions->canRename() && !selection.empty())
            TreeView_EditLabel(tree().handle(), selection[0]);
        return true;
    case CustomFunctionCommand::remove:
    case WorkshopCommand::remove:
        if (functions->canDelete())
            functions->deleteSelection();
        return true;
    case CustomFunctionCommand::showProperties: functions->editSelection(); return true;
    case CustomFunctionCommand::addToRepository:
        if (functions->canAddToRepository())
            functions->addToRepository();
        return true;
    case CustomFunctionCommand::addToReport:
        if (functions->canAddToReport())
            functions->addToReport();
        return true;
    case CustomFunctionCommand::disconnect:
        if (functions->canDisconnect())
            functions->disconnectSelection();
        return true;
    default: return false;
    }
}

bool VCustomFunctionNodeHandler::beginLabelEdit(HTREEITEM item)
{
    VCustomFunctionCommands* functions = commands();
    return functions && functions->beginRename(item);
}

void VCustomFunctionNodeHandler::endLabelEdit(HTREEITEM item, const std::optional<std::wstring>& text)
{
    if (VCustomFunctionCommands* functions = commands())
        functions->endRename(item, text ? &*text : nullptr);
}

void VCustomFunctionNodeHandler::showItemProperties(HTREEITEM)
{
    onCommand(CustomFunctionCommand::showProperties, {});
}

bool VCustomFunctionNodeHandler::buildContextMenu(HMENU menu)
{
    const HMENU loaded = LoadMenuW(resourceModule(), MAKEINTRESOURCEW(customFunctionMenu));
    if (!loaded)
        return false;
    const HMENU items = GetSubMenu(loaded, 0);
    // Taking entries out can leave separators side by side or at an end; tidySeparators() removes
    // those once the menu is put together.
    for (const UINT command : leftOutOfMenu)
        DeleteMenu(items, command, MF_BYCOMMAND);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    appendMenuItems(menu, items, host().showsProperties());
    // Destroying the loaded menu destroys its submenu too, so this waits until the entries have
    // been appended.
    DestroyMenu(loaded);
    tidySeparators(menu);
    return true;
}

bool VCustomFunctionNodeHandler::makeDeleteCommand(HTREEITEM item, std::unique_ptr<CSCommand>& command)
{
    // Cleared first, so that a command left by the caller is not taken for a result. An item that
    // is not a report function gives false; a function in use gives true without a command, once
    // the user has been told; otherwise the result is true when a command was made.
    command.reset();
    VCustomFunctionCommands* functions = commands();
    RDCustomFunctionFieldDefinition* function = functions ? functions->reportFunctionOf(item) : nullptr;
    // A repository's function leaves its repository at once, which no delete of the report's items may hold.
    if (!function)
        return false;
    if (function->getUseCount() > 0) {
        showMessageBox(host().window(), formatMessageText(WorkshopText::functionInUse, function->getStoredName()), {},
                       MB_OK | MB_ICONINFORMATION);
        return true;
    }
    command = makeDeleteCustomFunctionCommand(document(), *function);
    return command != nullptr;
}

bool VCustomFunctionNodeHandler::canCreate(HTREEITEM)
{
    std::vector<HTREEITEM> items;
    tree().getSelectedItems(items);
    if (items.empty() && tree().getSelectedItem())
        items.push_back(tree().getSelectedItem());
    // An empty selection is ruled out first, as all_of would accept it. One item of another
    // category among the report's functions is enough to refuse.
    return !items.empty() && std::ranges::all_of(items, [&](HTREEITEM item) {
        return model().getItemCategory(tree(), item) == WorkshopCategory::reportCustomFunctions;
    });
}

bool VCustomFunctionNodeHandler::canDrag()
{
    VCustomFunctionCommands* functions = commands();
    return functions && (functions->canAddToRepository() || functions->canAddToReport());
}

bool VCustomFunctionNodeHandler::canDropOn(HTREEITEM item)
{
    VCustomFunctionCommands* functions = commands();
    // Both sides must agree: a selection that can go to a repository needs a target under the
    // repositories, and any other needs a target outside them.
    return functions && functions->canAddToRepository() == functions->isUnderRepositories(item);
}

void VCustomFunctionNodeHandler::dropOn(HTREEITEM item)
{
    VCustomFunctionCommands* functions = commands();
    if (!functions)
        return;
    // Asks the same question as canDropOn(), so after its consent the target lies under the
    // repositories in this branch and can give the repository's name. The other branch does not
    // use the item.
    if (functions->canAddToRepository())
        functions->addToRepository(functions->getRepositoryName(item));
    else
        functions->addToReport();
}

} // namespace zentyr::ui
