/*
 * Runs a modal dialog over a prompt's value sets, one parameter or Boolean group at a time.
 * Opening it fills the parameter list and shows the first line; showParameter then loads that
 * line's set into the text positions, the values list and the boxes. Edits stay in those controls
 * and in m_trueMembers until commitShown checks them and writes them to m_current, which happens
 * before another line is shown and on OK. Reset differs, as it writes to the sets at once and
 * reloads the controls. OK ends the dialog only after fillMissingValues finds each listed set
 * answered or able to be filled.
 */
#include "ui/parameter-dialogs/VEnterParameterValuesDialog.h"

#include "ui/dialogs/ControlState.h"

#include "document/RDReportDocument.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "formats/valuetext/PlainValueText.h"
#include "formats/valuetext/TextToValue.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "support/strings/StringTable.h"
#include "support/user/PromptRunners.h"
#include "ui/controls/masked/MaskMessages.h"
#include "ui/parameter-dialogs/MissingParameterValue.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"
#include "ui/resources/UiResourceIds.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

using namespace parameter_ids;
namespace Text = ParameterDialogText;

/// The values list's second column starts at this share of its width.
constexpr int tabStopPercent = 60;
/// Dialog units of one average character, across.
constexpr int unitsPerCharacter = 4;

// Decides whether the null box is offered. A parameter of another type gets no box even when its
// allowsNull is true.
bool takesNull(const RDPromptingVarFieldDefinition& parameter)
{
    const ParameterType type = parameter.getParameterType();
    return (type == ParameterType::storedProcedure || type == ParameterType::command) && parameter.allowsNull();
}

// These are the types for which the date and time pickers are enabled; for other types they stay
// disabled.
bool isDateKind(ValueType type)
{
    return type == ValueType::date || type == ValueType::time || type == ValueType::dateTime;
}

// A missing bound gives a null pointer, which textOf turns into an empty text, so the two can be
// chained without a check between them.
const void* bytesOf(const DSCachedDataValue* value)
{
    const void* bytes = nullptr;
    if (value)
        ignoreStatus(value->getValue(bytes)); // A cached value cannot fail.
    return bytes;
}

std::wstring textOf(ValueType type, const void* value)
{
    std::wstring text;
    if (value)
        formatValueAsText(type, value, text);
    return text;
}

std::wstring trimmed(const std::wstring& text)
{
    // Only spaces and tabs are cut. For two spaces, "Yes" and one space, first is 2 and last is 4,
    // so three characters from index 2 remain. A blank or empty text finds nothing and gives an
    // empty string.
    const auto first = text.find_first_not_of(L" \t");
    const auto last = text.find_last_not_of(L" \t");
    return first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
}

/// The parameter's line in the parameter list: its name, or its group, and the subreport that it belongs to.
std::wstring parameterLine(const RDPromptingVarFieldDefinition& field)
{
    // A field whose document is null or of another class is treated as belonging to the main
    // report, so its line names no subreport.
    const auto* document = dynamic_cast<const RDReportDocument*>(field.getDocument());
    const bool inSubreport = document && document->getParentDocument();
    if (isGroupedBoolean(field)) {
        const int group = field.options().groupNumber;
        return inSubreport ? formatMessageText(Text::groupInSubreportLine, group, document->getReportName())
                           : formatMessageText(Text::groupLine, group);
    }
    // The line leaves out the name's first character. The name must have at least one, because
    // substr(1) throws on an empty string.
    const std::wstring name = field.getName().substr(1);
    return inSubreport ? formatMessageText(Text::parameterInSubreportLine, name, document->getReportName()) : name;
}

} // namespace

VEnterParameterValuesDialog::VEnterParameterValuesDialog(HWND parent, ParameterValuesPrompt& prompt)
    : CSDialog(enterParameterValuesTemplate, parent), m_prompt(prompt)
{
    // The date picker's window class must be registered before the dialog's window is created,
    // since a template naming an unregistered class fails to open. The constructor runs before
    // doModal, so this is early enough.
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES};
    InitCommonControlsEx(&classes);
    CSEditMask::setMessageTable(MaskText::parameterMaskMessages);
}

Status VEnterParameterValuesDialog::promptForValues(ParameterValuesPrompt& prompt)
{
    VEnterParameterValuesDialog dialog(prompt.owner, prompt);
    return modalAnswer(dialog.doModal());
}

// Opening and showing.

BOOL VEnterParameterValuesDialog::onInitDialog()
{
    CSDialog::onInitDialog();
    // The three helpers need their windows before fillParameterList runs, because it goes on to
    // showParameter, which uses them all.
    m_positions.attach(handle());
    m_rows.attach(handle());
    m_values.attach(GetDlgItem(handle(), valuesList));
    RECT list{};
    GetClientRect(GetDlgItem(handle(), valuesList), &list);
    // The lower bound of 1 keeps the division below from dividing by zero.
    const int baseUnit = std::max<int>(LOWORD(GetDialogBaseUnits()), 1);
    // Turns pixels into horizontal dialog units, the unit that LB_SETTABSTOPS takes. With a list
    // 300 pixels wide and a base unit of 8, 60 percent is 180 pixels, which is 180 * 4 / 8 = 90
    // units, or 22 characters for rangeLine.
    const int tabStop = list.right * tabStopPercent / 100 * 4 / baseUnit;
    SendDlgItemMessageW(handle(), valuesList, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    m_tabStopCharacters = tabStop / unitsPerCharacter;
    fillParameterList();
    // FALSE keeps the dialog manager from moving the focus to its default control, as
    // showParameter has already placed it.
    return FALSE;
}

// Builds the list box lines and m_lineSets together, one set for each line, and shows the first.
// Sets that are null or have no field are passed over, which is what lets parameter() dereference
// the field without a check.
void VEnterParameterValuesDialog::fillParameterList()
{
    HWND list = GetDlgItem(handle(), parameterList);
    for (DSPromptingVarValue* values : m_prompt.values) {
        const RDPromptingVarFieldDefinition* field = values ? values->getPromptingVarField() : nullptr;
        if (!field)
            continue;
        // A group has one line, whose set is its first member's.
        const std::wstring line = parameterLine(*field);
        if (SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line.c_str())) !=
            LB_ERR)
            continue;
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // A line's index in the list box is used as an index into m_lineSets, so the list box must
        // keep the lines in the order they are added.
        m_lineSets.push_back(values);
    }
    // With nothing to ask for, m_current stays null. onCommand then ignores every command and
    // commitShown reports success, so OK can still end the dialog.
    if (m_lineSets.empty()) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(Text::noParameters).c_str()));
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        for (int id :
             {discreteEdit, discreteCombo, nullBox, addValue, startEdit, startCombo, endEdit, endCombo, noLowerBound,
              includeStart, noUpperBound, includeEnd, addRange, valuesList, removeValue, pickFromDefaults, resetValues})
            enable(handle(), id, false);
        for (int position = 0; position < positionCount; ++position)
            m_positions.pickers().enable(position, false);
        return;
    }
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the first parameter has to be shown by a direct
    // call.
    showParameter(0);
}

// Needs a shown parameter: m_current is null until the first showParameter and stays so when the
// list has no parameters.
RDPromptingVarFieldDefinition& VEnterParameterValuesDialog::parameter() const
{
    return *m_current->getPromptingVarField();
}

ValueType VEnterParameterValuesDialog::valueType() const
{
    return parameter().getValueType();
}

bool VEnterParameterValuesDialog::isStringType() const
{
    return valueType() == ValueType::string;
}

bool VEnterParameterValuesDialog::isDateType() const
{
    return isDateKind(valueType());
}

// In an exclusive group one member at most is true and the combo box alone holds the choice, so it
// needs no values list.
bool VEnterParameterValuesDialog::takesSeveral() const
{
    return m_group ? !m_group->isExclusive() : parameter().allowsMultipleValues();
}

// Without a document or a report definition the comparison of bounds respects case.
bool VEnterParameterValuesDialog::ignoresCase() const
{
    const RDReportDefinition* report = m_prompt.document ? m_prompt.document->getReportDefinition() : nullptr;
    return report && report->isCaseInsensitiveCompare();
}

// Loads one line's set into the controls and drops whatever they held. It commits nothing, so a
// caller that wants to keep the user's edits must run commitShown first; reset relies on their
// being dropped.
void VEnterParameterValuesDialog::showParameter(int index)
{
    m_shownIndex = index;
    m_current = m_lineSets[static_cast<std::size_t>(index)];
    const RDPromptingVarFieldDefinition& field = parameter();
    const ParameterOptions& options = field.options();
    // The later steps test m_group to tell a group from a single parameter, so the previous line's
    // group must go before a new one is made.
    m_group.reset();
    if (isGroupedBoolean(field))
        m_group.emplace(m_prompt.values, *m_current);
    // The box starts ticked only if the set already holds null and the parameter may offer it.
    m_nullChecked = takesNull(field) && m_current->isNullValue();

    // A group is always handled as discrete, whatever kind its first member states.
    const DiscreteOrRangeKind kind = m_group ? DiscreteOrRangeKind::discrete : field.getDiscreteOrRangeKind();
    const StringId header = m_group                                 ? Text::booleanHeader
                            : kind == DiscreteOrRangeKind::discrete ? Text::valueHeader
                            : kind == DiscreteOrRangeKind::range    ? Text::rangeHeader
                                                                    : Text::valueOrRangeHeader;
    const std::wstring prompt = !m_group                 ? field.getPrompt()
                                : m_group->isExclusive() ? loadString(Text::exclusiveGroupPrompt)
                                                         : loadString(Text::groupPrompt);
    SetDlgItemTextW(handle(), promptText, prompt.c_str());
    SetDlgItemTextW(handle(), discreteLabel,
                    loadString(m_group ? Text::booleanLabel : Text::discreteValueLabel).c_str());
    SetDlgItemTextW(handle(), valuesHeader, loadString(header).c_str());
    check(handle(), nullBox, m_nullChecked);

    m_discreteShown = kind != DiscreteOrRangeKind::range;
    m_rangeShown = kind != DiscreteOrRangeKind::discrete;
    m_positions.configure(field, !options.defaultValues.empty() || valueType() == ValueType::boolean, !m_group);
    // The boxes may still show the previous parameter's range. They go back to closed, included
    // bounds here, and showCurrentValues changes them again for a single range.
    for (int box : {noLowerBound, noUpperBound})
        check(handle(), box, false);
    check(handle(), includeStart, true);
    check(handle(), includeEnd, true);
    check(handle(), pickFromDefaults, !options.defaultValues.empty());

    // Both lists must be emptied together, since in a group row n of the values list stands for
    // m_trueMembers[n].
    m_values.clear();
    m_trueMembers.clear();
    if (m_group)
        showGroup();
    else
        showCurrentValues();
    showVisibility();
    // enableValueControls turns the add and remove buttons on without looking at the entries, so
    // updateButtons has to come after it to turn off those that have nothing to act on.
    enableValueControls();
    syncPickers();
    updateButtons();
    m_positions.focus(kind == DiscreteOrRangeKind::range ? rangeStart : discrete, false);
}

// Adds the members to the combo box in order, so a row number is also a member index;
// addGroupMember and commitShown read it that way. The combo box is not emptied here and has to be
// empty on entry.
void VEnterParameterValuesDialog::showGroup()
{
    HWND combo = GetDlgItem(handle(), discreteCombo);
    const std::vector<std::wstring> texts = m_group->memberTexts();
    for (const std::wstring& text : texts)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    int selected = -1;
    for (std::size_t member = 0; member < texts.size(); ++member) {
        if (!m_group->isTrue(member))
            continue;
        if (m_group->isExclusive()) {
            selected = static_cast<int>(member);
            break;
        }
        // The text and the member index are added as a pair, which keeps the two lists in step for
        // removeSelected.
        m_values.add(texts[member], {});
        m_trueMembers.push_back(member);
    }
    // If no member of an exclusive group is true, -1 becomes row 0. The first member is then
    // selected and a later commit makes it the true one, even if the user touches nothing. Other
    // groups also start on row 0, but only as the next member to add.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(std::max(selected, 0)), 0);
}

// Shows the set in one of three shapes: rows in the values list where several values are allowed,
// the two bounds with their boxes for a single range, or one text for a single discrete value.
// Groups go to showGroup instead.
void VEnterParameterValuesDialog::showCurrentValues()
{
    const ValueType type = valueType();
    const std::size_t ranges = m_current->getNumberOfRanges();
    const std::size_t discretes = m_current->getNumberOfDiscreteValues();
    if (parameter().allowsMultipleValues()) {
        for (std::size_t index = 0; index < discretes; ++index) {
            const std::wstring text = textOf(type, m_current->getDiscreteValue(index));
            m_values.add(text, {.startText = text});
        }
        for (std::size_t index = 0; index < ranges; ++index) {
            const ParameterRange range = m_current->getRange(index);
            ParameterValueItem item{.isRange = true};
            item.noLowerBound = (range.flags & RangeFlag::noLowerBound) != 0;
            item.noUpperBound = (range.flags & RangeFlag::noUpperBound) != 0;
            item.includeStart = (range.flags & RangeFlag::includesLowerBound) != 0;
            item.includeEnd = (range.flags & RangeFlag::includesUpperBound) != 0;
            // An open bound has no value to show, so its text stays empty whatever the range holds
            // there.
            item.startText = item.noLowerBound ? L"" : textOf(type, bytesOf(range.start));
            item.endText = item.noUpperBound ? L"" : textOf(type, bytesOf(range.end));
            m_values.add(
                rangeLine(item.startText, item.endText, item.includeStart, item.includeEnd, m_tabStopCharacters),
                std::move(item));
        }
        for (int position = 0; position < positionCount; ++position)
            m_positions.setText(position, L"");
        return;
    }
    if (m_rangeShown && !m_discreteShown) {
        // Used when the set has no range yet: both include boxes are ticked, no bound is open and
        // the two texts are empty.
        std::uint8_t flags = RangeFlag::includesBothBounds;
        std::wstring start, end;
        if (ranges > 0) {
            const ParameterRange range = m_current->getRange(0);
            flags = range.flags;
            start = (flags & RangeFlag::noLowerBound) ? L"" : textOf(type, bytesOf(range.start));
            end = (flags & RangeFlag::noUpperBound) ? L"" : textOf(type, bytesOf(range.end));
        }
        m_positions.setText(rangeStart, start);
        m_positions.setText(rangeEnd, end);
        check(handle(), includeStart, (flags & RangeFlag::includesLowerBound) != 0);
        check(handle(), includeEnd, (flags & RangeFlag::includesUpperBound) != 0);
        // This has to follow the two include boxes above, because onBoundBox unticks the one on
        // the open side and disables its field.
        for (const auto& [bit, box] :
             {std::pair{RangeFlag::noLowerBound, noLowerBound}, std::pair{RangeFlag::noUpperBound, noUpperBound}})
            if (flags & bit) {
                check(handle(), box, true);
                onBoundBox(box);
            }
        return;
    }
    m_positions.setText(discrete, discretes > 0 ? textOf(type, m_current->getDiscreteValue(0)) : L"");
}

void VEnterParameterValuesDialog::showVisibility()
{
    const bool several = takesSeveral();
    // Pickers can be traded for the default values only where both exist: a date or time parameter
    // that may be edited and has defaults.
    const bool picksShown = m_positions.pickers().on() && isDateType() && !parameter().options().disallowsEditing &&
                            !parameter().options().defaultValues.empty();
    // The pickers that show below stand over the fields where these put them.
    m_rows.arrange({.discrete = m_discreteShown || takesNull(parameter()),
                    .pickFromDefaults = picksShown,
                    .range = m_rangeShown,
                    .values = several});
    m_rows.centre(addValue, m_positions.textControl(discrete));
    m_rows.centre(addRange, m_positions.textControl(rangeEnd));
    show(handle(), discreteLabel, m_discreteShown);
    for (int position = 0; position < positionCount; ++position)
        m_positions.show(position, position == discrete ? m_discreteShown : m_rangeShown);
    show(handle(), addValue, m_discreteShown && several);
    for (int id : {startLabel, endLabel, noLowerBound, includeStart, noUpperBound, includeEnd})
        show(handle(), id, m_rangeShown);
    show(handle(), addRange, m_rangeShown && several);
    for (int id : {valuesHeader, valuesList, removeValue, valuesFrame})
        show(handle(), id, several);
    show(handle(), bothKindsFrame, m_discreteShown && m_rangeShown);
    show(handle(), nullBox, takesNull(parameter()));
    show(handle(), pickFromDefaults, picksShown);
}

// Enables or disables all the entry controls according to m_nullChecked. The buttons come out on
// regardless of the entries, so updateButtons has to run afterwards.
void VEnterParameterValuesDialog::enableValueControls()
{
    const bool on = !m_nullChecked;
    for (int position = 0; position < positionCount; ++position) {
        enable(handle(), editIds[position], on);
        enable(handle(), comboIds[position], on);
        m_positions.pickers().enable(position, on && isDateType());
    }
    for (int id : {addValue, addRange, noLowerBound, noUpperBound, includeStart, includeEnd, valuesList, removeValue})
        enable(handle(), id, on);
    enable(handle(), pickFromDefaults, on);
    // The loops above have also enabled the fields of an open bound, so onBoundBox is run again
    // for each ticked box to disable them.
    if (on)
        for (int box : {noLowerBound, noUpperBound})
            if (isChecked(handle(), box))
                onBoundBox(box);
}

void VEnterParameterValuesDialog::updateButtons()
{
    // While null is ticked, enableValueControls has turned the buttons off, and the lines below
    // could turn them on again. Where one value is allowed the buttons are hidden and need no
    // update.
    if (!m_current || !takesSeveral() || m_nullChecked)
        return;
    // An empty text is a value for a string parameter, and a group adds the combo box's row, so
    // neither needs text in the field. Other types do.
    enable(handle(), addValue, m_group || isStringType() || !m_positions.displayedText(discrete).empty());
    // An open bound counts as given. With no lower bound ticked and "10" as the end, Add Range is
    // on; with only a start typed and neither box ticked, it is off.
    const bool startGiven = isChecked(handle(), noLowerBound) || !m_positions.displayedText(rangeStart).empty();
    const bool endGiven = isChecked(handle(), noUpperBound) || !m_positions.displayedText(rangeEnd).empty();
    enable(handle(), addRange, startGiven && endGiven);
    enable(handle(), removeValue, !m_values.empty() && m_values.selection() >= 0);
}

// The texts of the three positions, and the pickers that stand over them.

void VEnterParameterValuesDialog::syncPickers()
{
    for (int position = 0; position < positionCount; ++position)
        m_positions.syncPicker(position);
}

void VEnterParameterValuesDialog::onPickerChange(int id)
{
    if (m_positions.onPickerChange(id) < 0)
        return;
    // Picking a date replaces null. onNullBox is called by hand because it rereads the box,
    // updates m_nullChecked and enables the fields.
    if (m_nullChecked) {
        check(handle(), nullBox, false);
        onNullBox();
    }
    updateButtons();
}

void VEnterParameterValuesDialog::showMessage(const std::wstring& text, StringId caption)
{
    userInterface().showMessageBox(handle(), text.c_str(), loadString(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void VEnterParameterValuesDialog::showTypeMessage(ValueType type, int position)
{
    showMessage(typeMessage(type), Text::enterValuesCaption);
    // The focus is set after the message box has closed, since the box takes the focus while it is
    // open.
    m_positions.focus(position, true);
}

// Handlers.

bool VEnterParameterValuesDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Help goes on to the dialog's own handling.
    const auto handler = [this](int id, int code) { onCommand(id, code); };
    if (LOWORD(wParam) != helpButton && dispatchControlCommand(message, wParam, lParam, result, handler))
        return true;
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == DTN_DATETIMECHANGE) {
            onPickerChange(static_cast<int>(header->idFrom));
            result = 0;
            return true;
        }
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

void VEnterParameterValuesDialog::onCommand(int id, int code)
{
    // The handlers below use m_current through parameter(), so without a shown parameter every
    // command is dropped here.
    if (!m_current)
        return;
    const bool isCombo = std::ranges::find(comboIds, id) != std::end(comboIds);
    const bool isEdit = std::ranges::find(editIds, id) != std::end(editIds);
    if (id == parameterList && code == LBN_SELCHANGE) {
        const auto selected = static_cast<int>(SendDlgItemMessageW(handle(), parameterList, LB_GETCURSEL, 0, 0));
        // A click on the line already shown does nothing, so it neither commits nor reloads the
        // controls.
        if (selected == m_shownIndex || selected < 0)
            return;
        // The list box has already moved its selection when this arrives. If the shown parameter
        // has a bad entry, the selection is put back to m_shownIndex so that the list and the
        // controls agree.
        if (commitShown())
            showParameter(selected);
        else
            SendDlgItemMessageW(handle(), parameterList, LB_SETCURSEL, static_cast<WPARAM>(m_shownIndex), 0);
        return;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case addValue: m_group ? addGroupMember() : addDiscrete(); return;
        case addRange: addRangeItem(); return;
        case removeValue: removeSelected(); return;
        case nullBox: onNullBox(); return;
        case pickFromDefaults: onPickFromDefaults(); return;
        case resetValues: reset(); return;
        case noLowerBound:
        case noUpperBound:
            // Opening a bound unticks its include box, so closing it again ticks that box:
            // unticking no lower bound brings back an included start. onBoundBox must run first,
            // as it enables the include box.
            onBoundBox(id);
            if (!isChecked(handle(), id))
                check(handle(), id == noLowerBound ? includeStart : includeEnd, true);
            return;
        default: break;
        }
    }
    if ((isCombo && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) || (isEdit && code == EN_CHANGE)) {
        if (isCombo && code == CBN_SELCHANGE) {
            // The picked entry shows in the edit before the text is read.
            const auto row = SendDlgItemMessageW(handle(), id, CB_GETCURSEL, 0, 0);
            const auto length = SendDlgItemMessageW(handle(), id, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
            if (length != CB_ERR) {
                // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence
                // the extra character. If no row is selected the length is CB_ERR and nothing is
                // copied.
                std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
                SendDlgItemMessageW(handle(), id, CB_GETLBTEXT, static_cast<WPARAM>(row),
                                    reinterpret_cast<LPARAM>(shown.data()));
                SetDlgItemTextW(handle(), id, shown.c_str());
            }
        }
        // Text in a field replaces null. The test for empty text lets onNullBox empty the fields
        // without unticking the box that the user has just ticked.
        if (m_nullChecked && !itemText(handle(), id).empty()) {
            check(handle(), nullBox, false);
            onNullBox();
        }
        updateButtons();
    } else if (id == valuesList && code == LBN_SELCHANGE) {
        updateButtons();
    }
}

void VEnterParameterValuesDialog::addDiscrete()
{
    std::wstring text;
    // A text that validates but parses to null adds nothing to the list.
    if (!m_positions.validate(discrete, text) || parseValueText(valueType(), text).isNull())
        return;
    const int row = m_positions.selectedEntry(discrete);
    // For a picked entry the list shows the text as displayed, while the item keeps the validated
    // text as its value.
    const std::wstring line = row >= 0 ? m_positions.displayedText(discrete) : text;
    // Duplicates are found by the line's text. A value that is already listed is selected rather
    // than added a second time.
    if (const int found = m_values.find(line); found >= 0) {
        m_values.select(found);
        updateButtons();
        return;
    }
    ParameterValueItem item{.startText = text};
    if (row >= 0)
        item.picked = m_positions.entry(discrete, row);
    m_values.add(line, std::move(item));
    if (m_positions.comboMode()) {
        // Steps to the next entry so that several can be added in a row. With five entries last is
        // 4: row 1 goes to 2, row 4 stays at 4, and a typed text, whose row is -1, goes to 0.
        const int last = m_positions.entryCount(discrete) - 1;
        SendDlgItemMessageW(handle(), discreteCombo, CB_SETCURSEL, static_cast<WPARAM>(std::min(row + 1, last)), 0);
    } else if (!m_positions.pickersStand()) {
        // A plain field is emptied for the next value. Where pickers stand over it, the text is
        // kept.
        m_positions.setText(discrete, L"");
    }
    updateButtons();
}

void VEnterParameterValuesDialog::addGroupMember()
{
    const auto member = static_cast<int>(SendDlgItemMessageW(handle(), discreteCombo, CB_GETCURSEL, 0, 0));
    if (member < 0)
        return;
    // A member that is already true is not added again, but the combo box still steps on, stopping
    // at the last member.
    if (std::ranges::find(m_trueMembers, static_cast<std::size_t>(member)) == m_trueMembers.end()) {
        m_values.add(m_group->memberTexts()[static_cast<std::size_t>(member)], {});
        m_trueMembers.push_back(static_cast<std::size_t>(member));
    }
    const auto count = static_cast<int>(m_group->members().size());
    SendDlgItemMessageW(handle(), discreteCombo, CB_SETCURSEL, static_cast<WPARAM>(std::min(member + 1, count - 1)), 0);
    updateButtons();
}

// Reads the bounds and their boxes into the item. An open bound is neither validated nor included,
// so its text stays as the caller passed it. On false the item may be half filled and must not be
// used.
bool VEnterParameterValuesDialog::readRange(ParameterValueItem& range)
{
    range.isRange = true;
    range.noLowerBound = isChecked(handle(), noLowerBound);
    range.noUpperBound = isChecked(handle(), noUpperBound);
    range.includeStart = !range.noLowerBound && isChecked(handle(), includeStart);
    range.includeEnd = !range.noUpperBound && isChecked(handle(), includeEnd);
    if (!range.noLowerBound && !m_positions.validate(rangeStart, range.startText))
        return false;
    if (!range.noUpperBound && !m_positions.validate(rangeEnd, range.endText))
        return false;
    return true;
}

void VEnterParameterValuesDialog::addRangeItem()
{
    ParameterValueItem item;
    if (!readRange(item))
        return;
    if (const int found = m_values.findRange(item); found >= 0) {
        m_values.select(found);
        return;
    }
    // The order of the bounds can be checked only when both exist. A range open at one end skips
    // the check.
    if (!item.noLowerBound && !item.noUpperBound &&
        startAboveEnd(valueType(), item.startText, item.endText, ignoresCase())) {
        showMessage(loadString(Text::minimumAboveMaximum), Text::enterValuesCaption);
        m_positions.focus(rangeStart, false);
        return;
    }
    const auto shown = [&](int position, const std::wstring& validated, bool absent) {
        return absent                                     ? std::wstring()
               : m_positions.selectedEntry(position) >= 0 ? m_positions.displayedText(position)
                                                          : validated;
    };
    // The line has to be built before the item is moved into the list, because it reads the item's
    // texts and flags.
    const std::wstring line = rangeLine(shown(rangeStart, item.startText, item.noLowerBound),
                                        shown(rangeEnd, item.endText, item.noUpperBound), item.includeStart,
                                        item.includeEnd, m_tabStopCharacters);
    m_values.add(line, std::move(item));
    updateButtons();
}

void VEnterParameterValuesDialog::removeSelected()
{
    const int selected = m_values.selection();
    if (selected < 0)
        return;
    // Row and member index share a position, so both are erased at the same number. For an
    // exclusive group m_trueMembers is empty and the size test skips the erase.
    if (m_group && static_cast<std::size_t>(selected) < m_trueMembers.size())
        m_trueMembers.erase(m_trueMembers.begin() + selected);
    m_values.remove(selected);
    updateButtons();
}

void VEnterParameterValuesDialog::onNullBox()
{
    // The state is read from the box, so code that changes null by itself must set the box before
    // calling this.
    m_nullChecked = isChecked(handle(), nullBox);
    enable(handle(), pickFromDefaults, !m_nullChecked);
    // Ticking null discards the typed texts and the listed values, and unticking does not bring
    // them back. The parameter's set itself is left alone until the next commit.
    if (m_nullChecked) {
        for (int position = 0; position < positionCount; ++position)
            m_positions.clear(position);
        m_values.clear();
        m_trueMembers.clear();
    }
    enableValueControls();
    if (!m_nullChecked)
        syncPickers();
    updateButtons();
}

void VEnterParameterValuesDialog::onBoundBox(int box)
{
    const bool lower = box == noLowerBound;
    const bool open = isChecked(handle(), box);
    const int position = lower ? rangeStart : rangeEnd;
    const int include = lower ? includeStart : includeEnd;
    // A range can be open at one end only. Ticking no lower bound disables and unticks no upper
    // bound, so the end has to be given, and the reverse holds too.
    const int other = lower ? noUpperBound : noLowerBound;
    enable(handle(), editIds[position], !open);
    enable(handle(), comboIds[position], !open);
    m_positions.pickers().enable(position, !open && isDateType());
    enable(handle(), include, !open);
    enable(handle(), other, !open);
    if (open) {
        check(handle(), include, false);
        check(handle(), other, false);
    }
    updateButtons();
}

void VEnterParameterValuesDialog::onPickFromDefaults()
{
    // The pickers' values are copied into the positions before the visibility changes and the
    // pickers are read against the texts again, so the dates on show carry over.
    if (isChecked(handle(), pickFromDefaults))
        for (int position = 0; position < positionCount; ++position)
            m_positions.setText(position, m_positions.pickers().valueText(position));
    showVisibility();
    syncPickers();
    updateButtons();
}

// Puts every set in the prompt back to its first default value, not just the shown one. This
// writes to the working copies directly, without a commit.
void VEnterParameterValuesDialog::reset()
{
    for (DSPromptingVarValue* values : m_prompt.values) {
        const RDPromptingVarFieldDefinition* field = values ? values->getPromptingVarField() : nullptr;
        if (!field)
            continue;
        values->clearValues();
        // A parameter without default values is left empty, so on OK fillMissingValues has to deal
        // with it.
        if (field->getNumberOfDefaultValues() == 0)
            continue;
        const void* first = field->getNthDefaultValue(0);
        // A range parameter gets its first default as both ends, included: a default of 5 becomes
        // the range 5 to 5, which holds just 5.
        if (values->isRange())
            static_cast<void>(values->addRange(first, first, RangeFlag::includesBothBounds));
        else
            values->setDiscreteValue(first);
    }
    // Reloads from the sets without committing, since a commit would write the old entries over
    // the defaults.
    showParameter(m_shownIndex);
}

// Committing.

bool VEnterParameterValuesDialog::answer(const WriteResult& result)
{
    switch (result.refusal) {
    case WriteRefusal::none: return true;
    case WriteRefusal::notValue: showTypeMessage(valueType(), result.position); return false;
    case WriteRefusal::startAboveEnd:
        showMessage(loadString(Text::minimumAboveMaximum), Text::enterValuesCaption);
        m_positions.focus(result.position, false);
        return false;
    }
    // A refusal without a case of its own still counts as not written, so the dialog stays open.
    return false;
}

// Made anew for each write, because it is bound to the set that is shown at that moment.
ParameterValueWriter VEnterParameterValuesDialog::writer()
{
    return ParameterValueWriter(*m_current, m_positions, ignoresCase());
}

bool VEnterParameterValuesDialog::commitSingleDiscrete()
{
    std::wstring text;
    if (!m_positions.validate(discrete, text))
        return false;
    const int row = m_positions.selectedEntry(discrete);
    std::optional<CPromptValueData> picked;
    if (row >= 0)
        picked = m_positions.entry(discrete, row);
    // An empty string that was not picked from the list is a valid value and is written straight
    // away, without going through the writer.
    if (isStringType() && !picked && text.empty()) {
        m_current->setDiscreteValue(L"");
        return true;
    }
    return answer(writer().writeDiscrete(text, picked));
}

// Writes the controls to the shown set and returns false after a message if an entry is refused.
// The order of the cases matters: a group writes for all its members, null comes before any
// reading of the emptied fields, and a single discrete value is what remains.
bool VEnterParameterValuesDialog::commitShown()
{
    if (!m_current)
        return true;
    if (m_group) {
        std::vector<std::size_t> trueMembers = m_trueMembers;
        // An exclusive group does not use m_trueMembers; its true member is the combo box's row.
        if (m_group->isExclusive()) {
            trueMembers.clear();
            const auto member = SendDlgItemMessageW(handle(), discreteCombo, CB_GETCURSEL, 0, 0);
            if (member >= 0)
                trueMembers.push_back(static_cast<std::size_t>(member));
        }
        m_group->commit(trueMembers, m_nullChecked);
        return true;
    }
    if (m_nullChecked && parameter().allowsNull()) {
        m_current->clearValues();
        m_current->setDiscreteValue(nullptr);
        return true;
    }
    // A single Boolean is parsed here from its trimmed text, so blanks around the word do no harm.
    // A text that is not a Boolean gives null and is refused.
    if (valueType() == ValueType::boolean && !parameter().allowsMultipleValues()) {
        const ValueBytes value = parseValueText(ValueType::boolean, trimmed(m_positions.text(discrete)));
        if (value.isNull()) {
            showTypeMessage(ValueType::boolean, discrete);
            return false;
        }
        m_current->setDiscreteValue(value.get());
        return true;
    }
    if (parameter().allowsMultipleValues())
        return answer(writer().writeList(m_values, m_discreteShown ? discrete : rangeStart));
    if (m_rangeShown && !m_discreteShown) {
        ParameterValueItem range;
        if (!readRange(range))
            return false;
        range.includeStart = isChecked(handle(), includeStart);
        range.includeEnd = isChecked(handle(), includeEnd);
        // The old range is cleared only after readRange has accepted both texts, so a bound that
        // fails validation leaves it in place.
        m_current->clearValues();
        return answer(writer().writeRange(range));
    }
    return commitSingleDiscrete();
}

// Checks each line's set and stops at the first that has no null, value or range and that
// giveMissingValue cannot fill. That parameter is then shown with a message, and OK does not end
// the dialog. A group is checked through its first member, the one m_lineSets holds.
bool VEnterParameterValuesDialog::fillMissingValues()
{
    for (std::size_t line = 0; line < m_lineSets.size(); ++line) {
        DSPromptingVarValue& values = *m_lineSets[line];
        if (values.isNullValue() || values.getNumberOfDiscreteValues() > 0 || values.getNumberOfRanges() > 0)
            continue;
        if (giveMissingValue(values, m_prompt.values, m_positions.pickers()))
            continue;
        // Changing lines here loses no edits, because onOK has already committed the shown
        // parameter. The selection sends no notification, so showParameter is called directly.
        SendDlgItemMessageW(handle(), parameterList, LB_SETCURSEL, line, 0);
        showParameter(static_cast<int>(line));
        const ValueType type = valueType();
        if (type == ValueType::string)
            showMessage(formatMessageText(static_cast<StringId>(Text::valueRequired)),
                        Text::insertParameterFieldCaption);
        else
            showMessage(typeMessage(type), Text::enterValuesCaption);
        m_positions.focus(m_discreteShown ? discrete : rangeStart, true);
        return false;
    }
    return true;
}

void VEnterParameterValuesDialog::onOK()
{
    // The commit has to come first: fillMissingValues looks at the sets, not the controls, and may
    // load another parameter over the user's entries.
    if (!commitShown() || !fillMissingValues())
        return;
    // The rows are cleared while the list box still exists, before the dialog ends.
    m_values.clear();
    endDialog(IDOK);
}

// The shown entries are not committed, but commits made when changing lines, and a reset, stay in
// the prompt's working copies. The caller must therefore drop those copies on userCancelled.
void VEnterParameterValuesDialog::onCancel()
{
    m_values.clear();
    endDialog(IDCANCEL);
}

// The runner is registered by the prompt's type. The lambda captures nothing, so it depends on no
// dialog object; each prompt makes its own.
void installParameterDialogs(bool on)
{
    promptRunners().installOrRemove<ParameterValuesPrompt>(
        on, [](ParameterValuesPrompt& prompt) { return VEnterParameterValuesDialog::promptForValues(prompt); });
}

} // namespace zentyr::ui
