/*
 * Walks a checked tree once from the root down, lists in the compile's result the fields, alerts
 * and variables that it refers to, and stops at the first node that the evaluation time forbids.
 * Variables already resolved are kept by scope and name, so that the nodes of one variable share
 * one object. The context takes the errors and holds the variables until the compile is over.
 * After a failure the lists may be only partly filled.
 */
#include "formula/typing/DependencyWalk.h"

#include "formula/FLFormulaInterface.h"
#include "formula/FormulaMessages.h"
#include "formula/syntax/TreeWalk.h"
#include "formula/variables/FLFormulaVariableManager.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zentyr {
namespace {

template <class Item>
void addOnce(std::vector<Item>& list, const Item& item)
{
    if (std::ranges::find(list, item) == list.end())
        list.push_back(item);
}

class DependencyWalk
{
public:
    explicit DependencyWalk(FLCompileContext& context) : m_context(context), m_result(context.result()) {}

    bool visit(FLParseNode& node);

private:
    bool visitVariable(FLParseNode& node);
    FLFormulaVariable* findOrCreateVariable(const FLParseNode& node);
    bool tooEarly(const FLParseNode& node) { return m_context.recordError(CompileError::functionEvaluatedLater, node); }

    FLCompileContext& m_context;
    CompiledFormula& m_result;
    std::map<std::pair<VariableScope, std::wstring>, FLFormulaVariable*> m_variables;
};

bool DependencyWalk::visit(FLParseNode& node)
{
    switch (node.kind) {
    case NodeKind::field: addOnce(m_result.referencedFields, node.field); return inheritFromField(m_context, node);
    case NodeKind::functionName:
        if (node.field)
            addOnce(m_result.referencedFields, node.field);
        return true;
    case NodeKind::variable: return visitVariable(node);
    case NodeKind::previousValue:
    case NodeKind::nextValue:
    case NodeKind::previousIsNull:
    case NodeKind::nextIsNull:
        // The kind of a group selection fixes its time at whilePrintingRecords, so
        // requirePrintTime alone would let it through; hence the test of the kind.
        return (m_context.requirePrintTime() && m_context.source().kind != FormulaKind::groupSelection) ||
               tooEarly(node);
    case NodeKind::alert:
        addOnce(m_result.referencedAlerts, node.alert);
        return m_context.requireAlertFunctions() || tooEarly(node);
    default: return true;
    }
}

bool DependencyWalk::visitVariable(FLParseNode& node)
{
    // An alert formula fails here too, because requirePrintTime refuses its kind. The next check
    // is thus left with the variables that are neither local nor shared.
    if (node.scope == VariableScope::shared && !m_context.requirePrintTime())
        return m_context.recordError(CompileError::sharedVariableTooEarly, node);
    if (node.scope != VariableScope::local && isAlertFormula(m_context.source().kind))
        return m_context.recordError(CompileError::alertVariableNotLocal, node);

    // A reference into the map: what is stored through it below serves the later nodes of the same
    // scope and name, and only the first of them has its type compared.
    FLFormulaVariable*& variable = m_variables[{node.scope, node.name}];
    if (!variable) {
        variable = findOrCreateVariable(node);
        if (!variable)
            return m_context.recordError(CompileError::redeclaredWithOtherType, node);
        m_context.hold(*variable);
        m_result.variables.push_back(variable);
    }
    node.variable = variable;
    return true;
}

/// Null when another formula uses the variable with another type.
FLFormulaVariable* DependencyWalk::findOrCreateVariable(const FLParseNode& node)
{
    FLFormulaVariableManager& variables = m_context.host().variables();
    const FLFormulaVariable::OwnerId owner = m_context.source().formula;
    if (FLFormulaVariable* existing = variables.findVariable(node.name, node.scope, owner)) {
        if (existing->valueType() == node.valueType)
            return existing;
        if (existing->useCount() > 0)
            return nullptr;
        // The old variable gives up its name to the one created below, as when an unused number x
        // is now declared as a string.
        existing->setName({}); // Whoever still holds it lets it go soon.
    }
    return &variables.createVariable(node.name, node.valueType, node.scope, owner);
}

} // namespace

bool collectDependencies(FLCompileContext& context, NodePtr& root)
{
    DependencyWalk walk(context);
    return walkPreOrder(root, [&](NodePtr& node) { return walk.visit(*node) ? Walk::descend : Walk::stop; });
}

} // namespace zentyr
