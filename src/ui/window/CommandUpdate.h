// The state of the commands of a popup menu, asked of a command target as the popup opens.
//
// Each command item of the popup is offered to the target's `updateCommand`; a target that handles the command sets
// whether it is enabled and checked, and one that does not leaves the item as it is (an item without a handler is not
// disabled). Separators and the items that open a submenu are not commands.
//
//     bool updateCommand(CommandUpdate& command) override
//     {
//         if (command.id != deleteId) return false;
//         command.enabled = hasSelection();
//         return true;
//     }
#pragma once

#include <windows.h>

#include <optional>

namespace zentyr::ui {

struct CommandUpdate
{
    UINT id = 0;
    bool enabled = true;
    /// Left empty, the item's check mark stays as it is.
    std::optional<bool> checked;
};

class CommandTarget
{
public:
    /// True when the target handles the command; the update then holds its state.
    virtual bool updateCommand(CommandUpdate& command) = 0;

protected:
    ~CommandTarget() = default;
};

/// Offers every command item of the popup to the target and applies the states that it gives.
void updateMenuCommands(HMENU popup, CommandTarget& target);

} // namespace zentyr::ui
