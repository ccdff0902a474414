/*
 * Turns a flat list of fields into nodes that the builder owns, and inserts those nodes into the
 * tree control one level at a time. Filling the roots collects the list, adds the cubes, groups
 * the entries under headings and tables and inserts just the top level. The control later asks for
 * an item's children, which were either grouped then or are listed at that moment. Each tree item
 * carries the bare address of its node, so filling the roots again, which frees the earlier nodes,
 * leaves older items pointing at nothing.
 */
#include "ui/controls/tree/VFieldTreeBuilder.h"

#include "fields/FieldMessages.h"
#include "fields/OlapCubeTable.h"
#include "fields/RDFieldManager.h"
#include "fields/VDBOlapTableItem.h"
#include "model/RDReportDefinition.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"

#include <algorithm>

namespace zentyr::ui {

namespace {

/// An OLAP report reads its cubes, which stand with the database's tables.
void addCubeTableItems(const RDReportDefinition& report, FieldList& list, const FieldListOptions& options)
{
    const RDOLAPCubeManager* cubes = report.isOlapReport() ? report.getOlapCubeManager() : nullptr;
    // Returning here also keeps a report without cubes from getting an empty database heading.
    if (!cubes || cubes->getCubes().empty())
        return;
    const bool hasTables = std::ranges::any_of(list, [](const FieldListItem& item) {
        return item.kind == FieldListItem::Kind::table || item.kind == FieldListItem::Kind::olapTable;
    });
    // The cubes are appended at the end, and `buildNodes` puts a table under the latest heading,
    // so a list without tables needs the database heading first.
    if (!hasTables)
        insertHeading(list, FieldText::databaseFields, true);
    for (RDOlapCubeInfo* cube : cubes->getCubes())
        list.push_back({.kind = FieldListItem::Kind::olapTable,
                        .text = cube->location().cubeName.value_or(std::wstring()),
                        .olapTable = std::make_shared<VDBOlapTableItem>(std::make_shared<OlapCubeTable>(*cube),
                                                                        options.includeMemoAndBlob)});
}

} // namespace

const void* FieldTreeNode::dragObject(int purpose) const
{
    // Null for headings and tables, and for a purpose other than a dialog's list.
    return purpose == dragIntoDialogList && carriesField() ? this : nullptr;
}

bool VFieldTreeBuilder::accepts(const FieldListItem& item) const
{
    // The filter is asked about fields and columns alone, so it need not handle headings, tables
    // or blanks.
    const bool carriesField = item.kind == FieldListItem::Kind::field || item.kind == FieldListItem::Kind::column;
    return !carriesField || !m_filter || m_filter(item);
}

void VFieldTreeBuilder::buildNodes(const FieldList& list)
{
    using Kind = FieldListItem::Kind;
    // Frees the nodes of an earlier fill, whose addresses the tree's old items still hold.
    m_roots.clear();
    FieldTreeNode* heading = nullptr;
    FieldTreeNode* table = nullptr;
    // Nodes are allocated one by one, so `heading` and `table` stay valid while the vectors that
    // own them grow.
    const auto addTo = [&](FieldTreeNode* parent, const FieldListItem& item) -> FieldTreeNode& {
        auto& nodes = parent ? parent->children : m_roots;
        return *nodes.emplace_back(std::make_unique<FieldTreeNode>(item));
    };
    for (const FieldListItem& item : list) {
        if (!accepts(item))
            continue;
        switch (item.kind) {
        // A blank ends the table but keeps the heading, so a following column goes directly below
        // the heading.
        case Kind::blank: table = nullptr; break;
        case Kind::heading:
            heading = &addTo(nullptr, item);
            table = nullptr;
            break;
        case Kind::table:
        case Kind::olapTable:
            table = &addTo(heading, item);
            // Assumed unlisted until a column follows in the list itself; until then the table can
            // be opened although it has no children.
            table->childrenListed = false;
            break;
        case Kind::column:
            if (table)
                table->childrenListed = true;
            addTo(table ? table : heading, item);
            break;
        case Kind::field:
            // A field ends the table: heading H, table T, column a, field f becomes H with T and f
            // below it, and a below T.
            table = nullptr;
            addTo(heading, item);
            break;
        }
    }
}

void VFieldTreeBuilder::insertNodes(VLazyTreeCtrl& tree, HTREEITEM parent,
                                    const std::vector<std::unique_ptr<FieldTreeNode>>& nodes)
{
    for (const auto& node : nodes) {
        // An unlisted table gets its button before anyone knows whether it has columns.
        const bool opens = !node->children.empty() || !node->childrenListed;
        tree.insertItem(node->item().text, parent, nullptr, -1, opens, reinterpret_cast<LPARAM>(node.get()));
    }
}

Status VFieldTreeBuilder::fillRootItems(VLazyTreeCtrl& tree)
{
    RDFieldManager* fields = m_report.getFieldManager();
    if (!fields)
        return Status::notSupported;
    FieldList list;
    RETURN_IF_ERROR(getFieldsUsedList(*fields, list, m_options));
    addCubeTableItems(m_report, list, m_options);
    buildNodes(list);
    insertNodes(tree, nullptr, m_roots);
    return Status::ok;
}

Status VFieldTreeBuilder::fillChildItems(VLazyTreeCtrl& tree, HTREEITEM item)
{
    FieldTreeNode* node = nodeOf(tree, item);
    if (!node)
        return Status::ok;
    // A failing expansion returns before the flag is set, so the next call lists the cube again.
    if (!node->childrenListed && node->item().olapTable) {
        // The cube's item expands after itself, as in a list.
        FieldList entries{node->item()};
        std::ptrdiff_t added = 0;
        RETURN_IF_ERROR(node->item().olapTable->expand(entries, added, 0));
        // Entry 0 is the cube's own item, which already has a node.
        for (auto entry = entries.begin() + 1; entry != entries.end(); ++entry)
            if (accepts(*entry))
                node->children.push_back(std::make_unique<FieldTreeNode>(std::move(*entry)));
        node->childrenListed = true;
    } else if (!node->childrenListed && node->item().table) {
        FieldList columns;
        addColumnItems(*node->item().table, columns, m_options);
        for (const FieldListItem& column : columns)
            if (accepts(column))
                node->children.push_back(std::make_unique<FieldTreeNode>(column));
        // Set even when the filter refused every column, so that they are not listed a second
        // time.
        node->childrenListed = true;
    }
    // A heading comes straight here with the children from `buildNodes`. A second call for the
    // same item would insert them twice.
    insertNodes(tree, item, node->children);
    return Status::ok;
}

FieldTreeNode* VFieldTreeBuilder::nodeOf(const VLazyTreeCtrl& tree, HTREEITEM item)
{
    return item ? reinterpret_cast<FieldTreeNode*>(tree.getItemData(item)) : nullptr;
}

Status VFieldTreeBuilder::fieldOf(const FieldTreeNode* node, RDFieldDefinition*& field) const
{
    // Cleared first, so ok with a null field means that the node stands for no field.
    field = nullptr;
    if (!node || !node->carriesField())
        return Status::ok;
    RDFieldManager* fields = m_report.getFieldManager();
    if (!fields)
        return Status::notSupported;
    return getFieldDefinition(*fields, node->item(), field);
}

} // namespace zentyr::ui
