// What the compiler asks of the fields that are computed from others, or stand for a fact of the report.
#pragma once

namespace zentyr {

class RDFieldDefinition;
class RDFormulaFieldDefinitionBase;

/// Of a summary or a running total; null when it has lost its field.
const RDFieldDefinition* summarizedFieldOf(const RDFieldDefinition& total);

/// Whether a running total or a group name is computed with the help of the formula.
bool isComputedWith(const RDFieldDefinition& field, const RDFormulaFieldDefinitionBase* formula);

bool isTotalPageCount(const RDFieldDefinition& field);

/// The field whose values an object shows when it shows `field`. That is `field` itself, except that the heading of a
/// cross-tab's row or column shows the field that it groups on; null when that group is gone.
const RDFieldDefinition* fieldShownBy(const RDFieldDefinition& field);

} // namespace zentyr
