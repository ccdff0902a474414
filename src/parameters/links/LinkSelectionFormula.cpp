/*
 * Writes, finds and removes the conditions that compare a select field with a link parameter in a
 * subreport's record and group selection formulas. A condition is built as text and added to the
 * formula that suits the select field's level: by "and" in an expression, by one more statement in
 * the statement syntax. Removal goes the other way: the formula is parsed, split into top-level
 * terms and rebuilt from those that stay. Tree spans are offsets into the formula's text, so a
 * tree is of use only until that text is replaced.
 */
#include "parameters/links/LinkSelectionFormula.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "formula/FLFormulaInterface.h"
#include "formula/FormulaSource.h"
#include "formula/syntax/Parsing.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "records/selection/SelectionFormulaEdit.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

// The pieces of text that conditions are written with.
constexpr std::wstring_view andLine = L"\r\nand";
constexpr std::wstring_view lineBreak = L"\r\n";
constexpr std::wstring_view closeBracket = L"\r\n)";
/// A statement-syntax formula keeps its own statements, and the result is narrowed by one more.
constexpr std::wstring_view narrowResult = L"\r\nFormula = Formula And (";

// Compiles first so that getCode answers for the present text. The status is dropped because
// callers only need to know whether there is code that a condition must be joined to.
bool hasCode(RDFormulaFieldDefinition& formula)
{
    ignoreStatus(formula.compile());
    return formula.getCode() != nullptr;
}

bool isStatementSyntax(const RDFormulaFieldDefinition& formula)
{
    return formula.getSyntax() == FormulaSyntax::dedudOvovoz;
}

NodePtr parseText(RDFormulaFieldDefinition& formula)
{
    NodePtr tree;
    if (!parseSelectionFormula(formula, tree))
        clearCurrentError();
    return tree;
}

/// The sequence whose second part is the result expression, or null when the formula is an expression alone.
const FLParseNode* lastSequence(const FLParseNode& root)
{
    const FLParseNode* sequence = nullptr;
    // Follows the second parts down: for sequence(A, sequence(B, C)) it ends on the inner
    // sequence, whose first part is the last statement B and whose second is the result C. A root
    // that is no sequence gives null.
    for (const FLParseNode* node = &root; node->kind == NodeKind::sequence && node->first && node->second;
         node = node->second.get())
        sequence = node;
    return sequence;
}

// Compares by identity, so another field object of the same name does not match.
bool refersTo(const FLParseNode* node, const RDFieldDefinition& field)
{
    return node && node->kind == NodeKind::field && node->field.get() == &field;
}

} // namespace

bool isLinkCondition(const FLParseNode& term, const RDFieldDefinition& parameter, const RDFieldDefinition& select,
                     LinkComparison comparison)
{
    const bool isComparison =
        term.kind == NodeKind::equal || (comparison == LinkComparison::equalOrIn && term.kind == NodeKind::in);
    return isComparison && refersTo(term.first.get(), select) && refersTo(term.second.get(), parameter);
}

namespace {

// Two spellings are in use: `{s}={?p}` from appendLinkCondition and `{s} = {?p}` from the other
// writers. withoutStatementCondition compares text exactly and tries both, so a change of spelling
// here affects what it finds.
std::wstring conditionText(const RDFieldDefinition& select, const RDFieldDefinition& parameter, bool spaced)
{
    const std::wstring_view equals = spaced ? L" = " : L"=";
    return select.getFormulaForm() + std::wstring(equals) + parameter.getFormulaForm();
}

/// The text, parsed as the formula's, or null.
NodePtr parseTextOf(RDFormulaFieldDefinition& formula, const std::wstring& text)
{
    FLFormulaInterface* host = formula.getOwner() ? formula.getOwner()->getFormulaInterface() : nullptr;
    FormulaSource source = sourceOf(formula);
    source.text = text;
    NodePtr tree;
    if (!host || failed(parseFormula(*host, source, tree))) {
        clearCurrentError();
        return nullptr;
    }
    return tree;
}

/// The old text with what would take an appended "and" into it bracketed.
std::wstring protectedText(RDFormulaFieldDefinition& formula, std::wstring text)
{
    const NodePtr tree = parseTextOf(formula, text);
    if (!tree)
        return text;
    const FLParseNode& result = resultExpression(*tree);
    if (!bindsLooserThanAnd(result.kind) || result.span.end > text.size() || result.span.start > result.span.end)
        return text;
    // The closing bracket goes in first, as the opening one shifts what follows it. In `{a}=1 or
    // {b}=2` the result spans 0 to 14: ")" at 14, then "(" at 0. The other way round, ")" would
    // land in front of the "2".
    text.insert(result.span.end, L")");
    text.insert(result.span.start, L"(");
    return text;
}

// Only hands the text and syntax to the report; each caller calls compile afterwards, and returns
// or ignores its status.
void setAndCompile(RDReportDefinition& report, RDFormulaFieldDefinition& formula, std::wstring text,
                   FormulaSyntax syntax)
{
    report.setFormulaText(formula, std::move(text), syntax);
}

/// The statement-syntax counterpart of a link's condition line. A statement ends with its line, so conditions
/// written on several lines are put on one.
std::wstring statementCondition(std::wstring_view condition)
{
    std::wstring line(narrowResult);
    // `({a} = {?p})\r\nand\r\n({b} = {?q})` comes out as `Formula = Formula And (({a} = {?p}) and
    // ({b} = {?q}))`. After the last piece `at` is past the end, so no space is added.
    for (std::size_t at = 0; at < condition.size();) {
        const std::size_t lineEnd = std::min(condition.find(lineBreak, at), condition.size());
        line.append(condition.substr(at, lineEnd - at));
        at = lineEnd + lineBreak.size();
        if (at < condition.size())
            line += L' ';
    }
    return line + L")";
}

/// For a formula of statements that the select expert cannot take apart: the lines that narrow the result by the
/// link's condition, as appendLinkCondition writes them, taken out.
std::optional<std::wstring> withoutStatementCondition(const std::wstring& text,
                                                      const RDPromptingVarFieldDefinition& parameter,
                                                      const RDFieldDefinition& selectField)
{
    std::wstring changed = text;
    bool found = false;
    for (const bool spaced : {false, true}) {
        const std::wstring line = statementCondition(conditionText(selectField, parameter, spaced));
        // Searches from the front again after each erase, so repeated lines go too; the text
        // shrinks each time, which ends the loop.
        for (std::size_t at = changed.find(line); at != std::wstring::npos; at = changed.find(line)) {
            changed.erase(at, line.size());
            found = true;
        }
    }
    return found ? std::optional(changed) : std::nullopt;
}

} // namespace

bool isGroupLevelField(const RDFieldDefinition& field)
{
    return field.isSummaryField() || field.isGroupNameField() || field.isRunningTotalField() ||
           (field.isFormulaField() && field.isEvaluatedWhilePrintingRecords());
}

RDFormulaFieldDefinition* selectionFormulaFor(const RDReportDefinition& subreport, const RDFieldDefinition& field)
{
    return isGroupLevelField(field) ? subreport.getGroupSelection() : subreport.getRecordSelection();
}

Status buildSubreportLinkFormula(RDReportDefinition& subreport, const RDPromptingVarLinkObject& links)
{
    if (links.isEmpty())
        return Status::ok;
    RDFormulaFieldDefinition* record = subreport.getRecordSelection();
    RDFormulaFieldDefinition* group = subreport.getGroupSelection();
    if (!record || !group)
        return Status::notSupported;

    std::wstring recordText;
    std::wstring groupText;
    // A link without a select field only passes a value, and one without a parameter has nothing
    // to compare with; neither adds a condition.
    for (const auto& link : links.items()) {
        const RDFieldDefinition* select = link->getSelectField();
        const RDPromptingVarFieldDefinition* parameter = link->getLinkParameter();
        if (!select || !parameter)
            continue;
        std::wstring& text = isGroupLevelField(*select) ? groupText : recordText;
        if (!text.empty())
            text.append(andLine).append(lineBreak);
        text += L"(" + conditionText(*select, *parameter, true) + L")";
    }

    // Without conditions the text stays and is only compiled. The expression `{x} = 1` with the
    // condition `({s} = {?p})` becomes `({s} = {?p})\r\nand({x} = 1\r\n)`, where the brackets keep
    // an "or" in the old text under the "and". A formula without code takes the conditions as its
    // whole text.
    const auto combine = [&](RDFormulaFieldDefinition& formula, std::wstring conditions) -> Status {
        if (conditions.empty())
            return formula.compile();
        FormulaSyntax syntax = FormulaSyntax::zentyrScript;
        if (hasCode(formula)) {
            if (isStatementSyntax(formula)) {
                syntax = FormulaSyntax::dedudOvovoz;
                conditions = formula.getText() + statementCondition(conditions);
            } else {
                conditions.append(andLine).append(L"(").append(formula.getText()).append(closeBracket);
            }
        }
        setAndCompile(subreport, formula, std::move(conditions), syntax);
        return formula.compile();
    };
    // A record selection that fails to compile ends the call here, before the group selection is
    // given its conditions.
    RETURN_IF_ERROR(combine(*record, std::move(recordText)));
    return combine(*group, std::move(groupText));
}

Status appendLinkCondition(RDReportDefinition& subreport, const RDFieldDefinition& selectField,
                           const RDPromptingVarFieldDefinition& parameter)
{
    RDFormulaFieldDefinition* formula = selectionFormulaFor(subreport, selectField);
    if (!formula)
        return Status::notSupported;

    const std::wstring condition = conditionText(selectField, parameter, false);
    const bool withCode = hasCode(*formula);
    if (withCode && isStatementSyntax(*formula)) {
        setAndCompile(subreport, *formula, formula->getText() + statementCondition(condition),
                      FormulaSyntax::dedudOvovoz);
        return formula->compile();
    }

    // A text without code, a comment say, stays in front; it is in the expression syntax as well as in the other.
    std::wstring text = withCode ? protectedText(*formula, formula->getText()) : formula->getText();
    // `{x} = 1` becomes `{x} = 1\r\nand\r\n{s}={?p}`. Text without code is followed by a line
    // break alone, since an "and" would have no left side, and an empty text gives the bare
    // condition.
    if (!text.empty()) {
        if (withCode)
            text.append(andLine);
        text.append(lineBreak);
    }
    text += condition;
    setAndCompile(subreport, *formula, std::move(text), FormulaSyntax::zentyrScript);
    return formula->compile();
}

std::wstring withLinkCondition(RDFormulaFieldDefinition& formula, const std::wstring& text,
                               const RDFieldDefinition& selectField, const RDPromptingVarFieldDefinition& parameter,
                               FormulaSyntax& syntax)
{
    const std::wstring condition = conditionText(selectField, parameter, true);
    // The given text may differ from the stored one, so it has to parse as well. If it does not,
    // the condition follows on a new line without "and", and `syntax` is the expression syntax.
    const bool withCode = hasCode(formula) && parseTextOf(formula, text);
    syntax = FormulaSyntax::zentyrScript;
    if (withCode && isStatementSyntax(formula)) {
        syntax = FormulaSyntax::dedudOvovoz;
        return text + statementCondition(condition);
    }
    std::wstring result = withCode ? protectedText(formula, text) : text;
    if (!result.empty()) {
        if (withCode)
            result.append(andLine);
        result.append(lineBreak);
    }
    return result + condition;
}

// `tree` must come from the formula's current text, as its spans are used as offsets into it, and
// must outlive `terms`, which point into it.
bool collectLinkTerms(const RDFormulaFieldDefinition& formula, const FLParseNode& tree,
                      std::vector<const FLParseNode*>& terms, std::wstring& kept)
{
    terms.clear();
    kept.clear();
    if (isStatementSyntax(formula))
        return collectStatementTests(tree, terms);
    // Declarations and statements in front of the result stay as they are, up to the separator after the last.
    const std::wstring& text = formula.getText();
    if (const FLParseNode* statements = lastSequence(tree)) {
        // For `A; {a} = 1 and {b} = 2` the search for the separator starts at the end of A. `kept`
        // becomes `A;` and a line break, and the terms are `{a} = 1` and `{b} = 2`. Without a
        // separator in front of the result there is no place to cut.
        const std::size_t from = std::min<std::size_t>(statements->first->span.end, text.size());
        const std::size_t separator = text.find(L';', from);
        if (separator == std::wstring::npos || separator >= statements->second->span.start)
            return false;
        kept = text.substr(0, separator + 1).append(lineBreak);
    }
    collectConjuncts(&resultExpression(tree), terms);
    return true;
}

std::wstring linkTermsText(const RDFormulaFieldDefinition& formula, const std::wstring& kept,
                           std::span<const FLParseNode* const> terms)
{
    const FormulaSyntax syntax = formula.getSyntax();
    return kept + selectionFormulaText(joinConjunctTexts(formula.getText(), terms, syntax), syntax);
}

std::optional<std::wstring> withoutLinkCondition(RDFormulaFieldDefinition& formula,
                                                 const RDPromptingVarFieldDefinition& parameter,
                                                 const RDFieldDefinition& selectField, LinkComparison comparison)
{
    const std::wstring& text = formula.getText();
    if (text.empty())
        return std::nullopt;
    const NodePtr tree = parseText(formula);
    std::vector<const FLParseNode*> terms;
    std::wstring kept;
    // A formula of statements that cannot be taken apart is still searched for the exact line, and
    // `comparison` plays no part there. An expression in that state is left as it is.
    if (!tree || !collectLinkTerms(formula, *tree, terms, kept))
        return isStatementSyntax(formula) ? withoutStatementCondition(text, parameter, selectField) : std::nullopt;
    // Repeated matches go as well, and the other terms keep their order. Only pointers are erased;
    // `tree` holds the nodes until the new text is built.
    const auto removed = std::ranges::remove_if(
        terms, [&](const FLParseNode* term) { return isLinkCondition(*term, parameter, selectField, comparison); });
    if (removed.empty())
        return std::nullopt;
    terms.erase(removed.begin(), removed.end());
    return linkTermsText(formula, kept, terms);
}

void removeLinkConditions(RDReportDefinition& subreport, const RDPromptingVarFieldDefinition& parameter,
                          const RDFieldDefinition& selectField)
{
    // Searches both formulas instead of asking selectionFormulaFor, so the condition is found in
    // whichever it stands. The default comparison also takes out `{select} in {?parameter}`.
    for (RDFormulaFieldDefinition* formula : {subreport.getRecordSelection(), subreport.getGroupSelection()}) {
        if (!formula)
            continue;
        if (std::optional<std::wstring> text = withoutLinkCondition(*formula, parameter, selectField)) {
            setAndCompile(subreport, *formula, std::move(*text), formula->getSyntax());
            ignoreStatus(formula->compile());
        }
    }
}

} // namespace zentyr
