#include "ui/controls/tree/VFieldTreeBuilder.h"

#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"

namespace zentyr::ui {

const void* FieldTreeNode::dragObject(int purpose) const
{
    return purpose == dragIntoDialogList && carriesField() ? this : nullptr;
}

bool VFieldTreeBuilder::accepts(const FieldListItem& item) const
{
    const bool carriesField = item.kind == FieldListItem::Kind::field || item.kind == FieldListItem::Kind::column;
    return !carriesField || !m_filter || m_filter(item);
}

void VFieldTreeBuilder::buildNodes(const FieldList& list)
{
    using Kind = FieldListItem::Kind;
    m_roots.clear();
    FieldTreeNode* heading = nullptr;
    FieldTreeNode* table = nullptr;
    const auto addTo = [&](FieldTreeNode* parent, const FieldListItem& item) -> FieldTreeNode& {
        auto& nodes = parent ? parent->children : m_roots;
        return *nodes.emplace_back(std::make_unique<FieldTreeNode>(item));
    };
    for (const FieldListItem& item : list) {
        if (!accepts(item))
            continue;
        switch (item.kind) {
        case Kind::blank: table = nullptr; break;
        case Kind::heading:
            heading = &addTo(nullptr, item);
            table = nullptr;
            break;
        case Kind::table:
        case Kind::olapTable:
            table = &addTo(heading, item);
            table->childrenListed = false;
            break;
        case Kind::column:
            if (table)
                table->childrenListed = true;
            addTo(table ? table : heading, item);
            break;
        case Kind::field:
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
    buildNodes(list);
    insertNodes(tree, nullptr, m_roots);
    return Status::ok;
}

Status VFieldTreeBuilder::fillChildItems(VLazyTreeCtrl& tree, HTREEITEM item)
{
    FieldTreeNode* node = nodeOf(tree, item);
    if (!node)
        return Status::ok;
    if (!node->childrenListed && node->item().table) {
        FieldList columns;
        addColumnItems(*node->item().table, columns, m_options);
        for (const FieldListItem& column : columns)
            if (accepts(column))
                node->children.push_back(std::make_unique<FieldTreeNode>(column));
        node->childrenListed = true;
    }
    insertNodes(tree, item, node->children);
    return Status::ok;
}

FieldTreeNode* VFieldTreeBuilder::nodeOf(const VLazyTreeCtrl& tree, HTREEITEM item)
{
    return item ? reinterpret_cast<FieldTreeNode*>(tree.getItemData(item)) : nullptr;
}

Status VFieldTreeBuilder::fieldOf(const FieldTreeNode* node, RDFieldDefinition*& field) const
{
    field = nullptr;
    if (!node || !node->carriesField())
        return Status::ok;
    RDFieldManager* fields = m_report.getFieldManager();
    if (!fields)
        return Status::notSupported;
    return getFieldDefinition(*fields, node->item(), field);
}

} // namespace zentyr::ui
