// The tree control through which the user browses data sources: the project's data, the open connections, favourites,
// history and the ways to make a new connection, and below a connection its folders and tables. It shows the process's
// shared model (DataExplorerModel.h) through one DBTableTreeNode a tree item, made as items are expanded; expanding an
// item fills its children as the fillers decide, and a filler that finds nothing leaves "...no items found...".
//
//     VDataExplorerTree tree({.mode = ExplorerMode::addToReport, .definition = &database});
//     RETURN_IF_ERROR(tree.subclassItem(dialog, dataExplorerTree));
//     tree.populate();
//     ...
//     tree.addSelected();                       // the Add button: the selected tables go into the report
//
// What activating a table or a connection does depends on the mode: the report creation wizard's data page adds it to
// the report, Set Datasource Location chooses it, the Data Explorer dialog logs servers on and off.
#pragma once

#include "ui/controls/tree/CSTreeCtrl.h"
#include "ui/explorer/DBTableTreeNode.h"
#include "ui/explorer/DataExplorerModel.h"
#include "ui/explorer-sources/DatabaseFileChoice.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zentyr::ui {

class VDataExplorerTree : public CSTreeCtrl, private DatabaseFileActions
{
public:
    explicit VDataExplorerTree(DataExplorerContext context);
    ~VDataExplorerTree() override;

    /// Builds the shared model on first use and inserts its top items. False when the engine cannot be reached.
    bool populate();
    /// Discards the shared model and builds it again (F5).
    void refresh();

    /// Told of each change of the selection, to update the host's buttons.
    std::function<void()> selectionChanged;

    // The commands.

    /// Adds, activates or logs on every selected item.
    void addSelected();
    /// Unmarks the selected tables; in the log-on mode logs the selected connections off.
    void removeSelected();
    /// A double-click, and "Add to Report".
    void activateCurrent();
    /// Writes every selected connection or file item as a favourite.
    void addSelectedToFavorites();
    /// Deletes the current favourite's file, then its item.
    void deleteFavorite();
    /// The current item's properties in the Properties dialog: its connection's, else its own and its parents'.
    void showProperties();
    /// The Options sheet with the Database page, over `parent`; after OK the captions of items inserted later follow
    /// the page's choice.
    void showOptions(HWND parent);
    /// The item's properties as the Properties dialog lists them.
    std::unique_ptr<DbItem> propertiesOf(const DbItem& item) const;
    /// Writes the favourite under the new name and deletes its old file; false, with the old name kept, when the
    /// new one cannot be written.
    bool renameFavorite(HTREEITEM item, const std::wstring& name);

    // The context menu.

    bool updateCommand(CommandUpdate& command) override;
    void runCommand(UINT id);

    // What the host's buttons follow.

    /// The marked items, or the caret alone when none is marked. A walk over the shown items: take it once for all
    /// the questions of one update.
    std::vector<HTREEITEM> selection() const;
    bool selectionHasKind(const std::vector<HTREEITEM>& selection, DbItemKind kind) const;
    bool selectionHasKind(DbItemKind kind) const { return selectionHasKind(selection(), kind); }
    /// By the state of the selected connections: both when they differ.
    void getLogonButtonStates(const std::vector<HTREEITEM>& selection, bool& logOn, bool& logOff) const;
    /// A table shown with its selected image.
    bool isCurrentInReport() const;
    bool canAddCurrentToFavorites() const;
    bool isCurrentDeletableFavorite() const;

    // What the nodes use.

    CaptionMode captionMode() const { return m_captionMode; }
    void setCaptionMode(CaptionMode mode) { m_captionMode = mode; }
    /// The image-list index of a bitmap resource, loaded on first use.
    int imageIndexFor(std::int32_t bitmapId);
    DBTableTreeNode& makeNode(DbItem& item, DBTableTreeNode* parent);
    DBTableTreeNode* nodeOf(HTREEITEM item) const;
    /// Deletes the tree items from `first` on with their nodes; with `deleteModelItems` their model items too.
    void deleteItems(HTREEITEM first, bool deleteModelItems);
    /// Deletes the placeholders below the tree item, from the control and the model.
    void removePlaceholders(HTREEITEM item);

    DataExplorerContext& context() { return m_context; }
    DataExplorerFiller& filler() { return m_filler; }
    HTREEITEM currentItem() const { return m_currentItem; }

    LRESULT onItemExpanding(HTREEITEM item, bool expanding) override;
    void onItemExpanded(HTREEITEM item, bool expanded) override;
    void onSelChanged(HTREEITEM oldItem, HTREEITEM newItem) override;
    void onDoubleClick(HTREEITEM item) override;
    LRESULT onBeginLabelEdit(HTREEITEM item) override;
    LRESULT onEndLabelEdit(HTREEITEM item, const std::wstring& text) override;
    void onRightClick(HTREEITEM item) override;
    bool preTranslateMessage(MSG& message) override;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// An expanded item becomes the caret item, and the control takes the focus.
    void becomeCaret(HTREEITEM item);
    DbItem* modelItemOf(HTREEITEM item) const;
    DbItem* currentModelItem() const { return modelItemOf(m_currentItem); }
    bool shouldRebuild(const DbItem& item) const;
    void insertAfterFill(DBTableTreeNode& node, DbItem& item);
    void runAction(HTREEITEM action);
    // What "Find Database File" does with the files picked.

    DBDatabaseDefinition* database() override { return m_context.definition; }
    void tellNoReport() override;
    void addFileItem(DbItem& node, const std::wstring& path, const std::wstring& name) override;
    bool addConnection(DbItem& node, const QEPropertyBagRef& connection) override;
    bool openDatabaseFile(DbItem& node, const std::wstring& path) override;
    void notifyOwner() override;
    std::vector<std::wstring> chooseFiles(const std::wstring& filter) override;

    /// The model item when a node of this tree still shows it; null otherwise, without reading it.
    DbItem* shownModelItem(const DbItem* item) const;
    /// An entry of the Favorites or History folder, which outlives its connection.
    static bool isSavedEntry(const DbItem& item);
    /// Logs the connection off and takes it out of the tree wherever it is shown; a saved entry stays, unconnected.
    void logOffAndRemove(DbItem& item);
    /// Every tree item from `first` on, and below, that stands for the item's connection.
    void removeObjectItems(HTREEITEM first, const DbItem& item);
    /// One of them; the tree item to go on with, after it.
    HTREEITEM removeObjectItem(HTREEITEM treeItem, DbItem& model, const DbItem& item);
    /// Asks the user for a command on the node's connection and adds it to the report.
    void addCommandToReport(const DbItem& node);
    void showImage(HTREEITEM item, bool selected);
    void deleteChildItems(HTREEITEM item, bool deleteModelItems);
    void deleteOneItem(HTREEITEM item, bool deleteModelItem);
    void deleteAllNodes();
    void showContextMenu(POINT place);

    DataExplorerContext m_context;
    DataExplorerFiller m_filler{m_context, this};
    std::map<std::int32_t, int> m_imageIndices;
    std::map<const DBTableTreeNode*, std::unique_ptr<DBTableTreeNode>> m_nodes;
    HTREEITEM m_currentItem = nullptr;
    HTREEITEM m_contextItem = nullptr;
    CaptionMode m_captionMode = CaptionMode::name;
    bool m_suspendFill = false;
};

} // namespace zentyr::ui
