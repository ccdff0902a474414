// The pass between parsing and encoding that gives every expression its type.
//
// It rejects ill-typed formulas, inserts the conversions that the language makes by itself, and rewrites the calls
// that are not plain calls. It walks children before parents and left to right, and stops at the first error.
#pragma once

#include "formula/syntax/TreeWalk.h"
#include "formula/typing/FLCompileContext.h"

#include <string>
#include <unordered_map>

namespace zentyr {

class FLTypeChecker
{
public:
    explicit FLTypeChecker(FLCompileContext& context) : m_context(context) {}

    /// Checks the whole tree, which must not be empty, and derives the type and the size of the formula's result.
    bool checkFormulaResult(NodePtr& root);

private:
    Walk enter(NodePtr& slot);
    bool checkNode(NodePtr& slot);
    bool checkFunctionCall(NodePtr& slot);

    bool checkAssignment(FLParseNode& node);
    bool checkItemAssignment(FLParseNode& node);
    bool checkCounterStart(FLParseNode& node);
    bool checkSubscript(FLParseNode& node);
    bool checkRedim(FLParseNode& node);
    bool checkArrayLiteral(FLParseNode& node);
    bool checkBranches(FLParseNode& node);
    bool checkForLoop(FLParseNode& node);
    bool requireValue(NodePtr& slot, FormulaType type);

    void noteAssignmentTo(const FLParseNode& variable);
    /// Gives a variable that was declared without a type the type of its first value.
    void inferType(FLParseNode& variable, FormulaType valueType);
    void applyInferredType(FLParseNode& variable) const;
    bool settleInferredTypes(NodePtr& root);
    bool deriveResultType(NodePtr& root);

    FLCompileContext& m_context;
    std::unordered_map<std::wstring, FormulaType> m_inferredTypes; ///< by the variable's name
};

} // namespace zentyr
