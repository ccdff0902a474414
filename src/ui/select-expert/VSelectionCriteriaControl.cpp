/*
 * Runs one field condition through a host window's controls, from the fields that a formula tests
 * to the values read back out of the controls. The operator combo drives the rest: its chosen
 * entry decides which value controls are visible and how their contents are read, and no chosen
 * entry stands for a condition that the list cannot express. The host fills the operator and
 * period combos before the values, because the visibility and the period selection depend on them.
 * One value list feeds both value combos, and the period names are shared between filling and
 * reading by their index.
 */
#include "ui/select-expert/VSelectionCriteriaControl.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "framework/ResourceStrings.h"
#include "records/selection/SelectionFormulaEdit.h"
#include "ui/function-trees/VFunctionTree.h"
#include "ui/select-expert/ConditionValueText.h"
#include "ui/select-expert/SelectExpertOperators.h"

#include <windowsx.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr int allControls[] = {criteriaOperator,  criteriaPeriod, criteriaFirstValue, criteriaSecondValue,
                               criteriaValueList, criteriaAnd,    criteriaAdd,        criteriaRemove};

// The buffer has room for the terminator that the list box writes; the second resize cuts it off
// again, so that the result compares equal to text from itemText.
std::wstring listText(HWND list, int entry)
{
    std::wstring text(static_cast<std::size_t>(ListBox_GetTextLen(list, entry)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(ListBox_GetText(list, entry, text.data())));
    return text;
}

} // namespace

// The two value combos take the address of m_attachments, which the class therefore has to declare
// before them, so that it is built first and destroyed last.
VSelectionCriteriaControl::VSelectionCriteriaControl(HWND host, RDReportDefinition& report)
    : m_host(host),
      m_report(report),
      m_firstValue(&m_attachments, criteriaFirstValue),
      m_secondValue(&m_attachments, criteriaSecondValue)
{}

VSelectionCriteriaControl::~VSelectionCriteriaControl() = default;

Status VSelectionCriteriaControl::attachControls(HWND dialog)
{
    // Every control is looked up through m_dialog, so this must run before the methods that fill,
    // read or show controls.
    m_dialog = dialog;
    return m_attachments.attachAll(dialog);
}

std::wstring VSelectionCriteriaControl::itemText(int id) const
{
    HWND control = item(id);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Asks the edit about each field of each kind and keeps those whose condition it finds. Makes a
// new value list as well, so setUpForCondition has to follow before the value combos are used, or
// they would not have been given this one.
void VSelectionCriteriaControl::collectFields(RDFieldManager& fields, SelectionFormulaEdit& edit)
{
    m_values = std::make_unique<VFieldValueList>(m_report);
    m_values->setIncludeParameters(true);
    m_values->setIncludeAllParameters(true);
    // The edit is borrowed for the length of the loop only. addField does nothing while m_edit is
    // null, so a call from outside collectFields has no effect.
    m_edit = &edit;
    for (std::size_t kind = 0; kind < fieldKindCount; ++kind) {
        const std::vector<RDFieldDefinition*> ofKind = fields.fieldsOfKind(static_cast<FieldKind>(kind));
        for (RDFieldDefinition* field : ofKind)
            addField(*field);
    }
    m_edit = nullptr;
}

void VSelectionCriteriaControl::addField(RDFieldDefinition& field)
{
    // A field already in m_fields is passed over, so collecting twice without releaseFields gives
    // no second entry for it. The result of getFieldCondition is dropped because only its
    // additions to m_fields matter here.
    if (m_edit && std::ranges::none_of(m_fields, [&](const FieldUse& use) { return use.get() == &field; }))
        static_cast<void>(getFieldCondition(*m_edit, field, false, m_fields));
}

void VSelectionCriteriaControl::fillOperatorCombo(const FieldCondition& condition)
{
    HWND combo = item(criteriaOperator);
    ComboBox_ResetContent(combo);
    if (!condition.field)
        return;
    for (const OperatorEntry& entry : operatorsFor(condition.field->getValueType(), false)) {
        const int added = ComboBox_AddString(combo, loadString(entry.text).c_str());
        // The operator itself travels as item data, so reading the choice back does not depend on
        // the order of the entries or on their translated text.
        ComboBox_SetItemData(combo, added, static_cast<LPARAM>(entry.test));
    }
    // An operator that is not offered gives index -1, which clears the selection; readValues later
    // takes that as the sign to keep the field's own text.
    ComboBox_SetCurSel(combo, comboIndexOfOperator(condition.test));
}

// The combo must keep the entries in the order of m_periods, since fillValues and readValues use
// one index for both. Call it before fillValues, which searches m_periods.
void VSelectionCriteriaControl::fillPeriodCombo()
{
    HWND combo = item(criteriaPeriod);
    ComboBox_ResetContent(combo);
    m_periods = getDateRangeNames();
    for (const std::wstring& period : m_periods)
        ComboBox_AddString(combo, period.c_str());
}

void VSelectionCriteriaControl::setValueField(const FieldCondition& condition)
{
    if (!m_values)
        m_values = std::make_unique<VFieldValueList>(m_report);
    m_values->setField(condition.field, nullptr);
    // Parameters are offered only for the equal and not-equal tests, so this has to be called
    // again when the condition's operator changes.
    m_values->setIncludeParameters(condition.test == ConditionOperator::equal ||
                                   condition.test == ConditionOperator::notEqual);
}

void VSelectionCriteriaControl::setUpForCondition(const FieldCondition& condition)
{
    setValueField(condition);
    m_firstValue.setValueList(m_values.get());
    m_secondValue.setValueList(m_values.get());
}

bool VSelectionCriteriaControl::valueSourceEmpty(bool flag) const
{
    // A false flag always gives false, without asking the list for its values. With a true flag, a
    // list that has not been made yet counts as empty.
    return flag && (!m_values || m_values->getValues().empty());
}

void VSelectionCriteriaControl::setVisibility(const FieldCondition* condition)
{
    const auto show = [this](int id, bool shown) { ShowWindow(item(id), shown ? SW_SHOW : SW_HIDE); };
    if (!condition) {
        for (const int id : allControls)
            show(id, false);
        return;
    }
    show(criteriaOperator, true);
    const auto showOnly = [&](std::initializer_list<int> shown) {
        for (const int id : allControls)
            if (id != criteriaOperator)
                show(id, std::ranges::find(shown, id) != shown.end());
    };
    // The operator chosen in the combo goes before the one in the condition, so that the controls
    // follow a new choice before it has been read into the condition. The condition's own test
    // counts only when nothing is chosen.
    const bool chosen = ComboBox_GetCurSel(item(criteriaOperator)) >= 0;
    switch (valuesOf(chosen ? operatorFromCombo() : condition->test)) {
    case OperatorValues::none: showOnly({}); break;
    case OperatorValues::single: showOnly({criteriaFirstValue}); break;
    case OperatorValues::range: showOnly({criteriaFirstValue, criteriaSecondValue, criteriaAnd}); break;
    case OperatorValues::list:
        showOnly({criteriaFirstValue, criteriaValueList, criteriaAdd, criteriaRemove});
        updateListButtons();
        break;
    case OperatorValues::period: showOnly({criteriaPeriod}); break;
    default: break;
    }
}

void VSelectionCriteriaControl::fillValues(const FieldCondition& condition)
{
    // Both value texts are cleared first, so that a change from a range to a single value leaves
    // no old second value behind.
    for (const int id : {criteriaFirstValue, criteriaSecondValue})
        SetWindowTextW(item(id), L"");
    // Missing values read as empty text, so a range condition with no values yet shows two empty
    // boxes.
    const auto at = [&](std::size_t index) {
        return index < condition.values.size() ? conditionValueText(condition.values[index]) : std::wstring();
    };
    switch (valuesOf(condition.test)) {
    case OperatorValues::single: SetWindowTextW(item(criteriaFirstValue), at(0).c_str()); break;
    case OperatorValues::range:
        SetWindowTextW(item(criteriaFirstValue), at(0).c_str());
        SetWindowTextW(item(criteriaSecondValue), at(1).c_str());
        break;
    case OperatorValues::list: {
        HWND list = item(criteriaValueList);
        ListBox_ResetContent(list);
        std::wstring last;
        for (const FieldBound& value : condition.values) {
            const std::wstring text = conditionValueText(value);
            if (text.empty())
                continue;
            ListBox_AddString(list, text.c_str());
            last = text;
        }
        // The last entry is selected and its text repeated in the value combo. For an empty list
        // the index is 0 - 1 = -1, which selects nothing.
        ListBox_SetCurSel(list, ListBox_GetCount(list) - 1);
        SetWindowTextW(item(criteriaFirstValue), last.c_str());
        // Comes after the text and the selection are set, because the Add and Remove states are
        // worked out from them.
        updateListButtons();
        break;
    }
    case OperatorValues::period: {
        const std::wstring name = at(0);
        // Without a value the first period is preselected. With one, the search starts from -1 and
        // takes the first period that begins with the name, ignoring case: "last" would match an
        // entry "Last Week". If none matches, nothing is selected.
        int chosen = condition.values.empty() ? 0 : -1;
        for (std::size_t period = 0; chosen < 0 && period < m_periods.size(); ++period) {
            const std::wstring& candidate = m_periods[period];
            if (candidate.size() >= name.size() &&
                CompareStringOrdinal(candidate.c_str(), static_cast<int>(name.size()), name.c_str(),
                                     static_cast<int>(name.size()), TRUE) == CSTR_EQUAL)
                chosen = static_cast<int>(period);
        }
        ComboBox_SetCurSel(item(criteriaPeriod), chosen);
        break;
    }
    default: break;
    }
    for (const int id : {criteriaFirstValue, criteriaSecondValue})
        ComboBox_SetEditSel(item(id), -1, 0);
}

// No choice comes back as anyValue, the same as a real choice of that operator. Callers that must
// tell them apart check the combo's selection too, as setVisibility, isListOperator and readValues
// do.
ConditionOperator VSelectionCriteriaControl::operatorFromCombo() const
{
    HWND combo = item(criteriaOperator);
    const int chosen = ComboBox_GetCurSel(combo);
    return chosen < 0 ? ConditionOperator::anyValue
                      : static_cast<ConditionOperator>(ComboBox_GetItemData(combo, chosen));
}

int VSelectionCriteriaControl::comboIndexOfOperator(ConditionOperator test) const
{
    HWND combo = item(criteriaOperator);
    for (int entry = 0; entry < ComboBox_GetCount(combo); ++entry)
        if (static_cast<ConditionOperator>(ComboBox_GetItemData(combo, entry)) == test)
            return entry;
    return -1;
}

bool VSelectionCriteriaControl::isListOperator() const
{
    return valuesOf(operatorFromCombo()) == OperatorValues::list && ComboBox_GetCurSel(item(criteriaOperator)) >= 0;
}

// Replaces the condition's test and values with what the controls show. With no operator chosen,
// only the test changes and the old values stay.
void VSelectionCriteriaControl::readValues(FieldCondition& condition)
{
    // A condition that the list cannot show is written back as its field's tests stand in the formula (the edit's
    // field text), so that nothing of them changes.
    if (!condition.field)
        return;
    if (ComboBox_GetCurSel(item(criteriaOperator)) < 0) {
        condition.test = ConditionOperator::formula;
        return;
    }
    condition.test = operatorFromCombo();
    condition.values.clear();
    const RDFieldDefinition& field = *condition.field;
    switch (valuesOf(condition.test)) {
    case OperatorValues::single:
        condition.values.push_back(conditionValueOfText(field, itemText(criteriaFirstValue)));
        break;
    case OperatorValues::range: {
        const std::wstring first = itemText(criteriaFirstValue);
        const std::wstring second = itemText(criteriaSecondValue);
        // A range is taken whole or not at all: "5" with an empty second box leaves the condition
        // without values rather than with half a range.
        if (!first.empty() && !second.empty()) {
            condition.values.push_back(conditionValueOfText(field, first));
            condition.values.push_back(conditionValueOfText(field, second));
        }
        break;
    }
    case OperatorValues::list: {
        HWND list = item(criteriaValueList);
        for (int entry = 0; entry < ListBox_GetCount(list); ++entry)
            condition.values.push_back(conditionValueOfText(field, listText(list, entry)));
        break;
    }
    case OperatorValues::period: {
        const int period = ComboBox_GetCurSel(item(criteriaPeriod));
        // The index check covers both no selection (-1) and an index beyond the names that were
        // loaded.
        if (period >= 0 && period < static_cast<int>(m_periods.size())) {
            FieldValue name{.type = ValueType::string, .inclusive = false};
            name.bytes.setText(m_periods[static_cast<std::size_t>(period)]);
            condition.values.push_back(std::move(name));
        }
        break;
    }
    default: break;
    }
}

// Takes the typed text, or the entry chosen in the combo's own list. The second matters during a
// selection change, when Windows has not yet put the new choice into the edit part.
void VSelectionCriteriaControl::addToList(bool fromEdit)
{
    HWND combo = item(criteriaFirstValue);
    std::wstring text;
    if (fromEdit) {
        text = itemText(criteriaFirstValue);
    } else if (const int chosen = ComboBox_GetCurSel(combo); chosen >= 0) {
        text.resize(static_cast<std::size_t>(ComboBox_GetLBTextLen(combo, chosen)) + 1);
        text.resize(static_cast<std::size_t>(ComboBox_GetLBText(combo, chosen, text.data())));
    }
    HWND list = item(criteriaValueList);
    if (!text.empty()) {
        // Compared exactly: the list's own search ignores case, and an entry that differs in case is another value.
        int entry = -1;
        for (int at = 0; entry < 0 && at < ListBox_GetCount(list); ++at)
            if (listText(list, at) == text)
                entry = at;
        // Text that is already listed is only selected again, so "abc" added twice stays one
        // entry, while "abc" and "ABC" are two.
        if (entry < 0)
            entry = ListBox_AddString(list, text.c_str());
        ListBox_SetCurSel(list, entry);
    }
    updateListButtons();
}

void VSelectionCriteriaControl::removeFromList()
{
    HWND list = item(criteriaValueList);
    const int selected = ListBox_GetCurSel(list);
    if (selected >= 0) {
        ListBox_DeleteString(list, selected);
        const int left = ListBox_GetCount(list);
        if (left > 0)
            ListBox_SetCurSel(list, std::min(selected, left - 1));
    }
    updateListButtons();
}

void VSelectionCriteriaControl::updateListButtons()
{
    EnableWindow(item(criteriaRemove), ListBox_GetCurSel(item(criteriaValueList)) >= 0);
    EnableWindow(item(criteriaAdd), !itemText(criteriaFirstValue).empty());
}

bool VSelectionCriteriaControl::handleEnter()
{
    HWND combo = item(criteriaFirstValue);
    HWND focus = GetFocus();
    // The focus is normally in the edit child of the combo, not on the combo itself, hence
    // IsChild. Returning false leaves the key to the host.
    if (!isListOperator() || !focus || (focus != combo && !IsChild(combo, focus)))
        return false;
    addToList(true);
    if (ComboBox_GetDroppedState(combo))
        ComboBox_ShowDropdown(combo, FALSE);
    return true;
}

bool VSelectionCriteriaControl::handleDelete()
{
    // The list itself must have the focus, so that Delete in the value combo still edits its text.
    if (!isListOperator() || GetFocus() != item(criteriaValueList))
        return false;
    removeFromList();
    return true;
}

// Leaves the operator combo and typed-in state of the buttons alone; call updateListButtons
// afterwards if the list controls stay visible.
void VSelectionCriteriaControl::reset()
{
    ListBox_ResetContent(item(criteriaValueList));
    for (const int id : {criteriaFirstValue, criteriaSecondValue})
        ComboBox_SetCurSel(item(id), -1);
    ComboBox_SetCurSel(item(criteriaPeriod), 0);
}

} // namespace zentyr::ui
