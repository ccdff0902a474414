// One compile of one formula: parse, check types, collect dependencies, fold constants, encode, and size the result.
//
// It reads only the FormulaSource and changes no definition; FLCompileDriver hands its result to the formula.
#pragma once

#include "formula/typing/FLCompileContext.h"

#include <utility>

namespace zentyr {

class FLCompiler
{
public:
    /// `parent` is the compile that met this formula and needs it compiled first.
    FLCompiler(FLFormulaInterface& host, FormulaSource source, const FLCompileContext* parent = nullptr)
        : m_context(host, std::move(source), parent)
    {}

    /// Call once. An error also becomes the thread's current error.
    Status compile();

    /// Whole only after a success. Its variables need a use before the compiler is destroyed, or they go with it.
    CompiledFormula& result() { return m_context.result(); }

    /// Keeps a variable, with its values, although the formula's earlier code gives up its use.
    void hold(FLFormulaVariable& variable) { m_context.hold(variable); }

private:
    bool compileTree(NodePtr& tree);
    bool sizeResult(NodePtr& tree);
    bool buildCustomFunctionSignature(NodePtr& tree);
    void applyKindToTraits();

    FLCompileContext m_context;
};

} // namespace zentyr
