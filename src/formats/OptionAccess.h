// Reaches one option of a format without knowing the format's class, so that options can be the rows of tables: those
// of the formats themselves (FormatTable.h), of the registry's defaults and of the automation properties.
//
//     option<&Numeric::suppressIfZero>                              // a public member
//     option<&Numeric::decimalPlaces, &Numeric::setDecimalPlaces>   // one that others depend on, and so has a setter
//     negatedOption<&ObjectFormat::visible>                         // a flag seen as its opposite
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace zentyr {

class RDFormatOptionsBase;

/// Follows from the member's C++ type, and decides how the option is stored and what its formula must yield.
enum class OptionType {
    flag,         ///< bool: a word
    choice,       ///< an enum: a compact integer in records, 16 bits in archives
    word,         ///< a 16-bit integer
    signedLong,   ///< 32 bits
    unsignedLong, ///< 32 bits; colours are these
    compactLong,  ///< see `compactOption`: compact in records, 32 bits in archives
    text,
};

/// The value of an option of any type: a text, or else a number. The text is only lent.
struct OptionValue
{
    double number = 0;
    std::wstring_view text = {};

    bool operator==(const OptionValue&) const = default;
};

/// The format given to these functions must be of the class that the option belongs to.
struct OptionAccess
{
    OptionType type = OptionType::flag;
    OptionValue (*get)(const RDFormatOptionsBase& format) = nullptr;
    /// Changes this option alone, as loading does.
    void (*assign)(RDFormatOptionsBase& format, OptionValue value) = nullptr;
    /// Goes through the option's setter, if it has one.
    void (*set)(RDFormatOptionsBase& format, OptionValue value) = nullptr;

    constexpr explicit operator bool() const { return get != nullptr; }
};

template <class Value>
constexpr OptionType optionTypeOf()
{
    if constexpr (std::same_as<Value, std::wstring>)
        return OptionType::text;
    else if constexpr (std::same_as<Value, bool>)
        return OptionType::flag;
    else if constexpr (std::is_enum_v<Value>)
        return OptionType::choice;
    else if constexpr (sizeof(Value) == sizeof(std::uint16_t))
        return OptionType::word;
    else
        return std::is_signed_v<Value> ? OptionType::signedLong : OptionType::unsignedLong;
}

template <class Value>
OptionValue toOptionValue(const Value& value)
{
    if constexpr (std::same_as<Value, std::wstring>)
        return {.text = value};
    else if constexpr (std::is_arithmetic_v<Value>)
        return {.number = static_cast<double>(value)};
    else
        return {.number = static_cast<double>(static_cast<std::int64_t>(value))};
}

/// An integer drops the number's fraction, and keeps its low bits.
template <class Value>
Value fromOptionValue(OptionValue value)
{
    if constexpr (std::same_as<Value, std::wstring>) {
        return std::wstring(value.text);
    } else if constexpr (std::floating_point<Value>) {
        return value.number;
    } else {
        constexpr double lowest = std::numeric_limits<std::int32_t>::min();
        constexpr double highest = std::numeric_limits<std::uint32_t>::max();
        const double bounded = value.number >= lowest ? std::min(value.number, highest) : lowest;
        return static_cast<Value>(static_cast<std::int64_t>(bounded));
    }
}

namespace detail {

template <auto member>
struct OptionMember;

template <class Format, class Value, Value Format::* member>
struct OptionMember<member>
{
    static constexpr OptionType type = optionTypeOf<Value>();

    static OptionValue get(const RDFormatOptionsBase& format)
    {
        return toOptionValue(static_cast<const Format&>(format).*member);
    }

    template <auto setter = nullptr>
    static void set(RDFormatOptionsBase& format, OptionValue value)
    {
        if constexpr (!std::is_null_pointer_v<decltype(setter)>)
            (static_cast<Format&>(format).*setter)(fromOptionValue<Value>(value));
        else if constexpr (type == OptionType::text)
            static_cast<Format&>(format).*member = value.text;
        else
            static_cast<Format&>(format).*member = fromOptionValue<Value>(value);
    }

    static OptionValue getNegated(const RDFormatOptionsBase& format) { return toOptionValue(get(format).number == 0); }
    static void setNegated(RDFormatOptionsBase& format, OptionValue value)
    {
        set(format, toOptionValue(value.number == 0));
    }
};

} // namespace detail

template <auto member, auto setter = nullptr, class Member = detail::OptionMember<member>>
inline constexpr OptionAccess option{Member::type, Member::get, Member::template set<>, Member::template set<setter>};

template <auto member, class Member = detail::OptionMember<member>>
inline constexpr OptionAccess compactOption{OptionType::compactLong, Member::get, Member::template set<>,
                                            Member::template set<>};

template <auto member, class Member = detail::OptionMember<member>>
inline constexpr OptionAccess negatedOption{OptionType::flag, Member::getNegated, Member::setNegated,
                                            Member::setNegated};

} // namespace zentyr
