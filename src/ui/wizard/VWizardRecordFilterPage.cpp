/*
 * Turns the report's record selection formula into rows and back again, with one shared
 * `SelectionFormulaEdit` as the bridge. Showing the page loads the rows, the tree mirrors them by
 * position, and the criteria controls edit the row in `m_current`. What the user types stays in
 * the controls until `keepEdits` copies it into that row, so it has to run before another row is
 * shown. Code that changes the list then calls `rebuildTree`, which fills the tree, picks a row
 * and shows its condition. `storeChoices` writes the rows into the formula and drops them.
 */
#include "ui/wizard/VWizardRecordFilterPage.h"

#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/select-expert/ControlGroupExchange.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr unsigned recordFilterHeaderPicture = 19321;

/// In Japanese and Korean the condition's operator and its values (with the buttons beside them) change places, the
/// one above the other.
constexpr int operatorGroup[] = {criteriaOperator};
constexpr int valueGroup[] = {criteriaAdd,       criteriaRemove, criteriaFirstValue, criteriaSecondValue,
                              criteriaValueList, criteriaAnd,    criteriaPeriod};

} // namespace

// The sheet must have its document and report definition before this page is made, because the
// field tree's builder and the criteria controls take the definition here.
VWizardRecordFilterPage::VWizardRecordFilterPage(VWizardSheet& sheet)
    : VWizardChoicePage(&sheet, wizardRecordFilterPageTemplate, idOf(recordFilterHeaderTitle),
                        idOf(recordFilterHeaderSubtitle), recordFilterHeaderPicture),
      m_builder(*sheet.document()->getReportDefinition()),
      m_available(m_builder),
      m_criteria(nullptr, *sheet.document()->getReportDefinition())
{}

VWizardRecordFilterPage::~VWizardRecordFilterPage() = default;

// A control that fails to attach is reported to the user, and the dialog still opens with the
// rest.
BOOL VWizardRecordFilterPage::onInitDialog()
{
    static_cast<void>(VWizardChoicePage::onInitDialog());
    HWND page = handle();
    if (const Status status = m_filterTree.subclassItem(page, recordFilterTree); failed(status))
        ignoreStatus(showError(status, page));
    m_available.setMultiSelect();
    if (const Status status = m_available.attach(page, recordFilterAvailableTree); failed(status))
        ignoreStatus(showError(status, page));
    if (const Status status = m_criteria.attachControls(page); failed(status))
        ignoreStatus(showError(status, page));
    // Comes after the filter tree is subclassed, since the drag is set up with that tree's window
    // handle.
    setDragTrees(&m_available, m_filterTree.handle());
    exchangeControlGroups(page, operatorGroup, valueGroup, false);
    addControl(recordFilterAvailableTree, {0.5, 1, 0, 0});
    addControl(recordFilterTree, {0.5, 1, 0.5, 0});
    for (const int control : {recordFilterTreeLabel, recordFilterAddButton, recordFilterRemoveButton})
        addControl(control, {0, 0, 0.5, 0});
    for (const int control :
         {criteriaOperator, criteriaValueList, criteriaFirstValue, criteriaSecondValue, criteriaPeriod})
        addControl(control, {0.5, 0, 0.5, 1});
    addControl(criteriaAnd, {0, 0, 0.75, 1});
    for (const int control : {criteriaAdd, criteriaRemove})
        addControl(control, {0, 0, 1, 1});
    updateButtons();
    return TRUE;
}

// The available fields are refilled and the rows read anew at every showing, as `storeChoices`
// emptied them when the page was left. The rows must be loaded before the tree, which is built
// from them.
bool VWizardRecordFilterPage::onSetActive()
{
    refillAvailableTree();
    loadRows();
    rebuildTree(0);
    showSelectedRow();
    updateButtons();
    return VWizardChoicePage::onSetActive();
}

void VWizardRecordFilterPage::loadRows()
{
    RDReportDefinition& report = *sheet()->document()->getReportDefinition();
    m_rows.clear();
    m_current = nullptr;
    m_edit = SelectionFormulaEdit{.window = handle(), .formula = report.getRecordSelection(), .recordLevel = true};
    // Set ahead of the early return, so that a page without a readable formula also counts as
    // shown and `storeChoices` resets it.
    m_active = true;
    // A formula that does not parse shows no rows, and is left as it is.
    if (!m_edit.formula || !analyseSelectionFormula(m_edit))
        return;
    m_criteria.collectFields(*report.getFieldManager(), m_edit);
    for (const FieldUse& field : m_criteria.fields()) {
        auto row = std::make_unique<Row>();
        // The row takes its own hold on the field, which lets the criteria control release its
        // list after the loop.
        row->field.reset(field.get());
        bool singleField = true;
        // A field whose condition cannot be obtained gets no row, so `storeChoices` writes nothing
        // for it.
        if (!showFieldCondition(m_edit, *field.get(), row->condition, singleField))
            continue;
        // The edit has one slot for a field's text, and the next field overwrites it; the row
        // keeps its own copy for `writeBack`.
        row->testsText = m_edit.fieldText;
        m_rows.push_back(std::move(row));
    }
    m_criteria.releaseFields();
}

// Loads the row's text into the shared edit before replacing the condition, because the slot may
// still hold another row's. After a replacement the parsed tree describes the old formula, so it
// is dropped and the formula analysed again; the next row is then written against the current
// text. Without a formula nothing is written.
void VWizardRecordFilterPage::writeBack(Row& row)
{
    if (!m_edit.formula)
        return;
    m_edit.fieldText = row.testsText;
    if (replaceFieldCondition(m_edit, row.condition)) {
        m_edit.tree.reset();
        static_cast<void>(analyseSelectionFormula(m_edit));
    }
}

// `m_active` makes a second call harmless: the first has already emptied the rows and the edit.
// `keepEdits` goes first because the selected row's latest values may exist in the controls alone.
void VWizardRecordFilterPage::storeChoices()
{
    if (!m_active)
        return;
    keepEdits();
    for (const auto& row : m_rows)
        writeBack(*row);
    m_rows.clear();
    m_current = nullptr;
    m_edit = SelectionFormulaEdit{};
    m_active = false;
}

bool VWizardRecordFilterPage::onKillActive()
{
    m_available.deleteAllItems();
    // Emptying the tree can send selection changes. The flag makes the handler ignore them, so
    // they neither save the controls nor change `m_current`.
    m_filling = true;
    m_filterTree.deleteAllItems();
    m_filling = false;
    m_criteria.releaseFields();
    return VWizardChoicePage::onKillActive();
}

// Writes no rows back, so unsaved conditions are lost on Cancel. Rows already removed stay removed
// from the formula, as `removeRow` wrote that at once.
bool VWizardRecordFilterPage::onQueryCancel()
{
    m_criteria.releaseFields();
    return VWizardChoicePage::onQueryCancel();
}

// For a standard report the tests run from the earliest choice to the latest, and the first one
// missing decides. With fields but no groups, Back goes to the grouping page; with groups that
// cannot be charted and have no summaries, to the summaries page. Returning 0 takes the
// neighbouring page.
LRESULT VWizardRecordFilterPage::previousPage()
{
    const WizardInfo& info = choices();
    switch (info.kind) {
    case WizardKind::crossTab: return info.hasCrossTabChartData() ? 0 : wizardCrossTabPageTemplate;
    case WizardKind::mailingLabels: return wizardLabelsPageTemplate;
    case WizardKind::standard: break;
    }
    if (info.getFields().empty())
        return fieldsPageTemplate;
    if (info.groups.empty())
        return wizardGroupingPageTemplate;
    if (info.hasChartableGroups())
        return 0;
    return info.hasGroupSummaries() ? wizardGroupSortingPageTemplate : wizardSummariesPageTemplate;
}

// Returns false, with no row added, for an item without a field, a field the select expert does
// not take, or one that already has a row. A negative index appends, and one past the end is cut
// to the end. The new row starts with `anyValue`, which tests nothing. The tree is not touched;
// the caller rebuilds it.
bool VWizardRecordFilterPage::addField(HTREEITEM available, int index)
{
    RDFieldDefinition* field = fieldOfAvailable(available);
    if (!field || !isSelectExpertField(*field, true))
        return false;
    if (std::any_of(m_rows.begin(), m_rows.end(), [field](const auto& row) { return row->field.get() == field; }))
        return false;
    auto row = std::make_unique<Row>();
    row->field.reset(field);
    row->condition = FieldCondition(field, ConditionOperator::anyValue);
    const std::size_t at = index < 0 ? m_rows.size() : std::min<std::size_t>(index, m_rows.size());
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    return true;
}

void VWizardRecordFilterPage::addSelected()
{
    keepEdits();
    const bool wasEmpty = m_rows.empty();
    HTREEITEM added = nullptr;
    int count = 0;
    for (HTREEITEM item : selectedAvailableItems())
        if (addField(item, -1)) {
            added = item;
            ++count;
        }
    if (count == 0)
        return;
    // After a single field the next one is at hand for the next add.
    if (count == 1)
        if (HTREEITEM next = nextAvailableItem(added))
            m_available.selectItem(next, true);
    // New rows go to the end, so the selected row's index still holds and it stays selected. If
    // the list was empty, the first added row is selected.
    rebuildTree(wasEmpty ? 0 : selectedRow());
}

void VWizardRecordFilterPage::removeRow(int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    Row& row = *m_rows[static_cast<std::size_t>(index)];
    // The field's tests leave the formula now, whatever button ends the wizard.
    row.condition.test = ConditionOperator::anyValue;
    // The text as read goes too, or the edit would still carry the tests being removed.
    row.testsText.reset();
    writeBack(row);
    // The row is about to be destroyed, and a later `keepEdits` would write through the stale
    // pointer.
    if (m_current == &row)
        m_current = nullptr;
    m_rows.erase(m_rows.begin() + index);
    // The row that moves up into the gap is selected, or the new last one: removing index 2 of
    // three rows selects 1. Removing the only row gives -1, which selects nothing.
    rebuildTree(std::min(index, static_cast<int>(m_rows.size()) - 1));
}

// `to` is the position to insert before, counted while the row is still in place; the row count
// means the end. With rows A, B, C, moving 0 to 2 erases A, lowers the position to 1 and gives B,
// A, C. Moving 2 to 0 needs no correction and gives C, A, B. `m_current` stays valid, since the
// pointers move and not the rows.
void VWizardRecordFilterPage::moveRow(int from, int to)
{
    const int count = static_cast<int>(m_rows.size());
    if (from < 0 || from >= count || to < 0 || to > count || from == to)
        return;
    keepEdits();
    auto row = std::move(m_rows[static_cast<std::size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    const int at = to > from ? to - 1 : to;
    m_rows.insert(m_rows.begin() + at, std::move(row));
    rebuildTree(at);
}

// The tree's items are all root items in the order of `m_rows`, so an item's index is its row's
// index; -1 means no selection.
int VWizardRecordFilterPage::selectedRow() const
{
    HTREEITEM selected = m_filterTree.getSelectedItem();
    return selected ? m_filterTree.getItemIndex(selected) : -1;
}

// Callers save pending edits first, because the controls are refilled here. Selection changes are
// ignored while the tree is filled, which is why the selected row is shown explicitly afterwards.
// An index outside the rows, such as -1, selects nothing.
void VWizardRecordFilterPage::rebuildTree(int selected)
{
    m_filling = true;
    m_filterTree.deleteAllItems();
    HTREEITEM select = nullptr;
    for (std::size_t at = 0; at < m_rows.size(); ++at) {
        HTREEITEM item = m_filterTree.insertRootItem(m_rows[at]->field->getName(), 0, false,
                                                     reinterpret_cast<LPARAM>(m_rows[at].get()));
        if (static_cast<int>(at) == selected)
            select = item;
    }
    if (select)
        m_filterTree.selectItem(select, true);
    m_filling = false;
    showSelectedRow();
    updateButtons();
}

void VWizardRecordFilterPage::keepEdits()
{
    if (m_current)
        m_criteria.readValues(m_current->condition);
}

// Moves `m_current` to the tree's selection without saving the controls, so edits of the previous
// row must already be kept.
void VWizardRecordFilterPage::showSelectedRow()
{
    const int selected = selectedRow();
    m_current = selected >= 0 ? m_rows[static_cast<std::size_t>(selected)].get() : nullptr;
    if (!m_current) {
        m_criteria.setVisibility(nullptr);
        return;
    }
    // The edit's text of the field is the row's, for a condition that the controls write back as it stands.
    m_edit.fieldText = m_current->testsText;
    m_criteria.setUpForCondition(m_current->condition);
    m_criteria.fillOperatorCombo(m_current->condition);
    m_criteria.fillPeriodCombo();
    m_criteria.setVisibility(&m_current->condition);
    m_criteria.fillValues(m_current->condition);
    m_criteria.updateListButtons();
}

// Stores the new operator in the row at once and adapts the controls to it. Unlike
// `showSelectedRow`, it does not refill the values, so what was typed is not replaced from the
// row.
void VWizardRecordFilterPage::operatorChanged()
{
    if (!m_current) {
        m_criteria.setVisibility(nullptr);
        return;
    }
    m_current->condition.test = m_criteria.operatorFromCombo();
    m_criteria.setUpForCondition(m_current->condition);
    m_criteria.setVisibility(&m_current->condition);
    m_criteria.updateListButtons();
}

void VWizardRecordFilterPage::updateButtons()
{
    HWND page = handle();
    enable(page, recordFilterAddButton, canAddSelection(m_available.handle()));
    enable(page, recordFilterRemoveButton, selectedRow() >= 0);
    // Disabling the button that had the focus can leave no window with it; the page takes it so
    // that the keyboard goes on working.
    if (!GetFocus())
        SetFocus(page);
    m_criteria.updateListButtons();
}

// A filter row released outside its tree is removed, dropped on itself stays put, and otherwise
// goes before the target or to the end. `at` is counted with the dragged row still in the list, as
// `moveRow` expects. A field from the available tree counts only over the filter tree, and its new
// row becomes the selected one.
void VWizardRecordFilterPage::drop(HWND source, HTREEITEM item, HTREEITEM target, bool onDestination)
{
    const int at = target ? m_filterTree.getItemIndex(target) : static_cast<int>(m_rows.size());
    if (source == m_filterTree.handle()) {
        const int from = m_filterTree.getItemIndex(item);
        if (!onDestination)
            removeRow(from);
        else if (target != item)
            moveRow(from, at);
    } else if (source == m_available.handle() && onDestination) {
        keepEdits();
        if (addField(item, at))
            rebuildTree(at);
    }
    updateButtons();
}

// Enter and Delete are offered to the criteria controls before the dialog sees them, as Enter
// would otherwise press the default button. Keys they do not take go on as usual.
bool VWizardRecordFilterPage::preTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN) {
        if (message.wParam == VK_RETURN && m_criteria.handleEnter())
            return true;
        if (message.wParam == VK_DELETE && m_criteria.handleDelete())
            return true;
    }
    return VWizardChoicePage::preTranslateMessage(message);
}

bool VWizardRecordFilterPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const int control = static_cast<int>(wParam);
    if (message == code(TreeMessage::selChanged) && control == recordFilterAvailableTree) {
        keepEdits();
        updateButtons();
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::selChanged) && control == recordFilterTree) {
        if (!m_filling) {
            // `m_current` is still the row being left, so its values are read before the fields
            // are cleared; the other way round would store empty values in it.
            keepEdits();
            SetDlgItemTextW(handle(), criteriaFirstValue, L"");
            SetDlgItemTextW(handle(), criteriaSecondValue, L"");
            m_criteria.reset();
            showSelectedRow();
            updateButtons();
        }
        result = 0;
        return true;
    }
    if (message == code(TreeMessage::doubleClick) && control == recordFilterAvailableTree) {
        addSelected();
        result = 0;
        return true;
    }
    if (message == WM_COMMAND) {
        const int from = LOWORD(wParam);
        const int notification = HIWORD(wParam);
        if (from == criteriaOperator && notification == CBN_SELCHANGE) {
            operatorChanged();
            result = 0;
            return true;
        }
        // Does not end the handling: the message goes on to the base class after the buttons are
        // updated.
        if ((from == criteriaFirstValue || from == criteriaSecondValue) && notification == CBN_EDITUPDATE)
            m_criteria.updateListButtons();
    }
    const auto onControl = [this](int button, int notification) {
        if (notification != BN_CLICKED)
            return;
        switch (button) {
        case recordFilterAddButton: addSelected(); break;
        case recordFilterRemoveButton: removeRow(selectedRow()); break;
        case criteriaAdd: m_criteria.addToList(true); break;
        case criteriaRemove: m_criteria.removeFromList(); break;
        default: return;
        }
        updateButtons();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return VWizardChoicePage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
