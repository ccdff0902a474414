/*
 * Runs a dialog that edits a selection formula one field at a time, with a tab entry for each
 * field that has a condition. `initialise` prepares the trees, collects the entries and picks the
 * first field; `showCurrentTab` then reads that field's condition out of the tree into the
 * controls, and `acceptCurrentTab` writes the controls back into the tree. With no valid tab, the
 * formula display is what gets edited, and its text is compiled and analysed anew. `m_currentTab`,
 * `m_operator` and `m_condition` link these steps, so an entry has to be accepted before another
 * one is shown or the dialog closes.
 */
#include "ui/select-expert/VSelectExpertDialog.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/valuetext/PlainValueText.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/function-trees/VFunctionTree.h"
#include "ui/select-expert/ConditionValueText.h"
#include "ui/select-expert/SelectExpertIds.h"
#include "ui/select-expert/SelectExpertOperators.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <windowsx.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

/// What the value combos take at most.
constexpr int longestValue = 50;

// The controls that `setVisibility` shows or hides as one group for an operator. The operator
// combo, the Browse button, the wildcard hint and the field's own text are left out because they
// follow other rules.
constexpr int valueControls[] = {selectExpertPeriod, selectExpertFirstValue, selectExpertSecondValue,
                                 selectExpertAnd,    selectExpertValueList,  selectExpertAdd,
                                 selectExpertRemove};

/// The summarized field offers the sample values of a summary, except where a count or a distinct count has none.
const RDFieldDefinition* valueListFieldOf(const RDFieldDefinition& field)
{
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(&field);
    if (!summary)
        return &field;
    // A count says how many values there are and is not itself one of them, so the summarized
    // field's values would be no use as samples. The null result makes `setUpValueControls` hide
    // and disable Browse.
    const SummaryOperation operation = summary->getOperation();
    if (operation == SummaryOperation::count || operation == SummaryOperation::distinctCount)
        return nullptr;
    return summary->getSummarizedField();
}

/// Whether the values read are those that were shown, so that accepting them would only write them anew.
bool sameValues(const std::vector<FieldBound>& read, const std::vector<FieldBound>& shown)
{
    // Lengths and order count too: values 1, 2 differ from 2, 1 and from 1, 2, 3. A missing bound
    // equals only another missing bound, and the bytes are compared only once type and reference
    // agree.
    return std::ranges::equal(read, shown, [](const FieldBound& a, const FieldBound& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->type == b->type && a->isParameterReference == b->isParameterReference &&
                       a->referencedField == b->referencedField && a->bytes == b->bytes));
    });
}

bool isSelectionFormula(const RDFormulaFieldDefinitionBase& formula)
{
    return formula.getKind() == FormulaKind::recordSelection || formula.getKind() == FormulaKind::groupSelection;
}

} // namespace

// Only the first value combo gets the flags for removing entries, as it is the one that
// `initialise` joins to the value list and its Add and Remove buttons.
VSelectExpertDialog::VSelectExpertDialog(HWND parent, RDReportDefinition& report, unsigned templateId,
                                         RDFieldDefinition* firstField)
    : CSDialog(templateId, parent),
      m_report(report),
      m_fieldManager(*report.getFieldManager()),
      m_firstField(firstField),
      m_firstValue(&m_attachments, selectExpertFirstValue,
                   static_cast<std::uint16_t>(MultiValueFlag::removeOnDoubleClick) |
                       static_cast<std::uint16_t>(MultiValueFlag::removeOnDeleteKey)),
      m_secondValue(&m_attachments, selectExpertSecondValue),
      m_valueSource(report)
{
    // Both combos draw on the same source, so one `setField` call changes what the two of them
    // offer.
    m_firstValue.setValueList(&m_valueSource);
    m_secondValue.setValueList(&m_valueSource);
}

VSelectExpertDialog::~VSelectExpertDialog() = default;

// Edits

SelectionFormulaEdit VSelectExpertDialog::beginEdit(RDFormulaFieldDefinitionBase& formula, NodePtr& tree,
                                                    bool recordLevel)
{
    // The tree is moved out of the dialog, not copied, so the caller's tree is empty until
    // `finishEdit` puts it back. Each caller therefore has to call `finishEdit` before it looks at
    // whether the edit succeeded, or a failed edit would lose the tree. The field text is copied.
    return {.window = handle(),
            .formula = &formula,
            .tree = std::move(tree),
            .recordLevel = recordLevel,
            .fieldText = m_fieldText};
}

void VSelectExpertDialog::finishEdit(SelectionFormulaEdit& edit, NodePtr& tree)
{
    // Takes back what the edit may have replaced: the tree, perhaps with a new root, and the text
    // of the field's own tests, which `showCurrentTab` displays.
    tree = std::move(edit.tree);
    m_fieldText = std::move(edit.fieldText);
}

void VSelectExpertDialog::prepareTrees()
{
    if (NodePtr& tree = treeOfCurrentSet())
        foldSelectionTree(tree, formulaOfCurrentSet());
}

bool VSelectExpertDialog::addFieldCondition(RDFieldDefinition& field, bool takeAnyway)
{
    NodePtr& tree = treeOfCurrentSet();
    SelectionFormulaEdit edit = beginEdit(formulaOfCurrentSet(), tree, true);
    // The list of entries goes along because a field found to have a condition is added there;
    // `addFieldTab` tells by its growth whether that happened.
    const bool added = getFieldCondition(edit, field, takeAnyway, m_tabFields);
    finishEdit(edit, tree);
    return added;
}

bool VSelectExpertDialog::ensureTrees()
{
    NodePtr& tree = treeOfCurrentSet();
    SelectionFormulaEdit edit = beginEdit(formulaOfCurrentSet(), tree, isRecordLevel());
    const bool analysed = analyseSelectionFormula(edit);
    finishEdit(edit, tree);
    return analysed;
}

// Start

BOOL VSelectExpertDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    // The work is done here and not in the constructor because the controls exist only now, and
    // because a virtual call from the constructor would not reach a derived class's `initialise`.
    initialise();
    return FALSE;
}

void VSelectExpertDialog::initialise()
{
    HWND dialog = handle();
    // A control that can't be attached is reported, but the dialog still goes on to open.
    if (const Status attached = m_attachments.attachAll(dialog); failed(attached))
        ignoreStatus(showError(attached, dialog));
    m_firstValue.attachList(selectExpertValueList);
    m_firstValue.attachAddButton(selectExpertAdd);
    m_firstValue.attachRemoveButton(selectExpertRemove);
    for (const int id : {selectExpertFirstValue, selectExpertSecondValue})
        SendDlgItemMessageW(dialog, id, CB_LIMITTEXT, longestValue, 0);
    // The order of these names matters: the period combo is filled in it, and the index of the
    // chosen item is used as an index into `m_periods` when the value is read.
    m_periods = getDateRangeNames();
    // The sizes have to be measured while the window still has the height of its template, since
    // `layOut` at the end may shrink it. The first field comes after `populateTabs`, so a field
    // that already has a condition is just selected and not added twice.
    measureLayout();
    prepareTrees();
    populateTabs();
    addFieldTab(m_firstField, true);
    layOut();
}

void VSelectExpertDialog::measureLayout()
{
    RECT window{};
    GetWindowRect(handle(), &window);
    RECT client{};
    GetClientRect(handle(), &client);
    m_width = window.right - window.left;
    m_heightWithFormula = window.bottom - window.top;
    RECT frame{};
    if (HWND marker = GetDlgItem(handle(), selectExpertFrame)) {
        GetWindowRect(marker, &frame);
        MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&frame), 2);
        // Everything from the top of the frame to the bottom of the client area is the formula
        // part. With a window 500 high, a client bottom of 460 and a frame top of 300, that part
        // is 160 and the height without it 340. The frame was mapped to client coordinates above
        // so that the two can be subtracted.
        m_heightWithoutFormula = m_heightWithFormula - (client.bottom - frame.top);
    } else {
        m_heightWithoutFormula = m_heightWithFormula;
    }
}

void VSelectExpertDialog::populateTabs()
{
    // Can be run again after the formula has changed: `addFieldTab` finds fields that already have
    // an entry and leaves them, so only new ones join. The current tab is put back at the end, so
    // that filling the list does not move the user.
    const int current = m_currentTab;
    // Every kind of field, in the order of the kinds: database fields, formulas, summaries and the others.
    for (std::size_t kind = 0; kind < fieldKindCount; ++kind) {
        const std::vector<RDFieldDefinition*> fields = m_fieldManager.fieldsOfKind(static_cast<FieldKind>(kind));
        for (RDFieldDefinition* field : fields)
            addFieldTab(field, false);
    }
    m_currentTab = current;
}

// Entries

bool VSelectExpertDialog::hasValidCurrentTab() const
{
    return m_currentTab >= 0 && m_currentTab < static_cast<int>(m_tabFields.size());
}

// True only when a new entry was made; selecting an entry that exists gives false. `select` also
// asks for the field to be taken when the formula may hold no condition on it, as for the field
// the dialog was opened with.
bool VSelectExpertDialog::addFieldTab(RDFieldDefinition* field, bool select)
{
    if (!field)
        return false;
    const int before = m_currentTab;
    bool added = false;
    const auto existing = std::ranges::find_if(m_tabFields, [&](const FieldUse& use) { return use.get() == field; });
    if (existing != m_tabFields.end()) {
        if (select)
            m_currentTab = static_cast<int>(existing - m_tabFields.begin());
    } else {
        const std::size_t count = m_tabFields.size();
        // Success alone is not enough, since the lookup can succeed without giving the field an
        // entry. Without the check on the count, the last tab would be selected although it
        // belongs to another field.
        added = addFieldCondition(*field, select) && m_tabFields.size() > count;
        if (added && select)
            m_currentTab = static_cast<int>(m_tabFields.size()) - 1;
    }
    // Reported only when the index really moved, so that selecting the current entry again causes
    // no change of tab.
    if (m_currentTab != before)
        afterTabChange();
    return added;
}

void VSelectExpertDialog::removeTabField(int tab)
{
    // Later entries move down by one while `m_currentTab` stays. After removing entry 1 of 0 to 2,
    // index 1 names the former entry 2; after removing the last entry, the index equals the size
    // and `hasValidCurrentTab` says no.
    if (tab >= 0 && tab < static_cast<int>(m_tabFields.size()))
        m_tabFields.erase(m_tabFields.begin() + tab);
}

void VSelectExpertDialog::deleteField()
{
    if (!hasValidCurrentTab())
        return;
    // Deleting means accepting the entry as "any value", which leaves no test on the field.
    // `acceptCurrentTab` takes the operator from the combo and `readValues` takes it from
    // `m_operator`, so both are set. This needs the first item of the combo to be "any value".
    m_operator = ConditionOperator::anyValue;
    ComboBox_SetCurSel(GetDlgItem(handle(), selectExpertOperator), 0);
    if (!acceptCurrentTab())
        return;
    // Only after the tests are gone from the formula may the entry go, because `acceptCurrentTab`
    // still looks up the field by the current index.
    removeTabField(m_currentTab);
}

void VSelectExpertDialog::rebuildFromFormula()
{
    // Dropping the tree makes `ensureTrees` analyse the formula's present text instead of keeping
    // the old result. If that fails, the entries stay as they were.
    treeOfCurrentSet().reset();
    if (!ensureTrees())
        return;
    populateTabs();
}

// Showing an entry

void VSelectExpertDialog::resetValueControls()
{
    for (const int id : {selectExpertFirstValue, selectExpertSecondValue}) {
        ComboBox_ResetContent(GetDlgItem(handle(), id));
        SetDlgItemTextW(handle(), id, L"");
    }
    // Without this the drop-down lists would still offer the values of the field shown before.
    m_valueSource.setField(nullptr, nullptr);
    m_stringField = false;
}

void VSelectExpertDialog::showCurrentTab()
{
    resetValueControls();
    // From here until a condition has been read, `acceptCurrentTab` finds none and writes nothing.
    // An early return below therefore can't put stale controls into the formula.
    m_condition.reset();
    if (!hasValidCurrentTab()) {
        m_valueListField = nullptr;
        m_operator = m_previousOperator = ConditionOperator::anyValue;
        setUpValueControls();
        setVisibility();
        fillValues();
        updateOK();
        return;
    }
    RDFieldDefinition& field = *m_tabFields[static_cast<std::size_t>(m_currentTab)];
    m_valueListField = valueListFieldOf(field);
    if (!ensureTrees())
        return;
    FieldCondition condition;
    NodePtr& tree = treeForField(field);
    SelectionFormulaEdit edit = beginEdit(formulaForField(field), tree, isRecordLevel());
    const bool shown = showFieldCondition(edit, field, condition, m_singleField);
    finishEdit(edit, tree);
    if (!shown)
        return;
    m_condition = std::move(condition);
    // Kept for `acceptCurrentTab`, which compares it with the edited text to see whether a free
    // formula was changed at all.
    m_shownFieldText = m_fieldText;
    m_operator = m_condition->test;
    // The operator of the tab shown before must not count as this entry's previous one, or
    // `setVisibility` would take the old texts for this field's and keep them.
    m_previousOperator = ConditionOperator::anyValue;
    fillOperatorCombo();
    selectShownOperator();
    setUpValueControls();
    // The order matters from here: `setVisibility` may select the first period, so the combo has
    // to be filled before it, and it may blank the value controls, so `fillValues` has to follow.
    // `updateOK` comes last because it reads the finished controls.
    fillPeriodCombo();
    setVisibility();
    fillValues();
    SetDlgItemTextW(handle(), selectExpertFieldText, m_fieldText.value_or(std::wstring()).c_str());
    updateOK();
}

void VSelectExpertDialog::fillOperatorCombo()
{
    HWND combo = GetDlgItem(handle(), selectExpertOperator);
    ComboBox_ResetContent(combo);
    if (!hasValidCurrentTab())
        return;
    const RDFieldDefinition& field = *m_tabFields[static_cast<std::size_t>(m_currentTab)];
    for (const OperatorEntry& entry : operatorsFor(field.getValueType(), isSelectionFormula(formulaForField(field)))) {
        const std::wstring text = loadString(entry.text);
        const int item = ComboBox_AddString(combo, text.c_str());
        // The operator travels with the item as its data, so reading it back does not depend on
        // the item's position or its translated text.
        ComboBox_SetItemData(combo, item, static_cast<LPARAM>(entry.test));
    }
}

void VSelectExpertDialog::selectShownOperator()
{
    HWND combo = GetDlgItem(handle(), selectExpertOperator);
    // Stays -1 when the list does not offer the condition's operator. The combo then shows no
    // choice, and `acceptCurrentTab` takes that as a sign to keep the tests as a formula.
    int shown = -1;
    for (int item = 0; item < ComboBox_GetCount(combo); ++item)
        if (static_cast<ConditionOperator>(ComboBox_GetItemData(combo, item)) == m_operator)
            shown = item;
    ComboBox_SetCurSel(combo, shown);
}

void VSelectExpertDialog::fillPeriodCombo()
{
    HWND combo = GetDlgItem(handle(), selectExpertPeriod);
    ComboBox_ResetContent(combo);
    for (const std::wstring& period : m_periods)
        ComboBox_AddString(combo, period.c_str());
}

void VSelectExpertDialog::setUpValueControls()
{
    // Parameters are offered for "is equal to" and "is not equal to" only: the values offered are read again when
    // that changes, and what is typed stays.
    const bool single = m_operator == ConditionOperator::equal || m_operator == ConditionOperator::notEqual;
    m_valueSource.setField(m_valueListField, nullptr);
    if (m_valueSource.setIncludeParameters(single))
        for (const int id : {selectExpertFirstValue, selectExpertSecondValue}) {
            // Resetting a combo clears its edit text along with its list, so the typed text is
            // saved first and put back afterwards.
            const std::wstring typed = itemText(id);
            ComboBox_ResetContent(GetDlgItem(handle(), id));
            SetDlgItemTextW(handle(), id, typed.c_str());
        }
    // For a string field, empty text is a value in its own right; `updateOK` uses this to allow a
    // comparison with an empty string.
    m_stringField = m_valueListField && m_valueListField->getValueType() == ValueType::string;
    show(selectExpertBrowse, m_valueListField != nullptr);
    EnableWindow(GetDlgItem(handle(), selectExpertBrowse), m_valueListField != nullptr);
}

void VSelectExpertDialog::show(int id, bool visible) const
{
    if (HWND control = GetDlgItem(handle(), id))
        ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
}

void VSelectExpertDialog::setVisibility()
{
    HWND dialog = handle();
    // Undoes what `showCompositeState` may have disabled for the entry shown before.
    EnableWindow(GetDlgItem(dialog, selectExpertOperator), TRUE);
    EnableWindow(GetDlgItem(dialog, selectExpertDelete), hasValidCurrentTab());
    show(selectExpertWildcards, false);
    if (!hasValidCurrentTab()) {
        show(selectExpertOperator, false);
        for (const int id : valueControls)
            show(id, false);
        showCompositeState(false);
        return;
    }
    show(selectExpertOperator, true);
    const OperatorValues values = valuesOf(m_operator);
    const OperatorValues previous = valuesOf(m_previousOperator);
    // For such an operator the value controls stay just as the previous operator left them.
    if (values == OperatorValues::untouched)
        return;
    const auto showOnly = [&](std::initializer_list<int> shown) {
        for (const int id : valueControls)
            show(id, std::ranges::find(shown, id) != shown.end());
    };
    switch (values) {
    case OperatorValues::single:
        showOnly({selectExpertFirstValue});
        // Texts are cleared only when the kind of input changes. Going from one single-value
        // operator to another keeps what was typed, while coming from a range blanks it.
        if (previous != OperatorValues::single)
            SetDlgItemTextW(dialog, selectExpertFirstValue, L"");
        break;
    case OperatorValues::range:
        showOnly({selectExpertFirstValue, selectExpertSecondValue, selectExpertAnd});
        if (previous != OperatorValues::range)
            for (const int id : {selectExpertFirstValue, selectExpertSecondValue})
                SetDlgItemTextW(dialog, id, L"");
        break;
    case OperatorValues::period:
        showOnly({selectExpertPeriod});
        // Starts with a period selected, so that OK is available at once; `updateOK` wants a
        // selection here.
        if (previous != OperatorValues::period)
            ComboBox_SetCurSel(GetDlgItem(dialog, selectExpertPeriod), 0);
        break;
    case OperatorValues::list:
        show(selectExpertWildcards, m_operator == ConditionOperator::like || m_operator == ConditionOperator::notLike);
        showOnly({selectExpertFirstValue, selectExpertValueList, selectExpertAdd, selectExpertRemove});
        if (previous != OperatorValues::list)
            ListBox_ResetContent(GetDlgItem(dialog, selectExpertValueList));
        m_firstValue.refreshButtons();
        break;
    // An operator that takes no value, or a free formula, hides the whole group; the next call
    // then brings up the text or the notice for a formula.
    default: showOnly({}); break;
    }
    showCompositeState(values == OperatorValues::formula);
}

// A formula condition has two forms. When `m_singleField` is set, its text can be edited and the
// entry deleted; otherwise only the composite notice appears, with the operator and Delete
// disabled. Nothing is enabled again when `show` is false, as `setVisibility` has done that
// beforehand.
void VSelectExpertDialog::showCompositeState(bool show)
{
    if (show) {
        EnableWindow(GetDlgItem(handle(), selectExpertOperator), m_singleField);
        EnableWindow(GetDlgItem(handle(), selectExpertDelete), m_singleField);
    }
    this->show(selectExpertFieldText, show && m_singleField);
    this->show(selectExpertComposite, show && !m_singleField);
}

void VSelectExpertDialog::fillValues()
{
    HWND dialog = handle();
    for (const int id : {selectExpertFirstValue, selectExpertSecondValue})
        SetDlgItemTextW(dialog, id, L"");
    // The display is refreshed with or without a current tab, so that it follows each accepted
    // change of the formula.
    setFormulaDisplay(formulaOfCurrentSet().getText());
    if (hasValidCurrentTab() && m_condition) {
        const std::vector<FieldBound>& values = m_condition->values;
        // A condition may hold fewer values than its operator has controls; a missing one shows as
        // empty text instead of reading past the end.
        const auto at = [&](std::size_t index) {
            return index < values.size() ? conditionValueText(values[index]) : L"";
        };
        switch (valuesOf(m_operator)) {
        case OperatorValues::single: SetDlgItemTextW(dialog, selectExpertFirstValue, at(0).c_str()); break;
        case OperatorValues::range:
            SetDlgItemTextW(dialog, selectExpertFirstValue, at(0).c_str());
            SetDlgItemTextW(dialog, selectExpertSecondValue, at(1).c_str());
            break;
        case OperatorValues::list: {
            HWND list = GetDlgItem(dialog, selectExpertValueList);
            ListBox_ResetContent(list);
            for (const FieldBound& value : values)
                ListBox_AddString(list, conditionValueText(value).c_str());
            m_firstValue.refreshButtons();
            break;
        }
        case OperatorValues::period: {
            const std::wstring name = at(0);
            // Names are matched without regard to case, so a period written differently in the
            // formula is still found. A name that matches none leaves the combo without a
            // selection, which disables OK until the user picks one.
            const auto found = std::ranges::find_if(m_periods, [&](const std::wstring& period) {
                return CompareStringOrdinal(period.c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL;
            });
            ComboBox_SetCurSel(GetDlgItem(dialog, selectExpertPeriod),
                               found == m_periods.end() ? -1 : static_cast<int>(found - m_periods.begin()));
            break;
        }
        default: break;
        }
    }
    // A start of -1 removes the selection that setting the text may have left, so the value does
    // not look marked for replacement.
    for (const int id : {selectExpertFirstValue, selectExpertSecondValue})
        ComboBox_SetEditSel(GetDlgItem(dialog, id), -1, 0);
}

// Accepting an entry

std::wstring VSelectExpertDialog::itemText(int id) const
{
    HWND control = GetDlgItem(handle(), id);
    // One character more than the length leaves room for the terminator that Windows writes; the
    // second resize drops it again. For "abc" the buffer has 4 characters and the result 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

FieldBound VSelectExpertDialog::valueOfText(const std::wstring& text) const
{
    // Needs a valid current tab, as the index is not checked here. The field is passed along
    // because it decides how the text is to be read.
    return conditionValueOfText(*m_tabFields[static_cast<std::size_t>(m_currentTab)], text);
}

// Fills the condition from the controls that belong to `m_operator`. Values from the copied
// condition are cleared first, so an operator without values ends up with none.
void VSelectExpertDialog::readValues(FieldCondition& condition)
{
    HWND dialog = handle();
    condition.values.clear();
    switch (valuesOf(m_operator)) {
    case OperatorValues::single: condition.values.push_back(valueOfText(itemText(selectExpertFirstValue))); break;
    case OperatorValues::range: {
        const std::wstring first = itemText(selectExpertFirstValue);
        const std::wstring second = itemText(selectExpertSecondValue);
        // A range is taken whole or not at all: with one end empty, the condition gets no values
        // rather than a single one that would be mistaken for a bound.
        if (!first.empty() && !second.empty()) {
            condition.values.push_back(valueOfText(first));
            condition.values.push_back(valueOfText(second));
        }
        break;
    }
    case OperatorValues::list: {
        // Text typed but not yet added joins the list first, so that a value is not lost when the
        // user presses OK without Add.
        if (!itemText(selectExpertFirstValue).empty())
            m_firstValue.addEditText();
        HWND list = GetDlgItem(dialog, selectExpertValueList);
        for (int item = 0; item < ListBox_GetCount(list); ++item) {
            std::wstring text(static_cast<std::size_t>(ListBox_GetTextLen(list, item)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(ListBox_GetText(list, item, text.data())));
            condition.values.push_back(valueOfText(text));
        }
        break;
    }
    case OperatorValues::period: {
        const int period = ComboBox_GetCurSel(GetDlgItem(dialog, selectExpertPeriod));
        if (period >= 0 && period < static_cast<int>(m_periods.size())) {
            // A period is passed as its name, in a string value, whatever the type of the field;
            // `fillValues` looks the name up again when the condition is shown.
            FieldValue name{.type = ValueType::string, .inclusive = false};
            name.bytes.setText(m_periods[static_cast<std::size_t>(period)]);
            condition.values.push_back(std::move(name));
        }
        break;
    }
    // A free formula gives no values. Its text goes into `m_fieldText`, which the next `beginEdit`
    // hands on to the edit.
    case OperatorValues::formula: m_fieldText = itemText(selectExpertFieldText); break;
    default: break;
    }
}

// Writes the shown entry into its formula. True means that the caller may leave the entry,
// including when there was nothing to write; false means that the input was refused and the entry
// has to stay. After a success `m_condition` is empty, so a second call changes nothing until
// `showCurrentTab` has run again.
bool VSelectExpertDialog::acceptCurrentTab()
{
    if (!hasValidCurrentTab())
        return takeFormulaDisplay();
    if (!m_condition)
        return true;
    // A condition that no operator of the list can say keeps the field's tests as they are written.
    const ConditionOperator chosen = operatorFromCombo();
    // Asked separately because `operatorFromCombo` answers "any value" for an empty selection,
    // which would delete the field's tests.
    const bool offered = ComboBox_GetCurSel(GetDlgItem(handle(), selectExpertOperator)) >= 0;
    FieldCondition condition = *m_condition;
    if (offered) {
        condition.test = chosen;
        readValues(condition);
    } else {
        condition.test = ConditionOperator::formula;
    }
    // A condition accepted as it was shown keeps the tests as the user wrote them.
    if (condition.test == m_condition->test && sameValues(condition.values, m_condition->values) &&
        (condition.test != ConditionOperator::formula || m_fieldText == m_shownFieldText)) {
        m_condition.reset();
        return true;
    }
    RDFieldDefinition& field = *m_tabFields[static_cast<std::size_t>(m_currentTab)];
    NodePtr& tree = treeForField(field);
    SelectionFormulaEdit edit = beginEdit(formulaForField(field), tree, isRecordLevel());
    const bool replaced = replaceFieldCondition(edit, condition);
    finishEdit(edit, tree);
    // `m_condition` is kept, so the user can correct the input and accept the same entry again.
    if (!replaced) {
        moveFocus();
        return false;
    }
    m_condition.reset();
    // Text written by hand can name other fields too, so the formula is analysed anew and those
    // fields get their entries.
    if (m_operator == ConditionOperator::formula)
        rebuildFromFormula();
    return true;
}

ConditionOperator VSelectExpertDialog::operatorFromCombo() const
{
    HWND combo = GetDlgItem(handle(), selectExpertOperator);
    const int item = ComboBox_GetCurSel(combo);
    return item < 0 ? ConditionOperator::anyValue : static_cast<ConditionOperator>(ComboBox_GetItemData(combo, item));
}

void VSelectExpertDialog::onOperatorChange()
{
    // `m_operator` is updated before the calls below, as all three read it. `m_previousOperator`
    // tells `setVisibility` whether the typed values still fit.
    const ConditionOperator chosen = operatorFromCombo();
    if (chosen != m_operator) {
        m_previousOperator = m_operator;
        m_operator = chosen;
    }
    setUpValueControls();
    setVisibility();
    updateOK();
}

// Validation

void VSelectExpertDialog::updateOK()
{
    // Without a tab OK stays enabled, since the formula display is checked only when it is
    // accepted. The same goes for an operator that needs no value.
    bool enabled = true;
    if (hasValidCurrentTab()) {
        const bool firstHasText = !itemText(selectExpertFirstValue).empty();
        switch (valuesOf(m_operator)) {
        case OperatorValues::single: enabled = firstHasText || m_stringField; break;
        // Both ends are needed, in step with `readValues`, which drops a half-filled range.
        case OperatorValues::range: enabled = firstHasText && !itemText(selectExpertSecondValue).empty(); break;
        case OperatorValues::list:
            enabled = firstHasText || ListBox_GetCount(GetDlgItem(handle(), selectExpertValueList)) > 0;
            break;
        case OperatorValues::period: enabled = ComboBox_GetCurSel(GetDlgItem(handle(), selectExpertPeriod)) >= 0; break;
        case OperatorValues::formula: enabled = !itemText(selectExpertFieldText).empty(); break;
        default: break;
        }
    }
    EnableWindow(GetDlgItem(handle(), IDOK), enabled);
}

void VSelectExpertDialog::moveFocus()
{
    // With no tab the formula display is the place to go on typing. An operator without values
    // leaves the focus where it is, and so does a target that is hidden, such as the display while
    // its area is closed.
    int target = selectExpertFormula;
    if (hasValidCurrentTab()) {
        switch (valuesOf(m_operator)) {
        case OperatorValues::single:
        case OperatorValues::range:
        case OperatorValues::list: target = selectExpertFirstValue; break;
        case OperatorValues::period: target = selectExpertPeriod; break;
        case OperatorValues::formula: target = selectExpertFieldText; break;
        default: return;
        }
    }
    if (HWND control = GetDlgItem(handle(), target); control && IsWindowVisible(control))
        SetFocus(control);
}

// Browsing

void VSelectExpertDialog::browse()
{
    // The target is found in order: the one remembered from the last browse, the value combo with
    // the focus, then the one that suits the operator. It may remain 0; the values are then only
    // shown and no choice is taken.
    int target = m_browseTarget;
    if (!target) {
        HWND focus = GetFocus();
        // The focus is usually in the edit window inside the combo and not in the combo itself,
        // hence the test for a child.
        for (const int id : {selectExpertFirstValue, selectExpertSecondValue})
            if (HWND combo = GetDlgItem(handle(), id); focus && (focus == combo || IsChild(combo, focus)))
                target = id;
    }
    if (!target) {
        const OperatorValues values = valuesOf(m_operator);
        if (values == OperatorValues::single || values == OperatorValues::range)
            target = selectExpertFirstValue;
        else if (m_operator == ConditionOperator::oneOf || m_operator == ConditionOperator::notOneOf)
            target = selectExpertValueList;
    }
    if (!m_valueListField)
        return;
    ValueBytes chosen;
    m_browsing = true;
    const bool picked = browseFieldData(handle(), m_fieldManager, *m_valueListField, target ? &chosen : nullptr);
    m_browsing = false;
    if (picked && target && chosen.get()) {
        std::wstring text;
        static_cast<void>(formatValueAsText(m_valueListField->getValueType(), chosen.get(), text));
        insertBrowsedValue(target, text);
    }
    // For a range, the browse after the one for the first value goes to the second. Any other
    // target is forgotten, so the next browse looks for its target afresh.
    m_browseTarget =
        valuesOf(m_operator) == OperatorValues::range && target == selectExpertFirstValue ? selectExpertSecondValue : 0;
}

void VSelectExpertDialog::insertBrowsedValue(int target, const std::wstring& text)
{
    HWND control = GetDlgItem(handle(), target);
    // A browsed value goes to the top of the list. The list sends no notification for that, so its
    // buttons and OK are brought up to date by hand.
    if (target == selectExpertValueList) {
        ListBox_InsertString(control, 0, text.c_str());
        m_firstValue.refreshButtons();
    } else {
        SetWindowTextW(control, text.c_str());
        ComboBox_SetEditSel(control, 0, -1);
        // After the first end of a range the focus moves on to the second, with its text selected
        // so that typing replaces it.
        if (valuesOf(m_operator) == OperatorValues::range && target == selectExpertFirstValue) {
            HWND second = GetDlgItem(handle(), selectExpertSecondValue);
            ComboBox_SetEditSel(second, 0, -1);
            SetFocus(second);
        }
    }
    updateOK();
}

// The formula display

void VSelectExpertDialog::setFormulaDisplay(const std::wstring& text)
{
    SetDlgItemTextW(handle(), selectExpertFormula, text.c_str());
}

bool VSelectExpertDialog::applyFormulaDisplay()
{
    RDFormulaFieldDefinitionBase& formula = formulaOfCurrentSet();
    // The text is compiled in the syntax the formula already has. An error is shown here, so
    // callers need only act on the result.
    const Status compiled = setFormulaTextAndCompile(formula, itemText(selectExpertFormula), formula.getSyntax());
    if (failed(compiled)) {
        ignoreStatus(showError(compiled, handle()));
        return false;
    }
    return true;
}

bool VSelectExpertDialog::takeFormulaDisplay()
{
    if (!applyFormulaDisplay()) {
        moveFocus();
        return false;
    }
    // The accepted text may test fields that had no entry, so the tree is analysed again and the
    // entries are added to.
    rebuildFromFormula();
    return true;
}

void VSelectExpertDialog::showFormulaAreaControls(bool show)
{
    // The two set radio buttons are listed although a template may lack them; the method `show`
    // passes over a control that doesn't exist. The parameter hides that method's name, hence
    // `this->`.
    for (const int id : {selectExpertFormula, selectExpertHideFormula, selectExpertFormulaEditor, selectExpertRecordSet,
                         selectExpertGroupSet})
        this->show(id, show);
}

void VSelectExpertDialog::layOut()
{
    show(selectExpertShowFormula, !m_formulaShown);
    showFormulaAreaControls(m_formulaShown);
    SetWindowPos(handle(), nullptr, 0, 0, m_width, m_formulaShown ? m_heightWithFormula : m_heightWithoutFormula,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Closing the area with no current tab would hide the very text being edited, so the text is taken
// first and the first entry opened; if it does not compile, the area stays open. Opening accepts
// the current entry first, so that the display shows its changes, then shows the entry again
// because accepting cleared its condition.
void VSelectExpertDialog::showFormula(bool show)
{
    if (!show && !hasValidCurrentTab()) {
        if (!takeFormulaDisplay())
            return;
        m_currentTab = m_tabFields.empty() ? -1 : 0;
        showCurrentTab();
        afterTabChange();
    } else if (show) {
        if (!acceptCurrentTab())
            return;
        showCurrentTab();
    }
    m_formulaShown = show;
    layOut();
}

void VSelectExpertDialog::editInFormulaWorkshop()
{
    RDFormulaFieldDefinitionBase& formula = formulaOfCurrentSet();
    // The workshop works on the formula itself, so comparing texts is how a change is noticed.
    // Without one, the tree and the entries still fit and are left alone.
    const std::wstring before = formula.getText();
    VFormulaEditorRequest request(&formula, &m_fieldManager, handle(), true);
    editFormulaInWorkshop(request);
    if (formula.getText() == before)
        return;
    // `takeFormulaDisplay` compiles what stands in the display, so the new text has to be put
    // there first.
    setFormulaDisplay(formula.getText());
    // Read before the text is taken, as that can change the entries. If the text is refused, the
    // entry is left and the formula area opened, so that the user can mend the text there.
    const bool hadTab = hasValidCurrentTab();
    if (!takeFormulaDisplay() && hadTab) {
        m_currentTab = -1;
        afterTabChange();
        m_formulaShown = true;
        layOut();
    }
}

// Messages

void VSelectExpertDialog::onOK()
{
    // The dialog stays open when the entry or the formula text is refused.
    if (acceptCurrentTab())
        endDialog(IDOK);
}

void VSelectExpertDialog::onValueComboNotification(int id, int code)
{
    // The first value adds to the list with Return only for an operator that takes a list; for the others Return is
    // OK, as in any dialog.
    if (id == selectExpertFirstValue && code == CBN_SETFOCUS && valuesOf(m_operator) != OperatorValues::list) {
        SendMessageW(handle(), DM_SETDEFID, IDOK, 0);
        return;
    }
    // When the selection changes, the edit part does not have its new text yet. The posted message
    // comes after it does, so `updateOK` sees the chosen value and not the old one.
    if (code == CBN_SELCHANGE)
        PostMessageW(handle(), WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(handle(), id)));
    else if (code == CBN_EDITCHANGE)
        updateOK();
}

bool VSelectExpertDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Posted when the operator list closes, so that it runs after the combo has finished with its
    // own notifications. The focus goes on to the value only if it is still in the operator combo,
    // so a user who has already moved elsewhere is not pulled back.
    if (message == operatorListClosedMessage) {
        if (GetFocus() == GetDlgItem(handle(), selectExpertOperator))
            moveFocus();
        result = 0;
        return true;
    }
    if (message == formulaDisplayFocusedMessage) {
        formulaDisplayFocused();
        result = 0;
        return true;
    }
    const auto onControl = [this](int id, int code) {
        switch (id) {
        case selectExpertNew:
            if (code == BN_CLICKED)
                newField();
            break;
        case selectExpertOperator:
            if (code == CBN_SELCHANGE)
                onOperatorChange();
            else if (code == CBN_CLOSEUP)
                PostMessageW(handle(), operatorListClosedMessage, 0, 0);
            break;
        case selectExpertFirstValue:
        case selectExpertSecondValue: onValueComboNotification(id, code); break;
        case selectExpertValueList:
            if (code == LBN_SELCHANGE)
                updateOK();
            break;
        // The buttons were attached to `m_firstValue`, which looks after the list; here only the
        // state of OK has to follow.
        case selectExpertAdd:
        case selectExpertRemove:
            if (code == BN_CLICKED)
                updateOK();
            break;
        case selectExpertFieldText:
            if (code == EN_CHANGE)
                updateOK();
            break;
        // Posted rather than handled at once, so that `formulaDisplayFocused` runs when the change
        // of focus is complete and may itself change tabs or focus.
        case selectExpertFormula:
            if (code == EN_SETFOCUS)
                PostMessageW(handle(), formulaDisplayFocusedMessage, 0, 0);
            break;
        case selectExpertShowFormula:
        case selectExpertHideFormula:
            if (code == BN_CLICKED)
                showFormula(id == selectExpertShowFormula);
            break;
        case selectExpertFormulaEditor:
            if (code == BN_CLICKED) {
                editInFormulaWorkshop();
                moveFocus();
                // The workshop may have changed the formula or left the dialog without a tab, so
                // the controls are loaded again in either case.
                showCurrentTab();
            }
            break;
        case selectExpertBrowse:
            if (code == BN_CLICKED)
                browse();
            break;
        case selectExpertDelete:
            if (code == BN_CLICKED)
                deleteField();
            break;
        default: break;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
