// The report kind layout of a report of version 4 and earlier (record 4131, five 16-bit values, then optionally
// record 4135 with two 8-bit texts one after the other), read as the report definition's kind layout takes it.
#pragma once

#include "support/Status.h"

#include <array>
#include <cstdint>
#include <string>

namespace zentyr {

class CSTLVFile;

inline constexpr std::uint16_t legacyKindLayoutTag = 0x1023;
inline constexpr std::uint16_t legacyKindTextsTag = 0x1027;

struct LegacyReportKindLayout
{
    enum class ReportKind : std::uint16_t { withLayout = 1, plain = 2 };

    std::array<std::uint16_t, 5> numbers{};
    std::wstring firstText;
    std::wstring secondText;
    ReportKind kind = ReportKind::plain;
};

/// Reads record 4131, which must stand next, and the texts after it; "Invalid TLV record." for fewer than ten
/// bytes. The end of the file after it is no error.
Status readLegacyReportKindLayout(CSTLVFile& file, LegacyReportKindLayout& layout);

} // namespace zentyr
