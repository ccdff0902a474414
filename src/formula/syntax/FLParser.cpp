/*
 * Builds parse trees from the tokens of FLScanner by recursive descent, with precedence climbing
 * for the binary operators. A derived parser supplies parseFormula and parsePostfix and puts the
 * shared pieces together. Errors travel by state: the first one makes the token invalid and stops
 * the scanner, the functions go on with placeholder nodes until the recursion unwinds, and parse
 * then drops the tree. If and select statements end up in the same shape, a chain of ifThen nodes.
 */
#include "formula/syntax/FLParser.h"

#include "formula/FormulaMessages.h"
#include "formula/runtime/RuntimeMessages.h"
#include "formula/syntax/LiteralRecognition.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace zentyr {
namespace {

/// A pair of parentheses takes three of these, and a block two. The passes that recurse then fit a stack of a megabyte.
constexpr unsigned maxNesting = 600;

// Steps along an enum by its numbering, unchecked, so callers must stay within the enumerators,
// and those must keep their order.
template <class Enum>
constexpr Enum offsetBy(Enum value, int offset)
{
    return static_cast<Enum>(static_cast<int>(value) + offset);
}

bool isPrefixOperator(NodeKind token)
{
    return token == NodeKind::add || token == NodeKind::subtract || token == NodeKind::toCurrency ||
           token == NodeKind::logicalNot || token == NodeKind::isWord ||
           isBetween(token, NodeKind::upTo, NodeKind::upFromExcluding);
}

} // namespace

struct FLParser::BinaryOperator
{
    NodeKind token;
    Precedence precedence;
    NodeKind opposite = NodeKind::invalid; ///< when set, the operator is built as the negation of this one

    /// In `a = b = c` the second operator is left over.
    bool chains() const
    {
        return precedence != Precedence::equality && precedence != Precedence::comparison &&
               precedence != Precedence::range;
    }
};

// Null ends the loop in parseExpression. Power is not in the table because parsePrefix handles it,
// binding tighter than a prefix operator.
const FLParser::BinaryOperator* FLParser::findBinaryOperator(NodeKind token)
{
    static constexpr BinaryOperator operators[] = {
        {NodeKind::imp, Precedence::imp},
        {NodeKind::eqv, Precedence::eqv},
        {NodeKind::logicalXor, Precedence::logicalXor},
        {NodeKind::logicalOr, Precedence::logicalOr},
        {NodeKind::logicalAnd, Precedence::logicalAnd},
        {NodeKind::equal, Precedence::equality},
        {NodeKind::notEqual, Precedence::equality, NodeKind::equal},
        {NodeKind::startsWith, Precedence::equality},
        {NodeKind::like, Precedence::equality},
        {NodeKind::in, Precedence::equality},
        {NodeKind::less, Precedence::comparison},
        {NodeKind::greater, Precedence::comparison},
        {NodeKind::greaterOrEqual, Precedence::comparison, NodeKind::less},
        {NodeKind::lessOrEqual, Precedence::comparison, NodeKind::greater},
        {NodeKind::concatenate, Precedence::concatenation},
        {NodeKind::to, Precedence::range},
        {NodeKind::toExcludingLower, Precedence::range},
        {NodeKind::toExcludingUpper, Precedence::range},
        {NodeKind::toExcludingBoth, Precedence::range},
        {NodeKind::add, Precedence::addition},
        {NodeKind::subtract, Precedence::addition},
        {NodeKind::modulo, Precedence::modulo},
        {NodeKind::integerDivide, Precedence::integerDivision},
        {NodeKind::multiply, Precedence::multiplication},
        {NodeKind::divide, Precedence::multiplication},
        {NodeKind::percent, Precedence::multiplication},
    };
    const auto found = std::ranges::find(operators, token, &BinaryOperator::token);
    return found != std::end(operators) ? found : nullptr;
}

FLParser::Nesting::Nesting(FLParser& parser) : m_parser(parser)
{
    // With a limit of 600, level 601 is the first to fail. The error makes the token invalid, so
    // neither a prefix nor a binary operator is seen after it.
    if (++m_parser.m_nesting > maxNesting)
        m_parser.error(EvaluatorError::tooComplex);
}

Status FLParser::parse(NodePtr& tree)
{
    tree = parseFormula();
    expectEndOfText();
    if (failed(firstError()))
        tree.reset();
    return firstError();
}

// In a - b * c - d the right side of the first minus starts one level tighter, at modulo. It takes
// b * c and stops at the second minus, which gives (a - b * c) - d.
NodePtr FLParser::parseExpression(Precedence loosest)
{
    const Nesting nesting(*this);
    NodePtr left = parsePrefix();
    Precedence tightest = Precedence::prefix;
    while (left) {
        const BinaryOperator* binary = findBinaryOperator(token().kind);
        // The upper bound stops an operator that a tighter level had to leave over. In a = b < c <
        // d the right side of = ends after b < c, and the second < must not take everything before
        // it as its left operand.
        if (!binary || binary->precedence < loosest || binary->precedence > tightest)
            break;
        nextToken();
        NodePtr right = requireExpression(offsetBy(binary->precedence, 1));
        if (binary->opposite == NodeKind::invalid)
            left = join(binary->token, std::move(left), std::move(right));
        else
            left = negate(join(binary->opposite, std::move(left), std::move(right)));
        // An operator that does not chain shuts out its own level but not the looser ones: after a
        // = b the limit is logicalAnd, so another = ends the expression while an "and" continues
        // it.
        tightest = offsetBy(binary->precedence, binary->chains() ? 0 : -1);
    }
    return left;
}

NodePtr FLParser::parsePrefix()
{
    // A run such as - - - a recurses here without passing through parseExpression, so it needs its
    // own count.
    const Nesting nesting(*this);
    const std::uint32_t start = token().span.start;
    if (isPrefixOperator(token().kind)) {
        const NodeKind kind = takePrefixOperator();
        // The operand takes any power with it, so -a ^ b is -(a ^ b).
        NodePtr operand = required(parsePrefix());
        const SourceSpan span{start, operand->span.end};
        return makeNode(kind, span, std::move(operand));
    }

    NodePtr base = parsePostfix();
    // Powers group from the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2. A signed exponent goes through
    // parsePrefix and takes the rest with it: 2 ^ -3 ^ 2 is 2 ^ (-(3 ^ 2)).
    while (base && accept(NodeKind::power)) {
        NodePtr exponent = isPrefixOperator(token().kind) ? parsePrefix() : parsePostfix();
        base = join(NodeKind::power, std::move(base), required(std::move(exponent)));
    }
    return base;
}

/// Gives the kind of the operator's node.
NodeKind FLParser::takePrefixOperator()
{
    // Read before accept moves on. For "is < 5" it is replaced by upToExcluding, so the two tokens
    // become one operator.
    NodeKind kind = token().kind;
    if (accept(NodeKind::isWord)) {
        switch (token().kind) {
        case NodeKind::less: kind = NodeKind::upToExcluding; break;
        case NodeKind::lessOrEqual: kind = NodeKind::upTo; break;
        case NodeKind::greater: kind = NodeKind::upFromExcluding; break;
        case NodeKind::greaterOrEqual: kind = NodeKind::upFrom; break;
        default: error(ParseError::comparisonExpected);
        }
    }
    nextToken();
    if (kind == NodeKind::add)
        return NodeKind::unaryPlus;
    return kind == NodeKind::subtract ? NodeKind::unaryMinus : kind;
}

NodePtr FLParser::requireExpression(Precedence loosest)
{
    return required(parseExpression(loosest));
}

NodePtr FLParser::required(NodePtr node)
{
    if (node)
        return node;
    // The error makes the token invalid, so the node made of it is a placeholder. Callers can read
    // its span, and parse discards it with the tree.
    error(ParseError::valueExpected);
    return makeNode(token());
}

NodePtr FLParser::requireVariable()
{
    if (!at(NodeKind::variable))
        error(ParseError::variableNameExpected);
    return takeToken();
}

void FLParser::expectKeyword(NodeKind kind, std::wstring_view spelling)
{
    expect(kind, ParseError::missingKeyword, spelling);
}

NodePtr FLParser::parseIndex(NodeKind closer)
{
    NodePtr index = requireExpression();
    expect(closer,
           closer == NodeKind::rightBracket ? ParseError::missingRightBracket : ParseError::missingRightParenthesis);
    return index;
}

NodePtr FLParser::parseList()
{
    NodePtr first = parseExpression();
    if (!first || !at(NodeKind::comma))
        return first;
    std::vector<NodePtr> items;
    items.push_back(std::move(first));
    while (accept(NodeKind::comma))
        items.push_back(requireExpression());
    return makeList(std::move(items));
}

NodePtr FLParser::parseCall()
{
    NodePtr name = takeToken();
    NodePtr arguments;
    if (accept(NodeKind::leftParenthesis)) {
        arguments = parseList();
        expect(NodeKind::rightParenthesis, ParseError::missingRightParenthesis);
    }
    const SourceSpan span = spanFrom(name->span.start);
    return makeNode(NodeKind::call, span, std::move(name), std::move(arguments));
}

NodePtr FLParser::parseSubscripts(NodePtr base, NodeKind opener, NodeKind closer)
{
    while (base && accept(opener)) {
        NodePtr index = parseIndex(closer);
        // In x[1][2] the inner node is a variableSubscript, and the outer one, whose base is that
        // node, a subscript.
        const NodeKind kind = base->kind == NodeKind::variable ? NodeKind::variableSubscript : NodeKind::subscript;
        const SourceSpan span = spanFrom(base->span.start);
        base = makeNode(kind, span, std::move(base), std::move(index));
    }
    return base;
}

NodePtr FLParser::parseOptionLoop(std::wstring_view loopSpelling)
{
    const std::uint32_t start = token().span.start;
    nextToken();
    expectKeyword(NodeKind::loopWord, loopSpelling);
    // A copy, with the token left in place, so that an error marks this token and not the next.
    NodePtr limit = makeNode(token());
    if (!toIntegerLiteral(*limit))
        error(ParseError::positiveIntegerExpected);
    nextToken();
    return makeNode(NodeKind::loopLimit, spanFrom(start), std::move(limit));
}

NodePtr FLParser::parseLoopBounds(NodePtr counter, std::wstring_view toSpelling)
{
    std::vector<NodePtr> header;
    // Bounds start at addition because "to" is a binary operator as well: a full expression would
    // read 1 to 10 as one range and leave no "to" for expectKeyword.
    header.push_back(join(NodeKind::counterStart, std::move(counter), requireExpression(Precedence::addition)));
    expectKeyword(NodeKind::to, toSpelling);
    header.push_back(requireExpression(Precedence::addition));
    if (accept(NodeKind::stepWord))
        header.push_back(requireExpression(Precedence::addition));
    return makeList(std::move(header));
}

FormulaType FLParser::parseType()
{
    // The type words are numbered in the order of the simple types.
    if (!isBetween(token().kind, NodeKind::numberWord, NodeKind::stringWord))
        return FormulaType::none;
    const FormulaType type =
        offsetBy(FormulaType::number, static_cast<int>(token().kind) - static_cast<int>(NodeKind::numberWord));
    nextToken();
    if (at(NodeKind::rangeWord) && type == FormulaType::boolean)
        error(ParseError::booleanRange);
    return accept(NodeKind::rangeWord) ? toRangeType(type) : type;
}

std::optional<VariableScope> FLParser::parseScope()
{
    if (accept(NodeKind::localWord) || accept(NodeKind::dimWord))
        return VariableScope::local;
    if (!at(NodeKind::globalWord) && !at(NodeKind::sharedWord))
        return std::nullopt;
    // Read before the error, which overwrites the token's kind.
    const VariableScope scope = at(NodeKind::globalWord) ? VariableScope::global : VariableScope::shared;
    if (source().isCustomFunction())
        error(ParseError::onlyLocalVariables);
    nextToken();
    return scope;
}

NodePtr FLParser::takeNewVariable(FormulaType type, VariableScope scope, Status alreadyDeclared)
{
    // The scanner gives the kind variable to declared names, so here it means a duplicate. A
    // function name is free, since a variable may hide it.
    if (at(NodeKind::variable))
        error(alreadyDeclared);
    else if (!at(NodeKind::identifier) && !at(NodeKind::functionName))
        error(ParseError::variableNameExpected);
    NodePtr variable = makeVariable(token().name, type, scope, token().span);
    // This scans the token behind the name before the caller can declare the variable, so that
    // token is still resolved without it.
    nextToken();
    return variable;
}

NodePtr FLParser::join(NodeKind kind, NodePtr first, NodePtr second)
{
    const SourceSpan span{first->span.start, (second ? second : first)->span.end};
    return makeNode(kind, span, std::move(first), std::move(second));
}

NodePtr FLParser::append(NodePtr statements, NodePtr statement)
{
    if (!statements)
        return statement;
    if (!statement)
        return statements;
    // Sequences grow to the left, as in sequence(sequence(a, b), c). With empty statements dropped
    // above, neither half is null, and statementsOf depends on that.
    return join(NodeKind::sequence, std::move(statements), std::move(statement));
}

NodePtr FLParser::negate(NodePtr condition)
{
    return join(NodeKind::logicalNot, std::move(condition), nullptr);
}

NodePtr FLParser::makeIfChain(std::vector<Branch> branches, NodePtr otherwise)
{
    // From the last branch back, each if becomes the otherwise of the one before it. Two branches
    // and an else give ifThen(t1, thenElse(p1, ifThen(t2, thenElse(p2, e)))). Test and part must
    // not be null, since join reads their spans.
    for (Branch& branch : branches | std::views::reverse) {
        NodePtr parts = join(NodeKind::thenElse, std::move(branch.part), std::move(otherwise));
        otherwise = join(NodeKind::ifThen, std::move(branch.test), std::move(parts));
        otherwise->span.start = branch.start;
    }
    return otherwise;
}

std::wstring FLParser::newSelectorName()
{
    // The first name is __selectExprVar1. Nested statements get different numbers, so an inner
    // selector does not overwrite an outer one.
    return std::wstring(selectorVariablePrefix) + std::to_wstring(++m_selectCount);
}

NodePtr FLParser::makeSelect(const std::wstring& selectorName, NodePtr selector, std::vector<Branch> cases,
                             NodePtr otherwise)
{
    const SourceSpan selectorSpan = selector->span;
    // Without cases the selector is still kept as a statement, followed by the else part or, if
    // there is none, by true.
    if (cases.empty())
        return append(std::move(selector), otherwise ? std::move(otherwise) : makeBoolean(true, selectorSpan));

    for (Branch& branch : cases) {
        NodePtr subject = makeVariable(selectorName, FormulaType::unassigned, VariableScope::local, selectorSpan);
        // Only the first test assigns the selector, as exchange leaves null for the later ones, so
        // its expression occurs once in the tree. With labels 1, 2 in one case and 3 in the next,
        // the tests are (v := x) in [1, 2] and then v in [3].
        if (selector)
            subject = join(NodeKind::assignment, std::move(subject), std::exchange(selector, nullptr));
        const SourceSpan span = branch.test->span;
        NodePtr labels = makeNode(NodeKind::arrayLiteral, span, std::move(branch.test));
        branch.test = makeNode(NodeKind::in, span, std::move(subject), std::move(labels));
    }
    return makeIfChain(std::move(cases), std::move(otherwise));
}

} // namespace zentyr
