// The node handlers of the folders whose items the tree does not make, rename or delete: "Selection Formulas", the
// error folder and the current formula. New, Rename and Delete stay disabled, and the context menu offers the property
// display alone, or for the current formula the entries of the formula fields' menu.
#pragma once

#include "ui/workshop-tree/VWorkshopNodeHandler.h"

namespace zentyr::ui {

class VFixedFolderNodeHandler : public VWorkshopNodeHandler
{
public:
    bool updateCommandUI(CommandUpdate& command, SelectedItems selection) override;
    bool onCommand(UINT, SelectedItems) override { return false; }
    bool beginLabelEdit(HTREEITEM) override { return false; }
    void endLabelEdit(HTREEITEM, const std::optional<std::wstring>&) override {}
    bool buildContextMenu(HMENU menu) override;
    bool canDelete(HTREEITEM) override { return false; }
    bool makeDeleteCommand(HTREEITEM, std::unique_ptr<CSCommand>& command) override;

protected:
    VFixedFolderNodeHandler(const WorkshopHandlerContext& context, bool checksPropertyDisplay)
        : VWorkshopNodeHandler(context), m_checksPropertyDisplay(checksPropertyDisplay)
    {}

private:
    bool m_checksPropertyDisplay;
};

class VSelectionFormulaNodeHandler final : public VFixedFolderNodeHandler
{
public:
    explicit VSelectionFormulaNodeHandler(const WorkshopHandlerContext& context)
        : VFixedFolderNodeHandler(context, true)
    {}
};

/// Its menu never shows the property display as on.
class VErrorNodeHandler final : public VFixedFolderNodeHandler
{
public:
    explicit VErrorNodeHandler(const WorkshopHandlerContext& context) : VFixedFolderNodeHandler(context, false) {}
};

class VCurrentFormulaNodeHandler final : public VFixedFolderNodeHandler
{
public:
    explicit VCurrentFormulaNodeHandler(const WorkshopHandlerContext& context) : VFixedFolderNodeHandler(context, true)
    {}
    bool buildContextMenu(HMENU menu) override;
};

} // namespace zentyr::ui
