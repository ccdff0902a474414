// The value grid of a chart or a map over the report's groups: the children of the placement's group instance are
// the categories, each with the results of the chart's summaries; with a second condition the children of each
// category are the series, found again by their values across categories. Categories are never merged: two groups of
// one name stay two. A chart of the details grouped by its own conditions is filled the same way from a totalling of
// its own.
//
//     RETURN_IF_ERROR(fillFromGroups(totaller, definition, recordNumber, names, grid));
#pragma once

#include "support/Status.h"
#include "totals/totallers/DSGroupAccessor.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zentyr {

class DSGridValueBase;
class DSTotallerBase;
class RDDetailValueGridDefinition;
class RDGroupValueGridDefinition;

/// How many levels below the placement's group the groups of a chart's first condition lie, and those of its second
/// below them: the report's groups on the conditions' fields, which need not be the next ones inside.
using GroupChartDepths = std::array<std::uint16_t, 2>;
GroupChartDepths groupChartDepths(const RDGroupValueGridDefinition& definition);

/// The group `index` of those `depth` levels below `group`, counted as a chart counts its categories; null past the
/// last.
Status descendantAt(DSGroupAccessor& group, std::uint16_t depth, std::uint32_t index, GroupAccessorPtr& found);
/// The first group `depth` levels below `group` whose value's text, right-trimmed of blanks, is `text`; null when none.
Status findDescendantByValue(DSGroupAccessor& group, std::uint16_t depth, std::wstring_view text,
                             GroupAccessorPtr& found);

/// Fills the grid of the group of the definition's level that holds the record of report order `recordNumber`; a
/// report without that group leaves it empty. A missing summary is Status::notSupported.
Status fillFromGroups(DSTotallerBase& totaller, const RDGroupValueGridDefinition& definition,
                      std::uint32_t recordNumber, DSGridValueBase& target);

/// Fills the grid of a chart or a map of the details grouped by its own conditions: the records of the placement's
/// group instance that holds the record are totalled once more by those conditions alone, and their groups give the
/// categories and series as the report's groups do.
Status fillFromOwnConditions(DSTotallerBase& totaller, const RDDetailValueGridDefinition& definition,
                             std::uint32_t recordNumber, DSGridValueBase& target);

} // namespace zentyr
