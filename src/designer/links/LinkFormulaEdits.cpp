/*
 * Keeps a subreport's selection formulas in step with its parameter links. One path strips the
 * condition of a link from a formula and reports whether the parameter is still used there; it
 * adds a prepared command to the caller's group and sets the new text directly. The other path,
 * for a link that is set, changed or dropped, executes each edit as it is built, so a later step
 * works on formulas already changed, and undoes them all if one fails. Both go through
 * RDEditFormulaCommand.
 */
#include "designer/links/LinkFormulaEdits.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "parameters/links/LinkSelectionFormula.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "formula/syntax/TreeWalk.h"
#include "records/selection/SelectionFormulaEdit.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

// Prepares and executes one edit and appends it to `edits` only on success. A failed edit is
// therefore never in the list, and the caller's rollback does not undo it a second time.
Status addEdit(RDReportDocument& subreport, RDFormulaFieldDefinition& formula, std::wstring text, FormulaSyntax syntax,
               std::vector<std::unique_ptr<RDEditFormulaCommand>>& edits)
{
    auto edit = std::make_unique<RDEditFormulaCommand>(subreport, formula, std::move(text), syntax);
    RETURN_IF_ERROR(edit->prepare());
    // A text that does not compile is set all the same: a failed edit is taken back before it goes.
    if (const Status status = edit->execute(); failed(status)) {
        ignoreStatus(edit->undo());
        return status;
    }
    edits.push_back(std::move(edit));
    return Status::ok;
}

// Compares fields by identity, not by name, so the node must refer to this very definition object.
bool mentions(const FLParseNode* node, const RDFieldDefinition& field)
{
    return anyNode(node,
                   [&](const FLParseNode& each) { return each.kind == NodeKind::field && each.field.get() == &field; });
}

} // namespace

Status removeLinkConditions(RDReportDocument& subreport, RDFormulaFieldDefinition* formula,
                            const RDPromptingVarFieldDefinition& parameter, const RDFieldDefinition* selectField,
                            CSCommandGroup& group, bool& allRemoved)
{
    allRemoved = true;
    NodePtr tree;
    if (!formula || formula->getText().empty() || !parseSelectionFormula(*formula, tree)) {
        // A formula that cannot be parsed is not an error for the caller, so the error that
        // parsing may have left must not outlive the ok status.
        clearCurrentError();
        return Status::ok;
    }
    std::vector<const FLParseNode*> terms;
    std::wstring kept;
    if (!collectLinkTerms(*formula, *tree, terms, kept)) {
        // Statements that the conditions cannot be told apart in: the parameter stays in use if they name it.
        allRemoved = !mentions(tree.get(), parameter);
        return Status::ok;
    }
    // Statements in front of the result are kept; one that names the parameter keeps it in use.
    if (formula->getSyntax() != FormulaSyntax::dedudOvovoz) {
        const FLParseNode& result = resultExpression(*tree);
        // The statements form a chain: `first` holds a statement and `second` the rest, down to
        // the result expression. With two statements in front of the result the loop checks two
        // nodes and stops; the result itself is judged by its terms below.
        for (const FLParseNode* node = tree.get(); node != &result; node = node->second.get()) {
            if (mentions(node->first.get(), parameter))
                allRemoved = false;
        }
    }
    std::size_t conditions = 0;
    for (const FLParseNode* term : terms) {
        // Without a select field no term counts as a link condition, so any mention keeps the
        // parameter in use. It also means `conditions` stays 0 and the dereference of
        // `selectField` further down is not reached.
        if (selectField && isLinkCondition(*term, parameter, *selectField, LinkComparison::equalOrIn))
            ++conditions;
        else if (mentions(term, parameter))
            allRemoved = false;
    }
    // With several matching conditions none is taken out, so the parameter stays in use.
    if (conditions > 1)
        allRemoved = false;
    // Exactly one condition is removed, even if another term still names the parameter. For the
    // terms "a = p" and "b > p", with a as the select field, the first goes and `allRemoved` is
    // false because of the second.
    if (conditions != 1)
        return Status::ok;

    std::optional<std::wstring> without =
        withoutLinkCondition(*formula, parameter, *selectField, LinkComparison::equalOrIn);
    if (!without) {
        allRemoved = false;
        return Status::ok;
    }
    const FormulaSyntax syntax = formula->getSyntax();
    // The command gets its own copy of the text, since the original is moved into the report
    // afterwards. It is prepared but not executed here.
    auto edit = std::make_unique<RDEditFormulaCommand>(subreport, *formula, *without, syntax);
    RETURN_IF_ERROR(edit->prepare());
    group.add(std::move(edit));
    // The dialog reads the formulas again as they are now, and gives them back their texts afterwards.
    subreport.getReportDefinition()->setFormulaText(*formula, std::move(*without), syntax);
    return Status::ok;
}

namespace {

// Without a select field the old condition is only taken out; with one, the old condition is
// removed and the new one added. Edits that succeeded before a failure stay in `edits`, executed,
// for buildLinkFormulaEdits to undo.
Status makeLinkFormulaEdits(RDReportDocument& subreport, const RDPromptingVarLinkObject* links,
                            const RDFieldDefinition& mainField, const RDPromptingVarFieldDefinition& parameter,
                            const RDFieldDefinition* selectField,
                            std::vector<std::unique_ptr<RDEditFormulaCommand>>& edits)
{
    RDReportDefinition* report = subreport.getReportDefinition();
    if (!report)
        return Status::notSupported;
    const RDPromptingVarLinkItem* existing = links ? links->findByParameter(parameter) : nullptr;
    const RDFieldDefinition* oldSelect = existing ? existing->getSelectField() : nullptr;

    if (!selectField) {
        // There is something to remove only if the parameter is already linked to this same main
        // field and that link had a select field.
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
    // The text that the new condition is added to; it differs from the formula's own text once an
    // old condition has been cut from it below.
    std::wstring working = target->getText();
    if (oldSelect) {
        RDFormulaFieldDefinition* oldTarget = selectionFormulaFor(*report, *oldSelect);
        if (oldTarget) {
            std::optional<std::wstring> without =
                withoutLinkCondition(*oldTarget, parameter, *oldSelect, LinkComparison::equal);
            // When the old and new conditions belong to different formulas, say record and group
            // selection, the old one needs an edit of its own. In the same formula the shortened
            // text is passed on instead, so removal and addition become a single edit.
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

} // namespace

Status buildLinkFormulaEdits(RDReportDocument& subreport, const RDPromptingVarLinkObject* links,
                             const RDFieldDefinition& mainField, const RDPromptingVarFieldDefinition& parameter,
                             const RDFieldDefinition* selectField,
                             std::vector<std::unique_ptr<RDEditFormulaCommand>>& edits)
{
    // Emptied first, so that the rollback below touches only edits made by this call.
    edits.clear();
    const Status status = makeLinkFormulaEdits(subreport, links, mainField, parameter, selectField, edits);
    if (failed(status)) {
        // Whole or not at all: the old formula's edit is taken back when the new one's fails.
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
            ignoreStatus((*edit)->undo());
        edits.clear();
    }
    // On ok the edits have already been executed and the caller owns them; the list may be empty
    // when there was nothing to change.
    return status;
}

} // namespace zentyr
