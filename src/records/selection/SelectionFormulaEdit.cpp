/*
 * Reads a selection formula as a tree, picks out the condition it places on one field, and writes
 * a changed condition back as formula text. Analysis parses the text into the edit's cached tree,
 * reduces statements to one chain of "and" and folds constants. The terms of that chain are then
 * sorted by field and merged into a condition. Writing goes the other way: the texts of the other
 * fields' terms are cut from the formula by their spans, the new condition is appended and the
 * whole is compiled. The cached tree must therefore be dropped whenever the formula's text
 * changes.
 */
#include "records/selection/SelectionFormulaEdit.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/valuetext/PlainValueText.h"
#include "formula/FLCompileDriver.h"
#include "formula/FLFormulaInterface.h"
#include "formula/FormulaSource.h"
#include "formula/syntax/Parsing.h"
#include "formula/syntax/ReservedWords.h"
#include "formula/syntax/TreeWalk.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The operator that a comparison with one value writes between the field and the value.
const wchar_t* comparisonText(ConditionOperator test)
{
    struct Comparison
    {
        ConditionOperator test;
        const wchar_t* text;
    };
    static constexpr Comparison comparisons[] = {
        {ConditionOperator::equal, L" = "},        {ConditionOperator::notEqual, L" <> "},
        {ConditionOperator::less, L" < "},         {ConditionOperator::greater, L" > "},
        {ConditionOperator::lessOrEqual, L" <= "}, {ConditionOperator::greaterOrEqual, L" >= "},
    };
    for (const Comparison& comparison : comparisons)
        if (comparison.test == test)
            return comparison.text;
    // An operator outside the table yields an empty text. The caller below asks for the six listed
    // ones alone.
    return L"";
}

/// The statement syntax ends a statement with its line, unless the line ends in " _".
constexpr std::wstring_view andJoinText = L" and\r\n";
constexpr std::wstring_view orJoinText = L" or\r\n";
constexpr std::wstring_view statementAndJoinText = L" and _\r\n";
constexpr std::wstring_view statementOrJoinText = L" or _\r\n";
/// How a statement-syntax selection assigns its result.
constexpr std::wstring_view resultAssignment = L"Formula = ";

bool isStatementSyntax(FormulaSyntax syntax)
{
    return syntax == FormulaSyntax::dedudOvovoz;
}

// The join has to match the syntax of the text being built: a plain line break would end the
// statement halfway through its tests.
std::wstring_view joinText(bool andJoin, FormulaSyntax syntax)
{
    if (isStatementSyntax(syntax))
        return andJoin ? statementAndJoinText : statementOrJoinText;
    return andJoin ? andJoinText : orJoinText;
}

/// How an operand must suit the field: a scalar alone; a parameter that takes one value; one that takes a list.
enum class Compatibility { scalar, equal, list };

// This relies on the order of the enumeration. An id placed between these two bounds counts as a
// period function, and one placed outside them does not.
bool isPeriodFunction(FunctionId id)
{
    return id >= FunctionId::weekToDateFromSun && id <= FunctionId::lastYearYTD;
}

// A call keeps its name node as the first operand and its arguments as the second. The result is
// borrowed from the tree, and is null for anything but a call.
const FLParseNode* calledName(const FLParseNode* node)
{
    return node && node->kind == NodeKind::call ? node->first.get() : nullptr;
}

bool isPeriodCall(const FLParseNode* node)
{
    const FLParseNode* name = calledName(node);
    return name && isPeriodFunction(name->function);
}

bool isNumberLiteral(NodeKind kind)
{
    return kind == NodeKind::number || kind == NodeKind::currency || kind == NodeKind::integer;
}

// Fields are compared by address, so another definition object with the same name does not match.
bool refersTo(const FLParseNode* node, const RDFieldDefinition& field)
{
    return node && node->kind == NodeKind::field && node->field.get() == &field;
}

bool isCompatible(const FLParseNode* node, const RDFieldDefinition& field, Compatibility mode)
{
    if (!node)
        return false;
    const ValueType type = field.getValueType();
    switch (node->kind) {
    case NodeKind::number:
    case NodeKind::currency:
    case NodeKind::integer: return isNumericType(type);
    case NodeKind::boolean: return type == ValueType::boolean;
    case NodeKind::dateTime: return type == ValueType::dateTime;
    case NodeKind::string: return type == ValueType::string;
    // A date literal suits a dateTime field as well, but a dateTime literal does not suit a date
    // field.
    case NodeKind::date: return type == ValueType::date || type == ValueType::dateTime;
    case NodeKind::time: return type == ValueType::time;
    // Ranges and arrays are accepted here without a look at their elements. Callers check each end
    // or element themselves, or refuse the node.
    case NodeKind::to:
    case NodeKind::arrayLiteral: return true;
    case NodeKind::call: return isPeriodCall(node) && (type == ValueType::date || type == ValueType::dateTime);
    case NodeKind::field: {
        const RDFieldDefinition* other = node->field.get();
        if (!other || !other->isParameterField())
            return false;
        // The equal mode takes both sorts of parameter. A "less" test asks for scalar and so
        // refuses a list parameter, while "in" asks for list and refuses a parameter of one value.
        const bool takesList = other->allowsMultipleValues() || other->allowsRangeValues();
        if ((mode == Compatibility::scalar && takesList) || (mode == Compatibility::list && !takesList))
            return false;
        // Numeric types are interchangeable here, so a number parameter can be tested against a
        // currency field.
        return other->getValueType() == type || (isNumericType(other->getValueType()) && isNumericType(type));
    }
    default: return false;
    }
}

// This only rules out null and the operands that stand for several values. An arithmetic
// expression passes here and is refused by isCompatible.
bool isScalar(const FLParseNode* node)
{
    return node && node->kind != NodeKind::to && node->kind != NodeKind::arrayLiteral && !isPeriodCall(node);
}

/// The value of a literal or a parameter reference, for a condition on the field.
FieldBound valueOf(const FLParseNode& node, const RDFieldDefinition& field, bool inclusive)
{
    const ValueType type = field.getValueType();
    // A parameter keeps its reference rather than a value. This comes first because the branches
    // below read the node as a call or a literal.
    if (node.kind == NodeKind::field)
        return parseParameterReference(node.field->getFormulaForm());
    // A period is stored as the name of its function in a string value, whatever the field's type.
    // writeConditionValue later writes that name without quotes, because the field itself is not a
    // string.
    if (node.kind == NodeKind::call) {
        FieldValue period{.type = ValueType::string, .inclusive = inclusive};
        period.bytes.setText(calledName(&node)->name);
        return period;
    }
    if (node.kind == NodeKind::string) {
        FieldValue text{.type = type, .inclusive = inclusive};
        text.bytes.setText(node.value.text());
        return text;
    }
    ValueBytes bytes;
    if (!node.value.getFieldValue(bytes))
        return std::nullopt;
    // The field decides between currency and number: the integer literal 5 tested on a currency
    // field becomes a currency value, and on any other numeric field a number.
    if (isNumberLiteral(node.kind))
        return FieldValue{type == ValueType::currency ? ValueType::currency : ValueType::number, bytes, inclusive};
    return FieldValue{type, bytes, inclusive};
}

// Flattens nested nodes of one kind into their terms, in the order of the text. The terms point
// into the tree and are valid only as long as it lives; null operands are skipped.
void collectChain(const FLParseNode* node, NodeKind chain, std::vector<const FLParseNode*>& terms)
{
    // The first operands of a chain nest to the left: follow the right ones on a stack of our own.
    std::vector<const FLParseNode*> pending{node};
    while (!pending.empty()) {
        const FLParseNode* current = pending.back();
        pending.pop_back();
        if (current && current->kind == chain) {
            // The right operand is pushed first so that the left one is popped first. For (a and
            // b) and c the stack holds c below (a and b), then c, b and a, which yields a, b, c.
            pending.push_back(current->second.get());
            pending.push_back(current->first.get());
        } else if (current) {
            terms.push_back(current);
        }
    }
}

/// The elements of an array literal, its lists flattened; none when one of them does not suit the field.
std::optional<std::vector<FieldBound>> arrayValues(const FLParseNode& array, const RDFieldDefinition& field)
{
    std::vector<const FLParseNode*> elements;
    collectChain(array.first.get(), NodeKind::list, elements);
    std::vector<FieldBound> values;
    for (const FLParseNode* element : elements) {
        // One unsuitable element discards the whole array: [1, 2 to 5] gives no values because its
        // second element is a range, and the test is then kept as formula text.
        if (!isScalar(element) || !isCompatible(element, field, Compatibility::scalar))
            return std::nullopt;
        values.push_back(valueOf(*element, field, true));
    }
    return values;
}

// The result for a test that no simple operator describes. It carries no values; the wording of
// the test has to come from the formula's text.
FieldCondition unknown(RDFieldDefinition& field)
{
    return {&field, ConditionOperator::formula};
}

// Turns one test into a condition on the field by recursion over "and", "or" and "not". The field
// must be the left operand, so 5 < {f} is not turned round but becomes a formula condition.
FieldCondition analyseTest(const FLParseNode* node, RDFieldDefinition& field)
{
    if (!node)
        return unknown(field);
    switch (node->kind) {
    case NodeKind::logicalAnd:
    case NodeKind::logicalOr: {
        // Both sides are analysed on their own and then merged. When the merge cannot express both
        // in one condition, the result is asked to become a formula rather than an approximation.
        FieldCondition condition = analyseTest(node->first.get(), field);
        const FieldCondition other = analyseTest(node->second.get(), field);
        if (node->kind == NodeKind::logicalAnd)
            condition.andWith(other, MergePrecision::exact, WhenUnmerged::becomeFormula);
        else
            condition.orWith(other, WhenUnmerged::becomeFormula);
        return condition;
    }
    case NodeKind::logicalNot: {
        FieldCondition condition = analyseTest(node->first.get(), field);
        condition.negate();
        return condition;
    }
    case NodeKind::field:
        // A boolean field standing alone is a complete test, equivalent to comparing it with True.
        if (refersTo(node, field) && field.getValueType() == ValueType::boolean)
            return {&field, ConditionOperator::isTrue};
        return unknown(field);
    default: break;
    }

    // From here on the node is taken as a comparison. Literals and other nodes without operands
    // stop at the check below, since refersTo refuses null.
    const FLParseNode* left = node->first.get();
    const FLParseNode* right = node->second.get();
    if (!refersTo(left, field) || !right)
        return unknown(field);

    switch (node->kind) {
    case NodeKind::less:
    case NodeKind::greater:
        if (!isScalar(right) || !isCompatible(right, field, Compatibility::scalar))
            return unknown(field);
        // The bound is marked as exclusive, which later keeps a range built from such tests from
        // being written as "in a to b".
        return {&field,
                node->kind == NodeKind::less ? ConditionOperator::less : ConditionOperator::greater,
                {valueOf(*right, field, false)}};
    case NodeKind::equal:
    case NodeKind::in: {
        // With "=" a parameter may take one value or a list; with "in" it has to take a list.
        const Compatibility mode = node->kind == NodeKind::equal ? Compatibility::equal : Compatibility::list;
        if (isPeriodCall(right))
            return isCompatible(right, field, mode)
                       ? FieldCondition(&field, ConditionOperator::inPeriod, {valueOf(*right, field, true)})
                       : unknown(field);
        // Both ends must be single suitable values, since isCompatible lets any range through. {f}
        // in 1 to 5 becomes "between" with the inclusive values 1 and 5.
        if (right->kind == NodeKind::to) {
            const FLParseNode* low = right->first.get();
            const FLParseNode* high = right->second.get();
            if (!isScalar(low) || !isScalar(high) || !isCompatible(low, field, Compatibility::scalar) ||
                !isCompatible(high, field, Compatibility::scalar))
                return unknown(field);
            return {&field, ConditionOperator::between, {valueOf(*low, field, true), valueOf(*high, field, true)}};
        }
        if (right->kind == NodeKind::arrayLiteral) {
            std::optional<std::vector<FieldBound>> values = arrayValues(*right, field);
            return values ? FieldCondition(&field, ConditionOperator::oneOf, std::move(*values)) : unknown(field);
        }
        // After "in", periods, ranges and arrays have been dealt with, so a list parameter is all
        // that remains acceptable. A single literal after "in" is left as a formula.
        const bool parameterList = node->kind == NodeKind::in && right->kind == NodeKind::field;
        if ((node->kind != NodeKind::equal && !parameterList) || !isCompatible(right, field, mode))
            return unknown(field);
        // Boolean fields have operators of their own instead of a value: {f} = False becomes
        // isFalse. A comparison with a boolean parameter has no such operator and stays a formula.
        if (field.getValueType() == ValueType::boolean) {
            if (right->kind != NodeKind::boolean)
                return unknown(field);
            return {&field, right->value.flag() ? ConditionOperator::isTrue : ConditionOperator::isFalse};
        }
        return {&field, ConditionOperator::equal, {valueOf(*right, field, true)}};
    }
    case NodeKind::like:
    case NodeKind::startsWith: {
        const bool like = node->kind == NodeKind::like;
        // Ranges and periods are refused by name because isCompatible can accept them. Arrays pass
        // and become the "any" form of the operator.
        if (!isCompatible(right, field, Compatibility::scalar) || right->kind == NodeKind::to || isPeriodCall(right))
            return unknown(field);
        if (right->kind == NodeKind::arrayLiteral) {
            std::optional<std::vector<FieldBound>> values = arrayValues(*right, field);
            return values ? FieldCondition(&field, like ? ConditionOperator::likeAny : ConditionOperator::startsWithAny,
                                           std::move(*values))
                          : unknown(field);
        }
        return {&field, like ? ConditionOperator::like : ConditionOperator::startsWith, {valueOf(*right, field, true)}};
    }
    default: return unknown(field);
    }
}

/// Whether a test refers to the field, and whether every field it names is that field or a parameter.
std::pair<bool, bool> examine(const FLParseNode* node, const RDFieldDefinition& field)
{
    // Leaves that name no field keep the second answer true, so literals and variables do not make
    // a test count as one on several fields.
    if (!node || isLiteral(node->kind) || node->kind == NodeKind::functionName || node->kind == NodeKind::identifier ||
        node->kind == NodeKind::variable)
        return {false, true};
    if (node->kind == NodeKind::field) {
        const RDFieldDefinition* named = node->field.get();
        return {named == &field, named == &field || (named && named->isParameterField())};
    }
    // Both operands are combined: {f} > 1 or {g} = 2 refers to f but is not single, while {f} >
    // {?p} refers to f and is single.
    const auto [leftRefers, leftSingle] = examine(node->first.get(), field);
    const auto [rightRefers, rightSingle] = examine(node->second.get(), field);
    return {leftRefers || rightRefers, leftSingle && rightSingle};
}

/// The negated operators are written as "not (...)".
bool isNegated(ConditionOperator test)
{
    using enum ConditionOperator;
    // notEqual is absent because it has a sign of its own, " <> ".
    return test == notBetween || test == notOneOf || test == notInPeriod || test == notLike || test == notStartsWith;
}

/// The statement syntax writes an array as a call of Array.
void writeValueList(std::wstring& text, const FieldCondition& condition, ValueType type, FormulaSyntax syntax)
{
    const bool statements = isStatementSyntax(syntax);
    text += statements ? L"Array (" : L"[";
    for (std::size_t index = 0; index < condition.values.size(); ++index) {
        if (index > 0)
            text += L", ";
        // The values 1 and 2 give [1, 2] in the expression syntax and Array (1, 2) in the
        // statement syntax.
        writeConditionValue(text, condition.values, index, type, syntax);
    }
    text += statements ? L")" : L"]";
}

/// The forms of a line break in a value, each with the text that a formula writes for it between two literals.
struct LineBreakForm
{
    std::wstring_view breakText;
    std::wstring_view joined;
};

// The order matters, because quotedText takes the first form it finds. If the single characters
// came first, a "\r\n" would match as "\r" and leave a raw "\n" inside the literal.
constexpr LineBreakForm lineBreakForms[] = {
    {L"\r\n", L"+chr(13)+chr(10)+"},
    {L"\n\r", L"+chr(10)+chr(13)+"},
    {L"\r", L"+chr(13)+"},
    {L"\n", L"+chr(10)+"},
};

/// Whether the first bracket of the text closes at its end. Brackets within string literals are not counted apart,
/// which at worst brackets a term twice.
bool isBracketed(std::wstring_view text)
{
    if (text.size() < 2 || text.front() != L'(' || text.back() != L')')
        return false;
    int depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        depth += text[at] == L'(' ? 1 : text[at] == L')' ? -1 : 0;
        // The depth starts at one with the first bracket, so its first return to zero is where
        // that bracket closes. In "(a) or (b)" this is at the third character, not the last, so
        // the text does not count as bracketed.
        if (depth == 0)
            return at + 1 == text.size();
    }
    return false;
}

/// A text value as a string literal. A value with both kinds of quote doubles the double quotes within double quotes,
/// which both syntaxes read as one. The statement syntax has no single quotes: they begin a comment there.
std::wstring quotedText(std::wstring value, FormulaSyntax syntax)
{
    const bool hasDouble = value.find(L'"') != std::wstring::npos;
    // The statement syntax is treated as if a single quote were present, which forces double
    // quotes around the value and the doubling of those inside it.
    const bool hasSingle = value.find(L'\'') != std::wstring::npos || isStatementSyntax(syntax);
    const wchar_t quote = hasDouble && !hasSingle ? L'\'' : L'"';
    if (hasDouble && hasSingle) {
        // The step of two passes over the quote just inserted and the one it doubles; a smaller
        // step would find the same quote again without end.
        for (std::size_t at = value.find(L'"'); at != std::wstring::npos; at = value.find(L'"', at + 2))
            value.insert(at, 1, L'"');
    }
    // Line breaks are replaced after the doubling, because the replacement brings quotes that must
    // stay single. The letters a and b parted by "\r\n" become "a"+chr(13)+chr(10)+"b".
    const std::wstring quoteText(1, quote);
    for (const LineBreakForm& form : lineBreakForms) {
        if (value.find(form.breakText) == std::wstring::npos)
            continue;
        const std::wstring replacement = quoteText + std::wstring(form.joined) + quoteText;
        for (std::size_t at = value.find(form.breakText); at != std::wstring::npos;
             at = value.find(form.breakText, at + replacement.size()))
            value.replace(at, form.breakText.size(), replacement);
        // The text is split at one form of line break, the first in the table that it contains.
        break;
    }
    return quoteText + value + quoteText;
}

// The name is compared without regard to case, and only a variable of local scope counts as the
// result.
bool isResultVariable(const FLParseNode* node)
{
    return node && node->kind == NodeKind::variable && node->scope == VariableScope::local &&
           equalsNoCase(node->name, formulaResultName);
}

bool mentionsResult(const FLParseNode* node)
{
    return anyNode(node, [](const FLParseNode& each) { return isResultVariable(&each); });
}

/// The "and" of copies of the tests, each with its place in the text.
NodePtr conjunctionOf(std::span<const FLParseNode* const> tests)
{
    NodePtr chain;
    for (const FLParseNode* test : tests) {
        // The tests are copied because the caller assigns the chain over the very tree that owns
        // them.
        NodePtr copy = clone(*test);
        if (!chain) {
            chain = std::move(copy);
            continue;
        }
        // The span runs from the start of the first test to the end of the latest. No tests give a
        // null chain, and one test gives its copy without an "and".
        const SourceSpan span{chain->span.start, copy->span.end};
        chain = makeNode(NodeKind::logicalAnd, span, std::move(chain), std::move(copy));
        chain->valueType = FormulaType::boolean;
    }
    return chain;
}

FormulaSyntax syntaxOf(const SelectionFormulaEdit& edit)
{
    return edit.formula ? edit.formula->getSyntax() : FormulaSyntax::zentyrScript;
}

/// Whether no part of the expression names a field or a variable, whose value only a run knows.
bool namesNoValue(const FLParseNode* node)
{
    return !anyNode(node, [](const FLParseNode& each) {
        return each.kind == NodeKind::field || each.kind == NodeKind::variable || each.kind == NodeKind::identifier;
    });
}

/// A call that the expert's analysis folds: a summary, or a date or time made of constants.
enum class FoldedCall { none, summary, constant };

// A conversion counts as constant only when its arguments name no value: CDate (2020, 1, 31) can
// be folded, CDate ({f}) cannot.
FoldedCall foldedCallOf(const FLParseNode& node)
{
    const FLParseNode* name = calledName(&node);
    if (!name)
        return FoldedCall::none;
    if (isSummaryFunction(name->function))
        return FoldedCall::summary;
    using enum FunctionId;
    const FunctionId id = name->function;
    const bool conversion = id == cDate || id == cTime || id == cDateTime || id == dateSerial || id == timeSerial;
    return conversion && namesNoValue(node.second.get()) ? FoldedCall::constant : FoldedCall::none;
}

void foldCall(NodePtr& slot, RDFormulaFieldDefinitionBase& formula)
{
    const FoldedCall kind = foldedCallOf(*slot);
    // The compile driver is reached through the formula's owner, so without an owner or its
    // interface the call is left as it is.
    FLFormulaInterface* host = formula.getOwner() ? formula.getOwner()->getFormulaInterface() : nullptr;
    if (kind == FoldedCall::none || !host)
        return;
    FLCompileDriver& driver = host->compileDriver();
    const Status status =
        kind == FoldedCall::summary ? driver.convertSummaryCall(formula, slot) : driver.foldConstantCall(formula, slot);
    // What cannot be folded stays a call, which the analysis does not understand.
    if (failed(status))
        clearCurrentError();
}

} // namespace

// Parsing

bool parseSelectionFormula(RDFormulaFieldDefinitionBase& formula, NodePtr& tree)
{
    // Emptied first, so that a formula without an owner does not leave the caller with an earlier
    // tree.
    tree.reset();
    FLFormulaInterface* host = formula.getOwner() ? formula.getOwner()->getFormulaInterface() : nullptr;
    if (!host)
        return false;
    return succeeded(parseFormula(*host, sourceOf(formula), tree));
}

bool analyseSelectionFormula(SelectionFormulaEdit& edit)
{
    // The tree serves as a cache and is not compared with the formula's text. Whoever changes that
    // text has to reset the tree, as replaceFieldCondition does.
    if (edit.tree)
        return true;
    if (!edit.formula || !parseSelectionFormula(*edit.formula, edit.tree))
        return false;
    if (edit.tree && isStatementSyntax(edit.formula->getSyntax())) {
        std::vector<const FLParseNode*> tests;
        // On failure the tree is dropped as well, so that a later call does not mistake the
        // unreduced statements for a finished analysis.
        if (!collectStatementTests(*edit.tree, tests)) {
            edit.tree.reset();
            ignoreStatus(reportError(Status::notSupported));
            return false;
        }
        // The chain is built completely before the assignment frees the old tree. From here on,
        // both syntaxes look the same to the rest of the analysis: terms joined by "and".
        edit.tree = conjunctionOf(tests);
    }
    // A parse may succeed with a null tree. Folding accepts that, and the formula then simply has
    // no tests.
    foldSelectionTree(edit.tree, *edit.formula);
    return true;
}

// Replaces nodes in place, operands before their parent. In -(-5) the inner minus first becomes
// the literal -5, which the outer one can then turn into 5.
void foldSelectionTree(NodePtr& tree, RDFormulaFieldDefinitionBase& formula)
{
    if (!tree)
        return;
    foldSelectionTree(tree->first, formula);
    foldSelectionTree(tree->second, formula);
    if (tree->kind == NodeKind::call) {
        foldCall(tree, formula);
        return;
    }
    FLParseNode& node = *tree;
    if (node.kind == NodeKind::logicalNot && node.first && node.first->kind == NodeKind::logicalNot) {
        // The inner test is moved out before the assignment frees both "not" nodes. The reference
        // to the node is dead afterwards, hence the immediate return.
        NodePtr inner = std::move(node.first->first);
        tree = std::move(inner);
        return;
    }
    const bool signs =
        node.kind == NodeKind::unaryPlus || node.kind == NodeKind::unaryMinus || node.kind == NodeKind::toCurrency;
    // A sign before anything but a number literal stays an operator, so -{f} is not folded.
    if (!signs || !node.first || !isNumberLiteral(node.first->kind))
        return;
    NodePtr literal = std::move(node.first);
    const bool isCurrency = literal->kind == NodeKind::currency || node.kind == NodeKind::toCurrency;
    // A plus before a plain number changes nothing but the span. The other cases build a new
    // literal, which is marked as currency if either the operand or the operator was.
    if (node.kind == NodeKind::unaryMinus || isCurrency) {
        const double sign = node.kind == NodeKind::unaryMinus ? -1.0 : 1.0;
        NodePtr folded = makeNumber(sign * literal->value.scaled(), node.span);
        if (isCurrency) {
            folded->kind = NodeKind::currency;
            folded->value.setBaseType(FormulaType::currency);
        }
        literal = std::move(folded);
    }
    // The literal takes over the operator's span, so that text cut by spans still includes the
    // sign.
    literal->span = node.span;
    tree = std::move(literal);
}

// Follows the right operands of a sequence to its last expression. The reference points into the
// given tree.
const FLParseNode& resultExpression(const FLParseNode& tree)
{
    const FLParseNode* node = &tree;
    while (node->kind == NodeKind::sequence && node->second)
        node = node->second.get();
    return *node;
}

void collectConjuncts(const FLParseNode* node, std::vector<const FLParseNode*>& terms)
{
    collectChain(node, NodeKind::logicalAnd, terms);
}

// Accepts only statements that build up the result step by step. Formula = {f} > 1 followed by
// Formula = Formula And ({g} = 2) yields the tests {f} > 1 and {g} = 2. Tests may already have
// been added when this returns false, so the list is then not to be used.
bool collectStatementTests(const FLParseNode& tree, std::vector<const FLParseNode*>& tests)
{
    std::vector<const FLParseNode*> statements = statementsOf(tree);
    // The parser ends the statements with the result, which gives the formula its value.
    if (statements.size() < 2 || !isResultVariable(statements.back()))
        return false;
    // The closing mention of the result is not a statement to analyse.
    statements.pop_back();
    for (std::size_t index = 0; index < statements.size(); ++index) {
        const FLParseNode* statement = statements[index];
        if (statement->kind != NodeKind::assignment || !isResultVariable(statement->first.get()))
            return false;
        const FLParseNode* value = statement->second.get();
        if (index > 0) {
            // A later statement narrows the result: Formula = Formula And (...).
            if (!value || value->kind != NodeKind::logicalAnd || !isResultVariable(value->first.get()))
                return false;
            value = value->second.get();
        }
        // Once the leading result is removed, any other mention makes the test depend on an
        // earlier value, and it could not stand alone as a term.
        if (mentionsResult(value))
            return false;
        collectConjuncts(value, tests);
    }
    return true;
}

std::wstring selectionFormulaText(std::wstring tests, FormulaSyntax syntax)
{
    // An empty text stays empty, so that removing the last condition clears the formula instead of
    // leaving an assignment without a value.
    if (tests.empty() || !isStatementSyntax(syntax))
        return tests;
    return std::wstring(resultAssignment) + tests;
}

void collectDisjuncts(const FLParseNode* node, std::vector<const FLParseNode*>& terms)
{
    collectChain(node, NodeKind::logicalOr, terms);
}

// Sorts the top-level "and" terms into those that mention the field and those that do not. The
// lists point into the tree, so they must not outlive it.
FieldTests splitConjunctsByField(const FLParseNode* tree, const RDFieldDefinition& field)
{
    std::vector<const FLParseNode*> terms;
    collectConjuncts(tree, terms);
    FieldTests tests;
    for (const FLParseNode* term : terms) {
        const auto [refers, single] = examine(term, field);
        if (refers) {
            tests.own.push_back(term);
            // One term that also names another field clears the flag for good: {f} > 1 and ({f} =
            // 3 or {g} = 2) is not single.
            tests.singleField = tests.singleField && single;
        } else {
            tests.others.push_back(term);
        }
    }
    return tests;
}

bool isSelectExpertField(const RDFieldDefinition& field, bool recordLevel)
{
    if (!field.isDatabaseField() && !field.isFormulaField() && !field.isSummaryField() && !field.isSQLExpressionField())
        return false;
    if (field.isSortableField())
        return true;
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(&field);
    // A summary that cannot be sorted is still offered for group selection, provided it belongs to
    // a group and holds neither memo nor blob data.
    return !recordLevel && summary && summary->isGroupSummary() && !field.isMemoType() && !field.isBlobType();
}

// Conditions

void buildFieldCondition(std::span<const FLParseNode* const> tests, FieldCondition& condition)
{
    // The caller sets the condition's field beforehand; the operator and values are overwritten
    // here. Without tests the condition remains anyValue.
    condition.test = ConditionOperator::anyValue;
    condition.values.clear();
    for (const FLParseNode* test : tests) {
        condition.andWith(analyseTest(test, *condition.field), MergePrecision::exact, WhenUnmerged::becomeFormula);
        // Once a part cannot be expressed, the remaining tests cannot make it simple again.
        if (condition.test == ConditionOperator::formula)
            break;
    }
    using enum ConditionOperator;
    // "in a to b" includes both ends, so a range with an open or missing end has no exact wording.
    // It becomes a formula, as do the lists of ranges below, which writeConditionText has no form
    // for.
    const bool closedRange = condition.values.size() == 2 && condition.values[0] && condition.values[1] &&
                             condition.values[0]->inclusive && condition.values[1]->inclusive;
    if (((condition.test == between || condition.test == notBetween) && !closedRange) || condition.test == inRanges ||
        condition.test == notInRanges)
        condition.test = formula;
}

bool getFieldCondition(SelectionFormulaEdit& edit, RDFieldDefinition& field, bool takeAnyway,
                       std::vector<FieldUse>& fields)
{
    if (!isSelectExpertField(field, edit.recordLevel) || !analyseSelectionFormula(edit))
        return false;
    FieldCondition condition{&field, ConditionOperator::anyValue};
    // The condition is built only to find out whether there is one. The entry added below holds
    // just the field, and the list is untouched when this returns false.
    buildFieldCondition(splitConjunctsByField(edit.tree.get(), field).own, condition);
    if (condition.test == ConditionOperator::anyValue && !takeAnyway)
        return false;
    fields.emplace_back(&field);
    return true;
}

bool showFieldCondition(SelectionFormulaEdit& edit, RDFieldDefinition& field, FieldCondition& condition,
                        bool& singleField)
{
    condition = {&field, ConditionOperator::anyValue};
    singleField = true;
    // Cleared before the analysis, so that a failure does not leave the text of a field shown
    // earlier.
    edit.fieldText.reset();
    if (!analyseSelectionFormula(edit))
        return false;
    const FieldTests tests = splitConjunctsByField(edit.tree.get(), field);
    singleField = tests.singleField;
    buildFieldCondition(tests.own, condition);
    // Keeps the original wording of the field's tests. replaceFieldCondition writes it back when
    // the condition is a formula, so this method has to run first for such a condition.
    edit.fieldText = joinConjunctTexts(edit.formula->getText(), tests.own, syntaxOf(edit));
    return true;
}

// Works in two passes: the new condition is compiled alone, then together with the other fields'
// tests. The edit must have a formula. The condition is taken by value because the first pass may
// change its operator.
bool replaceFieldCondition(SelectionFormulaEdit& edit, FieldCondition condition)
{
    RDFormulaFieldDefinitionBase& formula = *edit.formula;
    const std::wstring oldText = formula.getText();
    const FormulaSyntax oldSyntax = formula.getSyntax();
    const std::wstring fieldText = edit.fieldText.value_or(std::wstring());
    // A formula of statements is rewritten in its own syntax; anything else in the expression syntax.
    const FormulaSyntax syntax = isStatementSyntax(oldSyntax) ? oldSyntax : FormulaSyntax::zentyrScript;

    std::wstring alone;
    writeConditionText(alone, condition, fieldText, true, false, syntax);
    const Status alonestatus = setFormulaTextAndCompile(formula, selectionFormulaText(alone, syntax), syntax);
    // A text that compiles to no code tests nothing, so the field is treated as having no
    // condition and adds no term below.
    if (succeeded(alonestatus) && !formula.getCode())
        condition.test = ConditionOperator::anyValue;
    // The old text has to be back before the analysis, which parses whatever the formula holds at
    // that moment.
    if (const Status restored = setFormulaTextAndCompile(formula, oldText, oldSyntax); failed(restored))
        ignoreStatus(showError(restored, edit.window));
    if (failed(alonestatus)) {
        ignoreStatus(showError(alonestatus, edit.window));
        return false;
    }

    if (!analyseSelectionFormula(edit))
        return false;
    // The spans of these tests count in the old text, so their pieces are cut from it and not from
    // the formula's current text.
    const FieldTests tests = splitConjunctsByField(edit.tree.get(), *condition.field);
    std::wstring text = joinConjunctTexts(oldText, tests.others, syntax);
    writeConditionText(text, condition, fieldText, true, false, syntax);
    // The tree is released once its spans are no longer needed and before the text changes. The
    // next analysis then parses afresh, whether the new text is accepted or the old one restored.
    edit.tree.reset();
    if (const Status status = setFormulaTextAndCompile(formula, selectionFormulaText(std::move(text), syntax), syntax);
        failed(status)) {
        ignoreStatus(setFormulaTextAndCompile(formula, oldText, oldSyntax));
        ignoreStatus(showError(status, edit.window));
        return false;
    }
    // The field's text is given up only on success; after a failure it remains for another
    // attempt.
    edit.fieldText.reset();
    return true;
}

// Condition text

void writeConditionText(std::wstring& text, const FieldCondition& condition, const std::wstring& fieldText,
                        bool andJoin, bool writeAnyValue, FormulaSyntax syntax)
{
    using enum ConditionOperator;
    // Returns before the join is added, so a condition that writes nothing leaves no trailing
    // "and".
    if ((condition.test == anyValue && !writeAnyValue) || !condition.field)
        return;
    const std::wstring name = condition.field->getFormulaForm();
    const ValueType type = condition.field->getValueType();
    if (!text.empty())
        text += joinText(andJoin, syntax);

    switch (condition.test) {
    // These three forms are complete without an operator and a value, so they end here.
    case formula: text += fieldText; return;
    case isTrue: text += name; return;
    case isFalse: text += L"not " + name; return;
    default: break;
    }
    const bool negated = isNegated(condition.test);
    // The brackets make "not" apply to the whole test, as in not ({f} in 1 to 5).
    if (negated)
        text += L"not (";
    text += name;
    const auto value = [&](std::size_t index) { writeConditionValue(text, condition.values, index, type, syntax); };
    switch (condition.test) {
    // Any value is written as the field compared with itself, which keeps a term for the field in
    // the text without restricting it to a value.
    case anyValue: text += L" = " + name; break;
    case equal:
    case notEqual:
    case less:
    case greater:
    case lessOrEqual:
    case greaterOrEqual:
        text += comparisonText(condition.test);
        value(0);
        break;
    case between:
    case notBetween:
        text += L" in ";
        value(0);
        text += L" to ";
        value(1);
        break;
    case oneOf:
    case notOneOf:
        text += L" in ";
        writeValueList(text, condition, type, syntax);
        break;
    case inPeriod:
    case notInPeriod:
        text += L" in ";
        value(0);
        break;
    case like:
    case notLike:
    case startsWith:
    case notStartsWith:
        text += condition.test == like || condition.test == notLike ? L" like " : L" startswith ";
        // One pattern is written bare and several as an array: like "a*", but like ["a*", "b*"].
        if (condition.values.size() == 1)
            value(0);
        else
            writeValueList(text, condition, type, syntax);
        break;
    default: break;
    }
    if (negated)
        text += L")";
}

void writeConditionValue(std::wstring& text, const std::vector<FieldBound>& values, std::size_t index,
                         ValueType fieldType, FormulaSyntax syntax)
{
    // An index past the end is treated like an unset value and gets the default literal below, so
    // a condition with too few values does not read out of bounds.
    const FieldBound* entry = index < values.size() ? &values[index] : nullptr;
    // The statement syntax has no literals of dates, times and money: it converts numbers.
    const bool statements = isStatementSyntax(syntax);
    const LiteralForm form = statements ? LiteralForm::convertCurrency : LiteralForm::plain;
    std::wstring literal;
    if (entry && *entry && (*entry)->bytes.get() &&
        formatValueAsFormulaLiteral((*entry)->type, (*entry)->bytes.get(), form, literal) && !literal.empty()) {
        // Quotes depend on the field's type and not on the value's. Parameter references stay
        // bare, as do period names, which are strings stored for a date field.
        const bool isText = fieldType == ValueType::string && !(*entry)->isParameterReference;
        text += isText ? quotedText(std::move(literal), syntax) : literal;
        return;
    }
    // Without a usable value a zero or empty literal of the field's type is written, so that the
    // operator before it still has an operand.
    switch (fieldType) {
    case ValueType::boolean: text += L"False"; break;
    case ValueType::date: text += statements ? L"CDate (0, 0, 0)" : L"Date (0, 0, 0)"; break;
    case ValueType::time: text += statements ? L"CTime (0, 0, 0)" : L"Time (0, 0, 0)"; break;
    case ValueType::string: text += L"\"\""; break;
    case ValueType::dateTime:
        text += statements ? L"CDateTime (0, 0, 0, 0, 0, 0)" : L"DateTime (0, 0, 0, 0, 0, 0)";
        break;
    default:
        if (isNumericType(fieldType))
            text += L"0";
        break;
    }
}

// Texts

bool bindsLooserThanAnd(NodeKind kind)
{
    switch (kind) {
    case NodeKind::logicalOr:
    case NodeKind::logicalXor:
    case NodeKind::eqv:
    case NodeKind::imp:
    case NodeKind::ifThen:
    case NodeKind::assignment:
    case NodeKind::forLoop:
    case NodeKind::whileLoop:
    case NodeKind::wendLoop:
    case NodeKind::doLoop: return true;
    default: return false;
    }
}

// The formula text must be the one the tests were parsed from, since each piece is cut from it by
// position. No tests give an empty text.
std::wstring joinConjunctTexts(std::wstring_view formulaText, std::span<const FLParseNode* const> tests,
                               FormulaSyntax syntax)
{
    std::wstring joined;
    for (const FLParseNode* test : tests) {
        if (!joined.empty())
            joined += joinText(true, syntax);
        std::wstring piece;
        appendTextRange(piece, formulaText, test->span.start, test->span.end);
        // A piece whose span already takes in its brackets is not given a second pair.
        joined += bindsLooserThanAnd(test->kind) && !isBracketed(piece) ? L"(" + piece + L")" : piece;
    }
    return joined;
}

void appendTextRange(std::wstring& buffer, std::wstring_view text, std::size_t start, std::size_t end)
{
    // The start is limited first because std::clamp needs its lower bound not to exceed the upper
    // one. In a text of 10 characters, the range 8 to 20 gives the last two, and a start of 15
    // gives nothing.
    start = std::min(start, text.size());
    end = std::clamp(end, start, text.size());
    buffer.append(text.substr(start, end - start));
}

// The new text stays in the formula even when it does not compile, so a caller that wants the old
// one back has to set it again.
Status setFormulaTextAndCompile(RDFormulaFieldDefinitionBase& formula, std::wstring text, FormulaSyntax syntax)
{
    formula.setText(std::move(text), syntax);
    return formula.compile();
}

} // namespace zentyr
