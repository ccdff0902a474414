// The folder "SQL Expression Fields" of the workshop's tree as one folder of the tree model, over the folder's node
// (VSQLExpressionFieldsNode): shown only for a database that takes SQL expressions, and never while the workshop
// shows an error.
#pragma once

#include "ui/workshop-tree/VWorkshopTreeFolder.h"
#include "ui/workshop/VSQLExpressionFieldsNode.h"

namespace zentyr::ui {

class VSQLExpressionFolder final : public VWorkshopTreeFolder
{
public:
    VSQLExpressionFolder(RDReportDefinition& report, bool hidden) : m_node(report, hidden) {}

    Status buildRoot(CSTreeCtrl& tree) override
    {
        m_node.insertInto(tree);
        return Status::ok;
    }
    Status expandItem(CSTreeCtrl& tree, HTREEITEM item) override
    {
        m_node.refresh(tree, item);
        return Status::ok;
    }
    RDFieldDefinition* getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const override;
    void refresh(CSTreeCtrl& tree) override { m_node.forceRefresh(tree); }

private:
    VSQLExpressionFieldsNode m_node;
};

} // namespace zentyr::ui
