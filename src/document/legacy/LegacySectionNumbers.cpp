/*
 * Turns a legacy section number into the part of the report it stands for, by working out where
 * details, the last group footer and the page footer fall and comparing the number with them.
 */
#include "document/legacy/LegacySectionNumbers.h"

namespace zentyr {

LegacySectionPlace placeOfLegacySection(const LegacyReportHeader& header, std::uint16_t number)
{
    using Kind = LegacySectionPlace::Kind;
    const std::int32_t groups = header.groupCount;
    const std::int32_t sections = header.sectionCount;
    const std::int32_t at = number;
    // Without a report header everything moves up by one, and the page footer closes the count.
    const std::int32_t first = header.hasReportHeader() ? 1 : 0;
    const std::int32_t details = groups + 1 + first;
    const std::int32_t lastFooter = 2 * groups + 1 + first;
    // The section count leaves out the group sections. With a report header, 2 groups and 6
    // sections, details is 4, lastFooter 6, pageFooter 8 and the summary 9.
    const std::int32_t pageFooter = sections + 2 * groups - 2 + (1 - first);

    if (first == 1 && at == 0)
        return {Kind::reportHeader};
    if (at == first)
        return {Kind::pageHeader};
    if (at > first && at < details)
        return {Kind::groupHeader, static_cast<std::uint16_t>(at - first - 1)};
    if (at == details)
        return {Kind::details};
    if (at > details && at <= lastFooter)
        return {Kind::groupFooter, static_cast<std::uint16_t>(lastFooter - at)};
    // Tested before the grand totals, so the page footer wins where both numbers coincide, as with
    // a report header and 5 sections.
    if (at == pageFooter)
        return {Kind::pageFooter};
    if (at == lastFooter + 1)
        return {Kind::grandTotals};
    if (first == 1 && at == pageFooter + 1)
        return {Kind::summary};
    return {};
}

} // namespace zentyr
