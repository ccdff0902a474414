/*
 * Builds a root and one child whose item data is the formula itself, so getItemObject() needs no
 * lookup and casts the data back. buildRoot() must come first, because expandItem() and refresh()
 * do nothing until m_root is set.
 */
#include "ui/workshop-tree/VCurrentFormulaNode.h"

#include "fields/RDFormulaFieldDefinitionBase.h"
#include "framework/ResourceStrings.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

namespace zentyr::ui {

Status VCurrentFormulaNode::buildRoot(CSTreeCtrl& tree)
{
    m_root = tree.insertRootItem(loadString(WorkshopTreeText::currentFormula), WorkshopImage::folder, true, 0);
    return Status::ok;
}

std::wstring VCurrentFormulaNode::itemText() const
{
    // A text that was given wins even when it is empty, since only its presence is tested.
    if (m_replacementText)
        return *m_replacementText;
    if (m_formula.isFormulaFieldBase()) {
        std::wstring title = getFormulaKindDisplayName(static_cast<const RDFormulaFieldDefinitionBase&>(m_formula));
        if (!title.empty())
            return title;
    }
    return m_formula.getStoredName();
}

Status VCurrentFormulaNode::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item != m_root)
        return Status::ok;
    tree.insertChildItem(m_root, itemText(), WorkshopImage::unusedFormula, false, reinterpret_cast<LPARAM>(&m_formula));
    return Status::ok;
}

RDFieldDefinition* VCurrentFormulaNode::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    return item ? reinterpret_cast<RDFieldDefinition*>(tree.getItemData(item)) : nullptr;
}

void VCurrentFormulaNode::refresh(CSTreeCtrl& tree)
{
    if (!m_root)
        return;
    const TreeRedrawHold redraw(tree);
    const TreeNoticesHold notices(tree);
    // Without this the formula would be listed twice, because expandItem() adds a child on every
    // call for the root.
    if (HTREEITEM child = tree.getChildItem(m_root))
        tree.deleteItem(child);
    (void)expandItem(tree, m_root);
}

} // namespace zentyr::ui
