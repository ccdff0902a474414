// How a date, or the date of a date-time, is written. The field format owns it.
#pragma once

#include "formats/ConditionalFormat.h"
#include "support/dates/Calendars.h"

namespace zentyr {

// The values of these enumerations are stored in report files.

/// Which of the user's Windows dates the other options were taken from.
enum class WindowsDateType : std::int32_t { longDate, shortDate, none };
enum class DateOrder : std::int32_t { yearMonthDay, dayMonthYear, monthDayYear };
enum class YearType : std::int32_t { shortYear, longYear, none };
enum class MonthType : std::int32_t { numeric, leadingZero, shortName, longName, none };
enum class DayType : std::int32_t { numeric, leadingZero, none };
enum class DayOfWeekType : std::int32_t { shortName, longName, none };
enum class DayOfWeekPosition : std::int32_t { leading, trailing };
enum class DayOfWeekEnclosure : std::int32_t { none, parentheses, fullWidthParentheses, brackets, fullWidthBrackets };
enum class EraType : std::int32_t { shortEra, longEra, none };

/// The opening and the closing character; empty for none.
std::wstring_view enclosureCharacters(DayOfWeekEnclosure enclosure);

class RDDateFieldFormatInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDDateFieldFormatInstance, RDFormatOptionsBase)

public:
    RDDateFieldFormatInstance() : RDFormatOptionsBase(table) {}

    /// Takes the user's calendar, and the options of a Windows picture such as "dddd, MMMM d, yyyy". False, and no
    /// change, when the calendar cannot be read.
    bool setFromPicture(std::wstring_view picture);

    Status writeExportRecord(CSRecordStream& stream) const;

    WindowsDateType windowsDefaultType = WindowsDateType::shortDate;
    DateOrder dateOrder = DateOrder::yearMonthDay;
    YearType yearType = YearType::shortYear;
    MonthType monthType = MonthType::leadingZero;
    DayType dayType = DayType::leadingZero;
    std::wstring firstSeparator = L"-";
    std::wstring secondSeparator = L"-";
    DayOfWeekType dayOfWeekType = DayOfWeekType::none;
    DayOfWeekPosition dayOfWeekPosition = DayOfWeekPosition::leading;
    DayOfWeekEnclosure dayOfWeekEnclosure = DayOfWeekEnclosure::none;
    std::wstring dayOfWeekSeparator;
    EraType eraType = EraType::none;
    CalendarType calendarType = CalendarType::gregorian;
    std::wstring prefixSeparator;
    std::wstring suffixSeparator;

    static const FormatTable table;
};

class RDDateFieldFormat final : public ConditionalFormat<RDDateFieldFormatInstance>
{
    DECLARE_PERSISTENT_CLASS(RDDateFieldFormat, RDDateFieldFormatInstance)

public:
    RDDateFieldFormat() = default;
    RDDateFieldFormat(const RDDateFieldFormat& other) : ConditionalFormat(other) {}
    RDDateFieldFormat& operator=(const RDDateFieldFormat& other);

    /// For the date page of the format editor alone. It is neither copied nor stored.
    bool editorFlag = false;

private:
    Status applyConditions(RDDateFieldFormatInstance& instance, DSRecordWindow& record,
                           const FLFormatContext& context) const override;
};

} // namespace zentyr
