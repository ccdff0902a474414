// Turns a checked parse tree into code. It keeps nothing from one tree to the next.
#pragma once

#include "formula/runtime/FLCode.h"
#include "support/Status.h"

#include <memory>

namespace zentyr {

class RDFormulaFieldDefinitionBase;
struct FLParseNode;
enum class FormulaSyntax : std::int32_t;

class FLEncoder
{
public:
    /// The first error is reported as one of `formula`, which may be null; its wording may depend on `syntax`.
    FLEncoder(RDFormulaFieldDefinitionBase* formula, FormulaSyntax syntax) : m_formula(formula), m_syntax(syntax) {}

    /// Leaves `code` as it is after an error, and for an empty tree. The items of a list all stay on the stack.
    Status encode(const FLParseNode* tree, std::unique_ptr<FLCode>& code) const;

private:
    RDFormulaFieldDefinitionBase* m_formula;
    FormulaSyntax m_syntax;
};

} // namespace zentyr
