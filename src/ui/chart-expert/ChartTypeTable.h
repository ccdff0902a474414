// The kinds of chart that the expert offers, in the order of their codes: each one's name and the descriptions of its
// subtypes, which are the kind's code times ten plus their place.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <span>

namespace zentyr::ui {

inline constexpr std::int32_t offeredChartKinds = 15;
inline constexpr std::size_t mostChartSubtypes = 6;

struct OfferedChartKind
{
    StringId name;
    std::span<const StringId> subtypes;
};

/// The kind of a code from 0 to 14; null for another code.
const OfferedChartKind* offeredChartKind(std::int32_t kind);

/// The number of subtypes of a kind; 0 for a code that is not offered.
inline int chartSubtypeCount(std::int32_t kind)
{
    const OfferedChartKind* offered = offeredChartKind(kind);
    return offered ? static_cast<int>(offered->subtypes.size()) : 0;
}

} // namespace zentyr::ui
