/*
 * Fills the folder of selection formulas and maps its items back to formulas. buildRoot inserts
 * the root, expandItem compares the formulas' present state with what was last shown and rebuilds
 * the children only on a difference, and refresh runs the same comparison. The formula pointer in
 * each item's data links tree and report.
 */
#include "ui/workshop-tree/VSelectionFormulaFolder.h"

#include "database/DBDatabaseDefinition.h"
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
    // Cleared first, so that without tables m_root stays null and refresh does nothing.
    m_root = nullptr;
    m_shown.clear();
    // Records are selected from tables: a report without one has no folder of them.
    const DBDatabaseDefinition* database = m_report.getDatabaseDefinition();
    if (!database || database->getTableCount() == 0)
        return Status::ok;
    m_root = tree.insertRootItem(loadString(WorkshopTreeText::selectionFormulas), WorkshopImage::folder, true, 0);
    return Status::ok;
}

Status VSelectionFormulaFolder::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item != m_root)
        return Status::ok;
    std::vector<Shown> now;
    for (const FormulaKind kind : selectionKinds) {
        RDFormulaFieldDefinition* formula = m_report.getSpecialFormula(kind);
        if (!formula)
            continue;
        // The use count is compared though not displayed, so a changed count alone rebuilds the
        // items.
        now.push_back({getFormulaKindDisplayName(*formula), formula->getUseCount(), !formula->getText().empty(),
                       static_cast<RDFieldDefinition*>(formula)});
    }
    // Opened again with nothing changed, the items stay as they are, and with them the selection among them.
    if (now == m_shown && tree.getChildCount(m_root) == m_shown.size())
        return Status::ok;
    m_shown = std::move(now);
    deleteChildren(tree, m_root);
    for (const Shown& shown : m_shown) {
        const int image = shown.written ? WorkshopImage::usedFormula : WorkshopImage::unusedFormula;
        // The data must be an RDFieldDefinition pointer, because getItemObject casts it back to
        // exactly that type.
        tree.insertChildItem(m_root, shown.text, image, false, reinterpret_cast<LPARAM>(shown.formula));
    }
    tree.sortChildren(m_root);
    InvalidateRect(tree.handle(), nullptr, TRUE);
    return Status::ok;
}

RDFieldDefinition* VSelectionFormulaFolder::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    if (!item || item == m_root)
        return nullptr;
    auto* field = reinterpret_cast<RDFieldDefinition*>(tree.getItemData(item));
    // Only a formula that the report still holds.
    for (const FormulaKind kind : selectionKinds) {
        // The stored pointer is only compared, never followed, so one whose formula has been
        // deleted does no harm and gives null.
        if (field && static_cast<RDFieldDefinition*>(m_report.getSpecialFormula(kind)) == field)
            return field;
    }
    return nullptr;
}

void VSelectionFormulaFolder::refresh(CSTreeCtrl& tree)
{
    if (!m_root)
        return;
    // Lasts to the end of the method, covering the deletions and insertions that expandItem may
    // make.
    const TreeNoticesHold hold(tree);
    (void)expandItem(tree, m_root);
}

} // namespace zentyr::ui
