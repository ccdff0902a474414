// The bridge between a selection formula's text and the conditions of the select expert: the text is parsed, split at
// its top-level "and"s into tests, each test is given to the fields it is about, the tests of one field are folded
// into one FieldCondition, and a condition is written back as formula text. Rewriting a formula changes only the
// edited field's tests; every other test keeps its text as the user wrote it.
//
// An edit is made afresh for each operation, over a formula that its host owns. The subreport links use the parsing,
// the splitting into tests and the joining of their texts too.
//
// A formula in the statement syntax keeps its syntax: the expert takes it apart when its statements only assign its
// result (`Formula = ...`, then any number of `Formula = Formula And (...)`), and writes it back as one such statement.
// There is no converter between the syntaxes, and the other syntax could not read the tests as the user wrote them.
#pragma once

#include "formula/syntax/FLParseNode.h"
#include "records/selection/FieldCondition.h"
#include "support/Status.h"

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class RDFormulaFieldDefinitionBase;

struct SelectionFormulaEdit
{
    /// Where error messages belong.
    HWND window = nullptr;
    RDFormulaFieldDefinitionBase* formula = nullptr;
    /// The analysed parse tree; made on the first analyseSelectionFormula.
    NodePtr tree;
    /// A record selection offers fields that can be sorted and grouped; a group selection also selectable summaries.
    bool recordLevel = true;
    /// The text of the shown field's tests, as written in the formula, joined with " and\r\n". An operator that the
    /// expert cannot show (ConditionOperator::formula) writes this text back.
    std::optional<std::wstring> fieldText;
};

/// The tests of a tree that are about one field, and the others, each in the order of the text.
struct FieldTests
{
    std::vector<const FLParseNode*> own;
    std::vector<const FLParseNode*> others;
    /// Every field that the own tests name is the field or a parameter.
    bool singleField = true;
};

/// False, with the parse error left on the thread's error chain, when the text does not parse. An empty text gives a
/// null tree: a formula without tests.
bool parseSelectionFormula(RDFormulaFieldDefinitionBase& formula, NodePtr& tree);
/// Parses and folds the edit's formula, unless the edit has its tree already. The tree of a formula in the statement
/// syntax is the "and" of its tests; one whose statements do more than assign the result gives "Not supported.".
bool analyseSelectionFormula(SelectionFormulaEdit& edit);
/// Drops double negations, folds signs into number literals, turns summary calls into references to their summary
/// fields and date and time conversions of constants into literals. A call that cannot be folded stays.
void foldSelectionTree(NodePtr& tree, RDFormulaFieldDefinitionBase& formula);

/// The expression that gives a formula its value: the last statement of a sequence, or the tree itself.
const FLParseNode& resultExpression(const FLParseNode& tree);
/// The tests of a statement-syntax formula whose statements only assign its result, each assigned value's top-level
/// "and" terms in turn. False for any other tree.
bool collectStatementTests(const FLParseNode& tree, std::vector<const FLParseNode*>& tests);
/// A formula of tests joined as joinConjunctTexts joins them: in the statement syntax, the assignment of the result.
std::wstring selectionFormulaText(std::wstring tests, FormulaSyntax syntax);
/// The operands of the top-level chain of "and" (of "or"), from left to right; any other node is one operand.
void collectConjuncts(const FLParseNode* node, std::vector<const FLParseNode*>& terms);
void collectDisjuncts(const FLParseNode* node, std::vector<const FLParseNode*>& terms);
FieldTests splitConjunctsByField(const FLParseNode* tree, const RDFieldDefinition& field);

/// A database field, formula, summary or SQL expression that can be sorted and grouped, and is no memo or BLOB; in a
/// group selection also a summary of a group.
bool isSelectExpertField(const RDFieldDefinition& field, bool recordLevel);

/// Folds the tests of the condition's field into it.
void buildFieldCondition(std::span<const FLParseNode* const> tests, FieldCondition& condition);
/// Appends the field to `fields`, with a use, when its tests build a condition other than any value (or anyway).
bool getFieldCondition(SelectionFormulaEdit& edit, RDFieldDefinition& field, bool takeAnyway,
                       std::vector<FieldUse>& fields);
/// Fills the condition from the field's tests and keeps their text as the edit's field text.
bool showFieldCondition(SelectionFormulaEdit& edit, RDFieldDefinition& field, FieldCondition& condition,
                        bool& singleField);
/// Rewrites the formula: the other fields' tests as written, then the condition. False, with the formula as it was
/// and the error shown, when the condition or the new formula does not compile.
bool replaceFieldCondition(SelectionFormulaEdit& edit, FieldCondition condition);

/// Appends the condition's formula text, after " and\r\n" (`andJoin`) or " or\r\n" when the text is not empty. The
/// statement syntax continues its line before the break.
void writeConditionText(std::wstring& text, const FieldCondition& condition, const std::wstring& fieldText,
                        bool andJoin, bool writeAnyValue, FormulaSyntax syntax = FormulaSyntax::zentyrScript);
/// Appends one value as a formula literal, or the empty literal of the type.
void writeConditionValue(std::wstring& text, const std::vector<FieldBound>& values, std::size_t index,
                         ValueType fieldType, FormulaSyntax syntax = FormulaSyntax::zentyrScript);

/// Whether a term of this kind takes in an "and" written after it, so that it must be bracketed beside one: "or" and
/// the operators below it, an "if" or a loop, which take all that follows into their last part, and an assignment.
bool bindsLooserThanAnd(NodeKind kind);
/// The texts of the tests, each the stretch of the formula text that it covers, joined with " and\r\n" (in the
/// statement syntax " and _\r\n"). A test that would take in what follows it is bracketed.
std::wstring joinConjunctTexts(std::wstring_view formulaText, std::span<const FLParseNode* const> tests,
                               FormulaSyntax syntax = FormulaSyntax::zentyrScript);
void appendTextRange(std::wstring& buffer, std::wstring_view text, std::size_t start, std::size_t end);
Status setFormulaTextAndCompile(RDFormulaFieldDefinitionBase& formula, std::wstring text, FormulaSyntax syntax);

} // namespace zentyr
