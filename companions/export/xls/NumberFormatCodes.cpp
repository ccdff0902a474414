/*
 * Turns the formats of report fields into the number format codes of a spreadsheet. The
 * numberFormatCode overloads are the way in: they sort the field into a cell kind and pass its
 * format to the builder for numbers, dates, times or both. The builders assemble a code from
 * pieces and put the report's own texts in quotes, so that the spreadsheet shows them instead of
 * interpreting them. Where a format is absent or leaves nothing to show, a plain code or General
 * takes its place.
 */
#include "companions/export/xls/NumberFormatCodes.h"

#include <algorithm>

namespace zentyr {
namespace {

// The codes of the report's number and date formats, as its field formats store them.
enum class NegativeKind : std::uint16_t { none = 0, leadingMinus = 1, trailingMinus = 2, bracketed = 3 };
// Fixed and floating give the same code: numberCode asks only whether there is a symbol at all.
enum class SymbolKind : std::uint16_t { none = 0, fixed = 1, floating = 2 };
// Leading or trailing says on which side of the digits the symbol stands. Inside or outside is
// about the negative sign: inside puts it next to the digits, outside puts it around digits and
// symbol together.
enum class SymbolPlace : std::uint16_t {
    leadingInside = 0,
    leadingOutside = 1,
    trailingInside = 2,
    trailingOutside = 3
};
enum class DateOrder : std::uint16_t { yearMonthDay = 0, dayMonthYear = 1, monthDayYear = 2 };
enum class YearKind : std::uint16_t { shortYear = 0, longYear = 1, none = 2 };
enum class MonthKind : std::uint16_t { numeric = 0, leadingZero = 1, shortName = 2, longName = 3, none = 4 };
enum class DayKind : std::uint16_t { numeric = 0, leadingZero = 1, none = 2 };
enum class TimeBase : std::uint16_t { twelveHour = 0, twentyFourHour = 1 };
enum class AmPmPlace : std::uint16_t { before = 0, after = 1 };
enum class TimeUnitKind : std::uint16_t { leadingZero = 0, noLeadingZero = 1, none = 2 };
enum class DateTimeOrder : std::uint16_t { dateThenTime = 0, timeThenDate = 1, dateOnly = 2, timeOnly = 3 };

// The most decimal places that a code gets; a format with 12 is written with 10.
constexpr std::uint16_t decimalPlacesLimit = 10;
constexpr std::wstring_view plainDate = L"yyyy-mm-dd";
constexpr std::wstring_view plainTime = L"hh:mm:ss";

/// A literal of a code, quoted so that none of its characters is read as a part of the code.
std::wstring quoted(const wchar_t* text)
{
    // No text gives no literal at all, rather than an empty pair of quotes, so callers can join
    // the result without testing it.
    if (!text || !*text)
        return {};
    // Quotes within the text are left out, since one would end the literal early: a"b becomes
    // "ab".
    std::wstring literal = L"\"";
    for (const wchar_t* at = text; *at; ++at)
        if (*at != L'"')
            literal += *at;
    return literal + L"\"";
}

} // namespace

// The switch has no default, so a stored number that matches no value type falls through to the
// end and is treated as text.
CellKind cellKindOf(const FieldRecord& field)
{
    switch (static_cast<ExportValueType>(field.valueType)) {
    case ExportValueType::int8:
    case ExportValueType::uint8:
    case ExportValueType::int16:
    case ExportValueType::uint16:
    case ExportValueType::int32:
    case ExportValueType::uint32:
    case ExportValueType::number:
    case ExportValueType::currency: return CellKind::number;
    case ExportValueType::boolean: return CellKind::boolean;
    case ExportValueType::date: return CellKind::date;
    case ExportValueType::time: return CellKind::time;
    case ExportValueType::dateTime: return CellKind::dateTime;
    case ExportValueType::string:
    case ExportValueType::memo: return CellKind::text;
    }
    return CellKind::text;
}

// The code has two sections, positive and negative. With thousands separators, 2 places, a leading
// symbol $ and brackets, the inside place gives "$"#,##0.00;"$"(#,##0.00) and the outside place
// gives "$"#,##0.00;("$"#,##0.00).
std::wstring numberCode(const NumberFormatSubRecord& format)
{
    std::wstring body = format.thousandsSeparators ? L"#,##0" : L"0";
    if (const std::uint16_t places = std::min(format.decimalPlaces, decimalPlacesLimit); places > 0)
        body += L"." + std::wstring(places, L'0');
    const auto symbolKind = static_cast<SymbolKind>(format.currencySymbolType);
    const std::wstring symbol = symbolKind != SymbolKind::none ? quoted(format.currencySymbol) : L"";
    const auto place = static_cast<SymbolPlace>(format.currencyPosition);
    const bool leading = place == SymbolPlace::leadingInside || place == SymbolPlace::leadingOutside;
    const bool signInside = place == SymbolPlace::leadingInside || place == SymbolPlace::trailingInside;
    const auto withSymbol = [&](const std::wstring& digits) { return leading ? symbol + digits : digits + symbol; };
    // The second section shows negatives without their own sign: the sign, or the brackets, stand next to the digits
    // or around the symbol too, as the symbol's place says.
    const auto signed_ = [&format](const std::wstring& text) -> std::wstring {
        // The spreadsheet adds no minus of its own to the second section, so with none -5 is shown
        // as 5. A stored number that is no kind ends at the leading minus below.
        switch (static_cast<NegativeKind>(format.negativeType)) {
        case NegativeKind::none: return text;
        case NegativeKind::leadingMinus: return L"-" + text;
        case NegativeKind::trailingMinus: return text + L"-";
        case NegativeKind::bracketed: return L"(" + text + L")";
        }
        return L"-" + text;
    };
    // The order of the two wrappers decides the place of the sign: the one applied first ends up
    // next to the digits.
    const std::wstring negative = signInside ? withSymbol(signed_(body)) : signed_(withSymbol(body));
    return withSymbol(body) + L";" + negative;
}

// Builds up to three parts, puts them in the report's order and joins those that are present. A
// part set to none, or to an unknown kind, stays empty and drops out.
std::wstring dateCode(const DateFormatSubRecord& format)
{
    std::wstring year;
    switch (static_cast<YearKind>(format.yearType.value)) {
    case YearKind::shortYear: year = L"yy"; break;
    case YearKind::longYear: year = L"yyyy"; break;
    case YearKind::none: break;
    }
    std::wstring month;
    switch (static_cast<MonthKind>(format.monthType.value)) {
    case MonthKind::numeric: month = L"m"; break;
    case MonthKind::leadingZero: month = L"mm"; break;
    case MonthKind::shortName: month = L"mmm"; break;
    case MonthKind::longName: month = L"mmmm"; break;
    case MonthKind::none: break;
    }
    std::wstring day;
    switch (static_cast<DayKind>(format.dayType.value)) {
    case DayKind::numeric: day = L"d"; break;
    case DayKind::leadingZero: day = L"dd"; break;
    case DayKind::none: break;
    }
    std::wstring parts[3];
    switch (static_cast<DateOrder>(format.dateOrder.value)) {
    case DateOrder::dayMonthYear: parts[0] = day, parts[1] = month, parts[2] = year; break;
    case DateOrder::monthDayYear: parts[0] = month, parts[1] = day, parts[2] = year; break;
    case DateOrder::yearMonthDay:
    // An order that is not known is taken as year, month, day.
    default: parts[0] = year, parts[1] = month, parts[2] = day; break;
    }
    const std::wstring separators[2] = {quoted(format.firstSeparator.text), quoted(format.secondSeparator.text)};
    std::wstring code = quoted(format.prefixSeparator.text);
    bool any = false;
    for (int index = 0; index < 3; ++index) {
        if (parts[index].empty())
            continue;
        // A part brings the separator that stands before its own place. For day, month, year with
        // separators / and - and no month, the year at index 2 takes the second one, giving
        // dd"-"yyyy; the first is dropped.
        if (any)
            code += separators[index - 1];
        code += parts[index];
        any = true;
    }
    // Without a single part the prefix is discarded too, since a code made of literals alone would
    // hide the date.
    if (!any)
        return std::wstring(plainDate);
    return code + quoted(format.suffixSeparator.text);
}

std::wstring timeCode(const TimeFormatSubRecord& format)
{
    // Gives the two-letter code, its first letter alone (hh becomes h), or nothing for a unit that
    // is not shown.
    const auto unit = [](const FormattedSetting& setting, const wchar_t* twoDigits) -> std::wstring {
        switch (static_cast<TimeUnitKind>(setting.value)) {
        case TimeUnitKind::leadingZero: return twoDigits;
        case TimeUnitKind::noLeadingZero: return std::wstring(1, twoDigits[0]);
        case TimeUnitKind::none: break;
        }
        return {};
    };
    const std::wstring hour = unit(format.hourType, L"hh");
    const std::wstring minute = unit(format.minuteType, L"mm");
    const std::wstring second = unit(format.secondType, L"ss");
    // A separator is added only when something stands before it, so minutes and seconds without
    // hours give mm":"ss. Hours and seconds without minutes are joined by the minute-second
    // separator.
    std::wstring code = hour;
    if (!minute.empty())
        code += (code.empty() ? L"" : quoted(format.hourMinuteSeparator.text)) + minute;
    if (!second.empty())
        code += (code.empty() ? L"" : quoted(format.minuteSecondSeparator.text)) + second;
    if (code.empty())
        return std::wstring(plainTime);
    // The AM/PM marker is what turns a code to the twelve-hour clock, so it is left off for the
    // 24-hour base, and also when no hour is shown.
    if (static_cast<TimeBase>(format.timeBase.value) == TimeBase::twentyFourHour || hour.empty())
        return code;
    // The workbook shows its own two words for the halves of the day; the blanks around the report's stand as they
    // are.
    const std::wstring text = format.amString.text ? format.amString.text : L"";
    // Splits off the blanks on both sides of the text: " AM" gives one leading blank and no
    // trailing one, so the marker is " "AM/PM. In a text of blanks alone they all count as
    // leading, so that they are not written twice.
    const std::size_t first = text.find_first_not_of(L' ');
    const std::wstring leading = first == std::wstring::npos ? text : text.substr(0, first);
    const std::size_t last = text.find_last_not_of(L' ');
    const std::wstring trailing = last == std::wstring::npos ? L"" : text.substr(last + 1);
    const std::wstring marker = quoted(leading.c_str()) + L"AM/PM" + quoted(trailing.c_str());
    return static_cast<AmPmPlace>(format.amPmType.value) == AmPmPlace::before ? marker + code : code + marker;
}

// Either half falls back to its plain code by itself. Without a date-time record the halves are
// joined by a blank, date first; an unknown order is also read as date first.
std::wstring dateTimeCode(const FieldFormatRecord& format)
{
    const std::wstring date = format.date ? dateCode(*format.date) : std::wstring(plainDate);
    const std::wstring time = format.time ? timeCode(*format.time) : std::wstring(plainTime);
    if (!format.dateTime)
        return date + L" " + time;
    const std::wstring separator = quoted(format.dateTime->separator.text);
    switch (static_cast<DateTimeOrder>(format.dateTime->order.value)) {
    case DateTimeOrder::timeThenDate: return time + separator + date;
    case DateTimeOrder::dateOnly: return date;
    case DateTimeOrder::timeOnly: return time;
    case DateTimeOrder::dateThenTime: break;
    }
    return date + separator + time;
}

std::wstring numberFormatCode(const FieldObjectRecord& object, bool reportFormats)
{
    // With reportFormats off, the format is passed as null: numbers then get General, while dates
    // and times keep the plain codes. An object without a field gets General.
    return object.field ? numberFormatCode(*object.field, reportFormats ? object.fieldFormat : nullptr) : L"General";
}

std::wstring numberFormatCode(const FieldRecord& field, const FieldFormatRecord* format)
{
    switch (cellKindOf(field)) {
    case CellKind::number:
        if (format && format->number)
            return numberCode(*format->number);
        return L"General";
    // Dates never get General, which would show the bare serial number that a spreadsheet stores
    // for a day.
    case CellKind::date: return format && format->date ? dateCode(*format->date) : std::wstring(plainDate);
    case CellKind::time: return format && format->time ? timeCode(*format->time) : std::wstring(plainTime);
    case CellKind::dateTime:
        // The date and the time of a date-time come with the format evaluated at a record.
        return format && format->date && format->time ? dateTimeCode(*format)
                                                      : std::wstring(plainDate) + L" " + std::wstring(plainTime);
    case CellKind::text:
    case CellKind::boolean: return L"General";
    }
    return L"General";
}

} // namespace zentyr
