/*
 * Keeps the tree control's rows in step with a model of DbItem objects that outlives the window. A
 * row's data points at a node owned by m_nodes, and the node refers to its model item. Expanding a
 * row fills the model first and then inserts rows from it; removing runs the other way, rows and
 * nodes before model items. Commands from the menu, the keyboard, a double-click or the dialog act
 * on m_currentItem or the selection, and tablesChanged tells the owner what was done.
 */
#include "ui/explorer/VDataExplorerTree.h"

#include "database/commands/NewCommands.h"
#include "database/engine/QEPropertyBagRef.h"
#include "framework/ResourceStrings.h"
#include "framework/WaitCursor.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/user/MessageBoxes.h"
#include "support/strings/Strings.h"
#include "framework/Variant.h"
#include "ui/explorer/ExplorerDialogIds.h"
#include "ui/explorer/ExplorerMessages.h"
#include "ui/explorer/ExplorerObjects.h"
#include "ui/explorer/VDataExplorerFoldersDialog.h"
#include "ui/explorer/HistoryEntry.h"
#include "ui/explorer-sources/ExplorerConnectionNodes.h"
#include "ui/option-pages/VDatabaseOptionsPage.h"

#include <algorithm>
#include <optional>
#include <ranges>

namespace zentyr::ui {

namespace {

bool isAction(const DbItem& item)
{
    return item.getKind() == DbItemKind::action || item.getKind() == DbItemKind::secondAction;
}

/// The folders that are read anew at each expansion, since what they show changes outside the tree.
constexpr std::wstring_view refilledFolders[] = {ExplorerName::history, ExplorerName::favorites,
                                                 ExplorerName::currentConnections, ExplorerName::dataSets,
                                                 ExplorerName::dataEnvironment};

/// Switches a window's drawing off while it lives.
class RedrawOff
{
public:
    explicit RedrawOff(HWND window) : m_window(window) { SendMessageW(m_window, WM_SETREDRAW, FALSE, 0); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;
    ~RedrawOff()
    {
        // Switching drawing on again paints nothing by itself, so the window is invalidated and
        // painted at once.
        SendMessageW(m_window, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(m_window, nullptr, TRUE);
        UpdateWindow(m_window);
    }

private:
    HWND m_window;
};

} // namespace

VDataExplorerTree::VDataExplorerTree(DataExplorerContext context) : m_context(std::move(context))
{
    setNormalImages();
}

VDataExplorerTree::~VDataExplorerTree() = default;

// The model is built and its connections are brought up to date before any row exists. Rows of
// items marked as expanded can send expanding notices while they are inserted; m_suspendFill makes
// onItemExpanding record those without filling anything.
bool VDataExplorerTree::populate()
{
    m_captionMode = static_cast<CaptionMode>(getDatabaseOptions().displayFieldBy);
    m_suspendFill = true;
    DbItem& root = buildDataExplorerModel(m_context);
    m_filler.updateOlapDriverNode(root);
    m_filler.refreshConnectionsBelow(root);
    // The top items and the children of every expanded item below them, through a node of the root that no tree
    // item shows.
    DBTableTreeNode top(root, nullptr);
    // The inner block ends the redraw lock, and so paints the tree, before the fill is allowed
    // again.
    bool inserted = false;
    {
        const RedrawOff redraw(handle());
        inserted = top.insertChildren(*this, true);
    }
    m_suspendFill = false;
    return inserted;
}

// The rows and nodes go first because the nodes refer to items of the model that is released next.
void VDataExplorerTree::refresh()
{
    deleteAllNodes();
    releaseDataExplorerModel();
    populate();
}

// Nodes and images.

int VDataExplorerTree::imageIndexFor(std::int32_t bitmapId)
{
    // A failed load or add is remembered too, as index 0, so one bad bitmap is not tried again for
    // each row.
    if (const auto known = m_imageIndices.find(bitmapId); known != m_imageIndices.end())
        return known->second;
    int index = 0;
    if (HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageW(resourceModule(), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR))) {
        index = std::max(addImage(bitmap), 0);
        DeleteObject(bitmap);
    }
    m_imageIndices.emplace(bitmapId, index);
    return index;
}

// The map owns the node under its own address, which stays the same while the node lives, so the
// address can serve as a row's data.
DBTableTreeNode& VDataExplorerTree::makeNode(DbItem& item, DBTableTreeNode* parent)
{
    auto node = std::make_unique<DBTableTreeNode>(item, parent);
    DBTableTreeNode& made = *node;
    m_nodes.emplace(&made, std::move(node));
    return made;
}

DBTableTreeNode* VDataExplorerTree::nodeOf(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    auto* node = reinterpret_cast<DBTableTreeNode*>(getItemData(item));
    // The row's data is only looked up and not followed until the map confirms it. A row whose
    // node is already erased therefore gives null and not a dangling pointer.
    return m_nodes.contains(node) ? node : nullptr;
}

DbItem* VDataExplorerTree::modelItemOf(HTREEITEM item) const
{
    const DBTableTreeNode* node = nodeOf(item);
    return node ? node->getItem() : nullptr;
}

void VDataExplorerTree::deleteChildItems(HTREEITEM item, bool deleteModelItems)
{
    if (HTREEITEM child = getChildItem(item))
        deleteItems(child, deleteModelItems);
}

void VDataExplorerTree::deleteItems(HTREEITEM first, bool deleteModelItems)
{
    // The selection is dropped first; otherwise the control would move it from one doomed row to
    // the next, with a notice for each.
    TreeView_SelectItem(handle(), nullptr);
    for (HTREEITEM item = first; item;) {
        // The sibling is read before the row goes, since a deleted row can no longer name it.
        HTREEITEM next = getNextSiblingItem(item);
        deleteOneItem(item, deleteModelItems);
        item = next;
    }
}

// Works from the bottom up: the rows below go first, then the node, then on request the model
// item, and last the row. Erasing the node before the model item means that no node is left
// referring to a destroyed item.
void VDataExplorerTree::deleteOneItem(HTREEITEM item, bool deleteModelItem)
{
    deleteChildItems(item, deleteModelItem);
    if (DBTableTreeNode* node = nodeOf(item)) {
        DbItem* model = node->getItem();
        m_nodes.erase(node);
        if (deleteModelItem && model && model->parent())
            model->parent()->removeChild(*model).reset();
    }
    // A handle kept past the deletion would send the next command to a row that is gone.
    if (item == m_currentItem)
        m_currentItem = nullptr;
    deleteItem(item);
}

void VDataExplorerTree::deleteAllNodes()
{
    m_currentItem = nullptr;
    deleteAllItems();
    // The nodes stay until the control is empty, so notices sent during the deletion can still
    // look their rows up.
    m_nodes.clear();
}

// Removes the rows first, because their nodes are asked for the kind of the model items, and the
// model items after them.
void VDataExplorerTree::removePlaceholders(HTREEITEM item)
{
    DbItem* model = modelItemOf(item);
    for (HTREEITEM child = getChildItem(item); child;) {
        HTREEITEM next = getNextSiblingItem(child);
        if (const DBTableTreeNode* node = nodeOf(child);
            node && node->getItem()->getKind() == DbItemKind::placeholder) {
            m_nodes.erase(node);
            deleteItem(child);
        }
        child = next;
    }
    if (!model)
        return;
    // Counting down keeps the indexes still to be visited valid as children are removed.
    for (std::size_t index = model->childCount(); index-- > 0;) {
        if (model->childAt(index).getKind() == DbItemKind::placeholder)
            model->removeChildAt(index).reset();
    }
    // The control drops the expand button with the last child; the item keeps it, to be filled again when opened.
    if (!hasChildItems(item) && model->isExpandable())
        setHasChildren(item, true);
}

// The image is more than decoration: isCurrentInReport reads it to learn whether a table was
// added, so every change of that state must come through here.
void VDataExplorerTree::showImage(HTREEITEM item, bool selected)
{
    if (const DBTableTreeNode* node = nodeOf(item))
        setImage(item, selected ? node->selectedImage() : node->image());
}

// Expanding.

bool VDataExplorerTree::shouldRebuild(const DbItem& item) const
{
    // Folders are decided by name and the next three kinds outright; the tests below the switch
    // apply to the remaining kinds only.
    switch (item.getKind()) {
    case DbItemKind::folder:
        return std::ranges::find(refilledFolders, std::wstring_view(item.getName())) != std::end(refilledFolders);
    case DbItemKind::repositoryFolder:
    case DbItemKind::dataSourceType: return true;
    case DbItemKind::metadataFolder: return false;
    default: break;
    }
    // The model is kept between trees, so this item may have been filled for another mode than
    // this tree's.
    if (item.getName() == ExplorerName::createNewConnection)
        return DataExplorerFiller::createNewConnectionMode() != static_cast<std::int32_t>(m_context.mode);
    const bool underMoreSources = item.parent() && item.parent()->getName() == ExplorerName::moreDataSources;
    // An item stamped at change 3 is filled again once the options stand at 4. insertAfterFill
    // stamps it anew, so the next expansion keeps its children until the options change again.
    return getDatabaseOptions().changeCount > item.getOptionsStamp() && !underMoreSources;
}

void VDataExplorerTree::insertAfterFill(DBTableTreeNode& node, DbItem& item)
{
    // A chain of single children opens down to the first level with more than one.
    for (DbItem* link = &item; link->childCount() == 1;) {
        DbItem& only = link->childAt(0);
        if (!only.hasChildren() && only.isExpandable())
            m_filler.fillItem(only, 0, true);
        if (!only.isExpandable())
            break;
        only.setExpanded(true);
        link = &only;
    }
    // Stamped after the fill, so that shouldRebuild compares later option changes with this
    // moment.
    item.stampOptions();
    if (item.isExpanded()) {
        const RedrawOff redraw(handle());
        node.insertChildren(*this, false);
    }
    // Filling may have opened the connection, so its row now takes the image that marks it as
    // open.
    if (DataExplorerFiller::isConnectionOpen(item))
        setImage(node.treeItem(), node.selectedImage());
}

// Brings the model up to date before the control opens the row. An item without children is
// filled; one with children is filled again only when shouldRebuild says so. Either way an empty
// result gets a placeholder, so that the row has something to open onto.
LRESULT VDataExplorerTree::onItemExpanding(HTREEITEM treeItem, bool expanding)
{
    DBTableTreeNode* node = nodeOf(treeItem);
    DbItem* item = node ? node->getItem() : nullptr;
    if (!item)
        return 0;
    if (!expanding) {
        // Closing only records the state; onItemExpanded does the tidying once the row is closed.
        item->setExpanded(false);
        return CSTreeCtrl::onItemExpanding(treeItem, expanding);
    }
    item->setExpanded(true);
    if (m_suspendFill)
        return CSTreeCtrl::onItemExpanding(treeItem, expanding);

    const WaitCursor wait;
    bool insert = false;
    if (!item->hasChildren()) {
        const bool filled = m_filler.fillItem(*item, 0, true);
        const bool empty = !item->hasChildren();
        if (empty)
            DataExplorerFiller::addNoItemsPlaceholder(*item);
        insert = filled || empty;
    } else if (node->isInserting()) {
        becomeCaret(treeItem);
        return CSTreeCtrl::onItemExpanding(treeItem, expanding);
    } else if (shouldRebuild(*item)) {
        const bool filled = m_filler.fillItem(*item, 0, true);
        // The model was just filled, so only the rows and nodes go. With false, deleteOneItem does
        // not follow the old nodes' item pointers, which the fill may have left behind.
        deleteChildItems(treeItem, false);
        const bool empty = !item->hasChildren();
        if (empty)
            DataExplorerFiller::addNoItemsPlaceholder(*item);
        insert = filled || empty || needsChildItems(treeItem);
    } else {
        insert = needsChildItems(treeItem);
    }
    if (insert)
        insertAfterFill(*node, *item);
    becomeCaret(treeItem);
    return CSTreeCtrl::onItemExpanding(treeItem, expanding);
}

void VDataExplorerTree::becomeCaret(HTREEITEM treeItem)
{
    // Selecting the row again when it already is the caret would only disturb the selection and
    // send needless notices.
    if (TreeView_GetSelection(handle()) != treeItem)
        selectItem(treeItem, true);
    SetFocus(handle());
}

void VDataExplorerTree::onItemExpanded(HTREEITEM treeItem, bool expanded)
{
    CSTreeCtrl::onItemExpanded(treeItem, expanded);
    if (!expanded) {
        // An item that found nothing is filled anew when it is next opened.
        const DbItem* item = modelItemOf(treeItem);
        // The test for children comes first because all_of is true for an empty range.
        if (item && item->hasChildren() &&
            std::ranges::all_of(std::views::iota(std::size_t{0}, item->childCount()), [&](std::size_t index) {
                return item->childAt(index).getKind() == DbItemKind::placeholder;
            }))
            removePlaceholders(treeItem);
        return;
    }
    // The expansion painted the new rows at once, and the caret that it gave an item inside a closed parent opened
    // that parent already; the control then moves the rows below the item down by the new rows' height, as if they
    // still stood in their old places, and paints only the gap. The whole tree is painted again.
    InvalidateRect(handle(), nullptr, TRUE);
    // Down a chain of single children (actions aside) to the first item that shows no children, which is selected.
    HTREEITEM at = treeItem;
    // If a folder holds one action and one connection, the walk goes on into the connection. With
    // the action alone it goes to the action, and with two connections it stops and leaves the
    // selection as it is.
    while (HTREEITEM child = getChildItem(at)) {
        HTREEITEM onlyOther = nullptr;
        int others = 0;
        HTREEITEM firstAction = nullptr;
        for (HTREEITEM each = child; each; each = getNextSiblingItem(each)) {
            const DbItem* model = modelItemOf(each);
            if (model && isAction(*model)) {
                firstAction = firstAction ? firstAction : each;
            } else {
                ++others;
                onlyOther = each;
            }
        }
        if (others >= 2)
            return;
        at = others == 1 ? onlyOther : firstAction;
        if (!at)
            return;
    }
    clearSelection();
    selectItem(at, true);
}

// m_currentItem is set before the owner is told, because the dialog's updateButtons reads it
// straight away.
void VDataExplorerTree::onSelChanged(HTREEITEM oldItem, HTREEITEM newItem)
{
    CSTreeCtrl::onSelChanged(oldItem, newItem);
    m_currentItem = newItem;
    if (selectionChanged)
        selectionChanged();
}

void VDataExplorerTree::onDoubleClick(HTREEITEM item)
{
    m_currentItem = item;
    activateCurrent();
}

LRESULT VDataExplorerTree::onBeginLabelEdit(HTREEITEM item)
{
    // Only a favourite may be renamed.
    const DbItem* model = modelItemOf(item);
    // The control takes TRUE as a refusal to start editing, so the permitted case returns FALSE.
    return model && model->isFavorite() && model->getKind() != DbItemKind::placeholder ? FALSE : TRUE;
}

LRESULT VDataExplorerTree::onEndLabelEdit(HTREEITEM item, const std::wstring& text)
{
    // The label keeps the text only when the favourite was written under it.
    return renameFavorite(item, text) ? TRUE : FALSE;
}

// The clicked row is held only while the menu is being shown. The chosen command arrives later as
// a message, by which time m_contextItem is null again and m_currentItem still names the row.
void VDataExplorerTree::onRightClick(HTREEITEM item)
{
    m_contextItem = item;
    POINT place{};
    GetCursorPos(&place);
    showContextMenu(place);
    m_contextItem = nullptr;
}

void VDataExplorerTree::showContextMenu(POINT place)
{
    // The item right-clicked, else the selected one: an item right-clicked before is not what a menu asked for from
    // the keyboard is for.
    m_currentItem = m_contextItem ? m_contextItem : caret();
    const MenuHandle menu(LoadMenuW(resourceModule(), MAKEINTRESOURCEW(dataExplorerMenu)));
    HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr;
    if (!popup) {
        showProperties();
        return;
    }
    // The states of the commands are set as the popup opens (WM_INITMENUPOPUP), and its command comes back here.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, place.x, place.y, 0, handle(), nullptr);
}

// False means that the command is not one of the tree's. Enabling rests on the current row alone,
// not on a multiple selection.
bool VDataExplorerTree::updateCommand(CommandUpdate& command)
{
    const DbItem* item = currentModelItem();
    switch (command.id) {
    case explorerAddToReportCommand:
        command.enabled = item && item->getKind() == DbItemKind::table && m_context.mode != ExplorerMode::logOn;
        return true;
    case explorerAddToFavoritesCommand: command.enabled = canAddCurrentToFavorites(); return true;
    case explorerRemoveFromReportCommand: command.enabled = isCurrentInReport(); return true;
    case explorerPropertiesCommand: command.enabled = item && !item->getPropertyList().empty(); return true;
    case explorerRenameFavoriteCommand:
    case explorerDeleteFavoriteCommand: command.enabled = isCurrentDeletableFavorite(); return true;
    case explorerOptionsCommand:
    case explorerRefreshCommand: command.enabled = true; return true;
    default: return false;
    }
}

void VDataExplorerTree::runCommand(UINT id)
{
    switch (id) {
    case explorerAddToReportCommand:
        if (m_currentItem)
            activateCurrent();
        break;
    case explorerAddToFavoritesCommand:
        if (DbItem* item = currentModelItem())
            HistoryEntry::addToFavorites(*item, handle());
        break;
    case explorerRemoveFromReportCommand:
        // Setting the plain image back is what makes isCurrentInReport false for this table; the
        // owner is told only after that.
        if (isCurrentInReport()) {
            showImage(m_currentItem, false);
            clearSelection();
            if (m_context.tablesChanged)
                m_context.tablesChanged();
        }
        break;
    case explorerPropertiesCommand: showProperties(); break;
    case explorerRenameFavoriteCommand:
        if (m_currentItem)
            TreeView_EditLabel(handle(), m_currentItem);
        break;
    case explorerDeleteFavoriteCommand: deleteFavorite(); break;
    case explorerOptionsCommand: showOptions(GetAncestor(handle(), GA_ROOT)); break;
    case explorerRefreshCommand: refresh(); break;
    default: break;
    }
}

// Builds a detached item that holds only what is to be shown, so the dialog neither changes the
// model nor depends on it. Where there is no connection, or it does not give its properties, the
// item's own list and those inherited from above stand in.
std::unique_ptr<DbItem> VDataExplorerTree::propertiesOf(const DbItem& item) const
{
    auto shown = std::make_unique<DbItem>(DbItemKind::root);
    const QEPropertyBagRef connection = DataExplorerFiller::connectionOf(item);
    std::vector<VisibleProperty> properties;
    if (!connection || failed(connection.getVisibleProperties(properties))) {
        clearCurrentError();
        shown->setPropertyList(item.getFullPropertyList(true));
        return shown;
    }
    shown->setProperty(L"Database Type", connection.getServerType());
    for (const VisibleProperty& property : properties) {
        // A secret's value is never shown.
        std::wstring text;
        // A secret keeps its name in the list with an empty value.
        if (!(property.options & QEPropertyOption::secret)) {
            Variant value(property.value);
            // Values are turned into text, with true and false in the user's language. One that
            // cannot be converted is shown empty.
            if (SUCCEEDED(VariantChangeType(&value, &value, VARIANT_LOCALBOOL, VT_BSTR)) && value.bstrVal)
                text = value.bstrVal;
        }
        shown->setProperty(property.name, text);
    }
    return shown;
}

void VDataExplorerTree::showProperties()
{
    const DbItem* item = currentModelItem();
    if (!item)
        return;
    const std::unique_ptr<DbItem> shown = propertiesOf(*item);
    // The dialog keeps a reference to this item, which lives here until the modal loop has ended.
    VDataExplorerFoldersDialog dialog(*shown, handle());
    dialog.doModal();
}

// The favourite's file is named after the item, so the item's name decides which file each step
// touches. The new file is written before the old one is deleted, so a refusal or a stop between
// them loses nothing.
bool VDataExplorerTree::renameFavorite(HTREEITEM treeItem, const std::wstring& name)
{
    DbItem* item = modelItemOf(treeItem);
    if (!item || name.empty())
        return false;
    const std::wstring oldName = item->getName();
    item->setName(name);
    if (!HistoryEntry::addToFavorites(*item, handle())) {
        item->setName(oldName);
        return false;
    }
    // The old name comes back for a moment so that deleteFile finds the old file; the new name is
    // then set for good.
    item->setName(oldName);
    HistoryEntry(item).deleteFile();
    item->setName(name);
    return true;
}

bool VDataExplorerTree::preTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && message.wParam == VK_F5 && message.hwnd == handle()) {
        refresh();
        return true;
    }
    return CSTreeCtrl::preTranslateMessage(message);
}

bool VDataExplorerTree::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // A notification code and a window of zero mark a command from the menu; notifications from
    // controls go on to the base class.
    if (message == WM_COMMAND && HIWORD(wParam) == 0 && lParam == 0) {
        runCommand(LOWORD(wParam));
        result = 0;
        return true;
    }
    if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == handle()) {
        // A monitor to the left of the main one has negative coordinates, so the words are read as
        // signed: 0xFFF6 is -10, not 65526.
        POINT place{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        showContextMenu(place);
        result = 0;
        return true;
    }
    if (message == WM_DESTROY) {
        // The model stays for the next tree; the nodes were this tree's.
        m_nodes.clear();
        m_currentItem = nullptr;
    }
    return CSTreeCtrl::handleMessage(message, wParam, lParam, result);
}

// The commands.

void VDataExplorerTree::runAction(HTREEITEM action)
{
    DbItem* item = modelItemOf(action);
    HTREEITEM parentItem = getParentItem(action);
    DBTableTreeNode* parentNode = nodeOf(parentItem);
    if (!item || !item->parent() || !parentNode)
        return;
    const WaitCursor wait;
    m_filler.fillItem(*item->parent(), static_cast<std::int32_t>(item->getKind()), true);
    {
        const RedrawOff redraw(handle());
        parentNode->insertChildren(*this, true);
    }
    SetFocus(handle());
}

void VDataExplorerTree::showOptions(HWND parent)
{
    DatabaseOptions& options = getDatabaseOptions();
    VDatabaseOptionsPage page(options);
    // The page works on what it loaded, and the shared options change only after OK.
    page.loadFromOptions();
    CSPropertySheet sheet(loadString(optionsSheetCaption), parent);
    sheet.addPage(page);
    if (sheet.doModal() != IDOK)
        return;
    page.saveToOptions();
    // The tree's copy is otherwise taken only in populate, so rows inserted from now on would
    // still follow the old setting.
    m_captionMode = static_cast<CaptionMode>(options.displayFieldBy);
}

void VDataExplorerTree::tellNoReport()
{
    showResourceMessageBoxForWindow(handle(), operationNotAvailableCaption, operationNeedsReport,
                                    MB_OK | MB_ICONEXCLAMATION);
}

void VDataExplorerTree::addFileItem(DbItem& node, const std::wstring& path, const std::wstring& name)
{
    auto item = std::make_unique<DbItem>(DbItemKind::fileDataSource);
    item->setName(name);
    item->setProperty(L"Directory", path);
    item->setProperty(L"Datasource Type", L"File");
    item->setImage(fileNodeImage);
    // A file is a leaf, which lets activateCurrent take it on a double-click instead of leaving it
    // to expand.
    item->setExpandable(false);
    node.addChild(std::move(item), false, false);
}

bool VDataExplorerTree::addConnection(DbItem& node, const QEPropertyBagRef& connection)
{
    return m_filler.addConnection(node, connection);
}

// Makes a connection from the file's path, and from the node's driver where it names one, and
// hands it to the filler to add under the node. A connection that cannot be made gives false with
// the error cleared, so the caller must not expect a message from here.
bool VDataExplorerTree::openDatabaseFile(DbItem& node, const std::wstring& path)
{
    // Each value is quoted, so that a path is only a path whatever characters it holds.
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, path);
    if (const std::wstring& driver = node.getDriverName(); !driver.empty())
        appendConnectionItem(text, ExplorerName::databaseDll, driver);
    QEPropertyBagRef connection;
    if (failed(QEPropertyBagRef::create(text, connection))) {
        clearCurrentError();
        return false;
    }
    return m_filler.addConnection(node, std::move(connection));
}

void VDataExplorerTree::notifyOwner()
{
    if (m_context.tablesChanged)
        m_context.tablesChanged();
}

std::vector<std::wstring> VDataExplorerTree::chooseFiles(const std::wstring& filter)
{
    return chooseDatabaseFiles(filter);
}

void VDataExplorerTree::addCommandToReport(const DbItem& node)
{
    const DbItem* connection = findConnectionItem(node);
    // A node with no connection above it is passed over silently, while a missing report is told
    // to the user.
    if (!connection)
        return;
    if (!m_context.definition) {
        tellNoReport();
        return;
    }
    // The command's own dialog shows what fails; a cancel adds nothing.
    ignoreStatus(
        addUsersCommandToReport(*m_context.definition, DataExplorerFiller::connectionOf(*connection), handle()));
}

// Works through the selection in order. A single action runs and ends the call; inside a larger
// selection actions are passed over. In the log-on mode only connections count and the owner is
// not told, while in the others the owner is told after each item.
void VDataExplorerTree::addSelected()
{
    const std::vector<HTREEITEM> selected = selection();
    for (HTREEITEM treeItem : selected) {
        DbItem* item = modelItemOf(treeItem);
        if (!item)
            break;
        if (selected.size() == 1 && isAction(*item)) {
            runAction(treeItem);
            return;
        }
        if (m_context.mode == ExplorerMode::logOn) {
            QEPropertyBagRef connection = DataExplorerFiller::connectionOf(*item);
            // The open image is shown only when the log-on succeeded, so a refused or cancelled
            // one leaves the row as it was.
            if (item->getKind() == DbItemKind::connection && m_filler.logOnConnection(connection))
                showImage(treeItem, true);
            continue;
        }
        switch (item->getKind()) {
        case DbItemKind::connection: m_filler.addAllTables(*item); break;
        case DbItemKind::table:
            if (succeeded(m_filler.addTableToReport(*item, true)))
                showImage(treeItem, true);
            break;
        case DbItemKind::addCommand: addCommandToReport(*item); break;
        default: break;
        }
        if (m_context.tablesChanged)
            m_context.tablesChanged();
    }
    if (selected.size() > 1)
        clearSelection();
}

// Removing a table only changes its image and tells the owner. In the log-on mode the collected
// connections are also logged off and taken out of the tree.
void VDataExplorerTree::removeSelected()
{
    const DbItemKind kind = m_context.mode == ExplorerMode::logOn ? DbItemKind::connection : DbItemKind::table;
    // The selection is copied first, because it is cleared further down while the collected rows
    // are still needed.
    const std::vector<HTREEITEM> selected = selection();
    std::vector<HTREEITEM> collected;
    for (HTREEITEM treeItem : selected) {
        if (const DbItem* item = modelItemOf(treeItem); item && item->getKind() == kind) {
            collected.push_back(treeItem);
            showImage(treeItem, false);
        }
    }
    if (selected.size() > 1)
        clearSelection();
    if (collected.empty())
        return;
    const WaitCursor wait;
    if (m_context.tablesChanged)
        m_context.tablesChanged();
    if (m_context.mode != ExplorerMode::logOn)
        return;
    // An earlier connection's removal may have taken a later one with it: each is looked for again.
    std::vector<const DbItem*> connections;
    // The model items are gathered while all the rows still stand, since their handles may be gone
    // after the first removal.
    for (HTREEITEM treeItem : collected)
        connections.push_back(modelItemOf(treeItem));
    for (const DbItem* connection : connections) {
        // shownModelItem only compares the address, so an item already destroyed is not followed.
        // A saved entry that has lost its connection in the meantime is skipped.
        if (DbItem* item = shownModelItem(connection); item && DataExplorerFiller::connectionOf(*item))
            logOffAndRemove(*item);
    }
}

// Searches the live nodes for the item, which proves that it still exists before anyone uses it.
DbItem* VDataExplorerTree::shownModelItem(const DbItem* item) const
{
    for (const auto& [node, owned] : m_nodes) {
        if (item && node->getItem() == item)
            return node->getItem();
    }
    return nullptr;
}

// Judged by the top folder the item lies under, so a connection below Favorites or History counts
// at any depth.
bool VDataExplorerTree::isSavedEntry(const DbItem& item)
{
    const std::wstring& top = item.getTopName();
    return top == ExplorerName::favorites || top == ExplorerName::history;
}

// The order matters: the connection is logged off while the item still holds it, then all rows
// that share it are cleared by comparison with this item, and only then does the item lose its
// connection or leave the model.
void VDataExplorerTree::logOffAndRemove(DbItem& item)
{
    m_filler.logOffConnection(item);
    removeObjectItems(getRootItem(), item);
    // A saved entry stays, without its connection, to be connected again when it is next opened.
    if (isSavedEntry(item)) {
        item.setObject(nullptr);
    } else if (DbItem* parent = item.parent()) {
        parent->removeChild(item).reset();
        if (!parent->hasChildren())
            parent->setExpanded(false);
    }
}

// The same connection can be shown in several places, so the whole tree is searched. A matching
// row is handled together with all below it, and the search goes down only through rows that do
// not match.
void VDataExplorerTree::removeObjectItems(HTREEITEM first, const DbItem& item)
{
    for (HTREEITEM each = first; each;) {
        DbItem* model = modelItemOf(each);
        if (model && model->hasSameConnection(item)) {
            // The row may be gone after this call, so the next one comes from its result.
            each = removeObjectItem(each, *model, item);
            continue;
        }
        if (HTREEITEM child = getChildItem(each))
            removeObjectItems(child, item);
        each = getNextSiblingItem(each);
    }
}

// Clears one row of the closed connection and returns the row to go on with. A saved entry is only
// closed and shown as logged off; another row is deleted.
HTREEITEM VDataExplorerTree::removeObjectItem(HTREEITEM treeItem, DbItem& model, const DbItem& item)
{
    if (getChildItem(treeItem)) {
        expandItem(treeItem, false);
        deleteChildItems(treeItem, true);
    }
    DbItem* parent = model.parent();
    HTREEITEM parentItem = getParentItem(treeItem);
    // A parent left with this entry and its action shows neither.
    if (parent && parent->childCount() == 2) {
        for (HTREEITEM sibling = parentItem ? getChildItem(parentItem) : nullptr; sibling;) {
            HTREEITEM next = getNextSiblingItem(sibling);
            if (const DbItem* other = modelItemOf(sibling); other && other != &model && isAction(*other))
                deleteOneItem(sibling, true);
            sibling = next;
        }
    }
    // Taken once the action beside it is gone, and before the item itself goes.
    HTREEITEM next = getNextSiblingItem(treeItem);
    if (!isSavedEntry(model)) {
        // The model item that the search compares with must outlive the search, so its row goes
        // but the item stays for logOffAndRemove. Other items with the same connection are removed
        // here.
        deleteOneItem(treeItem, &model != &item);
    } else {
        model.setExpanded(false);
        showImage(treeItem, false);
        setHasChildren(treeItem, model.isExpandable());
    }
    // The searched item may still be in the model at this point. A parent that holds nothing else
    // counts as empty already, because that item is about to leave it.
    if (parent && (!parent->hasChildren() || (parent->childCount() == 1 && &parent->childAt(0) == &item))) {
        parent->setExpanded(false);
        if (parentItem) {
            expandItem(parentItem, false);
            // The control drops the expand button with the last child; the parent keeps it, to be filled again.
            setHasChildren(parentItem, parent->isExpandable());
        }
    }
    return next;
}

// Does what a double-click or the menu's add command asks of the current row. An action runs in
// any mode; expandable rows and the log-on mode do nothing more here. Only the mode that adds to a
// report adds anything itself, while in the choosing mode the owner is just told.
void VDataExplorerTree::activateCurrent()
{
    DbItem* item = currentModelItem();
    if (!item || item->getKind() == DbItemKind::placeholder)
        return;
    if (isAction(*item)) {
        runAction(m_currentItem);
        return;
    }
    if (item->isExpandable() || m_context.mode == ExplorerMode::logOn)
        return;
    const WaitCursor wait;
    // File rows keep the selection, so that the owner called below can still see which file was
    // meant.
    if (item->getKind() != DbItemKind::fileSourceAlike && item->getKind() != DbItemKind::fileDataSource)
        clearSelection();
    if (m_context.mode == ExplorerMode::addToReport) {
        if (item->getKind() == DbItemKind::addCommand)
            addCommandToReport(*item);
        else if (succeeded(m_filler.addTableToReport(*item, true)))
            showImage(m_currentItem, true);
    }
    if (m_context.tablesChanged)
        m_context.tablesChanged();
}

std::vector<HTREEITEM> VDataExplorerTree::selection() const
{
    std::vector<HTREEITEM> selected;
    if (isMultiSelect())
        getSelectedItems(selected);
    // Without multiple selection, or with nothing marked, the current row stands for the
    // selection, so callers need not tell the modes apart.
    if (selected.empty() && m_currentItem)
        selected.push_back(m_currentItem);
    return selected;
}

void VDataExplorerTree::addSelectedToFavorites()
{
    for (HTREEITEM treeItem : selection()) {
        DbItem* item = modelItemOf(treeItem);
        // A mixed selection is allowed: rows of other kinds are passed over, and a favourite that
        // is refused does not stop the rest.
        if (item && (item->getKind() == DbItemKind::connection || item->getKind() == DbItemKind::fileDataSource))
            HistoryEntry::addToFavorites(*item, handle());
    }
}

void VDataExplorerTree::deleteFavorite()
{
    DbItem* item = currentModelItem();
    if (!item || !isCurrentDeletableFavorite())
        return;
    // The file goes first, while the item still has the name from which its path is made.
    HistoryEntry(item).deleteFile();
    // Held in a local because deselecting rows below goes through onSelChanged, which changes
    // m_currentItem.
    HTREEITEM treeItem = m_currentItem;
    HTREEITEM parentItem = getParentItem(treeItem);
    deleteChildItems(treeItem, true);
    // Model children that were never given a row are left after the row deletion and go here.
    item->deleteChildren();
    // The connection must be closed before the item that holds it is destroyed.
    if (item->getObject())
        m_filler.logOffConnection(*item);
    // Read now, because the item no longer exists after its row is deleted.
    DbItem* parent = item->parent();
    // The item goes with its tree item and node.
    TreeView_SelectItem(handle(), nullptr);
    deleteOneItem(treeItem, true);
    if (parent && !parent->hasChildren()) {
        parent->setExpanded(false);
        expandItem(parentItem, false);
    }
}

bool VDataExplorerTree::selectionHasKind(const std::vector<HTREEITEM>& selected, DbItemKind kind) const
{
    return std::ranges::any_of(selected, [&](HTREEITEM item) {
        const DbItem* model = modelItemOf(item);
        return model && model->getKind() == kind;
    });
}

// Both stay true unless the selected connections agree: all open gives only log off, all closed
// only log on. Other kinds of rows are ignored, so a selection without any connection leaves both
// true.
void VDataExplorerTree::getLogonButtonStates(const std::vector<HTREEITEM>& selected, bool& logOn, bool& logOff) const
{
    logOn = true;
    logOff = true;
    std::optional<bool> shared;
    for (HTREEITEM treeItem : selected) {
        const DbItem* item = modelItemOf(treeItem);
        if (!item || item->getKind() != DbItemKind::connection)
            continue;
        const bool open = DataExplorerFiller::isConnectionOpen(*item);
        // The first disagreement settles it, with both results still true from the start.
        if (shared && *shared != open)
            return;
        shared = open;
    }
    if (shared) {
        logOn = !*shared;
        logOff = *shared;
    }
}

// No separate record is read: a table counts as in the report when its row shows the node's
// selected image. The last test rules out nodes whose two images are equal, for which the row
// could not tell the states apart.
bool VDataExplorerTree::isCurrentInReport() const
{
    const DBTableTreeNode* node = nodeOf(m_currentItem);
    return node && node->getItem()->getKind() == DbItemKind::table &&
           getImage(m_currentItem) == node->selectedImage() && node->selectedImage() != node->image();
}

bool VDataExplorerTree::canAddCurrentToFavorites() const
{
    const DbItem* item = currentModelItem();
    if (!item || (item->getKind() != DbItemKind::connection && item->getKind() != DbItemKind::fileDataSource))
        return false;
    const std::wstring& driver = item->getDriverName();
    // Driver names are compared without regard to case, and connections made through these three
    // are not offered as favourites.
    return !item->isFavorite() && !equalsNoCase(driver, QEDriver::query) &&
           !equalsNoCase(driver, QEDriver::dictionary) && !equalsNoCase(driver, L"ztdb_vodezozidido.dll");
}

bool VDataExplorerTree::isCurrentDeletableFavorite() const
{
    const DbItem* item = currentModelItem();
    // A placeholder below a favourite has no file of its own, so it can be neither renamed nor
    // deleted.
    return item && item->isFavorite() && item->getKind() != DbItemKind::placeholder;
}

} // namespace zentyr::ui
