// What a change of one link in the links dialog does to the subreport's selection formulas, as Edit Formula
// commands: the link's condition leaves the formula that it was in, and its new one is appended to the formula that
// its new select field belongs in. Only links whose parameter was made for them are written into the formulas.
#pragma once

#include "designer/RDEditFormulaCommand.h"
#include "support/commands/CSCommandGroup.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDPromptingVarLinkObject;
class RDPromptingVarFieldDefinition;

/// Up to two commands, prepared and done, in the order in which they ran: the old formula's, then the new one's. None
/// when nothing changes; none done when one fails. `links` is the subreport object's list, or null for a subreport
/// still to be made.
Status buildLinkFormulaEdits(RDReportDocument& subreport, const RDPromptingVarLinkObject* links,
                             const RDFieldDefinition& mainField, const RDPromptingVarFieldDefinition& parameter,
                             const RDFieldDefinition* selectField,
                             std::vector<std::unique_ptr<RDEditFormulaCommand>>& edits);

/// When a link whose parameter was made for it is deleted: takes its condition (an "=" or "in" comparison of the
/// select field with the parameter) out of the formula, at once and as an Edit Formula command added to `group`.
/// `allRemoved` is false while the formula still refers to the parameter in any other way, so that the parameter must
/// stay; a missing formula, or one without text or that does not parse, refers to nothing.
Status removeLinkConditions(RDReportDocument& subreport, RDFormulaFieldDefinition* formula,
                            const RDPromptingVarFieldDefinition& parameter, const RDFieldDefinition* selectField,
                            CSCommandGroup& group, bool& allRemoved);

} // namespace zentyr
