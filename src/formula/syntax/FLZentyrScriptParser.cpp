/*
 * Parses ZentyrScript by recursive descent with one token in hand, building the tree as it goes.
 * `parseFormula` reads a loop option or a function header and hands the rest to `parseStatements`.
 * Loops and exits are read at statement level; other constructs are reached as operands through
 * `parsePostfix` and `parsePrimary`, and parentheses, `if` and `select` lead back to statements. A
 * null node means that nothing started here and is no error in itself; the `require` methods serve
 * where something must stand. Names are declared during the parse, so a declaration has to be
 * registered before later uses are scanned.
 */
#include "formula/syntax/FLZentyrScriptParser.h"

#include "formula/FormulaMessages.h"

#include <utility>

namespace zentyr {
namespace {

// The text to insert that goes with an error about a missing type.
constexpr std::wstring_view exampleType = L"numberVar";

} // namespace

NodePtr FLZentyrScriptParser::parseFormula()
{
    nextToken();
    if (source().isCustomFunction())
        return parseCustomFunction();
    if (!at(NodeKind::optionWord))
        return parseStatements();

    NodePtr option = parseOptionLoop(L"loop");
    // An option may be the whole formula; otherwise a semicolon must part it from the statements.
    if (at(NodeKind::endOfText))
        return option;
    expect(NodeKind::semicolon, ParseError::remainingText);
    return append(std::move(option), parseStatements());
}

NodePtr FLZentyrScriptParser::parseCustomFunction()
{
    const std::uint32_t start = token().span.start;
    expectKeyword(NodeKind::functionWord, L"function");
    expect(NodeKind::leftParenthesis, ParseError::leftParenthesisExpected);
    // `()` leaves this child null. The list comes before the body also in effect: it declares the
    // names that the body uses.
    NodePtr parameters = at(NodeKind::rightParenthesis) ? nullptr : parseParameterList();
    expect(NodeKind::rightParenthesis, ParseError::missingRightParenthesis);
    NodePtr body = required(parseStatements());
    // Read before `body` is moved into the node.
    const SourceSpan span{start, body->span.end};
    return makeNode(NodeKind::function, span, std::move(parameters), std::move(body));
}

NodePtr FLZentyrScriptParser::parseParameterList()
{
    std::vector<NodePtr> parameters;
    bool isOptional = false;
    do {
        // Once one parameter is optional, those after it must be too: `(optional numberVar b := 1,
        // numberVar c)` fails at the second `numberVar`.
        if (isOptional)
            expectKeyword(NodeKind::optionalWord, L"optional");
        else
            isOptional = accept(NodeKind::optionalWord);

        const FormulaType type = parseDeclaredType();
        if (type == FormulaType::none)
            error(ParseError::missingVariableType, exampleType);
        NodePtr parameter = takeNewVariable(type, VariableScope::local, ParseError::redeclaredWithOtherType);
        // Later parameters and the body scan the name as a variable from here on.
        declare(*parameter);
        if (isOptional) {
            expect(NodeKind::assignment, ParseError::assignmentExpected);
            parameter = join(NodeKind::optionalParameter, std::move(parameter), requireExpression());
        }
        parameters.push_back(std::move(parameter));
    } while (accept(NodeKind::comma));
    return makeList(std::move(parameters));
}

NodePtr FLZentyrScriptParser::parseStatements()
{
    // A statement can be null, as after the semicolon of `x := 1;`, so `append` is also handed
    // nulls.
    NodePtr statements = parseStatement();
    while (accept(NodeKind::semicolon))
        statements = append(std::move(statements), parseStatement());
    return statements;
}

NodePtr FLZentyrScriptParser::parseStatement()
{
    // Lives until the statement has been parsed, so the statements nested in it are parsed while
    // it still stands.
    const Nesting nesting(*this);
    // `1 + while ...` finds no operand, because loops start here and not in `parsePrimary`; `1 +
    // (while ...)` parses, because parentheses hold statements.
    switch (token().kind) {
    case NodeKind::doWord: return parseDo();
    case NodeKind::whileWord: return parseWhile();
    case NodeKind::forWord: return parseFor();
    case NodeKind::exitWord: return parseExit();
    default: return parseExpression();
    }
}

NodePtr FLZentyrScriptParser::requireStatement()
{
    return required(parseStatement());
}

NodePtr FLZentyrScriptParser::parseDo()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    // The body is a single statement; several need parentheses, as in `do (a; b) while c`.
    NodePtr body = requireStatement();
    expectKeyword(NodeKind::whileWord, L"while");
    NodePtr condition = requireExpression();
    return makeNode(NodeKind::doLoop, {start, token().span.end}, std::move(body), std::move(condition));
}

NodePtr FLZentyrScriptParser::parseWhile()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    NodePtr condition = requireExpression();
    expectKeyword(NodeKind::doWord, L"do");
    NodePtr body = requireStatement();
    return makeNode(NodeKind::whileLoop, {start, token().span.end}, std::move(condition), std::move(body));
}

NodePtr FLZentyrScriptParser::parseFor()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    NodePtr counter = requireVariable();
    expect(NodeKind::assignment, ParseError::assignmentExpected);
    // Counter, start, end and step share one child, since the body takes the other.
    NodePtr header = parseLoopBounds(std::move(counter), L"to");
    expectKeyword(NodeKind::doWord, L"do");
    NodePtr body = requireStatement();
    return makeNode(NodeKind::forLoop, spanFrom(start), std::move(header), std::move(body));
}

NodePtr FLZentyrScriptParser::parseExit()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    // `for` is tried first, so a word that is neither is reported as a missing `while`.
    if (accept(NodeKind::forWord))
        return makeNode(NodeKind::exitFor, spanFrom(start));
    expectKeyword(NodeKind::whileWord, L"while");
    return makeNode(NodeKind::exitWhile, spanFrom(start));
}

NodePtr FLZentyrScriptParser::parsePostfix()
{
    // The first subscript of a variable is already taken by `parseVariable`, which must see
    // whether `:=` follows. In `a[1][2]` this handles `[2]`.
    return parseSubscripts(parsePrimary(), NodeKind::leftBracket, NodeKind::rightBracket);
}

NodePtr FLZentyrScriptParser::parsePrimary()
{
    if (isLiteral(token().kind) || at(NodeKind::field))
        return takeToken();
    switch (token().kind) {
    case NodeKind::functionName: return parseCall();
    case NodeKind::variable: return parseVariable();
    case NodeKind::leftParenthesis: return parseParentheses();
    case NodeKind::leftBracket: return parseArrayLiteral();
    case NodeKind::ifWord: return parseIf();
    case NodeKind::selectWord: return parseSelect();
    case NodeKind::redimWord: return parseRedim();
    // A token that starts no operand ends up here too and gives null; the caller decides whether
    // that is an error.
    default: return parseDeclaration();
    }
}

NodePtr FLZentyrScriptParser::parseParentheses()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    NodePtr statements = parseStatements();
    expect(NodeKind::rightParenthesis, ParseError::missingRightParenthesis);
    // No node stands for the parentheses, so the inner node's span is widened to take them in. An
    // empty pair has no node to widen.
    if (statements)
        statements->span = spanFrom(start);
    return statements;
}

NodePtr FLZentyrScriptParser::parseArrayLiteral()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    NodePtr items = required(parseList());
    expect(NodeKind::rightBracket, ParseError::missingRightBracket);
    return makeNode(NodeKind::arrayLiteral, spanFrom(start), std::move(items));
}

NodePtr FLZentyrScriptParser::parseVariable()
{
    NodePtr target = takeToken();
    // The value is a whole expression: `x := y := 1` groups to the right, and `1 + x := 2 + 3`
    // adds 1 to an assignment of 5.
    if (accept(NodeKind::assignment))
        return join(NodeKind::assignment, std::move(target), requireExpression());
    if (!accept(NodeKind::leftBracket))
        return target;

    NodePtr index = parseIndex(NodeKind::rightBracket);
    // Taken before `:=` is passed and before `target` is moved, so it covers `a[i]` and no more.
    const SourceSpan span = spanFrom(target->span.start);
    if (!accept(NodeKind::assignment))
        return makeNode(NodeKind::variableSubscript, span, std::move(target), std::move(index));
    // The assignment has two children, so the variable and its index share a list as the first.
    target = makeNode(NodeKind::list, span, std::move(target), std::move(index));
    return join(NodeKind::itemAssignment, std::move(target), requireExpression());
}

NodePtr FLZentyrScriptParser::parseIf()
{
    std::vector<Branch> branches;
    // A loop, not recursion, reads the `else if` chain: `if a then 1 else if b then 2 else 3`
    // gives two branches, with 3 as the final else part.
    do {
        const std::uint32_t start = token().span.start;
        nextToken();
        NodePtr condition = requireExpression();
        expectKeyword(NodeKind::thenWord, branches.empty() ? L"then" : L"Then");
        // One statement per branch: in `if a then b; c` the `c` is outside the `if`. An `else`
        // belongs to the nearest `if`, which is parsed, and takes it, first.
        branches.push_back({start, std::move(condition), requireStatement()});
        if (!accept(NodeKind::elseWord))
            return makeIfChain(std::move(branches), nullptr);
    } while (at(NodeKind::ifWord));
    return makeIfChain(std::move(branches), requireStatement());
}

NodePtr FLZentyrScriptParser::parseSelect()
{
    const std::uint32_t start = token().span.start;
    // Obtained before the parts are parsed, as they may hold further selects that ask for names of
    // their own.
    const std::wstring selectorName = newSelectorName();
    nextToken();
    NodePtr selector = requireExpression();

    std::vector<Branch> cases;
    // No semicolon is passed between cases, so one after a case ends the whole select.
    while (at(NodeKind::caseWord)) {
        const std::uint32_t caseStart = token().span.start;
        nextToken();
        NodePtr labels = required(parseList());
        expect(NodeKind::colon, ParseError::colonExpected);
        cases.push_back({caseStart, std::move(labels), requireStatement()});
    }
    NodePtr otherwise;
    if (accept(NodeKind::defaultWord)) {
        expect(NodeKind::colon, ParseError::colonExpected);
        otherwise = requireStatement();
    }

    // No node kind stands for a select: `makeSelect` composes it of other nodes, and the result
    // gets its span here. Without a `default`, `otherwise` is null.
    NodePtr select = makeSelect(selectorName, std::move(selector), std::move(cases), std::move(otherwise));
    select->span = {start, token().span.end};
    return select;
}

NodePtr FLZentyrScriptParser::parseRedim()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    const NodeKind kind = accept(NodeKind::preserveWord) ? NodeKind::redimPreserve : NodeKind::redim;
    NodePtr array = requireVariable();
    expect(NodeKind::leftBracket, ParseError::leftBracketExpected);
    // Passes the closing bracket as well, so the span below ends with it.
    NodePtr size = parseIndex(NodeKind::rightBracket);
    return makeNode(kind, spanFrom(start), std::move(array), std::move(size));
}

NodePtr FLZentyrScriptParser::parseDeclaration()
{
    const std::uint32_t start = token().span.start;
    const std::optional<VariableScope> namedScope = parseScope();
    const FormulaType type = parseDeclaredType();
    // With neither scope nor type this is no declaration, hence null without an error. A scope
    // word promises a type, so there its absence is one.
    if (type == FormulaType::none) {
        if (namedScope)
            error(ParseError::missingVariableType, exampleType);
        return nullptr;
    }

    const VariableScope scope =
        namedScope.value_or(source().isCustomFunction() ? VariableScope::local : VariableScope::global);
    // After `numberVar x`, another `numberVar x` names the same variable, but `stringVar x` or
    // `numberVar array x` differs in type and goes to `takeNewVariable` with the error to report.
    const bool repeatsDeclaration = at(NodeKind::variable) && token().valueType == type;
    NodePtr variable =
        repeatsDeclaration ? takeToken() : takeNewVariable(type, scope, ParseError::redeclaredWithOtherType);
    variable->scope = scope;
    variable->span.start = start;
    // Must precede `accept`, which scans the token after `:=`. In `numberVar x := x + 1` the
    // second `x` has to scan as a variable already.
    declare(*variable);
    if (!accept(NodeKind::assignment))
        return variable;
    return join(NodeKind::assignment, std::move(variable), requireExpression());
}

FormulaType FLZentyrScriptParser::parseDeclaredType()
{
    const FormulaType type = parseType();
    // Without a type, `array` is not passed over and stays the current token.
    return type != FormulaType::none && accept(NodeKind::arrayWord) ? toArrayType(type) : type;
}

} // namespace zentyr
