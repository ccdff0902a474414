// Fills a field tree from a report's field manager: the fields as the designer's pickers list them
// (`getFieldsUsedList`), each heading an item at the root with its fields below it, each table of the database an
// item with its columns, which are listed when the table is first opened; an OLAP report's cubes stand with the tables,
// each with its level fields below it (fields/VDBOlapTableItem.h). Every item's data is a `FieldTreeNode`,
// which can be dragged into the lists of a dialog when it stands for a field or a column.
//
//     VFieldTreeBuilder fields(report);
//     DragSourceTreeCtrl tree(fields);
//     RETURN_IF_ERROR(tree.create(style, place, dialog, treeId, false));
//     RDFieldDefinition* chosen = nullptr;
//     RETURN_IF_ERROR(fields.fieldOf(fields.nodeOf(tree, tree.getSelectedItem()), chosen));
//
// The builder owns the nodes; it outlives the tree that shows them. A list is good until the report changes.
#pragma once

#include "fields/FieldList.h"
#include "ui/controls/tree/DragSourceTreeCtrl.h"

#include <functional>
#include <memory>
#include <vector>

namespace zentyr {
class RDReportDefinition;
}

namespace zentyr::ui {

/// One item of the tree: a heading, a table, a field or a column, with what stands below it.
class FieldTreeNode final : public DragSourceItem
{
public:
    explicit FieldTreeNode(FieldListItem item) : m_item(std::move(item)) {}

    const FieldListItem& item() const { return m_item; }
    /// A field or a column, whose field is made when it is chosen.
    bool carriesField() const { return m_item.field || m_item.column; }
    const void* dragObject(int purpose) const override;

    std::vector<std::unique_ptr<FieldTreeNode>> children;
    /// A table's columns are listed when it is first opened.
    bool childrenListed = true;

private:
    FieldListItem m_item;
};

class VFieldTreeBuilder final : public LazyTreeModel
{
public:
    explicit VFieldTreeBuilder(RDReportDefinition& report, FieldListOptions options = {})
        : m_report(report), m_options(options)
    {}

    /// Only fields and columns that the filter accepts are listed; headings and tables stay.
    void setFilter(std::function<bool(const FieldListItem&)> filter) { m_filter = std::move(filter); }

    Status fillRootItems(VLazyTreeCtrl& tree) override;
    Status fillChildItems(VLazyTreeCtrl& tree, HTREEITEM item) override;

    /// The node of a tree item, or null.
    static FieldTreeNode* nodeOf(const VLazyTreeCtrl& tree, HTREEITEM item);
    /// The field of a node: its own, or the report's field of its column, made when the report has none yet. Null for
    /// a heading or a table.
    Status fieldOf(const FieldTreeNode* node, RDFieldDefinition*& field) const;

    const std::vector<std::unique_ptr<FieldTreeNode>>& roots() const { return m_roots; }

private:
    void buildNodes(const FieldList& list);
    bool accepts(const FieldListItem& item) const;
    void insertNodes(VLazyTreeCtrl& tree, HTREEITEM parent, const std::vector<std::unique_ptr<FieldTreeNode>>& nodes);

    RDReportDefinition& m_report;
    FieldListOptions m_options;
    std::function<bool(const FieldListItem&)> m_filter;
    std::vector<std::unique_ptr<FieldTreeNode>> m_roots;
};

} // namespace zentyr::ui
