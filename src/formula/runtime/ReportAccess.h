// What the function library asks of field definitions. The evaluator's own dealings with them are in the same source
// file, so that nothing else of the run time depends on the report model.
#pragma once

namespace zentyr {

class RDFieldDefinition;

/// Whether the field is the heading of a grid's row or column, which stands for the value that its group is on.
bool namesGridRowOrColumn(const RDFieldDefinition& field);

} // namespace zentyr
