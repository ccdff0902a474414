// Turns a formula into a custom function: each field that it reads becomes an argument, its text becomes the body,
// and a call of the new function takes its place.
//
// The dialog that offers this owns the extractor, lets the user choose the names, and stores the two texts.
#pragma once

#include "fields/FieldUse.h"
#include "formula/FormulaKind.h"
#include "formula/syntax/FLParseNode.h"
#include "support/Status.h"

#include <string>
#include <vector>

namespace zentyr {

class FLFormulaInterface;
class RDFormulaFieldDefinitionBase;

struct FLExtractedArgument
{
    FieldUse field;
    std::wstring name;
};

class FLCustomFunctionExtractor
{
public:
    /// Takes a use of the formula, which may be null.
    FLCustomFunctionExtractor(FLFormulaInterface& host, RDFormulaFieldDefinitionBase* formula);

    /// Reads the formula as it is now, and names the arguments v1, v2 ... Fails when no function can be made of it:
    /// then there are no arguments, and the error chain has every reason.
    Status analyse();

    FormulaSyntax syntax() const;
    std::vector<FLExtractedArgument>& arguments() { return m_arguments; }
    /// The functions that stand in the way, each once, as the formula spells them.
    const std::vector<std::wstring>& forbiddenFunctions() const { return m_forbiddenFunctions; }
    const std::wstring& functionName() const { return m_functionName; }
    void setFunctionName(std::wstring name) { m_functionName = std::move(name); }

    Status checkFunctionName() const;
    Status checkArgumentName(std::size_t index) const;
    /// On failure `index` is that of the second of two arguments with one name.
    Status findRepeatedArgument(std::size_t& index) const;

    // After a successful analysis:
    std::wstring makeFunctionText();
    std::wstring makeCallText() const;

private:
    RDFormulaFieldDefinitionBase* formula() const;
    void findForbiddenFunctions();
    Status checkObstacles() const;
    Status checkNotAVariable(const std::wstring& name) const;
    std::wstring makeBody();

    FLFormulaInterface& m_host;
    FieldUse m_formula;
    std::wstring m_text; ///< that was analysed
    NodePtr m_tree;
    std::vector<FLExtractedArgument> m_arguments;
    std::vector<std::wstring> m_forbiddenFunctions;
    std::wstring m_functionName;
};

} // namespace zentyr
