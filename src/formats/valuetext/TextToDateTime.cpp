/*
 * Turns typed text into a day number, a second of the day, or both. A trimmed text goes one of two
 * ways: a literal such as "Date(1999, 3, 1)" is cut down to its arguments and split at commas,
 * while any other text is read as a display form with the separators and markers of the default
 * field formats, and dates may then go to the platform's own parser. The pieces are views that
 * shrink from the front as units are taken, so the order of the takes decides which number is
 * which. An empty optional means unreadable, whereas invalidDay or invalidTime inside a filled one
 * means "no date" or "no time".
 */
#include "formats/valuetext/TextToDateTime.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "support/dates/PlatformDates.h"
#include "support/strings/NumberText.h"
#include "support/strings/Strings.h"

#include <oleauto.h>

namespace zentyr {
namespace {

constexpr std::size_t npos = std::wstring_view::npos;
constexpr int firstYear = 100;
constexpr int lastYear = 9999;
constexpr int hoursPerHalfDay = 12;
/// What the platform gives to a text that has a time and no date.
constexpr CalendarDate dateOfNoDate{1899, 12, 30};

/// Removes what comes before the separator, with the separator, and gives it. Nothing if there is no separator.
std::optional<std::wstring_view> takeUpTo(std::wstring_view& text, std::wstring_view separator)
{
    // An empty separator counts as not found, since find would match it at position 0. On failure
    // the text stays as it was, so callers can try another separator on it.
    const std::size_t position = separator.empty() ? npos : text.find(separator);
    if (position == npos)
        return {};
    const std::wstring_view before = text.substr(0, position);
    text.remove_prefix(position + separator.size());
    return before;
}

std::optional<std::wstring_view> takeUpToFirstOf(std::wstring_view& text,
                                                 std::initializer_list<std::wstring_view> separators)
{
    // The order of the list decides, not the position in the text: with "/" before "-", "1-2/3" is
    // cut at the slash.
    for (const std::wstring_view separator : separators) {
        if (const auto before = takeUpTo(text, separator))
            return before;
    }
    return {};
}

/// The number that a text starts with; -1, which no date or time has in it, if it starts with none.
int leadingNumber(std::wstring_view text)
{
    text = trimLeft(text);
    return !text.empty() && isDigit(text.front()) ? textToInt(text) : -1;
}

std::optional<DayNumber> dayNumberOf(CalendarDate date)
{
    // The all-default date is let through as "no date" before the year check, which would refuse
    // it.
    if (date == CalendarDate{})
        return invalidDay;
    const bool inRange = date.year >= firstYear && date.year <= lastYear;
    const DayNumber day = inRange ? dateToDayNumber(date.year, date.month, date.day) : invalidDay;
    return day != invalidDay ? std::optional(day) : std::nullopt;
}

std::optional<SYSTEMTIME> askPlatform(std::wstring_view text, ULONG flags)
{
    return readPlatformDate(text, getDefaultFieldFormats().regional().getLocale(), flags);
}

CalendarDate dateOf(const SYSTEMTIME& fields)
{
    return {fields.wYear, fields.wMonth, fields.wDay};
}

/// For the forms that spell something out, such as "March 1, 1999". Bare numbers could be read in too many ways.
std::optional<DateTime> parseDateTimeWithSystem(std::wstring_view text)
{
    const std::optional<SYSTEMTIME> fields = std::ranges::any_of(text, isLetter) ? askPlatform(text, 0) : std::nullopt;
    // The platform gives a bare time such as "10 PM" the date 1899-12-30, so that date is refused
    // unless the text itself contains "1899". "December 30, 1899" still gets through.
    if (!fields || (dateOf(*fields) == dateOfNoDate && text.find(L"1899") == npos))
        return {};

    const std::optional<DayNumber> day = dayNumberOf(dateOf(*fields));
    if (!day)
        return {};
    return DateTime{*day, timeToSecondOfDay(fields->wHour, fields->wMinute, fields->wSecond)};
}

/// The time may be left out.
std::optional<DateTime> readBothHalves(std::wstring_view dateText, std::wstring_view timeText, TextForm form)
{
    const std::optional<DayNumber> day = textToDate(dateText, form);
    // A blank time becomes a filled optional holding invalidTime, so the test below tells a time
    // left out from one that cannot be read.
    const std::optional<SecondOfDay> second =
        isBlank(timeText) ? invalidTime : textToTime(timeText, form, ValueType::dateTime);
    return day && second ? std::optional(DateTime{*day, *second}) : std::nullopt;
}

/// The time begins at the first space after the date's separators.
std::optional<DateTime> readDisplayedDateTime(std::wstring_view text)
{
    const std::wstring& separator = getDefaultFieldFormats().regional().shortFormat.date().secondSeparator;
    std::wstring_view rest = text;
    if (!takeUpToFirstOf(rest, {separator, L"/", L"-"}))
        return {};
    // The second take may fail, as in "3/1 10:30"; the rest then still begins after the first
    // separator.
    takeUpToFirstOf(rest, {separator, L"/", L"-"});

    if (!takeUpTo(rest, L" "))
        rest = {};
    // The length of what is left marks the cut. "3/1/1999 10:30" has 14 characters and leaves
    // "10:30", so the first 9, "3/1/1999 ", are trimmed and become the date. Without a space the
    // rest is empty and the whole text is the date.
    return readBothHalves(trimRight(text.substr(0, text.size() - rest.size())), rest, TextForm::display);
}

std::optional<DateTime> readDateTimeArguments(std::wstring_view arguments)
{
    std::wstring_view time = arguments;
    // Three commas must be there, and what follows the third is the time. The date reader gets all
    // the arguments, because it uses just the number at the start of its third piece:
    // "1999,3,1,10,30,0" gives it the day 1.
    if (!takeUpTo(time, L",") || !takeUpTo(time, L",") || !takeUpTo(time, L","))
        return {};
    return readBothHalves(arguments, time, TextForm::literal);
}

bool isLiteral(ValueType type, std::wstring_view text)
{
    const std::wstring name = type == ValueType::date ? L"Date" : type == ValueType::time ? L"Time" : L"DateTime";
    // This is a prefix test, so for a date "DateTime(" passes as well as "Date(" and "CDate(". A
    // text that passes is not tried as a display form afterwards.
    return startsWith(text, name, Case::ignore) || startsWith(text, L'C' + name, Case::ignore);
}

std::optional<DateTime> readInForm(ValueType type, std::wstring_view text, TextForm form)
{
    if (type == ValueType::dateTime)
        return form == TextForm::literal ? readDateTimeArguments(text) : readDisplayedDateTime(text);

    if (type == ValueType::date) {
        const std::optional<DayNumber> day = textToDate(text, form);
        return day ? std::optional(DateTime{.day = *day}) : std::nullopt;
    }
    const std::optional<SecondOfDay> second = textToTime(text, form);
    return second ? std::optional(DateTime{.second = *second}) : std::nullopt;
}

/// Removes the text for morning or afternoon, and says whether it was there.
bool takeMarker(std::wstring& upperText, std::wstring_view marker)
{
    // An empty marker would be found at position 0 of any text, so it counts as absent.
    const std::wstring wanted = toUpper(trim(marker));
    const std::size_t position = wanted.empty() ? npos : upperText.find(wanted);
    if (position != npos)
        upperText.erase(position, wanted.size());
    return position != npos;
}

} // namespace

std::optional<DateTime> textToDateOrTime(ValueType type, std::wstring_view text)
{
    text = trim(text);
    if (isLiteral(type, text)) {
        const std::optional<std::wstring_view> arguments = takeUpTo(text, L"(") ? takeUpTo(text, L")") : std::nullopt;
        return arguments ? readInForm(type, *arguments, TextForm::literal) : std::nullopt;
    }

    if (type == ValueType::time) {
        // A text with a date and a time is tried first, so that "3/1/1999 10:30" gives 10:30. The
        // nested call asks for a date-time and therefore does not come back to this branch.
        const std::optional<DateTime> whole = textToDateOrTime(ValueType::dateTime, text);
        // Without a separator of its own the text has no time, even if the platform supplies midnight.
        const bool hasTime = whole && whole->second != invalidTime && (whole->second != 0 || text.find(L':') != npos);
        return hasTime ? whole : readInForm(type, text, TextForm::display);
    }

    const std::optional<DateTime> value = readInForm(type, text, TextForm::display);
    return value ? value : parseDateTimeWithSystem(text);
}

std::optional<DayNumber> textToDate(std::wstring_view text, TextForm form)
{
    if (form == TextForm::display) {
        const CalendarType calendar = getDefaultFieldFormats().regional().shortFormat.date().calendarType;
        // The flag makes the platform read the numbers in the Hijri calendar when the default
        // short date uses it.
        const auto fields = askPlatform(text, calendar == CalendarType::hijri ? VAR_CALENDAR_HIJRI : 0);
        return fields ? dayNumberOf(dateOf(*fields)) : std::nullopt;
    }

    // If the first comma is missing, the text is unchanged and the second take fails too, so one
    // test covers both. What remains after them is the day.
    const auto year = takeUpTo(text, L",");
    const auto month = takeUpTo(text, L",");
    if (!year || !month)
        return {};
    return dayNumberOf({leadingNumber(*year), leadingNumber(*month), leadingNumber(text)});
}

std::optional<SecondOfDay> textToTime(std::wstring_view text, TextForm form, ValueType type)
{
    const ValueType source = type == ValueType::dateTime ? type : ValueType::time;
    const RDTimeFieldFormatInstance& format = getDefaultFieldFormats().getFormatForValueType(source)->time();
    std::wstring upperText = toUpper(text);
    // Both markers have to be erased before `rest` is made, since it is a view into this string
    // and erasing would shift the characters under it. Afternoon is looked for only if morning was
    // not found.
    const bool isMorning = takeMarker(upperText, format.amString);
    const bool isAfternoon = !isMorning && takeMarker(upperText, format.pmString);

    std::wstring_view rest = upperText;
    const auto takeUnit = [&](std::wstring_view separator) {
        // The text is in capitals by now, so the separator has to be as well. The piece returned
        // is a view into `upperText`, not into the temporary separator.
        return form == TextForm::literal ? takeUpTo(rest, L",") : takeUpToFirstOf(rest, {toUpper(separator), L":"});
    };
    const std::optional<std::wstring_view> hourText = takeUnit(format.hourMinuteSeparator);
    if (!hourText)
        return {};
    const std::optional<std::wstring_view> minuteText = takeUnit(format.minuteSecondSeparator);

    int hour = leadingNumber(*hourText);
    // Without a second separator the rest is the minute: "2:30" gives 2, 30 and 0 seconds. A blank
    // after the second separator also means 0 seconds, but "10:" has no minute and gets -1.
    const int minute = leadingNumber(minuteText.value_or(rest));
    const int second = minuteText && !isBlank(rest) ? leadingNumber(rest) : 0;
    // "2:30 PM" becomes 14:30 and "12:15 AM" becomes 0:15, while "12:15 PM" and "14:30 PM" keep
    // their hour. The test for 0 matters: a missing hour is -1, and adding 12 would make it a
    // believable 11.
    if (isAfternoon && hour >= 0 && hour < hoursPerHalfDay)
        hour += hoursPerHalfDay;
    else if (isMorning && hour >= hoursPerHalfDay)
        hour -= hoursPerHalfDay;

    const SecondOfDay time = timeToSecondOfDay(hour, minute, second);
    return time != invalidTime ? std::optional(time) : std::nullopt;
}

} // namespace zentyr
