/*
 * Hands the construction of a row group on to CrossTabGroup and adds no state.
 */
#include "model/crosstab/RDCrossTabRow.h"

namespace zentyr {

RDCrossTabRow::RDCrossTabRow() = default;

RDCrossTabRow::RDCrossTabRow(RDGridObjectDefinition* definition, std::uint8_t position)
    : CrossTabGroup(definition, position)
{}

} // namespace zentyr
