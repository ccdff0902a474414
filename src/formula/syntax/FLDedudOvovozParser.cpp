/*
 * Builds the tree of a formula made of statement lines by recursive descent, looking at one
 * current token at a time. parseFormula declares the result variable, parses either a plain body
 * or a custom function, and appends a mention of the result variable to give the formula its
 * value. Blocks are read by parseStatements, which stops at a closing word such as Loop or End and
 * leaves it for the method that opened the block. Branches go through parsePart, so even an empty
 * branch yields a node.
 */
#include "formula/syntax/FLDedudOvovozParser.h"

#include "formula/FormulaMessages.h"

#include <utility>

namespace zentyr {

NodePtr FLDedudOvovozParser::parseFormula()
{
    // Must come before any parsing, because resultVariableAt and parseCustomFunction dereference
    // the declaration they look up without a check.
    declare(*makeVariable(resultVariableName(source()), FormulaType::unassigned, VariableScope::local, {}));
    nextToken();
    skipBlankStatements();
    NodePtr tree = source().isCustomFunction() ? parseCustomFunction() : parseBody();
    // A formula of nothing but blank lines and remarks has no tree, and gets no result variable
    // either.
    if (!tree)
        return nullptr;
    NodePtr result = resultVariableAt(tree->span.end);
    return append(std::move(tree), std::move(result));
}

NodePtr FLDedudOvovozParser::resultVariableAt(std::uint32_t position)
{
    // Takes the type the declaration has at this moment, so a call made after the As clause of a
    // function sees the declared type.
    const Declaration& result = *findDeclaration(resultVariableName(source()));
    return makeVariable(result.name, result.type, result.scope, {position, position});
}

NodePtr FLDedudOvovozParser::parseBody()
{
    if (!at(NodeKind::optionWord))
        return parseStatements();
    NodePtr option = parseOptionLoop(L"Loop");
    // The separator is only looked at, not taken: parseStatements sees an empty statement in front
    // of it and then goes on past it.
    if (!at(NodeKind::endOfText) && !at(NodeKind::lineEnd) && !at(NodeKind::colon))
        error(ParseError::remainingText);
    return append(std::move(option), parseStatements());
}

NodePtr FLDedudOvovozParser::parseCustomFunction()
{
    const std::uint32_t start = token().span.start;
    expectKeyword(NodeKind::functionWord, L"Function");
    expect(NodeKind::variable, ParseError::customFunctionNameExpected, source().name);
    NodePtr parameters;
    if (accept(NodeKind::leftParenthesis)) {
        if (!at(NodeKind::rightParenthesis))
            parameters = parseParameterList();
        expect(NodeKind::rightParenthesis, ParseError::missingRightParenthesis);
    }
    // The type of the function is the type of its result variable, and is set before the body is
    // parsed.
    const bool declaresType = accept(NodeKind::asWord);
    if (declaresType) {
        const FormulaType type = requireType();
        findDeclaration(source().name)->type = type;
    }
    expectLineEnd();

    NodePtr body = parseStatements();
    // With a declared type an empty function still has a value, that of its untouched result
    // variable. Without one the body stays null.
    if (!body && declaresType)
        body = resultVariableAt(token().span.start);
    expectEnd(NodeKind::functionWord, L"Function");
    // Measured before the trailing blank lines are skipped, so that the function ends at its own
    // End Function and the result variable is placed there.
    const SourceSpan span = spanFrom(start);
    skipBlankStatements();
    return makeNode(NodeKind::function, span, std::move(parameters), std::move(body));
}

NodePtr FLDedudOvovozParser::parseParameterList()
{
    std::vector<NodePtr> parameters;
    bool isOptional = false;
    do {
        // After the first optional parameter all others must be optional too, because
        // bindParameters takes the parameters without an argument to be the last ones.
        if (isOptional)
            expectKeyword(NodeKind::optionalWord, L"Optional");
        else
            isOptional = accept(NodeKind::optionalWord);

        NodePtr parameter = takeNewVariable(FormulaType::unassigned, VariableScope::local, ParseError::redeclared);
        const bool isArray = accept(NodeKind::leftParenthesis);
        if (isArray)
            expect(NodeKind::rightParenthesis, ParseError::missingRightParenthesis);
        expectKeyword(NodeKind::asWord, L"As");
        const FormulaType type = requireType();
        parameter->valueType = isArray ? toArrayType(type) : type;
        // The variable is declared only when its final type, array or not, is known, and before
        // the next parameter is read, so that a repeated name meets an existing declaration.
        declare(*parameter);
        if (isOptional) {
            expect(NodeKind::equal, ParseError::equalsSignExpected);
            parameter = join(NodeKind::optionalParameter, std::move(parameter), requireExpression());
        }
        parameters.push_back(std::move(parameter));
    } while (accept(NodeKind::comma));
    return makeList(std::move(parameters));
}

void FLDedudOvovozParser::skipBlankStatements()
{
    // A remark can stand before any separator, so it is skipped anew in each round. The loop ends
    // at the first token that is neither a line end nor a colon.
    do
        skipRemark();
    while (accept(NodeKind::lineEnd) || accept(NodeKind::colon));
}

void FLDedudOvovozParser::skipRemark()
{
    if (!at(NodeKind::remWord))
        return;
    // The text of the remark has to be passed over first, or nextToken would read its words as
    // code.
    skipComment();
    nextToken();
}

void FLDedudOvovozParser::expectLineEnd()
{
    expect(NodeKind::lineEnd, ParseError::newLineExpected);
}

void FLDedudOvovozParser::expectEnd(NodeKind keyword, std::wstring_view spelling)
{
    // When End is missing the message names both words, such as End If; when only the second is
    // wrong it names that one.
    expect(NodeKind::endWord, ParseError::wordsExpected, std::wstring(L"End ").append(spelling));
    expectKeyword(keyword, spelling);
}

NodePtr FLDedudOvovozParser::parseStatements(Extent extent)
{
    const Nesting nesting(*this);
    NodePtr statements = parseStatement();
    // A one-line part leaves the line end to its caller, while a block takes it and goes on. Empty
    // statements are null and add nothing: in x = 1 : : y = 2 the second colon is met as an empty
    // statement, then accepted here.
    while (accept(NodeKind::colon) || (extent == Extent::block && accept(NodeKind::lineEnd)))
        statements = append(std::move(statements), parseStatement());
    return statements;
}

NodePtr FLDedudOvovozParser::parseStatement()
{
    const Nesting nesting(*this);
    skipRemark();
    // Null means either an empty statement or the end of a block. The token is not consumed, so
    // parseStatements can tell them apart by looking for a separator.
    switch (token().kind) {
    case NodeKind::endOfText:
    case NodeKind::lineEnd:
    case NodeKind::colon:
    case NodeKind::elseWord:
    case NodeKind::elseIfWord:
    case NodeKind::endWord:
    case NodeKind::loopWord:
    case NodeKind::wendWord:
    case NodeKind::nextWord:
    case NodeKind::caseWord: return nullptr;
    case NodeKind::ifWord: return parseIf();
    case NodeKind::selectWord: return parseSelect();
    case NodeKind::doWord: return parseDo();
    case NodeKind::whileWord: return parseWhile();
    case NodeKind::forWord: return parseFor();
    case NodeKind::exitWord: return parseExit();
    case NodeKind::redimWord: return parseRedim();
    case NodeKind::functionName:
    case NodeKind::callWord: return parseCallStatement();
    case NodeKind::variable:
    case NodeKind::letWord: return parseAssignment();
    case NodeKind::sharedWord:
    case NodeKind::globalWord:
    case NodeKind::localWord:
    case NodeKind::dimWord: return parseDeclaration();
    default: error(ParseError::statementExpected); return nullptr;
    }
}

NodePtr FLDedudOvovozParser::parsePart(Extent extent)
{
    NodePtr statements = parseStatements(extent);
    // An empty part has no statements to take a span from, so its True gets an empty span at the
    // current token.
    const SourceSpan span = statements ? statements->span : SourceSpan{token().span.start, token().span.start};
    return append(std::move(statements), makeBoolean(true, span));
}

NodePtr FLDedudOvovozParser::parseCallStatement()
{
    accept(NodeKind::callWord);
    if (!at(NodeKind::functionName))
        error(ParseError::functionNameExpected);
    return parseCall();
}

NodePtr FLDedudOvovozParser::parseAssignment()
{
    const std::uint32_t start = token().span.start;
    accept(NodeKind::letWord);
    NodePtr target = requireVariable();
    NodeKind kind = NodeKind::assignment;
    if (accept(NodeKind::leftParenthesis)) {
        kind = NodeKind::itemAssignment;
        // For a(2) = 5 the target is a list of the variable and its index, and the node becomes an
        // item assignment.
        target = join(NodeKind::list, std::move(target), parseIndex(NodeKind::rightParenthesis));
    }
    expect(NodeKind::equal, ParseError::equalsSignExpected);
    NodePtr value = requireExpression();
    return makeNode(kind, spanFrom(start), std::move(target), std::move(value));
}

NodePtr FLDedudOvovozParser::parseIf()
{
    std::vector<Branch> branches;
    do {
        const std::uint32_t start = token().span.start;
        // Passes over If in the first round and ElseIf in the later ones.
        nextToken();
        NodePtr condition = requireExpression();
        expectKeyword(NodeKind::thenWord, L"Then");
        // Only the first condition can start the one-line form, which has no End If. Anything but
        // a line end after Then selects it.
        if (branches.empty() && !at(NodeKind::lineEnd)) {
            branches.push_back({start, std::move(condition), parsePart(Extent::oneLine)});
            // In If a Then If b Then x = 1 Else y = 2 the inner call reaches Else first, so Else
            // belongs to the inner If.
            return makeIfChain(std::move(branches), accept(NodeKind::elseWord) ? parsePart(Extent::oneLine) : nullptr);
        }
        expectLineEnd();
        branches.push_back({start, std::move(condition), parsePart()});
    } while (at(NodeKind::elseIfWord));

    NodePtr otherwise;
    if (accept(NodeKind::elseWord)) {
        expectLineEnd();
        otherwise = parsePart();
    }
    expectEnd(NodeKind::ifWord, L"If");
    return makeIfChain(std::move(branches), std::move(otherwise));
}

NodePtr FLDedudOvovozParser::parseSelect()
{
    const std::uint32_t start = token().span.start;
    const std::wstring selectorName = newSelectorName();
    nextToken();
    expectKeyword(NodeKind::caseWord, L"Case");
    NodePtr selector = requireExpression();
    // One line end is required after the selector; further ones are blank lines before the first
    // Case.
    do
        expectLineEnd();
    while (at(NodeKind::lineEnd));

    std::vector<Branch> cases;
    NodePtr otherwise;
    // Case Else has to be the last: parsePart never returns null, so even an empty Case Else ends
    // the loop, and a Case after it fails at expectEnd.
    while (!otherwise && at(NodeKind::caseWord)) {
        const std::uint32_t caseStart = token().span.start;
        nextToken();
        // Null labels mark Case Else for the choice below.
        NodePtr labels = accept(NodeKind::elseWord) ? nullptr : required(parseList());
        expectLineEnd();
        if (labels)
            cases.push_back({caseStart, std::move(labels), parsePart()});
        else
            otherwise = parsePart();
    }
    expectEnd(NodeKind::selectWord, L"Select");

    NodePtr select = makeSelect(selectorName, std::move(selector), std::move(cases), std::move(otherwise));
    select->span = spanFrom(start);
    return select;
}

NodePtr FLDedudOvovozParser::parseDo()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    // A line end right after Do means that the condition follows Loop and the body comes first.
    // The two node kinds hold their children in that same order: body then condition here,
    // condition then body for the other form.
    if (accept(NodeKind::lineEnd)) {
        NodePtr body = parseStatements();
        expectKeyword(NodeKind::loopWord, L"Loop");
        NodePtr condition = parseDoCondition();
        return makeNode(NodeKind::doLoop, spanFrom(start), std::move(body), std::move(condition));
    }
    NodePtr condition = parseDoCondition();
    expectLineEnd();
    NodePtr body = parseStatements();
    expectKeyword(NodeKind::loopWord, L"Loop");
    return makeNode(NodeKind::whileLoop, spanFrom(start), std::move(condition), std::move(body));
}

NodePtr FLDedudOvovozParser::parseDoCondition()
{
    // Until is turned into a negated While, so the tree needs no loop kinds of its own for it: Do
    // Until x > 5 becomes Do While Not (x > 5).
    if (accept(NodeKind::untilWord))
        return negate(requireExpression());
    expectKeyword(NodeKind::whileWord, L"While");
    return requireExpression();
}

NodePtr FLDedudOvovozParser::parseWhile()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    NodePtr condition = requireExpression();
    expectLineEnd();
    NodePtr body = parseStatements();
    expectKeyword(NodeKind::wendWord, L"Wend");
    return makeNode(NodeKind::wendLoop, spanFrom(start), std::move(condition), std::move(body));
}

NodePtr FLDedudOvovozParser::parseFor()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    NodePtr counter = requireVariable();
    // Copied now because the counter node is moved into the loop header, and the name is needed
    // again at Next.
    const std::wstring counterName = counter->name;
    expect(NodeKind::equal, ParseError::equalsSignExpected);
    NodePtr header = parseLoopBounds(std::move(counter), L"To");
    expectLineEnd();
    NodePtr body = parseStatements();
    expectKeyword(NodeKind::nextWord, L"Next");
    // The name after Next may be left out, but if given it must be that of this loop's counter.
    if (at(NodeKind::variable) && token().name != counterName)
        error(ParseError::counterMismatch);
    accept(NodeKind::variable);
    return makeNode(NodeKind::forLoop, spanFrom(start), std::move(header), std::move(body));
}

NodePtr FLDedudOvovozParser::parseExit()
{
    const std::uint32_t start = token().span.start;
    nextToken();
    if (accept(NodeKind::forWord))
        return makeNode(NodeKind::exitFor, spanFrom(start));
    // Outside a custom function the word Function is not accepted here, so Exit Function is
    // reported as a missing Do.
    if (source().isCustomFunction() && accept(NodeKind::functionWord))
        return makeNode(NodeKind::exitFunction, spanFrom(start));
    expectKeyword(NodeKind::doWord, L"Do");
    return makeNode(NodeKind::exitWhile, spanFrom(start));
}

NodePtr FLDedudOvovozParser::parseRedim()
{
    nextToken();
    // Preserve is read once and holds for every array in the list.
    const NodeKind kind = accept(NodeKind::preserveWord) ? NodeKind::redimPreserve : NodeKind::redim;
    NodePtr statements;
    do {
        NodePtr array = requireVariable();
        expect(NodeKind::leftParenthesis, ParseError::leftParenthesisExpected);
        NodePtr size = parseIndex(NodeKind::rightParenthesis);
        // Computed before the call below, where array is moved: the order in which arguments are
        // evaluated is not fixed, so reading its span there could meet a null pointer.
        const SourceSpan span = spanFrom(array->span.start);
        statements = append(std::move(statements), makeNode(kind, span, std::move(array), std::move(size)));
    } while (accept(NodeKind::comma));
    return statements;
}

NodePtr FLDedudOvovozParser::parseDeclaration()
{
    // Variables are local unless a scope was written, and one scope covers the whole list.
    const VariableScope scope = parseScope().value_or(VariableScope::local);
    NodePtr statements;
    do
        statements = append(std::move(statements), parseDeclarator(scope));
    while (accept(NodeKind::comma));
    return statements;
}

NodePtr FLDedudOvovozParser::parseDeclarator(VariableScope scope)
{
    NodePtr variable = takeNewVariable(FormulaType::unassigned, scope, ParseError::redeclared);
    const bool isArray = accept(NodeKind::leftParenthesis);
    NodePtr size;
    if (isArray) {
        size = parseExpression();
        expect(NodeKind::rightParenthesis, ParseError::missingRightParenthesis);
    }
    // A size needs an element type, so Dim a(5) alone is an error, while Dim a() and Dim x may go
    // without As.
    if (accept(NodeKind::asWord))
        variable->valueType = requireType();
    else if (size)
        error(ParseError::asClauseRequired);
    if (isArray)
        variable->valueType = toArrayType(variable->valueType);
    declare(*variable);
    // Without a size the declaration is just a mention of the variable. With one, as in Dim a(5)
    // As Number, it also becomes a redim that runs each time the statement is reached.
    if (!size)
        return variable;

    // Preserving, because a global array may have been filled by an earlier evaluation.
    const SourceSpan span = spanFrom(variable->span.start);
    return makeNode(NodeKind::redimPreserve, span, std::move(variable), std::move(size));
}

FormulaType FLDedudOvovozParser::requireType()
{
    const FormulaType type = parseType();
    if (type == FormulaType::none)
        error(ParseError::missingVariableType, L"String");
    return type;
}

NodePtr FLDedudOvovozParser::parsePostfix()
{
    return parseSubscripts(parsePrimary(), NodeKind::leftParenthesis, NodeKind::rightParenthesis);
}

NodePtr FLDedudOvovozParser::parsePrimary()
{
    if (isLiteral(token().kind) || at(NodeKind::field) || at(NodeKind::variable))
        return takeToken();
    if (at(NodeKind::functionName))
        return parseCall();

    const std::uint32_t start = token().span.start;
    // Null tells the caller that no operand starts here; the token is left where it is.
    if (!accept(NodeKind::leftParenthesis))
        return nullptr;
    NodePtr expression = parseIndex(NodeKind::rightParenthesis);
    // parseIndex has already taken the closing parenthesis, so the widened span covers both
    // parentheses.
    expression->span = spanFrom(start);
    return expression;
}

} // namespace zentyr
