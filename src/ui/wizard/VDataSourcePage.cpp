/*
 * Shows the data sources that can be added beside the tables the report has, and lets the user
 * add, remove, rename and manage those tables by button, menu, key or drag. The database
 * definition holds the real state: a change is made there first, and rebuildSelectedTree then
 * draws the right-hand tree anew from it. Rows of that tree carry raw pointers of two kinds, a
 * DbItem owned by the page on a connection's row and an engine table on a table's row, so code
 * must know which kind of row it has before reading the data. The sheet is told of added and
 * removed tables, and updateButtons follows the selections.
 */
#include "ui/wizard/VDataSourcePage.h"

#include "database/DBDatabaseDefinition.h"
#include "database/engine/QEObjectRef.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/explorer/CommandTableKinds.h"
#include "ui/explorer/VDataExplorerFoldersDialog.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace zentyr::ui {
namespace {

/// A connection's properties whose names hold one of these, in any case, carry a logon and are not copied.
constexpr std::wstring_view logonPropertyParts[] = {L"password", L"qeconnect"};

/// The pictures of the rows: a connection and a table.
constexpr unsigned connectionBitmap = 22744;
constexpr unsigned tableBitmap = 22746;
constexpr unsigned procedureBitmap = 16775;
/// The state pictures of a connection row, 6 pixels wide on white.
constexpr int stateImageWidth = 6;
constexpr int stateImageGrowth = 1;
constexpr int repositoryState = 1;
constexpr int reportState = 3;
constexpr COLORREF stateMask = RGB(255, 255, 255);

/// How the controls follow the page's size: the trees share its width, the buttons stay between them.
struct Placement
{
    int id;
    ResizeShares shares;
};
// When the page grows 100 pixels wider, each tree takes 50 of them, and the right tree and the
// buttons between move 50 to the right.
constexpr Placement placements[] = {
    {dataSourceAvailableTree, {0.5, 1, 0, 0}},   {dataSourceSelectedTree, {0.5, 1, 0.5, 0}},
    {dataSourceSelectedLabel, {0, 1, 0.5, 0}},   {dataSourceAddButton, {0, 0, 0.5, 0}},
    {dataSourceAddAllButton, {0, 0, 0.5, 0}},    {dataSourceRemoveButton, {0, 0, 0.5, 0}},
    {dataSourceRemoveAllButton, {0, 0, 0.5, 0}},
};

/// The menu's pop-ups.
constexpr int commandPopup = 0;
constexpr int rowPopup = 1;

// Finds the part anywhere in the name, so a property called "Session Password" is caught as well
// as "password".
bool carriesLogon(std::wstring_view name)
{
    return std::ranges::any_of(logonPropertyParts,
                               [&](std::wstring_view part) { return findNoCase(name, part) != std::wstring::npos; });
}

} // namespace

VDataSourcePage::VDataSourcePage(VWizardSheet& sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                                 unsigned headerSubtitleId)
    : VWizardPage(&sheet, templateId, captionId, headerTitleId, headerSubtitleId),
      m_availableTree({.mode = ExplorerMode::addToReport, .definition = sheet.getDatabaseDefinition()})
{
    // The callbacks hold this page's address; the trees are its members, so the callbacks go when
    // the page does. This one runs when the tree itself reports added tables, whichever way they
    // were added.
    m_availableTree.context().tablesChanged = [this] { tablesAdded(); };
    m_availableTree.selectionChanged = [this] { updateButtons(); };
    m_selectedTree.allowsRename = [this](HTREEITEM row) { return allowsRename(row); };
    m_selectedTree.renamed = [this](HTREEITEM row, const std::wstring& text) { return rename(row, text); };
}

VDataSourcePage::~VDataSourcePage() = default;

// Null while there is no sheet; the methods below check for it before they use the definition.
DBDatabaseDefinition* VDataSourcePage::database() const
{
    return sheet() ? sheet()->getDatabaseDefinition() : nullptr;
}

BOOL VDataSourcePage::onInitDialog()
{
    static_cast<void>(VWizardPage::onInitDialog());
    for (const Placement& placement : placements)
        addControl(placement.id, placement.shares);
    // A tree that cannot be subclassed does not stop the page: the error is dropped, and
    // rebuildSelectedTree returns early when its tree has no window.
    if (failed(m_availableTree.subclassItem(handle(), dataSourceAvailableTree)) ||
        failed(m_selectedTree.subclassItem(handle(), dataSourceSelectedTree)))
        clearCurrentError();
    // The page's window does not exist yet in the constructor, so the context gets it here, before
    // populate runs.
    m_availableTree.context().window = handle();
    m_availableTree.setMultiSelect();
    m_selectedTree.setNormalImages();
    // The image indexes have to be known before rebuildSelectedTree, which puts them into the rows
    // it inserts.
    setUpImages();
    m_availableTree.populate();
    rebuildSelectedTree();
    setDragTrees(nullptr, m_selectedTree.handle());
    if (HWND heading = GetDlgItem(handle(), dataSourceHeading)) {
        m_headingFont = boldCopyOf(heading);
        SendMessageW(heading, WM_SETFONT, reinterpret_cast<WPARAM>(m_headingFont.get()), FALSE);
    }
    return TRUE;
}

void VDataSourcePage::setUpImages()
{
    const auto add = [this](unsigned id) {
        int index = 0;
        if (auto bitmap = static_cast<HBITMAP>(
                LoadImageW(resourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR))) {
            // A picture that could not be added reports a negative index, which becomes 0, the
            // same as for a bitmap that could not be loaded; rows then use the first image.
            index = std::max(m_selectedTree.addImage(bitmap), 0);
            DeleteObject(bitmap);
        }
        return index;
    };
    m_connectionImage = add(connectionBitmap);
    m_tableImage = add(tableBitmap);
    static_cast<void>(add(procedureBitmap));
    m_selectedTree.loadStateImages(dataSourceStatePicture, stateImageWidth, stateImageGrowth, stateMask);
}

bool VDataSourcePage::onSetActive()
{
    // When the sheet asks for the first entry, the first table under the first connection is
    // selected here, but the focus is left to preTranslateMessage, which moves it with the next
    // message that comes through.
    m_focusRequest = sheet() && sheet()->selectFirstEntry();
    if (m_focusRequest) {
        if (HTREEITEM first = m_selectedTree.getRootItem())
            if (HTREEITEM table = m_selectedTree.getChildItem(first))
                m_selectedTree.selectItem(table, true);
    }
    return VWizardPage::onSetActive();
}

bool VDataSourcePage::onQueryCancel()
{
    // Cancel in the middle of a drag ends the drag, not the sheet.
    if (isDragging()) {
        endDrag();
        return false;
    }
    return true;
}

bool VDataSourcePage::preTranslateMessage(MSG& message)
{
    // Only F2 pressed in the selected tree itself is taken, so the key keeps its meaning in the
    // other controls. It counts as handled even when no row is selected.
    if (message.message == WM_KEYDOWN && message.wParam == VK_F2 && message.hwnd == m_selectedTree.handle()) {
        if (HTREEITEM row = m_selectedTree.getSelectedItem())
            TreeView_EditLabel(m_selectedTree.handle(), row);
        return true;
    }
    if (m_focusRequest) {
        // Cleared before the focus moves, so that one activation moves it once and the user can
        // then leave the tree.
        m_focusRequest = false;
        SetFocus(m_selectedTree.handle());
    }
    return VWizardPage::preTranslateMessage(message);
}

// The selected tree

std::unique_ptr<DbItem> VDataSourcePage::makeConnectionItem(const QEObjectRef& table) const
{
    const QEPropertyBagRef connection = table.getPropertyBag();
    std::vector<VisibleProperty> properties;
    if (!connection || failed(connection.getVisibleProperties(properties))) {
        clearCurrentError();
        return nullptr;
    }
    auto item = std::make_unique<DbItem>(DbItemKind::connection);
    item->setName(connection.getServerName());
    item->setProperty(loadString(databaseTypeProperty), connection.getServerType());
    for (const VisibleProperty& property : properties) {
        // Two tests, because a logon can show in the property's name or only in its option bit;
        // either one keeps the value out of the item.
        if (carriesLogon(property.name) || (property.options & QEPropertyOption::secret))
            continue;
        // The conversion works in place, so it is done on a local value. VARIANT_LOCALBOOL writes
        // a boolean in the language of the user's locale. A value that cannot become text still
        // gives the property, with empty text.
        Variant value(property.value);
        std::wstring text;
        if (SUCCEEDED(VariantChangeType(&value, &value, VARIANT_LOCALBOOL, VT_BSTR)) && value.bstrVal)
            text = value.bstrVal;
        item->setProperty(property.name, text);
    }
    return item;
}

// The row's data is the bare engine pointer, with no reference of its own; tableNameOf reads it
// back.
HTREEITEM VDataSourcePage::appendTableRow(HTREEITEM connection, const QEObjectRef& table)
{
    return m_selectedTree.insertChildItem(connection, table.getDisplayName(), m_tableImage, false,
                                          reinterpret_cast<LPARAM>(table.get()));
}

// Draws the tree anew from the definition's sorted tables, one root row for each connection object
// with its tables beneath. Row handles and item data taken before the call are no longer valid
// after it.
void VDataSourcePage::rebuildSelectedTree()
{
    // The rows go before the items, since connection rows point into m_connectionItems.
    m_selectedTree.deleteAllItems();
    m_connectionItems.clear();
    m_rowMap.clear();
    DBDatabaseDefinition* definition = database();
    if (!definition || !m_selectedTree.handle())
        return;
    const std::vector<QEObjectRef> tables = definition->getSortedTables();
    std::vector<HTREEITEM> connectionRows; // by table index, the row of its connection
    for (std::size_t index = 0; index < tables.size(); ++index) {
        const QEObjectRef& table = tables[index];
        const auto row = static_cast<std::uint16_t>(index);
        const QEPropertyBagRef connection = table.getPropertyBag();
        HTREEITEM shared = nullptr;
        // Looks for an earlier table with the very same connection object; two connections with
        // equal settings but separate objects keep separate rows. Tables that got no row are
        // passed over.
        for (std::size_t earlier = 0; earlier < index && !shared; ++earlier)
            if (connectionRows[earlier] && connection && tables[earlier].getPropertyBag().isSameObject(connection))
                shared = connectionRows[earlier];
        if (shared) {
            appendTableRow(shared, table);
            // After the last row of that connection.
            const auto rowOfConnection = std::ranges::find(connectionRows, shared) - connectionRows.begin();
            // The map holds a marker for each connection, followed by its table indexes. With
            // tables 0 and 2 on one connection and 1 on another, it reads marker, 0, marker, 1
            // when table 2 arrives. The search finds 0, walks to the second marker and inserts
            // there, giving marker, 0, 2, marker, 1.
            auto at = std::ranges::find(m_rowMap, static_cast<std::uint16_t>(rowOfConnection));
            while (at != m_rowMap.end() && *at != connectionRow)
                ++at;
            m_rowMap.insert(at, row);
            connectionRows.push_back(shared);
            continue;
        }
        std::unique_ptr<DbItem> item = makeConnectionItem(table);
        if (!item) {
            // Each path through the loop adds one entry, so connectionRows stays in step with the
            // table index that the search above uses.
            connectionRows.push_back(nullptr);
            continue;
        }
        HTREEITEM root = m_selectedTree.insertRootItem(item->getName(), m_connectionImage, true,
                                                       reinterpret_cast<LPARAM>(item.get()));
        // The state picture is chosen from the first table met on the connection; later tables
        // that share the row do not change it.
        m_selectedTree.setStateImage(root, isInRepository(table) ? repositoryState : reportState);
        m_connectionItems.push_back(std::move(item));
        m_rowMap.push_back(connectionRow);
        // A connection's row gets its first table at once and so never stays without children. The
        // tests elsewhere that take a childless row for a table's rest on this.
        appendTableRow(root, table);
        m_rowMap.push_back(row);
        connectionRows.push_back(root);
    }
    for (HTREEITEM root = m_selectedTree.getRootItem(); root; root = m_selectedTree.getNextSiblingItem(root))
        m_selectedTree.expandItem(root, true);
    updateButtons();
}

// The buttons

void VDataSourcePage::updateButtons()
{
    // The first two buttons depend on what is chosen in the available tree, the last two on the
    // selected tree. Removing one table needs a row without children, removing all needs just one
    // root row.
    const std::vector<HTREEITEM> chosen = m_availableTree.selection();
    const bool add = m_availableTree.selectionHasKind(chosen, DbItemKind::table) ||
                     m_availableTree.selectionHasKind(chosen, DbItemKind::addCommand);
    const bool addAll = m_availableTree.selectionHasKind(chosen, DbItemKind::connection);
    HTREEITEM row = m_selectedTree.getSelectedItem();
    const bool remove = row && !m_selectedTree.hasChildItems(row);
    const bool removeAll = m_selectedTree.getRootItem() != nullptr;
    const std::pair<int, bool> states[] = {{dataSourceAddButton, add},
                                           {dataSourceAddAllButton, addAll},
                                           {dataSourceRemoveButton, remove},
                                           {dataSourceRemoveAllButton, removeAll}};
    for (const auto& [id, on] : states) {
        HWND button = GetDlgItem(handle(), id);
        // The focus stays inside the page when its button goes grey.
        if (!on && GetFocus() == button)
            SetFocus(m_selectedTree.handle());
        EnableWindow(button, on);
    }
}

// The sheet gets false when tables were added and true from the methods that remove them.
void VDataSourcePage::tablesAdded()
{
    rebuildSelectedTree();
    if (sheet())
        sheet()->tablesChanged(false);
}

void VDataSourcePage::addSelection()
{
    // Read before the add, so that the step onward starts from this row whatever the add does to
    // the selection.
    HTREEITEM current = m_availableTree.currentItem();
    m_availableTree.addSelected();
    // On to the next item, so that tables are added one after another.
    if (current) {
        HTREEITEM next = m_availableTree.getNextSiblingItem(current);
        // After the last table of one parent the choice goes on to the first child of the parent's
        // next sibling; with no such row the selection stays where it is.
        if (!next)
            if (HTREEITEM parent = m_availableTree.getParentItem(current))
                if (HTREEITEM uncle = m_availableTree.getNextSiblingItem(parent))
                    next = m_availableTree.getChildItem(uncle);
        if (next)
            m_availableTree.selectItem(next, true);
    }
    if (sheet())
        sheet()->tablesChanged(false);
    updateButtons();
}

// For table rows only: on a connection's row the data is a DbItem, and the cast would misread it.
// The engine's name comes first, the row's text serves when there is no table or its name is
// empty.
std::wstring VDataSourcePage::tableNameOf(HTREEITEM row) const
{
    if (auto* table = reinterpret_cast<IQETable*>(m_selectedTree.getItemData(row)))
        if (const std::wstring name = QEObjectRef(ComPtr<IQETable>(table)).getName(); !name.empty())
            return name;
    return m_selectedTree.getItemText(row);
}

// With `ask` the definition may question the user about fields in use, otherwise they are removed
// along. With `noRebuild` the caller must rebuild the tree itself, because the removed table's row
// is still there.
bool VDataSourcePage::removeTable(const std::wstring& name, bool ask, bool noRebuild)
{
    DBDatabaseDefinition* definition = database();
    if (!definition)
        return false;
    if (const Status status = definition->removeTable(name, ask ? FieldsInUse::ask : FieldsInUse::remove);
        failed(status)) {
        // A cancelled question is the user's own choice and gets no message, though the result is
        // still false.
        if (status == Status::userCancelled)
            clearCurrentError();
        else
            ignoreStatus(showError(status, handle()));
        return false;
    }
    if (!noRebuild)
        rebuildSelectedTree();
    return true;
}

// Tells only whether the question is needed, which is when the report uses database fields;
// removeAllTables does the asking.
bool VDataSourcePage::confirmRemoveAll()
{
    const DBDatabaseDefinition* definition = database();
    return definition && definition->hasDatabaseFieldsInUse();
}

void VDataSourcePage::removeSelectedTable()
{
    HTREEITEM row = m_selectedTree.getSelectedItem();
    if (!row || m_selectedTree.hasChildItems(row))
        return;
    removeTable(tableNameOf(row), true, false);
    if (sheet())
        sheet()->tablesChanged(true);
    updateButtons();
}

void VDataSourcePage::removeAllTables()
{
    if (confirmRemoveAll() && showResourceMessageBoxForWindow(handle(), removeAllTablesCaption, removeAllTablesQuestion,
                                                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    std::vector<std::wstring> names;
    for (HTREEITEM root = m_selectedTree.getRootItem(); root; root = m_selectedTree.getNextSiblingItem(root))
        for (HTREEITEM row = m_selectedTree.getChildItem(root); row; row = m_selectedTree.getNextSiblingItem(row))
            if (std::wstring name = tableNameOf(row); !name.empty())
                names.push_back(std::move(name));
    // The rows name engine objects that go with their tables: the names are taken first.
    for (const std::wstring& name : names)
        removeTable(name, false, true);
    rebuildSelectedTree();
    if (sheet())
        sheet()->tablesChanged(true);
    updateButtons();
}

// Renaming

bool VDataSourcePage::allowsRename(HTREEITEM row) const
{
    // The row has to have a parent and no children, which leaves out the connections.
    return row && !m_selectedTree.hasChildItems(row) && m_selectedTree.getParentItem(row);
}

bool VDataSourcePage::rename(HTREEITEM row, const std::wstring& text)
{
    DBDatabaseDefinition* definition = database();
    // Comes from the engine table behind the row, so it is still the old alias while the edited
    // text waits for an answer.
    const std::wstring old = tableNameOf(row);
    if (!definition || text.empty() || text == old)
        return false;
    // The definition may refuse the alias; the error is then shown, and false tells the tree that
    // the rename did not happen.
    if (const Status status = definition->renameTableAlias(old, text); failed(status)) {
        ignoreStatus(showError(status, handle()));
        return false;
    }
    return true;
}

// The context menu

bool VDataSourcePage::isCommand(const std::wstring& name) const
{
    const DBDatabaseDefinition* definition = database();
    return definition && isCommandTable(definition->findTableByAlias(name));
}

bool VDataSourcePage::isRepositoryCommand(const std::wstring& name) const
{
    const DBDatabaseDefinition* definition = database();
    // The qualifier is needed: inside the class the plain name finds this member, which takes a
    // name, and hides the function that takes a table.
    return definition && ui::isRepositoryCommand(definition->findTableByAlias(name));
}

void VDataSourcePage::showContextMenu(POINT place)
{
    HTREEITEM row = m_selectedTree.getSelectedItem();
    if (!row)
        return;
    // Both coordinates at -1 are the Windows sign for a menu called up from the keyboard, which
    // has no place of its own; the cursor's is used instead.
    if (place.x == -1 && place.y == -1)
        GetCursorPos(&place);
    // The pop-ups belong to this menu and are destroyed with it, so it has to stay alive until
    // TrackPopupMenu returns.
    const MenuHandle menu(LoadMenuW(resourceModule(), MAKEINTRESOURCEW(dataSourceMenu)));
    if (!menu)
        return;
    HMENU popup = nullptr;
    const bool table = !m_selectedTree.hasChildItems(row) && m_selectedTree.getParentItem(row);
    // A command table gets the first pop-up; other tables and the connections get the second,
    // where Rename is on for tables alone.
    if (std::wstring name = table ? tableNameOf(row) : std::wstring(); !name.empty() && isCommand(name)) {
        popup = GetSubMenu(menu.get(), commandPopup);
        const bool inRepository = isRepositoryCommand(name);
        const UINT localOnly = inRepository ? MF_GRAYED : MF_ENABLED;
        EnableMenuItem(popup, dataSourceEditCommand, MF_BYCOMMAND | localOnly);
        EnableMenuItem(popup, dataSourceAddToRepositoryCommand, MF_BYCOMMAND | localOnly);
        EnableMenuItem(popup, dataSourceDisconnectCommand, MF_BYCOMMAND | (inRepository ? MF_ENABLED : MF_GRAYED));
        // The chosen command arrives later as a WM_COMMAND message, so the table's name is kept in
        // a member for runMenuCommand.
        m_menuTarget = std::move(name);
    } else {
        popup = GetSubMenu(menu.get(), rowPopup);
        EnableMenuItem(popup, dataSourceRenameCommand, MF_BYCOMMAND | (table ? MF_ENABLED : MF_GRAYED));
    }
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, place.x, place.y, 0, handle(), nullptr);
}

void VDataSourcePage::runMenuCommand(UINT id)
{
    // Rename and the properties work on the selected row, so they are dealt with before the
    // remembered command table is looked up.
    if (id == dataSourceRenameCommand) {
        if (HTREEITEM row = m_selectedTree.getSelectedItem(); allowsRename(row))
            TreeView_EditLabel(m_selectedTree.handle(), row);
        return;
    }
    if (id == dataSourcePropertiesCommand) {
        showConnectionProperties();
        return;
    }
    DBDatabaseDefinition* definition = database();
    const QEObjectRef table = definition ? definition->findTableByAlias(m_menuTarget) : QEObjectRef();
    // The table is looked up anew by its name and must still be a command; otherwise nothing
    // happens.
    if (!table || !isCommandTable(table))
        return;
    const bool inRepository = ui::isRepositoryCommand(table);
    Status status = Status::ok;
    switch (id) {
    case dataSourceEditCommand:
        // The same conditions that grey the menu's items are tested again: editing and adding to
        // the repository need a command outside it, disconnecting needs one inside.
        if (inRepository)
            return;
        status = definition->editCommandTable(table, handle(), false, false);
        break;
    case dataSourceViewCommand: status = definition->editCommandTable(table, handle(), true, false); break;
    case dataSourceAddToRepositoryCommand:
        if (inRepository)
            return;
        status = definition->addTableToRepository(table);
        break;
    case dataSourceDisconnectCommand:
        if (!inRepository)
            return;
        status = definition->disconnectFromRepository(table);
        break;
    default: return;
    }
    if (status == Status::userCancelled) {
        clearCurrentError();
        return;
    }
    if (failed(status)) {
        ignoreStatus(showError(status, handle()));
        return;
    }
    // Viewing changes nothing in the definition, so the tree keeps its rows and selection.
    if (id != dataSourceViewCommand)
        rebuildSelectedTree();
}

void VDataSourcePage::showConnectionProperties()
{
    HTREEITEM row = m_selectedTree.getSelectedItem();
    if (row && !m_selectedTree.hasChildItems(row) && m_selectedTree.getParentItem(row))
        row = m_selectedTree.getParentItem(row);
    const auto* item = row ? reinterpret_cast<const DbItem*>(m_selectedTree.getItemData(row)) : nullptr;
    if (!item)
        return;
    VDataExplorerFoldersDialog dialog(*item, handle());
    dialog.doModal();
}

// Drags between the trees

bool VDataSourcePage::canStartDrag(HWND tree, HTREEITEM item) const
{
    if (tree == m_availableTree.handle())
        return item != nullptr;
    // Only a table's row, not its connection's.
    return tree == m_selectedTree.handle() && item && m_selectedTree.getParentItem(item);
}

void VDataSourcePage::markDropPlace(HWND tree, POINT)
{
    // What is added goes under its own connection: the mark stands after the last one.
    if (dragSource() == m_availableTree.handle())
        TreeView_SetInsertMark(tree, lastRootItem(tree), TRUE);
}

// The branches mirror dropOnto, so the cursor shows what letting go would do: a table held over
// anything but its own tree shows the remove cursor, a source held over the selected tree the drop
// cursor.
void VDataSourcePage::showDragCursor(HWND source, HWND under)
{
    HCURSOR cursor = moveCursor();
    if (source == m_selectedTree.handle() && under != source)
        cursor = removeCursor();
    else if (source == m_availableTree.handle() && under == m_selectedTree.handle())
        cursor = dropCursor();
    SetCursor(cursor);
}

void VDataSourcePage::dropOnto(HWND source, HTREEITEM item, HWND under, POINT)
{
    if (source == m_availableTree.handle() && under == m_selectedTree.handle()) {
        addSelection();
    } else if (source == m_selectedTree.handle() && under != source) {
        // removeSelectedTable works on the selection, so the dragged row is selected first. The
        // add above needs no such step, as it takes whatever is chosen in the available tree.
        m_selectedTree.selectItem(item, true);
        removeSelectedTable();
    }
}

bool VDataSourcePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The system is taking the mouse away, so the drag ends here; the message still goes on to the
    // base class.
    if (message == WM_CANCELMODE && isDragging())
        endDrag();
    if (message == code(TreeMessage::selChanged)) {
        updateButtons();
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::rightClick) && static_cast<int>(wParam) == dataSourceSelectedTree) {
        // The row under the pointer becomes the selected one, because the context menu acts on the
        // selection.
        if (auto row = reinterpret_cast<HTREEITEM>(lParam))
            m_selectedTree.selectItem(row, true);
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::contextMenu) && static_cast<int>(wParam) == dataSourceSelectedTree) {
        // The macros keep the sign of the coordinates, which are negative on a monitor to the left
        // of or above the primary one.
        showContextMenu({GET_X_LPARAM(GetMessagePos()), GET_Y_LPARAM(GetMessagePos())});
        result = 0;
        return true;
    }
    // Taken without any action, for either tree, and not passed on to the base class.
    if (message == code(TreeMessage::doubleClick)) {
        result = 0;
        return true;
    }
    // Menu commands come with a high word of 0, the value of BN_CLICKED, so this one test lets
    // through both the buttons and the context menu's items.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case dataSourceAddButton:
        case dataSourceAddAllButton: addSelection(); return true;
        case dataSourceRemoveButton: removeSelectedTable(); return true;
        case dataSourceRemoveAllButton: removeAllTables(); return true;
        case dataSourceEditCommand:
        case dataSourceViewCommand:
        case dataSourceAddToRepositoryCommand:
        case dataSourceDisconnectCommand:
        case dataSourceRenameCommand:
        case dataSourcePropertiesCommand: runMenuCommand(LOWORD(wParam)); return true;
        case dataSourceCancelMenuCommand: return true;
        default: break;
        }
    }
    return VWizardPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
