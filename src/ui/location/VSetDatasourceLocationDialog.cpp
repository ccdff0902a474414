/*
 * Runs the dialog that replaces the connections or tables of a report by others and edits their
 * location properties in place. Tree messages keep two things current: the items selected above
 * and the one item chosen below, and canUpdate decides from their kinds whether Update is enabled.
 * An Update or a property change works on the report itself; then the tree nodes, the model's
 * entries and the selection are dropped, and all are built again from the report. The selection
 * holds plain pointers to the model's entries, so none may be used after the model is cleared.
 */
#include "ui/location/VSetDatasourceLocationDialog.h"

#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/PathText.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/NetworkPaths.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/explorer/CommandTableKinds.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/dialogs/ControlState.h"
#include "ui/location/LocationChanges.h"
#include "ui/location/LocationDialogIds.h"
#include "ui/location/LocationMessages.h"

#include <commctrl.h>
#include <windowsx.h>

namespace zentyr::ui {
namespace {

/// Layout: the trees share the height that the dialog gains; the lower tree, its label and Update move down by half
/// of it; Close and Help keep to the lower right corner; the texts at the top stay.
struct LayoutRow
{
    int id;
    ResizeShares shares;
};
// The shares are width, height, move right, move down. When the dialog grows by 100 by 60, each
// tree gains 100 in width and 30 in height, the lower tree and its label move down by 30, Update
// moves by 100 and 30, and Close and Help by 100 and 60.
constexpr LayoutRow layoutRows[] = {
    {setLocationUpdateButton, {0, 0, 1, 0.5}}, {IDOK, {0, 0, 1, 1}},
    {setLocationHelpButton, {0, 0, 1, 1}},     {setLocationReplaceLabel, {0, 0, 0, 0.5}},
    {setLocationCurrentTree, {1, 0.5, 0, 0}},  {setLocationReplaceTree, {1, 0.5, 0, 0.5}},
};

constexpr COLORREF transparentWhite = RGB(255, 255, 255);
constexpr int stateImageWidth = 16;
constexpr int stateImageGrowth = 1;

// Needs a drive or a directory as well as a file name: "C:\data\orders.mdb" counts, a bare
// "orders.mdb" does not. makeContextMenu offers the path commands only for values that pass.
bool isFilePath(std::wstring_view text)
{
    const PathPieces pieces = splitPath(text);
    return (!pieces.drive.empty() || !pieces.directory.empty()) && pieces.hasFileName();
}

bool pressed(int key)
{
    // The high bit of the SHORT result means that the key is down, which makes the value negative.
    // The state belongs to the message being handled, not to the moment of the call.
    return GetKeyState(key) < 0;
}

std::wstring trimmed(std::wstring_view text)
{
    return std::wstring(trim(text));
}

// Takes its argument by value and changes that copy in place; the length stays the same.
// onEndLabelEdit compares names and values through it.
std::wstring upper(std::wstring text)
{
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// An entry with a null text is a separator; its id is then not used.
struct MenuEntry
{
    UINT id;
    const wchar_t* text;
    bool disabled = false;
};

// The menu belongs to the caller, who must destroy it; onContextMenu does so after showing it.
HMENU makePopup(std::span<const MenuEntry> entries)
{
    HMENU popup = CreatePopupMenu();
    for (const MenuEntry& entry : entries) {
        if (!entry.text)
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(popup, MF_STRING | (entry.disabled ? MF_GRAYED | MF_DISABLED : 0), entry.id, entry.text);
    }
    return popup;
}

constexpr MenuEntry physicalMenu[] = {{setLocationEditCommand, L"&Edit"},
                                      {setLocationSameAsReportCommand, L"&Same as Report"},
                                      {setLocationConvertToUncCommand, L"&Convert to UNC"}};
constexpr MenuEntry propertiesMenu[] = {{setLocationEditCommand, L"&Edit"}};
constexpr MenuEntry commandMenu[] = {{setLocationEditCommandCommand, L"&Edit Command", true},
                                     {setLocationViewCommand, L"&View Command"},
                                     {0, nullptr},
                                     {setLocationAddToRepositoryCommand, L"Add to Repository..."},
                                     {setLocationDisconnectCommand, L"&Disconnect from Repository", true},
                                     {0, nullptr},
                                     {setLocationCancelMenuCommand, L"Cancel Menu"}};

} // namespace

// The database definition is dereferenced here without a check and kept by reference, so the
// report must have one and must outlive the dialog. runSetDatasourceLocationDialog tests for it
// before it constructs the dialog.
VSetDatasourceLocationDialog::VSetDatasourceLocationDialog(RDReportDefinition& mainReport, HWND parent)
    : CSResizeDialog(setLocationTemplate, parent, true, true),
      m_report(mainReport),
      m_database(*mainReport.getDatabaseDefinition()),
      m_model(mainReport)
{
    m_currentTree.setMultiSelect();
}

BOOL VSetDatasourceLocationDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    ignoreStatus(m_currentTree.subclassItem(handle(), setLocationCurrentTree));
    m_replaceTree = makeReplacementTree(m_database);
    // Without a lower tree the dialog still opens. m_replaceItem then stays null, which keeps
    // Update disabled, and the other uses of m_replaceTree test it first.
    if (m_replaceTree && failed(m_replaceTree->attach(handle(), setLocationReplaceTree)))
        m_replaceTree.reset();
    registerLayout();
    m_currentTree.loadStateImages(setLocationStateImages, stateImageWidth, stateImageGrowth, transparentWhite);
    // The nodes go before the entries that they show.
    m_currentTree.deleteAllItems();
    m_model.clear();
    // The status is kept rather than shown: runSetDatasourceLocationDialog hands it to the owner
    // once the dialog has been closed with an accepted answer.
    if (const Status filled = m_model.fill(); failed(filled)) {
        // Both trees stay empty.
        m_lastStatus = filled;
        return FALSE;
    }
    buildCurrentTree(-1);
    if (m_replaceTree) {
        m_replaceTree->fill();
        m_replaceTree->ensureSelectionVisible();
    }
    updateUpdateButton();
    return TRUE;
}

void VSetDatasourceLocationDialog::registerLayout()
{
    for (const LayoutRow& row : layoutRows)
        addControl(row.id, row.shares, true);
}

// Builds the upper tree from the filled model and selects one item. An index from 0 up selects
// that table, or its connection when a connection is chosen below, so that the kinds match and a
// further Update is possible. A negative index selects the connection of the first table. Since
// the old nodes and selection are dropped first, an empty model leaves both empty.
void VSetDatasourceLocationDialog::buildCurrentTree(std::ptrdiff_t tableIndex)
{
    m_currentTree.deleteAllItems();
    m_selection.clear();
    if (m_model.items().empty())
        return;
    DbItem* selected = nullptr;
    if (tableIndex >= 0) {
        selected = m_model.itemForTable(static_cast<std::size_t>(tableIndex));
        if (selected && m_replaceItem && m_replaceItem->getKind() == DbItemKind::connection)
            selected = selected->parent();
    } else if (DbItem* first = m_model.itemForTable(0)) {
        selected = first->parent();
    }
    m_currentTree.build(m_model, selected);
    if (selected)
        m_selection.push_back(selected);
    updateUpdateButton();
}

// Reads the report again after a property change while keeping the user's place. Node handles and
// entries do not survive the rebuild, so the open branches are saved in a list of texts and the
// selected node as its index in the tree. Both must be taken before the nodes are deleted. If the
// model cannot be filled, the tree stays empty and Update disabled.
void VSetDatasourceLocationDialog::refreshCurrentTree()
{
    std::vector<std::wstring> expanded;
    m_currentTree.saveExpandedState(expanded);
    const int selectedIndex = m_currentTree.getItemIndex(m_currentTree.getSelectedItem());
    // The nodes go before the entries that they show.
    m_currentTree.deleteAllItems();
    m_model.clear();
    m_selection.clear();
    updateUpdateButton();
    if (failed(m_model.fill()))
        return;
    // Table 0 is only a starting selection; the saved index replaces it below when a node still
    // exists there.
    buildCurrentTree(0);
    m_currentTree.restoreExpandedState(expanded);
    if (HTREEITEM node = m_currentTree.getItemAtIndex(selectedIndex))
        m_currentTree.selectItem(node, true);
}

// One selected item may be replaced by an item of its own kind. One table may also become a new
// command, and one or more tables may move to a connection. Thus three tables against a connection
// pass, three tables against one table do not, and neither does a connection against a table. Only
// the first item's kind is tested, which relies on selectWithKeys keeping the selection to a
// single kind.
bool VSetDatasourceLocationDialog::canUpdate() const
{
    if (m_selection.empty() || !m_replaceItem)
        return false;
    const DbItemKind selected = m_selection.front()->getKind();
    const DbItemKind replacement = m_replaceItem->getKind();
    if (selected == replacement && m_selection.size() == 1)
        return true;
    if (selected != DbItemKind::table)
        return false;
    if (m_selection.size() == 1 && replacement == DbItemKind::addCommand)
        return true;
    return replacement == DbItemKind::connection;
}

void VSetDatasourceLocationDialog::updateUpdateButton()
{
    enable(handle(), setLocationUpdateButton, canUpdate());
}

// Both trees report here. A change below replaces m_replaceItem; a change above rebuilds
// m_selection from nothing. With Shift or Ctrl down the marked nodes decide, otherwise the clicked
// node alone, and only if it stands for an item: a click on a property line leaves the selection
// empty and Update disabled.
void VSetDatasourceLocationDialog::onTreeSelChanged(int controlId, HTREEITEM node)
{
    if (controlId == setLocationReplaceTree) {
        m_replaceItem = m_replaceTree ? m_replaceTree->selectedItem() : nullptr;
        updateUpdateButton();
        return;
    }
    if (controlId != setLocationCurrentTree || !node)
        return;
    const std::size_t remembered = m_selection.size();
    m_selection.clear();
    if (pressed(VK_SHIFT) || pressed(VK_CONTROL)) {
        selectWithKeys(node);
    } else {
        // Only a plain click moves the anchor, so a series of Shift or Ctrl clicks is judged from
        // the same starting node.
        m_anchor = node;
        DbItemBase* entry = m_currentTree.entryOf(node);
        if (entry && entry->isItem()) {
            m_selection.push_back(static_cast<DbItem*>(entry));
            if (remembered >= 2)
                m_currentTree.selectItem(node, true);
        }
    }
    updateUpdateButton();
}

/// Of the marked nodes, only items of the kind found first in walking order stay selected; the walk goes backwards
/// when the anchor lies after the node.
void VSetDatasourceLocationDialog::selectWithKeys(HTREEITEM node)
{
    std::vector<HTREEITEM> marked;
    m_currentTree.getSelectedItems(marked);
    // The marks come in tree order. With the anchor below the clicked node the list is turned
    // round, so the kind is set from the anchor's end.
    if (m_anchor && m_currentTree.getItemIndex(m_anchor) > m_currentTree.getItemIndex(node))
        std::ranges::reverse(marked);
    // With a table, a connection and a table marked, in that order, the first table sets the kind,
    // the connection loses its mark and both tables are selected.
    for (std::size_t at = 0; at < marked.size(); ++at) {
        DbItemBase* entry = m_currentTree.entryOf(marked[at]);
        if (entry && entry->isItem()) {
            auto* item = static_cast<DbItem*>(entry);
            if (!m_selection.empty() && item->getKind() != m_selection.front()->getKind())
                m_currentTree.setMark(marked[at], false);
            else
                m_selection.push_back(item);
        } else if (!(m_selection.empty() && at + 1 == marked.size())) {
            // A node that is no item loses its mark, except when it is the last one and no item
            // was found before it; its mark then stays, though nothing enters the selection.
            m_currentTree.setMark(marked[at], false);
        }
    }
}

// Read-only property lines get no menu. Other lines get "Edit", and those whose value is a file
// path also the two path commands. Of the items, only a table that is a command has a menu; a
// connection or a plain table gives null, and onContextMenu then shows nothing.
HMENU VSetDatasourceLocationDialog::makeContextMenu(const DbItemBase& entry) const
{
    if (entry.isPropertyItem()) {
        if (entry.isReadOnly())
            return nullptr;
        const auto& line = static_cast<const DbPropertyItem&>(entry);
        return isFilePath(line.value) ? makePopup(physicalMenu) : makePopup(propertiesMenu);
    }
    if (entry.isItem() && static_cast<const DbItem&>(entry).getKind() == DbItemKind::table) {
        bool inMainReport = false;
        const LocationSource source = m_model.sourceOfItem(static_cast<const DbItem&>(entry), inMainReport);
        if (source.isTable() && isCommandTable(source.table.getName()))
            return makePopup(commandMenu);
    }
    return nullptr;
}

bool VSetDatasourceLocationDialog::isCommandTable(std::wstring_view alias) const
{
    // The qualification is needed: without it the name would find this member function, which
    // hides the free one.
    return ui::isCommandTable(m_database.findTableByAlias(alias));
}

void VSetDatasourceLocationDialog::onContextMenu(HWND window, POINT point)
{
    if (window != m_currentTree.handle())
        return;
    HTREEITEM node = m_currentTree.getSelectedItem();
    DbItemBase* entry = node ? m_currentTree.entryOf(node) : nullptr;
    if (!entry)
        return;
    // Windows sends -1, -1 when the menu is called up from the keyboard; the mouse position stands
    // in for it.
    if (point.x == -1 && point.y == -1)
        GetCursorPos(&point);
    if (HMENU popup = makeContextMenu(*entry)) {
        // The choice is not returned here but arrives as a WM_COMMAND at the dialog, where
        // handleMessage carries it out. The popup can therefore be destroyed at once.
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, handle(), nullptr);
        DestroyMenu(popup);
    }
}

// Update

LocationSource VSetDatasourceLocationDialog::getReplacementSource()
{
    if (!m_replaceItem || !m_replaceTree)
        return {};
    return m_replaceTree->sourceOf(*m_replaceItem);
}

// Replaces the selected items one after the other, then rebuilds the tree if something changed and
// the last status is good. m_changed is reset first, so isChanged speaks of the latest Update
// alone. nameText carries the name of the table to select from updateAt to findTableToSelect.
void VSetDatasourceLocationDialog::onUpdate()
{
    m_changed = false;
    updateData(true);
    if (!canUpdate())
        return;
    const DbItemKind replacementKind = m_replaceItem->getKind();
    std::wstring nameText;
    // The selection is rebuilt with the tree: the positions are taken from a copy.
    const std::size_t count = m_selection.size();
    for (std::size_t position = 0; position < count; ++position) {
        if (!updateAt(position, replacementKind, nameText))
            return;
    }
    if (failed(m_lastStatus) || !m_changed)
        return;
    // The nodes go before the entries that they show.
    m_currentTree.deleteAllItems();
    m_model.clear();
    m_selection.clear();
    updateUpdateButton();
    m_lastStatus = m_model.fill();
    if (succeeded(m_lastStatus))
        buildCurrentTree(findTableToSelect(nameText));
}

/// One position of the selection; false ends the Update without rebuilding the tree.
bool VSetDatasourceLocationDialog::updateAt(std::size_t position, DbItemKind replacementKind, std::wstring& nameText)
{
    bool inMainReport = false;
    // A position beyond the selection gives an empty source, which ends the Update just as an item
    // without a source does.
    const LocationSource old =
        position < m_selection.size() ? m_model.sourceOfItem(*m_selection[position], inMainReport) : LocationSource{};
    if (!old)
        return false;
    const LocationSource replacement = getReplacementSource();
    if (!replacement)
        return false;
    const bool replacesConnection = m_selection.front()->getKind() == DbItemKind::connection;
    if (replacesConnection) {
        if (!old.connection || !replacement.connection) {
            m_lastStatus = reportError(Status::notSupported);
            return false;
        }
        // A connection replaced by itself is no change and no error: m_changed stays as it is and
        // the next position follows.
        if (old.connection.isSameObject(replacement.connection))
            return true;
        ConnectionMove moved;
        m_lastStatus = inMainReport
                           ? replaceMainConnection(m_report, old.connection, replacement.connection, moved)
                           : replaceSubreportConnection(m_report, old.connection, replacement.connection, moved);
        // The two flags are independent: when some tables found a counterpart and others did not,
        // the message appears and the change still counts.
        if (!moved.allMoved)
            showNoMatchMessage();
        if (moved.anyMoved)
            m_changed = true;
        return true;
    }
    if (!old.isTable()) {
        m_lastStatus = reportError(Status::notSupported);
        return false;
    }
    // Only the first position sets the name. Replacing by a table or a command overwrites it
    // further down with the replacement's name, since the old one may no longer be in the report
    // when the tree is rebuilt.
    if (position == 0)
        nameText = old.table.getBaseName();
    if (replacementKind == DbItemKind::table || replacementKind == DbItemKind::addCommand) {
        if (!replacement.isTable()) {
            m_lastStatus = reportError(Status::notSupported);
            return false;
        }
        if (replacement.table != old.table) {
            m_lastStatus = replaceOneTable(m_database, inMainReport, old.table, replacement.table, false);
            if (succeeded(m_lastStatus))
                m_changed = true;
        }
        if (position == 0)
            nameText = replacement.table.getBaseName();
        return true;
    }
    if (!old.table.getPropertyBag() || !replacement.connection) {
        m_lastStatus = reportError(Status::notSupported);
        return false;
    }
    // A table's property bag stands for the connection it is on, so a table already on the chosen
    // connection is passed over without marking a change.
    if (!old.table.getPropertyBag().isSameObject(replacement.connection)) {
        m_lastStatus = moveOneTable(m_database, inMainReport, old.table, replacement.connection);
        if (succeeded(m_lastStatus))
            m_changed = true;
    }
    return true;
}

// Gives the index of the table to select after an Update, or -1, with which buildCurrentTree falls
// back to the first table's connection. After a move to a connection, the first table on a
// connection of that name is taken and nameText plays no part. Otherwise the base names are
// compared with blanks turned into underscores, so "Order Details" finds "Order_Details". With
// several matches the first wins.
std::ptrdiff_t VSetDatasourceLocationDialog::findTableToSelect(const std::wstring& nameText)
{
    constexpr std::ptrdiff_t none = -1;
    if (!m_replaceItem)
        return none;
    std::wstring key = nameText;
    std::ranges::replace(key, L' ', L'_');
    const auto tables = m_model.sourceTables();
    const bool byConnection = m_replaceItem->getKind() == DbItemKind::connection;
    std::wstring replacementText;
    if (byConnection) {
        if (const LocationSource replacement = getReplacementSource(); replacement.connection)
            replacementText = replacement.connection.getConnectionName();
    }
    for (std::size_t index = 0; index < tables.size(); ++index) {
        const QEObjectRef& table = tables[index];
        if (byConnection) {
            if (table.getPropertyBag() && table.getPropertyBag().getConnectionName() == replacementText)
                return static_cast<std::ptrdiff_t>(index);
            continue;
        }
        std::wstring name = table.getBaseName();
        std::ranges::replace(name, L' ', L'_');
        if (name == key)
            return static_cast<std::ptrdiff_t>(index);
    }
    return none;
}

void VSetDatasourceLocationDialog::showNoMatchMessage()
{
    showResourceMessageBoxForWindow(handle(), DatabaseText::databaseProperty, LocationText::noMatchFound,
                                    MB_OK | MB_ICONEXCLAMATION);
}

// Property lines

bool VSetDatasourceLocationDialog::getSelectedProperty(std::wstring& name, std::wstring& value) const
{
    HTREEITEM node = m_currentTree.getSelectedItem();
    DbItemBase* entry = node ? m_currentTree.entryOf(node) : nullptr;
    if (!entry || !entry->isPropertyItem())
        return false;
    const auto& line = static_cast<const DbPropertyItem&>(*entry);
    name = line.name;
    value = line.value;
    return true;
}

// Only a property line that is not read-only may be edited; handleMessage turns the answer round,
// since the tree takes nonzero as a refusal.
bool VSetDatasourceLocationDialog::allowsLabelEdit()
{
    HTREEITEM node = m_currentTree.getSelectedItem();
    DbItemBase* entry = node ? m_currentTree.entryOf(node) : nullptr;
    if (!entry || !entry->isPropertyItem() || entry->isReadOnly())
        return false;
    // Only the value after the name and ": " is selected, once the box has its text.
    if (HWND edit = TreeView_GetEditControl(m_currentTree.handle())) {
        // For "Server: db1" the name has 6 characters, so the selection starts at 8, before the
        // "d"; the end -1 takes in the rest of the text.
        const auto start = static_cast<WPARAM>(static_cast<const DbPropertyItem*>(entry)->name.size() + 2);
        PostMessageW(edit, EM_SETSEL, start, -1);
    }
    return true;
}

// Takes the edited line apart and applies the value if it is a real change. The text is split at
// its first colon, so "File: C:\data\a.mdb" gives the name "File" and the value "C:\data\a.mdb"
// with its drive intact. A text without a colon, or with nothing before it, is dropped, and so is
// one whose name was altered.
void VSetDatasourceLocationDialog::onEndLabelEdit()
{
    std::wstring name, value;
    if (!getSelectedProperty(name, value))
        return;
    name = trimmed(name);
    value = trimmed(value);
    const std::wstring& edited = m_currentTree.editedText();
    const std::size_t colon = edited.find(L':');
    if (colon == std::wstring::npos || colon == 0)
        return;
    const std::wstring typedName = trimmed(std::wstring_view(edited).substr(0, colon));
    const std::wstring typedValue = trimmed(std::wstring_view(edited).substr(colon + 1));
    // Letters' case alone is no change.
    if (upper(typedName) != upper(name) || upper(typedValue) == upper(value))
        return;
    // Drawing is off while the tree may be emptied and built again, which would otherwise flicker.
    // Turning it on does not repaint what changed meanwhile, hence the InvalidateRect.
    SendMessageW(m_currentTree.handle(), WM_SETREDRAW, FALSE, 0);
    setLocationProperty(typedName, typedValue);
    SendMessageW(m_currentTree.handle(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_currentTree.handle(), nullptr, TRUE);
}

void VSetDatasourceLocationDialog::onSameAsReport()
{
    std::wstring name, value;
    if (getSelectedProperty(name, value))
        setLocationProperty(name, sameAsReportValue(value));
}

void VSetDatasourceLocationDialog::onConvertToUnc()
{
    std::wstring name, value;
    if (!getSelectedProperty(name, value))
        return;
    setLocationProperty(name, toUncPath(value));
}

void VSetDatasourceLocationDialog::onViewCommand()
{
    HTREEITEM node = m_currentTree.getSelectedItem();
    DbItemBase* entry = node ? m_currentTree.entryOf(node) : nullptr;
    if (!entry || !entry->isItem())
        return;
    // The menu is offered for command tables only, but the command is carried out on whatever is
    // selected when it arrives, so the same test is made again.
    bool inMainReport = false;
    const LocationSource source = m_model.sourceOfItem(static_cast<DbItem&>(*entry), inMainReport);
    if (!source.isTable() || !isCommandTable(source.table.getName()))
        return;
    // The command's text is only shown; closing the dialog is no failure.
    if (const Status status = m_database.editCommandTable(source.table, m_currentTree.handle(), true, false);
        failed(status) && status != Status::userCancelled)
        ignoreStatus(showError(status, handle()));
}

// Applies one property to the connection or table that owns the selected line, and rebuilds the
// tree if it took effect. In-place editing, "Same as Report" and "Convert to UNC" all end here.
// The owner is found from the tree's selection, so the line must still be selected at the time of
// the call.
void VSetDatasourceLocationDialog::setLocationProperty(const std::wstring& name, const std::wstring& value)
{
    HTREEITEM node = m_currentTree.getSelectedItem();
    // The owning item lies two levels above the line: the line's parent is a node between them.
    HTREEITEM owner = node ? m_currentTree.getParentItem(m_currentTree.getParentItem(node)) : nullptr;
    DbItemBase* entry = owner ? m_currentTree.entryOf(owner) : nullptr;
    if (!entry || !entry->isItem())
        return;
    bool inMainReport = false;
    const LocationSource source = m_model.sourceOfItem(static_cast<DbItem&>(*entry), inMainReport);
    if (!source)
        return;
    // Every failure ends quietly: the line keeps its text, and the dialog's results are not touched.
    const PropertyChange change = applyLocationProperty(m_report, source, inMainReport, name, value);
    clearCurrentError();
    if (change.noMatch)
        showNoMatchMessage();
    // The rebuild comes after the last use of `entry` and `source`, because it clears the model
    // that they were taken from.
    if (change.applied)
        refreshCurrentTree();
    if (change.modifiesDocument)
        markDocumentModified();
}

void VSetDatasourceLocationDialog::markDocumentModified()
{
    if (RDReportDocument* document = m_report.getReportDocument())
        document->setModified(true, false);
}

// Messages

bool VSetDatasourceLocationDialog::preTranslateMessage(MSG& message)
{
    // F2 counts only when the tree itself has the focus; during an edit the keys go to the edit
    // box. If no edit can be started, the key goes on to the base class.
    if (message.message == WM_KEYDOWN && message.wParam == VK_F2 && message.hwnd == m_currentTree.handle()) {
        if (HTREEITEM node = m_currentTree.getSelectedItem(); node && TreeView_EditLabel(m_currentTree.handle(), node))
            return true;
    }
    return CSResizeDialog::preTranslateMessage(message);
}

// Takes the trees' own messages, the context menu and the dialog's commands, and leaves the rest
// to the base class, among them IDOK from the Close button. The label messages are taken only from
// the upper tree, whereas a change of selection is passed on with the id of either tree.
bool VSetDatasourceLocationDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == code(TreeMessage::selChanged)) {
        onTreeSelChanged(static_cast<int>(wParam), reinterpret_cast<HTREEITEM>(lParam));
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::beginLabelEdit) && static_cast<int>(wParam) == setLocationCurrentTree) {
        // Nonzero forbids the edit.
        result = allowsLabelEdit() ? 0 : 1;
        return true;
    }
    if (message == code(TreeMessage::endLabelEdit) && static_cast<int>(wParam) == setLocationCurrentTree) {
        onEndLabelEdit();
        result = 0;
        return true;
    }
    if (message == WM_CONTEXTMENU) {
        // The macros keep the sign of the coordinates, which are negative on a screen left of or
        // above the main one, and also in the keyboard's -1, -1.
        onContextMenu(reinterpret_cast<HWND>(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        result = 0;
        return true;
    }
    if (message == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case setLocationUpdateButton: onUpdate(); return true;
        case setLocationEditCommand:
            if (HTREEITEM node = m_currentTree.getSelectedItem())
                TreeView_EditLabel(m_currentTree.handle(), node);
            return true;
        case setLocationSameAsReportCommand: onSameAsReport(); return true;
        case setLocationConvertToUncCommand: onConvertToUnc(); return true;
        case setLocationViewCommand: onViewCommand(); return true;
        case setLocationHelpButton: SendMessageW(handle(), commandHelpMessage, 0, 0); return true;
        default: break;
        }
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

// `changed` is set only at the very end, so it stays false when the report has no database
// definition, when the dialog's answer is turned into an error, or when the last status is a
// failure.
Status runSetDatasourceLocationDialog(RDReportDefinition& mainReport, HWND owner, bool& changed)
{
    changed = false;
    if (!mainReport.getDatabaseDefinition())
        return reportError(Status::notSupported);
    VSetDatasourceLocationDialog dialog(mainReport, owner);
    RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
    RETURN_IF_ERROR(dialog.lastStatus());
    changed = dialog.isChanged();
    return Status::ok;
}

} // namespace zentyr::ui
