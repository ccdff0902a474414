// The conditions that subreport links write into a subreport's selection formulas, and their removal.
//
// A link that names a select field makes the subreport show only the records whose select field equals the link
// parameter: its record selection formula, or its group selection formula when the select field is known only per
// group, gets the condition `{select} = {?parameter}`. The conditions are ordinary formula text, which the user may
// edit; they are found again by parsing the text and looking at its top-level "and" terms.
//
// What stood in a formula before is kept whole: it is bracketed where an "and" would otherwise bind into it, and a
// formula in the statement syntax keeps its syntax and gains a statement, for no converter between the syntaxes
// exists. Taking a condition out rebuilds the formula from its other terms; a formula of statements is taken apart as
// the select expert takes it apart, so that conditions written together on one statement are found one by one.
#pragma once

#include "formula/FormulaKind.h"
#include "support/Status.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
struct FLParseNode;
class RDFormulaFieldDefinition;
class RDPromptingVarFieldDefinition;
class RDPromptingVarLinkObject;
class RDReportDefinition;

/// A summary, group name, running total or a formula that is evaluated while printing: its condition goes into the
/// group selection.
bool isGroupLevelField(const RDFieldDefinition& field);

/// The selection formula of the subreport that a condition on the field goes into.
RDFormulaFieldDefinition* selectionFormulaFor(const RDReportDefinition& subreport, const RDFieldDefinition& field);

/// When a subreport is set up afresh: all link conditions, each in brackets and joined by "and", in front of each
/// selection formula, whose old text follows in brackets. Compiles both formulas, and gives the last status.
Status buildSubreportLinkFormula(RDReportDefinition& subreport, const RDPromptingVarLinkObject& links);

/// Appends one link's condition, `{select}={?parameter}`, to the selection formula that it belongs in, and compiles
/// it. The compile's failure is given, with the text kept.
Status appendLinkCondition(RDReportDefinition& subreport, const RDFieldDefinition& selectField,
                           const RDPromptingVarFieldDefinition& parameter);

/// The text with one link's condition, `{select} = {?parameter}`, appended as the links dialog writes it, keeping
/// the text whole as appendLinkCondition does. `text` is that of `formula` or an edited one; `syntax` is the one that
/// the result is in.
std::wstring withLinkCondition(RDFormulaFieldDefinition& formula, const std::wstring& text,
                               const RDFieldDefinition& selectField, const RDPromptingVarFieldDefinition& parameter,
                               FormulaSyntax& syntax);

/// Which comparisons count as a link's condition.
enum class LinkComparison { equal, equalOrIn };

/// A term `{select} = {?parameter}` (or `in`, when asked for), with the parameter on the right.
bool isLinkCondition(const FLParseNode& term, const RDFieldDefinition& parameter, const RDFieldDefinition& select,
                     LinkComparison comparison);

/// The top-level "and" terms of a parsed selection formula, and the declarations and statements in front of them,
/// which stay as they are. False for a formula of statements that cannot be taken apart (see SelectionFormulaEdit.h).
bool collectLinkTerms(const RDFormulaFieldDefinition& formula, const FLParseNode& tree,
                      std::vector<const FLParseNode*>& terms, std::wstring& kept);
/// The formula's text again, with only the given terms after what was kept.
std::wstring linkTermsText(const RDFormulaFieldDefinition& formula, const std::wstring& kept,
                           std::span<const FLParseNode* const> terms);

/// The formula's text without the top-level "and" terms that compare the select field with the parameter; the other
/// terms keep their text and are joined by " and\r\n" (a formula of statements stays one). None when no term matches,
/// or the text does not parse.
std::optional<std::wstring> withoutLinkCondition(RDFormulaFieldDefinition& formula,
                                                 const RDPromptingVarFieldDefinition& parameter,
                                                 const RDFieldDefinition& selectField,
                                                 LinkComparison comparison = LinkComparison::equalOrIn);

/// Takes the link's conditions out of both selection formulas of the subreport, and compiles what changed.
void removeLinkConditions(RDReportDefinition& subreport, const RDPromptingVarFieldDefinition& parameter,
                          const RDFieldDefinition& selectField);

} // namespace zentyr
