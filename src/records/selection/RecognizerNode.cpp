/*
 * Turns a single test node into a condition on a field. The test's second operand is first
 * converted to bounds of the field's own type, and these are then put together according to the
 * kind of test. Where a bound cannot be converted, the result either accepts more than the test or
 * is missing altogether. `isExact` is only ever cleared here, never set, so one flag can be
 * carried through many nodes.
 */
#include "records/selection/RecognizerNode.h"

#include "fields/RDFieldDefinition.h"
#include "records/selection/ValueRanges.h"

#include <cmath>

namespace zentyr {

namespace {

using Kind = RecognizerNode::Kind;

enum class Side { lower, upper };

/// A fraction becomes the whole number just outside the range, excluded, which leaves the same integers inside.
template <typename Integer>
FieldBound integerBound(const RDFieldDefinition& field, double number, Side side, bool inclusive)
{
    // The range 2.5 to 7.5 becomes 2 to 8 with both ends excluded, which leaves 3 to 7.
    const double whole = side == Side::lower ? std::floor(number) : std::ceil(number);
    // Written as a negated test so that a number that is not comparable fails too. For an 8-bit
    // signed field, an upper end of 127.5 rounds to 128 and gives no bound, while as a lower end
    // it gives 127, excluded.
    if (!(whole >= std::numeric_limits<Integer>::min() && whole <= std::numeric_limits<Integer>::max()))
        return std::nullopt;
    const auto integer = static_cast<Integer>(whole);
    return makeFieldValue(field, &integer, inclusive && whole == number);
}

/// Nothing when the operand is not a value that the field could have.
FieldBound toBound(const RDFieldDefinition& field, const RecognizerNode& operand, Side side, bool inclusive)
{
    if (operand.kind == Kind::field) {
        FieldBound reference = makeFieldReferenceValue(*operand.field);
        // The reference is made without regard to the range, so its inclusion is set afterwards.
        if (reference)
            reference->inclusive = inclusive;
        return reference;
    }
    if (operand.kind != Kind::constant)
        return std::nullopt;

    const FLValue& value = operand.value;
    // The type is checked first, so a value of the wrong type is never converted to bytes.
    const auto ofType = [&](bool fits) {
        ValueBytes bytes;
        return fits && value.getFieldValue(bytes) ? makeFieldValue(field, bytes.get(), inclusive) : std::nullopt;
    };
    // From here on a numeric field has a numeric value, which is why the number and currency cases
    // below need no check of their own.
    if (field.isNumericType() != value.isNumeric())
        return std::nullopt;
    switch (field.getValueType()) {
    case ValueType::int8: return integerBound<std::int8_t>(field, value.number(), side, inclusive);
    case ValueType::uint8: return integerBound<std::uint8_t>(field, value.number(), side, inclusive);
    case ValueType::int16: return integerBound<std::int16_t>(field, value.number(), side, inclusive);
    case ValueType::uint16: return integerBound<std::uint16_t>(field, value.number(), side, inclusive);
    case ValueType::int32: return integerBound<std::int32_t>(field, value.number(), side, inclusive);
    case ValueType::uint32: return integerBound<std::uint32_t>(field, value.number(), side, inclusive);
    case ValueType::number:
    case ValueType::currency: return ofType(true);
    case ValueType::boolean: return ofType(value.type() == FormulaType::boolean);
    case ValueType::date: return ofType(value.type() == FormulaType::date);
    case ValueType::time: return ofType(value.type() == FormulaType::time);
    case ValueType::dateTime: return ofType(value.type() == FormulaType::dateTime);
    // A text longer than the field is kept whole: cut short, it would be another bound.
    case ValueType::string: return ofType(value.type() == FormulaType::string);
    default: return std::nullopt;
    }
}

/// The values that a constant, a field or a range stands for. An end that cannot be converted is left open, and clears
/// `isExact`.
ValueRange toRange(const RDFieldDefinition& field, const RecognizerNode& operand, bool& isExact)
{
    const bool isRange = operand.kind == Kind::range;
    // A single value is both ends of its range. For an integer field, 2.5 thus becomes the space
    // between 2 and 3, both excluded, which no integer is in.
    const RangeBounds bounds = isRange ? operand.bounds : RangeBounds::bothIncluded;
    ValueRange range;
    if (hasLowerBound(bounds))
        range.lower = toBound(field, isRange ? operand.operands[0] : operand, Side::lower, includesLowerBound(bounds));
    if (hasUpperBound(bounds))
        range.upper = toBound(field, isRange ? operand.operands[1] : operand, Side::upper, includesUpperBound(bounds));
    // Only an end that the range really has can clear the flag. One that is open by its bounds is
    // no loss.
    isExact &= range.lower.has_value() == hasLowerBound(bounds) && range.upper.has_value() == hasUpperBound(bounds);
    return range;
}

std::optional<FieldCondition> negatedIf(bool isNegated, FieldCondition condition)
{
    if (isNegated)
        condition.negate();
    return condition;
}

/// "Less" is what lies below the operand's first value, and "greater" what lies above its last.
std::optional<FieldCondition> comparison(RDFieldDefinition& field, const RecognizerNode& node)
{
    bool isConverted = true;
    // `isConverted` goes no further, because only one end matters here: the condition is exact if
    // that end was converted, and there is none if it was not.
    const ValueRange range = toRange(field, node.operands[1], isConverted);
    const bool isLess = node.kind == Kind::less;
    const FieldBound& edge = isLess ? range.lower : range.upper;
    if (!edge)
        return std::nullopt;
    // Each comparison is the negation of a half-open range, so the node's own flag is inverted: x
    // < 5 is "not from 5 upwards", and a negated x < 5 is that range itself. For an integer field,
    // x < 2.5 becomes "not above 2".
    return negatedIf(!node.isNegated, isLess ? FieldCondition::within(field, edge, std::nullopt)
                                             : FieldCondition::within(field, std::nullopt, edge));
}

std::optional<FieldCondition> membership(RDFieldDefinition& field, const RecognizerNode& node, bool& isExact)
{
    using enum ConditionOperator;
    const RecognizerNode& operand = node.operands[1];
    const bool isList = operand.kind == Kind::list;

    bool isConverted = true;
    ValueRanges ranges;
    // A single operand is treated as a list of one, so both cases share the conversion.
    for (const RecognizerNode& item : isList ? std::span(operand.operands) : std::span(&operand, 1)) {
        ranges.push_back(toRange(field, item, isConverted));
        // Without either end, the item would accept every value, and the test would say nothing.
        if (!ranges.back().lower && !ranges.back().upper)
            return std::nullopt;
    }
    // An end left open widens a range, and so would narrow its negation.
    if (ranges.empty() || (!isConverted && node.isNegated))
        return std::nullopt;
    isExact &= isConverted;

    if (node.kind == Kind::like)
        return negatedIf(node.isNegated, {&field, isList ? likeAny : like, flatten(ranges)});
    if (node.kind == Kind::startsWith)
        return negatedIf(node.isNegated,
                         {&field, isList ? startsWithAny : ConditionOperator::startsWith, flatten(ranges)});
    return negatedIf(node.isNegated, isList ? FieldCondition(&field, inRanges, flatten(ranges))
                                            : FieldCondition::within(field, ranges[0].lower, ranges[0].upper));
}

/// All that a field's first characters say for certain is that the field is no less than they are.
std::optional<FieldCondition> prefixComparison(const RecognizerNode& node)
{
    RDFieldDefinition& field = *node.operands[0].field;
    // Lets through "equal" and "greater" as they are, and "less" only when negated. The rest would
    // put an upper limit on the characters or merely exclude some, which gives no lower bound.
    if (node.isNegated != (node.kind == Kind::less))
        return std::nullopt;
    // If the first characters equal "ab", the field is at least "ab". If they are greater than
    // "ab", so is the field, and the bound is excluded.
    const FieldBound lower = toBound(field, node.operands[1], Side::lower, node.kind != Kind::greater);
    return lower ? std::optional(FieldCondition::within(field, lower, std::nullopt)) : std::nullopt;
}

std::optional<FieldCondition> convert(const RecognizerNode& node, bool& isExact)
{
    switch (node.kind) {
    case Kind::field: {
        if (node.field->getValueType() != ValueType::boolean)
            return std::nullopt;
        // A Boolean field alone is a test for true: the flag is 1, or 0 when the node is negated,
        // and the condition is a range from that value to itself.
        const std::uint16_t flag = !node.isNegated;
        const FieldBound value = makeFieldValue(*node.field, &flag);
        return FieldCondition::within(*node.field, value, value);
    }
    case Kind::isNull:
        return FieldCondition(node.field, node.isNegated ? ConditionOperator::isNotNull : ConditionOperator::isNull);
    case Kind::equal:
    case Kind::less:
    case Kind::greater:
    case Kind::in:
    case Kind::like:
    case Kind::startsWith: break;
    default: return std::nullopt;
    }

    const RecognizerNode& subject = node.operands[0];
    if (subject.kind == Kind::leadingSubstring) {
        // Cleared even when a condition results: the bound "ab" also lets "b" through, which does
        // not begin with "ab".
        isExact = false;
        return prefixComparison(node);
    }
    const bool isOrdering = node.kind == Kind::less || node.kind == Kind::greater;
    return isOrdering ? comparison(*subject.field, node) : membership(*subject.field, node, isExact);
}

} // namespace

std::optional<FieldCondition> conditionFromNode(const RecognizerNode& node, bool& isExact)
{
    std::optional<FieldCondition> condition = convert(node, isExact);
    isExact &= condition.has_value();
    return condition;
}

} // namespace zentyr
