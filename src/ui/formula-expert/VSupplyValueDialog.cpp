/*
 * Edits one value of a given formula type: a plain value, a range built with an operator, or an
 * array kept in a list. onInitDialog() shows the controls that the type needs and loads the
 * initial value into the editors or the list. makeValue() turns the editors back into a value,
 * which add() appends to the list, or which onOK() takes as the result when the type is no array.
 * The list box and m_values hold the same sequence, index by index, so rows change through
 * insertValue() and removeValue(). Code that changes the selection calls updateUpDown()
 * afterwards, because a list box sends no LBN_SELCHANGE for it.
 */
#include "ui/formula-expert/VSupplyValueDialog.h"

#include "formats/valuetext/DatePictures.h"
#include "formats/valuetext/TextToValue.h"
#include "framework/ResourceStrings.h"
#include "support/dates/PlatformDates.h"
#include "ui/formula-expert/FormulaExpertText.h"

#include <commctrl.h>
#include <windowsx.h>

#include <array>

namespace zentyr::ui {
namespace {

/// Read-only fields are drawn on the button face shifted by this, as in the workshop's other dialogs.
constexpr COLORREF shadeShift = 0x14353D;
// Indices for setEditor() and readEditor(), which map them to a picker or an edit field depending
// on m_usesPickers.
constexpr int firstEditor = 0, secondEditor = 1;
/// The date that a time of day is shown on.
constexpr int timeYear = 1899, timeMonth = 12, timeDay = 30;

/// What each operator makes of the first value A and the second value B.
struct OperatorRow
{
    StringId text;
    // Which entered value becomes each end of the range; `none` leaves that side open, and
    // makeValue() then passes a null pointer for it.
    enum class End { none, first, second } lower, upper;
    RangeBounds bounds;
};

using End = OperatorRow::End;
// The rows have to stand in the order of RangeOperator: the combo's index, the enum's value and
// the index into this table are cast into one another. For example, with A = 5 "is less than" has
// no lower end and the upper end 5, excluded; with A = 3 and B = 7 the "excluding left" row gives
// the values above 3 up to and including 7. A new operator needs its row here and its enumerator
// at the same position.
constexpr std::array<OperatorRow, 9> operatorRows{{
    {FormulaExpertText::isEqualTo, End::first, End::first, RangeBounds::bothIncluded},
    {FormulaExpertText::isLessThan, End::none, End::first, RangeBounds::bothExcluded},
    {FormulaExpertText::isLessThanOrEqualTo, End::none, End::first, RangeBounds::includesUpper},
    {FormulaExpertText::isGreaterThan, End::first, End::none, RangeBounds::bothExcluded},
    {FormulaExpertText::isGreaterThanOrEqualTo, End::first, End::none, RangeBounds::includesLower},
    {FormulaExpertText::isBetweenIncluding, End::first, End::second, RangeBounds::bothIncluded},
    {FormulaExpertText::isBetweenExcluding, End::first, End::second, RangeBounds::bothExcluded},
    {FormulaExpertText::isBetweenExcludingLeft, End::first, End::second, RangeBounds::includesUpper},
    {FormulaExpertText::isBetweenExcludingRight, End::first, End::second, RangeBounds::includesLower},
}};

/// The operator that shows a range again.
VSupplyValueDialog::RangeOperator operatorOf(const FormulaExpertValue& range)
{
    using Operator = VSupplyValueDialog::RangeOperator;
    const RangeBounds bounds = range.value().bounds();
    // Asked before the bounds, since a range of one value has both ends and would otherwise be
    // shown as "between".
    if (range.isSingleValue())
        return Operator::equalTo;
    const bool lower = includesLowerBound(bounds), upper = includesUpperBound(bounds);
    if (hasLowerBound(bounds) && hasUpperBound(bounds)) {
        // Here both ends exist, so only their inclusion decides. A range above 3 up to and
        // including 7 has `lower` false and `upper` true, and comes back as betweenExcludingLeft.
        return lower && upper ? Operator::betweenIncluding
               : lower        ? Operator::betweenExcludingRight
               : upper        ? Operator::betweenExcludingLeft
                              : Operator::betweenExcluding;
    }
    // With one end open, the flag of the existing end picks between the strict operator and its
    // "or equal" form.
    if (hasLowerBound(bounds))
        return lower ? Operator::greaterThanOrEqualTo : Operator::greaterThan;
    return upper ? Operator::lessThanOrEqualTo : Operator::lessThan;
}

std::wstring windowText(HWND window)
{
    // One character more than the reported length, for the terminator that GetWindowTextW writes.
    // The length may also be reported too large, so the text is cut to the count really copied:
    // "12" needs a buffer of 3 and ends with size 2.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Types that are edited with date and time pickers instead of text fields.
bool isMoment(FormulaType type)
{
    return type == FormulaType::date || type == FormulaType::time || type == FormulaType::dateTime;
}

} // namespace

// `initial` is kept as a pointer, not copied, so the value has to live until onInitDialog() has
// read it; null leaves the controls at their starting state. m_type keeps the full type, with its
// array or range form, while m_baseType is what a single editor reads and what the pickers are set
// up for.
VSupplyValueDialog::VSupplyValueDialog(FormulaType type, const FormulaExpertValue* initial, std::wstring title,
                                       std::wstring description, bool caseSensitive, bool rejectDuplicates,
                                       bool readOnly, HWND parent)
    : CSResizeDialog(supplyValueTemplate, parent),
      m_type(type),
      m_baseType(baseType(type)),
      m_initial(initial),
      m_title(std::move(title)),
      m_description(std::move(description)),
      m_caseSensitive(caseSensitive),
      m_rejectDuplicates(rejectDuplicates),
      m_readOnly(readOnly),
      m_shade(CreateSolidBrush(GetSysColor(COLOR_BTNFACE) ^ shadeShift))
{}

BOOL VSupplyValueDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    SetWindowTextW(handle(), m_title.c_str());
    SetDlgItemTextW(handle(), supplyValueDescription, m_description.c_str());
    // These three flags steer everything below, including setUpPickers(), layOut() and the loading
    // of the initial value, so they are set first.
    m_usesPickers = isMoment(m_baseType);
    m_isArray = isArrayType(m_type);
    m_isRange = isRangeType(m_type);
    static_cast<void>(m_valuesList.subclassItem(handle(), supplyValueValuesList));
    m_valuesList.enableDrag(!m_readOnly);
    m_up.attach(supplyValueUpButton, handle());
    m_down.attach(supplyValueDownButton, handle());
    if (m_usesPickers)
        setUpPickers();
    // Follows setUpPickers(), which destroys the template's picker windows and makes new ones
    // under the same ids; the layout must register the windows that stay.
    layOut();

    const auto show = [&](int id, bool shown) { ShowWindow(item(id), shown ? SW_SHOW : SW_HIDE); };
    show(supplyValueFirstPicker, m_usesPickers);
    show(supplyValueSecondPicker, m_usesPickers && m_isRange);
    show(supplyValueFirstEdit, !m_usesPickers);
    show(supplyValueSecondEdit, !m_usesPickers && m_isRange);
    show(supplyValueAddLabel, !m_isRange);
    for (const int id : {supplyValueValuesList, supplyValueAddButton, supplyValueRemoveButton, supplyValueUpButton,
                         supplyValueDownButton})
        show(id, m_isArray);
    const bool booleans = m_type == FormulaType::booleanArray;
    show(supplyValueBooleanList, booleans);
    // A boolean array is entered by choosing a word from a list. The edit field and its label were
    // shown by the general rules above and are hidden again here.
    if (booleans) {
        std::wstring trueWord, falseWord;
        defaultBooleanWords(trueWord, falseWord);
        for (const std::wstring* word : {&trueWord, &falseWord})
            ListBox_AddString(item(supplyValueBooleanList), word->c_str());
        show(supplyValueFirstEdit, false);
        show(supplyValueAddLabel, false);
    }
    if (m_isRange) {
        for (const OperatorRow& row : operatorRows)
            ComboBox_AddString(item(supplyValueOperatorCombo), loadString(row.text).c_str());
        // Matches the controls as just shown, with both editors visible; loading a range as the
        // initial value may change the operator and hide the second one.
        ComboBox_SetCurSel(item(supplyValueOperatorCombo), static_cast<int>(RangeOperator::betweenIncluding));
    }
    show(supplyValueOperatorCombo, m_isRange);
    show(supplyValueOperatorLabel, m_isRange);
    show(supplyValueAndLabel, m_isRange);
    showInitialValue();
    updateUpDown();

    // Has to come after showInitialValue(): loading a range calls onOperatorChange(), which can
    // show the second editor and the "and" label again. The values list is not among the hidden
    // controls, so an array can still be looked through.
    if (m_readOnly) {
        for (const int id : {IDOK, supplyValueFirstPicker, supplyValueSecondPicker, supplyValueFirstEdit,
                             supplyValueSecondEdit, supplyValueBooleanList, supplyValueUpButton, supplyValueDownButton,
                             supplyValueAddButton, supplyValueRemoveButton, supplyValueOperatorCombo,
                             supplyValueAndLabel, supplyValueOperatorLabel, supplyValueAddLabel})
            show(id, false);
        SetDlgItemTextW(handle(), IDCANCEL, loadString(FormulaExpertText::close).c_str());
    }
    focusFirstEditor();
    // FALSE tells the dialog manager that the focus has been set already; with TRUE it would move
    // it to the default control.
    return FALSE;
}

// Registers the controls with the resizing base class. A read-only dialog stops after the first
// few, since the others are hidden in it.
void VSupplyValueDialog::layOut()
{
    addControl(IDCANCEL, {0, 0, 1, 1});
    addControl(57670, {0, 0, 1, 1});
    addControl(supplyValueValuesList, {1, 1, 0, 0});
    addControl(supplyValueOperatorCombo, {1, 0, 0, 0});
    if (m_readOnly)
        return;
    addControl(IDOK, {0, 0, 1, 1});
    for (const int id : {supplyValueFirstPicker, supplyValueSecondPicker, supplyValueFirstEdit, supplyValueSecondEdit,
                         supplyValueBooleanList})
        addControl(id, {1, 0, 0, 0});
    // The image buttons paint only their picture: the dialog erases around it.
    addControl(supplyValueUpButton, {0, 0, 1, 0}, false);
    addControl(supplyValueDownButton, {0, 0, 1, 0}, false);
}

// Replaces both picker windows of the template by new ones with the style and picture that the
// base type needs, keeping id, place, font and tab position. The new windows are made without
// WS_VISIBLE; onInitDialog() shows those that are used.
void VSupplyValueDialog::setUpPickers()
{
    // A time is set with arrows, a date from a calendar that drops down; the style is fixed when a picker is made.
    const DWORD style = m_baseType == FormulaType::date ? DTS_SHORTDATEFORMAT : DTS_UPDOWN;
    std::wstring picture = buildDatePicture(PictureUse::platform);
    if (m_baseType == FormulaType::time)
        picture = buildTimePicture(PictureUse::platform);
    else if (m_baseType == FormulaType::dateTime)
        picture += L' ' + buildTimePicture(PictureUse::platform);
    SYSTEMTIME limits[2]{};
    // SYSTEMTIME lists the day of the week third, before the day, so the 0 is the unused weekday:
    // the limits are 1 January 1753 and the last second of 31 December 9999. The date that
    // setEditor() puts under a time of day has to lie between them.
    limits[0] = {1753, 1, 0, 1};
    limits[1] = {9999, 12, 0, 31, 23, 59, 59};
    SYSTEMTIME today{};
    GetLocalTime(&today);
    // Pickers start at today's midnight, so a date with time begins at 00:00:00 and not at the
    // moment the dialog opened.
    today.wHour = today.wMinute = today.wSecond = today.wMilliseconds = 0;
    for (const int id : {supplyValueFirstPicker, supplyValueSecondPicker}) {
        HWND old = item(id);
        RECT place{};
        GetWindowRect(old, &place);
        // Screen to dialog coordinates; the count of 2 converts both corners of the rectangle at
        // once.
        MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&place), 2);
        const auto font = static_cast<WPARAM>(SendMessageW(old, WM_GETFONT, 0, 0));
        HWND picker = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_CHILD | WS_TABSTOP | DTS_APPCANPARSE | style,
                                      place.left, place.top, place.right - place.left, place.bottom - place.top,
                                      handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // Puts the new picker directly behind the old one in the window order, which is also the
        // tab order. The old window must still exist for this, so it is destroyed only afterwards.
        SetWindowPos(picker, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        DestroyWindow(old);
        SendMessageW(picker, WM_SETFONT, font, FALSE);
        SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(picture.c_str()));
        SendMessageW(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits));
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&today));
    }
}

void VSupplyValueDialog::showInitialValue()
{
    if (!m_initial)
        return;
    // Only an array goes into the list. An array type that gets a single initial value shows it in
    // the editors, ready to be added.
    if (m_isArray && m_initial->value().isArray()) {
        for (const FLValue& element : m_initial->value().items())
            insertValue(static_cast<int>(m_values.size()), FormulaExpertValue(element));
        if (!m_readOnly && !m_values.empty())
            ListBox_SetCurSel(item(supplyValueValuesList), 0);
        return;
    }
    loadIntoEditors(*m_initial);
}

// Shows a value in the editors, and for a range also selects its operator. It is used for the
// initial value and for a list row that is taken back for editing.
void VSupplyValueDialog::loadIntoEditors(const FormulaExpertValue& value)
{
    if (!value.value().isRange()) {
        setEditor(firstEditor, value);
        return;
    }
    const RangeOperator chosen = operatorOf(value);
    ComboBox_SetCurSel(item(supplyValueOperatorCombo), static_cast<int>(chosen));
    // Called directly because setting a combo's selection from code sends no CBN_SELCHANGE.
    onOperatorChange();
    const RangeBounds bounds = value.value().bounds();
    const FormulaExpertValue lower(value.value().lower()), upper(value.value().upper());
    // The first editor holds whichever end is the operator's value A. A range up to and including
    // 10 has no lower end, so 10 goes into the first editor beside "less than or equal to".
    if (!hasLowerBound(bounds))
        setEditor(firstEditor, upper);
    else
        setEditor(firstEditor, lower);
    // A single value has two equal ends, but "equal to" uses only the first editor, so the second
    // is left alone.
    if (hasLowerBound(bounds) && hasUpperBound(bounds) && chosen != RangeOperator::equalTo)
        setEditor(secondEditor, upper);
}

void VSupplyValueDialog::setEditor(int which, const FormulaExpertValue& value)
{
    if (m_usesPickers && isMoment(value.getFormulaType())) {
        const FLValue& moment = value.value();
        const bool isTime = moment.type() == FormulaType::time;
        // A picker needs a full date and time. A time of day gets the fixed date 30 December 1899
        // and a date gets midnight; readEditor() drops the added part again.
        const DateTime shown{isTime ? dateToDayNumber(timeYear, timeMonth, timeDay) : moment.day(),
                             moment.type() == FormulaType::date ? 0 : moment.seconds()};
        const SYSTEMTIME system = toSystemTime(shown);
        SendDlgItemMessageW(handle(), which == firstEditor ? supplyValueFirstPicker : supplyValueSecondPicker,
                            DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&system));
        return;
    }
    SetDlgItemTextW(handle(), which == firstEditor ? supplyValueFirstEdit : supplyValueSecondEdit,
                    value.getDisplayText().c_str());
}

// Reads one editor as a value of the base type, or nothing when it holds none. Pickers are read as
// they stand, text goes through the parser for user input.
std::optional<FormulaExpertValue> VSupplyValueDialog::readEditor(int which) const
{
    if (m_usesPickers) {
        SYSTEMTIME system{};
        if (SendDlgItemMessageW(handle(), which == firstEditor ? supplyValueFirstPicker : supplyValueSecondPicker,
                                DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&system)) != GDT_VALID)
            return std::nullopt;
        const DateTime picked = fromSystemTime(system);
        FLValue moment;
        // Takes only the part that the type has: a date ignores the picker's time, a time ignores
        // its day.
        if (m_baseType == FormulaType::date)
            moment.setDate(picked.day);
        else if (m_baseType == FormulaType::time)
            moment.setTime(picked.second);
        else
            moment.setDateTime(picked);
        return FormulaExpertValue(std::move(moment));
    }
    if (m_baseType == FormulaType::boolean) {
        HWND list = item(supplyValueBooleanList);
        const int chosen = ListBox_GetCurSel(list);
        // LB_ERR means that no word is chosen; there is then no value, and add() does nothing.
        if (which != firstEditor || chosen == LB_ERR)
            return std::nullopt;
        std::wstring text(static_cast<std::size_t>(ListBox_GetTextLen(list, chosen)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(ListBox_GetText(list, chosen, text.data())));
        return parseUserValueText(text, m_baseType);
    }
    return parseUserValueText(windowText(item(which == firstEditor ? supplyValueFirstEdit : supplyValueSecondEdit)),
                              m_baseType);
}

// Builds the value that the editors describe: the first editor's alone, or a range made from the
// operator's row. The result is empty when the base type is not a simple one or when a needed
// editor cannot be read; add() then leaves the list as it is.
std::optional<FormulaExpertValue> VSupplyValueDialog::makeValue() const
{
    if (!isSimpleType(m_baseType))
        return std::nullopt;
    std::optional<FormulaExpertValue> first = readEditor(firstEditor);
    if (!m_isRange)
        return first;
    const OperatorRow& row = operatorRows[static_cast<std::size_t>(chosenOperator())];
    // The second editor is read only when the operator uses it, so text left in it while hidden
    // has no effect.
    std::optional<FormulaExpertValue> second = row.upper == End::second ? readEditor(secondEditor) : std::nullopt;
    // Gives the value that a row's end refers to, or null when the end is open or was not read.
    // The pointers lead into `first` and `second` and hold only while this call runs.
    const auto end = [&](End which) -> const FormulaExpertValue* {
        return which == End::first    ? (first ? &*first : nullptr)
               : which == End::second ? (second ? &*second : nullptr)
                                      : nullptr;
    };
    // Every bound that the operator needs must have been read.
    if ((row.lower != End::none && !end(row.lower)) || (row.upper != End::none && !end(row.upper)))
        return std::nullopt;
    FormulaExpertValue range = FormulaExpertValue::range(end(row.lower), end(row.upper), row.bounds);
    range.normalise(m_caseSensitive ? Case::match : Case::ignore);
    return range;
}

// Falls back to betweenIncluding when nothing is selected (CB_ERR is -1), so that the result can
// index operatorRows without another check.
VSupplyValueDialog::RangeOperator VSupplyValueDialog::chosenOperator() const
{
    const int chosen = ComboBox_GetCurSel(item(supplyValueOperatorCombo));
    return chosen < 0 || chosen >= static_cast<int>(operatorRows.size()) ? RangeOperator::betweenIncluding
                                                                         : static_cast<RangeOperator>(chosen);
}

bool VSupplyValueDialog::usesSecondValue() const
{
    return operatorRows[static_cast<std::size_t>(chosenOperator())].upper == End::second;
}

// Fits the second editor and the "and" label to the operator. It only hides them: an entered
// second value is still there when the user goes back to a "between" operator.
void VSupplyValueDialog::onOperatorChange()
{
    const int shown = usesSecondValue() ? SW_SHOW : SW_HIDE;
    ShowWindow(item(m_usesPickers ? supplyValueSecondPicker : supplyValueSecondEdit), shown);
    ShowWindow(item(supplyValueAndLabel), shown);
}

// Rewrites a field in display form when the focus leaves it. Text that cannot be read stays as
// typed, so the user can correct it.
void VSupplyValueDialog::reformatEdit(int id)
{
    if (const std::optional<FormulaExpertValue> value = parseUserValueText(windowText(item(id)), m_baseType))
        SetDlgItemTextW(handle(), id, value->getDisplayText().c_str());
}

int VSupplyValueDialog::selectedIndex() const
{
    return ListBox_GetCurSel(item(supplyValueValuesList));
}

// Adds a row to the list box and to m_values at the same index, from 0 to the current count, where
// the count means the end. ListBox_InsertString puts the row exactly there even in a sorted list
// box, which ListBox_AddString would not.
void VSupplyValueDialog::insertValue(int index, FormulaExpertValue value)
{
    ListBox_InsertString(item(supplyValueValuesList), index, value.getDisplayText().c_str());
    m_values.insert(m_values.begin() + index, std::move(value));
}

// `index` must be an existing row. Deleting the selected row also clears the selection, so callers
// that want one select a row again.
void VSupplyValueDialog::removeValue(int index)
{
    ListBox_DeleteString(item(supplyValueValuesList), index);
    m_values.erase(m_values.begin() + index);
}

void VSupplyValueDialog::focusFirstEditor()
{
    if (!m_readOnly)
        SetFocus(item(m_usesPickers                         ? supplyValueFirstPicker
                      : m_type == FormulaType::booleanArray ? supplyValueBooleanList
                                                            : supplyValueFirstEdit));
}

void VSupplyValueDialog::add()
{
    std::optional<FormulaExpertValue> value = makeValue();
    if (!value)
        return;
    // A refused duplicate leaves the editors unchanged, so the user can alter the value and try
    // again.
    if (m_rejectDuplicates &&
        std::ranges::any_of(m_values, [&](const FormulaExpertValue& each) { return each.isEqual(*value); }))
        return;
    const int index = static_cast<int>(m_values.size());
    insertValue(index, std::move(*value));
    ListBox_SetCurSel(item(supplyValueValuesList), index);
    // The edit fields are emptied for the next value; pickers keep their date or time.
    SetDlgItemTextW(handle(), supplyValueFirstEdit, L"");
    SetDlgItemTextW(handle(), supplyValueSecondEdit, L"");
    updateUpDown();
    focusFirstEditor();
}

void VSupplyValueDialog::remove()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    removeValue(index);
    // Selects the row before the removed one, or the new first row: removing row 2 selects row 1,
    // removing row 0 selects row 0 again. Pressing the button repeatedly thus goes on removing.
    if (!m_values.empty())
        ListBox_SetCurSel(item(supplyValueValuesList), index > 0 ? index - 1 : 0);
    updateUpDown();
    focusFirstEditor();
}

// Moves the selected row by `by`, -1 for up and 1 for down. Without a selection, or beyond either
// end of the list, nothing happens.
void VSupplyValueDialog::move(int by)
{
    const int index = selectedIndex();
    const int other = index + by;
    if (index < 0 || other < 0 || other >= static_cast<int>(m_values.size()))
        return;
    // A copy, since removeValue() erases the element before it is inserted again.
    FormulaExpertValue moved = m_values[static_cast<std::size_t>(index)];
    removeValue(index);
    insertValue(other, std::move(moved));
    ListBox_SetCurSel(item(supplyValueValuesList), other);
    updateUpDown();
    const int pressed = by < 0 ? supplyValueUpButton : supplyValueDownButton;
    // A move to the first or last row disables the button just pressed, and a disabled window with
    // the focus takes no keys. With three rows, moving row 1 up disables Up, so Down gets the
    // focus.
    if (!IsWindowEnabled(item(pressed)))
        SetFocus(item(by < 0 ? supplyValueDownButton : supplyValueUpButton));
}

// Takes a row out of the list for editing. As the row is gone, adding the value again unchanged is
// not refused as a duplicate, but add() appends it at the end and not at its old place.
void VSupplyValueDialog::takeIntoEditors(int index)
{
    if (m_readOnly || index < 0 || index >= static_cast<int>(m_values.size()))
        return;
    // The editors are loaded first, because the reference passed here is into m_values and ends
    // with the removal.
    loadIntoEditors(m_values[static_cast<std::size_t>(index)]);
    removeValue(index);
    updateUpDown();
}

bool VSupplyValueDialog::acceptsDrop(const VDragDropListBox::Drag& drag) const
{
    // The drag's point is in screen coordinates, as WindowFromPoint expects; only a drop on the
    // values list itself counts.
    return !m_readOnly && WindowFromPoint(drag.current) == m_valuesList.handle();
}

void VSupplyValueDialog::drop(const VDragDropListBox::Drag& drag)
{
    // The dragged row is taken to be the selected one.
    const int from = selectedIndex();
    if (!acceptsDrop(drag) || from < 0)
        return;
    POINT point = drag.current;
    ScreenToClient(m_valuesList.handle(), &point);
    // The dragged item goes after the one under the pointer; below the last item, to the end.
    const int under = m_valuesList.itemFromPoint(point.x, point.y);
    const int last = static_cast<int>(m_values.size()) - 1;
    // `to` is the index after the dragged row has been removed, which shifts the rows behind it
    // down by one. Dragging row 3 onto row 1 gives 2; dragging row 1 onto row 3 gives 3, since the
    // old row 3 has become row 2. Both end directly after the target.
    int to = under < 0 ? last : under < from ? under + 1 : under;
    if (to == from)
        return;
    FormulaExpertValue moved = m_values[static_cast<std::size_t>(from)];
    removeValue(from);
    insertValue(to, std::move(moved));
    ListBox_SetCurSel(item(supplyValueValuesList), to);
    updateUpDown();
}

// Up and Down are enabled only when the selected row has somewhere to go. Call it after each
// change of the rows or of the selection.
void VSupplyValueDialog::updateUpDown()
{
    const int index = selectedIndex();
    const int count = static_cast<int>(m_values.size());
    const bool movable = m_isArray && count > 1 && index >= 0;
    EnableWindow(item(supplyValueUpButton), movable && index > 0);
    EnableWindow(item(supplyValueDownButton), movable && index < count - 1);
}

// Puts the outcome in m_result before closing. An array is built from the rows, so an empty list
// gives an empty array of the type; otherwise the editors are read, and m_result is empty if they
// give no value.
void VSupplyValueDialog::onOK()
{
    if (m_isArray) {
        FLValue array;
        array.setArray(m_type);
        // Moves the contents out of the rows, which are of no use afterwards; m_values is cleared
        // just below.
        for (FormulaExpertValue& value : m_values)
            array.items().push_back(std::move(value.value()));
        m_result = FormulaExpertValue(std::move(array));
    } else {
        m_result = makeValue();
    }
    m_values.clear();
    ListBox_ResetContent(item(supplyValueValuesList));
    endDialog(IDOK);
}

// Drops the rows without touching m_result.
void VSupplyValueDialog::onCancel()
{
    m_values.clear();
    ListBox_ResetContent(item(supplyValueValuesList));
    CSResizeDialog::onCancel();
}

bool VSupplyValueDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == VDragDropListBox::askDropMessage) {
        // Answers whether the list may take the drop at the current point: moveAnswer if so, -1 if
        // not.
        result =
            acceptsDrop(*reinterpret_cast<const VDragDropListBox::Drag*>(lParam)) ? VDragDropListBox::moveAnswer : -1;
        return true;
    }
    if (message == VDragDropListBox::dropMessage) {
        drop(*reinterpret_cast<const VDragDropListBox::Drag*>(lParam));
        result = 0;
        return true;
    }
    if (message == WM_CTLCOLORLISTBOX && m_readOnly && reinterpret_cast<HWND>(lParam) == m_valuesList.handle()) {
        // The text background and the returned brush must have the same colour, or the rows would
        // stand out from the empty part of the list. On a button face of 240, 240, 240 the shift
        // gives red 205, green 197 and blue 228. The brush stays owned by m_shade.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE) ^ shadeShift);
        result = reinterpret_cast<LRESULT>(m_shade.get());
        return true;
    }
    if (message == WM_NOTIFY) {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        // Sent when the user has typed text into a picker, because setUpPickers() gives it
        // DTS_APPCANPARSE; the answer goes back in the same structure.
        if (header.code == DTN_USERSTRINGW &&
            (header.idFrom == supplyValueFirstPicker || header.idFrom == supplyValueSecondPicker)) {
            auto& typed = *reinterpret_cast<NMDATETIMESTRINGW*>(lParam);
            const ValueBytes read = textToValue(toValueType(m_baseType), typed.pszUserString);
            const std::optional<FormulaExpertValue> value =
                read.isNull() ? std::nullopt : makeFormulaExpertValue(read.get(), toValueType(m_baseType));
            SYSTEMTIME now{};
            GetLocalTime(&now);
            // Starts from the current moment so that the structure is always a complete date and
            // time, then replaces the parts that the type has. A typed date keeps the present time
            // of day, which readEditor() ignores.
            DateTime picked = fromSystemTime(now);
            if (value && m_baseType != FormulaType::time)
                picked.day = value->value().day();
            if (value && m_baseType != FormulaType::date)
                picked.second = value->value().seconds();
            typed.st = toSystemTime(picked);
            typed.dwFlags = value ? GDT_VALID : GDT_NONE;
            result = 0;
            return true;
        }
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        switch (id) {
        case supplyValueOperatorCombo:
            if (code == CBN_SELCHANGE)
                onOperatorChange();
            break;
        case supplyValueFirstEdit:
        case supplyValueSecondEdit:
            // Only the loss of focus reformats; doing it on each change would rewrite the text
            // while the user types.
            if (code == EN_KILLFOCUS)
                reformatEdit(id);
            break;
        case supplyValueAddButton:
            if (code == BN_CLICKED)
                add();
            break;
        case supplyValueRemoveButton:
            if (code == BN_CLICKED)
                remove();
            break;
        case supplyValueUpButton:
        case supplyValueDownButton:
            // A quick second click arrives as BN_DOUBLECLICKED, if the button sends it, and counts
            // as another step.
            if (code == BN_CLICKED || code == BN_DOUBLECLICKED)
                move(id == supplyValueUpButton ? -1 : 1);
            break;
        case supplyValueBooleanList:
            if (code == LBN_DBLCLK)
                add();
            break;
        case supplyValueValuesList:
            if (code == LBN_SELCHANGE)
                updateUpDown();
            else if (code == LBN_DBLCLK)
                takeIntoEditors(selectedIndex());
            break;
        // Commands of other controls, such as IDOK and IDCANCEL, go to the base class. For the ids
        // above the message counts as handled even when the notification code is ignored.
        default: return CSResizeDialog::handleMessage(message, wParam, lParam, result);
        }
        result = 0;
        return true;
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
