// The value grid of a chart or a map over the report's groups: the children of the placement's group instance are
// the categories, each with the results of the chart's summaries; with a second condition the children of each
// category are the series, found again by their values across categories. Categories are never merged: two groups of
// one name stay two.
//
//     RETURN_IF_ERROR(fillFromGroups(totaller, definition, recordNumber, names, grid));
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class DSGridValueBase;
class DSTotallerBase;
class RDGroupValueGridDefinition;

/// Fills the grid of the group of the definition's level that holds the record of report order `recordNumber`; a
/// report without that group leaves it empty. A missing summary is Status::notSupported.
Status fillFromGroups(DSTotallerBase& totaller, const RDGroupValueGridDefinition& definition,
                      std::uint32_t recordNumber, DSGridValueBase& target);

} // namespace zentyr
