// The node handler of the two custom-function folders: every command goes to the custom-function commands of the
// workshop (VCustomFunctionCommands), which it makes over the tree model's folders once they exist. Its context menu
// offers no repository transfers: those are dragged.
#pragma once

#include "ui/workshop-tree/VWorkshopNodeHandler.h"

#include <memory>

namespace zentyr::ui {

class VCustomFunctionCommands;

namespace CustomFunctionCommand {
inline constexpr UINT newFunction = 45519;
inline constexpr UINT edit = 45521;
inline constexpr UINT rename = 45522;
inline constexpr UINT remove = 45523;
inline constexpr UINT addToRepository = 45540;
inline constexpr UINT addToReport = 45541;
inline constexpr UINT showProperties = 45542;
inline constexpr UINT disconnect = 46635;
inline constexpr UINT undo = 57643;
inline constexpr UINT redo = 57644;
} // namespace CustomFunctionCommand

class VCustomFunctionNodeHandler final : public VWorkshopNodeHandler
{
public:
    explicit VCustomFunctionNodeHandler(const WorkshopHandlerContext& context);
    ~VCustomFunctionNodeHandler() override;

    bool updateCommandUI(CommandUpdate& command, SelectedItems selection) override;
    bool onCommand(UINT command, SelectedItems selection) override;
    bool beginLabelEdit(HTREEITEM item) override;
    void endLabelEdit(HTREEITEM item, const std::optional<std::wstring>& text) override;
    void showItemProperties(HTREEITEM item) override;
    bool buildContextMenu(HMENU menu) override;
    bool canDelete(HTREEITEM item) override { return item && tree().getItemData(item) != 0; }
    bool makeDeleteCommand(HTREEITEM item, std::unique_ptr<CSCommand>& command) override;
    bool canCreate(HTREEITEM item) override;
    bool canDrag() override;
    bool canDropOn(HTREEITEM item) override;
    void dropOn(HTREEITEM item) override;

private:
    /// Null until the model built the folders.
    VCustomFunctionCommands* commands();

    std::unique_ptr<VCustomFunctionCommands> m_commands;
    /// Set before each command, so that the folders' next rebuild keeps the open branches.
    bool m_rememberExpansion = true;
};

} // namespace zentyr::ui
