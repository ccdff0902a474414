// The value grid of a chart or a map with one category for each record under its placement: the record's value of the
// label field names the category (its number from 0 without one), and each summary's summarized field gives the value
// of its series. A group of more records than a heading index counts shows its first 65535.
//
//     RETURN_IF_ERROR(fillFromRecords(totaller, definition, recordNumber, grid));
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class DSGridValueBase;
class DSTotallerBase;
class RDDetailValueGridDefinition;

/// Fills the grid from the records of the group of the definition's level that holds the record of report order
/// `recordNumber`. A summary without a summarized field is Status::notSupported.
Status fillFromRecords(DSTotallerBase& totaller, const RDDetailValueGridDefinition& definition,
                       std::uint32_t recordNumber, DSGridValueBase& target);

} // namespace zentyr
