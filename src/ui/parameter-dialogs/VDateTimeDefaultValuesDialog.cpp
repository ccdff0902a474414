#include "ui/parameter-dialogs/VDateTimeDefaultValuesDialog.h"

#include "formats/valuetext/TextToValue.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"
#include "ui/controls/masked/MaskMessages.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/resources/UiResourceIds.h"
#include <commctrl.h>
#include <algorithm>

namespace zentyr::ui {
namespace {

namespace Text = DefaultValuesText;

inline constexpr int valuePosition = 0, startPosition = 1, endPosition = 2;

std::int64_t keyOf(const DateTime& at)
{
    return std::int64_t{at.day} * secondsPerDay + at.second;
}

/// The first and last moments that the limits of the type allow: times on the day that times are shown on.
std::pair<DateTime, DateTime> rangeOf(ValueType type, const ParameterLimits& limits)
{
    if (type == ValueType::date)
        return {{limits.minimumDate, 0}, {limits.maximumDate, 0}};
    if (type == ValueType::time)
        return {{ParameterPickers::timeDay(), limits.minimumTime}, {ParameterPickers::timeDay(), limits.maximumTime}};
    return {limits.minimumDateTime, limits.maximumDateTime};
}

} // namespace

VDateTimeDefaultValuesDialog::VDateTimeDefaultValuesDialog(HWND parent, ValueType type)
    : VDefaultValueListDialog(parent, type)
{}

BOOL VDateTimeDefaultValuesDialog::onInitDialog()
{
    HWND dialog = handle();
    m_pickers.attach(dialog, {defaultValuesValueDatePicker, defaultValuesStartDatePicker, defaultValuesEndDatePicker},
                     {defaultValuesValueTimePicker, defaultValuesStartTimePicker, defaultValuesEndTimePicker});
    m_pickers.configure(valueType(), ParameterLimits{});
    // Every day a picker can show: a time picker's date is not part of the value.
    const SYSTEMTIME range[2] = {{.wYear = 1753, .wMonth = 1, .wDay = 1},
                                 {.wYear = 9999, .wMonth = 12, .wDay = 31, .wHour = 23, .wMinute = 59, .wSecond = 59}};
    for (const int id : {defaultValuesValueDatePicker, defaultValuesValueTimePicker, defaultValuesStartDatePicker,
                         defaultValuesStartTimePicker, defaultValuesEndDatePicker, defaultValuesEndTimePicker})
        SendDlgItemMessageW(dialog, id, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    VDefaultValueListDialog::onInitDialog();
    for (const int id : {defaultValuesValueEdit, defaultValuesMinimumEdit, defaultValuesMaximumEdit,
                         defaultValuesMaskLabel, defaultValuesMaskEdit})
        show(dialog, id, false);
    const bool isTime = valueType() == ValueType::time, isDate = valueType() == ValueType::date;
    SetDlgItemTextW(dialog, defaultValuesLimitBox, loadString(Text::rangeLimit).c_str());
    SetDlgItemTextW(dialog, defaultValuesMinimumLabel,
                    loadString(isDate   ? Text::startDate
                               : isTime ? Text::startTime
                                        : Text::startDateTime)
                        .c_str());
    SetDlgItemTextW(dialog, defaultValuesMaximumLabel,
                    loadString(isDate   ? Text::endDate
                               : isTime ? Text::endTime
                                        : Text::endDateTime)
                        .c_str());
    layOutPickers();
    showLimits();
    check(dialog, defaultValuesLimitBox, limits.isEnabled);
    enableLimits();
    updateButtons();
    if (!isEditable())
        disableWhenNotEditable();
    return TRUE;
}

void VDateTimeDefaultValuesDialog::layOutPickers()
{
    HWND dialog = handle();
    const bool dates = valueType() != ValueType::time, times = valueType() != ValueType::date;
    for (const int position : {valuePosition, startPosition, endPosition}) {
        HWND date = GetDlgItem(dialog, m_pickers.datePicker(position));
        HWND time = GetDlgItem(dialog, m_pickers.timePicker(position));
        if (dates && times) {
            // One row: the date keeps the left part of the place, the time takes the rest.
            RECT place{};
            GetWindowRect(date, &place);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
            const int width = place.right - place.left, height = place.bottom - place.top;
            const int dateWidth = width - (width / 2 + 1);
            SetWindowPos(date, nullptr, place.left, place.top, dateWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
            SetWindowPos(time, date, place.left + dateWidth, place.top, width - dateWidth, height, SWP_NOACTIVATE);
        }
        ShowWindow(date, dates ? SW_SHOWNA : SW_HIDE);
        ShowWindow(time, times ? SW_SHOWNA : SW_HIDE);
    }
}

void VDateTimeDefaultValuesDialog::showLimits()
{
    const ValueType type = valueType();
    DateTime start{}, end{};
    if (type == ValueType::date) {
        if (limits.minimumDate == invalidDay)
            return;
        start = {limits.minimumDate, 0};
        end = {limits.maximumDate == invalidDay ? limits.minimumDate : limits.maximumDate, 0};
    } else if (type == ValueType::time) {
        if (limits.minimumTime == invalidTime)
            return;
        start = {ParameterPickers::timeDay(), limits.minimumTime};
        end = {ParameterPickers::timeDay(),
               limits.maximumTime == invalidTime ? limits.minimumTime : limits.maximumTime};
    } else {
        if (limits.minimumDateTime.day < 0 || limits.minimumDateTime.second < 0)
            return;
        start = limits.minimumDateTime;
        end = limits.maximumDateTime.day < 0 || limits.maximumDateTime.second < 0 ? start : limits.maximumDateTime;
    }
    m_pickers.write(startPosition, start);
    m_pickers.write(endPosition, end);
}

void VDateTimeDefaultValuesDialog::enableLimits()
{
    const bool on = isChecked(handle(), defaultValuesLimitBox) && isEditable();
    for (const int id : {defaultValuesMinimumLabel, defaultValuesMaximumLabel, defaultValuesStartDatePicker,
                         defaultValuesStartTimePicker, defaultValuesEndDatePicker, defaultValuesEndTimePicker})
        enable(handle(), id, on);
}

ParameterLimits VDateTimeDefaultValuesDialog::readLimits() const
{
    ParameterLimits read;
    read.minimumDateTime = read.maximumDateTime = {invalidDay, invalidTime};
    read.isEnabled = isChecked(handle(), defaultValuesLimitBox);
    if (!read.isEnabled)
        return read;
    const DateTime start = m_pickers.readBoth(startPosition), end = m_pickers.readBoth(endPosition);
    read.minimumDate = start.day;
    read.maximumDate = end.day;
    read.minimumTime = start.second;
    read.maximumTime = end.second;
    read.minimumDateTime = start;
    read.maximumDateTime = end;
    return read;
}

DateTime VDateTimeDefaultValuesDialog::momentOf(const CPromptValueData& entry) const
{
    DateTime at{invalidDay, invalidTime};
    if (entry.value.isNull())
        return at;
    if (valueType() == ValueType::date)
        at = {*static_cast<const DayNumber*>(entry.value.get()), 0};
    else if (valueType() == ValueType::time)
        at = {ParameterPickers::timeDay(), *static_cast<const SecondOfDay*>(entry.value.get())};
    else
        at = *static_cast<const DateTime*>(entry.value.get());
    return at;
}

bool VDateTimeDefaultValuesDialog::showsEntry(const CPromptValueData& entry) const
{
    if (!limits.isEnabled)
        return true;
    const DateTime at = momentOf(entry);
    const auto [start, end] = rangeOf(valueType(), limits);
    return at.day >= 0 && keyOf(start) <= keyOf(at) && keyOf(at) <= keyOf(end);
}

bool VDateTimeDefaultValuesDialog::masksOrLimits() const
{
    return isChecked(handle(), defaultValuesLimitBox);
}

int VDateTimeDefaultValuesDialog::valueControl() const
{
    return valueType() == ValueType::time ? defaultValuesValueTimePicker : defaultValuesValueDatePicker;
}

void VDateTimeDefaultValuesDialog::disableWhenNotEditable()
{
    VDefaultValueListDialog::disableWhenNotEditable();
    for (const int id : {defaultValuesValueDatePicker, defaultValuesValueTimePicker, defaultValuesStartDatePicker,
                         defaultValuesStartTimePicker, defaultValuesEndDatePicker, defaultValuesEndTimePicker})
        enable(handle(), id, false);
}

bool VDateTimeDefaultValuesDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == DTN_DATETIMECHANGE) {
        onPickerChange(static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->idFrom));
        result = 0;
        return true;
    }
    return VDefaultValueListDialog::handleMessage(message, wParam, lParam, result);
}

void VDateTimeDefaultValuesDialog::onPickerChange(int id)
{
    // The two pickers of a date-time row show one moment.
    if (valueType() == ValueType::dateTime)
        m_pickers.shareChange(id);
    const std::wstring text = ParameterPickers::textOf(valueType(), m_pickers.read(valuePosition));
    const auto found = SendDlgItemMessageW(handle(), defaultValuesBrowseList, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
    if (found != LB_ERR)
        SendDlgItemMessageW(handle(), defaultValuesBrowseList, LB_SETTOPINDEX, static_cast<WPARAM>(found), 0);
}

void VDateTimeDefaultValuesDialog::onCommand(int id, int code)
{
    if (id == defaultValuesLimitBox && code == BN_CLICKED) {
        enableLimits();
    } else if (id == defaultValuesBrowseList && code == LBN_SELCHANGE) {
        const auto chosen =
            static_cast<int>(SendDlgItemMessageW(handle(), defaultValuesBrowseList, LB_GETCURSEL, 0, 0));
        if (chosen >= 0 && chosen < static_cast<int>(m_offered.size()))
            m_pickers.write(valuePosition, m_offered[static_cast<std::size_t>(chosen)]);
    } else {
        VDefaultValueListDialog::onCommand(id, code);
        return;
    }
    updateButtons();
}

bool VDateTimeDefaultValuesDialog::validateOptions()
{
    const ParameterLimits read = readLimits();
    const auto [start, end] = rangeOf(valueType(), read);
    if (read.isEnabled && keyOf(start) > keyOf(end)) {
        askOrTell(ParameterDialogText::minimumAboveMaximum, MB_OK);
        SetFocus(GetDlgItem(handle(), valueType() == ValueType::time ? defaultValuesStartTimePicker
                                                                     : defaultValuesStartDatePicker));
        return false;
    }
    limits = read;
    return true;
}

bool VDateTimeDefaultValuesDialog::validateValue(const DateTime& value, bool withMessages)
{
    const ParameterLimits read = readLimits();
    if (!read.isEnabled)
        return true;
    const ValueType type = valueType();
    const auto [start, end] = rangeOf(type, read);
    if (keyOf(start) <= keyOf(value) && keyOf(value) <= keyOf(end))
        return true;
    if (withMessages) {
        const StringId text = type == ValueType::date   ? MaskText::dateBetween
                              : type == ValueType::time ? MaskText::timeBetween
                                                        : MaskText::dateTimeBetween;
        wchar_t title[256]{};
        GetWindowTextW(handle(), title, 256);
        const std::wstring message =
            formatMessageText(text, ParameterPickers::textOf(type, start), ParameterPickers::textOf(type, end));
        userInterface().showMessageBox(handle(), message.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(handle(), valueControl()));
    }
    return false;
}

bool VDateTimeDefaultValuesDialog::addValue(const DateTime& value, bool withMessages)
{
    if (!validateValue(value, withMessages))
        return false;
    const ValueType type = valueType();
    CPromptValueData entry = type == ValueType::date   ? CPromptValueData::fromValue(type, &value.day)
                             : type == ValueType::time ? CPromptValueData::fromValue(type, &value.second)
                                                       : CPromptValueData::fromValue(type, &value);
    addValueItem(std::move(entry));
    return true;
}

void VDateTimeDefaultValuesDialog::addEntered()
{
    if (addValue(m_pickers.read(valuePosition), true))
        SetFocus(GetDlgItem(handle(), valueControl()));
}

bool VDateTimeDefaultValuesDialog::addOffered(int row)
{
    if (row < 0 || row >= static_cast<int>(m_offered.size()))
        return false;
    return addValue(m_offered[static_cast<std::size_t>(row)], false);
}

bool VDateTimeDefaultValuesDialog::keepsValue(const CPromptValueData& entry)
{
    const DateTime at = momentOf(entry);
    return at.day >= 0 && validateValue(at, false);
}

void VDateTimeDefaultValuesDialog::offer(const CPromptValueData& entry)
{
    const DateTime at = momentOf(entry);
    if (at.day < 0)
        return;
    const auto same = std::ranges::find_if(m_offered, [&](const DateTime& each) { return keyOf(each) == keyOf(at); });
    auto row = static_cast<LRESULT>(same - m_offered.begin());
    if (same == m_offered.end()) {
        m_offered.push_back(at);
        row = SendDlgItemMessageW(handle(), defaultValuesBrowseList, LB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(ParameterPickers::textOf(valueType(), at).c_str()));
    }
    SendDlgItemMessageW(handle(), defaultValuesBrowseList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void VDateTimeDefaultValuesDialog::fillBrowseValues(VFieldValueList& values)
{
    VDefaultValueListDialog::fillBrowseValues(values);
    m_offered.clear();
    for (const auto& item : values.getValues())
        m_offered.push_back(momentOf({.valueType = valueType(), .value = item->getData()}));
}

} // namespace zentyr::ui
