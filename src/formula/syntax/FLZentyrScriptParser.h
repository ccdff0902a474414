// The parser of ZentyrScript, in which a formula is a sequence of expressions and has the value of the last.
#pragma once

#include "formula/syntax/FLParser.h"

namespace zentyr {

class FLZentyrScriptParser final : public FLParser
{
public:
    FLZentyrScriptParser(FLFormulaInterface& host, const FormulaSource& source) : FLParser(host, source) {}

private:
    NodePtr parseFormula() override;
    NodePtr parsePostfix() override;

    NodePtr parseCustomFunction();
    NodePtr parseParameterList();

    NodePtr parseStatements();
    NodePtr parseStatement();
    NodePtr requireStatement();
    NodePtr parseDo();
    NodePtr parseWhile();
    NodePtr parseFor();
    NodePtr parseExit();

    NodePtr parsePrimary();
    NodePtr parseParentheses();
    NodePtr parseArrayLiteral();
    NodePtr parseVariable();
    NodePtr parseIf();
    NodePtr parseSelect();
    NodePtr parseRedim();
    NodePtr parseDeclaration();
    FormulaType parseDeclaredType();
};

} // namespace zentyr
