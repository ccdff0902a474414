// Legacy records name a section by a number counted over the report from top to bottom: report header, page header,
// the group headers from the outermost, details, the group footers from the innermost, the report footer with the
// grand totals, the page footer and the summary after it. Files older than 4.0, or with fewer than five section
// records, have no report header and no summary, and count from the page header.
#pragma once

#include "document/legacy/LegacyReportHeader.h"

#include <cstdint>

namespace zentyr {

struct LegacySectionPlace
{
    enum class Kind : std::uint8_t {
        none,
        reportHeader,
        pageHeader,
        groupHeader,
        details,
        groupFooter,
        grandTotals,
        pageFooter,
        summary,
    };

    Kind kind = Kind::none;
    /// Of a group header or footer, from 0 for the outermost.
    std::uint16_t group = 0;

    bool operator==(const LegacySectionPlace&) const = default;
};

/// The place of a legacy section number in a report of the header's group count, section count and version.
LegacySectionPlace placeOfLegacySection(const LegacyReportHeader& header, std::uint16_t number);

} // namespace zentyr
