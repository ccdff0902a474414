/*
 * Decides whether a node's type will do and, where it can be widened, wraps the node in a
 * conversion node that takes over its slot. A type has a base, such as number or currency, and a
 * shape: single value, range, array or array of ranges; the `convertTo` functions each widen one
 * of these. `coerceToType` chains them towards a given target, while `unifyTypes` works out a
 * common target from several items and `coerceAllToType` applies one to a list. Errors are
 * recorded in the context at the node concerned.
 */
#include "formula/typing/Conversions.h"

#include <algorithm>
#include <utility>

namespace zentyr {
namespace {

using enum FormulaType;

bool wrap(NodePtr& slot, NodeKind kind, FormulaType type)
{
    // The span is copied first, because the order in which arguments are evaluated is not fixed
    // and `slot` may already be empty once it is moved from. The result is true so that callers
    // can return it directly.
    const SourceSpan span = slot->span;
    slot = makeNode(kind, span, std::move(slot));
    slot->valueType = type;
    return true;
}

} // namespace

Status requiredMessage(FormulaType type)
{
    switch (type) {
    case number: return CompileError::numberRequired;
    case currency: return CompileError::currencyRequired;
    case boolean: return CompileError::booleanRequired;
    case date: return CompileError::dateRequired;
    case time: return CompileError::timeRequired;
    case dateTime: return CompileError::dateTimeRequired;
    case string: return CompileError::stringRequired;
    case numberRange: return CompileError::numberRangeRequired;
    case currencyRange: return CompileError::currencyRangeRequired;
    case dateRange: return CompileError::dateRangeRequired;
    case timeRange: return CompileError::timeRangeRequired;
    case dateTimeRange: return CompileError::dateTimeRangeRequired;
    case stringRange: return CompileError::stringRangeRequired;
    // An array of ranges shares its message with the plain array of the same base.
    case numberArray:
    case numberRangeArray: return CompileError::numberArrayRequired;
    case currencyArray:
    case currencyRangeArray: return CompileError::currencyArrayRequired;
    case booleanArray: return CompileError::booleanArrayRequired;
    case dateArray:
    case dateRangeArray: return CompileError::dateArrayRequired;
    case timeArray:
    case timeRangeArray: return CompileError::timeArrayRequired;
    case dateTimeArray:
    case dateTimeRangeArray: return CompileError::dateTimeArrayRequired;
    case stringArray:
    case stringRangeArray: return CompileError::stringArrayRequired;
    case unassigned:
    case unassignedArray: return CompileError::simpleValueRequired;
    default: return CompileError::badTree;
    }
}

bool require(FLCompileContext& context, const FLParseNode& node, const Requirement& requirement)
{
    if (requirement.accepted.contains(node.valueType))
        return true;
    const FormulaType item = arrayElementType(node.valueType);
    // An array given where one of its elements would do gets the more helpful message: a number
    // array where a number is accepted reports `subscriptRequired`, provided that the requirement
    // asks for this advice.
    const bool lacksSubscript =
        requirement.advisesSubscript && isSimpleType(item) && requirement.accepted.contains(item);
    return context.recordError(lacksSubscript ? CompileError::subscriptRequired : requirement.message, node);
}

bool requireType(FLCompileContext& context, const FLParseNode& node, FormulaType type)
{
    return require(context, node, {type, requiredMessage(type)});
}

bool typeAsValueOf(FLCompileContext& context, FLParseNode& node, ValueType type)
{
    // On failure the node is left with the type `none`.
    node.valueType = toFormulaType(type);
    return node.valueType != none ||
           context.recordError(isBlobType(type) ? CompileError::blobField : CompileError::badTree, node);
}

void markValueStatement(NodePtr& slot)
{
    // Only the last statement is looked at. If it is a bare variable, it is wrapped and keeps its
    // type; any other statement stays as it is.
    NodePtr& last = lastStatement(slot);
    if (isKind(last, NodeKind::variable))
        wrap(last, NodeKind::variableValue, last->valueType);
}

void markValueStatements(NodePtr& list)
{
    for (NodePtr* item : listSlots(list))
        markValueStatement(*item);
}

bool isSameFamily(FormulaType a, FormulaType b)
{
    // Equal bases are enough whatever the shape, so a number and a number array are one family; so
    // are number and currency, or date and date-time.
    return baseType(a) == baseType(b) || (isNumericType(a) && isNumericType(b)) ||
           (isDateLikeType(a) && isDateLikeType(b));
}

bool convertToCurrency(FLCompileContext& context, NodePtr& slot)
{
    // Each shape of number has its own conversion node. What is already currency passes without
    // one, and any other base is an error.
    switch (slot->valueType) {
    case number: return wrap(slot, NodeKind::toCurrency, currency);
    case numberRange: return wrap(slot, NodeKind::toCurrencyRange, currencyRange);
    case numberArray: return wrap(slot, NodeKind::toCurrencyArray, currencyArray);
    case numberRangeArray: return wrap(slot, NodeKind::toCurrencyRangeArray, currencyRangeArray);
    default: return baseType(slot->valueType) == currency || context.recordError(CompileError::numericRequired, *slot);
    }
}

bool convertToDateTime(FLCompileContext& context, NodePtr& slot, DayEdge edge)
{
    // `edge` matters for a single date only: it becomes the start or the end of its day. The other
    // shapes have one conversion each.
    switch (slot->valueType) {
    case date:
        return wrap(slot, edge == DayEdge::end ? NodeKind::toDateTimeAtEnd : NodeKind::toDateTimeAtStart, dateTime);
    case dateRange: return wrap(slot, NodeKind::toDateTimeRange, dateTimeRange);
    case dateArray: return wrap(slot, NodeKind::toDateTimeArray, dateTimeArray);
    case dateRangeArray: return wrap(slot, NodeKind::toDateTimeRangeArray, dateTimeRangeArray);
    default: return baseType(slot->valueType) == dateTime || context.recordError(CompileError::dateTimeRequired, *slot);
    }
}

bool convertToRange(FLCompileContext& context, NodePtr& slot)
{
    const FormulaType type = slot->valueType;
    if (isRangeType(type))
        return true;
    if (toRangeType(type) == none)
        return context.recordError(CompileError::numericOrDateRequired, *slot);
    return wrap(slot, isArrayType(type) ? NodeKind::toRangeArray : NodeKind::toRange, toRangeType(type));
}

bool convertToArray(FLCompileContext& context, NodePtr& slot)
{
    const FormulaType type = slot->valueType;
    if (isArrayType(type))
        return true;
    if (!isSimpleType(baseType(type)))
        return context.recordError(CompileError::simpleValueRequired, *slot);
    return wrap(slot, NodeKind::toArray, toArrayType(type));
}

bool convertChildrenToWiderBase(FLCompileContext& context, FLParseNode& node, DayEdge secondEdge)
{
    // Both bases are read before anything is converted. With a number and a currency amount, the
    // number is wrapped and the other child passes unchanged. `secondEdge` applies to the second
    // child alone; the first takes the default edge. Two children without currency or date-time
    // are left alone, even if their types differ.
    const FormulaTypeSet bases{baseType(node.first->valueType), baseType(node.second->valueType)};
    if (bases.contains(currency))
        return convertToCurrency(context, node.first) && convertToCurrency(context, node.second);
    if (bases.contains(dateTime))
        return convertToDateTime(context, node.first) && convertToDateTime(context, node.second, secondEdge);
    return true;
}

bool coerceToType(FLCompileContext& context, FormulaType target, NodePtr& slot)
{
    const FormulaType base = baseType(target);
    // Widens in the order range, base, array. For a number and the target currencyRangeArray the
    // type goes number, numberRange, currencyRange, currencyRangeArray, with one wrapping node for
    // each step.
    if (canConvert(baseType(slot->valueType), base)) {
        if (isRangeType(target) && !convertToRange(context, slot))
            return false;
        if (base == currency && !convertToCurrency(context, slot))
            return false;
        if (base == dateTime && !convertToDateTime(context, slot))
            return false;
        if (isArrayType(target) && !convertToArray(context, slot))
            return false;
    }
    // Nothing above narrows a type, so this check catches the rest: a number range offered for a
    // number is unchanged here and fails.
    return requireType(context, *slot, target);
}

bool unifyTypes(FLCompileContext& context, FormulaType& common, NodePtr& slot)
{
    // `common` starts as `none` and takes the first item's type. It only grows after that: number
    // followed by currencyRange gives numberRange and then currencyRange. Earlier items are not
    // revisited, so they still need coercing to the final type.
    const FormulaType type = slot->valueType;
    if (!isSimpleType(baseType(type)) && common == none)
        return context.recordError(CompileError::simpleValueRequired, *slot);
    if (common == none)
        common = type;
    // An item of another family cannot widen `common`; it must itself convert to the type reached
    // so far, or the error is recorded.
    if (!isSameFamily(common, type))
        return coerceToType(context, common, slot);

    if (isRangeType(type))
        common = toRangeType(common);
    if (isArrayType(type))
        common = toArrayType(common);
    if (baseType(type) == currency || baseType(type) == dateTime)
        common = withBaseType(common, baseType(type));
    return true;
}

bool coerceAllToType(FLCompileContext& context, FormulaType target, std::span<NodePtr* const> slots)
{
    // Stops at the first item that fails, so later ones are neither converted nor reported; an
    // empty list succeeds.
    return std::ranges::all_of(slots, [&](NodePtr* slot) { return coerceToType(context, target, *slot); });
}

} // namespace zentyr
