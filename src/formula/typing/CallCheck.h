// A call that is being type-checked, after its arguments have got their types: the steps that all functions share.
#pragma once

#include "formula/typing/Conversions.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace zentyr {

/// What a function demands of one argument, and what then becomes of the argument.
struct Parameter
{
    enum class Passing { asItIs, asInteger, asDateTime };

    constexpr Parameter(Requirement requirement = {}, Passing passing = Passing::asItIs)
        : requirement(requirement), passing(passing)
    {}

    Requirement requirement;
    Passing passing;
};

class CallCheck
{
public:
    CallCheck(FLCompileContext& context, NodePtr& slot);

    FLCompileContext& context() const { return m_context; }
    FunctionId function() const { return m_function; }
    /// Holds the call node, until a rule puts something else there.
    NodePtr& slot() const { return m_slot; }
    FLParseNode& name() const { return *m_slot->first; }

    std::size_t count() const { return m_arguments.size(); }
    std::span<NodePtr* const> argumentSlots() const { return m_arguments; }
    FLParseNode& argument(std::size_t index) const { return **m_arguments[index]; }
    /// Null beyond the last argument.
    FLParseNode* optionalArgument(std::size_t index) const { return index < count() ? &argument(index) : nullptr; }
    /// `none` beyond the last argument.
    FormulaType typeOf(std::size_t index) const;

    /// Checks the number of arguments.
    bool takeArguments(std::size_t required, std::size_t most) const;
    /// An argument that was not given passes.
    bool checkArgument(std::size_t index, const Parameter& parameter) const;
    /// Checks the number of arguments, and then each from left to right.
    bool takeArguments(std::size_t required, std::initializer_list<Parameter> parameters) const;

    bool fail(Status code) const { return m_context.recordError(code, *m_slot); }
    bool failAtName(Status code) const { return m_context.recordError(code, name()); }
    bool failAt(std::size_t index, Status code) const { return m_context.recordError(code, argument(index)); }
    bool requirePrintTime() const;

    // The ways to succeed. After the last two the arguments may be gone.
    bool yields(FormulaType type) const;
    /// Keeps the node and its children.
    bool becomes(NodeKind kind, FormulaType type) const;
    bool becomesNumber(double number) const;
    bool becomesTrue() const;

private:
    FLCompileContext& m_context;
    NodePtr& m_slot;
    FunctionId m_function;
    std::vector<NodePtr*> m_arguments;
};

} // namespace zentyr
