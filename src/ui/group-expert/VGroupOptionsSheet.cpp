/*
 * Edits one group's options on a tabbed sheet: field and order, name, named groups, and what
 * becomes of the records outside them. The sheet works on its own copy, m_work, and the pages keep
 * their state in members, so they can be read after their windows are gone. A change of order or
 * field on the Common page goes to onSortDirection, which adds or removes the two specified-order
 * pages. On OK, applyTo runs the pages in a fixed order, as later ones read what earlier ones
 * wrote, and runSheet hands over the result only when that succeeds.
 */
#include "ui/group-expert/VGroupOptionsSheet.h"

#include "designer/commands/groups/GroupCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "fields/FieldMessages.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/valuetext/PlainValueText.h"
#include "formats/valuetext/TextToValue.h"
#include "formula/FormulaKind.h"
#include "model/RDReportDefinition.h"
#include "model/areas/AreaMessages.h"
#include "support/dates/DateMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/dialogs/ControlState.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/group-expert/GroupExpertMessages.h"
#include "ui/group-expert/VDefineNamedGroupDialog.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VFormulaEditorRequest.h"

#include <algorithm>
#include <array>
#include <span>

namespace zentyr::ui {
namespace {

namespace Text = GroupExpertText;

constexpr std::wstring_view groupNameFormulaName = L"Group Name Formula";
// VGroupNamePage::apply writes this text and nameFormulaEnd around the field's name, and
// fieldNameOfNameFormula looks for the same two. Changing either would leave existing name
// formulas of this kind unrecognised.
constexpr std::wstring_view nameFormulaStart = L"ToText ({";
constexpr std::wstring_view nameFormulaEnd = L"})";
constexpr std::size_t mostValueChars = 255;

/// The Common page's list of orders, by position.
constexpr SortDirection sortChoices[] = {SortDirection::ascending, SortDirection::descending, SortDirection::specified,
                                         SortDirection::original};
// Matches sortChoices entry for entry. Original order stands last, so that a cross-tab's list can
// leave it out by taking the first three.
constexpr StringId sortTexts[] = {Text::inAscendingOrder, Text::inDescendingOrder, Text::inSpecifiedOrder,
                                  Text::inOriginalOrder};

// The position in an interval list is the number stored as the group condition, so reordering one
// of these lists would change what stored options mean.
constexpr StringId booleanIntervals[] = {Text::onAnyChange, Text::onChangeToYes, Text::onChangeToNo, Text::onEveryYes,
                                         Text::onEveryNo,   Text::onNextIsYes,   Text::onNextIsNo};
constexpr StringId dateIntervals[] = {DateText::eachDay,       DateText::eachWeek,  DateText::eachFortnight,
                                      DateText::eachHalfMonth, DateText::eachMonth, DateText::eachQuarter,
                                      DateText::eachHalfYear,  DateText::eachYear};
/// A cross-tab's group by dates: the date of each period that its headings print, by position.
constexpr StringId dateChoices[] = {Text::firstDateInPeriod, Text::lastDateInPeriod};
constexpr int lastDateChoice = 1;

constexpr StringId timeIntervals[] = {DateText::eachSecond, DateText::eachMinute, DateText::eachHour, DateText::amPm};
// The date intervals take positions 0 to 7 and the time intervals follow, so "each second" is
// condition 8 here but 0 in timeIntervals.
constexpr StringId dateTimeIntervals[] = {DateText::eachDay,       DateText::eachWeek,  DateText::eachFortnight,
                                          DateText::eachHalfMonth, DateText::eachMonth, DateText::eachQuarter,
                                          DateText::eachHalfYear,  DateText::eachYear,  DateText::eachSecond,
                                          DateText::eachMinute,    DateText::eachHour,  DateText::amPm};

// The span refers to one of the constant arrays above, which last as long as the program, so a
// list can be returned by value.
struct IntervalList
{
    std::span<const StringId> texts;
    int initial = 0;
};

// A null field counts as an unknown type and gets an empty list, which hasIntervals reads as "no
// intervals". Date and date-time fields start at position 1, each week; Boolean and time fields
// start at 0.
IntervalList intervalsOf(const RDFieldDefinition* field)
{
    switch (field ? field->getValueType() : ValueType::unknown) {
    case ValueType::boolean: return {booleanIntervals, 0};
    case ValueType::date: return {dateIntervals, 1};
    case ValueType::time: return {timeIntervals, 0};
    case ValueType::dateTime: return {dateTimeIntervals, 1};
    default: return {};
    }
}

// A direction that sortChoices does not hold gives 0, the ascending order.
int sortIndexOf(SortDirection direction)
{
    const auto* found = std::ranges::find(sortChoices, direction);
    return found == std::end(sortChoices) ? 0 : static_cast<int>(found - std::begin(sortChoices));
}

HWND item(HWND page, int id)
{
    return GetDlgItem(page, id);
}

/// Fills a combo box's list with the texts and chooses one.
void fillList(HWND page, int id, std::span<const StringId> texts, int chosen)
{
    SendDlgItemMessageW(page, id, CB_RESETCONTENT, 0, 0);
    for (const StringId text : texts)
        addComboText(page, id, text);
    selectCombo(page, id, chosen);
}

/// Selects the entry of the field in a picker: by its formula form, its display name or its stored name; else the
/// entry at `fallback`.
void selectField(VReportFieldsComboBox& picker, const RDFieldDefinition* field, int fallback)
{
    int entry = -1;
    if (field) {
        entry = picker.findField(field->getFormulaForm());
        if (entry < 0)
            entry = picker.findText(field->getDisplayName());
        if (entry < 0)
            entry = picker.findText(field->getStoredName());
    }
    picker.select(entry >= 0 ? entry : fallback);
}

/// The field that a name formula of the existing-field kind names: what stands between "ToText ({" and "})".
std::wstring fieldNameOfNameFormula(const std::wstring& text)
{
    const std::size_t start = text.find(nameFormulaStart);
    if (start == std::wstring::npos)
        return {};
    // In "ToText ({Orders.Region})" the start text is 9 characters long, so the name begins at 9;
    // the end text is found at 22, and the 13 characters between them are "Orders.Region".
    const std::size_t from = start + nameFormulaStart.size();
    const std::size_t end = text.find(nameFormulaEnd, from);
    return end == std::wstring::npos ? std::wstring() : text.substr(from, end - from);
}

/// The condition of a named group of one value: "{Orders.Region} = " and the value, quoted for a string field.
std::wstring valueCondition(const RDFieldDefinition& field, const std::wstring& value)
{
    std::wstring text = field.getFormulaForm() + L" = ";
    if (field.getValueType() != ValueType::string)
        return text + value;
    // Double quotes are used unless the value holds one. The value 6" pipe becomes '6" pipe', and
    // 5' 6" becomes '5'' 6"', with its own single quote doubled.
    const wchar_t quote = value.find(L'"') == std::wstring::npos ? L'"' : L'\'';
    // The enclosing quote is doubled inside, as a formula's texts write it, so that the value cannot end the text.
    text += quote;
    for (const wchar_t c : value)
        text += c == quote ? std::wstring(2, c) : std::wstring(1, c);
    return text + quote;
}

} // namespace

// The Common page

VGroupCommonPage::VGroupCommonPage(VGroupOptionsSheet& sheet) : CSPropertyPage(groupCommonTemplate), m_sheet(sheet) {}

// Fills members and touches no control, so it can run before the page has a window; onInitDialog
// shows the values later. The stored condition is kept apart in m_condition, because filling the
// interval list overwrites m_intervalIndex.
void VGroupCommonPage::setContext(const RDGroupOptions& options)
{
    m_field = options.getConditionField();
    m_sortIndex = sortIndexOf(options.getSortDirection());
    m_condition = options.getGroupCondition();
    m_intervalIndex = m_condition;
    m_dateIndex = options.printsLastDate() ? lastDateChoice : 0;
}

bool VGroupCommonPage::isCrossTab() const
{
    return m_sheet.isCrossTab();
}

bool VGroupCommonPage::hasIntervals() const
{
    return !intervalsOf(m_field).texts.empty();
}

// Asked again by apply, so a "last date" choice left over from an earlier date field is not stored
// for a field of another type.
bool VGroupCommonPage::offersDateChoice() const
{
    const ValueType type = m_field ? m_field->getValueType() : ValueType::unknown;
    return isCrossTab() && (type == ValueType::date || type == ValueType::dateTime);
}

bool VGroupCommonPage::isBoolean() const
{
    return m_field && m_field->getValueType() == ValueType::boolean;
}

// The clamp keeps the index inside the four entries of sortChoices, whatever position m_sortIndex
// holds.
SortDirection VGroupCommonPage::direction() const
{
    return sortChoices[std::clamp(m_sortIndex, 0, 3)];
}

BOOL VGroupCommonPage::onInitDialog()
{
    CSPropertyPage::onInitDialog();
    HWND page = handle();
    ignoreStatus(m_fields.subclassItem(page, groupCommonFieldCombo));
    // A cross-tab is not offered the original order, the last of the four.
    const std::size_t sortCount = isCrossTab() ? 3 : 4;
    fillList(page, groupCommonSortList, std::span(sortTexts).first(sortCount), 0);
    RDFieldDefinition* wanted = m_field;
    m_fields.fillFields(m_sheet.fieldManager(), ReportFieldsMode::all, m_sheet.fields());
    selectField(m_fields, wanted, 1);
    // An original order, position 3, is outside a cross-tab's list of three and becomes ascending.
    if (m_sortIndex >= static_cast<int>(sortCount))
        m_sortIndex = 0;
    selectCombo(page, groupCommonSortList, m_sortIndex);
    const bool row = m_sheet.kind() == GroupSheetKind::crossTabRow;
    setItemText(page, groupCommonChangeText,
                loadString(isCrossTab() ? (row ? Text::rowOnChange : Text::columnOnChange) : Text::sectionOnChange));
    setItemText(page, groupCommonPrintedText,
                loadString(isCrossTab() ? (row ? Text::rowPrinted : Text::columnPrinted) : Text::sectionPrinted));
    if (isCrossTab()) {
        setItemText(page, groupCommonDateText, loadString(row ? Text::rowDatePrinted : Text::columnDatePrinted));
        fillList(page, groupCommonDateList, dateChoices, m_dateIndex);
    }
    // onFieldChanged chooses the field's default interval, so the stored one is put back after it.
    // A date group stored as each month, 4, would otherwise open as each week, 1. A number past
    // the end of the field's list is dropped, and the default stays.
    const GroupCondition condition = m_condition;
    onFieldChanged();
    // The options' own interval, where the field has intervals.
    if (hasIntervals() && condition >= 0 && condition < static_cast<int>(intervalsOf(m_field).texts.size())) {
        m_intervalIndex = condition;
        selectCombo(page, groupCommonIntervalList, condition);
    }
    // Runs last, since the interval just restored may be one that a Boolean field cannot combine
    // with the chosen order.
    resetBooleanInterval();
    return TRUE;
}

void VGroupCommonPage::fillIntervals()
{
    const IntervalList intervals = intervalsOf(m_field);
    m_intervalIndex = intervals.initial;
    fillList(handle(), groupCommonIntervalList, intervals.texts, intervals.initial);
}

// Runs for the user's choice and once from onInitDialog. A field with intervals shows the interval
// list; another shows its name in that place. The sheet is told the direction even though only the
// field changed, because under a specified order that call also writes the new field into the
// working copy.
void VGroupCommonPage::onFieldChanged()
{
    HWND page = handle();
    m_field = m_fields.selectedField();
    const bool intervals = hasIntervals();
    for (const int id : {groupCommonPrintedText, groupCommonIntervalList})
        show(page, id, intervals);
    for (const int id : {groupCommonChangeText, groupCommonFieldName})
        show(page, id, !intervals);
    for (const int id : {groupCommonDateText, groupCommonDateList})
        show(page, id, offersDateChoice());
    if (intervals) {
        fillIntervals();
        // Under a specified order a date field starts at position 0, each day, in place of its
        // usual 1, each week. A Boolean field already starts at 0.
        if (direction() == SortDirection::specified && m_field->getValueType() != ValueType::boolean) {
            m_intervalIndex = 0;
            selectCombo(page, groupCommonIntervalList, 0);
        }
    } else {
        setItemText(page, groupCommonFieldName, m_field ? m_field->getDisplayName() : std::wstring());
    }
    m_sheet.onSortDirection(direction());
}

// The counterpart of the rule in onIntervalChanged: there a new interval moves the order to
// original, here any other order moves the interval back to 0. A Boolean field on "on every yes",
// 3, that is switched to ascending ends at "on any change".
void VGroupCommonPage::resetBooleanInterval()
{
    if (isBoolean() && direction() != SortDirection::original && m_intervalIndex != 0) {
        m_intervalIndex = 0;
        selectCombo(handle(), groupCommonIntervalList, 0);
    }
}

void VGroupCommonPage::onSortChanged()
{
    // A combo box without a selection reports -1, which is taken as the first entry.
    m_sortIndex = std::max(comboIndex(handle(), groupCommonSortList), 0);
    m_sheet.onSortDirection(direction());
    resetBooleanInterval();
}

void VGroupCommonPage::onIntervalChanged()
{
    m_intervalIndex = std::max(comboIndex(handle(), groupCommonIntervalList), 0);
    // Of a Boolean field, only a plain change keeps its order: the others group the records as they come.
    if (isBoolean() && m_intervalIndex != 0 && direction() != SortDirection::original) {
        m_sortIndex = sortIndexOf(SortDirection::original);
        selectCombo(handle(), groupCommonSortList, m_sortIndex);
        // Choosing an entry in code sends no CBN_SELCHANGE, so onSortChanged does not run and the
        // sheet has to be told here. Without this call the specified-order pages would stay on the
        // sheet.
        m_sheet.onSortDirection(direction());
    }
}

// Fails before anything is written when no field is chosen. applyTo calls this ahead of the other
// pages, as the Specified Order page's apply decides by the direction set here.
Status VGroupCommonPage::apply(RDGroupOptions& options) const
{
    if (!m_field)
        return reportError(GroupExpertError::noField);
    options.setConditionField(m_field);
    options.setSortDirection(direction());
    // A field without intervals stores 0, so no position from an earlier field's list is left
    // behind.
    options.setGroupCondition(hasIntervals() ? m_intervalIndex : 0);
    if (isCrossTab())
        options.setPrintLastDate(offersDateChoice() && m_dateIndex == lastDateChoice);
    return Status::ok;
}

bool VGroupCommonPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int notification) {
        if (notification != CBN_SELCHANGE)
            return;
        switch (id) {
        case groupCommonFieldCombo: onFieldChanged(); break;
        case groupCommonSortList: onSortChanged(); break;
        case groupCommonIntervalList: onIntervalChanged(); break;
        case groupCommonDateList: m_dateIndex = std::max(comboIndex(handle(), groupCommonDateList), 0); break;
        default: break;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

// The Options page

VGroupNamePage::VGroupNamePage(VGroupOptionsSheet& sheet) : CSPropertyPage(groupNameTemplate), m_sheet(sheet) {}

// Radio 0 stands for an existing field and 1 for a formula. Both kinds are stored as a formula, so
// the field of the first kind is recovered from the formula's text; if that name is not found,
// m_nameField stays null and the picker opens without a field.
void VGroupNamePage::setContext(const RDGroupOptions& options)
{
    m_formula.reset(options.getGroupNameFormula());
    const CustomGroupNameKind kind = options.getCustomGroupNameKind();
    m_customise = kind != CustomGroupNameKind::none;
    m_radio = kind == CustomGroupNameKind::formula ? 1 : 0;
    m_nameField = nullptr;
    if (kind == CustomGroupNameKind::field && m_formula) {
        const std::wstring name =
            fieldNameOfNameFormula(static_cast<RDFormulaFieldDefinition*>(m_formula.get())->getText());
        RDFieldDefinition* named = nullptr;
        if (succeeded(m_sheet.fieldManager().findFieldByName(name, named)))
            m_nameField = named;
    }
}

// Switching customisation off also clears the choice, so switching it on again leaves the box
// unchecked. The sheet's constructor calls this before the page has a window, hence the test of
// the handle; onInitDialog then shows the state.
void VGroupNamePage::enableCustomisation(bool enabled)
{
    m_customisationEnabled = enabled;
    if (!enabled)
        m_customise = false;
    if (handle()) {
        check(handle(), groupNameCustomizeCheck, m_customise);
        applyEnablingRules();
    }
}

BOOL VGroupNamePage::onInitDialog()
{
    CSPropertyPage::onInitDialog();
    HWND page = handle();
    // Lets apply tell a page that was opened from one that was not; the second kind leaves the
    // name options as they came.
    m_shown = true;
    ignoreStatus(m_fields.subclassItem(page, groupNameFieldCombo));
    m_fields.fillFields(m_sheet.fieldManager(), ReportFieldsMode::noFormulas, m_sheet.fields());
    if (m_nameField)
        selectField(m_fields, m_nameField, -1);
    else
        m_fields.select(-1);
    check(page, groupNameCustomizeCheck, m_customisationEnabled && m_customise);
    check(page, groupNameFieldRadio, m_radio == 0);
    check(page, groupNameFormulaRadio, m_radio == 1);
    show(page, groupNameKeepTogetherCheck, m_sectionSettingsShown);
    show(page, groupNameRepeatHeaderCheck, m_sectionSettingsShown);
    check(page, groupNameKeepTogetherCheck, m_keepTogether);
    check(page, groupNameRepeatHeaderCheck, m_repeatHeader);
    applyEnablingRules();
    return TRUE;
}

// Reads the check box and radio buttons themselves, not the members, so a caller must set the
// controls first. The field picker and the formula button each need both the check box and their
// own radio button.
void VGroupNamePage::applyEnablingRules()
{
    HWND page = handle();
    const bool customise = isChecked(page, groupNameCustomizeCheck);
    enable(page, groupNameCustomizeCheck, m_customisationEnabled);
    enable(page, groupNameFieldRadio, customise);
    enable(page, groupNameFormulaRadio, customise);
    enable(page, groupNameFieldCombo, customise && isChecked(page, groupNameFieldRadio));
    enable(page, groupNameFormulaButton, customise && isChecked(page, groupNameFormulaRadio));
    showFormulaState();
}

void VGroupNamePage::showFormulaState()
{
    // The button's text is bold while the group has a name formula.
    const auto* formula = static_cast<const RDFormulaFieldDefinition*>(m_formula.get());
    m_formulaFace.show(item(handle(), groupNameFormulaButton), formula && !formula->getText().empty());
}

// Adds a formula field to the report's field manager under a fixed name. Both callers store the
// result in m_formula and come here only while that is empty, so one formula is reused from then
// on.
RDFormulaFieldDefinition* VGroupNamePage::makeNameFormula() const
{
    return &m_sheet.fieldManager().addFormulaField(groupNameFormulaName, FormulaRole{.kind = FormulaKind::groupName});
}

// The formula is made at the first click, because the editor needs one to work on. The editor may
// put another formula into the request, and m_formula then follows it; a null there keeps the
// present one.
void VGroupNamePage::editFormula()
{
    if (!m_formula)
        m_formula.reset(makeNameFormula());
    VFormulaEditorRequest request(m_formula.get(), &m_sheet.fieldManager(), handle(), true, false);
    editFormulaInWorkshop(request);
    if (request.formula && request.formula != m_formula.get())
        m_formula.reset(request.formula);
    m_customise = true;
    m_radio = 1;
    showFormulaState();
}

// Without a window the members keep what was last read, which is what lets apply work after the
// sheet has closed. A picker with nothing selected does not clear m_nameField.
void VGroupNamePage::readControls()
{
    HWND page = handle();
    if (!page)
        return;
    m_customise = isChecked(page, groupNameCustomizeCheck);
    m_radio = isChecked(page, groupNameFormulaRadio) ? 1 : 0;
    m_keepTogether = isChecked(page, groupNameKeepTogetherCheck);
    m_repeatHeader = isChecked(page, groupNameRepeatHeaderCheck);
    if (RDFieldDefinition* chosen = m_fields.selectedField())
        m_nameField = chosen;
}

// Ends in one of three states: no custom name, with the formula removed; the user's own formula;
// or a formula generated from the chosen field. The last fails when no field was chosen.
Status VGroupNamePage::apply(RDGroupOptions& options)
{
    readControls();
    if (!m_shown)
        return Status::ok;
    auto* formula = static_cast<RDFormulaFieldDefinition*>(m_formula.get());
    if (!m_customise || !m_customisationEnabled) {
        options.setGroupNameFormula(nullptr);
        options.setCustomGroupNameKind(CustomGroupNameKind::none);
        return Status::ok;
    }
    if (m_radio == 1 && formula) {
        options.setGroupNameFormula(formula);
        // When getCode gives nothing the kind is stored as none, while the formula itself still
        // goes into the options.
        options.setCustomGroupNameKind(formula->getCode() ? CustomGroupNameKind::formula : CustomGroupNameKind::none);
        return Status::ok;
    }
    if (!m_nameField)
        return reportError(GroupExpertError::noField);
    if (!formula) {
        formula = makeNameFormula();
        m_formula.reset(formula);
    }
    // For a field named Orders.Region the text becomes "ToText ({Orders.Region})", the form that
    // setContext takes apart again. A formula that the group already has is reused, and its former
    // text is replaced.
    formula->setText(std::wstring(nameFormulaStart) + m_nameField->getName() + std::wstring(nameFormulaEnd),
                     FormulaSyntax::zentyrScript);
    options.setGroupNameFormula(formula);
    options.setCustomGroupNameKind(CustomGroupNameKind::field);
    return Status::ok;
}

bool VGroupNamePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // WM_DESTROY reaches the page while its child controls still exist, so this is the last chance
    // to save what they show. The entry points apply the pages after the modal loop has ended.
    if (message == WM_DESTROY)
        readControls();
    const auto onControl = [this](int id, int notification) {
        if (notification == CBN_SELCHANGE && id == groupNameFieldCombo) {
            m_nameField = m_fields.selectedField();
            return;
        }
        if (notification != BN_CLICKED)
            return;
        if (id == groupNameFormulaButton)
            editFormula();
        // Runs after a click on any button of the page, since the check box and both radio buttons
        // decide what is enabled.
        applyEnablingRules();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

// The Specified Order page

VGroupSpecifiedOrderPage::VGroupSpecifiedOrderPage(VGroupOptionsSheet& sheet)
    : CSPropertyPage(groupSpecifiedTemplate), m_sheet(sheet)
{}

VGroupSpecifiedOrderPage::~VGroupSpecifiedOrderPage() = default;

// Works on a copy of the list, so edits stay on this page until apply. Options without a list give
// an empty one. If the page is open, the list box is rebuilt with the same position selected.
void VGroupSpecifiedOrderPage::setContext(const RDGroupOptions& options)
{
    m_field = options.getConditionField();
    const RDValueRangeList* groups = options.getSpecifiedGroups();
    m_groups = groups ? *groups : RDValueRangeList();
    if (handle())
        refillList(selection());
}

// The conditions of the named groups are written in terms of the field, so being handed a
// different one empties the list. The value list is created at first use, and the combo box is
// filled only once the page has a window.
void VGroupSpecifiedOrderPage::takeField(RDFieldDefinition* field)
{
    if (field != m_field) {
        m_groups.ranges.clear();
        m_field = field;
    }
    if (!m_values)
        m_values = std::make_unique<VFieldValueList>(m_sheet.report());
    if (m_field && handle()) {
        m_values->setField(m_field, handle());
        m_values->fillComboBox(item(handle(), groupSpecifiedValueCombo));
    }
}

BOOL VGroupSpecifiedOrderPage::onInitDialog()
{
    CSPropertyPage::onInitDialog();
    HWND page = handle();
    m_up.attach(groupSpecifiedUpButton, page);
    m_down.attach(groupSpecifiedDownButton, page);
    SendDlgItemMessageW(page, groupSpecifiedValueCombo, CB_LIMITTEXT, mostValueChars, 0);
    takeField(m_field);
    refillList(m_groups.ranges.empty() ? -1 : 0);
    return TRUE;
}

// The field may have been changed on the Common page since the last visit. onSortDirection has
// written it into the working copy, so it is fetched from there each time the page is shown.
bool VGroupSpecifiedOrderPage::onSetActive()
{
    takeField(m_sheet.workingCopy().getConditionField());
    refillList(selection());
    return CSPropertyPage::onSetActive();
}

// Leaving the page saves its list in the working copy. With no named groups, apply also turns the
// copy's order to ascending; the Common page keeps its own direction and writes it again at its
// next apply.
bool VGroupSpecifiedOrderPage::onKillActive()
{
    apply(m_sheet.workingCopy());
    return CSPropertyPage::onKillActive();
}

// Gives -1 both when the page has no window and when nothing is selected, so callers need a single
// test.
int VGroupSpecifiedOrderPage::selection() const
{
    if (!handle())
        return -1;
    return static_cast<int>(SendDlgItemMessageW(handle(), groupSpecifiedList, LB_GETCURSEL, 0, 0));
}

// A position in the list box is used as the index into m_groups.ranges across the page, so the box
// is rebuilt from the vector in the same order. A selection past the end falls back to the last
// entry: after position 2 of 3 is deleted, position 1 is selected. An empty list gives -1, which
// clears the selection.
void VGroupSpecifiedOrderPage::refillList(int selected)
{
    HWND page = handle();
    SendDlgItemMessageW(page, groupSpecifiedList, LB_RESETCONTENT, 0, 0);
    for (const RDValueRange& range : m_groups.ranges)
        SendDlgItemMessageW(page, groupSpecifiedList, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(range.groupName.c_str()));
    const int count = static_cast<int>(m_groups.ranges.size());
    SendDlgItemMessageW(page, groupSpecifiedList, LB_SETCURSEL, selected < count ? selected : count - 1, 0);
    updateButtons();
}

// With three groups and the first selected, Down is enabled and Up is not. Without a selection
// only New stays enabled.
void VGroupSpecifiedOrderPage::updateButtons()
{
    HWND page = handle();
    const int chosen = selection();
    const int count = static_cast<int>(m_groups.ranges.size());
    enable(page, groupSpecifiedNewButton, true);
    enable(page, groupSpecifiedEditButton, chosen >= 0);
    enable(page, groupSpecifiedDeleteButton, chosen >= 0);
    enable(page, groupSpecifiedUpButton, count >= 2 && chosen > 0);
    enable(page, groupSpecifiedDownButton, count >= 2 && chosen >= 0 && chosen < count - 1);
}

// The count from before the change is passed along because the sheet acts only when the list goes
// from empty to filled or back. Callers must take it before they touch the vector.
void VGroupSpecifiedOrderPage::reportCount(std::size_t before)
{
    updateButtons();
    m_sheet.onNamedGroupCount(before, m_groups.ranges.size());
}

// The value goes into the condition, and the name is what the list shows. A name that is already
// in the list adds nothing and selects the existing group, so entering the same value twice is
// harmless.
void VGroupSpecifiedOrderPage::addNamedGroup(const std::wstring& value, const std::wstring& name)
{
    if (value.empty() || !m_field)
        return;
    HWND page = handle();
    const auto found = std::ranges::find(m_groups.ranges, name, &RDValueRange::groupName);
    if (found != m_groups.ranges.end()) {
        SendDlgItemMessageW(page, groupSpecifiedList, LB_SETCURSEL, found - m_groups.ranges.begin(), 0);
        updateButtons();
        return;
    }
    const std::size_t before = m_groups.ranges.size();
    m_groups.ranges.emplace_back(name, valueCondition(*m_field, value));
    refillList(static_cast<int>(m_groups.ranges.size()) - 1);
    reportCount(before);
}

// The box is emptied before the text is checked, so a rejected text disappears as well. The text
// as typed becomes the group's name, while the value read from it, written as a formula literal,
// goes into the condition.
void VGroupSpecifiedOrderPage::onEnterInCombo()
{
    HWND page = handle();
    const std::wstring typed = itemText(page, groupSpecifiedValueCombo);
    SendDlgItemMessageW(page, groupSpecifiedValueCombo, CB_SHOWDROPDOWN, FALSE, 0);
    setItemText(page, groupSpecifiedValueCombo, {});
    if (!m_field || typed.empty())
        return;
    // A text that is no value of the field's type names no group.
    bool valid = true;
    const ValueBytes value = textToFieldValueChecked(m_field, typed, valid);
    std::wstring literal;
    if (!valid || value.isNull() ||
        !formatValueAsFormulaLiteral(m_field->getValueType(), value.get(), LiteralForm::plain, literal))
        return;
    addNamedGroup(literal, typed);
}

void VGroupSpecifiedOrderPage::onPicked()
{
    HWND page = handle();
    const auto chosen = SendDlgItemMessageW(page, groupSpecifiedValueCombo, CB_GETCURSEL, 0, 0);
    if (chosen < 0 || !m_values)
        return;
    const auto index = static_cast<std::size_t>(chosen);
    // The same entry is fetched in two forms, the first for the condition and the second for the
    // group's name; a group is added only when both exist.
    const std::optional<std::wstring> value = m_values->getValueText(index, false, true);
    const std::optional<std::wstring> shown = m_values->getValueText(index, true, true);
    if (value && shown)
        addNamedGroup(*value, *shown);
    // Leaves the box without a selection for the next pick, whether or not a group was added.
    SendDlgItemMessageW(page, groupSpecifiedValueCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

// The dialog edits an entry of the list by index, so a provisional group is appended first and
// erased again when the dialog is cancelled or fails.
void VGroupSpecifiedOrderPage::onNew()
{
    if (!m_field)
        return;
    HWND page = handle();
    std::wstring name = itemText(page, groupSpecifiedValueCombo);
    setItemText(page, groupSpecifiedValueCombo, {});
    if (name.empty())
        name = loadString(ExportString::untitled);
    const std::wstring formulaName = m_field->getFormulaForm();
    const std::size_t before = m_groups.ranges.size();
    // The starting condition compares the field with itself, as in "{Orders.Region} =
    // {Orders.Region}", so the dialog has a condition to read.
    m_groups.ranges.emplace_back(name, formulaName + L" = " + formulaName);
    const std::size_t at = m_groups.ranges.size() - 1;
    const Status status = runDefineNamedGroupDialog(page, m_sheet.report(), *m_field, m_groups, at);
    if (failed(status)) {
        m_groups.ranges.erase(m_groups.ranges.begin() + static_cast<std::ptrdiff_t>(at));
        if (status != Status::userCancelled)
            ignoreStatus(showError(status, page));
        // The list box was not refilled after the append, so once the entry is erased it matches
        // the vector again and needs no rebuild.
        updateButtons();
        return;
    }
    refillList(static_cast<int>(at));
    reportCount(before);
}

void VGroupSpecifiedOrderPage::onEdit()
{
    const int chosen = selection();
    if (chosen < 0 || !m_field)
        return;
    const Status status =
        runDefineNamedGroupDialog(handle(), m_sheet.report(), *m_field, m_groups, static_cast<std::size_t>(chosen));
    if (failed(status) && status != Status::userCancelled)
        ignoreStatus(showError(status, handle()));
    // Refilled after each outcome, since the list shows names and the dialog may have changed this
    // one; the edited group stays selected.
    refillList(chosen);
}

void VGroupSpecifiedOrderPage::onDelete()
{
    const int chosen = selection();
    if (chosen < 0)
        return;
    const std::size_t before = m_groups.ranges.size();
    m_groups.ranges.erase(m_groups.ranges.begin() + chosen);
    refillList(chosen);
    // With the last group gone, refillList has disabled the Delete button, which may hold the
    // keyboard focus, so the focus moves to the box where the next value is entered.
    if (m_groups.ranges.empty())
        SetFocus(item(handle(), groupSpecifiedValueCombo));
    reportCount(before);
}

// Takes -1 for up and 1 for down. The selection needs its own test: with nothing selected, -1 + 1
// gives 0, which would pass as a valid target. The moved group stays selected, so repeated clicks
// carry it further.
void VGroupSpecifiedOrderPage::onMove(int by)
{
    const int chosen = selection();
    const int to = chosen + by;
    if (chosen < 0 || to < 0 || to >= static_cast<int>(m_groups.ranges.size()))
        return;
    std::swap(m_groups.ranges[static_cast<std::size_t>(chosen)], m_groups.ranges[static_cast<std::size_t>(to)]);
    refillList(to);
}

// Reads the direction from the options, so the Common page must have been applied to them before.
// Any order but the specified one drops the named groups from the options, while the page keeps
// its own copy for a later return to that order.
void VGroupSpecifiedOrderPage::apply(RDGroupOptions& options) const
{
    if (options.getSortDirection() != SortDirection::specified) {
        options.setSpecifiedGroups(nullptr);
        return;
    }
    if (m_groups.ranges.empty()) {
        // A specified order without named groups is the plain order.
        options.setSortDirection(SortDirection::ascending);
        options.setSpecifiedGroups(nullptr);
        return;
    }
    RDValueRangeList groups = m_groups;
    // The mode for the other records belongs to the Others page, so the one already in the options
    // is kept over the value in this page's copy. In applyTo the Others page then writes its own
    // choice.
    if (const RDValueRangeList* own = options.getSpecifiedGroups())
        groups.othersMode = own->othersMode;
    options.setSpecifiedGroups(&groups);
}

bool VGroupSpecifiedOrderPage::preTranslateMessage(MSG& message)
{
    HWND combo = item(handle(), groupSpecifiedValueCombo);
    // In a combo box with an edit field the keys go to that child window, so both the box and its
    // children are tested.
    if (combo && message.message == WM_KEYDOWN && (message.hwnd == combo || IsChild(combo, message.hwnd))) {
        // A key press ends the state in which a selection counts as a pick, so moving through the
        // open list with the arrow keys adds no groups. Enter is handled here and reported as
        // consumed, which keeps it from pressing the sheet's default button.
        m_listOpen = false;
        if (message.wParam == VK_RETURN) {
            onEnterInCombo();
            return true;
        }
    }
    return CSPropertyPage::preTranslateMessage(message);
}

bool VGroupSpecifiedOrderPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int notification) {
        if (id == groupSpecifiedValueCombo) {
            // CBN_SELENDOK also arrives when the selection changes while the list is closed. Only
            // one that follows CBN_DROPDOWN, with no key pressed in between, is taken as a pick.
            if (notification == CBN_DROPDOWN)
                m_listOpen = true;
            else if (notification == CBN_SELENDOK && m_listOpen) {
                m_listOpen = false;
                onPicked();
            }
            return;
        }
        if (id == groupSpecifiedList) {
            if (notification == LBN_DBLCLK)
                onEdit();
            else if (notification == LBN_SELCHANGE)
                updateButtons();
            return;
        }
        // The second of two quick clicks can arrive as a double click; counting it as well lets
        // fast clicks on Up or Down each move the group.
        if (notification != BN_CLICKED && notification != BN_DOUBLECLICKED)
            return;
        switch (id) {
        case groupSpecifiedNewButton: onNew(); break;
        case groupSpecifiedEditButton: onEdit(); break;
        case groupSpecifiedDeleteButton: onDelete(); break;
        case groupSpecifiedUpButton: onMove(-1); break;
        case groupSpecifiedDownButton: onMove(1); break;
        default: break;
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

// The Others page

VGroupOthersPage::VGroupOthersPage() : CSPropertyPage(groupOthersTemplate) {}

// The radio numbers are 0 for discard, 1 for one group together and 2 for groups of their own.
// Options without a list open on 1, and an empty name is replaced by the default text.
void VGroupOthersPage::setContext(const RDGroupOptions& options)
{
    m_name = options.getOthersName();
    if (m_name.empty())
        m_name = loadString(AreaText::others);
    const RDValueRangeList* groups = options.getSpecifiedGroups();
    if (!groups) {
        m_radio = 1;
        return;
    }
    switch (groups->othersMode) {
    case OthersMode::oneGroup: m_radio = 1; break;
    case OthersMode::discard: m_radio = 0; break;
    case OthersMode::ownGroups: m_radio = 2; break;
    }
}

BOOL VGroupOthersPage::onInitDialog()
{
    CSPropertyPage::onInitDialog();
    HWND page = handle();
    check(page, groupOthersDiscardRadio, m_radio == 0);
    check(page, groupOthersTogetherRadio, m_radio == 1);
    check(page, groupOthersLeaveRadio, m_radio == 2);
    setItemText(page, groupOthersNameEdit, m_name);
    enable(page, groupOthersNameEdit, m_radio == 1);
    return TRUE;
}

void VGroupOthersPage::readControls()
{
    HWND page = handle();
    if (!page)
        return;
    // If neither the first nor the last radio button is checked, the answer is 1, the single
    // group.
    m_radio = isChecked(page, groupOthersDiscardRadio) ? 0 : isChecked(page, groupOthersLeaveRadio) ? 2 : 1;
    m_name = itemText(page, groupOthersNameEdit);
}

// Depends on the list that the Specified Order page has just put into the options. Without one
// there are no other records to treat, and the name goes back to the default.
void VGroupOthersPage::apply(RDGroupOptions& options) const
{
    const RDValueRangeList* own = options.getSpecifiedGroups();
    if (!own) {
        options.setOthersName(loadString(AreaText::others));
        return;
    }
    RDValueRangeList groups = *own;
    // Indexed by the radio number, so the order here must match the numbers that setContext and
    // readControls use.
    constexpr OthersMode modes[] = {OthersMode::discard, OthersMode::oneGroup, OthersMode::ownGroups};
    groups.othersMode = modes[std::clamp(m_radio, 0, 2)];
    // The name is stored only when the others form one group; with the other two modes the options
    // keep the name that they had.
    if (groups.othersMode == OthersMode::oneGroup)
        options.setOthersName(m_name.empty() ? loadString(AreaText::others) : m_name);
    options.setSpecifiedGroups(&groups);
}

bool VGroupOthersPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_DESTROY)
        readControls();
    const auto onControl = [this](int id, int notification) {
        if (notification == BN_CLICKED &&
            (id == groupOthersDiscardRadio || id == groupOthersTogetherRadio || id == groupOthersLeaveRadio)) {
            readControls();
            enable(handle(), groupOthersNameEdit, m_radio == 1);
        } else if (id == groupOthersNameEdit && notification == EN_CHANGE) {
            // The name is followed while it is typed, so m_name is current even before the page's
            // window is destroyed.
            m_name = itemText(handle(), groupOthersNameEdit);
        }
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

// The sheet

namespace {

StringId captionOf(GroupSheetKind kind)
{
    switch (kind) {
    case GroupSheetKind::insertGroup: return Text::insertGroupCaption;
    case GroupSheetKind::changeGroup: return Text::changeGroupCaption;
    case GroupSheetKind::crossTabRow:
    case GroupSheetKind::crossTabColumn: return Text::crossTabGroupCaption;
    case GroupSheetKind::chartSort: return Text::chartSortCaption;
    }
    return Text::insertGroupCaption;
}

} // namespace

// The pages are loaded from m_work before they are added, since setContext needs no window.
// m_direction starts at the options' own direction, so that the first call of onSortDirection
// while the sheet opens is not taken for a switch to the specified order.
VGroupOptionsSheet::VGroupOptionsSheet(GroupSheetKind kind, RDReportDefinition& report, const RDGroupOptions& options,
                                       HWND parent)
    : CSPropertySheet(loadString(captionOf(kind)), parent),
      m_kind(kind),
      m_report(report),
      m_work(options),
      m_commonPage(*this),
      m_namePage(*this),
      m_specifiedPage(*this),
      m_direction(options.getSortDirection())
{
    buildFieldList();
    m_commonPage.setContext(m_work);
    m_namePage.setContext(m_work);
    m_specifiedPage.setContext(m_work);
    m_othersPage.setContext(m_work);
    addPage(m_commonPage);
    // A chart's sort order has no group name to edit. applyTo makes the same exception, and the
    // two tests have to agree.
    if (kind != GroupSheetKind::chartSort)
        addPage(m_namePage);
    m_namePage.showSectionSettings(!isCrossTab());
    // A specified order opens with its pages.
    if (options.getSortDirection() == SortDirection::specified) {
        addPage(m_specifiedPage);
        if (options.getSpecifiedGroups())
            addPage(m_othersPage);
        // Matches what onSortDirection does: a specified order takes its names from the named
        // groups, so a custom name is turned off.
        m_namePage.enableCustomisation(false);
    }
}

VGroupOptionsSheet::~VGroupOptionsSheet() = default;

RDFieldManager& VGroupOptionsSheet::fieldManager() const
{
    return *m_report.getFieldManager();
}

void VGroupOptionsSheet::buildFieldList()
{
    // The fields that a group may be based on: those with a value for each record, and the database's columns.
    m_fieldList.clear();
    const FieldListOptions options{.includeMemoAndBlob = false,
                                   .includeUnusedFormulas = true,
                                   .includeSQLExpressions = true,
                                   .excludePrintTimeFormulas = true};
    addReportFieldItems(fieldManager(), m_fieldList, options);
    // If the database's columns cannot be listed, the report fields gathered before are dropped
    // too, and the pickers are given an empty list.
    if (failed(addDatabaseFieldItems(fieldManager(), m_fieldList, options)))
        m_fieldList.clear();
}

// Called for a change of order and also for a change of field, so it has to cope with a direction
// that is the same as before. Pages are added only when they are not shown yet, the Specified
// Order page ahead of the Others page.
void VGroupOptionsSheet::onSortDirection(SortDirection direction)
{
    const bool specified = direction == SortDirection::specified;
    m_namePage.enableCustomisation(!specified);
    if (specified) {
        if (!isShown(m_specifiedPage))
            addPage(m_specifiedPage);
        if (!isShown(m_othersPage) && !m_specifiedPage.namedGroups().ranges.empty())
            addPage(m_othersPage);
        // The Common page's choices go into the working copy first. The list that the page holds
        // now is then put there too, because setContext below reloads the page from that copy and
        // would otherwise bring back an older list.
        if (succeeded(m_commonPage.apply(m_work))) {
            RDValueRangeList kept = m_specifiedPage.namedGroups();
            m_work.setSpecifiedGroups(&kept);
        }
        m_specifiedPage.setContext(m_work);
        // The sheet turns to the Specified Order page only on a real switch to that order;
        // choosing another field under it leaves the user on the Common page.
        if (m_direction != SortDirection::specified)
            setActivePage(pageIndex(m_specifiedPage));
    } else {
        // Only the tabs go. The Specified Order page keeps its named groups in memory, so choosing
        // the specified order again brings them back, and the Others page with them.
        if (isShown(m_othersPage))
            removePage(m_othersPage);
        if (isShown(m_specifiedPage))
            removePage(m_specifiedPage);
    }
    m_direction = direction;
}

// The Others page makes sense only beside at least one named group. Going from 0 to 1 adds it and
// going down to 0 removes it; a change from 2 to 3 does nothing.
void VGroupOptionsSheet::onNamedGroupCount(std::size_t before, std::size_t now)
{
    if (before == 0 && now > 0 && !isShown(m_othersPage))
        addPage(m_othersPage);
    else if (now == 0 && isShown(m_othersPage))
        removePage(m_othersPage);
}

// The order matters: the Specified Order page reads the direction that the Common page sets, and
// the Others page adds its mode to the list that the Specified Order page stores. Both run even
// when their tabs are not shown, and then clear what does not apply. A failure can leave the
// options partly written, which is why runSheet passes a copy.
Status VGroupOptionsSheet::applyTo(RDGroupOptions& options)
{
    RETURN_IF_ERROR(m_commonPage.apply(options));
    if (m_kind != GroupSheetKind::chartSort)
        RETURN_IF_ERROR(m_namePage.apply(options));
    m_specifiedPage.apply(options);
    m_othersPage.apply(options);
    return Status::ok;
}

// The entry points

namespace {

/// Runs the sheet, and on OK applies it into `options`; a failed apply leaves them as they were.
Status runSheet(VGroupOptionsSheet& sheet, RDGroupOptions& options)
{
    RETURN_IF_ERROR(modalAnswer(sheet.doModal()));
    RDGroupOptions result(options);
    RETURN_IF_ERROR(sheet.applyTo(result));
    options = result;
    return Status::ok;
}

} // namespace

// The two section settings are not part of RDGroupOptions, so they travel through members of the
// name page. They are set before the sheet runs and handed back only on success; if that page was
// not opened, they come back unchanged.
Status runInsertGroupSheet(HWND owner, RDGroupOptions& options, RDReportDefinition& report, bool& repeatHeader,
                           bool& keepTogether, bool insert)
{
    VGroupOptionsSheet sheet(insert ? GroupSheetKind::insertGroup : GroupSheetKind::changeGroup, report, options,
                             owner);
    sheet.namePage().m_repeatHeader = repeatHeader;
    sheet.namePage().m_keepTogether = keepTogether;
    RETURN_IF_ERROR(runSheet(sheet, options));
    repeatHeader = sheet.namePage().m_repeatHeader;
    keepTogether = sheet.namePage().m_keepTogether;
    return Status::ok;
}

Status runChartSortOrderSheet(HWND owner, RDReportDefinition& report, RDGroupOptions& options)
{
    VGroupOptionsSheet sheet(GroupSheetKind::chartSort, report, options, owner);
    return runSheet(sheet, options);
}

Status runCrossTabGroupOptionsSheet(HWND owner, RDReportDefinition& report, RDGroupOptions& options, bool row)
{
    // The name's formula is edited in a copy: a cancel gives the options back the formula that they had.
    const FieldUse had(options.getGroupNameFormula());
    // Applying a name based on a field overwrites the text of the group's formula in place. The
    // clone takes that change, and the formula in `had` keeps its text.
    if (had)
        options.setGroupNameFormula(RDFormulaFieldDefinition::clone(static_cast<RDFormulaFieldDefinition*>(had.get())));
    VGroupOptionsSheet sheet(row ? GroupSheetKind::crossTabRow : GroupSheetKind::crossTabColumn, report, options,
                             owner);
    const Status status = runSheet(sheet, options);
    // A cancel counts as a failed status here, so this covers both a cancelled sheet and one whose
    // pages could not be applied.
    if (failed(status) && had)
        options.setGroupNameFormula(static_cast<RDFormulaFieldDefinition*>(had.get()));
    return status;
}

// Builds the command without running it, and sets `command` only after OK. A null field is
// accepted: the Common page then selects an entry of its picker by position and takes the field
// from there.
Status makeInsertGroupCommand(HWND owner, RDReportDocument& document, RDFieldDefinition* field,
                              std::unique_ptr<CSCommand>& command)
{
    RDReportDefinition* report = document.getReportDefinition();
    if (!report || !report->getFieldManager())
        return reportError(Status::notSupported);
    RDGroupOptions options(field);
    bool repeatHeader = false;
    bool keepTogether = false;
    RETURN_IF_ERROR(runInsertGroupSheet(owner, options, *report, repeatHeader, keepTogether, true));
    GroupValues values;
    values.repeatHeader = repeatHeader;
    values.keepTogether = keepTogether;
    command = std::make_unique<RDInsertGroupCommand>(document, options, values, true);
    return Status::ok;
}

// Starts without a field, so the user's first choice is made on the Common page; the command goes
// back to the designer in the request.
Status runInsertGroupDialog(DesignerDialogRequest& request)
{
    return makeInsertGroupCommand(request.owner, request.document, nullptr, request.command);
}

} // namespace zentyr::ui
