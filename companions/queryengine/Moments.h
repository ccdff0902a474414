// Dates, times and date-times, held in cells, in the forms in which databases and automation give and take them.
#pragma once

#include "interfaces/QueryEngineTypes.h"

#include <chrono>
#include <optional>

namespace zentyr::qe {

inline constexpr std::int32_t secondsPerMinute = 60;
inline constexpr std::int32_t secondsPerHour = 3600;
inline constexpr std::int32_t secondsPerDay = 86400;

/// Nothing for a date that the calendar lacks.
std::optional<std::int32_t> dayNumberOf(int year, unsigned month, unsigned day);
std::chrono::year_month_day calendarDateOf(std::int32_t dayNumber);

/// A date-time, from "2024-03-01", "14:30", or both with a blank or a "T" between them. Seconds, their fraction and a
/// zone may follow; the zone is dropped, so that a report shows the time that was written.
std::optional<QECell> parseIsoMoment(std::string_view text);

/// A date-time, from a Julian day or, beyond the last of those, from seconds since 1970: SQLite's numeric forms.
std::optional<QECell> momentOfNumber(double number);

/// A date-time, to the nearest second. Throws if the date is out of range.
QECell momentOfAutomationDate(DATE date);
DATE automationDateOf(const QECell& moment);

/// "2024-03-01", "14:30:00" or both, by the cell's kind, with ".250" if it has milliseconds. These sort as they fall.
class IsoText
{
public:
    explicit IsoText(const QECell& moment);
    std::string_view view() const { return {m_text, m_length}; }

private:
    void append(char separator, unsigned number, std::size_t width);

    char m_text[sizeof "2024-03-01 14:30:00.250"];
    std::size_t m_length = 0;
};

} // namespace zentyr::qe
