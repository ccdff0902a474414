/*
 * Turns day numbers, seconds of the day and pairs of the two into display text at the end of the
 * caller's string. DatePieces writes the year, month, day and weekday, asking Windows for
 * calendars other than the Gregorian and falling back on its own rules when that gives nothing.
 * formatDate appends only once all four pieces exist, and joinPieces sets the separators for dates
 * and times alike. formatDateTime writes the date before the time, measures what each added, and
 * only then swaps them if need be and inserts the separator.
 */
#include "formats/valuetext/DateValueText.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/ValueTextMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/NumberText.h"

#include <optional>

namespace zentyr {
namespace {

constexpr int yearsPerCentury = 100;
constexpr int hoursPerHalfDay = 12;

std::wstring twoDigits(int number, Padding padding = Padding::zeros)
{
    return formatInteger(number, padding, 2);
}

/// Writes the pieces of one date. Each gives nothing if its option is out of range.
class DatePieces
{
public:
    using Piece = std::optional<std::wstring>;

    // Keeps a reference to the format, which must outlive the object. A calendar that is not
    // supported is replaced here once, so the methods go by `m_calendar` and not by the format's
    // `calendarType`.
    DatePieces(DayNumber day, const RDDateFieldFormatInstance& format)
        : m_dayNumber(day),
          m_date(dayNumberToDate(day)),
          m_format(format),
          m_calendar(isCalendarSupported(format.calendarType) ? format.calendarType : CalendarType::gregorian)
    {}

    Piece year() const
    {
        // A piece that holds an empty text counts as found; only one without a value goes on to
        // the Gregorian rules. So a refusal by the platform ends in the Gregorian year and not in
        // an error.
        if (Piece piece = otherCalendarYear())
            return piece;
        switch (m_format.yearType) {
        // The remainder takes the sign of the year, so `abs` is needed below zero: -45 gives 45,
        // and 1905 gives 05.
        case YearType::shortYear: return twoDigits(std::abs(m_date.year % yearsPerCentury));
        case YearType::longYear: return formatInteger(m_date.year);
        case YearType::none: return L"";
        }
        // Reached only by a value that is none of the enumerators, which formatDate turns into
        // badDateFormat.
        return {};
    }

    Piece month() const
    {
        // Each picture stands at the number of its enumerator, so this list and MonthType must
        // keep the same order.
        if (Piece piece = inOtherCalendar(m_format.monthType, {L"M", L"MM", L"MMM", L"MMMM"}))
            return piece;
        switch (m_format.monthType) {
        case MonthType::numeric: return formatInteger(m_date.month);
        case MonthType::leadingZero: return twoDigits(m_date.month);
        // Month 12 needs a list of at least twelve names. A shorter list, or an empty name, fails
        // the whole date.
        case MonthType::shortName: return nameAt(names().shortMonths, m_date.month - 1);
        case MonthType::longName: return nameAt(names().longMonths, m_date.month - 1);
        case MonthType::none: return L"";
        }
        return {};
    }

    Piece day() const
    {
        if (Piece piece = inOtherCalendar(m_format.dayType, {L"d", L"dd"}))
            return piece;
        switch (m_format.dayType) {
        case DayType::numeric: return formatInteger(m_date.day);
        case DayType::leadingZero: return twoDigits(m_date.day);
        case DayType::none: return L"";
        }
        return {};
    }

    Piece weekday() const
    {
        if (Piece piece = inOtherCalendar(m_format.dayOfWeekType, {L"ddd", L"dddd"}))
            return piece;
        // Adding a week keeps the left side from going below zero, where the remainder would be
        // negative too. A 2 from dayOfWeek gives 7 % 7 = 0, the first name, and a 1 gives 6 % 7 =
        // 6, the last.
        const int daysSinceMonday = (dayOfWeek(m_dayNumber) + daysPerWeek - 2) % daysPerWeek;
        switch (m_format.dayOfWeekType) {
        case DayOfWeekType::shortName: return nameAt(names().shortDays, daysSinceMonday);
        case DayOfWeekType::longName: return nameAt(names().longDays, daysSinceMonday);
        case DayOfWeekType::none: return L"";
        }
        return {};
    }

private:
    const DateNames& names() const { return getDefaultFieldFormats().regional().getDateNames(m_calendar); }

    static Piece nameAt(std::span<const std::wstring> names, int index)
    {
        // A negative index becomes a huge unsigned one, so the single comparison covers both ends.
        const auto position = static_cast<std::size_t>(index);
        return position < names.size() && !names[position].empty() ? Piece(names[position]) : std::nullopt;
    }

    /// The picture for each value of the option, in their order. Nothing if the Gregorian rules are to be used.
    template <class Option>
    Piece inOtherCalendar(Option value, std::initializer_list<const wchar_t*> pictures) const
    {
        const auto index = static_cast<std::size_t>(value);
        // An option beyond the pictures gets nothing as well; the caller's switch then decides
        // between an empty text and an error.
        if (isGregorianCalendar(m_calendar) || index >= pictures.size())
            return {};
        return askPlatform(pictures.begin()[index]);
    }

    Piece otherCalendarYear() const
    {
        if (!isEraCalendar(m_calendar))
            return inOtherCalendar(m_format.yearType, {L"yy", L"yyyy"});

        // A short era with a long year gives "gg yy", and a long era with a short year gives "gggg
        // y".
        const bool isShortEra = m_format.eraType == EraType::shortEra;
        std::wstring picture = isShortEra ? L"gg " : m_format.eraType == EraType::longEra ? L"gggg " : L"";
        if (m_format.yearType != YearType::none)
            picture += m_format.yearType == YearType::shortYear ? L"y" : L"yy";

        // With neither era nor year there is nothing to ask, and year() goes on to the empty text
        // of YearType::none. Erasing at position 1 turns a Japanese "AB 6" into "A 6".
        Piece piece = picture.empty() ? std::nullopt : askPlatform(picture.c_str());
        // The platform has only the full name of a Japanese era, whose first character is the short one.
        if (piece && isShortEra && m_calendar == CalendarType::japanese && piece->size() > 1)
            piece->erase(1, 1);
        return piece;
    }

    // No value means that GetDateFormatW refused, as it does for days before 1601. Only year,
    // month and day are filled in, since the function works out the weekday itself.
    Piece askPlatform(const wchar_t* picture) const
    {
        constexpr int longestPiece = 100;
        SYSTEMTIME date = {};
        date.wYear = static_cast<WORD>(m_date.year);
        date.wMonth = static_cast<WORD>(m_date.month);
        date.wDay = static_cast<WORD>(m_date.day);

        // The terminating null takes one place, so a piece may have 99 characters; a longer one
        // makes the call return 0.
        wchar_t buffer[longestPiece];
        const LCID locale = getDefaultFieldFormats().regional().getCalendarLocale(m_calendar);
        if (GetDateFormatW(locale, DATE_USE_ALT_CALENDAR, &date, picture, buffer, longestPiece) == 0)
            return {};
        return buffer;
    }

    DayNumber m_dayNumber;
    CalendarDate m_date;
    const RDDateFieldFormatInstance& m_format;
    CalendarType m_calendar;
};

void appendEnclosed(std::wstring& text, std::wstring_view weekday, DayOfWeekEnclosure enclosure)
{
    const std::wstring_view pair = enclosureCharacters(enclosure);
    // The opening half comes first: "()" puts one character on each side, and no characters give a
    // half of 0 and the bare weekday.
    const std::size_t half = pair.size() / 2;
    text.append(pair.substr(0, half)).append(weekday).append(pair.substr(half));
}

/// A single digit keeps the room of two.
std::wstring timeUnitText(int number, TimeUnitType type)
{
    switch (type) {
    case TimeUnitType::leadingZero: return twoDigits(number);
    case TimeUnitType::noLeadingZero: return twoDigits(number, Padding::spaces);
    // An empty unit counts as absent in joinPieces, which then leaves out the separator that it
    // would need.
    default: return {};
    }
}

} // namespace

void joinPieces(std::wstring& text, std::wstring_view first, std::wstring_view firstSeparator, std::wstring_view second,
                std::wstring_view secondSeparator, std::wstring_view third)
{
    text += first;
    // The first separator is written as soon as either later piece exists, while the second needs
    // both its neighbours. So 10 hours, no minutes and 30 seconds give 10, `firstSeparator`, 30.
    if (!first.empty() && (!second.empty() || !third.empty()))
        text += firstSeparator;
    text += second;
    if (!second.empty() && !third.empty())
        text += secondSeparator;
    text += third;
}

void joinDatePieces(std::wstring& text, DateOrder order, std::wstring_view year, std::wstring_view month,
                    std::wstring_view day, std::wstring_view firstSeparator, std::wstring_view secondSeparator)
{
    // The separators belong to places and not to units: the first goes after the leading piece, be
    // it day, month or year. An order that is not named here is taken as year, month, day and is
    // no error.
    switch (order) {
    case DateOrder::dayMonthYear: return joinPieces(text, day, firstSeparator, month, secondSeparator, year);
    case DateOrder::monthDayYear: return joinPieces(text, month, firstSeparator, day, secondSeparator, year);
    default: return joinPieces(text, year, firstSeparator, month, secondSeparator, day);
    }
}

Status formatDate(std::wstring& text, DayNumber day, const RDDateFieldFormatInstance& format)
{
    if (day == invalidDay)
        return Status::ok;

    const DatePieces pieces(day, format);
    // All four are made before anything is appended, so a bad option leaves the text as it was.
    const DatePieces::Piece year = pieces.year();
    const DatePieces::Piece month = pieces.month();
    const DatePieces::Piece dayOfMonth = pieces.day();
    const DatePieces::Piece weekday = pieces.weekday();
    if (!year || !month || !dayOfMonth || !weekday)
        return reportError(ValueTextError::badDateFormat);

    // Goes by the option, since without a weekday its separator and enclosure must be left out as
    // well.
    const bool hasWeekday = format.dayOfWeekType != DayOfWeekType::none;
    if (hasWeekday && format.dayOfWeekPosition == DayOfWeekPosition::leading) {
        appendEnclosed(text, *weekday, format.dayOfWeekEnclosure);
        text += format.dayOfWeekSeparator;
    }
    // The prefix and suffix stand directly around the date, so a weekday on either side lies
    // outside them.
    text += format.prefixSeparator;
    joinDatePieces(text, format.dateOrder, *year, *month, *dayOfMonth, format.firstSeparator, format.secondSeparator);
    text += format.suffixSeparator;
    if (hasWeekday && format.dayOfWeekPosition == DayOfWeekPosition::trailing) {
        text += format.dayOfWeekSeparator;
        appendEnclosed(text, *weekday, format.dayOfWeekEnclosure);
    }
    return Status::ok;
}

void formatTime(std::wstring& text, SecondOfDay second, const RDTimeFieldFormatInstance& format)
{
    if (second == invalidTime)
        return;

    ClockTime time = secondOfDayToTime(second);
    // Stays empty unless the clock has twelve hours, so `amPmType` adds nothing otherwise.
    std::wstring_view marker;
    if (format.timeBase == TimeBase::twelveHour) {
        // Hours 12 to 23 divide to 1 and are the afternoon. This must be settled before the hour
        // is rewritten, because 0 and 12 both become 12.
        const bool isMorning = time.hour / hoursPerHalfDay != 1;
        marker = isMorning ? format.amString : format.pmString;
        // Brings the hour into 1 to 12: 0 gives 11 % 12 + 1 = 12, 12 gives 23 % 12 + 1 = 12, and
        // 13 gives 24 % 12 + 1 = 1.
        time.hour = (time.hour + hoursPerHalfDay - 1) % hoursPerHalfDay + 1;
    }

    if (format.amPmType == AmPmType::before)
        text += marker;
    joinPieces(text, timeUnitText(time.hour, format.hourType), format.hourMinuteSeparator,
               timeUnitText(time.minute, format.minuteType), format.minuteSecondSeparator,
               timeUnitText(time.second, format.secondType));
    if (format.amPmType == AmPmType::after)
        text += marker;
}

Status formatDateTime(std::wstring& text, DateTime value, const RDFieldFormatInstance& format)
{
    const DateTimeOrder order = format.dateTime().order;
    const bool showsBoth = order == DateTimeOrder::dateThenTime || order == DateTimeOrder::timeThenDate;
    // What the caller already had ends here. The lengths and positions below count from this
    // point, so that text is not moved.
    const std::size_t start = text.size();

    if (showsBoth || order == DateTimeOrder::dateOnly)
        RETURN_IF_ERROR(formatDate(text, value.day, format.date()));
    const std::size_t dateLength = text.size() - start;
    if (showsBoth || order == DateTimeOrder::timeOnly)
        formatTime(text, value.second, format.time());
    const std::size_t timeLength = text.size() - start - dateLength;
    // A part that appended nothing, for an invalid day or because its options show nothing, needs
    // neither separator nor swap.
    if (dateLength == 0 || timeLength == 0)
        return Status::ok;

    // A leading time is still behind the date at this point and is rotated to the front. With a
    // date of 10 characters and a time of 5, the separator then goes in at `start` + 5 instead of
    // `start` + 10.
    const bool timeFirst = order == DateTimeOrder::timeThenDate;
    if (timeFirst)
        std::rotate(text.begin() + start, text.end() - timeLength, text.end());
    text.insert(start + (timeFirst ? timeLength : dateLength), format.dateTime().separator);
    return Status::ok;
}

Status formatDateForText(std::wstring& text, DayNumber day)
{
    return formatDate(text, day, getDefaultFieldFormats().regional().plainDate);
}

} // namespace zentyr
