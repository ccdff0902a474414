/*
 * Answers whether the commands of the workshop's tree are available and runs them, mostly by
 * passing them to the node handler of the selected items' category. runCommand asks commandState
 * again before it acts, so a command that is disabled does nothing even when it arrives from the
 * keyboard. Handlers reach back through the host functions at the end, which forward to the frame,
 * its tree model and its editor pane. An action that may replace what the pane shows closes the
 * editor first and stops if that is refused. A changed category is marked dirty before the refresh
 * that takes a path to select.
 */
#include "ui/workshop/VWorkshopTreeCommands.h"

#include "designer/commands/formulas/FormulaCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportObject.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "support/commands/CSCommandGroup.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/workshop-tree/VAlertFormulaNodeHandler.h"
#include "ui/workshop-tree/VCustomFunctionNodeHandler.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop-tree/VFixedFolderNodeHandler.h"
#include "ui/workshop-tree/VFormattingFormulasBranch.h"
#include "ui/workshop-tree/VFormattingFormulaNodeHandler.h"
#include "ui/workshop-tree/VFormulaFieldNodeHandler.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/VSQLExpressionNodeHandler.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/VNewFormattingFormulaDialog.h"
#include "ui/workshop/VWorkshopEditorPane.h"
#include "ui/workshop/WorkshopIds.h"
#include "ui/workshop/WorkshopMessages.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// The enumerator's value is the index into m_handlers. A negative value would wrap to a huge
// index, which the bounds check in handlerOf turns down.
std::size_t slot(WorkshopCategory category)
{
    return static_cast<std::size_t>(category);
}

/// The commands that are the tree's to decide, and that single-formula and error mode disable.
constexpr UINT treeCommands[] = {workshopNewCommand, workshopRenameCommand, workshopDeleteCommand};
/// The commands that the selection's handler decides and carries out alone: the frame's Undo and Redo when no editor
/// took them, the repository transfers and the custom-function menu's own commands.
constexpr UINT handlerCommands[] = {editorUndoCommand,
                                    editorRedoCommand,
                                    CustomFunctionCommand::addToRepository,
                                    CustomFunctionCommand::addToReport,
                                    CustomFunctionCommand::newFunction,
                                    CustomFunctionCommand::rename,
                                    CustomFunctionCommand::remove,
                                    CustomFunctionCommand::disconnect};

bool isHandlerCommand(UINT command)
{
    return std::ranges::find(handlerCommands, command) != std::end(handlerCommands);
}

} // namespace

// The context is complete before the body runs, because each handler is built from it. It passes
// this object as the handlers' host while the constructor is still running.
VWorkshopTreeCommands::VWorkshopTreeCommands(VFormulaWorkshopFrame& frame)
    : m_frame(frame),
      m_context{frame.tree(), frame.treeModel(), *this, *frame.document().getReportDefinition()->getFieldManager(),
                frame.document()}
{
    // These assignments are what lets runCommand call handlerOf(formulaFields) and its like
    // without a null check. The repository's functions get no slot of their own; handlerOf sends
    // them to the report functions' handler.
    m_handlers[slot(WorkshopCategory::reportCustomFunctions)] = std::make_unique<VCustomFunctionNodeHandler>(m_context);
    m_handlers[slot(WorkshopCategory::formulaFields)] = std::make_unique<VFormulaFieldNodeHandler>(m_context);
    m_handlers[slot(WorkshopCategory::sqlExpressions)] = std::make_unique<VSQLExpressionNodeHandler>(m_context);
    m_handlers[slot(WorkshopCategory::selectionFormulas)] = std::make_unique<VSelectionFormulaNodeHandler>(m_context);
    m_handlers[slot(WorkshopCategory::formattingFormulas)] = std::make_unique<VFormattingFormulaNodeHandler>(m_context);
    m_handlers[slot(WorkshopCategory::currentFormula)] = std::make_unique<VCurrentFormulaNodeHandler>(m_context);
    m_handlers[slot(WorkshopCategory::alertingFormulas)] = std::make_unique<VAlertFormulaNodeHandler>(m_context);
    m_handlers[slot(WorkshopCategory::error)] = std::make_unique<VErrorNodeHandler>(m_context);
}

VWorkshopTreeCommands::~VWorkshopTreeCommands() = default;

// Null for a category outside the table or one without a handler, so callers that pass an item's
// category have to check.
VWorkshopNodeHandler* VWorkshopTreeCommands::handlerOf(WorkshopCategory category) const
{
    // The repository's functions and the report's are one folder's commands.
    if (category == WorkshopCategory::repositoryCustomFunctions)
        category = WorkshopCategory::reportCustomFunctions;
    return slot(category) < m_handlers.size() ? m_handlers[slot(category)].get() : nullptr;
}

VWorkshopNodeHandler* VWorkshopTreeCommands::handlerOf(HTREEITEM item) const
{
    return item ? handlerOf(m_frame.treeModel().getItemCategory(m_frame.tree(), item)) : nullptr;
}

// With the pane empty this is the tree's whole multiple selection. With three items selected and a
// formula open, it is the caret's item alone, or nothing when there is no caret.
std::vector<HTREEITEM> VWorkshopTreeCommands::selection() const
{
    // While an editor is open only the caret counts.
    std::vector<HTREEITEM> items;
    if (!m_frame.pane().isEmpty()) {
        if (HTREEITEM caret = m_frame.tree().getSelectedItem())
            items.push_back(caret);
        return items;
    }
    m_frame.tree().getSelectedItems(items);
    return items;
}

// The handler that all the items share, or null for an empty or mixed selection. Two formula
// fields give the formula handler, a formula field and an SQL expression give null, and a report
// function with a repository function still gives one handler.
VWorkshopNodeHandler* VWorkshopTreeCommands::commonHandler(const std::vector<HTREEITEM>& items) const
{
    VWorkshopNodeHandler* first = items.empty() ? nullptr : handlerOf(items.front());
    const bool common = std::ranges::all_of(items, [&](HTREEITEM item) { return handlerOf(item) == first; });
    return common ? first : nullptr;
}

// Child windows count too, so the focus may be in a control inside the tree or its toolbar. The
// toolbar may have no window, hence its null test.
bool VWorkshopTreeCommands::treeHasFocus() const
{
    HWND focus = GetFocus();
    HWND tree = m_frame.tree().handle();
    HWND toolbar = m_frame.treeToolbarWindow();
    return focus &&
           (focus == tree || IsChild(tree, focus) || (toolbar && (focus == toolbar || IsChild(toolbar, focus))));
}

// Returns -1 for a command that is not decided here, 0 for disabled and 1 for enabled. `checked`
// is written on some paths only, so the caller sets it beforehand. The order of the tests matters:
// the display and filter commands are answered before the label edit and the single-formula mode
// can disable them.
int VWorkshopTreeCommands::commandState(UINT command, bool& checked) const
{
    if (command == workshopPropertyDisplayCommand) {
        checked = m_propertyDisplay;
        return 1;
    }
    if (command == workshopExpandNodeCommand)
        return treeHasFocus() && !selection().empty();
    if (command == workshopFormattingOnlyCommand) {
        // The error folder alone shows in error mode.
        if (m_frame.isErrorMode())
            return 0;
        checked = m_formattingOnly;
        return treeHasFocus();
    }
    const bool treeCommand = std::ranges::find(treeCommands, command) != std::end(treeCommands);
    // The New entries are recognised by their id range, so an id placed between these two ends
    // counts as one of them.
    const bool newEntry = command >= workshopNewFormulaCommand && command <= workshopGroupSelectionCommand;
    const bool handlerCommand = isHandlerCommand(command);
    if (!treeCommand && !newEntry && !handlerCommand)
        return -1;
    // While a label is being edited the tree's own commands are off, so that Rename or Delete
    // cannot act on the item under the edit.
    if (m_editingLabel)
        return 0;
    // Adding a function to the report is the one handler command left open here. The record and
    // group selection entries are not in the list either and go on to the switch.
    const bool oneFormula = m_frame.mode() == WorkshopMode::singleFormula || m_frame.isErrorMode();
    if (oneFormula &&
        (treeCommand || command == workshopNewFormulaCommand || command == workshopNewCustomFunctionCommand ||
         command == workshopNewFormattingFormulaCommand || command == workshopNewSqlExpressionCommand ||
         (handlerCommand && command != CustomFunctionCommand::addToReport)))
        return 0;
    const std::vector<HTREEITEM> items = selection();
    switch (command) {
    // While a context menu is being filled, New goes on to the tests below and gets the handler's
    // own answer for the selection.
    case workshopNewCommand:
        // On the toolbar or from the keyboard New always answers, with the drop-down where nothing else fits.
        if (!m_updatingMenu)
            return 1;
        break;
    case workshopNewFormulaCommand:
    case workshopNewCustomFunctionCommand: return 1;
    // A formatting formula needs a place to go: exactly one item of the formatting handler, which
    // must also agree to create there.
    case workshopNewFormattingFormulaCommand: {
        VWorkshopNodeHandler* formatting = handlerOf(WorkshopCategory::formattingFormulas);
        return items.size() == 1 && handlerOf(items.front()) == formatting && formatting->canCreate(items.front());
    }
    case workshopNewSqlExpressionCommand: return m_frame.supportsSqlExpressions();
    // These lie in the New range, so a label edit disables them above; otherwise the decision goes
    // back to the caller, as for an unknown command.
    case workshopRecordSelectionCommand:
    case workshopGroupSelectionCommand: return -1;
    default: break;
    }
    // Rename, Delete and adding to the report act on the tree's selection and are off while the
    // focus is elsewhere, for instance in the editor. The other commands need a selection but not
    // the focus.
    const bool needsTreeFocus = command == workshopRenameCommand || command == workshopDeleteCommand ||
                                command == CustomFunctionCommand::addToReport;
    if ((needsTreeFocus && !treeHasFocus()) || items.empty())
        return 0;
    // One handler for all the items decides alone. A command it does not answer is disabled, and a
    // check mark it leaves unset counts as unchecked.
    if (VWorkshopNodeHandler* handler = commonHandler(items)) {
        CommandUpdate update{command};
        if (!handler->updateCommandUI(update, items))
            return 0;
        checked = update.checked.value_or(false);
        return update.enabled;
    }
    // A mixed selection can be deleted and nothing else, and then only if each item's handler
    // agrees. The items are not empty here, which matters because all_of would be true for none.
    if (command != workshopDeleteCommand)
        return 0;
    return std::ranges::all_of(items, [&](HTREEITEM item) {
        VWorkshopNodeHandler* handler = handlerOf(item);
        return handler && handler->canDelete(item);
    });
}

// True means that the command belongs to the tree, even when it was disabled and nothing happened;
// false leaves it to the caller. `fromNewButton` changes nothing but New.
bool VWorkshopTreeCommands::runCommand(UINT command, bool fromNewButton)
{
    if (command == workshopPropertyDisplayCommand) {
        togglePropertyDisplay();
        return true;
    }
    if (command == workshopExpandNodeCommand || command == workshopFormattingOnlyCommand) {
        bool checked = false;
        if (commandState(command, checked) > 0)
            command == workshopExpandNodeCommand ? expandSelection() : toggleFormattingOnly();
        return true;
    }
    const bool treeCommand = std::ranges::find(treeCommands, command) != std::end(treeCommands);
    // This range ends at the SQL expression entry, while commandState's goes on to the group
    // selection: the record and group selection commands are not run here.
    const bool newEntry = command >= workshopNewFormulaCommand && command <= workshopNewSqlExpressionCommand;
    if (!treeCommand && !newEntry && !isHandlerCommand(command))
        return false;
    if (m_editingLabel)
        return true;
    bool checked = false;
    // A disabled command is swallowed rather than reported as unknown, so the caller does not
    // offer it elsewhere.
    if (commandState(command, checked) <= 0)
        return true;
    const std::vector<HTREEITEM> items = selection();
    VWorkshopNodeHandler* handler = commonHandler(items);
    switch (command) {
    // Without a common handler New shows its menu. From the button it also does so when the tree
    // is hidden or the handler cannot create at the first item; from elsewhere the handler is
    // asked to create without that test.
    case workshopNewCommand:
        if (!handler || (fromNewButton && (!IsWindowVisible(m_frame.tree().handle()) ||
                                           !handler->canCreate(items.empty() ? nullptr : items.front()))))
            m_frame.showNewMenu();
        else
            handler->onCommand(WorkshopCommand::newItem, items);
        return true;
    // An empty selection is passed because a new formula does not depend on what is selected. The
    // formatting entry below passes the items, since its formula belongs to one of them.
    case workshopNewFormulaCommand:
        handlerOf(WorkshopCategory::formulaFields)->onCommand(WorkshopCommand::newItem, {});
        return true;
    case workshopNewCustomFunctionCommand:
        handlerOf(WorkshopCategory::reportCustomFunctions)->onCommand(WorkshopCommand::newItem, {});
        return true;
    case workshopNewFormattingFormulaCommand:
        handlerOf(WorkshopCategory::formattingFormulas)->onCommand(WorkshopCommand::newItem, items);
        return true;
    case workshopNewSqlExpressionCommand:
        handlerOf(WorkshopCategory::sqlExpressions)->onCommand(WorkshopCommand::newItem, {});
        return true;
    case workshopRenameCommand:
        if (handler)
            handler->onCommand(WorkshopCommand::rename, items);
        return true;
    // The common handler gets the first try. When there is none, or it returns false, the items
    // are deleted one handler at a time as a single group.
    case workshopDeleteCommand:
        if (handler && handler->onCommand(WorkshopCommand::remove, items))
            return true;
        deleteMixed(items);
        return true;
    default:
        if (handler)
            handler->onCommand(command, items);
        return true;
    }
}

// True for a custom function, of the report or the repository, whose item carries data. A null
// item gets the category none, so the tree is not asked for its data.
bool VWorkshopTreeCommands::hasPropertiesView(HTREEITEM item) const
{
    const WorkshopCategory category =
        item ? m_frame.treeModel().getItemCategory(m_frame.tree(), item) : WorkshopCategory::none;
    return (category == WorkshopCategory::reportCustomFunctions ||
            category == WorkshopCategory::repositoryCustomFunctions) &&
           m_frame.tree().getItemData(item) != 0;
}

// False means that nothing was shown and the caller has to open the item otherwise. The handler
// needs no null check, as hasPropertiesView admits only the two function categories.
bool VWorkshopTreeCommands::showItemProperties(HTREEITEM item)
{
    if (!m_propertyDisplay || !hasPropertiesView(item))
        return false;
    handlerOf(item)->showItemProperties(item);
    return true;
}

// Swaps what the pane shows between a function's properties and its editor, where the selected
// item allows it; otherwise it flips the setting for items shown later. The setting changes after
// the pane has closed, so a user who cancels keeps both the view and the setting.
void VWorkshopTreeCommands::togglePropertyDisplay()
{
    HTREEITEM item = m_frame.tree().getSelectedItem();
    VWorkshopEditorPane& pane = m_frame.pane();
    if (pane.showsProperties() && item && m_frame.treeModel().isEditableItem(m_frame.tree(), item)) {
        if (failed(pane.close(false)))
            return;
        m_propertyDisplay = false;
        m_frame.openItem(item);
        return;
    }
    if (pane.showsEditor() && hasPropertiesView(item)) {
        if (failed(pane.close(false)))
            return;
        // Set before the call, because showItemProperties does nothing while the setting is off.
        m_propertyDisplay = true;
        showItemProperties(item);
        return;
    }
    m_propertyDisplay = !m_propertyDisplay;
}

// Opens the selected items and all that lies below them, with a stack of its own instead of
// recursion.
void VWorkshopTreeCommands::expandSelection()
{
    VLazyTreeCtrl& tree = m_frame.tree();
    const std::vector<HTREEITEM> items = selection();
    {
        // The hold has a block of its own so that it ends before the tree scrolls to the first
        // item.
        const TreeRedrawHold redraw(tree);
        // Filled in reverse so that the first selected item is taken first: for A and B the stack
        // is B, A, and A comes off the back.
        std::vector<HTREEITEM> pending(items.rbegin(), items.rend());
        while (!pending.empty()) {
            const HTREEITEM item = pending.back();
            pending.pop_back();
            // A branch not filled yet fills as it opens.
            if (!tree.hasChildItems(item) && !tree.needsChildItems(item))
                continue;
            tree.expandItem(item, true);
            // The children are read after the item was expanded, since a branch that fills as it
            // opens has none before.
            for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child))
                pending.push_back(child);
        }
    }
    if (!items.empty())
        tree.ensureVisible(items.front());
}

// The setting flips even when there is no formatting folder to filter. With one, the filter is set
// before the refresh, so that the folder is filled again under the new rule, and the selected
// item's path is taken before anything is marked dirty.
void VWorkshopTreeCommands::toggleFormattingOnly()
{
    m_formattingOnly = !m_formattingOnly;
    VFormattingFormulasBranch* folder = m_frame.treeModel().formattingFolder();
    if (!folder)
        return;
    folder->setFormattedOnly(m_frame.tree(), m_formattingOnly);
    refreshCategory(WorkshopCategory::formattingFormulas,
                    m_frame.treeModel().getItemPath(m_frame.tree(), m_frame.tree().getSelectedItem()));
}

// Builds all the delete commands before doing any. If a handler refuses halfway, the group is
// dropped and the document keeps all the items. The group is done as one command, so one undo
// brings them all back.
void VWorkshopTreeCommands::deleteMixed(const std::vector<HTREEITEM>& items)
{
    // Each deletion counts the places of the formulas that those before it left: the undo goes last first.
    auto group = std::make_unique<CSReverseUndoGroup>(&m_frame.document(), FormulaCommandText::deleteFields);
    const auto refuse = [&] {
        showMessageBox(window(), loadString(WorkshopText::deleteFailed), {}, MB_OK | MB_ICONEXCLAMATION);
    };
    for (std::size_t at = 0; at < items.size();) {
        VWorkshopNodeHandler* handler = handlerOf(items[at]);
        std::unique_ptr<CSCommand> command;
        // A run of formatting formulas goes as one group of their handler's, its owners' formulas cleared together.
        if (auto* formatting = dynamic_cast<VFormattingFormulaNodeHandler*>(handler)) {
            // Takes in the formatting formulas that follow directly. For a formula, two formatting
            // formulas and an SQL expression, `at` goes 0, 1, 3, 4 and the group gets up to three
            // commands.
            std::size_t end = at + 1;
            while (end < items.size() && handlerOf(items[end]) == handler)
                ++end;
            if (failed(formatting->makeClearCommand(SelectedItems(items).subspan(at, end - at), command))) {
                refuse();
                return;
            }
            at = end;
        } else {
            if (!handler || !handler->makeDeleteCommand(items[at], command)) {
                refuse();
                return;
            }
            ++at;
        }
        // A handler may succeed without giving a command; there is then nothing to add for that
        // item.
        if (command)
            group->add(std::move(command));
    }
    // The editor may show one of the items, so it closes before they go. If the user cancels, the
    // commands are discarded undone. With an empty group the editor stays open.
    if (!group->children().empty() && !closeEditor(EditorCloseReason::beforeDeleting))
        return;
    // A failed command is shown to the user, and the tree is still refreshed afterwards to match
    // the document.
    if (!group->children().empty())
        if (const Status done = m_frame.document().doCommand(std::move(group)); failed(done))
            static_cast<void>(showError(done, window()));
    refreshAll();
}

// Marks the categories first and refreshes once for all of them. The selection is carried over as
// a path, not as an item handle.
void VWorkshopTreeCommands::refreshAll()
{
    for (const WorkshopCategory category :
         {WorkshopCategory::reportCustomFunctions, WorkshopCategory::formulaFields, WorkshopCategory::sqlExpressions,
          WorkshopCategory::formattingFormulas, WorkshopCategory::alertingFormulas})
        m_frame.treeModel().markDirty(category);
    m_frame.refreshAndSelect(m_frame.treeModel().getItemPath(m_frame.tree(), m_frame.tree().getSelectedItem()));
}

// Answers the tree's notification, where 0 lets the edit begin and 1 cancels it. The flag is set
// only when the edit really starts, and from then on commandState disables the tree's commands
// until endLabelEdit.
LRESULT VWorkshopTreeCommands::beginLabelEdit(HTREEITEM item)
{
    const std::vector<HTREEITEM> items = selection();
    VWorkshopNodeHandler* handler = items.size() == 1 ? handlerOf(item) : nullptr;
    const bool oneFormula = m_frame.mode() == WorkshopMode::singleFormula || m_frame.isErrorMode();
    m_editingLabel = !oneFormula && handler && handler->beginLabelEdit(item);
    return m_editingLabel ? 0 : 1;
}

// The flag is cleared before the handler runs, so that commands are available again whatever it
// does. The selected item picks the handler; the edited item serves when nothing is selected.
LRESULT VWorkshopTreeCommands::endLabelEdit(HTREEITEM item, const std::optional<std::wstring>& text)
{
    m_editingLabel = false;
    if (VWorkshopNodeHandler* handler =
            handlerOf(m_frame.tree().getSelectedItem() ? m_frame.tree().getSelectedItem() : item))
        handler->endLabelEdit(item, text);
    // The handler sets the item's text itself.
    return 0;
}

// False when there is nothing to show, in which case the menu must not be opened. A mixed
// selection has no handler to build a menu and gets the formula fields' one.
bool VWorkshopTreeCommands::fillContextMenu(HMENU menu)
{
    const std::vector<HTREEITEM> items = selection();
    VWorkshopNodeHandler* handler = commonHandler(items);
    const bool built = handler ? handler->buildContextMenu(menu)
                               : !items.empty() && appendWorkshopMenu(menu, WorkshopMenu::formulaFields, false, true);
    if (!built || GetMenuItemCount(menu) == 0)
        return false;
    // Held just for this loop: while it is set, New is judged by the selection, and left on it
    // would do the same to the toolbar's New.
    m_updatingMenu = true;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const UINT id = GetMenuItemID(menu, position);
        // Windows gives -1 for an entry that opens a submenu and 0 for a separator; neither is a
        // command to enable.
        if (id == static_cast<UINT>(-1) || id == 0)
            continue;
        bool checked = false;
        const int state = m_frame.commandState(static_cast<int>(id), checked);
        // An unknown command, with state -1, is greyed like a disabled one.
        EnableMenuItem(menu, id, MF_BYCOMMAND | (state > 0 ? MF_ENABLED : MF_GRAYED));
    }
    m_updatingMenu = false;
    return true;
}

void VWorkshopTreeCommands::showContextMenu(POINT at)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    if (fillContextMenu(menu)) {
        // Windows passes -1, -1 when the menu is called from the keyboard; the menu then opens at
        // the mouse pointer.
        if (at.x == -1 && at.y == -1)
            GetCursorPos(&at);
        // The frame owns the menu, so the command chosen reaches it as an ordinary WM_COMMAND.
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, m_frame.handle(), nullptr);
    }
    DestroyMenu(menu);
}

// Starts a drag when the whole selection shares a handler that allows it, though just `item` is
// remembered. The capture sends the mouse messages to the frame, even from outside it, which is
// why onDragMessage reads its points in the frame's coordinates.
void VWorkshopTreeCommands::beginDrag(HTREEITEM item)
{
    const std::vector<HTREEITEM> items = selection();
    VWorkshopNodeHandler* handler = commonHandler(items);
    if (!item || !handler || !handler->canDrag())
        return;
    m_dragged = item;
    SetCapture(m_frame.handle());
    SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
}

// Takes mouse moves and the release of the left button while a drag is on; false leaves the
// message to the caller.
bool VWorkshopTreeCommands::onDragMessage(UINT message, LPARAM lParam)
{
    if (!m_dragged || (message != WM_MOUSEMOVE && message != WM_LBUTTONUP))
        return false;
    VLazyTreeCtrl& tree = m_frame.tree();
    // The halves are read as signed, because captured points can lie left of or above the frame:
    // 65531 stands for -5.
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    MapWindowPoints(m_frame.handle(), tree.handle(), &at, 1);
    TVHITTESTINFO hit{at};
    HTREEITEM target = TreeView_HitTest(tree.handle(), &hit);
    VWorkshopNodeHandler* handler = handlerOf(m_dragged);
    // A drop needs a target under the same handler as the dragged item, so a formula cannot land
    // among the SQL expressions.
    const bool accepts = target && handler && handlerOf(target) == handler && handler->canDropOn(target);
    if (message == WM_MOUSEMOVE) {
        TreeView_SelectDropTarget(tree.handle(), accepts ? target : nullptr);
        SetCursor(LoadCursorW(nullptr, accepts ? IDC_SIZEALL : IDC_NO));
        return true;
    }
    // The drag ends before the drop is carried out, so messages that arrive during dropOn no
    // longer count as part of it. The handler was looked up earlier, while m_dragged was still
    // set.
    ReleaseCapture();
    TreeView_SelectDropTarget(tree.handle(), nullptr);
    m_dragged = nullptr;
    if (accepts && handler->canDropOn(target))
        handler->dropOn(target);
    return true;
}

// VWorkshopHandlerHost

HWND VWorkshopTreeCommands::window() const
{
    return m_frame.handle();
}

bool VWorkshopTreeCommands::isEditorReadOnly() const
{
    return m_frame.pane().isReadOnly();
}

bool VWorkshopTreeCommands::editorShowsExpert() const
{
    return m_frame.pane().showsExpert();
}

RDFieldDefinition* VWorkshopTreeCommands::editorFormula() const
{
    return m_frame.pane().shownObject();
}

// The reason makes no difference here: the editor may always ask, and false means that it did not
// close, so the caller has to stop.
bool VWorkshopTreeCommands::closeEditor(EditorCloseReason)
{
    return succeeded(m_frame.pane().close(false));
}

void VWorkshopTreeCommands::afterTreeChange()
{
    m_frame.refreshTree();
}

// The category must be dirty before the refresh, which is what has it filled again.
void VWorkshopTreeCommands::refreshCategory(WorkshopCategory category, const std::vector<std::wstring>& path)
{
    m_frame.treeModel().markDirty(category);
    m_frame.refreshAndSelect(path);
}

void VWorkshopTreeCommands::setEditorStart(WorkshopEditorStart start)
{
    m_frame.setInitialEditorState(start == WorkshopEditorStart::expert ? InitialEditorState::expert
                                                                       : InitialEditorState::textEditor);
}

void VWorkshopTreeCommands::focusEditorOnNextSelection()
{
    m_frame.focusEditorOnNextSelection();
}

void VWorkshopTreeCommands::updateCaption()
{
    m_frame.updateCaption();
}

// Finds out by casts which kind of owner it has; the kinds that do not fit stay null in the
// target. `property` and `expert` are written only after OK, so a cancelled dialog leaves the
// caller's values alone.
bool VWorkshopTreeCommands::chooseNewFormattingProperty(CSObject& owner, const std::vector<std::wstring>& existing,
                                                        FormatPropertyId& property, bool& expert)
{
    FormattingTarget target;
    target.object = dynamic_cast<RDReportObject*>(&owner);
    target.section = dynamic_cast<RDSection*>(&owner);
    target.area = dynamic_cast<RDArea*>(&owner);
    VNewFormattingFormulaDialog ask(window(), target, existing);
    if (ask.doModal() != IDOK)
        return false;
    property = ask.property();
    expert = false;
    return true;
}

// VCustomFunctionWorkshop

bool VWorkshopTreeCommands::closeEditor(bool ask)
{
    // The pane's parameter means the opposite, to close without a question, hence the negation.
    return succeeded(m_frame.pane().close(!ask));
}

bool VWorkshopTreeCommands::mayRenameOpenFunction()
{
    return m_frame.pane().confirmRename();
}

bool VWorkshopTreeCommands::mayExportOpenFunction()
{
    return m_frame.pane().confirmExport();
}

void VWorkshopTreeCommands::rereadFunctionName()
{
    m_frame.updateCaption();
}

void VWorkshopTreeCommands::lockOpenFunctionAsConnected()
{
    m_frame.pane().setViewReadOnly(true);
}

void VWorkshopTreeCommands::unlockOpenFunction()
{
    m_frame.pane().setViewReadOnly(false);
}

// The function stays the report's and no copy is handed over. It can be edited in the full
// workshop outside error mode; elsewhere the properties are read-only.
void VWorkshopTreeCommands::showInWorkshop(RDCustomFunctionFieldDefinition& function)
{
    if (succeeded(m_frame.pane().close(false)))
        m_frame.pane().showProperties(function, m_frame.mode() == WorkshopMode::full && !m_frame.isErrorMode());
}

// Takes over a copy read from the repository. If there is none or the editor refuses to close,
// nothing is shown and the copy is deleted on return; otherwise the pane owns it until its view
// closes.
void VWorkshopTreeCommands::showInWorkshop(std::unique_ptr<RDCustomFunctionFieldDefinition> repositoryFunction)
{
    if (!repositoryFunction || failed(m_frame.pane().close(false)))
        return;
    // The reference is taken before the call, because the order in which arguments are evaluated
    // is not fixed and the pointer might already be moved from.
    RDCustomFunctionFieldDefinition& shown = *repositoryFunction;
    m_frame.pane().showProperties(shown, false, std::move(repositoryFunction));
}

// The path has two steps, the root folder and the function's name. The report's functions are the
// ones filled again, whatever root is given.
void VWorkshopTreeCommands::selectPath(std::wstring_view root, std::wstring_view name)
{
    m_frame.treeModel().markDirty(WorkshopCategory::reportCustomFunctions);
    m_frame.refreshAndSelect({std::wstring(root), std::wstring(name)});
}

void VWorkshopTreeCommands::refreshReportFunctions()
{
    m_frame.treeModel().markDirty(WorkshopCategory::reportCustomFunctions);
    m_frame.refreshAndSelect(m_frame.treeModel().getItemPath(m_frame.tree(), m_frame.tree().getSelectedItem()));
}

// The two function folders share a handler but are marked dirty separately, so this leaves the
// report's functions as they are.
void VWorkshopTreeCommands::refreshRepositoryFunctions()
{
    m_frame.treeModel().markDirty(WorkshopCategory::repositoryCustomFunctions);
    m_frame.refreshAndSelect(m_frame.treeModel().getItemPath(m_frame.tree(), m_frame.tree().getSelectedItem()));
}

} // namespace zentyr::ui
