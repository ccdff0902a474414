// The first record of each kind of report object in report files, apart from their layouts (ObjectRecords.h), so that
// the table of kinds can name them beside the export modules' codes.
#pragma once

#include <cstdint>

namespace zentyr::ObjectRecordTag {

inline constexpr std::uint16_t field = 159;
inline constexpr std::uint16_t fieldInCrossTab = 161;
inline constexpr std::uint16_t subreport = 163;
inline constexpr std::uint16_t text = 165;
inline constexpr std::uint16_t textInCrossTab = 167;
inline constexpr std::uint16_t line = 170;
inline constexpr std::uint16_t box = 172;
inline constexpr std::uint16_t ole = 175;
inline constexpr std::uint16_t blobField = 177;

// The kinds that other folders define. OLAP grids have had three.
inline constexpr std::uint16_t chart = 180;
inline constexpr std::uint16_t map = 182;
inline constexpr std::uint16_t crossTab = 185;
inline constexpr std::uint16_t olapGrid[] = {187, 351, 353};

} // namespace zentyr::ObjectRecordTag
