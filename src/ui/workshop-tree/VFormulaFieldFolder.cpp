/*
 * Lists the named formula fields below one root. collect takes a snapshot of names and use counts,
 * expandItem compares it with m_shown and rebuilds the items on a difference, and getItemObject
 * turns an item's number back into a name in m_shown. Items and m_shown must therefore change
 * together.
 */
#include "ui/workshop-tree/VFormulaFieldFolder.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

namespace zentyr::ui {

VFormulaFieldFolder::VFormulaFieldFolder(RDReportDocument& document) : m_fields(document.getFieldManager()) {}

std::vector<VFormulaFieldFolder::Entry> VFormulaFieldFolder::collect() const
{
    std::vector<Entry> entries;
    if (!m_fields)
        return entries;
    const std::size_t count = m_fields->getNumberOfFormulaFields(FormulaFilter::named);
    for (std::size_t index = 0; index < count; ++index) {
        if (const RDFormulaFieldDefinition* formula = m_fields->getNthFormulaField(index, FormulaFilter::named))
            entries.push_back({formula->getStoredName(), formula->getUseCount()});
    }
    return entries;
}

Status VFormulaFieldFolder::buildRoot(CSTreeCtrl& tree)
{
    m_root =
        tree.insertRootItem(loadString(WorkshopTreeText::formulaFields), WorkshopImage::folder, !collect().empty(), 0);
    return Status::ok;
}

Status VFormulaFieldFolder::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item != m_root)
        return Status::ok;
    // The lists compare in order, so a mere change of order also rebuilds. Equal lists still
    // rebuild when m_shown has entries but the root has no child.
    std::vector<Entry> now = collect();
    // The same names with the same uses: the items stay, and so does the selection.
    if (now == m_shown && (m_shown.empty() || tree.getChildItem(m_root)))
        return Status::ok;
    m_shown = std::move(now);
    {
        const TreeRedrawHold hold(tree);
        deleteChildren(tree, m_root);
        for (std::size_t index = 0; index < m_shown.size(); ++index) {
            const Entry& entry = m_shown[index];
            tree.insertChildItem(m_root, entry.name,
                                 entry.useCount > 0 ? WorkshopImage::usedFormula : WorkshopImage::unusedFormula, false,
                                 static_cast<LPARAM>(index + 1));
        }
        tree.setHasChildren(m_root, !m_shown.empty());
        // Sorting moves the items but not their data: for B, A in m_shown the data are 1 and 2,
        // and A, now first in the tree, still carries 2 and finds m_shown[1].
        tree.sortChildren(m_root);
    }
    InvalidateRect(tree.handle(), nullptr, TRUE);
    return Status::ok;
}

RDFieldDefinition* VFormulaFieldFolder::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    // A child's data is its entry's place from 1; the root's is 0.
    const LPARAM data = item ? tree.getItemData(item) : 0;
    if (data <= 0 || static_cast<std::size_t>(data) > m_shown.size() || !m_fields)
        return nullptr;
    // The field is looked up by name at each call, so the folder keeps no field pointers between
    // calls.
    return m_fields->findFormulaField(m_shown[static_cast<std::size_t>(data) - 1].name);
}

void VFormulaFieldFolder::refresh(CSTreeCtrl& tree)
{
    const TreeNoticesHold hold(tree);
    (void)expandItem(tree, m_root);
}

} // namespace zentyr::ui
