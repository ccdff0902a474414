// The parser of DedudOvovoz, in which a formula is lines of statements and has the value of its result variable.
#pragma once

#include "formula/syntax/FLParser.h"

namespace zentyr {

class FLDedudOvovozParser final : public FLParser
{
public:
    FLDedudOvovozParser(FLFormulaInterface& host, const FormulaSource& source) : FLParser(host, source) {}

private:
    enum class Extent { oneLine, block };

    NodePtr parseFormula() override;
    NodePtr parsePostfix() override;

    NodePtr parseBody();
    NodePtr parseCustomFunction();
    NodePtr parseParameterList();
    /// A mention of the result variable that takes up no text.
    NodePtr resultVariableAt(std::uint32_t position);

    void skipBlankStatements();
    void skipRemark();
    void expectLineEnd();
    void expectEnd(NodeKind keyword, std::wstring_view spelling);

    NodePtr parseStatements(Extent extent = Extent::block);
    NodePtr parseStatement();
    /// The statements of a branch, followed by True so that every branch has the same type.
    NodePtr parsePart(Extent extent = Extent::block);
    NodePtr parseCallStatement();
    NodePtr parseAssignment();
    NodePtr parseIf();
    NodePtr parseSelect();
    NodePtr parseDo();
    NodePtr parseDoCondition();
    NodePtr parseWhile();
    NodePtr parseFor();
    NodePtr parseExit();
    NodePtr parseRedim();
    NodePtr parseDeclaration();
    NodePtr parseDeclarator(VariableScope scope);
    FormulaType requireType();

    NodePtr parsePrimary();
};

} // namespace zentyr
