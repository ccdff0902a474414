// The object format record (4102) of a field object of a report of version 4 and earlier: 80 bytes, or 64 in older
// files, which are widened to the 80-byte edition as they are read. The offsets of the 80-byte edition:
//
//     0 left in the line, twips   2 width   4 suppress if duplicated   6 suppress   8 horizontal alignment
//     10 use the value type's default format   12, 14, 16, 18 (16-bit), 20 (8-bit) number format settings
//     21 number style code   23, 27 number format settings   29, 31 currency symbol placement
//     33 thousands separator   34 decimal separator   35 currency symbol (8-bit text)
//     40 common format setting   42, 44, 46, 48 date format settings   50, 56 date separators (8-bit texts)
//     66, 68, 70, 72, 74 boolean format   76 string lines (0 default, 1 one line, 2 can grow)   78 string setting
#pragma once

#include "document/FileVersion.h"
#include "support/Status.h"

#include <array>
#include <cstdint>

namespace zentyr {

class CSTLVFile;

inline constexpr std::uint16_t legacyObjectFormatTag = 0x1006;
using LegacyObjectFormat = std::array<std::uint8_t, 80>;

/// Reads either edition as the 80-byte one; another length is "Invalid TLV record.".
Status readLegacyObjectFormat(CSTLVFile& file, FileVersion version, LegacyObjectFormat& format);

/// The style code at 21 as the number format receives it.
std::uint16_t convertLegacyNumberStyle(std::uint16_t code);

} // namespace zentyr
