/*
 * Converts values between automation's VARIANT, the engine's own Value and QECell, and plain text.
 * Value::from takes a variant in by the family of its field's type, Value::cell shows the result
 * as a cell, and toVariant and plainText lead from a cell back out. Numbers get the most care:
 * both directions look for the short decimal that a double stands for, and large integers avoid
 * double altogether. Input that does not fit throws an EngineError.
 */
#include "companions/queryengine/Value.h"

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/Moments.h"
#include "framework/SafeArray.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace zentyr::qe {
namespace {

// This is 2 to the power of 53. Below it a double holds every whole number exactly;
// 9007199254740993 already has no double of its own.
constexpr double largestExactInteger = 9007199254740992.0;

/// Reports hold numbers in hundredths, so 19.99 reaches us as 1999 * 0.01, which is 19.990000000000002. A number that
/// lies that close to a short decimal means that decimal.
double nearestShortDecimal(double number)
{
    // A decimal of up to 15 significant digits survives the way into a double and back, so
    // rounding to 15 loses nothing that was meant as a short decimal.
    constexpr int shortDigits = 15;
    // Relative to the number, about two steps of a double. 19.990000000000002 is some 3.6e-15 from
    // 19.99, within its limit of 8e-15, and becomes 19.99. A third is about 3e-16 from its 15
    // digits, over its limit of 1.3e-16, and stays.
    constexpr double closeness = 4e-16;
    char digits[32];
    const char* end = std::to_chars(digits, std::end(digits), number, std::chars_format::general, shortDigits).ptr;
    double rounded = number;
    std::from_chars(digits, end, rounded);
    // For infinity and NaN the difference is NaN, the comparison fails and the number comes back
    // unchanged.
    return std::abs(rounded - number) <= std::abs(number) * closeness ? rounded : number;
}

Variant converted(const VARIANT& variant, VARTYPE type)
{
    Variant copy(variant);
    if (FAILED(copy.changeType(type)))
        throw EngineError{E_INVALIDARG, L"A value is not of the type that its field or parameter needs."};
    return copy;
}

QECellKind kindOf(QEValueType type)
{
    switch (type) {
    case QEValueType::boolean: return QECellKind::boolean;
    case QEValueType::date: return QECellKind::date;
    case QEValueType::time: return QECellKind::time;
    case QEValueType::dateTime: return QECellKind::dateTime;
    // For numbers this is provisional: Value::from may replace integer by real once it sees the
    // value, but a null keeps it.
    default: return familyOf(type) == Family::number ? QECellKind::integer : QECellKind::text;
    }
}

Variant decimalOf(std::int64_t unscaled, BYTE scale)
{
    DECIMAL decimal{};
    decimal.scale = scale;
    decimal.sign = unscaled < 0 ? DECIMAL_NEG : 0;
    // Negating as unsigned also works for the smallest 64-bit integer, whose positive counterpart
    // no signed one can hold. So -1999 with scale 2 becomes a sign and 1999, which is -19.99.
    decimal.Lo64 = unscaled < 0 ? 0 - static_cast<std::uint64_t>(unscaled) : static_cast<std::uint64_t>(unscaled);
    Variant variant;
    variant.decVal = decimal;
    // The type must be set after decVal: a DECIMAL covers the whole VARIANT, and its first two
    // bytes lie over vt.
    variant.vt = VT_DECIMAL;
    return variant;
}

/// A short decimal travels as one, so that its hundredths come out exact.
Variant realToVariant(double real)
{
    // Hundredths are tried before millionths. 19.99 gives 1999 with scale 2; 0.125 fails there,
    // since 12 / 100 is not 0.125, and gives 125000 with scale 6. A third fails both and goes out
    // as a double.
    constexpr std::pair<BYTE, double> scales[] = {{2, 1e2}, {6, 1e6}};
    for (const auto& [scale, factor] : scales) {
        const double unscaled = std::rint(real * factor);
        // The size test comes first because it keeps the cast to a 64-bit integer in range; NaN
        // fails it too.
        if (std::abs(unscaled) < largestExactInteger && unscaled / factor == real)
            return decimalOf(static_cast<std::int64_t>(unscaled), scale);
    }
    return Variant(real);
}

} // namespace

Family familyOf(QEValueType type)
{
    switch (type) {
    case QEValueType::boolean: return Family::boolean;
    case QEValueType::date:
    case QEValueType::time:
    case QEValueType::dateTime: return Family::moment;
    case QEValueType::blob: return Family::bytes;
    case QEValueType::decimal:
    case QEValueType::int64:
    case QEValueType::uint64: return Family::number;
    // Relies on the order of the enumeration: the types from int8 to currency must stay together.
    // A type that no case covers counts as text.
    default: return type >= QEValueType::int8 && type <= QEValueType::currency ? Family::number : Family::text;
    }
}

std::int32_t lengthOf(QEValueType type, std::uint64_t characters)
{
    switch (type) {
    case QEValueType::int8:
    case QEValueType::uint8: return sizeof(std::int8_t);
    case QEValueType::int16:
    case QEValueType::uint16:
    case QEValueType::boolean: return sizeof(std::int16_t);
    case QEValueType::int32:
    case QEValueType::uint32:
    case QEValueType::date:
    case QEValueType::time: return sizeof(std::int32_t);
    case QEValueType::blob: return -1;
    case QEValueType::string:
        // Room for the closing zero is added, so 10 characters take 22 bytes. The upper limit
        // keeps the result from exceeding qeLongestText; 0 and longer strings get that length
        // itself.
        if (characters > 0 && characters < qeLongestText / sizeof(wchar_t))
            return static_cast<std::int32_t>((characters + 1) * sizeof(wchar_t));
        return qeLongestText;
    default: return familyOf(type) == Family::text ? qeLongestText : sizeof(double);
    }
}

void checkRange(std::int64_t integer, const Column& column)
{
    bool fits = true;
    switch (column.type) {
    // in_range compares the true values without converting signs, so for uint8 both -1 and 300 are
    // refused.
    case QEValueType::int8: fits = std::in_range<std::int8_t>(integer); break;
    case QEValueType::uint8: fits = std::in_range<std::uint8_t>(integer); break;
    case QEValueType::int16: fits = std::in_range<std::int16_t>(integer); break;
    case QEValueType::uint16: fits = std::in_range<std::uint16_t>(integer); break;
    case QEValueType::int32: fits = std::in_range<std::int32_t>(integer); break;
    case QEValueType::uint32: fits = std::in_range<std::uint32_t>(integer); break;
    default: break;
    }
    if (!fits)
        throwUnreadable(column);
}

void throwUnreadable(const Column& column)
{
    throw EngineError{QEResult::failed,
                      L"The field " + inQuotes(column.name) + L" holds a value that is not of its type."};
}

Value Value::ofNumber(double number)
{
    // 3.0 becomes the integer 3, while 2.5 stays real. So do infinity, NaN and whole numbers from
    // the limit up.
    if (std::abs(number) < largestExactInteger && number == std::trunc(number))
        return {.kind = QECellKind::integer, .isNull = false, .integer = static_cast<std::int64_t>(number)};
    return {.kind = QECellKind::real, .isNull = false, .real = number};
}

Value Value::from(const VARIANT& variant, QEValueType type)
{
    const Variant plain(variant);
    Value value{.kind = kindOf(type), .isNull = plain.isEmpty() || plain.isNull()};
    if (value.isNull)
        return value;

    switch (familyOf(type)) {
    case Family::number:
        // A VT_I8 skips the way through double, which would round integers beyond 2 to the power
        // of 53.
        if (plain.type() != VT_I8)
            return ofNumber(nearestShortDecimal(converted(plain, VT_R8).dblVal));
        value.integer = plain.llVal;
        break;
    case Family::boolean: value.integer = converted(plain, VT_BOOL).boolVal != VARIANT_FALSE; break;
    case Family::moment: {
        const QECell moment = momentOfAutomationDate(converted(plain, VT_DATE).date);
        // The half that the type does not use is set to 0; otherwise two equal dates with
        // different times of day would differ in operator==.
        value.day = type == QEValueType::time ? 0 : moment.day;
        value.second = type == QEValueType::date ? 0 : moment.second;
        break;
    }
    // The view points into a temporary, but the assignment copies its characters before the
    // temporary ends.
    default: value.text = bstrView(converted(plain, VT_BSTR).bstrVal); break;
    }
    return value;
}

QECell Value::cell() const
{
    // A null shows as QECellKind::null here; the kind that it keeps is seen only in the Value.
    return {isNull ? QECellKind::null : kind, day, second, 0, integer, real, text, {}};
}

std::wstring textOfUnitBytes(const VARIANT& value)
{
    if (value.vt == VT_BSTR)
        return std::wstring(bstrView(value.bstrVal));
    if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray)
        throw EngineError{E_INVALIDARG, L"The text is not an array of bytes."};
    const SafeArrayData<std::uint8_t> bytes(value.parray);
    const std::span<const std::uint8_t> all = bytes.span();
    // Even an empty text has its closing zero, so fewer bytes than one unit cannot be right.
    if (all.size() < sizeof(wchar_t) || all.size() % sizeof(wchar_t) != 0)
        throw EngineError{E_INVALIDARG, L"The bytes are not a text of UTF-16 units."};
    std::wstring text(all.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), all.data(), all.size());
    // The first zero must also be the last unit: the units "A", "B", 0 give "AB", but "A", 0, "B",
    // 0 are refused.
    if (text.back() != L'\0' || text.find(L'\0') != text.size() - 1)
        throw EngineError{E_INVALIDARG, L"The bytes are not a text that ends in its one zero unit."};
    text.pop_back();
    return text;
}

std::vector<Variant> elementsOf(const VARIANT& variant)
{
    std::vector<Variant> elements;
    SAFEARRAY* array = variantArray(variant);
    // A single value becomes a list of one, so callers can loop without asking which they were
    // given.
    if (!array)
        elements.emplace_back(variant);
    else if (const HRESULT result = readElements(array, elements); FAILED(result))
        throw EngineError{result, L"A list of values cannot be read."};
    return elements;
}

std::wstring shortestText(double number)
{
    char digits[32];
    // Without a precision, to_chars writes the shortest form that reads back as the same double,
    // whatever the locale. That takes at most 24 characters, so the buffer is large enough.
    return {digits, std::to_chars(digits, std::end(digits), number).ptr};
}

std::wstring plainText(const QECell& cell)
{
    switch (cell.kind) {
    case QECellKind::null: return {};
    case QECellKind::boolean:
    case QECellKind::integer: return std::to_wstring(cell.integer);
    case QECellKind::real: return shortestText(cell.real);
    case QECellKind::text: return std::wstring(cell.text);
    case QECellKind::bytes: {
        constexpr wchar_t hexDigits[] = L"0123456789ABCDEF";
        std::wstring text;
        // Two digits for each byte, the high half first: 63 becomes "3F".
        for (const std::byte each : cell.bytes)
            text += {hexDigits[std::to_integer<int>(each) / 16], hexDigits[std::to_integer<int>(each) % 16]};
        return text;
    }
    default: {
        // The views point into `iso`, so it must live until the characters are copied.
        const IsoText iso(cell);
        return {iso.view().begin(), iso.view().end()};
    }
    }
}

Variant toVariant(const QECell& cell)
{
    switch (cell.kind) {
    case QECellKind::null: return Variant::null();
    case QECellKind::boolean: return Variant(cell.integer != 0);
    case QECellKind::integer:
        // An integer beyond int goes out as a decimal of scale 0, which keeps every digit:
        // 3000000000 stays exact.
        return std::in_range<int>(cell.integer) ? Variant(static_cast<int>(cell.integer)) : decimalOf(cell.integer, 0);
    case QECellKind::real: return realToVariant(cell.real);
    case QECellKind::text: return Variant(cell.text);
    case QECellKind::bytes:
        return SafeArray::ofBytes({reinterpret_cast<const std::uint8_t*>(cell.bytes.data()), cell.bytes.size()})
            .toVariant();
    default: return Variant::fromDate(automationDateOf(cell));
    }
}

void assignVariant(VARIANT& target, Variant value)
{
    // Clearing releases what the target held, and detach then hands the content over without
    // another copy. `value` is the function's own, so passing the target's old content is no
    // problem.
    VariantClear(&target);
    target = value.detach();
}

} // namespace zentyr::qe
