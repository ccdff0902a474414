/*
 * Folds a checked tree in two passes: the first evaluates the largest constant subtrees and puts
 * literals in their place, and the second removes logic, branches and loops that those literals
 * decide. The order matters, because the second pass looks only at literals. Subtrees that contain
 * fields are first tried with the present field values, and again without them if that fails. An
 * error that remains ends the fold, and the tree may then be partly changed.
 */
#include "formula/typing/FLConstantFolder.h"

#include "formula/FLFormulaInterface.h"
#include "formula/runtime/FLEncoder.h"
#include "formula/runtime/FLEvaluator.h"
#include "formula/syntax/FLParser.h"
#include "formula/syntax/TreeWalk.h"
#include "formula/typing/FieldReferences.h"
#include "support/errors/ErrorChain.h"

#include <optional>
#include <unordered_set>
#include <utility>

namespace zentyr {
namespace {

/// Nodes that only hold the parts of another, and have no value of their own.
bool isPartOfAnother(NodeKind kind)
{
    // A constant list under a call that is not constant is therefore not evaluated itself; its
    // items are folded one by one.
    return kind == NodeKind::list || kind == NodeKind::thenElse || kind == NodeKind::functionName;
}

// Empty means not yet decided, which is different from false.
std::optional<bool> truthOf(const NodePtr& node)
{
    return isKind(node, NodeKind::boolean) ? std::optional(node->value.flag()) : std::nullopt;
}

/// `Formula = x` and nothing else is just `x`.
void unwrapResultAssignment(NodePtr& root)
{
    // The shape is an assignment followed by a read of the same local variable, so the read can
    // only give the assigned value. Other scopes are left alone, since an assignment to them can
    // matter outside the formula.
    if (root->kind != NodeKind::sequence || root->first->kind != NodeKind::assignment ||
        root->second->kind != NodeKind::variableValue)
        return;
    const FLParseNode& target = *root->first->first;
    const FLParseNode& result = *root->second->first;
    if (target.scope == VariableScope::local && result.scope == VariableScope::local && target.name == result.name)
        replaceWithDescendant(root, root->first->second);
}

void simplifyLogic(NodePtr& slot)
{
    // With true on the left, "and", "imp" and "eqv" give the right operand; with false on the
    // left, "or" and "xor" do.
    const NodeKind kind = slot->kind;
    // An operand of this value leaves the answer to the other one.
    const bool neutral = kind != NodeKind::logicalOr && kind != NodeKind::logicalXor;
    // For these the other left value decides alone: false and x is false, true or x is true, false
    // imp x is true. In "xor" and "eqv" it would negate x, so they stay as they are.
    const bool shortCircuits = kind != NodeKind::logicalXor && kind != NodeKind::eqv;

    // A right operand is only dropped when it is neutral, as in x and true. An expression like x
    // and false is kept, since x may contain assignments that must still run. "imp" is left out
    // because x imp true is true, not x.
    const std::optional<bool> left = truthOf(slot->first);
    if (left == neutral)
        replaceWithDescendant(slot, slot->second);
    else if (left && shortCircuits)
        slot = makeBoolean(kind != NodeKind::logicalAnd, slot->span);
    else if (kind != NodeKind::imp && truthOf(slot->second) == neutral)
        replaceWithDescendant(slot, slot->first);
}

/// A loop that never runs still sets its counter.
void simplifyForLoop(NodePtr& slot)
{
    NodePtr& counterStart = slot->first->first;
    const NodePtr& start = counterStart->second;
    const NodePtr& end = slot->first->second->first;
    const NodePtr& step = slot->first->second->second;
    if (!isKind(start, NodeKind::number) || !isKind(end, NodeKind::number) || !isKind(step, NodeKind::number))
        return;
    // From 5 to 1 with step 1 the distance is -4, so the body never runs. Equal bounds give 0,
    // which means one round, and the loop stays.
    const double distance = end->value.scaled() - start->value.scaled();
    if (step->value.scaled() < 0 ? distance <= 0 : distance >= 0)
        return;
    // What is left is the assignment to the counter followed by true, the value that takes the
    // place of the loop. The counter node must be moved out before the old loop is replaced, as
    // the loop owns it.
    counterStart->kind = NodeKind::assignment;
    slot = makeNode(NodeKind::sequence, slot->span, std::move(counterStart), makeBoolean(true, slot->span));
    slot->valueType = FormulaType::boolean;
}

/// Where the test of a select statement's case sets or reads the hidden variable; null for any other node.
NodePtr* findSelector(FLParseNode& node)
{
    // The first case assigns the selector to the hidden variable within its test, and later cases
    // read it. Conversions may lie above either, so they are passed through.
    if (node.kind != NodeKind::ifThen || node.first->kind != NodeKind::in)
        return nullptr;
    NodePtr* subject = &node.first->first;
    while (isConversion((*subject)->kind))
        subject = &(*subject)->first;
    const bool usesVariable = isKind(*subject, NodeKind::assignment) || isKind(*subject, NodeKind::variableValue);
    return usesVariable && (*subject)->first->name.starts_with(selectorVariablePrefix) ? subject : nullptr;
}

} // namespace

Status FLConstantFolder::fold(NodePtr& root)
{
    if (!root)
        return Status::ok;
    RETURN_IF_ERROR(foldValues(root, Fields::folded));
    unwrapResultAssignment(root);
    Status status = Status::ok;
    // Children come first, so a condition that becomes a literal here can decide the node above it
    // in the same walk.
    walkPostOrder(root, [&](NodePtr& slot) { return succeeded(status = simplify(slot)); });
    return status;
}

/// Finds the constant subtrees from the leaves up, and then evaluates the largest of them.
Status FLConstantFolder::foldValues(NodePtr& root, Fields fields)
{
    // The null entry makes a missing child count as constant, so leaves and nodes with one child
    // need no special case.
    std::unordered_set<const FLParseNode*> constant{nullptr};
    walkPostOrder(root, [&](NodePtr& node) {
        if (constant.contains(node->first.get()) && constant.contains(node->second.get()) && canFold(*node, fields))
            constant.insert(node.get());
        return true;
    });

    Status status = Status::ok;
    // Going down from the root meets the largest constant subtree first, so (1 + 2) * 3 is encoded
    // and run once rather than twice.
    walkPreOrder(root, [&](NodePtr& slot) {
        if (isConstantValue(slot.get()))
            return Walk::skip;
        // These name their field, and cannot take a value in its place.
        const bool namesField = isBetween(slot->kind, NodeKind::evaluateAfter, NodeKind::nextIsNull);
        // A constant node of this kind is evaluated as a whole. Otherwise nothing below it is
        // touched, or a literal could replace the field that it names.
        if (!constant.contains(slot.get()) || isPartOfAnother(slot->kind))
            return namesField ? Walk::skip : Walk::descend;
        status = evaluate(slot, fields);
        return succeeded(status) ? Walk::skip : Walk::stop;
    });
    return status;
}

/// Whether the node is constant, given that its children are.
bool FLConstantFolder::canFold(const FLParseNode& node, Fields fields) const
{
    using enum NodeKind;
    switch (node.kind) {
    case field: return fields == Fields::folded && isFoldableField(*node.field);
    case functionName: return isFoldableFunction(node.function);
    case call:
    case sequence:
    case ifThen:
    case thenElse:
    case arrayLiteral:
    case subscript:
    case like:
    case startsWith:
    case unaryPlus:
    case unaryMinus: return true;
    default:
        // These tests depend on the order of the enumerators, so a new kind put inside a range
        // becomes foldable. A kind that is not listed and lies outside the ranges keeps every node
        // above it from being constant.
        return isLiteral(node.kind) || isConversion(node.kind) || isBetween(node.kind, list, imp) ||
               isBetween(node.kind, previousValue, nextIsNull);
    }
}

bool FLConstantFolder::isFoldableFunction(FunctionId function) const
{
    using enum FunctionId;
    // The values of these functions are fixed for one run at most, so the option decides. The
    // ranges below again follow the order of the enumerators.
    if (function == timer || function == customFunction || isBetween(function, currentTime, currentDateTime) ||
        isDateRangeFunction(function))
        return m_options.foldRunConstants;
    return isBetween(function, previousValue, nextIsNull) || isBetween(function, remainder, log) ||
           isBetween(function, roman, distinctCount) || isBetween(function, cDate, ascW) || function == color;
}

bool FLConstantFolder::isFoldableField(RDFieldDefinition& field) const
{
    if (!isParameter(field))
        return isKnownBeforeReadingRecords(field) && m_host.isRecordContext(m_source.foldsRunValues);
    if (m_options.keepParameters || !m_host.hasEvaluationContext(m_source.foldsRunValues))
        return false;
    // The values are fetched only to learn whether there are any; the evaluation of the subtree
    // gets them for itself.
    std::vector<FLFormulaInterface::FieldValue> values;
    std::vector<RangeBounds> bounds;
    return succeeded(m_host.getFieldValuesAt(RecordPosition::current, field, values, bounds)) && !values.empty();
}

Status FLConstantFolder::evaluate(NodePtr& slot, Fields fields)
{
    std::unique_ptr<FLCode> code;
    RETURN_IF_ERROR(FLEncoder(m_source.formula, m_source.syntax).encode(slot.get(), code));
    std::vector<FLValue> values;
    const Status status =
        m_host.evaluator().evaluate(m_source.formula, *code, m_host.isCaseSensitiveComparison(), 1, values);
    if (failed(status) && fields == Fields::folded) {
        // The present value of a field may be to blame, and it may be another when the formula runs.
        clearCurrentError();
        // Fields no longer count as constant now, so only parts without them are evaluated. For 1
        // / 0 the second try fails as well and its error is returned. The retry runs with
        // Fields::kept and so cannot lead to another.
        return foldValues(slot, Fields::kept);
    }
    // Without a value the subtree stays, to be evaluated when the formula runs.
    if (!values.empty())
        slot = makeLiteral(values.front(), slot->span);
    return status;
}

Status FLConstantFolder::simplify(NodePtr& slot)
{
    if (isBetween(slot->kind, NodeKind::logicalAnd, NodeKind::imp)) {
        simplifyLogic(slot);
    } else if (slot->kind == NodeKind::ifThen) {
        const std::optional<bool> condition = truthOf(slot->first);
        if (!condition)
            return simplifySelect(slot);
        replaceWithDescendant(slot, *condition ? slot->second->first : slot->second->second);
    } else if (slot->kind == NodeKind::forLoop) {
        simplifyForLoop(slot);
    } else if (slot->kind == NodeKind::whileLoop || slot->kind == NodeKind::wendLoop) {
        // Only a test that is false from the start removes the loop, leaving true as its value. An
        // empty truthOf does not equal false, so an undecided loop stays.
        if (truthOf(slot->first) == false)
            slot = makeBoolean(true, slot->span);
    }
    return Status::ok;
}

/// Decides the cases of a select statement with a constant selector, up to the first whose labels are not constant.
Status FLConstantFolder::simplifySelect(NodePtr& slot)
{
    // With selector 2 and the cases 1: a and 2: b, the first test is false, the assignment moves
    // into the second test, that one is true, and b remains. The later cases were visited before
    // this one and left alone, because they only read the variable.
    for (NodePtr* selector = findSelector(*slot); selector;) {
        if (!isKind(*selector, NodeKind::assignment) || !isLiteral((*selector)->second->kind))
            break;
        // The test is copied while the literal stands in for the assignment, which makes it
        // foldable. The tree then gets its assignment back, so that stopping at an undecided case
        // leaves a complete statement.
        NodePtr assignment = std::move(*selector);
        *selector = clone(*assignment->second);
        NodePtr test = clone(*slot->first);
        *selector = clone(*assignment);
        RETURN_IF_ERROR(foldValues(test, Fields::kept));
        const std::optional<bool> matches = truthOf(test);
        if (!matches)
            break;

        // Dropping a case that does not match also drops its assignment, and the next test would
        // read a variable that was never set. So the assignment moves there if the names agree.
        // After a match no further test reads it.
        replaceWithDescendant(slot, *matches ? slot->second->first : slot->second->second);
        selector = *matches ? nullptr : findSelector(*slot);
        if (selector && (*selector)->first->name == assignment->first->name)
            *selector = std::move(assignment);
    }
    return Status::ok;
}

} // namespace zentyr
