/*
 * Turns the group position of an instance into text: a typed group value becomes wide text in a
 * form chosen by its type, and a key's stored texts and numbers are joined into the one string
 * that names its grid in the grid store. Value bytes are read in place, and nothing is kept
 * between calls. A date and time goes through the same two helpers as a date or a time alone, so
 * their forms agree.
 */
#include "grids/DSObjectInstanceKey.h"

#include "fields/values/TypedValue.h"
#include "support/dates/Dates.h"
#include "totals/spill/DSCrossTabGridSpillStore.h"

#include <cstdio>

namespace zentyr {

std::wstring DSObjectInstanceKey::getSpillKey() const
{
    return makeSpillIndexKey(m_groupValueTexts, m_groupSortValues);
}

namespace {

std::wstring dateForKey(DayNumber day)
{
    const CalendarDate date = dayNumberToDate(day);
    return L"y = " + std::to_wstring(date.year) + L" m = " + std::to_wstring(date.month) + L" d = " +
           std::to_wstring(date.day);
}

// Drops the seconds: 50715 gives 50715 / 3600 = 14 hours and, of the remaining 315, 315 / 60 = 5
// minutes.
std::wstring timeForKey(SecondOfDay seconds)
{
    constexpr SecondOfDay secondsPerHour = 3600;
    constexpr SecondOfDay secondsPerMinute = 60;
    return L"h = " + std::to_wstring(seconds / secondsPerHour) + L" m = " +
           std::to_wstring(seconds % secondsPerHour / secondsPerMinute);
}

} // namespace

std::wstring formatValueForKey(ValueType type, const void* bytes)
{
    // Tested before the type, so that a null of whatever type reads the same and no case below
    // reads through the pointer.
    if (bytes == nullptr)
        return L"NULL";
    switch (type) {
    case ValueType::int8: return std::to_wstring(valueAs<std::int8_t>(bytes));
    case ValueType::uint8: return std::to_wstring(valueAs<std::uint8_t>(bytes));
    case ValueType::int16: return std::to_wstring(valueAs<std::int16_t>(bytes));
    case ValueType::uint16: return std::to_wstring(valueAs<std::uint16_t>(bytes));
    case ValueType::int32: return std::to_wstring(valueAs<std::int32_t>(bytes));
    case ValueType::uint32: return std::to_wstring(valueAs<std::uint32_t>(bytes));
    case ValueType::number:
    case ValueType::currency: {
        // Held in hundredths: the key reads the value as the user does, on the scale of the ranking values beside it.
        wchar_t text[64];
        std::swprintf(text, std::size(text), L"%.2f", valueAs<double>(bytes) / numberScale);
        return text;
    }
    case ValueType::boolean: return valueAsBoolean(bytes) ? L"TRUE" : L"FALSE";
    case ValueType::date: return dateForKey(valueAs<DayNumber>(bytes));
    case ValueType::time: return timeForKey(valueAs<SecondOfDay>(bytes));
    case ValueType::string:
    case ValueType::transientMemo:
    case ValueType::persistentMemo: return std::wstring(valueAsText(bytes));
    case ValueType::dateTime: {
        const auto* parts = static_cast<const std::byte*>(bytes);
        // The seconds lie directly after the day number, hence the offset of its size. The texts
        // meet without a separator, as in "d = 1h = 14".
        return dateForKey(valueAs<DayNumber>(parts)) + timeForKey(valueAs<SecondOfDay>(parts + sizeof(DayNumber)));
    }
    default: return L"unknown type";
    }
}

} // namespace zentyr
