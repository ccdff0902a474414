/*
 * Fills, copies, compares and prints the values that formulas compute with. One object serves for
 * every type: `m_type` says which of the other members count, and a member that the type does not
 * use may still hold what an earlier value left there. Field bytes come in through `setFieldValue`
 * and go out through `getFieldValue`, numbers being held in hundredths in between. Ranges and
 * arrays keep their ends or items as values of their own, so defaults, relabelling, equality and
 * display text work down into them.
 */
#include "formula/runtime/FLValue.h"

#include "fields/values/TypedValue.h"
#include "support/dates/Dates.h"
#include "support/strings/NumberText.h"

#include <cmath>
#include <limits>
#include <utility>

namespace zentyr {
namespace {

constexpr int displayDecimals = 10;

// With ten decimals written out, 2.5 is trimmed from "2.5000000000" to "2.5", and 100 first to
// "100." and then to "100". The point stops the trimming, so the zeros of the whole part stay.
std::wstring numberText(double number)
{
    std::wstring text = formatNumberText(number, displayDecimals, Notation::fixed);
    text.erase(text.find_last_not_of(L'0') + 1);
    if (text.ends_with(L'.'))
        text.pop_back();
    return text;
}

std::wstring momentText(const FLValue& value)
{
    // Must come first: with both parts missing, the code below would give a bare "##".
    if (value.isNull())
        return nullValueText;
    const auto twoDigits = [](int number) { return formatInteger(number, Padding::zeros, 2); };
    std::wstring text = L"#";
    if (value.day() != invalidDay) {
        const CalendarDate date = dayNumberToDate(value.day());
        text += formatInteger(date.year, Padding::zeros, 4) + L'-' + twoDigits(date.month) + L'-' + twoDigits(date.day);
    }
    if (value.seconds() != invalidTime) {
        const ClockTime time = secondOfDayToTime(value.seconds());
        if (value.day() != invalidDay)
            text += L' ';
        text += twoDigits(time.hour) + L':' + twoDigits(time.minute) + L':' + twoDigits(time.second);
    }
    return text + L'#';
}

std::wstring rangeText(const FLValue& range)
{
    // An underscore marks an end that does not belong to the range: 1 to 5 without the 5 reads "1
    // to_ 5".
    const auto mark = [&](RangeBounds end) { return (range.bounds() & end) == end ? L"" : L"_"; };
    const std::wstring lowerMark = mark(RangeBounds::includesLower);
    const std::wstring upperMark = mark(RangeBounds::includesUpper);
    if (!hasLowerBound(range.bounds()))
        return L"upto" + upperMark + range.upper().displayText();
    if (!hasUpperBound(range.bounds()))
        return L"upfrom" + lowerMark + range.lower().displayText();
    return range.lower().displayText() + L' ' + lowerMark + L"to" + upperMark + L' ' + range.upper().displayText();
}

std::wstring arrayText(const FLValue& array)
{
    std::wstring text = L"[";
    for (const FLValue& item : array.items()) {
        // Compares addresses, not values, so that an item equal to the first one still gets its
        // separator.
        if (&item != &array.items().front())
            text += L", ";
        text += item.displayText();
    }
    return text + L']';
}

} // namespace

// Only what the type uses is copied: the rest is left over from earlier values.
FLValue& FLValue::operator=(const FLValue& other)
{
    m_type = other.m_type;
    m_flag = other.m_flag;
    m_bounds = other.m_bounds;
    m_span = other.m_span;
    m_scaled = other.m_scaled;
    m_day = other.m_day;
    m_seconds = other.m_seconds;
    // Skipping the text and items spares their copying when, say, a number replaces a string, and
    // leaves their memory for a later value.
    if (m_type == FormulaType::string)
        m_text = other.m_text;
    else if (isRange() || isArray())
        m_items = other.m_items;
    return *this;
}

bool FLValue::isNull() const
{
    // The type has to be asked too: setting a number leaves the day and seconds alone, and in a
    // fresh value both are `nullPart`.
    const bool isMoment = m_type == FormulaType::date || m_type == FormulaType::time || m_type == FormulaType::dateTime;
    return isMoment && m_day == nullPart && m_seconds == nullPart;
}

std::optional<std::int32_t> FLValue::wholeNumber() const
{
    using Limits = std::numeric_limits<std::int32_t>;
    const double value = number();
    // The range is checked before the cast, which is undefined for a number that does not fit. 250
    // hundredths are 2.5 and give none, 300 give 3. A NaN differs from itself and so fails the
    // first test, and an infinity fails the range.
    if (value != std::trunc(value) || value < Limits::min() || value > Limits::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void FLValue::setRange(FormulaType rangeType, RangeBounds bounds)
{
    m_type = rangeType;
    m_bounds = bounds;
    m_items.resize(2);
    // `resize` keeps the items already there, so both ends are reset lest an earlier array or
    // range show through.
    for (FLValue& end : m_items)
        end.setDefault(baseType(rangeType));
}

void FLValue::setArray(FormulaType arrayType, std::size_t count)
{
    m_type = arrayType;
    m_items.resize(count);
    for (FLValue& item : m_items)
        item.setDefault(arrayElementType(arrayType));
}

void FLValue::setDefault(FormulaType type)
{
    if (isSingleRangeType(type)) {
        setRange(type, RangeBounds::bothIncluded);
    } else if (isArrayType(type)) {
        setArray(type);
    } else {
        // `setMoment` only labels the value and empties its day and seconds, so it serves numbers,
        // texts and `none` as well.
        setMoment(type, nullPart, nullPart);
        m_scaled = 0;
        m_flag = false;
        m_text.clear();
    }
}

bool FLValue::setFieldValue(ValueType type, const void* bytes)
{
    // The formula type picks the setter, but numbers are converted by the field's own type, since
    // the bytes are laid out by that. On false the value keeps what it held, so a caller that
    // wants `none` then clears it first.
    switch (const FormulaType formulaType = toFormulaType(type)) {
    case FormulaType::number:
    case FormulaType::currency: setScaled(valueToNumber(type, bytes), formulaType); return true;
    case FormulaType::boolean: setBoolean(valueAsBoolean(bytes)); return true;
    case FormulaType::date: setDate(valueAs<DayNumber>(bytes)); return true;
    case FormulaType::time: setTime(valueAs<SecondOfDay>(bytes)); return true;
    case FormulaType::dateTime: setDateTime(valueAs<DateTime>(bytes)); return true;
    case FormulaType::string: setString(valueAsText(bytes)); return true;
    default: return false;
    }
}

bool FLValue::getFieldValue(ValueBytes& bytes) const
{
    switch (m_type) {
    case FormulaType::number:
    // Goes out in hundredths, without a division by the scale.
    case FormulaType::currency: bytes.set(m_scaled); return true;
    case FormulaType::boolean: bytes.set(std::uint16_t{m_flag}); return true;
    case FormulaType::date: bytes.set(m_day); return true;
    case FormulaType::time: bytes.set(m_seconds); return true;
    case FormulaType::dateTime: bytes.set(dateTime()); return true;
    case FormulaType::string: bytes.setText(m_text); return true;
    default: return false;
    }
}

void FLValue::normalizeRange()
{
    // The order matters: null ends first become absent bounds, and the tests below then see those
    // bounds and reset the ends. Numbers are never null, so a range of numbers changes only where
    // a bound was absent already.
    if (lower().isNull())
        m_bounds = m_bounds | RangeBounds::noLower;
    if (upper().isNull())
        m_bounds = m_bounds | RangeBounds::noUpper;
    if (!hasLowerBound(m_bounds))
        lower().setDefault(baseType(m_type));
    if (!hasUpperBound(m_bounds))
        upper().setDefault(baseType(m_type));
}

void FLValue::swapEnds()
{
    std::swap(lower(), upper());
    m_bounds = withEndsSwapped(m_bounds);
}

void FLValue::setBaseType(FormulaType simpleType)
{
    // No contents are converted: 1050 hundredths stay 1050, now labelled as currency.
    m_type = withBaseType(m_type, simpleType);
    if (isRange() || isArray()) {
        for (FLValue& item : m_items)
            item.setBaseType(simpleType);
    }
}

bool FLValue::adoptType(FormulaType type)
{
    if (m_type == type)
        return true;
    // An empty array has no items that could contradict the new type. Otherwise the shape must
    // agree: a number can become a currency amount, but not a range of them.
    if (isArray() && isArrayType(type) && m_items.empty())
        m_type = type;
    else if (isNumericType(m_type) && isNumericType(type) && withBaseType(m_type, baseType(type)) == type)
        setBaseType(baseType(type));
    return m_type == type;
}

std::wstring FLValue::displayText() const
{
    switch (m_type) {
    case FormulaType::number:
    case FormulaType::currency: return numberText(number());
    case FormulaType::boolean: return m_flag ? L"true" : L"false";
    case FormulaType::date:
    case FormulaType::time:
    case FormulaType::dateTime: return momentText(*this);
    case FormulaType::string: return L'"' + m_text + L'"';
    default: return isRange() ? rangeText(*this) : isArray() ? arrayText(*this) : L"<>";
    }
}

bool FLValue::operator==(const FLValue& other) const
{
    // The number 5 and the currency amount 5 are therefore unequal.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case FormulaType::number:
    case FormulaType::currency: return m_scaled == other.m_scaled;
    case FormulaType::boolean: return m_flag == other.m_flag;
    case FormulaType::date:
    case FormulaType::time:
    case FormulaType::dateTime: return dateTime() == other.dateTime();
    case FormulaType::string: return m_text == other.m_text;
    default:
        // A value that is neither range nor array, such as one of type `none`, has no contents to
        // compare, so equal types are enough.
        return isRange() ? m_bounds == other.m_bounds && m_items == other.m_items
                         : !isArray() || m_items == other.m_items;
    }
}

} // namespace zentyr
