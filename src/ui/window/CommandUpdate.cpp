#include "ui/window/CommandUpdate.h"

namespace zentyr::ui {

void updateMenuCommands(HMENU popup, CommandTarget& target)
{
    const int count = GetMenuItemCount(popup);
    for (int at = 0; at < count; ++at) {
        MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU};
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(at), TRUE, &item) || (item.fType & MFT_SEPARATOR) ||
            item.hSubMenu)
            continue;
        CommandUpdate command{.id = item.wID};
        if (!target.updateCommand(command))
            continue;
        const UINT byPosition = MF_BYPOSITION;
        EnableMenuItem(popup, static_cast<UINT>(at), byPosition | (command.enabled ? MF_ENABLED : MF_GRAYED));
        if (command.checked)
            CheckMenuItem(popup, static_cast<UINT>(at), byPosition | (*command.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

} // namespace zentyr::ui
