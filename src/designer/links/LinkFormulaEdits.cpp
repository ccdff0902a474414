#include "designer/links/LinkFormulaEdits.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "parameters/links/LinkSelectionFormula.h"
#include "parameters/links/RDPromptingVarLinkObject.h"

namespace zentyr {
namespace {

Status addEdit(RDReportDocument& subreport, RDFormulaFieldDefinition& formula, std::wstring text, FormulaSyntax syntax,
               std::vector<std::unique_ptr<RDEditFormulaCommand>>& edits)
{
    auto edit = std::make_unique<RDEditFormulaCommand>(subreport, formula, std::move(text), syntax);
    RETURN_IF_ERROR(edit->prepare());
    edits.push_back(std::move(edit));
    return Status::ok;
}

} // namespace

Status buildLinkFormulaEdits(RDReportDocument& subreport, const RDPromptingVarLinkObject* links,
                             const RDFieldDefinition& mainField, const RDPromptingVarFieldDefinition& parameter,
                             const RDFieldDefinition* selectField,
                             std::vector<std::unique_ptr<RDEditFormulaCommand>>& edits)
{
    edits.clear();
    RDReportDefinition* report = subreport.getReportDefinition();
    if (!report)
        return Status::notSupported;
    const RDPromptingVarLinkItem* existing = links ? links->findByParameter(parameter) : nullptr;
    const RDFieldDefinition* oldSelect = existing ? existing->getSelectField() : nullptr;

    if (!selectField) {
        if (!existing || existing->getMainField() != &mainField || !oldSelect)
            return Status::ok;
        RDFormulaFieldDefinition* changed = nullptr;
        std::wstring text;
        for (RDFormulaFieldDefinition* formula : {report->getRecordSelection(), report->getGroupSelection()}) {
            if (!formula)
                continue;
            if (std::optional<std::wstring> without =
                    withoutLinkCondition(*formula, parameter, *oldSelect, LinkComparison::equal)) {
                changed = formula;
                text = std::move(*without);
            }
        }
        return changed ? addEdit(subreport, *changed, std::move(text), changed->getSyntax(), edits) : Status::ok;
    }

    RDFormulaFieldDefinition* target = selectionFormulaFor(*report, *selectField);
    if (!target)
        return Status::notSupported;
    std::wstring working = target->getText();
    if (oldSelect) {
        RDFormulaFieldDefinition* oldTarget = selectionFormulaFor(*report, *oldSelect);
        if (oldTarget) {
            std::optional<std::wstring> without =
                withoutLinkCondition(*oldTarget, parameter, *oldSelect, LinkComparison::equal);
            if (oldTarget != target) {
                if (without)
                    RETURN_IF_ERROR(addEdit(subreport, *oldTarget, std::move(*without), oldTarget->getSyntax(), edits));
            } else if (without) {
                working = std::move(*without);
            }
        }
    }
    FormulaSyntax syntax = FormulaSyntax::zentyrScript;
    std::wstring text = withLinkCondition(*target, working, *selectField, parameter, syntax);
    return addEdit(subreport, *target, std::move(text), syntax, edits);
}

} // namespace zentyr
