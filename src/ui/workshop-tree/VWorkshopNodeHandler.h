// What one folder of the workshop's tree does with its items, for the workshop frame, which knows no folder: the state
// and the carrying out of the tree's commands on the selected items, renaming in place, the context menu, its part in
// a delete of items of several folders, creation and drag and drop. The frame holds one handler a category.
//
//     CommandUpdate update{workshopDeleteCommand};
//     if (handler.updateCommandUI(update, selection)) ...
//     handler.onCommand(workshopDeleteCommand, selection);
#pragma once

#include "support/Status.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/window/CommandUpdate.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace zentyr {
class CSCommand;
class RDFieldManager;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VFormulaWorkshopTree;
class VWorkshopHandlerHost;

/// The commands of the tree's items, shared by the context menus and the frame's buttons.
namespace WorkshopCommand {
inline constexpr UINT browseData = 40001;
inline constexpr UINT newItem = 40002;
inline constexpr UINT rename = 40003;
inline constexpr UINT remove = 40004;
inline constexpr UINT cancelMenu = 40005;
inline constexpr UINT togglePropertyDisplay = 43101;
inline constexpr UINT cancelSubMenu = 45167;
inline constexpr UINT switchEditorAndExpert = 46631;
} // namespace WorkshopCommand

using SelectedItems = std::span<const HTREEITEM>;

/// What every handler holds: the tree, its model, the workshop and the report.
struct WorkshopHandlerContext
{
    VLazyTreeCtrl& tree;
    VFormulaWorkshopTree& model;
    VWorkshopHandlerHost& host;
    RDFieldManager& fields;
    RDReportDocument& document;
};

class VWorkshopNodeHandler
{
public:
    explicit VWorkshopNodeHandler(const WorkshopHandlerContext& context) : m_context(context) {}
    virtual ~VWorkshopNodeHandler() = default;
    VWorkshopNodeHandler(const VWorkshopNodeHandler&) = delete;
    VWorkshopNodeHandler& operator=(const VWorkshopNodeHandler&) = delete;

    /// True when the handler set the command's state.
    virtual bool updateCommandUI(CommandUpdate& command, SelectedItems selection) = 0;
    /// True when the handler carried the command out.
    virtual bool onCommand(UINT command, SelectedItems selection) = 0;
    /// Whether the tree may start editing the item's text.
    virtual bool beginLabelEdit(HTREEITEM item) = 0;
    /// `text` is empty when the edit was cancelled. The tree never takes the text itself: the handler sets it.
    virtual void endLabelEdit(HTREEITEM item, const std::optional<std::wstring>& text) = 0;
    /// The selection settled on the single item.
    virtual void showItemProperties(HTREEITEM) {}
    /// Appends the handler's items to an empty popup menu.
    virtual bool buildContextMenu(HMENU menu) = 0;
    virtual bool canDelete(HTREEITEM item) = 0;
    /// For a delete of items of several folders: false when the item cannot be deleted; `command` is what deletes it,
    /// or null when nothing is to be done.
    virtual bool makeDeleteCommand(HTREEITEM item, std::unique_ptr<CSCommand>& command) = 0;
    virtual bool canCreate(HTREEITEM) { return false; }
    virtual bool canDrag() { return false; }
    virtual bool canDropOn(HTREEITEM) { return false; }
    virtual void dropOn(HTREEITEM) {}

protected:
    VLazyTreeCtrl& tree() const { return m_context.tree; }
    VFormulaWorkshopTree& model() const { return m_context.model; }
    VWorkshopHandlerHost& host() const { return m_context.host; }
    RDFieldManager& fields() const { return m_context.fields; }
    RDReportDocument& document() const { return m_context.document; }
    /// Runs the command through the document's history and shows a failure; false when it failed.
    bool run(std::unique_ptr<CSCommand> command) const;

private:
    WorkshopHandlerContext m_context;
};

/// The sub-menus of the shared context menu of the tree's items.
enum class WorkshopMenu : int {
    formulaFields = 0,
    alertFormula = 1,
    formattingFormulas = 2,
    newDropdown = 3,
};

/// Appends the items of the sub-menu to `menu`: a separator for each greyed item of the resource, the property display
/// checked while `showsProperties`. With `withoutBrowseData` the sub-menu loses "&Browse Data..." first.
bool appendWorkshopMenu(HMENU menu, WorkshopMenu subMenu, bool showsProperties, bool withoutBrowseData);
/// The same from a sub-menu already loaded.
void appendMenuItems(HMENU menu, HMENU subMenu, bool showsProperties);

} // namespace zentyr::ui
