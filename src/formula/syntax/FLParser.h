// What the parsers of the two syntaxes share: the operators, lists, calls and the shapes of the trees that they build.
//
// A parser serves one parse; Parsing.h picks and runs it. A parse function gives null where the text holds nothing of
// its kind.
#pragma once

#include "formula/syntax/FLScanner.h"

#include <vector>

namespace zentyr {

/// The variable that holds the selector of a select statement is named this, followed by a number.
inline constexpr std::wstring_view selectorVariablePrefix = L"__selectExprVar";

class FLParser : public FLScanner
{
public:
    /// `tree` is null after an error, and for a text without statements.
    Status parse(NodePtr& tree);

protected:
    /// From the loosest binding to the tightest.
    enum class Precedence {
        imp,
        eqv,
        logicalXor,
        logicalOr,
        logicalAnd,
        equality,
        comparison,
        concatenation,
        range,
        addition,
        modulo,
        integerDivision,
        multiplication,
        prefix,
    };

    /// A test and what it selects, in an if or a select statement.
    struct Branch
    {
        std::uint32_t start;
        NodePtr test; ///< the condition, or the labels of a case
        NodePtr part;
    };

    /// Counts a level of recursion for as long as it lives, and makes too many of them an error.
    class Nesting
    {
    public:
        explicit Nesting(FLParser& parser);
        ~Nesting() { --m_parser.m_nesting; }

    private:
        FLParser& m_parser;
    };

    using FLScanner::FLScanner;
    ~FLParser() = default;

    /// Reads the first token, and then all that the syntax allows.
    virtual NodePtr parseFormula() = 0;
    /// An operand of "^": a primary with its subscripts.
    virtual NodePtr parsePostfix() = 0;

    NodePtr parseExpression(Precedence loosest = Precedence::imp);
    /// A missing expression is an error. Never null, so that the caller can go on.
    NodePtr requireExpression(Precedence loosest = Precedence::imp);
    NodePtr required(NodePtr node);
    NodePtr requireVariable();
    void expectKeyword(NodeKind kind, std::wstring_view spelling);
    /// An expression and the bracket or parenthesis that closes it.
    NodePtr parseIndex(NodeKind closer);

    NodePtr parseList();
    NodePtr parseCall();
    NodePtr parseSubscripts(NodePtr base, NodeKind opener, NodeKind closer);
    NodePtr parseOptionLoop(std::wstring_view loopSpelling);
    /// From the start value to the step of a for loop.
    NodePtr parseLoopBounds(NodePtr counter, std::wstring_view toSpelling);

    /// A type word and the word "range" after it; `none` where there is no type word.
    FormulaType parseType();
    /// The scope that the current token names, which is passed over; none for any other token.
    std::optional<VariableScope> parseScope();
    /// Makes a variable of the current token, which must be a name that is still free. Does not declare it.
    NodePtr takeNewVariable(FormulaType type, VariableScope scope, Status alreadyDeclared);

    /// A node that spans its two children.
    static NodePtr join(NodeKind kind, NodePtr first, NodePtr second);
    /// Adds a statement, unless it is empty, to those before it.
    static NodePtr append(NodePtr statements, NodePtr statement);
    static NodePtr negate(NodePtr condition);
    /// `otherwise` may be null; `branches` is not empty.
    static NodePtr makeIfChain(std::vector<Branch> branches, NodePtr otherwise);
    /// Called at the start of a select statement, so that they are numbered in the order of the text.
    std::wstring newSelectorName();
    /// Lowers a select statement into an if chain over a hidden variable.
    static NodePtr makeSelect(const std::wstring& selectorName, NodePtr selector, std::vector<Branch> cases,
                              NodePtr otherwise);

private:
    struct BinaryOperator;
    static const BinaryOperator* findBinaryOperator(NodeKind token);

    NodePtr parsePrefix();
    NodeKind takePrefixOperator();

    unsigned m_nesting = 0;
    unsigned m_selectCount = 0;
};

} // namespace zentyr
