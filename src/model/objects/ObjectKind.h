// The codes by which stored forms tell the kinds of report object apart. ObjectKinds.h gives each kind its row.
#pragma once

#include <cstdint>

namespace zentyr {

/// As the clipboard's descriptor has it.
enum class ObjectKind : std::uint16_t {
    none = 0,
    plain = 1, ///< Also a picture, grid or analysis object of no more particular kind.
    subreport = 2,
    olapGrid = 3,
    chart = 4,
    map = 5,
    box = 6,
    line = 7,
    field = 8,
    blobField = 9,
    ole = 10,
    fieldInCrossTab = 11,
    text = 12,
    textInCrossTab = 13,
    crossTab = 14,
    olapGridSectionHeading = 15,
    fieldHeading = 16,
};

/// The document's counters that number generated names: what an object's getNameKey gives.
namespace ObjectNameKey {
inline constexpr std::uint16_t blobField = 1;
inline constexpr std::uint16_t text = 2;
inline constexpr std::uint16_t line = 3;
inline constexpr std::uint16_t box = 4;
inline constexpr std::uint16_t subreport = 5;
inline constexpr std::uint16_t ole = 6;
inline constexpr std::uint16_t chart = 7;
inline constexpr std::uint16_t crossTab = 8;
inline constexpr std::uint16_t map = 9;
inline constexpr std::uint16_t olapGrid = 10;
} // namespace ObjectNameKey

} // namespace zentyr
