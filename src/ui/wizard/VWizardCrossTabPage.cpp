/*
 * Edits a cross-tab's row groups, column groups and summaries in the working lists of m_lists,
 * which are loaded from the wizard's choices on activation and written back by storeChoices.
 * Adding, removing, moving and dropping change a list first and then rebuild its tree. A group
 * tree is a chain in which each group is the child of the one before, so an item's depth is its
 * list index; summaries are siblings and go by position. m_filling is set while the page writes
 * its own controls and keeps their notifications from being taken for the user's.
 */
#include "ui/wizard/VWizardCrossTabPage.h"

#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/group-expert/VFindFieldNameDialog.h"
#include "ui/summary-dialogs/SummaryOperations.h"
#include "ui/wizard/SummaryControls.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr unsigned crossTabHeaderPicture = 19324;

/// The texts of a group's conditions stand in a row of the string table: the dates' periods, then the times', then
/// the booleans' changes.
constexpr unsigned firstDatePeriod = 20500;
constexpr unsigned datePeriods = 8;
// Must directly follow the dates' row: 20500 + 8 = 20508. A dateTime field shows both rows as one
// run of 8 + 4 = 12 texts, 20500 to 20511.
constexpr unsigned firstTimePeriod = 20508;
constexpr unsigned timePeriods = 4;
constexpr unsigned firstBooleanChange = 20512;
constexpr unsigned booleanChanges = 7;

/// The first text and the count of the conditions of a value type; none for a type grouped on every change.
std::pair<unsigned, unsigned> conditionTexts(ValueType type)
{
    switch (type) {
    case ValueType::boolean: return {firstBooleanChange, booleanChanges};
    case ValueType::date: return {firstDatePeriod, datePeriods};
    case ValueType::time: return {firstTimePeriod, timePeriods};
    case ValueType::dateTime: return {firstDatePeriod, datePeriods + timePeriods};
    default: return {0, 0};
    }
}

using Lists = CrossTabLists;

std::wstring fieldName(const RDFieldDefinition* field)
{
    return field ? field->getName() : std::wstring();
}

constexpr int groupTrees[] = {crossTabRowsTree, crossTabColumnsTree};

// The ids that belong to one group tree, so that rows and columns share the same code and differ
// only in the record that controlsOf looks up.
struct TreeControls
{
    int tree, add, remove, up, down, condition;
};
constexpr TreeControls rowControls{crossTabRowsTree,    crossTabAddRowButton,  crossTabRemoveRowButton,
                                   crossTabRowUpButton, crossTabRowDownButton, crossTabRowConditionCombo};
constexpr TreeControls columnControls{crossTabColumnsTree,    crossTabAddColumnButton,  crossTabRemoveColumnButton,
                                      crossTabColumnUpButton, crossTabColumnDownButton, crossTabColumnConditionCombo};

const TreeControls& controlsOf(int tree)
{
    return tree == crossTabRowsTree ? rowControls : columnControls;
}

/// The depth of the item below the tree's root.
int depthOf(HWND tree, HTREEITEM item)
{
    // No item gives -1, which as a list index means none. A root item gives 0 and each parent
    // above adds 1, so the third group of the chain gives 2.
    if (!item)
        return -1;
    int depth = 0;
    for (HTREEITEM parent = TreeView_GetParent(tree, item); parent; parent = TreeView_GetParent(tree, parent))
        ++depth;
    return depth;
}

// Takes the text by value because the item structure wants a writable buffer. The returned handle
// serves as the parent of the next group in refillGroupTree.
HTREEITEM insertItem(HWND tree, HTREEITEM parent, std::wstring text)
{
    TVINSERTSTRUCTW insert{.hParent = parent, .hInsertAfter = TVI_LAST};
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text.data();
    return TreeView_InsertItem(tree, &insert);
}

} // namespace

// Needs a sheet with a document and a report definition: both pointers are dereferenced for
// m_builder before the body runs.
VWizardCrossTabPage::VWizardCrossTabPage(VWizardSheet& sheet)
    : VWizardChoicePage(&sheet, wizardCrossTabPageTemplate, idOf(crossTabHeaderTitle), idOf(crossTabHeaderSubtitle),
                        crossTabHeaderPicture),
      m_builder(*sheet.document()->getReportDefinition()),
      m_available(m_builder)
{}

VWizardCrossTabPage::~VWizardCrossTabPage() = default;

int VWizardCrossTabPage::crossTabRowsTreeId()
{
    return crossTabRowsTree;
}

BOOL VWizardCrossTabPage::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    HWND page = handle();
    constexpr int arrows[] = {crossTabRowUpButton,      crossTabRowDownButton,   crossTabColumnUpButton,
                              crossTabColumnDownButton, crossTabSummaryUpButton, crossTabSummaryDownButton};
    for (std::size_t at = 0; at < m_arrows.size(); ++at)
        m_arrows[at].attach(arrows[at], page);
    m_available.setMultiSelect();
    if (const Status status = m_available.attach(page, crossTabAvailableTree); failed(status))
        ignoreStatus(showError(status, page));
    setDragTrees(&m_available, nullptr);
    // Each third of the width grows with the page; the group trees share the height.
    constexpr double third = 0.33, twoThirds = 0.66;
    addControl(crossTabAvailableTree, {third, 1, 0, 0});
    addControl(crossTabRowsTree, {third, 0.5, third, 0.5});
    addControl(crossTabRowConditionCombo, {third, 0, third, 1});
    addControl(crossTabColumnsTree, {third, 0.5, twoThirds, 0});
    addControl(crossTabSummaryTree, {third, 0.5, twoThirds, 0.5});
    addControl(crossTabColumnConditionCombo, {third, 0, twoThirds, 0.5});
    for (const int control : {crossTabParameterEdit, crossTabSecondFieldCombo, crossTabOperationCombo})
        addControl(control, {third, 0, twoThirds, 1});
    addControl(crossTabRowsLabel, {0, 0, third, 0.5});
    addControl(crossTabColumnsLabel, {0, 0, twoThirds, 0});
    addControl(crossTabSummaryLabel, {0, 0, twoThirds, 0.5});
    addControl(crossTabGroupBox, {twoThirds, 1, third, 0});
    for (const int control : {crossTabAddRowButton, crossTabRemoveRowButton})
        addControl(control, {0, 0, third, 0.5});
    for (const int control : {crossTabAddColumnButton, crossTabRemoveColumnButton})
        addControl(control, {0, 0, twoThirds, 0});
    for (const int control :
         {crossTabAddSummaryButton, crossTabRemoveSummaryButton, crossTabRowUpButton, crossTabRowDownButton})
        addControl(control, {0, 0, twoThirds, 0.5});
    for (const int control : {crossTabBrowseButton, crossTabFindButton})
        addControl(control, {0, 0, 0, 1});
    for (const int control : {crossTabColumnUpButton, crossTabColumnDownButton})
        addControl(control, {0, 0, 1, 0});
    for (const int control : {crossTabSummaryUpButton, crossTabSummaryDownButton})
        addControl(control, {0, 0, 1, 0.5});
    return TRUE;
}

bool VWizardCrossTabPage::onSetActive()
{
    const bool shown = VWizardChoicePage::onSetActive();
    refillAvailableTree();
    m_lists.load(choices().crossTab);
    m_loaded = true;
    refillGroupTree(crossTabRowsTree, 0);
    refillGroupTree(crossTabColumnsTree, 0);
    refillSummaryTree(-1);
    fillSecondFieldCombo();
    m_lastSecondEntry = -1;
    // refillSummaryTree has already shown the summary controls, but before the second field combo
    // and m_secondFields were filled, so they are shown again.
    showSummary();
    updateButtons();
    return shown;
}

bool VWizardCrossTabPage::onKillActive()
{
    // Stores while the lists, the trees and the parameter edit still hold the page's state; the
    // steps after this empty them.
    storeChoices();
    // Deleting the selected item moves the selection and sends notifications; m_filling keeps them
    // from reaching showCondition and commitParameter.
    m_filling = true;
    for (const int tree : {crossTabRowsTree, crossTabColumnsTree, crossTabSummaryTree})
        TreeView_DeleteAllItems(GetDlgItem(handle(), tree));
    m_filling = false;
    for (const int combo : {crossTabRowConditionCombo, crossTabColumnConditionCombo, crossTabOperationCombo})
        SendDlgItemMessageW(handle(), combo, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageW(handle(), crossTabSecondFieldCombo, CB_RESETCONTENT, 0, 0);
    m_secondFields.clear();
    clearLists();
    return VWizardChoicePage::onKillActive();
}

void VWizardCrossTabPage::clearLists()
{
    m_lists.clear();
    m_loaded = false;
}

void VWizardCrossTabPage::storeChoices()
{
    // The lists are empty after onKillActive; a store that arrives then would wipe the cross-tab
    // already written to the choices.
    if (!m_loaded)
        return;
    commitParameter();
    m_lists.store(choices().crossTab);
    if (handle() && IsWindow(handle()))
        refillSummaryTree(selectedSummary());
}

LRESULT VWizardCrossTabPage::nextPage()
{
    const VCrossTabDescription& crossTab = choices().crossTab;
    // Goes by the stored choices, so storeChoices has to run first. A cross-tab with chart data
    // leads to the chart page; otherwise one row or column group is enough for the record filter
    // page, and without any group the grid style page follows.
    if (choices().hasCrossTabChartData())
        return wizardCrossTabChartPageTemplate;
    if (!crossTab.rowGroups().empty())
        return wizardRecordFilterPageTemplate;
    return crossTab.columnGroups().empty() ? wizardGridStylePageTemplate : wizardRecordFilterPageTemplate;
}

LRESULT VWizardCrossTabPage::previousPage()
{
    const std::size_t tables = sheet()->tableCount();
    if (tables == 1)
        return dataSourceWizardTemplate;
    return tables >= 2 ? dataLinkWizardTemplate : 0;
}

// The lists and their trees

int VWizardCrossTabPage::selectedGroup(int tree) const
{
    HWND control = GetDlgItem(handle(), tree);
    return depthOf(control, TreeView_GetSelection(control));
}

int VWizardCrossTabPage::selectedSummary() const
{
    HWND tree = GetDlgItem(handle(), crossTabSummaryTree);
    int index = 0;
    const HTREEITEM selected = TreeView_GetSelection(tree);
    if (!selected)
        return -1;
    for (HTREEITEM item = TreeView_GetRoot(tree); item && item != selected; item = TreeView_GetNextSibling(tree, item))
        ++index;
    return index;
}

SummaryWizardInfo* VWizardCrossTabPage::currentSummary() const
{
    const int at = selectedSummary();
    // The tree gives the index and the list the object, so the range is checked against the list.
    // The pointer belongs to m_lists and is good until that summary is removed.
    return at >= 0 && at < static_cast<int>(m_lists.summaries().size())
               ? m_lists.summaries()[static_cast<std::size_t>(at)].get()
               : nullptr;
}

void VWizardCrossTabPage::addGroups(int tree)
{
    addSelected([this, tree](RDFieldDefinition* field) { return insertGroup(tree, field, -1); });
}

void VWizardCrossTabPage::addSummary()
{
    addSelected([this](RDFieldDefinition* field) {
        if (!field)
            return false;
        insertSummary(field, -1);
        return true;
    });
}

void VWizardCrossTabPage::addSelected(const std::function<bool(RDFieldDefinition*)>& insert)
{
    HTREEITEM added = nullptr;
    int count = 0;
    // Items that stand for no field, and fields that insert refuses, are passed over and do not
    // count. With 0 added nothing changes; with 1 the selection moves on; with more it stays.
    for (HTREEITEM item : selectedAvailableItems())
        if (RDFieldDefinition* field = fieldOfAvailable(item); field && insert(field)) {
            added = item;
            ++count;
        }
    if (count == 0)
        return;
    // After a single field the next one is at hand for the next add.
    if (count == 1)
        if (HTREEITEM next = nextAvailableItem(added))
            m_available.selectItem(next, true);
    updateButtons();
}

bool VWizardCrossTabPage::insertGroup(int tree, RDFieldDefinition* field, int at)
{
    // A negative place means that the list did not take the field; the tree then stays as it is.
    const int place = m_lists.insertGroup(groupsOf(tree), field, at);
    if (place < 0)
        return false;
    refillGroupTree(tree, place);
    return true;
}

void VWizardCrossTabPage::insertSummary(RDFieldDefinition* field, int at)
{
    // Must come before the list changes: the refill selects the new summary, and text pending in
    // the edit would no longer reach the summary it was typed for.
    commitParameter();
    refillSummaryTree(m_lists.insertSummary(*field, at));
}

int VWizardCrossTabPage::entryOf(HWND tree, HTREEITEM item) const
{
    if (!item)
        return -1;
    if (GetDlgCtrlID(tree) != crossTabSummaryTree)
        return depthOf(tree, item);
    int index = 0;
    for (HTREEITEM each = TreeView_GetRoot(tree); each && each != item; each = TreeView_GetNextSibling(tree, each))
        ++index;
    return index;
}

void VWizardCrossTabPage::removeSelected(int tree)
{
    if (tree == crossTabSummaryTree) {
        const int at = selectedSummary();
        if (at < 0)
            return;
        m_lists.summaries().erase(m_lists.summaries().begin() + at);
        // Selects the entry that moved up into the gap, or the last one: removing index 2 of 3
        // selects min(2, 1) = 1. Removing the sole entry gives -1 and no selection.
        refillSummaryTree(std::min(at, static_cast<int>(m_lists.summaries().size()) - 1));
    } else {
        const int at = selectedGroup(tree);
        Groups& groups = groupsOf(tree);
        if (at < 0 || at >= static_cast<int>(groups.size()))
            return;
        groups.erase(groups.begin() + at);
        // refillGroupTree clamps the index to the groups left. The whole tree is rebuilt, since
        // deleting one item would take the groups nested below it along.
        refillGroupTree(tree, at);
    }
    updateButtons();
}

void VWizardCrossTabPage::moveSelected(int tree, int by)
{
    // Swaps with the neighbour and gives the new index, or gives -1 and leaves the list alone when
    // nothing is selected or the entry is already at that end: at 0, a step of -1 makes to = -1.
    const auto move = [by](auto& list, int at) {
        const int to = at + by;
        if (at < 0 || to < 0 || to >= static_cast<int>(list.size()))
            return -1;
        std::swap(list[static_cast<std::size_t>(at)], list[static_cast<std::size_t>(to)]);
        return to;
    };
    if (tree == crossTabSummaryTree) {
        commitParameter();
        if (const int to = move(m_lists.summaries(), selectedSummary()); to >= 0)
            refillSummaryTree(to);
    } else if (const int to = move(groupsOf(tree), selectedGroup(tree)); to >= 0) {
        refillGroupTree(tree, to);
    }
    updateButtons();
}

void VWizardCrossTabPage::refillGroupTree(int tree, int selected)
{
    HWND control = GetDlgItem(handle(), tree);
    m_filling = true;
    TreeView_DeleteAllItems(control);
    // Each group becomes the parent of the next: groups A, B and C stand at depths 0, 1 and 2,
    // which are the list indexes that selectedGroup and entryOf count on.
    HTREEITEM parent = TVI_ROOT;
    std::vector<HTREEITEM> items;
    for (const auto& group : groupsOf(tree)) {
        parent = insertItem(control, parent, fieldName(Lists::fieldOf(*group)));
        items.push_back(parent);
    }
    // handleMessage refuses expanding and collapsing unless m_expanding is set, so the page raises
    // it around its own calls.
    m_expanding = true;
    for (HTREEITEM item : items)
        TreeView_Expand(control, item, TVE_EXPAND);
    m_expanding = false;
    // The check for groups is needed by std::clamp as well: an empty list would give an upper
    // bound of -1, below the lower one.
    if (!items.empty())
        TreeView_SelectItem(
            control, items[static_cast<std::size_t>(std::clamp(selected, 0, static_cast<int>(items.size()) - 1))]);
    m_filling = false;
    // Called here because m_filling held back the selection notification; it also empties and
    // hides the condition combo when no group is left.
    showCondition(tree);
}

void VWizardCrossTabPage::refillSummaryTree(int selected)
{
    HWND tree = GetDlgItem(handle(), crossTabSummaryTree);
    m_filling = true;
    TreeView_DeleteAllItems(tree);
    std::vector<HTREEITEM> items;
    for (const auto& summary : m_lists.summaries())
        items.push_back(insertItem(tree, TVI_ROOT, summary->getDisplayText()));
    if (selected >= 0 && selected < static_cast<int>(items.size()))
        TreeView_SelectItem(tree, items[static_cast<std::size_t>(selected)]);
    m_filling = false;
    showSummary();
}

// A group's condition

void VWizardCrossTabPage::showCondition(int tree)
{
    const int combo = controlsOf(tree).condition;
    HWND control = GetDlgItem(handle(), combo);
    SendMessageW(control, CB_RESETCONTENT, 0, 0);
    const int at = selectedGroup(tree);
    const Groups& groups = groupsOf(tree);
    const VCrossTabGroupDescription* group =
        at >= 0 && at < static_cast<int>(groups.size()) ? groups[static_cast<std::size_t>(at)].get() : nullptr;
    const RDFieldDefinition* field = group ? Lists::fieldOf(*group) : nullptr;
    const auto [first, count] = field ? conditionTexts(field->getValueType()) : std::pair<unsigned, unsigned>{0, 0};
    // The texts are added in the order of the condition numbers, so the combo's position is the
    // condition itself, both here and in setCondition. A date field loads 20500 to 20507, and
    // condition 2 selects the text of 20502.
    for (unsigned text = first; text < first + count; ++text)
        SendMessageW(control, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(loadString(static_cast<StringId>(text)).c_str()));
    if (count)
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(group->groupOptions.getGroupCondition()), 0);
    // A field grouped on every change has no texts, so its combo is hidden; the same happens when
    // no group is selected.
    ShowWindow(control, count ? SW_SHOW : SW_HIDE);
    EnableWindow(control, count > 0);
}

void VWizardCrossTabPage::setCondition(int tree)
{
    const int at = selectedGroup(tree);
    Groups& groups = groupsOf(tree);
    if (at < 0 || at >= static_cast<int>(groups.size()))
        return;
    VCrossTabGroupDescription& group = *groups[static_cast<std::size_t>(at)];
    const auto chosen = static_cast<int>(SendDlgItemMessageW(handle(), controlsOf(tree).condition, CB_GETCURSEL, 0, 0));
    // The combo's -1 for no selection becomes 0, and a field that takes no conditions gets 0
    // whatever the combo holds.
    group.groupOptions.setGroupCondition(Lists::takesConditions(Lists::fieldOf(group)) ? std::max(chosen, 0) : 0);
}

// The selected summary

void VWizardCrossTabPage::fillSecondFieldCombo()
{
    fillSecondFieldEntries(GetDlgItem(handle(), crossTabSecondFieldCombo), sheet()->document()->getFieldManager(),
                           m_secondFields);
}

void VWizardCrossTabPage::showSummary()
{
    // Filling the parameter edit sends EN_CHANGE, which would run commitParameter on text that the
    // page has just written itself.
    m_filling = true;
    showSummaryControls(handle(), currentSummary(), m_secondFields);
    m_filling = false;
}

void VWizardCrossTabPage::setOperation(SummaryOperation operation)
{
    SummaryWizardInfo* summary = currentSummary();
    if (!summary)
        return;
    setSummaryOperation(*summary, operation);
    // The summary's displayed text can change with its operation, so the tree is rebuilt with the
    // same entry selected.
    refillSummaryTree(selectedSummary());
}

void VWizardCrossTabPage::setSecondField(int entry)
{
    SummaryWizardInfo* summary = currentSummary();
    if (!summary)
        return;
    if (takeSecondFieldChoice(handle(), *summary, sheet()->document()->getFieldManager(), m_secondFields, entry,
                              m_lastSecondEntry))
        refillSummaryTree(selectedSummary());
}

void VWizardCrossTabPage::commitParameter()
{
    SummaryWizardInfo* summary = currentSummary();
    if (!summary || !handle())
        return;
    const std::uint16_t before = summary->parameter;
    if (!readSummaryParameter(handle(), *summary) || summary->parameter == before)
        return;
    // Only the entry's text is replaced. This runs on each change of the edit, and
    // refillSummaryTree would call showSummary and rewrite the edit while the user types in it.
    HWND tree = GetDlgItem(handle(), crossTabSummaryTree);
    std::wstring text = summary->getDisplayText();
    TVITEMW item{.mask = TVIF_TEXT, .hItem = TreeView_GetSelection(tree), .pszText = text.data()};
    TreeView_SetItem(tree, &item);
}

void VWizardCrossTabPage::updateButtons()
{
    HWND page = handle();
    const bool fieldAtHand = canAddSelection(m_available.handle());
    for (const int button : {crossTabAddRowButton, crossTabAddColumnButton, crossTabAddSummaryButton})
        enable(page, button, fieldAtHand);
    // The data of one field at a time is shown.
    const std::vector<HTREEITEM> chosen = selectedAvailableItems();
    enable(page, crossTabBrowseButton, chosen.size() == 1 && fieldOfAvailable(chosen.front()) != nullptr);
    for (const int tree : groupTrees) {
        const TreeControls& controls = controlsOf(tree);
        HWND control = GetDlgItem(page, tree);
        const HTREEITEM selected = TreeView_GetSelection(control);
        enable(page, controls.remove, selected != nullptr);
        // In the chain the group above is the parent and the one below the child, so the first
        // group has no up and the last no down. The summaries further on are asked for siblings
        // instead.
        enable(page, controls.up, selected && TreeView_GetParent(control, selected));
        enable(page, controls.down, selected && TreeView_GetChild(control, selected));
    }
    HWND summaries = GetDlgItem(page, crossTabSummaryTree);
    const HTREEITEM summary = TreeView_GetSelection(summaries);
    enable(page, crossTabRemoveSummaryButton, summary != nullptr);
    enable(page, crossTabSummaryUpButton, summary && TreeView_GetPrevSibling(summaries, summary));
    enable(page, crossTabSummaryDownButton, summary && TreeView_GetNextSibling(summaries, summary));
    // Next needs at least one summary; Back is open either way. The message is posted, so the
    // sheet handles it after the current notification is done.
    if (sheet())
        PostMessageW(sheet()->handle(), PSM_SETWIZBUTTONS, 0,
                     m_lists.summaries().empty() ? PSWIZB_BACK : PSWIZB_BACK | PSWIZB_NEXT);
}

// Drags between the fields and the three lists

bool VWizardCrossTabPage::canStartDrag(HWND tree, HTREEITEM item) const
{
    // From the available fields a drag needs a selection that can be added; from the three lists
    // it needs an item to drag.
    if (tree == m_available.handle())
        return canAddSelection(tree);
    return item && isDropTree(tree);
}

bool VWizardCrossTabPage::isDropTree(HWND tree) const
{
    // Control ids are unique only within a parent, so a tree of another window with an equal id is
    // kept out first.
    if (!tree || GetParent(tree) != handle())
        return false;
    const int id = GetDlgCtrlID(tree);
    return id == crossTabRowsTree || id == crossTabColumnsTree || id == crossTabSummaryTree;
}

void VWizardCrossTabPage::clearDropMarks()
{
    for (const int tree : {crossTabRowsTree, crossTabColumnsTree, crossTabSummaryTree}) {
        HWND control = GetDlgItem(handle(), tree);
        TreeView_SetInsertMark(control, nullptr, FALSE);
        TreeView_SelectDropTarget(control, nullptr);
    }
}

void VWizardCrossTabPage::markDropPlace(HWND tree, POINT screen)
{
    // Over empty space the mark stands after the last entry: a group tree's innermost group.
    HTREEITEM target = hitTestTree(tree, screen);
    const bool after = !target;
    if (!target) {
        target = lastRootItem(tree);
        if (HTREEITEM innermost = GetDlgCtrlID(tree) == crossTabSummaryTree ? nullptr : lastChildItem(tree, target))
            target = innermost;
    }
    // An empty tree gives no target: a null item takes the insert mark away, and there is nothing
    // to scroll to.
    TreeView_SetInsertMark(tree, target, after);
    if (target)
        TreeView_EnsureVisible(tree, target);
}

void VWizardCrossTabPage::showDragCursor(HWND source, HWND under)
{
    HCURSOR cursor = moveCursor();
    if (source == m_available.handle() && isDropTree(under))
        cursor = dropCursor();
    else if (source != m_available.handle() && under == m_available.handle())
        cursor = removeCursor();
    SetCursor(cursor);
}

void VWizardCrossTabPage::dropOnto(HWND source, HTREEITEM item, HWND under, POINT screen)
{
    // 0 stands for a drop outside the three lists, and at is -1 there and over a list's empty
    // space.
    const int onto = isDropTree(under) ? GetDlgCtrlID(under) : 0;
    const bool ontoSummaries = onto == crossTabSummaryTree;
    const bool ontoGroups = onto != 0 && !ontoSummaries;
    const int at = onto ? entryOf(under, hitTestTree(under, screen)) : -1;
    if (source == m_available.handle()) {
        // A drag of one of the chosen fields takes them all, one after the other where they are dropped.
        std::vector<HTREEITEM> dragged = selectedAvailableItems();
        if (std::ranges::find(dragged, item) == dragged.end())
            dragged = {item};
        // Moves on only after a field was taken, so the fields stay together in order: A and B
        // dropped at 1 land at 1 and 2, and if A is refused B takes 1. A place of -1 stays -1 for
        // all of them.
        int place = at;
        for (HTREEITEM each : dragged) {
            RDFieldDefinition* field = fieldOfAvailable(each);
            bool added = false;
            if (field && ontoGroups) {
                added = insertGroup(onto, field, place);
            } else if (field && ontoSummaries) {
                insertSummary(field, place);
                added = true;
            }
            if (added && place >= 0)
                ++place;
        }
        updateButtons();
        return;
    }
    const int from = GetDlgCtrlID(source);
    // Taken from the tree before any list changes, since a refill deletes the items and makes the
    // handle invalid.
    const int index = entryOf(source, item);
    if (from == crossTabSummaryTree) {
        Lists::Summaries& summaries = m_lists.summaries();
        if (index < 0 || index >= static_cast<int>(summaries.size()))
            return;
        // The summary being edited is found through the tree's selection, so its parameter is
        // stored while tree and list still match.
        commitParameter();
        // Within its list the summary only moves. Onto a group list it is erased only if
        // insertGroup took its field, so a refused drop loses nothing; dropped outside the three
        // lists, it is removed.
        if (ontoSummaries) {
            refillSummaryTree(Lists::moveWithin(summaries, index, at));
        } else if (!ontoGroups || insertGroup(onto, summaries[static_cast<std::size_t>(index)]->getField(), at)) {
            summaries.erase(summaries.begin() + index);
            refillSummaryTree(std::min(index, static_cast<int>(summaries.size()) - 1));
        }
    } else {
        Groups& groups = groupsOf(from);
        if (index < 0 || index >= static_cast<int>(groups.size()))
            return;
        RDFieldDefinition* field = Lists::fieldOf(*groups[static_cast<std::size_t>(index)]);
        if (onto == from) {
            refillGroupTree(from, Lists::moveWithin(groups, index, at));
        } else if (!ontoGroups || m_lists.mayGroup(groupsOf(onto), field)) {
            // The group keeps its name and its condition in the other list.
            auto group = std::move(groups[static_cast<std::size_t>(index)]);
            // mayGroup was asked above, before the group leaves its list, so a refusal keeps it in
            // place. On a drop outside the lists the local variable is the last owner, and the
            // group is destroyed at the end of the block.
            groups.erase(groups.begin() + index);
            refillGroupTree(from, index);
            if (ontoGroups) {
                Groups& other = groupsOf(onto);
                // at may be -1, so it is not used as an offset directly; the place that placeIn
                // gives serves for the insertion and for the selection.
                const int place = Lists::placeIn(other.size(), at);
                other.insert(other.begin() + place, std::move(group));
                refillGroupTree(onto, place);
            } else if (ontoSummaries && field) {
                insertSummary(field, at);
            }
        }
    }
    updateButtons();
}

bool VWizardCrossTabPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const int control = static_cast<int>(wParam);
    if (message == code(TreeMessage::selChanged) && control == crossTabAvailableTree) {
        updateButtons();
        result = 0;
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const auto from = static_cast<int>(header->idFrom);
        const bool groupTree = from == crossTabRowsTree || from == crossTabColumnsTree;
        // A dialog procedure answers a notification through DWLP_MSGRESULT, and TRUE there refuses
        // the expanding or collapsing. Both the wide and the ANSI code are handled, since either
        // may arrive.
        if (groupTree && (header->code == TVN_ITEMEXPANDINGW || header->code == TVN_ITEMEXPANDINGA)) {
            // The groups stay open as the page opened them.
            SetWindowLongPtrW(handle(), DWLP_MSGRESULT, m_expanding ? FALSE : TRUE);
            result = m_expanding ? FALSE : TRUE;
            return true;
        }
        if (header->code == TVN_SELCHANGEDW && !m_filling) {
            if (groupTree) {
                showCondition(from);
                updateButtons();
            } else if (from == crossTabSummaryTree) {
                showSummary();
                updateButtons();
            }
        }
        // Sent while the old summary is still selected, so the pending parameter goes to that one;
        // by TVN_SELCHANGED currentSummary would give the new one.
        if (header->code == TVN_SELCHANGINGW && from == crossTabSummaryTree && !m_filling)
            commitParameter();
    }
    if (message == WM_COMMAND) {
        const int from = LOWORD(wParam);
        const int notification = HIWORD(wParam);
        if (takeSummaryComboChoice(
                handle(), wParam, [this](SummaryOperation operation) { setOperation(operation); },
                [this](int entry) { setSecondField(entry); })) {
            result = 0;
            return true;
        }
        if ((from == crossTabRowConditionCombo || from == crossTabColumnConditionCombo) &&
            notification == CBN_SELCHANGE) {
            setCondition(from == crossTabRowConditionCombo ? crossTabRowsTree : crossTabColumnsTree);
            result = 0;
            return true;
        }
        // The edit's changes are taken as they are typed and again on leaving it; while m_filling
        // is set they come from the page itself.
        if (from == crossTabParameterEdit && (notification == EN_CHANGE || notification == EN_KILLFOCUS) && !m_filling)
            commitParameter();
    }
    // One handler serves the page's buttons; up and down pass -1 and 1 to moveSelected, which
    // refuses a step past either end.
    const auto onControl = [this](int button, int notification) {
        if (notification != BN_CLICKED)
            return;
        switch (button) {
        case crossTabAddRowButton: addGroups(crossTabRowsTree); break;
        case crossTabAddColumnButton: addGroups(crossTabColumnsTree); break;
        case crossTabAddSummaryButton: addSummary(); break;
        case crossTabRemoveRowButton: removeSelected(crossTabRowsTree); break;
        case crossTabRemoveColumnButton: removeSelected(crossTabColumnsTree); break;
        case crossTabRemoveSummaryButton: removeSelected(crossTabSummaryTree); break;
        case crossTabRowUpButton: moveSelected(crossTabRowsTree, -1); break;
        case crossTabRowDownButton: moveSelected(crossTabRowsTree, 1); break;
        case crossTabColumnUpButton: moveSelected(crossTabColumnsTree, -1); break;
        case crossTabColumnDownButton: moveSelected(crossTabColumnsTree, 1); break;
        case crossTabSummaryUpButton: moveSelected(crossTabSummaryTree, -1); break;
        case crossTabSummaryDownButton: moveSelected(crossTabSummaryTree, 1); break;
        case crossTabBrowseButton:
            if (RDFieldDefinition* field = fieldOfAvailable(m_available.getSelectedItem()))
                browseFieldData(handle(), *sheet()->document()->getFieldManager(), *field, nullptr);
            break;
        case crossTabFindButton: findFieldInTree(m_available, handle()); break;
        default: return;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
