// The formulas that a chart of the records reads of each record and that the records do not keep: those evaluated
// while printing, which the chart evaluates itself as it reads each record.
#pragma once

#include <span>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDFormulaFieldDefinitionBase;
class RDValueGridDefinitionBase;
class DSGridValueBase;

/// The formulas evaluated while printing among `fields` and what they are computed from, each once and after the
/// formulas of the same report that it refers to: the order in which to evaluate them for a record.
void collectFormulaFields(std::vector<RDFormulaFieldDefinitionBase*>& list, std::span<RDFieldDefinition* const> fields);

/// Those of the fields that the definition reads of each record, and that the highlighting items of the grid's chart
/// compare.
std::vector<RDFormulaFieldDefinitionBase*> formulasOfRecords(const RDValueGridDefinitionBase& definition,
                                                             const DSGridValueBase& grid);

} // namespace zentyr
