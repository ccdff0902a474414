/*
 * Builds the workshop tree's branch of report structure nodes with their formatting formulas, and
 * keeps the formula being edited visible there. Filling is lazy: buildRoot inserts just the root,
 * and the first expandItem or fillIfNeeded has m_builder add the nodes. showCurrent takes the
 * pending formula from m_existingFormula or m_newFormula, finds its owner's node through
 * formattedObject and findNodeOf, then adopts a node of the same name or adds one. refresh
 * rebuilds the branch and runs that step again. The kind in a node's RVReportTreeItemInfo tells
 * formulas from structure.
 */
#include "ui/workshop-tree/VFormattingFormulasBranch.h"

#include "fields/RDFormulaFieldDefinitionBase.h"
#include "framework/ResourceStrings.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/grid/RDGridRow.h"
#include "model/objects/RDReportObject.h"
#include "support/commands/RDObjectLocator.h"
#include "support/strings/Strings.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/workshop-tree/WorkshopTreeText.h"

namespace zentyr::ui {
namespace {

// Null in gives null out, so showCurrent needs one test for both no pending formula and a field of
// another class.
RDFormulaFieldDefinitionBase* asFormula(RDFieldDefinition* field)
{
    return dynamic_cast<RDFormulaFieldDefinitionBase*>(field);
}

} // namespace

VFormattingFormulasBranch::VFormattingFormulasBranch(RDReportDocument& document, CSTreeCtrl& tree,
                                                     CSObject* formatObject, CSObject* formatContainer)
    : m_document(document), m_builder(document, tree), m_formatObject(formatObject), m_formatContainer(formatContainer)
{
    m_builder.setImageBase(imageBase);
}

VFormattingFormulasBranch::~VFormattingFormulasBranch() = default;

Status VFormattingFormulasBranch::buildRoot(CSTreeCtrl& tree)
{
    // The root is marked as openable while nothing is below it yet, because its children come only
    // when the branch is first filled.
    m_root = tree.insertRootItem(loadString(WorkshopTreeText::formattingFormulas), WorkshopImage::folder, true, 0);
    m_filled = false;
    return Status::ok;
}

Status VFormattingFormulasBranch::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item != m_root || m_filled)
        return Status::ok;
    // Set before the fill, so a fill that fails is not tried again until buildRoot or refresh
    // clears the flag.
    m_filled = true;
    RETURN_IF_ERROR(m_builder.fill(m_root));
    if (m_formattedOnly)
        prune(tree, m_root);
    return Status::ok;
}

void VFormattingFormulasBranch::fillIfNeeded(CSTreeCtrl& tree)
{
    if (!m_filled)
        (void)expandItem(tree, m_root);
}

RDFieldDefinition* VFormattingFormulasBranch::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    const RVReportTreeItemInfo* info = isFormulaItem(tree, item) ? RVReportTreeBuilder::infoOf(tree, item) : nullptr;
    return info ? info->formula.get() : nullptr;
}

bool VFormattingFormulasBranch::isFormulaItem(const CSTreeCtrl& tree, HTREEITEM item) const
{
    if (!item || item == m_root)
        return false;
    const RVReportTreeItemInfo* info = RVReportTreeBuilder::infoOf(tree, item);
    return info && info->kind == ReportTreeItemKind::formattingFormula;
}

void VFormattingFormulasBranch::refresh(CSTreeCtrl& tree)
{
    if (!m_root)
        return;
    std::vector<std::wstring> expanded;
    // Open items are remembered as strings, since handles do not outlive the items that the
    // rebuild replaces.
    tree.saveExpandedState(expanded);
    {
        const TreeRedrawHold redraw(tree);
        const TreeNoticesHold notices(tree);
        m_builder.rebuild();
        // Without this, fillIfNeeded would take the branch as filled and do nothing, and the
        // formatted-only pruning in expandItem would be skipped as well.
        m_filled = false;
        fillIfNeeded(tree);
        (void)showCurrent(tree);
    }
    tree.restoreExpandedState(expanded);
}

HTREEITEM VFormattingFormulasBranch::findNodeOf(const CSTreeCtrl& tree, const CSObject* object) const
{
    // Depth first below the root; formulas are stepped over.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM child = tree.getChildItem(m_root); child; child = tree.getNextSiblingItem(child))
        pending.push_back(child);
    // The stack is popped from the back, so siblings go on in reverse to be visited in display
    // order: children A, B, C are stored as C, B, A, and A is popped first, then A's own children
    // before B.
    std::ranges::reverse(pending);
    while (!pending.empty()) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        const RVReportTreeItemInfo* info = RVReportTreeBuilder::infoOf(tree, item);
        if (!info || info->kind == ReportTreeItemKind::formattingFormula)
            continue;
        if (info->object == object)
            return item;
        std::vector<HTREEITEM> children;
        for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

CSObject* VFormattingFormulasBranch::formattedObject(const RDFormulaFieldDefinitionBase& formula) const
{
    // What the caller named wins over the formula's owner, and m_formatObject wins over
    // m_formatContainer.
    CSObject* named = m_formatObject ? m_formatObject : m_formatContainer;
    // An area of one section has no node: its formulas hang under its section.
    if (const auto* area = dynamic_cast<const RDArea*>(named); area && area->getSectionCount() == 1)
        return area->sections().front().get();
    if (named)
        return named;
    // A field inside a cross-tab is shown under its cross-tab.
    CSObject* owner = formula.getOwningObject();
    if (const auto* object = dynamic_cast<const RDReportObject*>(owner); object && object->isFieldInCrossTab()) {
        if (RDReportObject* container = object->getContainerRef() ? object->getContainerRef()->getHolder() : nullptr)
            return container;
    }
    return owner;
}

HTREEITEM VFormattingFormulasBranch::showCurrent(CSTreeCtrl& tree)
{
    RDFieldDefinition* pending = m_existingFormula ? m_existingFormula.get() : m_newFormula.get();
    RDFormulaFieldDefinitionBase* formula = asFormula(pending);
    if (!formula || !m_root)
        return nullptr;
    fillIfNeeded(tree);
    const HTREEITEM node = findNodeOf(tree, formattedObject(*formula));
    if (!node)
        return nullptr;
    const std::wstring text = RVFormattingFormulaTree::formulaText(*formula);
    for (HTREEITEM child = tree.getChildItem(node); child; child = tree.getNextSiblingItem(child)) {
        RVReportTreeItemInfo* info = RVReportTreeBuilder::infoOf(tree, child);
        // Names are compared without regard to case, so a pending "Font_Color" takes over a node
        // stored as "font_color", even if the two are different formula objects.
        if (info && info->kind == ReportTreeItemKind::formattingFormula && info->formula.get() &&
            compareStringsNoCase(info->formula.get()->getStoredName(), formula->getStoredName()) == 0) {
            // The node stands for the formula being edited from now on.
            info->formula.reset(formula);
            info->object = formula;
            m_existingFormula.reset(formula);
            m_newFormula.reset();
            return child;
        }
    }
    // No node has this name, so the formula counts as new from here and gets a node of its own.
    // After a refresh, showCurrent adds it again if the rebuilt nodes still lack it.
    m_existingFormula.reset();
    m_newFormula.reset(formula);
    tree.expandItem(m_root, true);
    tree.expandItem(node, true);
    // A formula of an object inside a cross-tab says where the object stands, and comes last; any other goes before
    // the owner's objects.
    const std::wstring caption = getFormulaCaption(*formula);
    const HTREEITEM added = m_builder.addFormulaNode(node, *formula, caption.empty());
    if (added && !caption.empty())
        tree.setItemText(added, caption);
    return added;
}

// An empty result tells showCurrent to leave the node's text as the builder made it. That is the
// outcome for an owner that is no report object, an object outside a cross-tab, a grid without a
// definition and an object that cannot be located.
std::wstring VFormattingFormulasBranch::getFormulaCaption(const RDFormulaFieldDefinitionBase& formula)
{
    const auto* object = dynamic_cast<const RDReportObject*>(formula.getOwningObject());
    const auto* grid = object ? dynamic_cast<const RDGridObject*>(object->getContainingObject()) : nullptr;
    if (!grid || !grid->isCrossTab() || !grid->getDefinition())
        return {};
    std::wstring caption = formula.getStoredName() + L" (";
    if (object->isText())
        return caption + loadString(WorkshopTreeText::crossTabText) + L")";
    RDObjectLocator place;
    if (!grid->locateObject(*object, place))
        return {};
    const RDGridObjectDefinition& definition = *grid->getDefinition();
    // The lambdas put off getRow and getColumn until the index has been checked against the
    // counts, since a place may lie past the last row or column.
    const auto rowName = [&] { return definition.getRow(place.row)->getAlias(); };
    const auto columnName = [&] { return definition.getColumn(place.column)->getAlias(); };
    // With 3 rows and 2 columns, row 1 and column 4 set inRow alone, so the caption names just the
    // row; row 3 and column 2 are both past the end and give an empty caption.
    const bool inRow = place.row < definition.getRowCount();
    const bool inColumn = place.column < definition.getColumnCount();
    caption += loadString(WorkshopTreeText::crossTabField) + L" - ";
    if (inRow && inColumn)
        caption += loadString(WorkshopTreeText::crossTabRow) + L": " + rowName() + L" " +
                   loadString(WorkshopTreeText::crossTabColumn) + L": " + columnName();
    else if (inRow)
        caption += loadString(WorkshopTreeText::crossTabRow) + L": " + rowName();
    else if (inColumn)
        caption += loadString(WorkshopTreeText::crossTabColumn) + L": " + columnName();
    else
        return {};
    return caption + L")";
}

bool VFormattingFormulasBranch::showFormula(RDFieldDefinition& formula, CSTreeCtrl& tree)
{
    // Makes this the pending formula that showCurrent reads; the slot for a new formula is cleared
    // so that just one is pending.
    m_existingFormula.reset(&formula);
    m_newFormula.reset();
    const HTREEITEM item = showCurrent(tree);
    if (!item)
        return false;
    tree.ensureVisible(item);
    tree.selectItem(item, true);
    return true;
}

void VFormattingFormulasBranch::prune(CSTreeCtrl& tree, HTREEITEM parent)
{
    for (HTREEITEM child = tree.getChildItem(parent); child;) {
        // The next sibling is read first, because a deleted child can no longer be asked for it.
        const HTREEITEM next = tree.getNextSiblingItem(child);
        const RVReportTreeItemInfo* info = RVReportTreeBuilder::infoOf(tree, child);
        if (info && (info->kind == ReportTreeItemKind::area || info->kind == ReportTreeItemKind::section)) {
            // Areas and sections are searched but not deleted, so one may be left with nothing
            // below it.
            prune(tree, child);
        } else if (info && info->kind == ReportTreeItemKind::reportObject) {
            // An object stays if a formula stands directly below it; formulas deeper down are not
            // looked for.
            bool hasFormula = false;
            for (HTREEITEM below = tree.getChildItem(child); below && !hasFormula;
                 below = tree.getNextSiblingItem(below))
                hasFormula = isFormulaItem(tree, below);
            if (!hasFormula)
                tree.deleteItem(child);
        }
        child = next;
    }
}

// Switching on only removes nodes, so the present tree is pruned in place; an unfilled branch has
// nothing to prune yet and is pruned by expandItem when it fills. Switching off needs a rebuild,
// because the deleted nodes have to be made again.
void VFormattingFormulasBranch::setFormattedOnly(CSTreeCtrl& tree, bool formattedOnly)
{
    m_formattedOnly = formattedOnly;
    if (formattedOnly) {
        const TreeRedrawHold hold(tree);
        prune(tree, m_root);
    } else {
        refresh(tree);
    }
}

} // namespace zentyr::ui
