/*
 * Converts moments between ISO text, SQLite's numbers, automation dates and cells. A cell holds a
 * day number, the seconds since midnight and the milliseconds, and the day number is the common
 * ground: calendar dates reach it through dayNumberOf and calendarDateOf, numeric forms through
 * momentOf. Text is read by a Scanner that the scan functions pass along, each taking its part off
 * the front.
 */
#include "companions/queryengine/Moments.h"

#include "companions/queryengine/EngineError.h"

namespace zentyr::qe {
namespace {

// 1 January 1970. Adding it turns a count of days since then into a day number: 1 March 2024 is
// day 19783 of that count, and so 2460370.
constexpr std::int32_t unixEpochDay = 2440587;
constexpr std::int32_t firstDay = 1721059; // 1 January of the year 0
constexpr std::int32_t lastDay = 5373483;  // 31 December 9999
constexpr std::int32_t millisecondsPerSecond = 1000;

// Takes a whole day and the seconds since its midnight. Rounding to milliseconds may fill the day:
// 86399.9996 seconds become 86400000 milliseconds, which the division below carries into the next
// day as 00:00:00.
std::optional<QECell> momentOf(double day, double seconds)
{
    constexpr std::int64_t millisecondsPerDay = std::int64_t{secondsPerDay} * millisecondsPerSecond;
    // Written as a negation so that NaN is refused as well. It must come before the casts, because
    // converting a double that does not fit an integer is undefined.
    if (!(day >= firstDay && day <= lastDay))
        return std::nullopt;
    const std::int64_t milliseconds = std::llround(seconds * millisecondsPerSecond);
    QECell moment;
    moment.kind = QECellKind::dateTime;
    moment.day = static_cast<std::int32_t>(day) + static_cast<std::int32_t>(milliseconds / millisecondsPerDay);
    moment.second = static_cast<std::int32_t>(milliseconds % millisecondsPerDay / millisecondsPerSecond);
    moment.millisecond = static_cast<std::int32_t>(milliseconds % millisecondsPerSecond);
    return moment;
}

/// Takes pieces off the front of a text.
struct Scanner
{
    std::string_view rest;

    bool atDigit() const { return !rest.empty() && rest.front() >= '0' && rest.front() <= '9'; }

    bool skip(char character)
    {
        const bool found = rest.starts_with(character);
        rest.remove_prefix(found ? 1 : 0);
        return found;
    }

    // Needs exactly this many digits and leaves further ones: 2 digits of "123" give 12 and leave
    // "3". On failure the digits already read stay taken, so a caller cannot try again from the
    // same place.
    bool number(std::size_t digits, int& value)
    {
        for (value = 0; digits > 0 && atDigit(); --digits, rest.remove_prefix(1))
            value = value * 10 + (rest.front() - '0');
        return digits == 0;
    }
};

bool scanDate(Scanner& scanner, QECell& moment)
{
    int year = 0, month = 0, day = 0;
    if (!scanner.number(4, year) || !scanner.skip('-') || !scanner.number(2, month) || !scanner.skip('-') ||
        !scanner.number(2, day))
        return false;
    // Here a date in the right form that the calendar lacks, such as 2023-02-30, is refused.
    const auto number = dayNumberOf(year, month, day);
    moment.day = number.value_or(0);
    return number.has_value();
}

bool scanTime(Scanner& scanner, QECell& moment)
{
    int hour = 0, minute = 0, second = 0;
    if (!scanner.number(2, hour) || !scanner.skip(':') || !scanner.number(2, minute))
        return false;
    // Seconds may be missing, but a colon must have two digits after it.
    if (scanner.skip(':') && !scanner.number(2, second))
        return false;
    if (scanner.skip('.')) {
        // The weight runs 100, 10, 1 and then 0, so ".25" gives 200 + 50 = 250, and digits after
        // the third are taken but add nothing: ".1239" gives 123.
        for (int weight = millisecondsPerSecond / 10, digit = 0; scanner.number(1, digit); weight /= 10)
            moment.millisecond += digit * weight;
    }
    moment.second = hour * secondsPerHour + minute * secondsPerMinute + second;
    // The hour is bounded through the total: 23:59:59 is 86399 and passes, 24:00 is 86400 and does
    // not. Minutes and seconds need their own tests, since 00:75 would stay within the day.
    return minute < secondsPerMinute && second < secondsPerMinute && moment.second < secondsPerDay;
}

// Takes "Z", "+02", "+0200" or "+02:00", with or without a blank before it. Other text stays in
// the scanner, and parseIsoMoment then refuses the whole.
void skipZone(Scanner& scanner)
{
    scanner.skip(' ');
    int ignored = 0;
    if (!scanner.skip('Z') && (scanner.skip('+') || scanner.skip('-')) && scanner.number(2, ignored)) {
        scanner.skip(':');
        scanner.number(2, ignored);
    }
}

} // namespace

std::optional<std::int32_t> dayNumberOf(int year, unsigned month, unsigned day)
{
    const auto date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    // Must come before the conversion to sys_days, which gives no meaningful day for a month such
    // as 13.
    if (!date.ok())
        return std::nullopt;
    return static_cast<std::int32_t>(std::chrono::sys_days(date).time_since_epoch().count()) + unixEpochDay;
}

std::chrono::year_month_day calendarDateOf(std::int32_t dayNumber)
{
    return std::chrono::sys_days(std::chrono::days(dayNumber - unixEpochDay));
}

std::optional<QECell> parseIsoMoment(std::string_view text)
{
    QECell moment;
    moment.kind = QECellKind::dateTime;
    // A time without a date falls on automation's day 0, so automationDateOf turns "06:00" into
    // 0.25.
    moment.day = qeAutomationEpochDay;

    Scanner scanner{text};
    // A colon in third place means that the text starts with a time: "14:30" has it at 2,
    // "2024-03-01 14:30" at 13, and a date alone has none.
    const bool hasDate = text.find(':') != 2;
    if (hasDate && !scanDate(scanner, moment))
        return std::nullopt;
    if (!hasDate || scanner.skip(' ') || scanner.skip('T')) {
        if (!scanTime(scanner, moment))
            return std::nullopt;
        skipZone(scanner);
    }
    return scanner.rest.empty() ? std::optional(moment) : std::nullopt;
}

std::optional<QECell> momentOfNumber(double number)
{
    // A Julian day starts at noon, and our day numbers are one lower.
    const double days = number - 0.5;
    // The bound is lastDay + 1 because days still holds the time of day, and the last day counts
    // up to its midnight.
    if (days >= firstDay && days < lastDay + 1)
        return momentOf(std::floor(days), (days - std::floor(days)) * secondsPerDay);
    // Rounding down keeps the seconds positive before 1970: -1 gives day -1 and 86399 seconds,
    // which is 31 December 1969, 23:59:59.
    const double day = std::floor(number / secondsPerDay);
    return momentOf(day + unixEpochDay, number - day * secondsPerDay);
}

QECell momentOfAutomationDate(DATE date)
{
    // The fraction counts forwards from midnight even where the date is negative.
    const double day = std::trunc(date);
    // -1.25 splits into day -1 and a quarter of a day, so it is 29 December 1899 at 06:00, not
    // 18:00 on the day before.
    const auto moment = momentOf(day + qeAutomationEpochDay, std::round(std::abs(date - day) * secondsPerDay));
    if (!moment)
        throw EngineError{E_INVALIDARG, L"A date is out of range."};
    return *moment;
}

DATE automationDateOf(const QECell& moment)
{
    const double day = moment.kind == QECellKind::time ? 0 : moment.day - qeAutomationEpochDay;
    if (moment.kind == QECellKind::date)
        return day;
    const double time = (moment.second + moment.millisecond / double{millisecondsPerSecond}) / secondsPerDay;
    // The reverse of momentOfAutomationDate: before day 0 the time is subtracted, so 06:00 on day
    // -1 gives -1.25 again.
    return day < 0 ? day - time : day + time;
}

IsoText::IsoText(const QECell& moment)
{
    if (moment.kind != QECellKind::time) {
        const auto date = calendarDateOf(moment.day);
        append(0, static_cast<int>(date.year()), 4);
        append('-', static_cast<unsigned>(date.month()), 2);
        append('-', static_cast<unsigned>(date.day()), 2);
    }
    if (moment.kind != QECellKind::date) {
        // The separator is 0 where no date precedes the time, and append then writes none.
        append(m_length > 0 ? ' ' : 0, moment.second / secondsPerHour, 2);
        append(':', moment.second % secondsPerHour / secondsPerMinute, 2);
        append(':', moment.second % secondsPerMinute, 2);
        if (moment.millisecond != 0)
            append('.', moment.millisecond, 3);
    }
}

// Fills the digits from the right and pads with zeros, so 7 in width 2 becomes "07"; digits beyond
// the width are dropped. The fixed widths are what lets the texts sort by time. No closing null is
// written, so the text is read through view, which carries the length.
void IsoText::append(char separator, unsigned number, std::size_t width)
{
    if (separator)
        m_text[m_length++] = separator;
    for (std::size_t place = width; place > 0; --place, number /= 10)
        m_text[m_length + place - 1] = static_cast<char>('0' + number % 10);
    m_length += width;
}

} // namespace zentyr::qe
