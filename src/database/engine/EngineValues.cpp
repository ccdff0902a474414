/*
 * Converts types, values and dates in both directions between a report and the query engine. On
 * the way out variantFromValue makes a Variant from stored bytes; on the way back valueFromVariant
 * fills a ValueBytes. The two mirror each other on dates: the shift from getYearShiftInDays is
 * added going out and taken off coming back, and a missing day travels as a fixed date, so a
 * change on one side needs its counterpart on the other. The type mappings rely on ValueType and
 * QEValueType sharing their numbers up to dateTime.
 */
#include "database/engine/EngineValues.h"

#include "database/DatabaseMessages.h"
#include "fields/values/TypedValue.h"
#include "fields/values/VariantValues.h"
#include "framework/SafeArray.h"
#include "support/errors/ErrorChain.h"
#include "support/options/OptionSection.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

namespace zentyr {
namespace {

// Stands for a missing day in a DATE. It is written by dateVariant and recognised by
// shiftIntoReportCalendar, and it is not moved by the year shift.
constexpr DATE missingDate = -656600.0;
constexpr double daysPerYear = 365.25;
// In bytes: "2024/01/31 13:05:00.25" has 22 characters, and with the closing zero 23 units of two
// bytes make 46.
constexpr std::int32_t dateTimeTextLength = 46;
constexpr int millisecondsPerHundredth = 10;

// Indexed by the number of the ValueType, so the order must follow that enumeration: the type
// numbered 3 becomes VT_UI2.
constexpr VARTYPE integerVarTypes[] = {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4};

constexpr std::pair<VARTYPE, QEValueType> varTypes[] = {
    {VT_I1, QEValueType::int8},         {VT_UI1, QEValueType::uint8},       {VT_I2, QEValueType::int16},
    {VT_UI2, QEValueType::uint16},      {VT_I4, QEValueType::int32},        {VT_UI4, QEValueType::uint32},
    {VT_I8, QEValueType::int64},        {VT_UI8, QEValueType::uint64},      {VT_R8, QEValueType::number},
    {VT_CY, QEValueType::currency},     {VT_DATE, QEValueType::dateTime},   {VT_BSTR, QEValueType::string},
    {VT_BOOL, QEValueType::boolean},    {VT_DECIMAL, QEValueType::decimal}, {VT_BLOB, QEValueType::blob},
    {VT_DISPATCH, QEValueType::object}, {VT_UNKNOWN, QEValueType::object},  {VT_PTR, QEValueType::pointer},
};

Variant dateVariant(DateTime moment)
{
    if (moment.day != invalidDay) {
        moment.day += getYearShiftInDays();
        return storedValueToVariant(ValueType::dateTime, &moment, queryEngineForm);
    }
    // The time is subtracted because the fraction of a negative DATE counts away from zero: noon,
    // second 43200, gives -656600.5. A negative second counts as midnight.
    return Variant::fromDate(missingDate - static_cast<double>(std::max(moment.second, 0)) / secondsPerDay);
}

/// Both a date and a date-time start with their day.
void shiftIntoReportCalendar(ValueBytes& value)
{
    DateTime moment;
    const std::size_t size = value.size();
    // Only as many bytes as the value has are copied in and written back, so a plain date keeps
    // its size and gains no time.
    std::memcpy(static_cast<void*>(&moment), value.get(), size);
    // A day can be missing in two ways: as invalidDay itself, or as missingDate converted to a day
    // number. Both must be caught before the shift, which would turn them into ordinary days.
    const bool isMissing = moment.day == invalidDay || moment.day == qeAutomationEpochDay + missingDate;
    moment.day = isMissing ? invalidDay : moment.day - getYearShiftInDays();
    value.assign(&moment, size);
}

/// Some drivers give a date, a time or both packed into a decimal: the day in the 32 bits at byte 4 of the VARIANT, the
/// second of the day in those at byte 12.
bool unpackDecimalMoment(const VARIANT& variant, ValueType type, ValueBytes& value)
{
    constexpr std::size_t dayOffset = 4;
    constexpr std::size_t secondOffset = 12;
    // A VARIANT has 16 bytes in a 32-bit build, and the second read at byte 12 ends exactly there.
    static_assert(sizeof(VARIANT) >= secondOffset + sizeof(std::int32_t));
    const bool isMoment = type == ValueType::date || type == ValueType::time || type == ValueType::dateTime;
    // `value` is left alone when the answer is false. A decimal that is wanted as a number takes
    // the ordinary conversion.
    if (variant.vt != VT_DECIMAL || !isMoment)
        return false;
    DateTime moment;
    std::memcpy(&moment.day, reinterpret_cast<const std::byte*>(&variant) + dayOffset, sizeof(moment.day));
    std::memcpy(&moment.second, reinterpret_cast<const std::byte*>(&variant) + secondOffset, sizeof(moment.second));
    if (type == ValueType::time)
        value.assign(&moment.second, sizeof(moment.second));
    else if (type == ValueType::date)
        value.assign(&moment.day, sizeof(moment.day));
    else
        value.assign(&moment, sizeof(moment));
    return true;
}

} // namespace

// Relies on the order of QEValueType: types up to dateTime keep their number, those after it up to
// uint64 become number, and the rest are unknown.
ValueType valueTypeFromColumnType(QEValueType type)
{
    if (type <= QEValueType::dateTime)
        return static_cast<ValueType>(type);
    return type <= QEValueType::uint64 ? ValueType::number : ValueType::unknown;
}

QEValueType toEngineValueType(ValueType type)
{
    // A transient memo lies inside the shared numbers but is still sent as unknown.
    const bool isShared = type <= ValueType::dateTime && type != ValueType::transientMemo;
    return isShared ? static_cast<QEValueType>(type) : QEValueType::unknown;
}

QEValueType valueTypeFromVarType(VARTYPE type)
{
    for (const auto& [varType, valueType] : varTypes) {
        // The by-reference flag is masked out, so VT_BYREF | VT_I4 is found as int32.
        if (varType == (type & ~VT_BYREF))
            return valueType;
    }
    return QEValueType::unknown;
}

QESummaryOperation toEngineOperation(SummaryOperation operation)
{
    switch (operation) {
    case SummaryOperation::sum: return QESummaryOperation::sum;
    case SummaryOperation::average: return QESummaryOperation::average;
    case SummaryOperation::sampleVariance: return QESummaryOperation::sampleVariance;
    case SummaryOperation::sampleStandardDeviation: return QESummaryOperation::sampleStandardDeviation;
    case SummaryOperation::maximum: return QESummaryOperation::maximum;
    case SummaryOperation::minimum: return QESummaryOperation::minimum;
    case SummaryOperation::count: return QESummaryOperation::count;
    case SummaryOperation::populationVariance: return QESummaryOperation::populationVariance;
    case SummaryOperation::populationStandardDeviation: return QESummaryOperation::populationStandardDeviation;
    case SummaryOperation::distinctCount: return QESummaryOperation::distinctCount;
    default: return QESummaryOperation::none;
    }
}

TypeAndLength getReportType(IQEField& field, DateTimeConversion conversion)
{
    ValueType type = valueTypeFromColumnType(field.valueType());
    if (type == ValueType::dateTime && conversion == DateTimeConversion::toString)
        return {ValueType::string, dateTimeTextLength};
    if (type == ValueType::dateTime && conversion == DateTimeConversion::toDate)
        type = ValueType::date;

    // A size of zero means that the type has no fixed size; BLOBs and texts go on to the rules
    // below.
    if (const std::size_t size = fixedValueSize(type))
        return {type, static_cast<std::int32_t>(size)};
    if (type == ValueType::blob)
        return {type, -1};
    // A negative length from the field means no known limit. Both that and a persistent memo get
    // the largest string a report holds, which also caps longer fields.
    const bool isUnlimited = type == ValueType::persistentMemo || field.length() < 0;
    return {type, isUnlimited ? maxStringBytes : std::min(field.length(), maxStringBytes)};
}

std::int32_t getYearShiftInDays()
{
    // One whole number of days serves both ways, so that a date that is read and sent back is the same date.
    static const std::int32_t days = [] {
        const std::wstring years = OptionSection(L"Database").readText(L"NumberOfYearToShift").value_or(L"");
        constexpr long mostYears = 9999;
        // A setting that is absent or not a number counts as 0. A shift of 543 years is 198330.75
        // days, rounded up to 198331. The clamp keeps the product well within 32 bits.
        const long shift = std::clamp(std::wcstol(years.c_str(), nullptr, 10), -mostYears, mostYears);
        return static_cast<std::int32_t>(std::ceil(shift * daysPerYear));
    }();
    return days;
}

std::wstring formatDateTimeAsText(DateTime moment, int millisecond)
{
    const CalendarDate date = dayNumberToDate(moment.day);
    const ClockTime time = secondOfDayToTime(moment.second);
    wchar_t text[dateTimeTextLength];
    // Hundredths are cut off, not rounded: 259 milliseconds are written as .25.
    std::swprintf(text, std::size(text), L"%04d/%02d/%02d %02d:%02d:%02d.%02d", date.year, date.month, date.day,
                  time.hour, time.minute, time.second, millisecond / millisecondsPerHundredth);
    return text;
}

Variant variantFromValue(const void* bytes, ValueType type)
{
    if (!bytes || isMemoType(type) || isBlobOrGraphicType(type) || type == ValueType::unknown)
        return {};
    if (type == ValueType::date)
        return dateVariant({.day = valueAs<DayNumber>(bytes)});
    if (type == ValueType::dateTime)
        return dateVariant(valueAs<DateTime>(bytes));
    // A missing time goes out as the DATE 0, which is midnight, and not as an empty variant.
    if (type == ValueType::time && valueAs<SecondOfDay>(bytes) == invalidTime)
        return Variant::fromDate(0);

    // An amount stays a double: a currency value would round it to four places, and so change what it selects.
    Variant variant = storedValueToVariant(type, bytes, queryEngineForm);
    if (isIntegerType(type))
        variant.changeType(integerVarTypes[static_cast<std::size_t>(type)]);
    return variant;
}

Status valueFromVariant(const VARIANT& variant, ValueType type, ValueBytes& value)
{
    // The packed form has to be tried first, since the general conversion would read such a
    // decimal as a plain number.
    if (!unpackDecimalMoment(variant, type, value))
        value = variantToTypedValue(type, variant);
    // Nothing came out. That is a proper null if the variant held nothing, and an error if it held
    // a value that would not convert.
    if (value.isNull())
        return variant.vt == VT_EMPTY || variant.vt == VT_NULL ? Status::ok
                                                               : reportError(DatabaseError::invalidArgument);
    // Moments unpacked from a decimal are shifted here as well, while a time has no day to shift.
    // The trimmed text is copied into its own string first, because the view points into the bytes
    // that setText replaces.
    if (type == ValueType::date || type == ValueType::dateTime)
        shiftIntoReportCalendar(value);
    else if (isTextType(type))
        value.setText(std::wstring(trimRight(valueAsText(value.get()))));
    return Status::ok;
}

Status unitBytesOfText(std::wstring_view text, Variant& array)
{
    // The buffer starts as zeros and has room for one unit more than the text, which leaves the
    // closing zero in place: "ab" gives 6 bytes, an empty text 2.
    std::vector<std::uint8_t> bytes((text.size() + 1) * sizeof(wchar_t), 0);
    // An empty view may have a null pointer, which memcpy must not be given even for no bytes.
    if (!text.empty())
        std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
    SafeArray made = SafeArray::ofBytes(bytes);
    // The failure is returned but not put into the error chain, and the caller's variant is
    // emptied.
    if (!made) {
        array.reset();
        return Status::memoryFull;
    }
    array = std::move(made).toVariant();
    return Status::ok;
}

} // namespace zentyr
