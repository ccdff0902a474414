/*
 * Edits the rules that colour a chart's values by condition, working on copies of the style's
 * rules so that only OK changes the style. The selected entry of the rule list is the rule that
 * the controls show and that each edit changes; its position serves as the index into `m_rules`. A
 * typed value goes through the character filter, the bounds check and the conversion, and two
 * flags record whether the lower and the upper value converted. New and OK refuse to go on while a
 * flagged value fails its check. `m_loading` mutes the controls' notifications while the code
 * itself fills them.
 */
#include "ui/chart-expert/VChartColorFormatExpertDialog.h"

#include "database/DBDatabaseDefinition.h"
#include "fields/FieldList.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "formats/highlighting/HighlightingValue.h"
#include "formats/valuetext/TextToValue.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDStandardValueGridDefinition.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "ui/UiMessages.h"
#include "ui/chart-expert/ChartExpertMessages.h"
#include "ui/dialogs/CSColourDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-pages/VNamedColourComboBox.h"
#include "ui/parameter-dialogs/ParameterValueChecks.h"

#include <algorithm>
#include <cwctype>

namespace zentyr::ui {
namespace {

// The pixel height of a rule's row, given both in the answer to WM_MEASUREITEM and when the list
// is filled, so the two must stay equal.
constexpr int entryHeight = 24;
/// The message that checks a value control once it has lost the focus.
constexpr UINT validateValueMessage = WM_USER + 133;

// Position in the operator list and value of `HighlightOperator` at once, since the code casts
// freely between the two.
constexpr int betweenOperator = 6;

// Operators from position 6 on take a second value. As chooseField holds the position to 0 to 7,
// these are 6 and 7.
bool isRangeOperator(int op)
{
    return op >= betweenOperator;
}

// Relies on the order of the enumerators: a type placed between `int16` and `number` would have
// its typed text filtered too.
bool isNumberType(ValueType type)
{
    return type >= ValueType::int16 && type <= ValueType::number;
}

VNamedColourListBox colours(HWND dialog)
{
    return VNamedColourListBox(GetDlgItem(dialog, chartColourColours));
}

/// The caret of an edit box, or of a combo box's edit.
DWORD caretOf(HWND control, bool combo)
{
    DWORD start = 0, end = 0;
    if (combo) {
        // A combo box returns both ends of its edit's selection in one value, 16 bits each, with
        // the start in the low word; an edit box writes them through pointers instead.
        const auto both = static_cast<DWORD>(SendMessageW(control, CB_GETEDITSEL, 0, 0));
        start = LOWORD(both);
    } else {
        SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    }
    return start;
}

// Start and end are the same, so nothing is selected and the next key inserts instead of replacing
// text.
void placeCaret(HWND control, bool combo, DWORD at)
{
    if (combo)
        SendMessageW(control, CB_SETEDITSEL, 0, MAKELPARAM(at, at));
    else
        SendMessageW(control, EM_SETSEL, at, at);
}

} // namespace

// Drops single characters without looking at their place. For `int16`, "-1a2.5" becomes "-125",
// while "1-2" stays whole and is left for integerValueProblem to reject. Types outside the five
// numeric ones keep their text as it is.
std::wstring allowedValueCharacters(ValueType type, std::wstring_view text)
{
    const auto allowed = [type](wchar_t c) {
        const bool digit = c >= L'0' && c <= L'9';
        switch (type) {
        case ValueType::int16:
        case ValueType::int32: return digit || c == L'-';
        case ValueType::uint16:
        case ValueType::uint32: return digit;
        case ValueType::number: return digit || c == L'-' || c == L'.';
        default: return true;
        }
    };
    std::wstring kept;
    for (const wchar_t c : text)
        if (allowed(c))
            kept += c;
    return kept;
}

// Returns the message to show, or nothing when the text is a whole number within the type's
// bounds. Types other than the four integer ones also return nothing, so their text is judged by
// the conversion alone. For `uint16`, "70000" gives the message with the bounds 0 and 65535.
std::optional<std::wstring> integerValueProblem(ValueType type, std::wstring_view text)
{
    // The bounds of each type, compared with its own signedness.
    long long least = 0, most = 0;
    switch (type) {
    case ValueType::int16: least = -32768, most = 32767; break;
    case ValueType::uint16: least = 0, most = 65535; break;
    case ValueType::int32: least = -2147483647LL, most = 2147483646LL; break;
    case ValueType::uint32: least = 0, most = 4294967294LL; break;
    default: return std::nullopt;
    }
    const bool isSigned = type == ValueType::int16 || type == ValueType::int32;
    std::wstring_view digits = text;
    // Only a signed type gives up its leading minus here. For an unsigned type it stays among the
    // digits, so "-5" fails as not being a whole number rather than as being out of bounds.
    const bool negative = isSigned && !digits.empty() && digits.front() == L'-';
    if (negative)
        digits.remove_prefix(1);
    // Empty text and a lone "-" leave no digits and count as not whole; all_of by itself would
    // accept them.
    const bool whole = !digits.empty() && std::ranges::all_of(digits, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    if (!whole)
        return formatMessageText(type == ValueType::uint32 ? enterPositiveInteger : enterInteger);
    // Past eighteen digits every type is out of its bounds.
    long long value = 0;
    bool tooLong = false;
    for (const wchar_t c : digits) {
        // Tested before the multiplication: a value of at most 10^17 grows to at most 10^18 + 9,
        // which a long long still holds. The test looks at the value and not at the length, so
        // leading zeros do no harm.
        if (value > 100000000000000000LL) {
            tooLong = true;
            break;
        }
        value = value * 10 + (c - L'0');
    }
    if (negative)
        value = -value;
    if (tooLong || value < least || value > most)
        return formatMessageText(enterIntegerBetween, std::to_wstring(least), std::to_wstring(most));
    return std::nullopt;
}

// The style must belong to a report, as its report definition is dereferenced here. The dialog
// keeps a reference to the style and a pointer to the grid definition, so both must outlive it. A
// null definition is accepted and leaves the field list empty, which disables New.
VChartColorFormatExpertDialog::VChartColorFormatExpertDialog(RDChartStyle& style,
                                                             const RDValueGridDefinitionBase* definition, HWND parent)
    : CSResizeDialog(chartColourFormatTemplate, parent, true, true),
      m_style(style),
      m_definition(definition),
      m_values(*style.getReportDefinition())
{}

VChartColorFormatExpertDialog::~VChartColorFormatExpertDialog() = default;

BOOL VChartColorFormatExpertDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    HWND dialog = handle();
    m_up.attach(chartColourUpButton, dialog);
    m_down.attach(chartColourDownButton, dialog);
    addControl(chartColourListFrame, {1, 1, 0, 0}, false);
    addControl(chartColourRuleList, {1, 1, 0, 0});
    for (const int id : {chartColourNewButton, chartColourRemoveButton})
        addControl(id, {0, 0, 0, 1});
    addControl(chartColourEditorFrame, {0, 1, 1, 0}, false);
    addControl(chartColourColours, {0, 1, 1, 0});
    for (const int id : {IDOK, IDCANCEL, chartColourHelp})
        addControl(id, {0, 0, 1, 1});
    for (const int id : {chartColourValueOfLabel, chartColourValueOf, chartColourOperator, chartColourLowerEdit,
                         chartColourLowerPicker, chartColourAnd, chartColourUpperEdit, chartColourUpperPicker,
                         chartColourColourLabel, chartColourUpButton, chartColourDownButton})
        addControl(id, {0, 0, 1, 0});
    show(dialog, chartColourUpperEdit, false);
    show(dialog, chartColourUpperPicker, false);

    // Must come before the rules are copied, because a rule is kept or dropped according to the
    // fields listed here.
    fillValueOf();
    if (!m_valueOf.empty()) {
        selectCombo(dialog, chartColourValueOf, 0);
        chooseField(m_valueOf.front());
    }
    // Only the rules of a field that the chart still offers are kept.
    for (const auto& rule : m_style.highlightingItems()) {
        // Fields are matched by name and not by pointer. The rules are copied, so Cancel leaves
        // the style's own untouched; a rule passed over here is gone from the style once OK stores
        // the list.
        const RDFieldDefinition* field = rule->getField();
        if (field && std::ranges::any_of(
                         m_valueOf, [&](const RDFieldDefinition* each) { return each->getName() == field->getName(); }))
            m_rules.push_back(std::make_unique<ChartHighlightingItem>(*rule));
    }
    // The colours have to be in the list before showRule looks for the rule's colour among them.
    colours(dialog).addStandardColours();
    SendDlgItemMessageW(dialog, chartColourColours, LB_SETCURSEL, 0, 0);
    fillOperators(m_type);
    SendDlgItemMessageW(dialog, chartColourRuleList, LB_SETITEMHEIGHT, 0, entryHeight);
    refreshEntries();
    // The last rule starts out selected. With no rules, -1 clears the selection.
    SendDlgItemMessageW(dialog, chartColourRuleList, LB_SETCURSEL, m_rules.empty() ? -1 : m_rules.size() - 1, 0);
    // Should the subclassing fail, the dialog opens all the same, and the Up and Down buttons
    // still reorder the rules.
    ignoreStatus(m_list.subclassItem(dialog, chartColourRuleList));
    m_list.onDrop = [this](int from, int onto) { onDrop(from, onto); };
    enableControls();
    showRule();
    return TRUE;
}

// The entry carries its index in `m_valueOf` as item data. Lookups go through that number and not
// through the entry's position, so they hold even if the box orders its entries differently.
void VChartColorFormatExpertDialog::addValueOf(RDFieldDefinition* field)
{
    if (!field)
        return;
    const std::wstring name = field->getName();
    const auto at =
        SendDlgItemMessageW(handle(), chartColourValueOf, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendDlgItemMessageW(handle(), chartColourValueOf, CB_SETITEMDATA, at, static_cast<LPARAM>(m_valueOf.size()));
    m_valueOf.push_back(field);
}

// Chooses the fields that a rule may test. Only a standard grid of kind detail or group offers
// any; for others the list stays empty. The condition field comes first, then possibly a summary,
// and without a condition field the fields used in the report follow.
void VChartColorFormatExpertDialog::fillValueOf()
{
    const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(m_definition);
    if (!standard ||
        (m_definition->getKind() != ValueGridKind::detail && m_definition->getKind() != ValueGridKind::group))
        return;
    const std::size_t conditions = standard->getConditionCount();
    // With two or more conditions the second one is taken, otherwise the first.
    RDFieldDefinition* condition = standard->getConditionField(conditions >= 2 ? 1 : 0);
    addValueOf(condition);
    // A summary is offered only when there is exactly one and fewer than two conditions.
    if (conditions < 2 && standard->getSummaryCount() == 1) {
        RDFieldDefinition* summary = standard->getSummaryField(0);
        const auto* summarized = dynamic_cast<const RDSummaryFieldDefinitionBase*>(summary);
        const bool unsummarized = m_definition->getKind() == ValueGridKind::detail &&
                                  standard->getSummaryFlagCount() > 0 && standard->getSummaryFlag(0) != 0;
        // The field beneath the summary is offered in its place when there is no condition field,
        // or when a detail grid has its first summary flag set. For example, a group grid with one
        // condition offers the summary itself.
        if (summarized && (!condition || unsummarized))
            addValueOf(summarized->getSummarizedField());
        else
            addValueOf(summary);
    }
    if (condition)
        return;
    RDFieldManager* manager = m_style.getReportDefinition()->getFieldManager();
    FieldList list;
    if (!manager || failed(getFieldsUsedList(*manager, list, {})))
        return;
    // Names already listed are passed over, so a field used in several places appears once.
    for (const FieldListItem& item : list)
        if (item.field && std::ranges::none_of(m_valueOf, [&](const RDFieldDefinition* each) {
                return each->getName() == item.field->getName();
            }))
            addValueOf(item.field);
}

RDFieldDefinition* VChartColorFormatExpertDialog::valueOfField(int entry) const
{
    if (entry < 0)
        return nullptr;
    // For an entry that does not exist the box answers CB_ERR, which is -1. Cast to an unsigned
    // size it lies beyond the end of `m_valueOf`, and the result is null.
    const auto at =
        static_cast<std::size_t>(SendDlgItemMessageW(handle(), chartColourValueOf, CB_GETITEMDATA, entry, 0));
    return at < m_valueOf.size() ? m_valueOf[at] : nullptr;
}

void VChartColorFormatExpertDialog::fillOperators(ValueType type)
{
    fillHighlightingOperators(GetDlgItem(handle(), chartColourOperator), type);
}

int VChartColorFormatExpertDialog::selection() const
{
    return static_cast<int>(SendDlgItemMessageW(handle(), chartColourRuleList, LB_GETCURSEL, 0, 0));
}

// Null when nothing is selected, since the list box then reports -1. Methods that change a rule go
// through here, so the list's selection decides which rule they write to.
ChartHighlightingItem* VChartColorFormatExpertDialog::selectedRule() const
{
    const int at = selection();
    return at >= 0 && at < static_cast<int>(m_rules.size()) ? m_rules[static_cast<std::size_t>(at)].get() : nullptr;
}

// Makes the dialog fit a field: loads its values into both pickers, decides between pickers and
// edits, and sets `m_type`, by which later text is checked and converted. It must therefore run
// before any value is read for the new field. A null field counts as type unknown.
void VChartColorFormatExpertDialog::chooseField(RDFieldDefinition* field)
{
    HWND dialog = handle();
    // The former state is put back at the end and not simply cleared, because callers such as
    // showRule are themselves still loading when this returns.
    const bool loading = m_loading;
    m_loading = true;
    m_values.setField(field, dialog);
    m_values.fillComboBox(GetDlgItem(dialog, chartColourLowerPicker));
    m_values.fillComboBox(GetDlgItem(dialog, chartColourUpperPicker));
    // A field with values to list uses the pickers; one without uses the plain edits.
    m_fromLists = SendDlgItemMessageW(dialog, chartColourLowerPicker, CB_GETCOUNT, 0, 0) > 0;
    const ValueType type = field ? field->getValueType() : ValueType::unknown;
    // The operator list differs only between boolean and other types, so it is refilled only when
    // that changes. The chosen position is held to the new list: position 5 becomes 1 for a
    // boolean field, and no choice becomes 0. `m_type` still has the former type here, so it must
    // be set afterwards.
    if ((type == ValueType::boolean) != (m_type == ValueType::boolean)) {
        const int chosen = comboIndex(dialog, chartColourOperator);
        fillOperators(type);
        selectCombo(dialog, chartColourOperator, std::clamp(chosen, 0, type == ValueType::boolean ? 1 : 7));
    }
    m_type = type;
    showValueControls(std::max(comboIndex(dialog, chartColourOperator), 0));
    if (m_fromLists) {
        selectCombo(dialog, chartColourLowerPicker, 0);
        selectCombo(dialog, chartColourUpperPicker, 0);
    }
    m_loading = loading;
}

// Of the four value controls, shows the one or two that fit the operator and the field. An
// operator with one value hides the word between them and both upper controls.
void VChartColorFormatExpertDialog::showValueControls(int op)
{
    HWND dialog = handle();
    const bool range = isRangeOperator(op);
    show(dialog, chartColourLowerPicker, m_fromLists);
    show(dialog, chartColourLowerEdit, !m_fromLists);
    show(dialog, chartColourAnd, range);
    show(dialog, chartColourUpperPicker, range && m_fromLists);
    show(dialog, chartColourUpperEdit, range && !m_fromLists);
    // Skipped while loading, because the code doing the loading sets the upper picker itself.
    if (range && m_fromLists && !m_loading)
        selectCombo(dialog, chartColourUpperPicker, 0);
}

// Lists the rules in the order of `m_rules`. Each caller sets the selection again afterwards, as
// selection() is what ties the controls to a rule.
void VChartColorFormatExpertDialog::refreshEntries()
{
    std::vector<std::wstring> texts;
    for (const auto& rule : m_rules)
        texts.push_back(VHighlightingExpert::conditionText(*rule));
    refillConditionList(GetDlgItem(handle(), chartColourRuleList), texts, true, entryHeight);
}

void VChartColorFormatExpertDialog::enableControls()
{
    HWND dialog = handle();
    const bool any = !m_rules.empty();
    // With no rule left to show, the controls go back to their first entries before they are
    // disabled.
    if (!any) {
        m_loading = true;
        selectCombo(dialog, chartColourValueOf, 0);
        chooseField(valueOfField(0));
        show(dialog, chartColourUpperEdit, false);
        show(dialog, chartColourUpperPicker, false);
        show(dialog, chartColourAnd, false);
        selectCombo(dialog, chartColourLowerPicker, 0);
        SendDlgItemMessageW(dialog, chartColourColours, LB_SETCURSEL, 0, 0);
        selectCombo(dialog, chartColourOperator, 0);
        m_loading = false;
    }
    for (const int id : {chartColourValueOf, chartColourLowerEdit, chartColourLowerPicker, chartColourUpperEdit,
                         chartColourUpperPicker, chartColourColours, chartColourOperator})
        enable(dialog, id, any);
    enable(dialog, chartColourRemoveButton, any);
    // A rule needs a field, so New stays disabled when there is none to offer, whether or not
    // rules exist.
    enable(dialog, chartColourNewButton, !m_valueOf.empty());
    const int chosen = selection();
    enable(dialog, chartColourUpButton, chosen > 0);
    enable(dialog, chartColourDownButton, chosen >= 0 && chosen + 1 < static_cast<int>(m_rules.size()));
}

void VChartColorFormatExpertDialog::showColour(COLORREF colour)
{
    const VNamedColourListBox box = colours(handle());
    int at = box.findColour(colour);
    // The last entry of the list is the custom one. Its item data is overwritten with this colour,
    // so that reading the choice back gives the same colour.
    if (at < 0) {
        // A colour of no name is the custom entry's.
        at = static_cast<int>(SendMessageW(box.handle(), LB_GETCOUNT, 0, 0)) - 1;
        SendMessageW(box.handle(), LB_SETITEMDATA, at, colour);
    }
    SendMessageW(box.handle(), LB_SETCURSEL, at, 0);
    InvalidateRect(box.handle(), nullptr, TRUE);
}

// Brings the selected rule into the controls. `m_previous` is set even when no rule is selected,
// because onSelectRule uses it to find the rule being left.
void VChartColorFormatExpertDialog::showRule()
{
    HWND dialog = handle();
    m_previous = selection();
    ChartHighlightingItem* rule = selectedRule();
    if (!rule)
        return;
    // Setting an edit's text raises EN_CHANGE, which would otherwise write the half-loaded values
    // back into the rule.
    m_loading = true;
    const auto found = std::ranges::find_if(m_valueOf, [&](const RDFieldDefinition* each) {
        return rule->getField() && each->getName() == rule->getField()->getName();
    });
    const int count = static_cast<int>(SendDlgItemMessageW(dialog, chartColourValueOf, CB_GETCOUNT, 0, 0));
    for (int entry = 0; entry < count; ++entry)
        if (found != m_valueOf.end() && valueOfField(entry) == *found)
            selectCombo(dialog, chartColourValueOf, entry);
    // Comes before the operator and the values are set, as it may refill the operator list and
    // resets both pickers to their first entry.
    chooseField(found != m_valueOf.end() ? *found : rule->getField());
    selectCombo(dialog, chartColourOperator, static_cast<int>(rule->getOperator()));
    showValueControls(static_cast<int>(rule->getOperator()));
    const auto textOf = [](const HighlightingValue* value) { return value ? value->displayText() : std::wstring(); };
    setItemText(dialog, lowerControl(), textOf(rule->getLowerValue()));
    if (rule->getUpperValue())
        setItemText(dialog, upperControl(), textOf(rule->getUpperValue()));
    showColour(rule->getColour());
    m_loading = false;
}

// Null for a position outside the list, which includes the -1 of no choice, and for a listed entry
// whose data is null.
std::unique_ptr<HighlightingValue> VChartColorFormatExpertDialog::listedValue(int position) const
{
    const ValueListItems& values = m_values.getValues();
    if (position < 0 || position >= static_cast<int>(values.size()))
        return nullptr;
    const ValueBytes& data = values[static_cast<std::size_t>(position)]->getData();
    if (data.isNull())
        return nullptr;
    return HighlightingValue::createValue(m_type, data.get(),
                                          !m_style.getReportDefinition()->isCaseInsensitiveCompare(), true);
}

// Returns the converted value, or null with the reason in `problem`. The bounds check comes first
// because its message is more exact than the general one for the type. Empty text skips that check
// and is left to the conversion.
std::unique_ptr<HighlightingValue> VChartColorFormatExpertDialog::typedValue(const std::wstring& text,
                                                                             std::wstring& problem) const
{
    if (!text.empty())
        if (std::optional<std::wstring> wrong = integerValueProblem(m_type, text)) {
            problem = *std::move(wrong);
            return nullptr;
        }
    bool valid = true;
    const ValueBytes bytes = textToFieldValueChecked(m_values.getField(), text, valid);
    std::unique_ptr<HighlightingValue> value =
        valid && !bytes.isNull()
            ? HighlightingValue::createValue(m_type, bytes.get(),
                                             !m_style.getReportDefinition()->isCaseInsensitiveCompare(), true)
            : nullptr;
    if (!value)
        problem = typeMessage(m_type);
    return value;
}

// Writes to the rule selected at this moment. A null value clears that side of the rule.
void VChartColorFormatExpertDialog::setRuleValue(bool lower, std::unique_ptr<HighlightingValue> value)
{
    ChartHighlightingItem* rule = selectedRule();
    if (!rule)
        return;
    if (lower)
        rule->setLowerValue(std::move(value));
    else
        rule->setUpperValue(std::move(value));
    redrawSelected();
}

void VChartColorFormatExpertDialog::redrawSelected() const
{
    const int at = selection();
    RECT entry{};
    SendDlgItemMessageW(handle(), chartColourRuleList, LB_GETITEMRECT, at, reinterpret_cast<LPARAM>(&entry));
    InvalidateRect(GetDlgItem(handle(), chartColourRuleList), &entry, TRUE);
}

// Converts what the control holds and stores it in the selected rule. On failure it tells the
// user, puts the focus back into the control and leaves the flag as it was, so the value stays due
// for a check.
bool VChartColorFormatExpertDialog::checkValue(bool lower)
{
    HWND dialog = handle();
    const int id = lower ? lowerControl() : upperControl();
    bool& accepted = lower ? m_lowerAccepted : m_upperAccepted;
    std::wstring problem;
    std::unique_ptr<HighlightingValue> value = typedValue(itemText(dialog, id), problem);
    if (value) {
        setRuleValue(lower, std::move(value));
        accepted = true;
        return true;
    }
    showMessageBox(dialog, problem, windowText(dialog), MB_OK | MB_ICONEXCLAMATION);
    focusValueControl(GetDlgItem(dialog, id), m_fromLists);
    return false;
}

bool VChartColorFormatExpertDialog::checkPending()
{
    // The upper value is not looked at while the lower one fails, so the user gets one message at
    // a time.
    return (m_lowerAccepted || checkValue(true)) && (m_upperAccepted || checkValue(false));
}

void VChartColorFormatExpertDialog::onNew()
{
    HWND dialog = handle();
    // The value in progress is checked before anything changes; a failure keeps the user on the
    // present rule.
    if (m_valueOf.empty() || !checkPending())
        return;
    selectCombo(dialog, chartColourValueOf, 0);
    RDFieldDefinition* field = valueOfField(0);
    // Sets `m_type` and `m_fromLists`, on which the first value below depends.
    chooseField(field);
    auto rule = std::make_unique<ChartHighlightingItem>(
        field, static_cast<COLORREF>(SendDlgItemMessageW(dialog, chartColourColours, LB_GETITEMDATA, 0, 0)));
    std::wstring problem;
    std::unique_ptr<HighlightingValue> first =
        m_fromLists ? listedValue(0) : typedValue(itemText(dialog, chartColourLowerEdit), problem);
    rule->setOperator(HighlightOperator::equal);
    // Noted before the move, after which `first` is null in either case.
    const bool valued = first != nullptr;
    rule->setLowerValue(std::move(first));
    m_rules.push_back(std::move(rule));
    refreshEntries();
    SendDlgItemMessageW(dialog, chartColourRuleList, LB_SETCURSEL, m_rules.size() - 1, 0);
    // A field without values to list starts with none: the rule waits for its value to be typed.
    m_lowerAccepted = valued;
    m_upperAccepted = true;
    enableControls();
    showRule();
    if (!valued)
        focusValueControl(GetDlgItem(dialog, lowerControl()), m_fromLists);
}

void VChartColorFormatExpertDialog::onRemove()
{
    const int chosen = selection();
    // Pressing the mouse on Remove has switched the check off; it is switched on again here, ahead
    // of the early return.
    m_validateOnFocusLoss = true;
    if (chosen < 0)
        return;
    m_rules.erase(m_rules.begin() + chosen);
    refreshEntries();
    // The last rule becomes the selected one, whichever was removed. The flags are then set
    // because the removed rule's unchecked value no longer matters.
    SendDlgItemMessageW(handle(), chartColourRuleList, LB_SETCURSEL, m_rules.empty() ? -1 : m_rules.size() - 1, 0);
    m_lowerAccepted = m_upperAccepted = true;
    enableControls();
    showRule();
}

void VChartColorFormatExpertDialog::onMove(int by)
{
    const int chosen = selection();
    const int to = chosen + by;
    if (chosen < 0 || to < 0 || to >= static_cast<int>(m_rules.size()))
        return;
    std::swap(m_rules[static_cast<std::size_t>(chosen)], m_rules[static_cast<std::size_t>(to)]);
    refreshEntries();
    SendDlgItemMessageW(handle(), chartColourRuleList, LB_SETCURSEL, to, 0);
    // The same rule stays selected at a new position, so the controls need no reload. Without this
    // line the next selection would take the wrong rule for the one being left.
    m_previous = to;
    enableControls();
}

void VChartColorFormatExpertDialog::onDrop(int from, int onto)
{
    const int count = static_cast<int>(m_rules.size());
    if (from < 0 || onto < 0 || from >= count || onto >= count || from == onto)
        return;
    std::unique_ptr<ChartHighlightingItem> moved = std::move(m_rules[static_cast<std::size_t>(from)]);
    m_rules.erase(m_rules.begin() + from);
    // The rule ends at position `onto` in both directions, since the insertion happens after the
    // removal. In A B C D, moving 0 onto 2 gives B C A D, and moving 3 onto 1 gives A D B C.
    m_rules.insert(m_rules.begin() + onto, std::move(moved));
    refreshEntries();
    SendDlgItemMessageW(handle(), chartColourRuleList, LB_SETCURSEL, onto, 0);
    enableControls();
    showRule();
}

// The list has already moved to the new rule, but the controls still show the old one. An
// unchecked value is therefore settled against `m_previous` before showRule overwrites the
// controls.
void VChartColorFormatExpertDialog::onSelectRule()
{
    HWND dialog = handle();
    const int chosen = selection();
    if (m_previous >= 0 && m_previous != chosen && m_previous < static_cast<int>(m_rules.size()) &&
        (!m_lowerAccepted || !m_upperAccepted)) {
        // The rule left keeps a value that converts, and goes with one that does not.
        SendDlgItemMessageW(dialog, chartColourRuleList, LB_SETCURSEL, m_previous, 0);
        const bool lower = !m_lowerAccepted;
        std::wstring problem;
        std::unique_ptr<HighlightingValue> value =
            typedValue(itemText(dialog, lower ? lowerControl() : upperControl()), problem);
        if (value) {
            setRuleValue(lower, std::move(value));
            SendDlgItemMessageW(dialog, chartColourRuleList, LB_SETCURSEL, chosen, 0);
        } else {
            m_rules.erase(m_rules.begin() + m_previous);
            refreshEntries();
            // The removal shifts later rules down by one: leaving rule 0 for rule 2 selects
            // position 1 afterwards.
            SendDlgItemMessageW(dialog, chartColourRuleList, LB_SETCURSEL, chosen > m_previous ? chosen - 1 : chosen,
                                0);
        }
        m_lowerAccepted = m_upperAccepted = true;
    }
    enableControls();
    showRule();
}

// A new field makes the rule's old values meaningless, so the rule starts again with the operator
// equal, a first value taken from the control and no upper value.
void VChartColorFormatExpertDialog::onValueOfChosen()
{
    HWND dialog = handle();
    ChartHighlightingItem* rule = selectedRule();
    if (!rule)
        return;
    RDFieldDefinition* field = valueOfField(comboIndex(dialog, chartColourValueOf));
    rule->setField(field);
    rule->setOperator(HighlightOperator::equal);
    // Chosen before chooseField, which reads the operator back to decide whether the upper
    // controls show.
    selectCombo(dialog, chartColourOperator, 0);
    chooseField(field);
    std::wstring problem;
    std::unique_ptr<HighlightingValue> first =
        m_fromLists ? listedValue(0) : typedValue(itemText(dialog, chartColourLowerEdit), problem);
    m_lowerAccepted = first != nullptr;
    m_upperAccepted = true;
    setRuleValue(true, std::move(first));
    setRuleValue(false, nullptr);
    showValueControls(0);
}

// The position in the list is the operator's value. For a range the upper control is read at once;
// if it gives no value, the rule keeps the upper value it had.
void VChartColorFormatExpertDialog::onOperatorChosen()
{
    HWND dialog = handle();
    ChartHighlightingItem* rule = selectedRule();
    if (!rule)
        return;
    const int op = std::max(comboIndex(dialog, chartColourOperator), 0);
    rule->setOperator(static_cast<HighlightOperator>(op));
    showValueControls(op);
    if (isRangeOperator(op)) {
        std::unique_ptr<HighlightingValue> second;
        std::wstring problem;
        if (m_fromLists)
            second = listedValue(comboIndex(dialog, chartColourUpperPicker));
        else
            second = typedValue(itemText(dialog, chartColourUpperEdit), problem);
        if (second)
            setRuleValue(false, std::move(second));
    }
    redrawSelected();
}

void VChartColorFormatExpertDialog::onValueChosen(int id)
{
    const bool lower = id == chartColourLowerPicker;
    std::unique_ptr<HighlightingValue> value = listedValue(comboIndex(handle(), id));
    if (!value)
        return;
    setRuleValue(lower, std::move(value));
    (lower ? m_lowerAccepted : m_upperAccepted) = true;
}

// Runs on each change of the text. The rule follows the typing, so its entry in the list shows the
// condition as it stands, while the messages wait until the focus leaves.
void VChartColorFormatExpertDialog::onValueTyped(int id)
{
    HWND dialog = handle();
    if (m_loading || !selectedRule())
        return;
    const bool lower = id == chartColourLowerEdit || id == chartColourLowerPicker;
    const bool combo = id == chartColourLowerPicker || id == chartColourUpperPicker;
    HWND control = GetDlgItem(dialog, id);
    std::wstring text = itemText(dialog, id);
    // A lone "-" is taken as the beginning of a negative number and is neither filtered nor
    // converted.
    if (isNumberType(m_type) && !text.empty() && text != L"-") {
        // Characters that no value of the type holds go; the caret stays where it was among those kept.
        const std::wstring kept = allowedValueCharacters(m_type, text);
        if (kept != text) {
            const DWORD caret = caretOf(control, combo);
            // Counts the dropped characters ahead of the caret. With "12a3" and the caret after
            // the "a", 3 - 2 = 1 is removed and the caret lands at 2, between "12" and "3".
            const DWORD removed =
                static_cast<DWORD>(std::min<std::size_t>(caret, text.size()) -
                                   allowedValueCharacters(m_type, std::wstring_view(text).substr(0, caret)).size());
            // Keeps the change of text from running this method again within itself.
            m_loading = true;
            setItemText(dialog, id, kept);
            m_loading = false;
            placeCaret(control, combo, caret - removed);
            text = kept;
        }
    }
    // Until the text converts the rule holds it as it stands, and the value waits for its check.
    std::wstring problem;
    std::unique_ptr<HighlightingValue> value = text == L"-" ? nullptr : typedValue(text, problem);
    bool& accepted = lower ? m_lowerAccepted : m_upperAccepted;
    accepted = value != nullptr;
    if (!value) {
        // Text such as "1-2", which passes the filter but is no whole number, ends here too. The
        // rule keeps its last value, and the flag, already false, keeps the check due.
        if (!problem.empty() && integerValueProblem(m_type, text) && text != L"-")
            return; // a whole number out of its bounds is not applied
        value = HighlightingValue::createValue(ValueType::string, text.c_str());
    }
    setRuleValue(lower, std::move(value));
}

void VChartColorFormatExpertDialog::onColourChosen()
{
    HWND dialog = handle();
    ChartHighlightingItem* rule = selectedRule();
    if (!rule)
        return;
    const VNamedColourListBox box = colours(dialog);
    // The custom entry opens the colour dialog, starting from the colour it holds. Cancelling
    // there goes back to the rule's own colour, since the list has already moved its selection.
    if (box.isCustomChosen()) {
        const int last = static_cast<int>(SendMessageW(box.handle(), LB_GETCOUNT, 0, 0)) - 1;
        const auto current = static_cast<COLORREF>(SendMessageW(box.handle(), LB_GETITEMDATA, last, 0));
        CSColourDialog choose(current, CC_RGBINIT | CC_FULLOPEN | CC_SHOWHELP, dialog);
        if (choose.doModal() != IDOK) {
            showColour(rule->getColour());
            return;
        }
        SendMessageW(box.handle(), LB_SETITEMDATA, last, choose.colour());
        InvalidateRect(box.handle(), nullptr, TRUE);
    }
    rule->setColour(box.chosenColour());
    redrawSelected();
}

void VChartColorFormatExpertDialog::onOK()
{
    if (!checkPending())
        return;
    Rules copies;
    for (const auto& rule : m_rules) {
        auto copy = std::make_unique<ChartHighlightingItem>(*rule);
        const HighlightingValue* first = copy->getLowerValue();
        const HighlightingValue* second = copy->getUpperValue();
        // Puts the bounds in order, so that between 20 and 5 is stored as 5 and 20. Values that
        // cannot be compared count as equal and stay in place. The swap happens on copies and
        // leaves the rules in the dialog as typed.
        if (first && second && first->compare(*second).value_or(0) > 0)
            copy->swapValues();
        copies.push_back(std::move(copy));
    }
    m_style.setHighlightingItems(copies);
    endDialog(IDOK);
}

void VChartColorFormatExpertDialog::onCancel()
{
    endDialog(IDCANCEL);
}

bool VChartColorFormatExpertDialog::preTranslateMessage(MSG& message)
{
    // Delete in the list removes the rule, as Remove does.
    if (message.message == WM_KEYDOWN && message.wParam == VK_DELETE &&
        message.hwnd == GetDlgItem(handle(), chartColourRuleList)) {
        onRemove();
        return true;
    }
    return CSResizeDialog::preTranslateMessage(message);
}

void VChartColorFormatExpertDialog::drawEntry(const DRAWITEMSTRUCT& draw) const
{
    // A list box sends the item number -1 when it is empty and has only a focus to draw.
    if (draw.itemID == static_cast<UINT>(-1) || draw.itemID >= m_rules.size())
        return;
    const ChartHighlightingItem& rule = *m_rules[draw.itemID];
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const int height = draw.rcItem.bottom - draw.rcItem.top;
    FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(COLOR_WINDOW));
    // The swatch of the rule's colour, framed in black.
    const RECT swatch{draw.rcItem.left + 2, draw.rcItem.top + 2, draw.rcItem.left + 30, draw.rcItem.bottom - 2};
    const HBRUSH brush = CreateSolidBrush(rule.getColour());
    FillRect(draw.hDC, &swatch, brush);
    DeleteObject(brush);
    FrameRect(draw.hDC, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT back = draw.rcItem;
    // With a row of 24 pixels the highlight starts at 50 and the text at 55, clear of the swatch,
    // which ends at 30. The rule's colour thus stays visible in a selected row.
    back.left += 2 + 2 * height;
    if (selected)
        FillRect(draw.hDC, &back, GetSysColorBrush(COLOR_HIGHLIGHT));
    RECT text = draw.rcItem;
    text.left += 7 + 2 * height;
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::wstring condition = VHighlightingExpert::conditionText(rule);
    DrawTextW(draw.hDC, condition.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool VChartColorFormatExpertDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Must come before the general answer for owner-drawn controls below, which is meant for the
    // colour list.
    if (message == WM_DRAWITEM && wParam == chartColourRuleList) {
        drawEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }
    if (message == WM_MEASUREITEM && wParam == chartColourRuleList) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = entryHeight;
        result = TRUE;
        return true;
    }
    if ((message == WM_MEASUREITEM || message == WM_DRAWITEM) &&
        VNamedColourComboBox::answerOwnerDraw(message, lParam, result))
        return true;
    if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_LBUTTONDOWN) {
        // The mouse going down on Cancel or Remove takes the focus from a value without asking for it.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const HWND under = ChildWindowFromPoint(handle(), at);
        if (under == GetDlgItem(handle(), IDCANCEL) || under == GetDlgItem(handle(), chartColourRemoveButton))
            m_validateOnFocusLoss = false;
    }
    // While another application is in front, a lost focus raises no message box; coming back turns
    // the check on again.
    if (message == WM_ACTIVATEAPP)
        m_validateOnFocusLoss = wParam != FALSE;
    if (message == WM_QUERYENDSESSION) {
        onCancel();
        result = TRUE;
        return true;
    }
    if (message == validateValueMessage) {
        const bool lower = wParam != 0;
        // By the time the posted message arrives, things may have changed: the value may have been
        // accepted, or another window, such as a message box, may be active. Neither case calls
        // for a check.
        if (m_validateOnFocusLoss && GetActiveWindow() == handle() && !(lower ? m_lowerAccepted : m_upperAccepted))
            checkValue(lower);
        result = 0;
        return true;
    }
    const auto onControl = [this](int id, int notification) {
        switch (id) {
        case IDOK:
            if (notification == BN_CLICKED)
                onOK();
            return;
        case chartColourRuleList:
            if (notification == LBN_SELCHANGE)
                onSelectRule();
            return;
        case chartColourValueOf:
            if (notification == CBN_SELCHANGE && !m_loading)
                onValueOfChosen();
            return;
        case chartColourOperator:
            if (notification == CBN_SELCHANGE && !m_loading)
                onOperatorChosen();
            return;
        case chartColourColours:
            if (notification == LBN_SELCHANGE && !m_loading)
                onColourChosen();
            return;
        case chartColourLowerEdit:
        case chartColourUpperEdit:
            // EN_CHANGE is passed on even while loading, as onValueTyped tests `m_loading` itself.
            if (notification == EN_CHANGE)
                onValueTyped(id);
            else if (notification == EN_KILLFOCUS)
                PostMessageW(handle(), validateValueMessage, id == chartColourLowerEdit, 0);
            return;
        case chartColourLowerPicker:
        case chartColourUpperPicker:
            if (notification == CBN_SELCHANGE && !m_loading)
                onValueChosen(id);
            else if (notification == CBN_EDITCHANGE)
                onValueTyped(id);
            else if (notification == CBN_KILLFOCUS)
                PostMessageW(handle(), validateValueMessage, id == chartColourLowerPicker, 0);
            return;
        default: break;
        }
        if (notification != BN_CLICKED)
            return;
        switch (id) {
        case chartColourNewButton: onNew(); break;
        case chartColourRemoveButton: onRemove(); break;
        case chartColourUpButton: onMove(-1); break;
        case chartColourDownButton: onMove(1); break;
        default: break;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

// Returns true only when the user confirms with OK. It returns false when cancelled, but also,
// without showing the dialog, when there is no report or the database connections fail to open.
bool openChartColorFormatExpert(RDChartStyle& style, const RDValueGridDefinitionBase* definition, HWND parent)
{
    const RDReportDefinition* report = definition && definition->getReportDefinition()
                                           ? definition->getReportDefinition()
                                           : style.getReportDefinition();
    if (!report)
        return false;
    if (const DBDatabaseDefinition* database = report->getDatabaseDefinition();
        database && failed(database->openConnections()))
        return false;
    VChartColorFormatExpertDialog dialog(style, definition, parent);
    return dialog.doModal() == IDOK;
}

} // namespace zentyr::ui
