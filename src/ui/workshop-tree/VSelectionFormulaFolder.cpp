#include "ui/workshop-tree/VSelectionFormulaFolder.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

namespace zentyr::ui {
namespace {

constexpr FormulaKind selectionKinds[] = {FormulaKind::recordSelection, FormulaKind::groupSelection};

} // namespace

Status VSelectionFormulaFolder::buildRoot(CSTreeCtrl& tree)
{
    m_root = tree.insertRootItem(loadString(WorkshopTreeText::selectionFormulas), WorkshopImage::folder, true, 0);
    return Status::ok;
}

Status VSelectionFormulaFolder::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item != m_root)
        return Status::ok;
    // Opened again, the folder shows the report's formulas of now in place of those it listed before.
    deleteChildren(tree, m_root);
    for (const FormulaKind kind : selectionKinds) {
        RDFormulaFieldDefinition* formula = m_report.getSpecialFormula(kind);
        if (!formula)
            continue;
        const int image = formula->getText().empty() ? WorkshopImage::unusedFormula : WorkshopImage::usedFormula;
        tree.insertChildItem(m_root, getFormulaKindDisplayName(*formula), image, false,
                             reinterpret_cast<LPARAM>(static_cast<RDFieldDefinition*>(formula)));
    }
    return Status::ok;
}

RDFieldDefinition* VSelectionFormulaFolder::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    if (!item || item == m_root)
        return nullptr;
    auto* field = reinterpret_cast<RDFieldDefinition*>(tree.getItemData(item));
    // Only a formula that the report still holds.
    for (const FormulaKind kind : selectionKinds) {
        if (field && static_cast<RDFieldDefinition*>(m_report.getSpecialFormula(kind)) == field)
            return field;
    }
    return nullptr;
}

void VSelectionFormulaFolder::refresh(CSTreeCtrl& tree)
{
    if (!m_root)
        return;
    const TreeNoticesHold hold(tree);
    (void)expandItem(tree, m_root);
}

} // namespace zentyr::ui
