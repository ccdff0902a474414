/*
 * Picks the parser for a formula's syntax, and parses the small language of field expressions
 * itself. That parser takes one literal or one flat call, token by token, and decides only at the
 * end, from the first error noted, whether the tree is kept.
 */
#include "formula/syntax/Parsing.h"

#include "formula/FormulaMessages.h"
#include "formula/syntax/FLDedudOvovozParser.h"
#include "formula/syntax/FLZentyrScriptParser.h"

#include <utility>

namespace zentyr {
namespace {

class FLFieldExpressionParser final : public FLScanner
{
public:
    FLFieldExpressionParser(FLFormulaInterface& host, const FormulaSource& source) : FLScanner(host, source) {}

    Status parse(NodePtr& tree)
    {
        tree.reset();
        nextToken();
        if (!at(NodeKind::endOfText))
            tree = at(NodeKind::functionName) ? parseCall() : parseLiteral();
        expectEndOfText();
        if (failed(firstError()))
            tree.reset();
        return firstError();
    }

private:
    NodePtr parseCall()
    {
        NodePtr name = takeToken();
        std::vector<NodePtr> arguments;
        // A bare name and a name with an empty pair of parentheses both become a call with an
        // empty argument list.
        if (accept(NodeKind::leftParenthesis) && !accept(NodeKind::rightParenthesis)) {
            do
                arguments.push_back(parseLiteral());
            while (accept(NodeKind::comma));
            expect(NodeKind::rightParenthesis, ParseError::missingRightParenthesis);
        }
        const SourceSpan span = spanFrom(name->span.start);
        return makeNode(NodeKind::call, span, std::move(name), makeList(std::move(arguments)));
    }

    NodePtr parseLiteral()
    {
        // A nested call is refused here, because a function name is none of the three kinds.
        if (!at(NodeKind::number) && !at(NodeKind::string) && !at(NodeKind::field))
            error(ParseError::valueExpected);
        return takeToken();
    }
};

} // namespace

Status parseFormula(FLFormulaInterface& host, const FormulaSource& source, NodePtr& tree)
{
    if (source.isDedudOvovoz())
        return FLDedudOvovozParser(host, source).parse(tree);
    return FLZentyrScriptParser(host, source).parse(tree);
}

Status parseFieldExpression(FLFormulaInterface& host, std::wstring_view text, NodePtr& tree)
{
    // The source is a named local so that it outlives the parser, which receives it by reference.
    const FormulaSource source{std::wstring(text)};
    return FLFieldExpressionParser(host, source).parse(tree);
}

} // namespace zentyr
