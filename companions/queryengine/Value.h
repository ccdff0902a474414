// Column describes a field and Value owns one value; the functions beside them convert values to and from automation's.
#pragma once

#include "framework/Variant.h"
#include "interfaces/QueryEngineTypes.h"

#include <string>
#include <vector>

namespace zentyr::qe {

/// Types whose values compare with each other.
enum class Family { number, boolean, moment, text, bytes };

Family familyOf(QEValueType type);

/// The length in bytes of a field of this type; `characters` counts for strings, where 0 means no limit.
std::int32_t lengthOf(QEValueType type, std::uint64_t characters = 0);

struct Column
{
    std::wstring name = {};
    QEValueType type = QEValueType::unknown;
    std::int32_t length = 0;
    std::wstring description = {};

    /// False for a type whose values the server compares otherwise than as they arrive here, such as a 32-bit real.
    bool serverCompares = true;

    Family family() const { return familyOf(type); }
    bool isLong() const { return type == QEValueType::memo || type == QEValueType::blob; }
};

/// Throws if the integer does not fit the column's type.
void checkRange(std::int64_t integer, const Column& column);

[[noreturn]] void throwUnreadable(const Column& column);

/// A null keeps its kind, because servers want to know a parameter's type.
struct Value
{
    QECellKind kind = QECellKind::text;
    bool isNull = true;
    std::int64_t integer = 0;
    double real = 0;
    std::int32_t day = 0;
    std::int32_t second = 0;
    std::wstring text = {};
    /// Bound, but never written out.
    bool isSecret = false;

    static Value ofText(std::wstring text) { return {.isNull = false, .text = std::move(text)}; }
    static Value ofNumber(double number);

    /// Converts by automation's rules, and throws if that fails. An empty variant gives a null.
    static Value from(const VARIANT& variant, QEValueType type);

    /// Valid while this value stays as it is.
    QECell cell() const;

    bool operator==(const Value&) const = default;
};

/// The text whose UTF-16 units, followed by one zero unit, an array of VT_UI1 holds; a VT_BSTR is taken as it is.
/// Anything else throws E_INVALIDARG, as do bytes of an odd number, without their zero or with another zero.
std::wstring textOfUnitBytes(const VARIANT& value);

/// The elements of an array, or else the one value.
std::vector<Variant> elementsOf(const VARIANT& variant);

/// The fewest digits that give the number back.
std::wstring shortestText(double number);

/// A cell in plain text, with dates in ISO form and bytes in hexadecimal.
std::wstring plainText(const QECell& cell);

Variant toVariant(const QECell& cell);

/// Replaces the initialised `target` by `value`.
void assignVariant(VARIANT& target, Variant value);

} // namespace zentyr::qe
