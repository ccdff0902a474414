/*
 * Checks a formula's tree in one walk and rewrites it in place, converting operands and replacing
 * some nodes as it goes. A check runs after its node's children have been typed, so it can read
 * their valueType; when it fails it records an error and returns false, which ends the walk.
 * Variables declared without a type take the type of their first assigned value, kept by name in
 * m_inferredTypes. The result's type is derived after the walk, and a second walk then types the
 * mentions that came too early.
 */
#include "formula/typing/FLTypeChecker.h"

#include "formula/syntax/LiteralRecognition.h"
#include "formula/syntax/ReservedWords.h"
#include "formula/typing/FieldReferences.h"
#include "formula/typing/FunctionTyping.h"
#include "formula/typing/OperatorTyping.h"

#include <algorithm>
#include <utility>

namespace zentyr {
namespace {

using Type = FormulaType;

// An array declared without an item type is as open as a single variable without a type, so both
// count.
bool isUnassigned(FormulaType type)
{
    return type == Type::unassigned || type == Type::unassignedArray;
}

// Returns true so that a check can end in `condition && yields(...)`: the type is then set only if
// the condition held.
bool yields(FLParseNode& node, FormulaType type)
{
    node.valueType = type;
    return true;
}

// Depends on the order of FunctionId: a function placed between these two would count as a null
// test.
bool isNullTest(FunctionId function)
{
    return isBetween(function, FunctionId::previousIsNull, FunctionId::nextIsNull);
}

} // namespace

bool FLTypeChecker::checkFormulaResult(NodePtr& root)
{
    if (!walkTree(root, [&](NodePtr& slot) { return enter(slot); }, [&](NodePtr& slot) { return checkNode(slot); }))
        return false;
    // Other statements are marked by the check of the node above them. The root has none above it,
    // so it is marked here, before its type is read.
    markValueStatement(root);
    return deriveResultType(root) && settleInferredTypes(root);
}

// Runs before the children are visited. A function that custom functions may not call is refused
// here, ahead of any error in its arguments. A null test of a blob is checked here at once and its
// children skipped, because checkFieldReference() would look for a type that a blob lacks.
Walk FLTypeChecker::enter(NodePtr& slot)
{
    if (slot->kind != NodeKind::call)
        return Walk::descend;
    const FunctionId function = slot->first->function;
    if (m_context.source().isCustomFunction() && !isAllowedInCustomFunction(function)) {
        m_context.recordError(CompileError::notInCustomFunction, *slot->first);
        return Walk::stop;
    }
    // A blob has no type in formulas, but may be tested for null.
    if (isNullTest(function) && isKind(slot->second, NodeKind::field) && isBlobReference(*slot->second))
        return checkFunctionCall(slot) ? Walk::skip : Walk::stop;
    return Walk::descend;
}

bool FLTypeChecker::checkNode(NodePtr& slot)
{
    FLParseNode& node = *slot;
    switch (node.kind) {
    // A list gets no type of its own; the call or array literal that holds it looks at the items
    // one by one.
    case NodeKind::list: return true;
    case NodeKind::functionName: return yields(node, Type::functionName);
    // A variable that has had no typed assignment yet stays unassigned without an error;
    // settleInferredTypes() comes back to it.
    case NodeKind::variable: applyInferredType(node); return true;
    case NodeKind::field: return checkFieldReference(m_context, node);
    case NodeKind::call: return checkFunctionCall(slot);
    case NodeKind::arrayLiteral: return checkArrayLiteral(node);
    case NodeKind::subscript:
    case NodeKind::variableSubscript: return checkSubscript(node);
    // The sequence takes the type of its second part alone, so `a; b` has the type of b.
    case NodeKind::sequence: markValueStatement(node.first); return yields(node, node.second->valueType);
    case NodeKind::assignment: return checkAssignment(node);
    case NodeKind::itemAssignment: return checkItemAssignment(node);
    case NodeKind::redim:
    case NodeKind::redimPreserve: return checkRedim(node);
    // The branches hang in node.second as a thenElse node. It was checked before this node, so its
    // valueType is already the type common to both.
    case NodeKind::ifThen: return requireValue(node.first, Type::boolean) && yields(node, node.second->valueType);
    case NodeKind::thenElse: return checkBranches(node);
    case NodeKind::whileLoop:
    case NodeKind::wendLoop:
        markValueStatement(node.second);
        return requireValue(node.first, Type::boolean) && yields(node, Type::boolean);
    // A doLoop holds its body first and its condition second, the reverse of the two loops above.
    case NodeKind::doLoop:
        markValueStatement(node.first);
        return requireValue(node.second, Type::boolean) && yields(node, Type::boolean);
    case NodeKind::forLoop: return checkForLoop(node);
    case NodeKind::counterStart: return checkCounterStart(node);
    case NodeKind::loopLimit:
    case NodeKind::exitWhile:
    case NodeKind::exitFor:
    case NodeKind::exitFunction: return yields(node, Type::boolean);
    case NodeKind::function:
        markValueStatement(node.second);
        // node.second is null for a function without a body, which then gets the type none.
        return yields(node, node.second ? node.second->valueType : Type::none);
    case NodeKind::optionalParameter:
        markValueStatement(node.second);
        // The declared type in node.first decides, and the default value is converted to it.
        return coerceToType(m_context, node.first->valueType, node.second);
    default: return isLiteral(node.kind) || checkOperator(m_context, slot);
    }
}

// Rewrites makeArray into an array literal and hands all other calls to the three groups of
// function checks.
bool FLTypeChecker::checkFunctionCall(NodePtr& slot)
{
    if (slot->first->function == FunctionId::makeArray) {
        slot->kind = NodeKind::arrayLiteral;
        // The arguments take the place of the function's name, because checkArrayLiteral() expects
        // the items in `first`. From here on the node has no function to ask for.
        slot->first = std::move(slot->second);
        return checkArrayLiteral(*slot);
    }

    markValueStatements(slot->second);
    const CallCheck call(m_context, slot);
    // The library comes first: it answers CurrentDate and CurrentTime, which also exist as special fields.
    for (const auto check : {checkLibraryFunction, checkCompileTimeFunction, checkReportFunction}) {
        // An empty optional means that this group does not know the function, so the next is
        // asked. A false value means that the call was recognized and is wrong, which ends the
        // search.
        if (const std::optional<bool> wellTyped = check(call))
            return *wellTyped;
    }
    return call.failAtName(CompileError::badTree);
}

bool FLTypeChecker::requireValue(NodePtr& slot, FormulaType type)
{
    markValueStatement(slot);
    return requireType(m_context, *slot, type);
}

// Checks `target := value` and yields the target's type, not that of the value before its
// conversion.
bool FLTypeChecker::checkAssignment(FLParseNode& node)
{
    FLParseNode& target = *node.first;
    if (target.kind != NodeKind::variable)
        return m_context.recordError(CompileError::variableRequired, target);
    noteAssignmentTo(target);
    markValueStatement(node.second);
    // Must come before coerceToType(): an untyped target first takes the value's type, so its
    // first assignment needs no conversion. If the value has no type either, both stay open until
    // settleInferredTypes() compares them.
    inferType(target, node.second->valueType);

    const FormulaSource& source = m_context.source();
    // Assigning to the result variable sets the formula's result, which may be neither an array
    // nor a range. Testing here puts the error on the assignment itself; custom functions are
    // exempt.
    if (!source.isCustomFunction() && target.name == resultVariableName(source)) {
        if (isArrayType(target.valueType))
            return m_context.recordError(CompileError::arrayResult, node);
        if (isRangeType(target.valueType))
            return m_context.recordError(CompileError::rangeResult, node);
    }
    return coerceToType(m_context, target.valueType, node.second) && yields(node, target.valueType);
}

bool FLTypeChecker::checkItemAssignment(FLParseNode& node)
{
    // node.first is the subscripted place: the variable is its first child and the index its
    // second.
    const FLParseNode& array = *node.first->first;
    noteAssignmentTo(array);
    markValueStatement(node.second);
    if (!isArrayType(array.valueType))
        return m_context.recordError(CompileError::arrayVariableRequired, array);
    const FormulaType item = arrayElementType(array.valueType);
    // The index must be a single number. A range, which checkSubscript() accepts for reading, is
    // refused here. The value is converted to the item type, not to the array's type.
    return requireValue(node.first->second, Type::number) && coerceToType(m_context, item, node.second) &&
           yields(node, item);
}

bool FLTypeChecker::checkCounterStart(FLParseNode& node)
{
    noteAssignmentTo(*node.first);
    // An untyped counter takes the type of its start value before it is tested. Starting at 1
    // makes it a number, which passes; starting at a string makes it a string, which the next line
    // refuses.
    inferType(*node.first, node.second->valueType);
    return requireType(m_context, *node.first, Type::number) && requireValue(node.second, Type::number) &&
           yields(node, Type::number);
}

bool FLTypeChecker::checkSubscript(FLParseNode& node)
{
    if (node.kind == NodeKind::subscript)
        markValueStatement(node.first);
    markValueStatement(node.second);
    const FormulaType base = node.first->valueType;
    FLParseNode& index = *node.second;
    if (base != Type::string && !isArrayType(base))
        return m_context.recordError(CompileError::stringOrArrayRequired, *node.first);
    if (!require(m_context, index, {{Type::number, Type::numberRange}, CompileError::numberRequired}))
        return false;

    // A number array indexed by a number gives a number; indexed by a number range it gives a
    // number array again.
    if (base != Type::string)
        return yields(node, index.valueType == Type::number ? arrayElementType(base) : base);
    // Neither conversion has to succeed: an index that is computed when the formula runs stays an
    // ordinary expression. One character and a run of characters are both strings, so the type
    // does not depend on the outcome.
    if (!toIntegerLiteral(index))
        toIntegerRange(index);
    return yields(node, Type::string);
}

bool FLTypeChecker::checkRedim(FLParseNode& node)
{
    return require(m_context, *node.first, Require::array) && requireValue(node.second, Type::number) &&
           yields(node, node.first->valueType);
}

bool FLTypeChecker::checkArrayLiteral(FLParseNode& node)
{
    markValueStatements(node.first);
    const std::vector<NodePtr*> items = listSlots(node.first);
    // An array without items would have nothing to take its type from.
    if (items.empty())
        return m_context.recordError(CompileError::tooFewArguments, node);
    if (items.size() > maxArraySize)
        return m_context.recordError(CompileError::tooManyItems, *listNode(node.first.get(), maxArraySize));

    // Two passes are needed, because the common type is settled only after the last item, while
    // earlier items may still have to be converted to it.
    FormulaType common = Type::none;
    for (NodePtr* item : items) {
        if (isArrayType((*item)->valueType))
            return m_context.recordError(CompileError::subscriptRequired, **item);
        if (!unifyTypes(m_context, common, *item))
            return false;
    }
    return coerceAllToType(m_context, common, items) && yields(node, toArrayType(common));
}

// Brings the two branches to one type. Conversions are tried only within a family of types;
// otherwise the second branch must already have the type of the first.
bool FLTypeChecker::checkBranches(FLParseNode& node)
{
    markValueStatement(node.first);
    markValueStatement(node.second);
    if (!node.second) {
        const FormulaType type = node.first->valueType;
        const SourceSpan end{node.first->span.end, node.first->span.end};
        // A missing else becomes a default value of the then branch's type. If that branch spans
        // 10 to 15, the literal gets the empty span 15 to 15, which also gives the missingElse
        // error a place when the type is not simple.
        node.second = makeLiteral(FLValue(isSimpleType(type) ? type : Type::string), end);
        return isSimpleType(type) ? yields(node, type) : m_context.recordError(CompileError::missingElse, *node.second);
    }

    if (isSameFamily(node.first->valueType, node.second->valueType)) {
        const bool hasRange = isRangeType(node.first->valueType) || isRangeType(node.second->valueType);
        // One range is enough to turn both branches into ranges. This comes before the widening of
        // the base type, which then sees two branches of like form.
        if (hasRange && !(convertToRange(m_context, node.first) && convertToRange(m_context, node.second)))
            return false;
        if (!convertChildrenToWiderBase(m_context, node))
            return false;
    }
    const FormulaType type = node.first->valueType;
    if (!isSimpleType(baseType(type)))
        return m_context.recordError(CompileError::badTree, node);
    // An array beside one item of its own type gets a more telling error than a plain mismatch:
    // the array lacks a subscript.
    if (isArrayType(type) && node.second->valueType == baseType(type))
        return m_context.recordError(CompileError::subscriptRequired, *node.first);
    return requireType(m_context, *node.second, type) && yields(node, type);
}

bool FLTypeChecker::checkForLoop(FLParseNode& node)
{
    markValueStatement(node.second);
    NodePtr& endAndStep = node.first->second;
    if (endAndStep->kind != NodeKind::list) {
        // Copied first, because the next statement moves the node away.
        const SourceSpan span = endAndStep->span;
        // A loop without a step gets an explicit step of one, written as 1 * numberScale since
        // number literals are stored scaled. Later code then finds a list of end and step in
        // either case.
        endAndStep =
            makeNode(NodeKind::list, span, std::move(endAndStep), makeNumber(1 * numberScale, {span.end, span.end}));
    }
    return requireValue(endAndStep->first, Type::number) && requireValue(endAndStep->second, Type::number) &&
           yields(node, Type::boolean);
}

// A shared variable sets both flags, as its scope is not local either. Flags are only ever added
// here, so one assignment anywhere in the formula is enough.
void FLTypeChecker::noteAssignmentTo(const FLParseNode& variable)
{
    m_context.traits().assignsGlobalVariable |= variable.scope != VariableScope::local;
    m_context.traits().assignsSharedVariable |= variable.scope == VariableScope::shared;
}

void FLTypeChecker::inferType(FLParseNode& variable, FormulaType valueType)
{
    if (!isUnassigned(variable.valueType) || isUnassigned(valueType))
        return;
    variable.valueType = variable.valueType == Type::unassignedArray ? toArrayType(valueType) : valueType;
    // emplace() keeps an entry that is already there, so the first typed assignment decides for
    // the whole formula.
    m_inferredTypes.emplace(variable.name, variable.valueType);
}

void FLTypeChecker::applyInferredType(FLParseNode& variable) const
{
    if (!isUnassigned(variable.valueType))
        return;
    if (const auto inferred = m_inferredTypes.find(variable.name); inferred != m_inferredTypes.end())
        variable.valueType = inferred->second;
}

/// Types the mentions of variables that came before their first assignments.
bool FLTypeChecker::settleInferredTypes(NodePtr& root)
{
    // Children must come first: a variable gets its type before the variableValue above it copies
    // that type, and both sides are typed before the assignment compares them. With `x := y`, then
    // `x := 1` and `y := "a"`, x ends as a number and y as a string, so the first assignment is
    // refused.
    return walkPostOrder(root, [&](NodePtr& node) {
        if (node->kind == NodeKind::variable)
            applyInferredType(*node);
        else if (node->kind == NodeKind::variableValue)
            node->valueType = node->first->valueType;
        // One variable without a type was assigned to another, and later assignments may have given them two types.
        else if (node->kind == NodeKind::assignment && node->first->valueType != node->second->valueType)
            return m_context.recordError(requiredMessage(node->first->valueType), *node->second);
        return true;
    });
}

// Errors about the result point at the last statement, which supplies the value, rather than at
// the whole formula.
bool FLTypeChecker::deriveResultType(NodePtr& root)
{
    const FormulaSource& source = m_context.source();
    const FormulaType type = root->valueType;
    const FLParseNode& last = *lastStatement(root);
    if (isUnassigned(type)) {
        return source.isCustomFunction()
                   ? m_context.recordError(CompileError::functionResultNotAssigned, last, source.name)
                   : m_context.recordError(CompileError::resultNotAssigned, last);
    }
    if (!isSimpleType(baseType(type)))
        return m_context.recordError(CompileError::badTree, *root);

    CompiledFormula& result = m_context.result();
    if (source.isCustomFunction()) {
        // A custom function may return an array or a range, which ValueType is not asked to
        // express here. It leaves with an unknown type before those are refused below.
        result.resultType = ValueType::unknown;
        result.resultSize = 0;
        return true;
    }
    // The base type was found simple above, so what fails here is an array or a range of a simple
    // type.
    if (!isSimpleType(type))
        return m_context.recordError(isArrayType(type) ? CompileError::arrayResult : CompileError::rangeResult, last);
    result.resultType = toValueType(type);
    result.resultSize = resultSizeOf(result.resultType);
    return true;
}

} // namespace zentyr
