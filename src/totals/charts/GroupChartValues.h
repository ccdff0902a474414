// The value grid of a chart or a map over the report's groups: the children of the placement's group instance are
// the categories, each with the results of the chart's summaries; with a second condition the children of each
// category are the series, found again by their values across categories. Categories are never merged: two groups of
// one name stay two. A chart of the details grouped by its own conditions is filled the same way from a totalling of
// its own.
//
//     RETURN_IF_ERROR(fillFromGroups(totaller, definition, recordNumber, names, grid));
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class DSGridValueBase;
class DSTotallerBase;
class RDDetailValueGridDefinition;
class RDGroupValueGridDefinition;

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
