/*
 * Runs a report's formula tree by handing each item to one of its folders: the item is traced up
 * to its root, the root's text is matched to a category, and the category picks the folder.
 * Changes take a second path: markDirty sets a flag, and a later refreshDirty refreshes the
 * flagged folders, reopens what was open and selects an item again. Places in the tree are
 * remembered as texts from the root down, not as handles, since a refresh may replace items. The
 * formatting folder exists only after addRootItems has reached it, and the current-formula folder
 * only after showCurrentFormula.
 */
#include "ui/workshop-tree/VFormulaWorkshopTree.h"

#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "formula/text/RDCustomFunctionRepository.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "ui/workshop-tree/FormattingFolderExclusion.h"
#include "ui/workshop-tree/TreeHolds.h"
#include "ui/workshop-tree/VAlertFormulaFolder.h"
#include "ui/workshop-tree/VCurrentFormulaNode.h"
#include "ui/workshop-tree/VCustomFunctionsFolder.h"
#include "ui/workshop/VFormulaEditorRequest.h"
#include "ui/workshop-tree/VFormulaErrorFolder.h"
#include "ui/workshop-tree/VFormattingFormulasBranch.h"
#include "ui/workshop-tree/VFormulaFieldFolder.h"
#include "ui/workshop-tree/VSQLExpressionFolder.h"
#include "ui/workshop-tree/VSelectionFormulaFolder.h"
#include "ui/workshop-tree/WorkshopTreeIds.h"
#include "ui/workshop-tree/WorkshopTreeText.h"
#include "ui/workshop/WorkshopMessages.h"

#include <algorithm>
#include <utility>

namespace zentyr::ui {
namespace {

using Category = WorkshopCategory;

/// A formula kind past those that this system makes, which a later file may hold; it is shown as the current formula.
constexpr std::int32_t unknownCurrentFormulaKind = 14;

/// The roots' texts, loaded once.
struct RootTexts
{
    std::wstring repositoryCustomFunctions = loadString(WorkshopText::repositoryCustomFunctions);
    std::wstring reportCustomFunctions = loadString(WorkshopText::reportCustomFunctions);
    std::wstring formulaFields = loadString(WorkshopTreeText::formulaFields);
    std::wstring sqlExpressions = loadString(WorkshopText::sqlExpressionFields);
    std::wstring selectionFormulas = loadString(WorkshopTreeText::selectionFormulas);
    std::wstring formattingFormulas = loadString(WorkshopTreeText::formattingFormulas);
    std::wstring currentFormula = loadString(WorkshopTreeText::currentFormula);
    std::wstring alertingFormulas = loadString(WorkshopTreeText::alertingFormulas);
    std::wstring errorPrefix = loadString(WorkshopTreeText::errorPrefix);
};

// The texts are read at the first call and kept until the program ends, so the many category
// lookups load nothing again.
const RootTexts& rootTexts()
{
    static const RootTexts texts;
    return texts;
}

// The tests run in order and the first match wins. A text that equals no root's text and does not
// begin with the error prefix gives none, so a root inserted with any other text reaches no
// folder: folderOf answers null and expandItem returns notSupported.
Category categoryOfRootText(const std::wstring& text)
{
    const RootTexts& roots = rootTexts();
    const auto is = [&](const std::wstring& root) { return compareStrings(text, root) == 0; };
    if (is(roots.reportCustomFunctions))
        return Category::reportCustomFunctions;
    if (is(roots.repositoryCustomFunctions))
        return Category::repositoryCustomFunctions;
    if (is(roots.formulaFields))
        return Category::formulaFields;
    if (is(roots.sqlExpressions))
        return Category::sqlExpressions;
    if (is(roots.formattingFormulas))
        return Category::formattingFormulas;
    if (is(roots.alertingFormulas))
        return Category::alertingFormulas;
    // The error root carries the message after its prefix.
    if (startsWith(text, roots.errorPrefix, Case::match))
        return Category::error;
    if (is(roots.selectionFormulas))
        return Category::selectionFormulas;
    if (is(roots.currentFormula))
        return Category::currentFormula;
    return Category::none;
}

} // namespace

// m_ownRepository is declared before m_repository and so is built first, which lets the reference
// bind to it when the caller passes no repository. A repository that is passed in stays the
// caller's and must outlive this object, as must the document and the request, which are held by
// reference.
VFormulaWorkshopTree::VFormulaWorkshopTree(RDReportDocument& document, VFormulaEditorRequest& request,
                                           FLCustomFunctionRepository* repository)
    : m_document(document),
      m_request(request),
      m_ownRepository(repository
                          ? nullptr
                          : std::make_unique<RDCustomFunctionRepository>(
                                document.getReportDefinition() ? document.getReportDefinition()->getDatabaseDefinition()
                                                               : nullptr)),
      m_repository(repository ? *repository : *m_ownRepository)
{
    RDReportDefinition& report = *document.getReportDefinition();
    // The error that the request names, else the one that the thread is showing.
    m_selection = std::make_unique<VSelectionFormulaFolder>(report);
    m_error = std::make_unique<VFormulaErrorFolder>(request.errorInfo ? request.errorInfo : getCurrentError());
    m_customFunctions = std::make_unique<VCustomFunctionsFolder>(report, m_repository);
    m_formulaFields = std::make_unique<VFormulaFieldFolder>(document);
    // The second argument hides the folder, and it is true just when the request itself carries an
    // error; one taken from getCurrentError does not hide it.
    m_sqlExpressions = std::make_unique<VSQLExpressionFolder>(report, static_cast<bool>(request.errorInfo));
    m_alerts = std::make_unique<VAlertFormulaFolder>(request);
}

// Defined here, where the folder types that the header only declares are complete, as unique_ptr
// needs in order to delete them.
VFormulaWorkshopTree::~VFormulaWorkshopTree() = default;

void VFormulaWorkshopTree::attachImages(CSTreeCtrl& tree)
{
    tree.setNormalImages();
    // The list is loaded once and kept in m_images, because a tree view does not own the normal
    // image list it is given. White pixels become transparent. When loading fails the handle stays
    // null, the tree gets no list from here, and the next call tries again.
    if (!m_images) {
        m_images.reset(ImageList_LoadImageW(resourceModule(), MAKEINTRESOURCEW(workshopImagesPicture),
                                            workshopImageSize, workshopImagesGrowBy, RGB(255, 255, 255), IMAGE_BITMAP,
                                            LR_CREATEDIBSECTION));
    }
    if (m_images)
        TreeView_SetImageList(tree.handle(), m_images.get(), TVSIL_NORMAL);
    tree.loadStateImages(workshopStatePicture, workshopStateImageWidth, workshopStateImagesGrowBy, RGB(255, 255, 255));
}

Status VFormulaWorkshopTree::buildRoot(CSTreeCtrl& tree)
{
    // The hold lasts until the method returns, so it covers the InvalidateRect call and also ends
    // when addRootItems fails halfway.
    const TreeRedrawHold hold(tree);
    attachImages(tree);
    const Status status = addRootItems(tree);
    InvalidateRect(tree.handle(), nullptr, TRUE);
    return status;
}

Status VFormulaWorkshopTree::addRootItems(CSTreeCtrl& tree)
{
    // This root depends on the request alone: m_error may hold the thread's current error, yet
    // without errorInfo no root is built for it.
    if (m_request.errorInfo)
        RETURN_IF_ERROR(m_error->buildRoot(tree));
    for (VWorkshopTreeFolder* folder : std::initializer_list<VWorkshopTreeFolder*>{
             m_customFunctions.get(), m_formulaFields.get(), m_sqlExpressions.get(), m_selection.get()}) {
        if (folder)
            RETURN_IF_ERROR(folder->buildRoot(tree));
    }
    // This branch needs the tree control, which the constructor does not have, so it is made at
    // the first build and kept for later ones. A failing step returns at once, and the roots
    // inserted before it are not taken out here.
    if (!m_formatting)
        m_formatting = std::make_unique<VFormattingFormulasBranch>(m_document, tree, m_request.formatObject,
                                                                   m_request.formatContainer);
    RETURN_IF_ERROR(m_formatting->buildRoot(tree));
    if (m_current)
        RETURN_IF_ERROR(m_current->buildRoot(tree));
    return m_alerts->buildRoot(tree);
}

// Gives null for none, for formattingFormulas before the roots are first built and for
// currentFormula before showCurrentFormula has run, so callers must check the result.
VWorkshopTreeFolder* VFormulaWorkshopTree::folderOf(Category category) const
{
    switch (category) {
    case Category::repositoryCustomFunctions:
    case Category::reportCustomFunctions: return m_customFunctions.get();
    case Category::formulaFields: return m_formulaFields.get();
    case Category::sqlExpressions: return m_sqlExpressions.get();
    case Category::selectionFormulas: return m_selection.get();
    case Category::formattingFormulas: return m_formatting.get();
    case Category::currentFormula: return m_current.get();
    case Category::alertingFormulas: return m_alerts.get();
    case Category::error: return m_error.get();
    case Category::none: break;
    }
    return nullptr;
}

Status VFormulaWorkshopTree::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    VWorkshopTreeFolder* folder = folderOf(getItemCategory(tree, item));
    return folder ? folder->expandItem(tree, item) : Status::notSupported;
}

RDFieldDefinition* VFormulaWorkshopTree::getItemObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    const VWorkshopTreeFolder* folder = folderOf(getItemCategory(tree, item));
    return folder ? folder->getItemObject(tree, item) : nullptr;
}

WorkshopCategory VFormulaWorkshopTree::getItemCategory(const CSTreeCtrl& tree, HTREEITEM item) const
{
    if (!item)
        return Category::none;
    HTREEITEM root = item;
    // Climbs until an item has no parent, so only the root's text counts: a formula that happens
    // to be named like a root is still judged by the folder it lies in.
    while (HTREEITEM parent = tree.getParentItem(root))
        root = parent;
    return categoryOfRootText(tree.getItemText(root));
}

WorkshopCategory VFormulaWorkshopTree::getFieldCategory(const RDFieldDefinition* field)
{
    if (!field)
        return Category::none;
    if (field->isSQLExpressionField())
        return Category::sqlExpressions;
    // A field cannot tell the two custom function categories apart here, so the answer is the
    // report's one, never the repository's.
    if (field->isCustomFunctionField())
        return Category::reportCustomFunctions;
    // This test must come before the switch: the static_cast below checks nothing itself and is
    // valid only for a formula field.
    if (!field->isFormulaField())
        return Category::none;
    // Kinds without a folder of their own, such as groupName, go to currentFormula. A number
    // outside the listed kinds leaves the switch: 14 gives currentFormula as well, and any other
    // gives none.
    switch (static_cast<const RDFormulaFieldDefinitionBase*>(field)->getKind()) {
    case FormulaKind::named: return Category::formulaFields;
    case FormulaKind::recordSelection:
    case FormulaKind::groupSelection:
    case FormulaKind::viewTimeSelection: return Category::selectionFormulas;
    case FormulaKind::formatting: return Category::formattingFormulas;
    case FormulaKind::alertCondition:
    case FormulaKind::alertMessage: return Category::alertingFormulas;
    case FormulaKind::recordSearch:
    case FormulaKind::groupSearch:
    case FormulaKind::order:
    case FormulaKind::reserved:
    case FormulaKind::runningTotalCondition:
    case FormulaKind::groupName:
    case FormulaKind::customFunction: return Category::currentFormula;
    }
    // A kind that a later file holds and this system does not know.
    return static_cast<std::int32_t>(static_cast<const RDFormulaFieldDefinitionBase*>(field)->getKind()) ==
                   unknownCurrentFormulaKind
               ? Category::currentFormula
               : Category::none;
}

HTREEITEM VFormulaWorkshopTree::findRootOfCategory(const CSTreeCtrl& tree, Category category) const
{
    // Only top-level items are visited, and the first match from the top is returned; null means
    // that the category has no root at present.
    for (HTREEITEM root = tree.getRootItem(); root; root = tree.getNextSiblingItem(root)) {
        if (categoryOfRootText(tree.getItemText(root)) == category)
            return root;
    }
    return nullptr;
}

bool VFormulaWorkshopTree::isEditableItem(const CSTreeCtrl& tree, HTREEITEM item) const
{
    if (!item)
        return false;
    const LPARAM data = tree.getItemData(item);
    const bool isRoot = !tree.getParentItem(item);
    // Three rules apply. Custom function and error items count when they carry item data, so one
    // with data 0 does not. In the next four categories everything below the root counts.
    // Formatting and alerting formulas leave the answer to their folders, which know their formula
    // items from the rest.
    switch (getItemCategory(tree, item)) {
    case Category::repositoryCustomFunctions:
    case Category::reportCustomFunctions:
    case Category::error: return data != 0;
    case Category::formulaFields:
    case Category::sqlExpressions:
    case Category::selectionFormulas:
    case Category::currentFormula: return !isRoot;
    case Category::formattingFormulas: return m_formatting && m_formatting->isFormulaItem(tree, item);
    case Category::alertingFormulas: return m_alerts->isFormulaItem(tree, item);
    case Category::none: break;
    }
    return false;
}

bool VFormulaWorkshopTree::isCustomFunctionItem(const CSTreeCtrl& tree, HTREEITEM item) const
{
    const Category category = getItemCategory(tree, item);
    // The category test comes first and is none for a null item, so getItemData is not called with
    // one.
    return (category == Category::repositoryCustomFunctions || category == Category::reportCustomFunctions) &&
           tree.getItemData(item) != 0;
}

bool VFormulaWorkshopTree::getErrorRange(const CSTreeCtrl& tree, HTREEITEM item, std::uint32_t& start,
                                         std::uint32_t& end) const
{
    // For an item outside the error folder, start and end are left untouched; callers must look at
    // the result before using them.
    if (getItemCategory(tree, item) != Category::error)
        return false;
    return m_error->getErrorRange(tree, item, start, end);
}

VFormulaWorkshopTree::DirtyGroup VFormulaWorkshopTree::groupOf(Category category)
{
    // Both custom function categories share one flag, because one folder serves both: marking the
    // report's makes isDirty true for the repository's too. The value count stands for "no group".
    // It is 8, one past the last slot of m_dirty, so it must be ruled out before indexing, as
    // markDirty and isDirty do.
    switch (category) {
    case Category::repositoryCustomFunctions:
    case Category::reportCustomFunctions: return DirtyGroup::customFunctions;
    case Category::formulaFields: return DirtyGroup::formulaFields;
    case Category::sqlExpressions: return DirtyGroup::sqlExpressions;
    case Category::selectionFormulas: return DirtyGroup::selectionFormulas;
    case Category::alertingFormulas: return DirtyGroup::alertingFormulas;
    case Category::error: return DirtyGroup::error;
    case Category::formattingFormulas: return DirtyGroup::formattingFormulas;
    case Category::currentFormula: return DirtyGroup::currentFormula;
    case Category::none: break;
    }
    return DirtyGroup::count;
}

void VFormulaWorkshopTree::markDirty(Category category)
{
    const DirtyGroup group = groupOf(category);
    if (group != DirtyGroup::count)
        m_dirty[static_cast<std::size_t>(group)] = true;
}

bool VFormulaWorkshopTree::isDirty(Category category) const
{
    const DirtyGroup group = groupOf(category);
    return group != DirtyGroup::count && m_dirty[static_cast<std::size_t>(group)];
}

void VFormulaWorkshopTree::refreshAll(CSTreeCtrl& tree, bool reAdd)
{
    // Goes by the folders, not by the dirty flags, and leaves those flags as they are. Unlike
    // refreshDirty it neither saves the open items nor selects one afterwards.
    if (m_customFunctions)
        m_customFunctions->reload(tree, reAdd);
    for (VWorkshopTreeFolder* folder : std::initializer_list<VWorkshopTreeFolder*>{
             m_formulaFields.get(), m_sqlExpressions.get(), m_formatting.get(), m_current.get(), m_alerts.get()}) {
        if (folder)
            folder->refresh(tree);
    }
}

void VFormulaWorkshopTree::refreshDirty(CSTreeCtrl& tree, const std::vector<std::wstring>& path, bool errorOnly)
{
    if (std::ranges::none_of(m_dirty, std::identity()))
        return;
    std::vector<std::wstring> expanded;
    // Must be taken before the first folder is refreshed, while the open items are still in the
    // tree.
    tree.saveExpandedState(expanded);
    const auto dirty = [&](DirtyGroup group) { return m_dirty[static_cast<std::size_t>(group)]; };
    if (errorOnly) {
        if (dirty(DirtyGroup::error))
            m_error->refresh(tree);
    } else {
        if (m_customFunctions && dirty(DirtyGroup::customFunctions))
            m_customFunctions->reload(tree, false);
        const std::pair<DirtyGroup, VWorkshopTreeFolder*> folders[] = {
            {DirtyGroup::formulaFields, m_formulaFields.get()}, {DirtyGroup::sqlExpressions, m_sqlExpressions.get()},
            {DirtyGroup::selectionFormulas, m_selection.get()}, {DirtyGroup::formattingFormulas, m_formatting.get()},
            {DirtyGroup::currentFormula, m_current.get()},      {DirtyGroup::alertingFormulas, m_alerts.get()},
        };
        for (const auto& [group, folder] : folders) {
            if (folder && dirty(group))
                folder->refresh(tree);
        }
    }
    // Every flag is cleared, whichever branch ran, so a second call does nothing until markDirty
    // is called again.
    m_dirty.fill(false);
    // Open items come back before the path is looked up, because findItemByPath sees only items
    // that are already in the tree. If the path's formula is gone, the deepest item still found is
    // selected, such as its folder; an empty path leaves the selection alone.
    tree.restoreExpandedState(expanded);
    if (HTREEITEM item = findItemByPath(tree, path))
        tree.selectItem(item, true);
}

std::vector<std::wstring> VFormulaWorkshopTree::getItemPath(const CSTreeCtrl& tree, HTREEITEM item) const
{
    std::vector<std::wstring> path;
    // Collected from the item upwards, then reversed so that the root comes first, the order
    // findItemByPath expects. A null item gives an empty path.
    for (HTREEITEM step = item; step; step = tree.getParentItem(step))
        path.push_back(tree.getItemText(step));
    std::ranges::reverse(path);
    return path;
}

HTREEITEM VFormulaWorkshopTree::findItemByPath(const CSTreeCtrl& tree, const std::vector<std::wstring>& path) const
{
    HTREEITEM found = nullptr;
    HTREEITEM sibling = tree.getRootItem();
    // With the path F, old, A, where F is a root without a child "old", F is found, "old" runs out
    // of siblings, and A is then sought among the roots. If no root is called A, the result is F.
    // Among siblings with equal texts the first one wins.
    for (const std::wstring& text : path) {
        while (sibling && compareStrings(tree.getItemText(sibling), text) != 0)
            sibling = tree.getNextSiblingItem(sibling);
        if (sibling) {
            found = sibling;
            sibling = tree.getChildItem(sibling);
        } else {
            // A text that this level lacks is passed over, and the next is looked for from the top again.
            sibling = tree.getRootItem();
        }
    }
    return found;
}

bool VFormulaWorkshopTree::showField(RDFieldDefinition& field, CSTreeCtrl& tree)
{
    switch (getFieldCategory(&field)) {
    case Category::currentFormula: showCurrentFormula(field, tree); return true;
    case Category::formattingFormulas: {
        // Either condition sends the formula straight to the current-formula folder without asking
        // the formatting branch. Otherwise showFormula is tried first, and the current-formula
        // folder is the fallback when it returns false.
        const bool excluded = m_request.skipFormattingFolder || isExcludedFromFormattingFolder(m_request.formulaOwner);
        if (!excluded && m_formatting && m_formatting->showFormula(field, tree))
            return true;
        showCurrentFormula(field, tree);
        return true;
    }
    case Category::alertingFormulas:
        // An alerting formula that its folder cannot select is still shown, under the current
        // formula.
        if (!m_alerts->selectAlertFormula(field, tree))
            showCurrentFormula(field, tree);
        return true;
    default: return false;
    }
}

void VFormulaWorkshopTree::showCurrentFormula(RDFieldDefinition& field, CSTreeCtrl& tree)
{
    // Each call makes a new node for the given field and drops the previous node object.
    m_current = std::make_unique<VCurrentFormulaNode>(field);
    // The folder stands where the roots' order puts it: before the alerting formulas, the last root.
    if (const HTREEITEM alerts = findRootOfCategory(tree, Category::alertingFormulas)) {
        // With formatting formulas just above the alerts, the new root goes after formatting
        // formulas. When the alerts root is the very first, there is no sibling to follow and
        // TVI_FIRST puts the new root at the top. The position must be set before buildRoot
        // inserts the root.
        const HTREEITEM before = tree.getPrevSiblingItem(alerts);
        m_current->setInsertAfter(before ? before : TVI_FIRST);
    }
    // A failure here or in expandItem ends the method without a report to the caller; showField
    // returns true all the same.
    if (failed(m_current->buildRoot(tree)))
        return;
    const HTREEITEM root = findRootOfCategory(tree, Category::currentFormula);
    if (!root)
        return;
    // The root is filled here explicitly, so that its child can be looked up and selected right
    // after.
    if (failed(m_current->expandItem(tree, root)))
        return;
    if (HTREEITEM child = tree.getChildItem(root))
        tree.selectItem(child, true);
}

} // namespace zentyr::ui
