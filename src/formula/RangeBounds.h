// Which ends a range of values has, and which of them belong to it.
#pragma once

#include <cstdint>

namespace zentyr {

/// The flag byte of a range, as parse trees, code, values, parameters and saved data all hold it.
enum class RangeBounds : std::uint8_t {
    bothExcluded = 0, ///< a _to_ b
    includesUpper = 1,
    includesLower = 2,
    noUpper = 4,
    noLower = 8,

    bothIncluded = includesLower | includesUpper, ///< a to b
    upTo = noLower | bothIncluded,
    upToExcluded = noLower | includesLower,
    upFrom = noUpper | bothIncluded,
    upFromExcluded = noUpper | includesUpper,
};

constexpr RangeBounds operator|(RangeBounds a, RangeBounds b)
{
    return static_cast<RangeBounds>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr RangeBounds operator&(RangeBounds a, RangeBounds b)
{
    return static_cast<RangeBounds>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}

constexpr RangeBounds operator^(RangeBounds a, RangeBounds b)
{
    return static_cast<RangeBounds>(static_cast<std::uint8_t>(a) ^ static_cast<std::uint8_t>(b));
}

constexpr bool hasLowerBound(RangeBounds bounds)
{
    return (bounds & RangeBounds::noLower) != RangeBounds::noLower;
}

constexpr bool hasUpperBound(RangeBounds bounds)
{
    return (bounds & RangeBounds::noUpper) != RangeBounds::noUpper;
}

/// The range has a lower bound, and that value belongs to it.
constexpr bool includesLowerBound(RangeBounds bounds)
{
    return (bounds & (RangeBounds::noLower | RangeBounds::includesLower)) == RangeBounds::includesLower;
}

/// The range has an upper bound, and that value belongs to it.
constexpr bool includesUpperBound(RangeBounds bounds)
{
    return (bounds & (RangeBounds::noUpper | RangeBounds::includesUpper)) == RangeBounds::includesUpper;
}

/// A range made of two null values. It contains null and nothing else.
constexpr bool isUnbounded(RangeBounds bounds)
{
    return !hasLowerBound(bounds) && !hasUpperBound(bounds);
}

/// The flags of a range with both bounds after its ends have changed places.
constexpr RangeBounds withEndsSwapped(RangeBounds bounds)
{
    const bool differ = includesLowerBound(bounds) != includesUpperBound(bounds);
    return differ ? bounds ^ RangeBounds::bothIncluded : bounds;
}

} // namespace zentyr
