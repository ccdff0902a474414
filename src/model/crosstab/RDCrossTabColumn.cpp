/*
 * Defines the column group's two constructors, which add nothing to the group template's work.
 */
#include "model/crosstab/RDCrossTabColumn.h"

namespace zentyr {

RDCrossTabColumn::RDCrossTabColumn() = default;

RDCrossTabColumn::RDCrossTabColumn(RDGridObjectDefinition* definition, std::uint8_t position)
    : CrossTabGroup(definition, position)
{}

} // namespace zentyr
