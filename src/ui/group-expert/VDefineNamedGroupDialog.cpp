/*
 * Edits one named group, its name and its condition, as a row of tabs that each hold one
 * alternative of the condition. load parses the stored condition into m_terms; showTerm puts one
 * term into the controls and storeShown reads the controls back into it. validate guards the way
 * out of a tab: it runs before a tab change or OK goes through, and compiles the shown term in a
 * formula that the dialog adds to the report for its own use. The group itself stays untouched
 * until store writes the name and the joined terms after the dialog is accepted.
 */
#include "ui/group-expert/VDefineNamedGroupDialog.h"

#include <commctrl.h>

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/valuetext/PlainValueText.h"
#include "formats/valuetext/TextToValue.h"
#include "formula/FunctionId.h"
#include "formula/syntax/NameTable.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDValueRangeList.h"
#include "records/selection/FieldCondition.h"
#include "records/selection/SelectionFormulaEdit.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/controls/values/VBrowseDataDialog.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/group-expert/GroupExpertMessages.h"
#include "ui/select-expert/ControlGroupExchange.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

namespace Text = NamedGroupText;
using Op = ConditionOperator;

constexpr std::size_t mostNameChars = 255;
constexpr std::size_t mostValueChars = 50;
/// Posted when the operator list closes: the list keeps the focus until its closing is done.
constexpr UINT operatorListClosedMessage = WM_APP + 1;

/// In Japanese and Korean the operator with its buttons and the values change sides.
constexpr int operatorGroup[] = {namedGroupOperatorList, namedGroupAddButton, namedGroupRemoveButton};
constexpr int valueGroup[] = {namedGroupFirstValue, namedGroupSecondValue, namedGroupValueList, namedGroupAnd,
                              namedGroupPeriodList};

// Pairs an operator with its caption. The order within each table below is the order in which
// showTerm adds the lines, and the operator travels with its line as item data.
struct OperatorEntry
{
    Op op;
    StringId text;
};

// None of these takes a value, so rowOf answers none for them and a Boolean field never shows a
// value control.
constexpr OperatorEntry booleanOperators[] = {
    {Op::anyValue, Text::booleanAnyValue}, {Op::isTrue, Text::booleanTrue}, {Op::isFalse, Text::booleanFalse}};
constexpr OperatorEntry dateOperators[] = {{Op::anyValue, Text::dateAnyValue},
                                           {Op::equal, Text::dateEqual},
                                           {Op::notEqual, Text::dateNotEqual},
                                           {Op::oneOf, Text::dateOneOf},
                                           {Op::notOneOf, Text::dateNotOneOf},
                                           {Op::less, Text::dateLess},
                                           {Op::lessOrEqual, Text::dateLessOrEqual},
                                           {Op::greater, Text::dateGreater},
                                           {Op::greaterOrEqual, Text::dateGreaterOrEqual},
                                           {Op::between, Text::dateBetween},
                                           {Op::notBetween, Text::dateNotBetween},
                                           {Op::inPeriod, Text::dateInPeriod},
                                           {Op::notInPeriod, Text::dateNotInPeriod}};
constexpr OperatorEntry stringOperators[] = {{Op::anyValue, Text::stringAnyValue},
                                             {Op::equal, Text::stringEqual},
                                             {Op::notEqual, Text::stringNotEqual},
                                             {Op::oneOf, Text::stringOneOf},
                                             {Op::notOneOf, Text::stringNotOneOf},
                                             {Op::less, Text::stringLess},
                                             {Op::lessOrEqual, Text::stringLessOrEqual},
                                             {Op::greater, Text::stringGreater},
                                             {Op::greaterOrEqual, Text::stringGreaterOrEqual},
                                             {Op::between, Text::stringBetween},
                                             {Op::notBetween, Text::stringNotBetween},
                                             {Op::startsWith, Text::stringStartsWith},
                                             {Op::notStartsWith, Text::stringNotStartsWith},
                                             {Op::like, Text::stringLike},
                                             {Op::notLike, Text::stringNotLike}};
// Serves the types without a table of their own. It lacks the period operators of the dates and
// the beginning and pattern operators of the strings.
constexpr OperatorEntry otherOperators[] = {{Op::anyValue, Text::otherAnyValue},
                                            {Op::equal, Text::otherEqual},
                                            {Op::notEqual, Text::otherNotEqual},
                                            {Op::oneOf, Text::otherOneOf},
                                            {Op::notOneOf, Text::otherNotOneOf},
                                            {Op::less, Text::otherLess},
                                            {Op::lessOrEqual, Text::otherLessOrEqual},
                                            {Op::greater, Text::otherGreater},
                                            {Op::greaterOrEqual, Text::otherGreaterOrEqual},
                                            {Op::between, Text::otherBetween},
                                            {Op::notBetween, Text::otherNotBetween}};

// The spans point at the constant tables above, so they stay valid for as long as the program
// runs. An operator has to be in the table of the field's type to be selectable; showTerm leaves
// the operator list without a selection for one that is not.
std::span<const OperatorEntry> operatorsOf(ValueType type)
{
    switch (type) {
    case ValueType::boolean: return booleanOperators;
    case ValueType::date:
    case ValueType::dateTime: return dateOperators;
    case ValueType::string: return stringOperators;
    default: return otherOperators;
    }
}

/// Which controls an operator shows.
enum class ValueRow { none, one, two, list, pattern, period };

// Groups the operators by the controls they need. showControls, fillValues, storeShown and
// updateOk all branch on this answer, so a new operator that takes values must be added here, or
// it falls to none and its values are neither shown nor stored.
ValueRow rowOf(Op op)
{
    switch (op) {
    case Op::equal:
    case Op::notEqual:
    case Op::less:
    case Op::greater:
    case Op::lessOrEqual:
    case Op::greaterOrEqual: return ValueRow::one;
    case Op::between:
    case Op::notBetween: return ValueRow::two;
    case Op::oneOf:
    case Op::notOneOf:
    case Op::startsWith:
    case Op::notStartsWith: return ValueRow::list;
    case Op::like:
    case Op::notLike: return ValueRow::pattern;
    case Op::inPeriod:
    case Op::notInPeriod: return ValueRow::period;
    default: return ValueRow::none;
    }
}

// A pattern uses the same list of values as the list operators; the two rows differ in the hint,
// which showControls shows for patterns.
bool takesList(ValueRow row)
{
    return row == ValueRow::list || row == ValueRow::pattern;
}

/// The date periods of the formula language, each by its usual name.
std::vector<std::wstring> periodNames()
{
    std::vector<std::wstring> names;
    // Takes the first name of each run of entries that share a function: entries A and B for one
    // function followed by C for another give A and C. Only the previous function is remembered,
    // so the names of one function must stand next to each other in the table.
    FunctionId last{};
    for (const NameEntry& entry : functionNames()) {
        if (entry.kind != NodeKind::functionName || !isDateRangeFunction(entry.function) || entry.function == last)
            continue;
        last = entry.function;
        names.emplace_back(entry.name);
    }
    return names;
}

/// A term that compares the field with itself: what a new named group starts with.
bool isSelfComparison(const FLParseNode& term, const RDFieldDefinition& field)
{
    return term.kind == NodeKind::equal && term.first && term.second && term.first->field.get() == &field &&
           term.second->field.get() == &field;
}

std::wstring trimmed(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    // The search from the end can't fail here, since a non-blank character was found from the
    // front. For two blanks, "East" and one blank, first is 2 and the last match is 5, so 5 - 2 +
    // 1 = 4 characters are kept.
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

/// One tab: its condition and, for a term that no operator can show, the term's text.
struct NamedGroupTerm
{
    FieldCondition condition;
    std::wstring termText;
};

// Holds references to the report, the field and the group list, which must outlive it. The order
// of calls is load, then doModal, then store if the user accepted.
class VDefineNamedGroupDialog final : public CSDialog
{
public:
    VDefineNamedGroupDialog(HWND parent, RDReportDefinition& report, RDFieldDefinition& field, RDValueRangeList& groups,
                            std::size_t index)
        : CSDialog(namedGroupTemplate, parent),
          m_report(report),
          m_field(field),
          m_groups(groups),
          m_index(index),
          m_values(report)
    {}
    ~VDefineNamedGroupDialog() override
    {
        // The formula of the checks goes with the dialog.
        RDFieldDefinition* formula = m_formula.get();
        // The dialog's own use is dropped first, so that isUsedOrHeld speaks of other users only.
        // The raw pointer is taken beforehand because reset clears m_formula. The pointer is null
        // when load found no field manager, and then there is nothing to remove.
        m_formula.reset();
        if (formula && !formula->isUsedOrHeld())
            m_report.getFieldManager()->removeField(*formula);
    }

    /// Reads the named group's condition into terms; fails when it does not parse.
    Status load();
    /// The named group takes the dialog's name and condition.
    void store() const;

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    unsigned getTabControlId() const override { return namedGroupTabs; }
    const unsigned* getTabStaticIds() const override { return tabStatics; }
    const unsigned* getTabButtonIds() const override { return tabButtons; }

private:
    // Both id lists end with 0, since they are handed out as bare pointers without a length.
    static constexpr unsigned tabStatics[] = {namedGroupAnd, namedGroupHint, 0};
    static constexpr unsigned tabButtons[] = {namedGroupAddButton, namedGroupRemoveButton, namedGroupBrowseButton, 0};

    Op shownOperator() const;
    void rebuildTabs();
    void showTerm(std::size_t index);
    void showControls(Op op, Op before);
    void fillValues(const FieldCondition& condition);
    void storeShown();
    bool validate();
    std::wstring conditionText(const FieldCondition& condition, const std::wstring& termText) const;
    void updateOk();
    void onOperatorChanged();
    void focusValueControl();
    void onTabChanged();
    void onAdd();
    void onRemove();
    void onListChosen();
    void onBrowse();
    void fillValueCombo(int id);
    std::wstring valueText(const FieldBound& value) const;
    FieldBound valueOf(const std::wstring& text) const;

    RDReportDefinition& m_report;
    RDFieldDefinition& m_field;
    RDValueRangeList& m_groups;
    // Position of the edited group in m_groups.ranges. load and store use it unchecked;
    // runDefineNamedGroupDialog checks the range before it creates the dialog.
    std::size_t m_index;
    VFieldValueList m_values;
    // The dialog's own formula, in which load parses the whole condition and validate later
    // compiles single terms. Holding it as a use is what the destructor undoes.
    FieldUse m_formula;
    std::vector<NamedGroupTerm> m_terms;
    // Index of the term that the controls show, and so the one that storeShown overwrites. It
    // names an existing term, never the last tab, which stands for a term still to be made.
    std::size_t m_shown = 0;
    // The operator for which the controls are currently laid out. onOperatorChanged compares it
    // with the new choice, and shownOperator falls back on it when the list has no selection.
    Op m_operator = Op::anyValue;
    std::wstring m_name;
    std::vector<std::wstring> m_periods;
};

Status VDefineNamedGroupDialog::load()
{
    const RDValueRange& group = m_groups.ranges[m_index];
    m_name = group.groupName;
    RDFieldManager* manager = m_report.getFieldManager();
    if (!manager)
        return reportError(Status::notSupported);
    // A formula of the dialog's own parses the condition, and checks each term that the user writes.
    m_formula.reset(&manager->addFormulaField(L"", FormulaRole{.kind = FormulaKind::runningTotalCondition}));
    // The cast holds because addFormulaField has just made this field as a formula.
    auto& formula = static_cast<RDFormulaFieldDefinition&>(*m_formula);
    formula.setText(group.conditionText, FormulaSyntax::zentyrScript);
    NodePtr tree;
    if (!parseSelectionFormula(formula, tree))
        return reportError(Status::notSupported);
    foldSelectionTree(tree, formula);
    std::vector<const FLParseNode*> terms;
    // The terms are bare pointers into the tree, so `tree` has to live until the loop below is
    // done. A condition with two alternatives joined by "or" yields two terms and therefore two
    // tabs, plus the one for a new term.
    collectDisjuncts(tree.get(), terms);
    for (const FLParseNode* term : terms) {
        NamedGroupTerm& added = m_terms.emplace_back(NamedGroupTerm{FieldCondition(&m_field, Op::anyValue), {}});
        // The text is cut out of the group's own condition by the term's position. That works
        // because the formula was given exactly this text, so the positions in the tree fit it.
        appendTextRange(added.termText, group.conditionText, term->span.start, term->span.end);
        // A comparison of the field with itself says nothing about its value, so that term keeps
        // the "any value" test it was created with.
        if (!isSelfComparison(*term, m_field))
            buildFieldCondition(std::span(&term, 1), added.condition);
    }
    // From here on there is at least one term, which showTerm(0) relies on when the dialog opens.
    if (m_terms.empty())
        m_terms.push_back({FieldCondition(&m_field, Op::anyValue), {}});
    return Status::ok;
}

BOOL VDefineNamedGroupDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    HWND dialog = handle();
    // The value source and the period names have to be ready before showTerm below, which fills
    // the period list from m_periods.
    m_values.setField(&m_field, nullptr);
    m_periods = periodNames();
    // The limit applies to typing only: a stored name that is longer is still shown whole by
    // setItemText.
    SendDlgItemMessageW(dialog, namedGroupNameEdit, EM_LIMITTEXT, mostNameChars, 0);
    SendDlgItemMessageW(dialog, namedGroupFirstValue, CB_LIMITTEXT, mostValueChars, 0);
    SendDlgItemMessageW(dialog, namedGroupSecondValue, CB_LIMITTEXT, mostValueChars, 0);
    exchangeControlGroups(dialog, operatorGroup, valueGroup, true);
    setItemText(dialog, namedGroupNameEdit, m_name);
    // The tabs come before showTerm, which selects one of them.
    rebuildTabs();
    showTerm(0);
    return TRUE;
}

void VDefineNamedGroupDialog::rebuildTabs()
{
    HWND tabs = GetDlgItem(handle(), namedGroupTabs);
    TabCtrl_DeleteAllItems(tabs);
    const std::wstring name = m_field.getName();
    // Runs one step past the last term for the tab that adds a new one. With two terms the tabs
    // are the field's name, "OR" and the name, and the new tab at index 2. The caption is a local
    // copy because TCITEMW wants a writable buffer, and it lives until the tab has been inserted.
    for (std::size_t at = 0; at <= m_terms.size(); ++at) {
        std::wstring caption = at == m_terms.size() ? loadString(Text::newTab) : at == 0 ? name : L"OR " + name;
        TCITEMW tab{.mask = TCIF_TEXT, .pszText = caption.data()};
        TabCtrl_InsertItem(tabs, static_cast<int>(at), &tab);
    }
}

Op VDefineNamedGroupDialog::shownOperator() const
{
    const int at = comboIndex(handle(), namedGroupOperatorList);
    if (at < 0)
        return m_operator;
    // The operator is read from the item data rather than worked out from the line number, so the
    // answer does not depend on which table filled the list or on how its lines are arranged.
    return static_cast<Op>(SendDlgItemMessageW(handle(), namedGroupOperatorList, CB_GETITEMDATA, at, 0));
}

void VDefineNamedGroupDialog::showTerm(std::size_t index)
{
    HWND dialog = handle();
    m_shown = index;
    TabCtrl_SetCurSel(GetDlgItem(dialog, namedGroupTabs), static_cast<int>(index));
    const FieldCondition& condition = m_terms[index].condition;
    SendDlgItemMessageW(dialog, namedGroupOperatorList, CB_RESETCONTENT, 0, 0);
    int chosen = -1;
    for (const OperatorEntry& entry : operatorsOf(m_field.getValueType())) {
        const auto at = SendDlgItemMessageW(dialog, namedGroupOperatorList, CB_ADDSTRING, 0,
                                            reinterpret_cast<LPARAM>(loadString(entry.text).c_str()));
        SendDlgItemMessageW(dialog, namedGroupOperatorList, CB_SETITEMDATA, at, static_cast<LPARAM>(entry.op));
        // If no line matches the term's test, chosen stays -1 and the list shows no selection;
        // shownOperator then answers with m_operator.
        if (entry.op == condition.test)
            chosen = static_cast<int>(at);
    }
    selectCombo(dialog, namedGroupOperatorList, chosen);
    SendDlgItemMessageW(dialog, namedGroupPeriodList, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& period : m_periods)
        SendDlgItemMessageW(dialog, namedGroupPeriodList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(period.c_str()));
    // Set before updateOk runs, which asks shownOperator and may get this value back. Passing the
    // same operator twice to showControls lays the controls out without its clearing step, since
    // the values are cleared and filled right here.
    m_operator = condition.test;
    showControls(condition.test, condition.test);
    // A term shows its own values only.
    setItemText(dialog, namedGroupFirstValue, {});
    setItemText(dialog, namedGroupSecondValue, {});
    fillValues(condition);
    updateOk();
}

// Shows and enables the controls that `op` needs; `before` is the operator they were laid out for.
// Remove starts disabled, because it needs a chosen line in the list.
void VDefineNamedGroupDialog::showControls(Op op, Op before)
{
    HWND dialog = handle();
    const ValueRow row = rowOf(op);
    const bool list = takesList(row);
    show(dialog, namedGroupFirstValue, row == ValueRow::one || row == ValueRow::two || list);
    show(dialog, namedGroupAnd, row == ValueRow::two);
    show(dialog, namedGroupSecondValue, row == ValueRow::two);
    for (const int id : {namedGroupValueList, namedGroupAddButton, namedGroupRemoveButton})
        show(dialog, id, list);
    show(dialog, namedGroupHint, row == ValueRow::pattern);
    show(dialog, namedGroupPeriodList, row == ValueRow::period);
    enable(dialog, namedGroupAddButton, list);
    enable(dialog, namedGroupRemoveButton, false);
    // Coming from another row of operators, the values shown go.
    if (rowOf(before) == row)
        return;
    if (row == ValueRow::one || row == ValueRow::two) {
        setItemText(dialog, namedGroupFirstValue, {});
        setItemText(dialog, namedGroupSecondValue, {});
    }
    if (list)
        SendDlgItemMessageW(dialog, namedGroupValueList, LB_RESETCONTENT, 0, 0);
    if (row == ValueRow::period)
        selectCombo(dialog, namedGroupPeriodList, 0);
}

std::wstring VDefineNamedGroupDialog::valueText(const FieldBound& value) const
{
    // A missing value and a null value both become an empty text, and so does one that can't be
    // formatted.
    if (!value || value->bytes.isNull())
        return {};
    std::wstring text;
    if (!formatValueAsText(value->type, value->bytes.get(), text))
        return {};
    return text;
}

FieldBound VDefineNamedGroupDialog::valueOf(const std::wstring& text) const
{
    // An empty text means no value at all, which storeShown takes as a reason to store nothing for
    // it.
    if (text.empty())
        return std::nullopt;
    bool valid = true;
    const ValueBytes bytes = textToFieldValueChecked(&m_field, text, valid);
    if (valid && !bytes.isNull())
        return makeFieldValue(m_field, bytes.get());
    // A text that is no value of the field's type stays a text, which the check of the term then refuses.
    FieldValue kept{.type = ValueType::string};
    kept.bytes.setText(text);
    return kept;
}

// Counterpart of storeShown: writes the condition's values into the controls of its row. It
// expects showControls to have laid them out and showTerm to have emptied the two boxes. For a
// term without values to show it leaves the controls alone.
void VDefineNamedGroupDialog::fillValues(const FieldCondition& condition)
{
    HWND dialog = handle();
    const ValueRow row = rowOf(condition.test);
    if (row == ValueRow::one || row == ValueRow::two) {
        setItemText(dialog, namedGroupFirstValue, valueText(condition.getBound(0)));
        setItemText(dialog, namedGroupSecondValue, row == ValueRow::two ? valueText(condition.getBound(1)) : L"");
    } else if (takesList(row)) {
        SendDlgItemMessageW(dialog, namedGroupValueList, LB_RESETCONTENT, 0, 0);
        for (const FieldBound& value : condition.values)
            SendDlgItemMessageW(dialog, namedGroupValueList, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(valueText(value).c_str()));
    } else if (row == ValueRow::period) {
        const std::wstring name = valueText(condition.getBound(0));
        // The position found in m_periods serves as the line number, so the period list must keep
        // the order in which showTerm filled it. A name that is not among the periods selects the
        // first line.
        const auto found = std::ranges::find(m_periods, name);
        selectCombo(dialog, namedGroupPeriodList,
                    found == m_periods.end() ? 0 : static_cast<int>(found - m_periods.begin()));
    }
}

void VDefineNamedGroupDialog::storeShown()
{
    HWND dialog = handle();
    const Op op = shownOperator();
    FieldCondition& condition = m_terms[m_shown].condition;
    condition.test = op;
    // The old values go first, so after a change of operator the term holds just what the controls
    // of the new row supply.
    condition.values.clear();
    switch (rowOf(op)) {
    case ValueRow::one:
        if (FieldBound value = valueOf(itemText(dialog, namedGroupFirstValue)))
            condition.values.push_back(std::move(value));
        break;
    case ValueRow::two: {
        FieldBound first = valueOf(itemText(dialog, namedGroupFirstValue));
        FieldBound second = valueOf(itemText(dialog, namedGroupSecondValue));
        // A range is stored with both ends or with none, so a condition never carries a single
        // bound that could be taken for the wrong end.
        if (first && second) {
            condition.values.push_back(std::move(first));
            condition.values.push_back(std::move(second));
        }
        break;
    }
    case ValueRow::list:
    case ValueRow::pattern:
        for (int line = 0; line < listCount(dialog, namedGroupValueList); ++line)
            if (FieldBound value = valueOf(listText(dialog, namedGroupValueList, line)))
                condition.values.push_back(std::move(value));
        break;
    case ValueRow::period: {
        const int at = comboIndex(dialog, namedGroupPeriodList);
        // Guards against a list without a selection, where the index is negative. The period is
        // stored by its name, as a text, which is the form that fillValues looks up again.
        if (at >= 0 && at < static_cast<int>(m_periods.size())) {
            FieldValue period{.type = ValueType::string};
            period.bytes.setText(m_periods[static_cast<std::size_t>(at)]);
            condition.values.push_back(std::move(period));
        }
        break;
    }
    case ValueRow::none: break;
    }
}

// Writes a term with the same options that store uses, so what validate compiles has the same form
// as what ends up in the group.
std::wstring VDefineNamedGroupDialog::conditionText(const FieldCondition& condition, const std::wstring& termText) const
{
    std::wstring text;
    writeConditionText(text, condition, termText, false, true);
    return text;
}

bool VDefineNamedGroupDialog::validate()
{
    HWND dialog = handle();
    // The trimmed name is kept in m_name even if a later check refuses, and it is this copy that
    // store writes. Blanks around a name therefore neither reach the group nor make it differ from
    // another name.
    m_name = trimmed(itemText(dialog, namedGroupNameEdit));
    // For refusals that concern the name or a clash with another group: tells the user, puts the
    // focus on the name box and gives the false that validate returns.
    const auto refuse = [&](const std::wstring& message) {
        showMessageBox(dialog, message, {}, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dialog, namedGroupNameEdit));
        return false;
    };
    if (m_name.empty())
        return refuse(loadString(Text::blankName));
    const FieldCondition before = m_terms[m_shown].condition;
    storeShown();
    const std::wstring text = conditionText(m_terms[m_shown].condition, m_terms[m_shown].termText);
    // Compiles the shown term alone. The remaining terms either came from load or were checked
    // here when their tab was left, since onTabChanged does not let go of a tab that fails. A text
    // that valueOf kept because it is no value of the field's type is caught at this point.
    if (const Status status = setFormulaTextAndCompile(*static_cast<RDFormulaFieldDefinition*>(m_formula.get()), text,
                                                       FormulaSyntax::zentyrScript);
        failed(status)) {
        ignoreStatus(showError(status, dialog));
        m_terms[m_shown].condition.test = before.test;
        m_operator = before.test;
        SetFocus(GetDlgItem(dialog, namedGroupFirstValue));
        return false;
    }
    for (std::size_t at = 0; at < m_groups.ranges.size(); ++at) {
        // The edited group is skipped, or leaving its name unchanged would count as a clash with
        // itself.
        if (at == m_index)
            continue;
        const RDValueRange& other = m_groups.ranges[at];
        if (other.groupName == m_name)
            return refuse(formatMessageText(Text::nameTaken, m_name));
        if (other.conditionText == text)
            return refuse(formatMessageText(Text::conditionTaken, text, other.groupName));
    }
    return true;
}

void VDefineNamedGroupDialog::store() const
{
    RDValueRange& group = m_groups.ranges[m_index];
    group.groupName = m_name;
    std::wstring text;
    // Joins the terms in tab order. Given three terms of which the second is "any value", the text
    // of the first is dropped, the second is written alone and the third is never reached.
    for (const NamedGroupTerm& term : m_terms) {
        // Any value takes in all the others.
        if (term.condition.test == Op::anyValue) {
            text.clear();
            writeConditionText(text, term.condition, term.termText, false, true);
            break;
        }
        writeConditionText(text, term.condition, term.termText, false, true);
    }
    group.conditionText = text;
}

// Enables OK according to whether the controls of the current row are filled. A list or pattern
// needs at least one line and a period needs a selection. For one or two values a string field is
// ready even with empty boxes, while other types need every box that is shown. The values
// themselves are judged later, in validate.
void VDefineNamedGroupDialog::updateOk()
{
    HWND dialog = handle();
    const Op op = shownOperator();
    const bool stringField = m_field.getValueType() == ValueType::string;
    const bool first = !itemText(dialog, namedGroupFirstValue).empty();
    const bool second = !itemText(dialog, namedGroupSecondValue).empty();
    bool ready = true;
    switch (rowOf(op)) {
    case ValueRow::one: ready = stringField || first; break;
    case ValueRow::two: ready = stringField || (first && second); break;
    case ValueRow::list:
    case ValueRow::pattern: ready = listCount(dialog, namedGroupValueList) > 0; break;
    case ValueRow::period: ready = comboIndex(dialog, namedGroupPeriodList) >= 0; break;
    case ValueRow::none: break;
    }
    enable(dialog, IDOK, ready);
}

void VDefineNamedGroupDialog::onOperatorChanged()
{
    const Op op = shownOperator();
    // showControls needs the previous operator to decide whether the input survives, so m_operator
    // is updated only after the call.
    showControls(op, m_operator);
    m_operator = op;
    updateOk();
}

void VDefineNamedGroupDialog::focusValueControl()
{
    int target = 0;
    switch (rowOf(shownOperator())) {
    case ValueRow::one:
    case ValueRow::two:
    case ValueRow::list:
    case ValueRow::pattern: target = namedGroupFirstValue; break;
    case ValueRow::period: target = namedGroupPeriodList; break;
    // Operators without values have nowhere to send the focus, so it stays on the operator list.
    case ValueRow::none: return;
    }
    SetFocus(GetDlgItem(handle(), target));
}

// Runs after the tab control has already moved its selection, so a refusal has to move it back.
// Setting the selection by message sends no new TCN_SELCHANGE, so neither that nor showTerm brings
// control back here.
void VDefineNamedGroupDialog::onTabChanged()
{
    HWND tabs = GetDlgItem(handle(), namedGroupTabs);
    const int chosen = TabCtrl_GetCurSel(tabs);
    if (!validate()) {
        TabCtrl_SetCurSel(tabs, static_cast<int>(m_shown));
        return;
    }
    // The chosen index equals the number of terms only on the last tab. With two terms, choosing
    // tab 2 adds a third term, the tabs are built anew with the adding tab now at 3, and showTerm
    // opens term 2.
    if (chosen == static_cast<int>(m_terms.size())) {
        m_terms.push_back({FieldCondition(&m_field, Op::anyValue), {}});
        rebuildTabs();
    }
    if (chosen >= 0)
        showTerm(static_cast<std::size_t>(chosen));
}

void VDefineNamedGroupDialog::onAdd()
{
    HWND dialog = handle();
    const std::wstring text = itemText(dialog, namedGroupFirstValue);
    if (text.empty())
        return;
    // A text that the list already holds is selected instead of being added twice. Either way `at`
    // is the line to select, which is why Remove can be enabled below.
    const auto found = SendDlgItemMessageW(dialog, namedGroupValueList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
    const auto at = found != LB_ERR ? found
                                    : SendDlgItemMessageW(dialog, namedGroupValueList, LB_ADDSTRING, 0,
                                                          reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessageW(dialog, namedGroupValueList, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // Emptying the box makes room for the next value; the list alone decides whether OK is ready
    // for these operators.
    setItemText(dialog, namedGroupFirstValue, {});
    enable(dialog, namedGroupRemoveButton, true);
    updateOk();
}

void VDefineNamedGroupDialog::onRemove()
{
    HWND dialog = handle();
    const auto at = SendDlgItemMessageW(dialog, namedGroupValueList, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR)
        return;
    SendDlgItemMessageW(dialog, namedGroupValueList, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
    // Deleting the line leaves the list without a selection, so Remove has nothing to act on. The
    // text copied by onListChosen is still in the first box, and with Add enabled again it can be
    // altered and put back: this is how a value in the list is edited.
    enable(dialog, namedGroupRemoveButton, false);
    enable(dialog, namedGroupAddButton, true);
    updateOk();
}

void VDefineNamedGroupDialog::onListChosen()
{
    HWND dialog = handle();
    const auto at = SendDlgItemMessageW(dialog, namedGroupValueList, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR)
        return;
    // Add is switched off along with this copy, since the text in the box is now a line that the
    // list already has.
    setItemText(dialog, namedGroupFirstValue, listText(dialog, namedGroupValueList, static_cast<int>(at)));
    enable(dialog, namedGroupAddButton, false);
    enable(dialog, namedGroupRemoveButton, true);
}

void VDefineNamedGroupDialog::onBrowse()
{
    HWND dialog = handle();
    const Op op = shownOperator();
    const ValueRow row = rowOf(op);
    HWND focus = GetFocus();
    int target = 0;
    // A value box that has the focus receives the browsed value. The boxes are combo boxes, whose
    // focus usually lies in their inner edit control, hence the test with IsChild. Hidden boxes
    // are passed over.
    for (const int id : {namedGroupFirstValue, namedGroupSecondValue})
        if (focus && IsWindowVisible(GetDlgItem(dialog, id)) &&
            (focus == GetDlgItem(dialog, id) || IsChild(GetDlgItem(dialog, id), focus)))
            target = id;
    if (!target && (row == ValueRow::one || row == ValueRow::two))
        target = namedGroupFirstValue;
    // A browsed value is one of the values of a list; a beginning of a value is typed, so Browse Data only shows them.
    if (!target && (op == Op::oneOf || op == Op::notOneOf))
        target = namedGroupValueList;
    ValueBytes chosen;
    // With no target, null is passed in place of a buffer, so the data is shown but nothing comes
    // back to be placed. Leaving without a choice ends here as well, and the controls keep their
    // contents.
    if (!browseFieldData(dialog, *m_report.getFieldManager(), m_field, target ? &chosen : nullptr) || !target ||
        chosen.isNull())
        return;
    std::wstring text;
    if (!formatValueAsText(m_field.getValueType(), chosen.get(), text))
        return;
    if (target == namedGroupValueList) {
        SendDlgItemMessageW(dialog, namedGroupValueList, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    } else {
        // In a range the first value goes into the first box and target moves on to the second, so
        // the focus lands where the next value belongs and a second Browse Data fills the other
        // end.
        if (row == ValueRow::two && target == namedGroupFirstValue)
            target = namedGroupSecondValue, setItemText(dialog, namedGroupFirstValue, text);
        else
            setItemText(dialog, target, text);
        SetFocus(GetDlgItem(dialog, target));
    }
    updateOk();
}

void VDefineNamedGroupDialog::fillValueCombo(int id)
{
    HWND combo = GetDlgItem(handle(), id);
    // Filled on the first opening only. The tabs all test the same field and showTerm does not
    // empty these lists, so one filling serves every term.
    if (SendMessageW(combo, CB_GETCOUNT, 0, 0) > 0)
        return;
    // The typed text is saved and written back, so that opening the list to look at the values
    // does not cost the user the input.
    const std::wstring typed = itemText(handle(), id);
    m_values.fillComboBox(combo);
    SetWindowTextW(combo, typed.c_str());
}

void VDefineNamedGroupDialog::onOK()
{
    // A refused check leaves the dialog open with its message already shown. On success the shown
    // term has been stored in m_terms, which store depends on.
    if (!validate())
        return;
    endDialog(IDOK);
}

bool VDefineNamedGroupDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == operatorListClosedMessage) {
        // The focus moves on only if it is still on the operator list, so a user who has meanwhile
        // gone to another control is not pulled away. As the message is posted, it is handled
        // after the notifications of the closing list, and shownOperator then sees the final
        // choice.
        if (GetFocus() == GetDlgItem(handle(), namedGroupOperatorList))
            focusValueControl();
        result = 0;
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == namedGroupTabs && header->code == TCN_SELCHANGE) {
            onTabChanged();
            result = 0;
            return true;
        }
    }
    // The lists and boxes return from the switch, so just the remaining controls reach the test
    // for BN_CLICKED. Notification codes overlap between kinds of control, which makes this
    // separation by id necessary.
    const auto onControl = [this](int id, int notification) {
        switch (id) {
        case namedGroupOperatorList:
            if (notification == CBN_SELCHANGE)
                onOperatorChanged();
            else if (notification == CBN_CLOSEUP)
                PostMessageW(handle(), operatorListClosedMessage, 0, 0);
            return;
        case namedGroupPeriodList:
            if (notification == CBN_SELCHANGE)
                updateOk();
            return;
        case namedGroupFirstValue:
        case namedGroupSecondValue:
            if (notification == CBN_DROPDOWN)
                fillValueCombo(id);
            else if (notification == CBN_EDITCHANGE || notification == CBN_SELCHANGE)
                updateOk();
            return;
        case namedGroupValueList:
            if (notification == LBN_SELCHANGE)
                onListChosen();
            return;
        default: break;
        }
        if (notification != BN_CLICKED)
            return;
        if (id == namedGroupAddButton)
            onAdd();
        else if (id == namedGroupRemoveButton)
            onRemove();
        else if (id == namedGroupBrowseButton)
            onBrowse();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace

Status runDefineNamedGroupDialog(HWND owner, RDReportDefinition& report, RDFieldDefinition& field,
                                 RDValueRangeList& groups, std::size_t index)
{
    // load and store index the list without a check of their own, so a bad index has to stop here.
    if (index >= groups.ranges.size())
        return reportError(Status::notSupported);
    VDefineNamedGroupDialog dialog(owner, report, field, groups, index);
    // Parsing comes before the window opens, so a condition that can't be read ends the call
    // without showing a dialog. On each way out after this point the dialog's destructor cleans up
    // the formula that load added.
    RETURN_IF_ERROR(dialog.load());
    RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
    // Reached only when the answer counts as success; otherwise the group keeps its old name and
    // condition.
    dialog.store();
    return Status::ok;
}

} // namespace zentyr::ui
