/*
 * Drives pairs of date and time picker controls and converts between what they show and the text
 * of a value. A caller attaches the dialog first, then configures a type and its limits, and only
 * then shows, reads or fills a position, since those steps rely on the stored type and range. Both
 * pickers of a position are given the same full moment; reading takes the day from one and the
 * time from the other. When the pickers are unavailable, attach hides and disables them, and the
 * later calls leave them so.
 */
#include "ui/parameter-dialogs/ParameterPickers.h"

#include "fields/kinds/ParameterOptions.h"
#include "formats/valuetext/DatePictures.h"
#include "formats/valuetext/PlainValueText.h"
#include "parameters/CPromptValueData.h"
#include "support/dates/PlatformDates.h"
#include "ui/controls/CalendarList.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <tuple>
#include <utility>

namespace zentyr::ui {
namespace {

// The order gives the position numbers: 0 is the discrete value, 1 the start and 2 the end of a
// range. The time pickers below must keep the same order.
constexpr ParameterPickers::PickerIds enterDatePickers = {enterValuesDiscreteDatePicker, enterValuesStartDatePicker,
                                                          enterValuesEndDatePicker};
constexpr ParameterPickers::PickerIds enterTimePickers = {enterValuesDiscreteTimePicker, enterValuesStartTimePicker,
                                                          enterValuesEndTimePicker};

/// The calendar of the Japanese emperors' eras, which the pickers cannot show.
constexpr std::uint32_t japaneseEraCalendar = 3;
constexpr COLORREF calendarTitleBackground = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF calendarTitleText = RGB(0, 0, 0);
/// Time pickers are this wide, or wider on screens of many pixels an inch.
constexpr int timePickerWidth = 85;
constexpr int wideTimePickerWidth = 96;
constexpr int manyPixelsPerInch = 111;
/// The widest time that a picker shows, and the room beside it for the spin buttons' borders.
constexpr const wchar_t* widestTime = L"00:00:00 PM";
constexpr int timeMargin = 8;
/// The day on which times are shown and limited.
constexpr CalendarDate timeShownOn{1998, 1, 1};
// These two days bound the pickers wherever the parameter sets no limit of its own.
constexpr CalendarDate firstPickerDay{1753, 1, 1};
constexpr CalendarDate lastPickerDay{9999, 12, 31};
// Seconds count from 0, so the last one is one less than the number in a day.
constexpr SecondOfDay lastSecond = secondsPerDay - 1;

// Makes one number of day and second, so that moments compare with a single test. The day is
// widened before the multiplication, because beyond day 24,855 the product no longer fits in 32
// signed bits.
std::int64_t keyOf(const DateTime& value)
{
    return std::int64_t{value.day} * secondsPerDay + value.second;
}

DayNumber dayOf(const CalendarDate& date)
{
    return dateToDayNumber(date.year, date.month, date.day);
}

/// The first and last moments that the pickers of a parameter allow.
std::pair<DateTime, DateTime> pickerLimits(ValueType type, const ParameterLimits& limits)
{
    // Starts from the widest range; the branches below narrow it, and a date or date-time bound
    // that is not set leaves its end as it is here.
    DateTime lowest{dayOf(firstPickerDay), 0};
    DateTime highest{dayOf(lastPickerDay), lastSecond};
    if (limits.isEnabled && type == ValueType::date) {
        if (limits.minimumDate != invalidDay)
            lowest = {limits.minimumDate, 0};
        // A date's limits hold the whole of their last day.
        if (limits.maximumDate != invalidDay)
            highest = {limits.maximumDate, lastSecond};
    } else if (type == ValueType::time) {
        const bool limited = limits.isEnabled && limits.minimumTime != invalidTime;
        // Both ends lie on the one day for times, so comparing whole moments comes down to
        // comparing their seconds.
        lowest = {dayOf(timeShownOn), limited ? limits.minimumTime : 0};
        highest = {dayOf(timeShownOn), limited && limits.maximumTime != invalidTime ? limits.maximumTime : lastSecond};
    } else if (limits.isEnabled && type == ValueType::dateTime) {
        // A date-time bound counts only when both its day and its second are set; a negative part
        // marks it as absent.
        if (limits.minimumDateTime.day >= 0 && limits.minimumDateTime.second >= 0)
            lowest = limits.minimumDateTime;
        if (limits.maximumDateTime.day >= 0 && limits.maximumDateTime.second >= 0)
            highest = limits.maximumDateTime;
    }
    return {lowest, highest};
}

// Expects the range in ascending order. Both ends belong to it, so a value equal to a limit comes
// back unchanged.
DateTime clampedTo(DateTime value, const std::pair<DateTime, DateTime>& range)
{
    if (keyOf(value) < keyOf(range.first))
        return range.first;
    if (keyOf(value) > keyOf(range.second))
        return range.second;
    return value;
}

// The formatter takes an untyped pointer, so it must point at the part that the type stores: the
// day for a date, the second for a time, the whole moment otherwise.
std::wstring valueTextOf(ValueType type, const DateTime& at)
{
    std::wstring text;
    if (type == ValueType::date)
        formatValueAsText(type, &at.day, text);
    else if (type == ValueType::time)
        formatValueAsText(type, &at.second, text);
    else
        formatValueAsText(type, &at, text);
    return text;
}

} // namespace

bool ParameterPickers::available()
{
    // The calendar list is gathered once a process.
    for (std::size_t at = 0; at < getCalendarCount(); ++at) {
        // One match is enough to turn the pickers off, wherever that calendar stands in the list.
        if (getCalendarId(at) == japaneseEraCalendar)
            return false;
    }
    return true;
}

void ParameterPickers::attach(HWND dialog)
{
    attach(dialog, enterDatePickers, enterTimePickers);
}

// Must run before the other calls that touch controls, as they find the pickers through the window
// and ids stored here.
void ParameterPickers::attach(HWND dialog, const PickerIds& dateIds, const PickerIds& timeIds)
{
    m_dialog = dialog;
    m_dateIds = dateIds;
    m_timeIds = timeIds;
    m_on = available();
    if (!m_on) {
        // Disabled as well as hidden, so that the unused pickers can take neither focus nor input.
        for (int position = 0; position < positionCount; ++position)
            for (int id : {datePicker(position), timePicker(position)}) {
                EnableWindow(GetDlgItem(dialog, id), FALSE);
                ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
            }
        return;
    }
    const HDC screen = GetDC(dialog);
    // Chosen by screen density first; the measured text below can only widen it.
    m_timeWidth = GetDeviceCaps(screen, LOGPIXELSX) >= manyPixelsPerInch ? wideTimePickerWidth : timePickerWidth;
    // On a screen of larger fonts the time needs more room than that, or it is cut off.
    const HGDIOBJ previous = SelectObject(screen, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    // The device context starts out with the system font, so the dialog's font is selected for
    // measuring and the previous one put back before release. If the sample is 80 pixels wide and
    // a scroll bar 17, the picker needs 80 + 17 + 8 = 105 pixels, which replaces a base width of
    // 85.
    SIZE sample{};
    GetTextExtentPoint32W(screen, widestTime, static_cast<int>(wcslen(widestTime)), &sample);
    SelectObject(screen, previous);
    ReleaseDC(dialog, screen);
    m_timeWidth = std::max<int>(m_timeWidth, sample.cx + GetSystemMetrics(SM_CXVSCROLL) + timeMargin);
    const std::wstring datePicture = buildDatePicture(PictureUse::platform);
    const std::wstring timePicture = buildTimePicture(PictureUse::platform);
    for (int position = 0; position < positionCount; ++position) {
        HWND date = GetDlgItem(dialog, datePicker(position));
        SendMessageW(date, DTM_SETMCCOLOR, MCSC_TITLEBK, calendarTitleBackground);
        SendMessageW(date, DTM_SETMCCOLOR, MCSC_TITLETEXT, calendarTitleText);
        SendMessageW(date, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(datePicture.c_str()));
        SendDlgItemMessageW(dialog, timePicker(position), DTM_SETFORMATW, 0,
                            reinterpret_cast<LPARAM>(timePicture.c_str()));
    }
    // Today is read once, here: a dialog that stays open past midnight goes on using the day and
    // time at which it was attached.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    now.wMilliseconds = 0;
    m_today = fromSystemTime(now);
}

int ParameterPickers::positionOf(int controlId) const
{
    for (int position = 0; position < positionCount; ++position)
        if (datePicker(position) == controlId || timePicker(position) == controlId)
            return position;
    return -1;
}

// Type and limits are stored even when the pickers are off; only the work on the controls is
// skipped.
void ParameterPickers::configure(ValueType type, const ParameterLimits& limits)
{
    m_type = type;
    std::tie(m_lowest, m_highest) = pickerLimits(type, limits);
    if (!m_on)
        return;
    // The new range goes to a picker before its new value, so that the value does not meet the
    // limits of the parameter configured before.
    const SYSTEMTIME range[2] = {toSystemTime(m_lowest), toSystemTime(m_highest)};
    for (int position = 0; position < positionCount; ++position) {
        for (int id : {datePicker(position), timePicker(position)})
            SendDlgItemMessageW(m_dialog, id, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
        // For a time, today's clock time is moved to the day for times before clamping. Left on
        // the real day, 14:30 would lie above the highest moment and be clamped to the upper
        // limit.
        DateTime start = m_today;
        if (type == ValueType::time)
            start.day = dayOf(timeShownOn);
        write(position, clamp(start));
    }
}

DateTime ParameterPickers::clamp(DateTime value) const
{
    return clampedTo(value, {m_lowest, m_highest});
}

// The type decides which pickers appear: date alone, time alone, or both side by side for a
// date-time. It must therefore be configured before this call.
void ParameterPickers::show(int position, HWND control, bool shown)
{
    HWND date = GetDlgItem(m_dialog, datePicker(position));
    HWND time = GetDlgItem(m_dialog, timePicker(position));
    const bool showsDate = shown && m_on && m_type != ValueType::time;
    const bool showsTime = shown && m_on && m_type != ValueType::date;
    if (showsDate || showsTime) {
        RECT place{};
        GetWindowRect(control, &place);
        // GetWindowRect gives screen coordinates, but SetWindowPos on a child window expects those
        // of its parent.
        MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&place), 2);
        const int width = place.right - place.left, height = place.bottom - place.top;
        // With both shown, the time takes at most half the width. At a width of 300 and a time
        // width of 105 the date gets 195; at a width of 160 both get 80.
        const int timeWidth = showsDate ? std::min(m_timeWidth, width / 2) : width;
        const int dateWidth = showsTime ? width - timeWidth : width;
        // In reading order after the control that they stand for.
        SetWindowPos(date, control, place.left, place.top, dateWidth, height, SWP_NOACTIVATE);
        SetWindowPos(time, date, place.left + width - timeWidth, place.top, timeWidth, height, SWP_NOACTIVATE);
    }
    // Shown without activation, so that the focus stays where it is.
    ShowWindow(date, showsDate ? SW_SHOWNA : SW_HIDE);
    ShowWindow(time, showsTime ? SW_SHOWNA : SW_HIDE);
}

// Pickers that are off stay disabled whatever the caller asks for.
void ParameterPickers::enable(int position, bool enabled)
{
    for (int id : {datePicker(position), timePicker(position)})
        EnableWindow(GetDlgItem(m_dialog, id), enabled && m_on);
}

// Refuses a value outside the limits instead of clamping it, so the caller learns that text and
// pickers differ and can settle which one holds.
bool ParameterPickers::setFromText(int position, const std::wstring& text)
{
    const ValueBytes value = parseValueText(m_type, text);
    if (value.isNull())
        return false;
    // The parsed bytes hold a day, a second or a whole moment according to the type, and the cast
    // must match. The missing half is filled in the same way as read does it, so that keys stay
    // comparable.
    DateTime at{};
    if (m_type == ValueType::date)
        at = {*static_cast<const DayNumber*>(value.get()), 0};
    else if (m_type == ValueType::time)
        at = {dayOf(timeShownOn), *static_cast<const SecondOfDay*>(value.get())};
    else
        at = *static_cast<const DateTime*>(value.get());
    const std::int64_t key = keyOf(at);
    // Both limits are allowed values themselves.
    if (key < keyOf(m_lowest) || key > keyOf(m_highest))
        return false;
    write(position, at);
    return true;
}

std::wstring ParameterPickers::valueText(int position) const
{
    return valueTextOf(m_type, read(position));
}

// Works from the type and limits passed in, not from the configured ones, and touches no control,
// so it can serve a parameter other than the one shown.
std::wstring ParameterPickers::todayText(ValueType type, const ParameterLimits& limits) const
{
    DateTime at = m_today;
    if (type == ValueType::time)
        at.day = dayOf(timeShownOn);
    return valueTextOf(type, clampedTo(at, pickerLimits(type, limits)));
}

// Reading joins the day of the date picker with the time of the time picker, and writing sends the
// result to both. It therefore does not matter which of the two changed, and a control that is no
// picker is ignored.
void ParameterPickers::shareChange(int controlId)
{
    const int position = positionOf(controlId);
    if (position >= 0)
        write(position, read(position));
}

DayNumber ParameterPickers::timeDay()
{
    return dayOf(timeShownOn);
}

std::wstring ParameterPickers::textOf(ValueType type, const DateTime& at)
{
    return valueTextOf(type, at);
}

DateTime ParameterPickers::readBoth(int position) const
{
    SYSTEMTIME date{}, time{};
    SendDlgItemMessageW(m_dialog, datePicker(position), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    SendDlgItemMessageW(m_dialog, timePicker(position), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return {fromSystemTime(date).day, fromSystemTime(time).second};
}

DateTime ParameterPickers::read(int position) const
{
    SYSTEMTIME date{}, time{};
    SendDlgItemMessageW(m_dialog, datePicker(position), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    SendDlgItemMessageW(m_dialog, timePicker(position), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    // The half that the type lacks gets a fixed value, whatever the hidden picker holds: a time
    // gets the day for times, a date gets second 0. Values of one type then differ only in the
    // part that counts.
    if (m_type == ValueType::time)
        return {dayOf(timeShownOn), fromSystemTime(time).second};
    if (m_type == ValueType::date)
        return {fromSystemTime(date).day, 0};
    return {fromSystemTime(date).day, fromSystemTime(time).second};
}

// Does not check the limits: configure clamps before it calls this, and setFromText tests the
// range. Other callers must bring a value within the range themselves.
void ParameterPickers::write(int position, const DateTime& value)
{
    const SYSTEMTIME system = toSystemTime(value);
    for (int id : {datePicker(position), timePicker(position)})
        SendDlgItemMessageW(m_dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&system));
}

} // namespace zentyr::ui
