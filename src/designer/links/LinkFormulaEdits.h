// What a change of one link in the links dialog does to the subreport's selection formulas, as Edit Formula
// commands: the link's condition leaves the formula that it was in, and its new one is appended to the formula that
// its new select field belongs in. Only links whose parameter was made for them are written into the formulas.
#pragma once

#include "designer/RDEditFormulaCommand.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDPromptingVarLinkObject;
class RDPromptingVarFieldDefinition;

/// Up to two prepared commands, in the order in which they are to run: the old formula's, then the new one's. None when
/// nothing changes. `links` is the subreport object's list, or null for a subreport still to be made.
Status buildLinkFormulaEdits(RDReportDocument& subreport, const RDPromptingVarLinkObject* links,
                             const RDFieldDefinition& mainField, const RDPromptingVarFieldDefinition& parameter,
                             const RDFieldDefinition* selectField,
                             std::vector<std::unique_ptr<RDEditFormulaCommand>>& edits);

} // namespace zentyr
