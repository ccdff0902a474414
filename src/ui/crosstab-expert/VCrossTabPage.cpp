/*
 * Lets the user sort report fields into column groups, row groups and summarized fields, by
 * buttons or by dragging. The entries in m_items hold the data and the three list boxes mirror
 * them index by index; insertEntry(), takeEntry() and clearLists() change both sides together.
 * fill() loads the entries from the working description and commit() writes them back. The
 * selection, in the field tree or in a list, decides what a command acts on, and updateControls()
 * derives the button states from it, so changes end with a call to it. The report has to be set
 * before the window is created, because onInitDialog() builds the tree from it.
 */
#include "ui/crosstab-expert/VCrossTabPage.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/KindMessages.h"
#include "fields/kinds/SummaryOperations.h"
#include "formula/FormulaKind.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/GroupAliases.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/crosstab-expert/CrossTabExpertIds.h"
#include "ui/dialogs/ControlState.h"
#include "ui/field-dialogs/FieldNameIds.h"
#include "ui/field-dialogs/VEnterFieldNameDialog.h"
#include "ui/group-expert/VFindFieldNameDialog.h"
#include "ui/group-expert/VGroupOptionsSheet.h"
#include "ui/summary-dialogs/VCrossTabSummaryDialog.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VFormulaEditorRequest.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

using List = VCrossTabPage::List;
// The order matters to selectedList(), which returns the first list here that has a selection.
constexpr List allLists[] = {List::columns, List::rows, List::summaries};

// The controls that belong to one list. All members are plain ints filled by position in idsOf(),
// so two ids in the wrong order would still compile and wire a button to the wrong action.
struct ListIds
{
    int list, add, remove, up, down;
};

constexpr ListIds idsOf(List list)
{
    switch (list) {
    case List::columns:
        return {crossTabPageColumns, crossTabPageAddColumn, crossTabPageRemoveColumn, crossTabPageColumnUp,
                crossTabPageColumnDown};
    case List::rows:
        return {crossTabPageRows, crossTabPageAddRow, crossTabPageRemoveRow, crossTabPageRowUp, crossTabPageRowDown};
    // Leaves the switch for the return below, so that the function yields a value on every path
    // while the switch still names each list.
    case List::summaries: break;
    }
    return {crossTabPageSummaries, crossTabPageAddSummary, crossTabPageRemoveSummary, crossTabPageSummaryUp,
            crossTabPageSummaryDown};
}

// The reverse of idsOf() for the list box itself: ids of the buttons around it give no list, which
// lets handleMessage() tell list notifications from button clicks.
std::optional<List> listOfControl(int id)
{
    for (const List list : allLists)
        if (idsOf(list).list == id)
            return list;
    return std::nullopt;
}

/// A formula of the ordinary kind: neither a selection nor a formatting formula.
bool isOrdinaryFormula(const RDFieldDefinition* field)
{
    // The cast gives null both for a null field and for a field of another kind, so callers may
    // pass the result of selectedField() unchecked.
    const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(field);
    return formula && formula->getKind() == FormulaKind::named;
}

/// Sample values are shown of a database field that is neither a memo nor a blob.
bool isBrowsable(const RDFieldDefinition* field)
{
    return field && field->isDatabaseField() && !isMemoType(field->getValueType()) &&
           !isBlobType(field->getValueType());
}

} // namespace

// The text is worked out from the entry's present values and is not stored, so a list box shows a
// change only after the entry is taken out and inserted again. An entry without a field gives an
// empty text.
std::wstring VCrossTabListItem::displayText() const
{
    const RDFieldDefinition* shown = itemField();
    const std::wstring name = shown ? shown->getDisplayName() : std::wstring();
    // A running total is summarized already: its own name says what it is.
    if (isGroup() || (shown && shown->isRunningTotalField()))
        return name;
    const SummaryOperationTraits* traits = findSummaryOperation(operation);
    if (!traits || name.empty())
        return name;
    // An operation with a numeric parameter puts the number before the field name; the other
    // operations get the name and then the second field's name, which is empty when there is none.
    // A percentage wraps the finished summary text in a further template.
    const std::wstring summary =
        traits->argument == SummaryArgument::parameter
            ? formatMessageText(traits->nameTemplate, static_cast<int>(parameter), name)
            : formatMessageText(traits->nameTemplate, name,
                                secondField.get() ? secondField->getDisplayName() : std::wstring());
    return percentage == CrossTabPercentage::none ? summary : formatMessageText(SummaryText::percentage, summary);
}

VCrossTabPage::VCrossTabPage(HWND sheet) : VWizardPageDialog(crossTabPageTemplate, sheet, keptByOwner), m_sheet(sheet)
{}

VCrossTabPage::~VCrossTabPage() = default;

// A null report clears the field manager too, which turns the formula and browse commands into
// no-ops. Calling this after the window is created does not build a tree.
void VCrossTabPage::setReportDefinition(RDReportDefinition* report)
{
    m_report = report;
    m_fields = report ? report->getFieldManager() : nullptr;
}

HWND VCrossTabPage::listWindow(List list) const
{
    return GetDlgItem(handle(), idsOf(list).list);
}

// LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected; callers therefore test for a
// value below zero.
int VCrossTabPage::selectedIndex(List list) const
{
    return static_cast<int>(SendMessageW(listWindow(list), LB_GETCURSEL, 0, 0));
}

// selectList() and onTreeSelection() clear the selection everywhere but in one place, which is why
// the first hit is enough here.
std::optional<List> VCrossTabPage::selectedList() const
{
    for (const List list : allLists)
        if (selectedIndex(list) >= 0)
            return list;
    return std::nullopt;
}

VCrossTabListItem* VCrossTabPage::selectedListItem() const
{
    const std::optional<List> list = selectedList();
    if (!list)
        return nullptr;
    const Items& entries = items(*list);
    const int at = selectedIndex(*list);
    // The index comes from the list box and the entry from the vector, so it is checked against
    // the vector before use.
    return at < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(at)].get() : nullptr;
}

// Folders and other nodes without a field fail here, as do OLAP table nodes even if they carry
// one. A null item or a page without a tree also answers false.
bool VCrossTabPage::treeItemCarriesField(HTREEITEM item) const
{
    const FieldTreeNode* node = item && m_tree ? VFieldTreeBuilder::nodeOf(*m_tree, item) : nullptr;
    return node && node->carriesField() && node->item().kind != FieldListItem::Kind::olapTable;
}

RDFieldDefinition* VCrossTabPage::treeField(HTREEITEM item) const
{
    if (!treeItemCarriesField(item))
        return nullptr;
    RDFieldDefinition* field = nullptr;
    // m_builder needs no check of its own: the tree is only ever created after the builder, so an
    // item that passed the test above implies both.
    if (failed(m_builder->fieldOf(VFieldTreeBuilder::nodeOf(*m_tree, item), field)))
        return nullptr;
    return field;
}

RDFieldDefinition* VCrossTabPage::selectedField() const
{
    // A selection in the tree wins outright: when its node carries no field the result is null,
    // and the lists are not consulted.
    if (m_tree && m_tree->getSelectedItem())
        return treeField(m_tree->getSelectedItem());
    const VCrossTabListItem* item = selectedListItem();
    return item ? item->itemField() : nullptr;
}

// Puts an entry into the vector and its text into the list box at the same index. The item must
// not be null, since its text is read at once. The selection is left to the caller.
void VCrossTabPage::insertEntry(List list, std::unique_ptr<VCrossTabListItem> item, int position)
{
    // A negative position appends as well. With three entries, -1 and 7 both give index 3, while 1
    // puts the new entry before the second one.
    Items& entries = itemsOf(list);
    // A position beyond the end appends; the same field may be in a list more than once.
    const std::size_t at = position < 0 ? entries.size() : std::min(static_cast<std::size_t>(position), entries.size());
    // Read before the move below, after which `item` is empty.
    const std::wstring text = item->displayText();
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    // LB_INSERTSTRING places the text at the given index even in a sorted list box, where
    // LB_ADDSTRING would sort it and break the match with the vector. Without a window only the
    // vector changes.
    if (handle())
        SendMessageW(listWindow(list), LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(text.c_str()));
}

// Hands ownership of the entry to the caller; dropping the result deletes the entry. An index
// outside the list, including the -1 of an empty selection, gives null and changes nothing.
std::unique_ptr<VCrossTabListItem> VCrossTabPage::takeEntry(List list, int position)
{
    Items& entries = itemsOf(list);
    if (position < 0 || position >= static_cast<int>(entries.size()))
        return nullptr;
    auto item = std::move(entries[static_cast<std::size_t>(position)]);
    entries.erase(entries.begin() + position);
    if (handle())
        SendMessageW(listWindow(list), LB_DELETESTRING, static_cast<WPARAM>(position), 0);
    return item;
}

void VCrossTabPage::clearLists()
{
    for (const List list : allLists) {
        itemsOf(list).clear();
        if (handle())
            SendMessageW(listWindow(list), LB_RESETCONTENT, 0, 0);
    }
}

// Replaces whatever the lists hold, so edits not yet committed are lost. It also runs from
// onInitDialog() before the tree exists, and then stops once the lists are filled.
void VCrossTabPage::fill()
{
    clearLists();
    if (m_description) {
        const auto addGroups = [this](const VCrossTabDescription::Groups& groups, List list) {
            for (const auto& group : groups) {
                // A group without a condition field has nothing to show and gets no entry. As
                // commit() rebuilds the groups from the entries, such a group is not written back.
                if (!group->groupOptions.getConditionField())
                    continue;
                auto item = std::make_unique<VCrossTabListItem>();
                item->groupOptions.emplace(group->groupOptions);
                item->colour = group->colour;
                item->alias = group->alias;
                item->groupValue = group->groupValue;
                insertEntry(list, std::move(item), -1);
            }
        };
        addGroups(m_description->rowGroups(), List::rows);
        addGroups(m_description->columnGroups(), List::columns);
        for (const auto& summarized : m_description->summarizedFields()) {
            const SummarizedFieldValues values = summarized->values();
            auto item = std::make_unique<VCrossTabListItem>();
            item->field.reset(values.field);
            item->operation = values.operation;
            item->parameter = values.parameter;
            item->secondField.reset(values.secondField);
            item->percentage = values.percentage;
            item->percentageOf = values.percentageOf;
            insertEntry(List::summaries, std::move(item), -1);
        }
    }
    if (!m_tree)
        return;
    // Keeps to one selection: if the tree has one the lists give theirs up, otherwise the first
    // column group is selected.
    if (m_tree->getSelectedItem()) {
        for (const List list : allLists)
            SendMessageW(listWindow(list), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    } else {
        selectList(List::columns, 0);
    }
}

// Rebuilds the description's groups and summarized fields from the entries, in list order. Without
// a description it does nothing and reports success. After a failure the description holds only
// what was added up to that point, so the caller has to heed the status.
Status VCrossTabPage::commit()
{
    if (!m_description)
        return Status::ok;
    // Only the groups and the summarized fields go; the format lists stay as they were.
    const std::vector<GroupInGridFmtOptions> rowFormats = m_description->getRowGroupFormats();
    const std::vector<GroupInGridFmtOptions> columnFormats = m_description->getColumnGroupFormats();
    const std::vector<ObjectInGridFmtOptions> cellFormats = m_description->getCellFormats();
    m_description->clear();
    m_description->setRowGroupFormats(rowFormats);
    m_description->setColumnGroupFormats(columnFormats);
    m_description->setCellFormats(cellFormats);
    Status status = Status::ok;
    // `status` is shared by reference with the code below: after one failure the remaining items,
    // the second call and the summary loop all stop at their first check, so the first failure is
    // the one shown.
    const auto append = [&](List list, VCrossTabDescription::Groups& target) {
        for (const auto& item : items(list)) {
            if (failed(status))
                return;
            // The options are dereferenced without a check. This holds because fill() and
            // makeEntryFor() give every entry of the row and column lists its group options.
            status = m_description->appendGroupDescription(*item->groupOptions, item->colour, item->alias,
                                                           item->groupValue, target);
        }
    };
    append(List::rows, m_description->rowGroups());
    append(List::columns, m_description->columnGroups());
    for (const auto& item : items(List::summaries)) {
        if (failed(status))
            break;
        status = m_description->addSummarizedField({.field = item->field.get(),
                                                    .operation = item->operation,
                                                    .parameter = item->parameter,
                                                    .secondField = item->secondField.get(),
                                                    .percentage = item->percentage,
                                                    .percentageOf = item->percentageOf});
    }
    if (failed(status))
        ignoreStatus(showError(status, handle()));
    return status;
}

// The steps depend on each other: the list boxes are bound and filled first, then the tree is
// built, and only then can its selection be taken over. The button states are set again at the
// end, once the move buttons are attached.
BOOL VCrossTabPage::onInitDialog()
{
    VWizardPageDialog::onInitDialog();
    HWND page = handle();
    for (const List list : allLists)
        if (const Status bound = m_lists[static_cast<int>(list)].subclassItem(page, idsOf(list).list); failed(bound))
            ignoreStatus(showError(bound, page));
    fill();
    enable(page, crossTabPageBrowse, false);
    updateControls();
    if (m_report) {
        // Options: memo and blob fields, unused formulas, SQL expressions; the summaries are not offered.
        m_builder = std::make_unique<VFieldTreeBuilder>(
            *m_report, FieldListOptions{.includeMemoAndBlob = true, .includeUnusedFormulas = true});
        // Drops summary fields from the tree; list items that have no field pass the filter.
        m_builder->setFilter([](const FieldListItem& item) { return !(item.field && item.field->isSummaryField()); });
        m_tree = std::make_unique<DragSourceTreeCtrl>(*m_builder);
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                            TVS_LINESATROOT | TVS_SHOWSELALWAYS;
        if (const Status status = m_tree->createInPlaceOf(crossTabPageTreePlace, style, page, crossTabPageTree, false);
            failed(status)) {
            ignoreStatus(showError(status, page));
            // Without its window the tree object is discarded, and the page goes on with the lists
            // alone. This is why the tree is tested for null wherever it is used.
            m_tree.reset();
        }
    }
    if (m_tree) {
        SetFocus(m_tree->handle());
        m_initialized = true;
        onTreeSelection();
    }
    const int moveIds[] = {crossTabPageColumnUp, crossTabPageColumnDown, crossTabPageRowUp,
                           crossTabPageRowDown,  crossTabPageSummaryUp,  crossTabPageSummaryDown};
    for (int at = 0; at < 6; ++at)
        m_moveButtons[at].attach(moveIds[at], page);
    updateControls();
    // FALSE tells the dialog manager to leave the focus where it is, here on the tree, instead of
    // moving it to the first control.
    return FALSE;
}

void VCrossTabPage::onCancel()
{
    // The sheet owns the cancelling. The message is posted, not sent, so the page finishes its own
    // handling before the sheet acts on it.
    PostMessageW(m_sheet, WM_COMMAND, IDCANCEL, 0);
}

std::wstring VCrossTabPage::defaultAlias(const RDFieldDefinition& field) const
{
    // The aliases of both the row and the column groups are gathered, so the new alias is chosen
    // with all the groups of the grid in view.
    std::vector<std::wstring> aliases;
    for (const List list : {List::rows, List::columns})
        for (const auto& item : items(list))
            aliases.push_back(item->alias);
    return defaultGroupAlias(field.getDisplayName(), aliases);
}

// Builds an entry fit for `list` from either an existing entry or a tree field; callers pass one
// and leave the other null, and `from` wins. The source entry is only read. The result is null
// when there is no field to work with.
std::unique_ptr<VCrossTabListItem> VCrossTabPage::makeEntryFor(List list, const VCrossTabListItem* from,
                                                               RDFieldDefinition* field)
{
    auto item = std::make_unique<VCrossTabListItem>();
    if (list == List::summaries) {
        // A group turned into a summarized field keeps only its condition field; its options,
        // colour and alias have no use here.
        item->field.reset(from ? from->itemField() : field);
        if (!item->field.get())
            return nullptr;
        // A sum needs numbers: a numeric amount starts as a sum, while a text or date field starts
        // as a count.
        item->operation = item->field->isNumericType() ? SummaryOperation::sum : SummaryOperation::count;
        return item;
    }
    // From one group list to the other, the group goes with all its settings. A summarized field
    // falls through to the code below and becomes a new group with default options.
    if (from && from->isGroup()) {
        item->groupOptions.emplace(*from->groupOptions);
        item->colour = from->colour;
        item->alias = from->alias;
        item->groupValue = from->groupValue;
        return item;
    }
    RDFieldDefinition* groupField = from ? from->itemField() : field;
    if (!groupField)
        return nullptr;
    item->groupOptions.emplace(groupField, 0, SortDirection::ascending);
    item->alias = defaultAlias(*groupField);
    return item;
}

// Makes `list` the one place with a selection and brings the focus and buttons in line. An index
// of -1 keeps the entry already selected there, as when the user has just clicked it.
void VCrossTabPage::selectList(List list, int index)
{
    if (m_tree && m_tree->getSelectedItem()) {
        // Remembered so that removeSelection() can return to the tree when no list has a selection
        // left.
        m_lastTreeItem = m_tree->getSelectedItem();
        m_tree->selectItem(nullptr, false);
    }
    for (const List other : allLists)
        if (other != list)
            SendMessageW(listWindow(other), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Setting the selection by message sends no LBN_SELCHANGE, so this does not lead back into
    // selectList(). On an empty list index 0 is refused and nothing is selected.
    if (index >= 0)
        SendMessageW(listWindow(list), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    const VCrossTabListItem* item = selectedListItem();
    enable(handle(), crossTabPageBrowse, isBrowsable(item ? item->itemField() : nullptr));
    SetFocus(listWindow(list));
    updateControls();
}

// Adds a new entry made from the current selection to the end of `target`. An entry selected in
// another list stays there; only dragging moves it.
void VCrossTabPage::addSelection(List target)
{
    std::unique_ptr<VCrossTabListItem> item;
    if (m_tree && m_tree->getSelectedItem()) {
        if (RDFieldDefinition* field = treeField(m_tree->getSelectedItem()))
            item = makeEntryFor(target, nullptr, field);
    } else if (const VCrossTabListItem* from = selectedListItem()) {
        item = makeEntryFor(target, from, nullptr);
    }
    if (!item)
        return;
    insertEntry(target, std::move(item), -1);
    selectList(target, static_cast<int>(items(target).size()) - 1);
}

void VCrossTabPage::removeSelection()
{
    const std::optional<List> list = selectedList();
    if (!list)
        return;
    const int at = selectedIndex(*list);
    takeEntry(*list, at);
    // If no list is left with a selection after the deletion, the tree item used last is selected
    // again, so the user can go on adding fields.
    if (!selectedList() && m_lastTreeItem && m_tree) {
        m_tree->selectItem(m_lastTreeItem, true);
        SetFocus(m_tree->handle());
    }
    updateControls();
}

void VCrossTabPage::move(List list, int by)
{
    const int at = selectedIndex(list);
    const int to = at + by;
    // Covers no selection and both ends of the list. With three entries, moving index 2 down gives
    // 3 and is refused. After this check takeEntry() cannot return null.
    if (at < 0 || to < 0 || to >= static_cast<int>(items(list).size()))
        return;
    // `to` is right both ways, because it is the index the entry has once it is out of the list:
    // in A, B, C, moving A down takes it out, leaving B, C, and inserts it at 1 to give B, A, C.
    insertEntry(list, takeEntry(list, at), to);
    SendMessageW(listWindow(list), LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    SetFocus(listWindow(list));
    updateControls();
}

// The counterpart of selectList() for the tree. Without a selected item the lists keep theirs,
// since selectList() itself clears the tree's selection.
void VCrossTabPage::onTreeSelection()
{
    HTREEITEM item = m_tree ? m_tree->getSelectedItem() : nullptr;
    if (item) {
        m_lastTreeItem = item;
        for (const List list : allLists)
            SendMessageW(listWindow(list), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    enable(handle(), crossTabPageBrowse, isBrowsable(treeField(item)));
    updateControls();
}

// Sets the buttons from the current selection and entry counts alone, so it may be called at any
// time and does nothing before the window exists.
void VCrossTabPage::updateControls()
{
    HWND page = handle();
    if (!page)
        return;
    enable(page, crossTabPageEditFormula, isOrdinaryFormula(selectedField()));
    const std::optional<List> selected = selectedList();
    HTREEITEM treeItem = m_tree ? m_tree->getSelectedItem() : nullptr;
    const bool treeHasField = treeItem && treeItemCarriesField(treeItem);
    for (const List list : allLists) {
        const ListIds ids = idsOf(list);
        const int at = selected == list ? selectedIndex(list) : -1;
        const int count = static_cast<int>(items(list).size());
        // With the selection in the tree, a field can be added to each of the lists and there is
        // no entry to remove or move.
        if (treeItem && !selected) {
            enable(page, ids.add, treeHasField);
            enable(page, ids.remove, false);
            enable(page, ids.up, false);
            enable(page, ids.down, false);
            continue;
        }
        // An entry can be added to the lists other than its own. With the second of three rows
        // selected, `at` is 1 and `count` 3: the row's remove, up and down buttons are enabled, as
        // are the add buttons for columns and summaries, but not the one for rows.
        enable(page, ids.add, selected && *selected != list);
        enable(page, ids.remove, at >= 0);
        enable(page, ids.up, at > 0);
        enable(page, ids.down, at >= 0 && at < count - 1);
    }
    enable(page, crossTabPageRowOptions, selected == List::rows);
    enable(page, crossTabPageColumnOptions, selected == List::columns);
    const VCrossTabListItem* summary = selected == List::summaries ? selectedListItem() : nullptr;
    enable(page, crossTabPageChangeSummary,
           summary && !(summary->itemField() && summary->itemField()->isRunningTotalField()));
    // The sheet's OK button depends on this page: a cross-tab needs at least one summarized field.
    enable(m_sheet, IDOK, !items(List::summaries).empty());
}

void VCrossTabPage::browseData()
{
    RDFieldDefinition* field = selectedField();
    if (!field || !field->isDatabaseField() || !m_fields)
        return;
    // Keeps the field in use for as long as the dialog below runs.
    FieldUse use(field);
    browseFieldData(handle(), *m_fields, *field, nullptr);
}

void VCrossTabPage::refillTree()
{
    if (m_tree) {
        m_tree->deleteAllItems();
        // Deleting the items makes their handles invalid, so the remembered one has to go too;
        // removeSelection() would otherwise select an item that no longer exists.
        m_lastTreeItem = nullptr;
        if (const Status status = m_builder->fillRootItems(*m_tree); failed(status))
            ignoreStatus(showError(status, handle()));
    }
    updateControls();
}

void VCrossTabPage::newFormula()
{
    if (!m_fields)
        return;
    VEnterFieldNameExpertDialog ask(*m_fields, FieldKind::formula, enterFieldNameExpertTemplate, handle());
    if (ask.doModal() != IDOK)
        return;
    std::wstring name = ask.name();
    // Strips leading blanks only. For a name of nothing but blanks the search returns npos, the
    // erase takes the whole string and the check below ends the command.
    name.erase(0, name.find_first_not_of(L" \t"));
    if (name.empty())
        return;
    RDFieldDefinition* formula = m_fields->findFormulaField(name);
    // A name already in use opens that formula for editing and adds no second one.
    if (!formula)
        formula = &m_fields->addFormulaField(name);
    VFormulaEditorRequest request(formula, m_fields, handle(), false, ask.getUseExpert());
    editFormulaInWorkshop(request);
    refillTree();
}

void VCrossTabPage::editFormula()
{
    RDFieldDefinition* field = selectedField();
    if (!isOrdinaryFormula(field) || !m_fields)
        return;
    VFormulaEditorRequest request(field, m_fields, handle(), false, false);
    editFormulaInWorkshop(request);
    refillTree();
}

void VCrossTabPage::groupOptions(List list)
{
    const int at = selectedIndex(list);
    if (at < 0 || !m_report)
        return;
    VCrossTabListItem& item = *itemsOf(list)[static_cast<std::size_t>(at)];
    // The sheet edits a copy, so cancelling or failing leaves the entry as it was.
    RDGroupOptions options(*item.groupOptions);
    const Status status = runCrossTabGroupOptionsSheet(handle(), *m_report, options, list == List::rows);
    if (failed(status)) {
        // Cancelling is reported as a failed status too, but is no error to show.
        if (status != Status::userCancelled)
            ignoreStatus(showError(status, handle()));
        return;
    }
    // Taken out and put back, so that the entry shows its new field.
    auto edited = takeEntry(list, at);
    edited->groupOptions.emplace(options);
    insertEntry(list, std::move(edited), at);
    // Deleting the text dropped the list box's selection, so it is set again; the options button
    // needs it to stay enabled.
    SendMessageW(listWindow(list), LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    updateControls();
}

void VCrossTabPage::changeSummary()
{
    const int at = selectedIndex(List::summaries);
    if (at < 0 || !m_report)
        return;
    VCrossTabListItem& item = *itemsOf(List::summaries)[static_cast<std::size_t>(at)];
    // Each list without its innermost group: a share of that group's total would be every cell's whole.
    const auto namesOf = [this](List list) {
        std::vector<std::wstring> names;
        for (const auto& group : itemsOf(list))
            names.push_back(group->displayText());
        // With the groups Country, Region and City the dialog is offered Country and Region; with
        // a single group it is offered none.
        if (!names.empty())
            names.pop_back();
        return names;
    };
    // The dialog works on these values, and the entry takes them over only when it is accepted.
    // The entry itself stays in the list meanwhile and keeps its fields in use.
    CrossTabSummaryValues values{.field = item.field.get(),
                                 .operation = item.operation,
                                 .parameter = item.parameter,
                                 .secondField = item.secondField.get(),
                                 .percentage = item.percentage,
                                 .percentageOf = item.percentageOf};
    if (!runCrossTabSummaryDialog(handle(), *m_report, values, namesOf(List::rows), namesOf(List::columns)))
        return;
    // Taken out and put back, so that the entry shows its new summary.
    auto edited = takeEntry(List::summaries, at);
    edited->field.reset(values.field);
    edited->operation = values.operation;
    edited->parameter = values.parameter;
    edited->secondField.reset(values.secondField);
    edited->percentage = values.percentage;
    edited->percentageOf = values.percentageOf;
    insertEntry(List::summaries, std::move(edited), at);
    SendMessageW(listWindow(List::summaries), LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    updateControls();
}

// Drags

std::optional<VCrossTabPage::List> VCrossTabPage::listUnder(POINT screen) const
{
    HWND under = WindowFromPoint(screen);
    // The test of `under` keeps a point over no window from matching a list whose window could not
    // be found, as both handles would be null.
    for (const List list : allLists)
        if (under && under == listWindow(list))
            return list;
    return std::nullopt;
}

void VCrossTabPage::dropField(int listId)
{
    // The drag selected the field in the tree.
    if (const std::optional<List> list = listOfControl(listId); list && m_tree && m_tree->getSelectedItem())
        addSelection(*list);
}

// Tells the drag list what a drop at the present point would do, and selects the entry under the
// pointer as the user's guide. It is called repeatedly during a drag and once more by dropEntry().
LRESULT VCrossTabPage::answerDrag(const VDragDropListBox::Drag& drag)
{
    constexpr LRESULT refused = -1;
    const std::optional<List> from = drag.listBox ? listOfControl(GetDlgCtrlID(drag.listBox->handle())) : std::nullopt;
    if (!from)
        return refused;
    // Taken on the first call only. Later calls move the list boxes' selection to follow the
    // pointer, after which it no longer tells which entry is being dragged.
    if (!m_dragged) {
        const int at = selectedIndex(*from);
        if (at < 0)
            return refused;
        m_dragged.emplace(*from, at);
    }
    if (m_tree && WindowFromPoint(drag.current) == m_tree->handle())
        return VDragDropListBox::removeAnswer;
    const std::optional<List> target = listUnder(drag.current);
    if (!target)
        return refused;
    POINT point = drag.current;
    HWND window = listWindow(*target);
    ScreenToClient(window, &point);
    const LRESULT found = SendMessageW(window, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    // The high word is nonzero when the point lies outside the client area; the low word is the
    // index of the nearest entry.
    if (!HIWORD(found))
        SendMessageW(window, LB_SETCURSEL, LOWORD(found), 0);
    SetFocus(window);
    return VDragDropListBox::moveAnswer;
}

void VCrossTabPage::dropEntry(const VDragDropListBox::Drag& drag)
{
    // Asked again for the final point, which also selects the entry under it; selectedIndex()
    // below relies on that.
    const LRESULT answer = answerDrag(drag);
    const std::optional<std::pair<List, int>> dragged = m_dragged;
    // Cleared before any return, so that the next drag records its own source.
    m_dragged.reset();
    if (!dragged || (answer != VDragDropListBox::removeAnswer && answer != VDragDropListBox::moveAnswer))
        return;
    const auto [from, at] = *dragged;
    if (answer == VDragDropListBox::removeAnswer) {
        takeEntry(from, at);
        updateControls();
        return;
    }
    // The dereference holds because a move is answered only when there is a list under this same
    // point.
    const List target = *listUnder(drag.current);
    const int under = selectedIndex(target);
    if (target == from) {
        // Over an entry of its own list it takes that entry's place; the entries between shift by one.
        if (under < 0 || under == at)
            return;
        // In A, B, C, D, dropping A on C takes A out and inserts it at 2, giving B, C, A, D;
        // dropping D on B gives A, D, B, C.
        insertEntry(from, takeEntry(from, at), under);
        selectList(from, under);
        return;
    }
    // Onto another list: added after that list's selected entry, as its add button would make it, and gone from its
    // own.
    const VCrossTabListItem* moved = items(from)[static_cast<std::size_t>(at)].get();
    // The new entry is made before the old one is removed: it is built from it, and if none can be
    // made the dragged entry stays where it was.
    std::unique_ptr<VCrossTabListItem> item = makeEntryFor(target, moved, nullptr);
    if (!item)
        return;
    // With three entries in the target and its first one selected, the new entry goes to index 1;
    // without a selection it goes to index 3, the end.
    const int to = under < 0 ? static_cast<int>(items(target).size()) : under + 1;
    insertEntry(target, std::move(item), to);
    // `at` is still valid, since the insertion went into a different list.
    takeEntry(from, at);
    selectList(target, to);
}

// Drops, list drags and tree selections are taken first, then control notifications; what none of
// them handles goes to the base class.
bool VCrossTabPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == dragDropItems) {
        dropField(static_cast<int>(wParam));
        result = 0;
        return true;
    }
    if (VChosenFieldsListBox::dispatchDrag(
            message, lParam, result, [this](const VDragDropListBox::Drag& drag) { return answerDrag(drag); },
            [this](const VDragDropListBox::Drag& drag) { dropEntry(drag); }))
        return true;
    if (message == code(TreeMessage::selChanged) && static_cast<int>(wParam) == crossTabPageTree) {
        onTreeSelection();
        result = 0;
        return true;
    }
    const auto onControl = [this](int id, int notification) {
        if (const std::optional<List> list = listOfControl(id)) {
            // The list box has already selected the entry, so selectList() gets -1 and only clears
            // the other selections and updates the buttons.
            if (notification == LBN_SELCHANGE && selectedIndex(*list) >= 0)
                selectList(*list, -1);
            return;
        }
        if (notification != BN_CLICKED)
            return;
        switch (id) {
        case crossTabPageAddColumn: addSelection(List::columns); break;
        case crossTabPageAddRow: addSelection(List::rows); break;
        case crossTabPageAddSummary: addSelection(List::summaries); break;
        case crossTabPageRemoveColumn:
        case crossTabPageRemoveRow:
        // The three remove buttons share one action, because only the button of the list with the
        // selection is enabled.
        case crossTabPageRemoveSummary: removeSelection(); break;
        case crossTabPageColumnUp: move(List::columns, -1); break;
        case crossTabPageColumnDown: move(List::columns, 1); break;
        case crossTabPageRowUp: move(List::rows, -1); break;
        case crossTabPageRowDown: move(List::rows, 1); break;
        case crossTabPageSummaryUp: move(List::summaries, -1); break;
        case crossTabPageSummaryDown: move(List::summaries, 1); break;
        case crossTabPageRowOptions: groupOptions(List::rows); break;
        case crossTabPageColumnOptions: groupOptions(List::columns); break;
        case crossTabPageChangeSummary: changeSummary(); break;
        case crossTabPageBrowse: browseData(); break;
        case crossTabPageNewFormula: newFormula(); break;
        case crossTabPageEditFormula: editFormula(); break;
        case crossTabPageFind:
            if (m_tree)
                findFieldInTree(*m_tree, handle(), FindStart::afterSelection);
            break;
        default: return;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VWizardPageDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
