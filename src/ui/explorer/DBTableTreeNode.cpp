/*
 * Turns model items into the items of a tree control. insertChildren walks down the expanded part
 * of the model, keeps the nodes that the control already shows, and calls insert and then itself
 * for the others. A null tree item stands for the root of the control, so a node below the root
 * needs a successful insert before its children go in. Captions are translated only on their way
 * to the screen; the model item keeps its fixed name.
 */
#include "ui/explorer/DBTableTreeNode.h"

#include "framework/ResourceStrings.h"
#include "ui/explorer/DbItem.h"
#include "ui/explorer/ExplorerMessages.h"
#include "ui/explorer/VDataExplorerTree.h"

#include <algorithm>

namespace zentyr::ui {

namespace {

struct CaptionRow
{
    std::wstring_view keyword;
    StringId caption;
};

/// Compared in this order, exactly.
constexpr CaptionRow captionRows[] = {
    {L"More Data Sources", captionMoreDataSources},
    {L"Current Connections", captionCurrentConnections},
    {L"Connect Using Data Link File", captionConnectUsingDataLinkFile},
    {L"Zentyr Dictionary Files", captionZentyrDictionaryFiles},
    {L"Dictionary / Query", captionDictionaryQuery},
    {L"Favorites", captionFavorites},
    {L"Database Files", captionDatabaseFiles},
    {L"Connect Using File Data Source", captionConnectUsingFileDataSource},
    {L"Find Database File", captionFindDatabaseFile},
    {L"Find New File", captionFindNewFile},
    {L"History", captionHistory},
    {L"Vantry Files", captionVantryFiles},
    {L"Make New Connection", captionMakeNewConnection},
    {L"Make New Recordset", captionMakeNewRecordset},
    {L"Metadata / Query", captionMetadataQuery},
    {L"Microsoft Repository", captionMicrosoftRepository},
    {L"Create New Data Source", captionCreateNewDataSource},
    {L"ODBC", captionOdbc},
    {L"Zentyr SQL Query Files", captionZentyrSqlQueryFiles},
    {L"Create New Connection", captionCreateNewConnection},
    {L"Data Environment", captionDataEnvironment},
    {L"...no items found...", captionNoItemsFound},
    {L"OLEDB", captionOledb},
    {L"Project Data", captionProjectData},
    {L"ADO", captionAdo},
    {L"ADO.NET DataSets", captionAdoNetDatasets},
    {L"Database DLL Name", captionDatabaseDllName},
    {L"Directory", captionDirectory},
    {L"Datasource Type", captionDatasourceType},
    {L"File", captionFile},
    {L"SQL", captionSql},
    {L"Recurring File", captionRecurringFile},
    {L"Qualifiers", captionQualifiers},
    {L"Stored Procedures", captionStoredProcedures},
    {L"Tables", captionTables},
    {L"Views", captionViews},
    {L"System Tables", captionSystemTables},
    {L"Synonyms", captionSynonyms},
    {L"Alias", captionAlias},
    {L"Rowset Tables", captionRowsetTables},
    {L"Add Command", captionAddCommand},
    {L"Table Type", captionTableType},
    {L"Server", captionServer},
    {L"Database", captionDatabase},
    {L"User Name", captionUserName},
    {L"Server Type", captionServerType},
    {L"Table Name", captionTableName},
    {L"Alias Name", captionAliasName},
};

} // namespace

std::wstring getDataExplorerCaption(const std::wstring& name)
{
    // Case and spacing count: "History" is translated, "history" comes back unchanged.
    const auto row = std::ranges::find(captionRows, std::wstring_view(name), &CaptionRow::keyword);
    if (row == std::end(captionRows))
        return name;
    std::wstring caption = loadString(static_cast<unsigned>(row->caption));
    // A string that does not load falls back to the model's name, so the item does not lose its
    // caption.
    return caption.empty() ? name : caption;
}

// With the name Orders and the description Sales, the three modes give "Orders", "Sales" and
// "Orders [Sales]". Without a description each mode gives the name's caption.
std::wstring DBTableTreeNode::getText(CaptionMode mode) const
{
    std::wstring caption = getDataExplorerCaption(m_item->getName());
    const std::wstring& description = m_item->getDescription();
    if (description.empty())
        return caption;
    if (mode == CaptionMode::description)
        return description;
    if (mode == CaptionMode::nameAndDescription)
        return caption + L" [" + description + L"]";
    return caption;
}

bool DBTableTreeNode::insert(VDataExplorerTree& tree, bool expandParent)
{
    HTREEITEM parent = m_parent ? m_parent->m_treeItem : TVI_ROOT;
    // Both images are looked up before the insertion, since the tree item starts with the normal
    // one and showState later switches between the two.
    m_image = tree.imageIndexFor(m_item->getImage());
    m_selectedImage = tree.imageIndexFor(m_item->getSelectedImage());
    m_treeItem = tree.insertItem(getText(tree.captionMode()), parent, TVI_LAST, m_image, m_item->isExpandable(),
                                 reinterpret_cast<LPARAM>(this));
    // Expanding waits until the child is in, because a tree view does not expand an item that has
    // no children.
    if (expandParent && m_parent && m_item->parent() && m_item->parent()->isExpanded())
        TreeView_Expand(tree.handle(), parent, TVE_EXPAND);
    return m_treeItem != nullptr;
}

void DBTableTreeNode::showState(VDataExplorerTree& tree) const
{
    tree.setImage(m_treeItem, DataExplorerFiller::isConnectionOpen(*m_item) ? m_selectedImage : m_image);
}

// A model item that is empty or not expanded counts as success, with nothing inserted. The first
// failed insertion ends the walk and is passed up through all levels.
bool DBTableTreeNode::insertChildren(VDataExplorerTree& tree, bool expand)
{
    if (!m_item->hasChildren() || !m_item->isExpanded())
        return true;
    // A single child may be the placeholder itself, so placeholders are cleared only when there
    // are more.
    if (m_item->childCount() > 1 && m_treeItem)
        tree.removePlaceholders(m_treeItem);
    // Asked once before the loop: a level that starts out empty needs no search for each of its
    // children.
    const bool hadChildren = m_treeItem ? tree.hasChildItems(m_treeItem) : tree.getRootItem() != nullptr;
    // The loop below stops through its condition and does not return from inside, so the flag is
    // cleared after a failure too.
    m_inserting = true;
    bool inserted = true;
    for (std::size_t index = 0; index < m_item->childCount() && inserted; ++index) {
        DbItem& child = m_item->childAt(index);
        // A child that is already shown gets its image refreshed and nothing more; the walk does
        // not go down into it.
        if (DBTableTreeNode* shown = hadChildren ? findChildNode(tree, child) : nullptr) {
            shown->showState(tree);
            continue;
        }
        // Nodes at the top get no parent node, which makes insert place them under TVI_ROOT.
        DBTableTreeNode& node = tree.makeNode(child, m_treeItem ? this : nullptr);
        inserted = node.insert(tree, expand);
        // A new tree item shows the normal image already; only an open connection shows its other one.
        if (inserted && DataExplorerFiller::isConnectionOpen(child))
            node.showState(tree);
        if (inserted)
            inserted = node.insertChildren(tree, true);
    }
    m_inserting = false;
    return inserted;
}

DBTableTreeNode* DBTableTreeNode::findChildNode(const VDataExplorerTree& tree, const DbItem& item) const
{
    HTREEITEM child = m_treeItem ? tree.getChildItem(m_treeItem) : tree.getRootItem();
    for (; child; child = tree.getNextSiblingItem(child)) {
        DBTableTreeNode* node = tree.nodeOf(child);
        // Items are matched by address, so two model items of the same name keep separate nodes.
        if (node && node->m_item == &item)
            return node;
    }
    return nullptr;
}

} // namespace zentyr::ui
