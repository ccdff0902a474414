/*
 * Finds the SQL expression field behind a tree item by asking the folder's node.
 */
#include "ui/workshop-tree/VSQLExpressionFolder.h"

#include "fields/kinds/RDSQLExpressionFieldDefinition.h"

namespace zentyr::ui {

RDFieldDefinition* VSQLExpressionFolder::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    return m_node.findField(tree, item);
}

} // namespace zentyr::ui
