/*
 * Carries out what the tree's handlers have in common: running a command through the document and
 * filling a context menu from the shared menu resource. The menu is not shown itself; its items
 * are copied one by one into the caller's popup, so the loaded resource can go as soon as the
 * copying ends.
 */
#include "ui/workshop-tree/VWorkshopNodeHandler.h"

#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "support/commands/CSCommand.h"
#include "support/errors/ErrorChain.h"
#include "ui/workshop-tree/VWorkshopHandlerHost.h"
#include "ui/workshop-tree/WorkshopTreeIds.h"

#include <array>

namespace zentyr::ui {
namespace {

struct MenuHandle
{
    explicit MenuHandle(HMENU menu) : menu(menu) {}
    ~MenuHandle()
    {
        if (menu)
            DestroyMenu(menu);
    }
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    HMENU menu;
};

} // namespace

// A null command gives false with no message; a failed one shows its error over the workshop's
// window first, so callers need not report it again.
bool VWorkshopNodeHandler::run(std::unique_ptr<CSCommand> command) const
{
    if (!command)
        return false;
    const Status status = document().doCommand(std::move(command));
    if (status == Status::ok)
        return true;
    static_cast<void>(showError(status, host().window()));
    return false;
}

void appendMenuItems(HMENU menu, HMENU subMenu, bool showsProperties)
{
    const int count = GetMenuItemCount(subMenu);
    for (int position = 0; position < count; ++position) {
        std::array<wchar_t, 256> text{};
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        item.dwTypeData = text.data();
        // One less than the buffer, so the zeroed last character ends even a text of 255
        // characters.
        item.cch = static_cast<UINT>(text.size() - 1);
        if (!GetMenuItemInfoW(subMenu, static_cast<UINT>(position), TRUE, &item))
            continue;
        if ((item.fState & MFS_GRAYED) || (item.fType & MFT_SEPARATOR)) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const bool checked = item.wID == WorkshopCommand::togglePropertyDisplay && showsProperties;
        AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), item.wID, text.data());
    }
}

bool appendWorkshopMenu(HMENU menu, WorkshopMenu subMenu, bool showsProperties, bool withoutBrowseData)
{
    const MenuHandle loaded(LoadMenuW(resourceModule(), MAKEINTRESOURCEW(workshopItemMenu)));
    if (!loaded.menu)
        return false;
    // Must come before the copying; by command id, the deletion from the loaded menu reaches into
    // its sub-menus.
    if (withoutBrowseData)
        DeleteMenu(loaded.menu, WorkshopCommand::browseData, MF_BYCOMMAND);
    // This handle belongs to the loaded menu and dies with it.
    const HMENU items = GetSubMenu(loaded.menu, static_cast<int>(subMenu));
    if (!items)
        return false;
    appendMenuItems(menu, items, showsProperties);
    return true;
}

} // namespace zentyr::ui
