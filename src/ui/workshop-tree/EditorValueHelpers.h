// Two small value helpers of the editors: whole points from twips, as the editor font's options show them, and
// whether two records of six words differ, as the format editor compares its saved state.
#pragma once

#include <array>
#include <cstdint>

namespace zentyr::ui {

inline constexpr std::int32_t twipsPerPoint = 20;

/// Rounds half a point up, and truncates toward zero: 230 twips give 12 points, 229 give 11, -25 give 0.
constexpr std::int32_t twipsToPoints(const std::int32_t& twips)
{
    return (twips + twipsPerPoint / 2) / twipsPerPoint;
}

using SixWordRecord = std::array<std::uint32_t, 6>;

constexpr bool sixWordRecordsDiffer(const SixWordRecord& a, const SixWordRecord& b)
{
    return a != b;
}

} // namespace zentyr::ui
