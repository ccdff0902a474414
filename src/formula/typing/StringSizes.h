// The most room that the result of a string function can need, given what is known of its arguments.
//
// Sizes are in bytes, with the terminator. Longer results are cut, so an estimate must never be too small.
#pragma once

#include "formula/syntax/FLParseNode.h"

#include <cstdint>
#include <optional>
#include <span>

namespace zentyr {

inline constexpr std::uint32_t emptyStringSize = stringSizeOf(0);
inline constexpr std::uint32_t unboundedStringSize = maxStringBytes;

using ArgumentNodes = std::span<const FLParseNode* const>;

/// The size of two strings joined.
std::uint32_t joinedSize(std::uint32_t a, std::uint32_t b);

std::uint32_t largestSize(ArgumentNodes nodes);

/// Of a value as text; the further arguments are those of ToText.
std::uint32_t textSize(ArgumentNodes arguments);

std::uint32_t subscriptSize(const FLParseNode& base, const FLParseNode& index);

/// None for a custom function, and for one that yields no strings.
std::optional<std::uint32_t> functionResultSize(const FLParseNode& call);

} // namespace zentyr
