/*
 * Checks the operands of one operator node and gives the node its result type. The operands must
 * have their types already, since the rules start from those. OperatorCheck picks a rule by the
 * kind of node; a rule may convert operands, swap them, turn the node into another kind or put one
 * of its descendants in its slot. Many rules first bring the operands into a standard form, so
 * that fewer combinations of types remain to be tested.
 */
#include "formula/typing/OperatorTyping.h"

#include "formula/syntax/LiteralRecognition.h"
#include "formula/typing/Conversions.h"

#include <utility>

namespace zentyr {
namespace {

using enum FormulaType;

constexpr FormulaTypeSet datesAndTimes{date, time, dateTime};

class OperatorCheck
{
public:
    // The slot must hold a node, because it is dereferenced here.
    OperatorCheck(FLCompileContext& context, NodePtr& slot) : m_context(context), m_slot(slot), m_node(*slot) {}

    bool run();

private:
    // Both types are read afresh at each use, because conversions and swaps change them in the
    // middle of a rule.
    FormulaType left() const { return m_node.first->valueType; }
    // For operators with two operands only; there is no test for null.
    FormulaType right() const { return m_node.second->valueType; }
    bool requireLeft(const Requirement& requirement) { return require(m_context, *m_node.first, requirement); }
    bool requireRight(const Requirement& requirement) { return require(m_context, *m_node.second, requirement); }
    bool requireBoth(const Requirement& requirement) { return requireLeft(requirement) && requireRight(requirement); }
    /// Without the advice to subscript an array.
    bool requireRightOf(FormulaTypeSet types, FormulaType named)
    {
        return requireRight(Require::withoutAdvice({types, requiredMessage(named)}));
    }
    bool failAtLeft(Status code) { return m_context.recordError(code, *m_node.first); }
    bool failAtRight(Status code) { return m_context.recordError(code, *m_node.second); }

    // Stops at the first failure, which leaves the right operand as it was.
    bool convertBoth(bool (*convert)(FLCompileContext&, NodePtr&))
    {
        return convert(m_context, m_node.first) && convert(m_context, m_node.second);
    }
    // The edge matters when a date on the right becomes a date-time: it is then either the start
    // or the end of that day.
    bool widenBases(DayEdge rightEdge = DayEdge::start)
    {
        return convertChildrenToWiderBase(m_context, m_node, rightEdge);
    }
    void swapOperands() { std::swap(m_node.first, m_node.second); }
    void swapAndFlip();
    bool replaceWith(NodePtr& descendant);

    bool yields(FormulaType type)
    {
        m_node.valueType = type;
        return true;
    }
    /// For the operators whose answer depends on the report's case option when they work on strings.
    bool compares(FormulaType result)
    {
        // The |= keeps a mark that another operator of the formula has set.
        m_context.traits().usesStringComparison |= left() == string;
        return yields(result);
    }

    bool checkAddition();
    bool widenAddends();
    bool checkSubtraction();
    bool checkMultiplication();
    bool checkDivision();
    bool checkModulo();
    bool checkPercentage();
    bool checkNot();
    bool checkSign();
    bool checkCurrencySign();
    bool checkEquality();
    bool checkOrder();
    bool checkMembership();
    bool checkRange();
    bool checkPattern();

    FLCompileContext& m_context;
    NodePtr& m_slot;
    FLParseNode& m_node; ///< gone after replaceWith
};

bool OperatorCheck::run()
{
    markValueStatement(m_node.first);
    markValueStatement(m_node.second);
    switch (m_node.kind) {
    case NodeKind::add: return checkAddition();
    case NodeKind::subtract: return checkSubtraction();
    case NodeKind::multiply: return checkMultiplication();
    case NodeKind::divide:
    case NodeKind::integerDivide: return checkDivision();
    case NodeKind::modulo: return checkModulo();
    case NodeKind::percent: return checkPercentage();
    case NodeKind::power: return requireBoth(Require::number) && yields(number);
    case NodeKind::concatenate: return requireBoth(Require::simple) && yields(string);
    case NodeKind::logicalAnd:
    case NodeKind::logicalOr:
    case NodeKind::logicalXor:
    case NodeKind::eqv:
    case NodeKind::imp: return requireBoth(Require::boolean) && yields(boolean);
    case NodeKind::logicalNot: return checkNot();
    case NodeKind::unaryPlus:
    case NodeKind::unaryMinus: return checkSign();
    case NodeKind::toCurrency: return checkCurrencySign();
    case NodeKind::equal: return checkEquality();
    case NodeKind::less:
    case NodeKind::greater: return checkOrder();
    case NodeKind::in: return checkMembership();
    case NodeKind::to:
    case NodeKind::toExcludingLower:
    case NodeKind::toExcludingUpper:
    case NodeKind::toExcludingBoth: return checkRange();
    case NodeKind::upTo:
    case NodeKind::upToExcluding:
    case NodeKind::upFrom:
    // These have one operand, and their result is a range of its type: a number gives a number
    // range.
    case NodeKind::upFromExcluding: return requireLeft(Require::ordered) && compares(toRangeType(left()));
    case NodeKind::like:
    case NodeKind::startsWith: return checkPattern();
    default: return m_context.recordError(CompileError::badTree, m_node);
    }
}

// Keeps the meaning while the operands change places: a < b becomes b > a. It is meant for less
// and greater alone, as any other kind would turn into less.
void OperatorCheck::swapAndFlip()
{
    swapOperands();
    m_node.kind = m_node.kind == NodeKind::less ? NodeKind::greater : NodeKind::less;
}

bool OperatorCheck::replaceWith(NodePtr& descendant)
{
    // The descendant takes over the start of the operator's text, so the literal made from -5
    // begins at the sign. This must come first, because the node is gone after the replacement.
    descendant->span.start = m_node.span.start;
    replaceWithDescendant(m_slot, descendant);
    return true;
}

/// Two ranges add up to an array of ranges, and a value and an array to a longer array.
bool OperatorCheck::widenAddends()
{
    // If one operand is a range, the other becomes a range too, and then both become arrays: 1
    // added to the range 2 to 3 gives an array of two ranges.
    if ((isRangeType(left()) || isRangeType(right())) && !(convertBoth(convertToRange) && convertBoth(convertToArray)))
        return false;
    if (!widenBases())
        return false;
    return (!isArrayType(left()) && !isArrayType(right())) || convertBoth(convertToArray);
}

bool OperatorCheck::checkAddition()
{
    if (isSameFamily(left(), right()) && !widenAddends())
        return false;
    // Puts the date or time on the left, so that 3 + date is handled as date + 3 below.
    if (left() == number && right() != number) {
        if (!requireRight({datesAndTimes, CompileError::numericOrDateRequired}))
            return false;
        swapOperands();
    }

    // Must precede the next test, which accepts nothing but a number on the right.
    if (left() == date && right() == time)
        return yields(dateTime);
    if (datesAndTimes.contains(left())) {
        toIntegerLiteral(*m_node.second);
        return requireRight(Require::number) && yields(left());
    }
    // Two single booleans have no sum, although arrays of them can be joined.
    if (left() == boolean)
        return failAtRight(CompileError::booleanArrayRequired);
    if (isSimpleType(left()))
        return requireRightOf(left(), left()) && yields(left());
    return isArrayType(left()) && left() == right() ? yields(left()) : failAtLeft(CompileError::orderedValueRequired);
}

bool OperatorCheck::checkSubtraction()
{
    if (isSameFamily(left(), right()) && !widenBases())
        return false;
    if (left() == number || left() == currency)
        return requireType(m_context, *m_node.second, left()) && yields(left());
    if (!datesAndTimes.contains(left())) {
        // Depends on the order of the types in FormulaType: the arrays from numberArray to
        // dateTimeArray get the advice to use a subscript.
        const bool lacksSubscript = FormulaTypeSet::between(numberArray, dateTimeArray).contains(left());
        return failAtLeft(lacksSubscript ? CompileError::subscriptRequired : CompileError::numericOrDateRequired);
    }
    toIntegerLiteral(*m_node.second);
    // A date minus 7 is a date, while a date minus a date is a number.
    return requireRight({{number, left()}, CompileError::numberRequired}) &&
           yields(right() == number ? left() : number);
}

bool OperatorCheck::checkMultiplication()
{
    // Only one factor may be currency, so an amount times an amount is refused.
    if (!requireLeft(Require::numberOrCurrency) ||
        !requireRight(left() == number ? Require::numberOrCurrency : Require::number))
        return false;
    // Brings the amount to the left, so that the type of the left operand is the result in both
    // cases.
    if (right() == currency)
        swapOperands();
    return yields(left());
}

/// The ratio of two amounts is a number.
bool OperatorCheck::checkDivision()
{
    // Uses the operand rules of checkModulo and then overwrites its result type. A currency
    // divisor implies a currency dividend there, so the number is given only for two amounts.
    return checkModulo() && yields(right() == currency ? number : left());
}

bool OperatorCheck::checkModulo()
{
    return requireLeft(Require::numberOrCurrency) &&
           requireRight(left() == number ? Require::number : Require::numberOrCurrency) && yields(left());
}

bool OperatorCheck::checkPercentage()
{
    // baseType also sees the currency inside a range or an array, so a number and an amount are
    // compared as two amounts.
    if ((baseType(left()) == currency || baseType(right()) == currency) && !convertBoth(convertToCurrency))
        return false;
    return requireLeft(Require::numberOrCurrency) && requireType(m_context, *m_node.second, left()) && yields(number);
}

bool OperatorCheck::checkNot()
{
    if (!requireLeft(Require::boolean))
        return false;
    // Not Not x becomes x, which was found to be boolean when the inner operator was checked.
    return m_node.first->kind == NodeKind::logicalNot ? replaceWith(m_node.first->first) : yields(boolean);
}

bool OperatorCheck::checkSign()
{
    if (!requireLeft(Require::numberOrCurrency))
        return false;
    if (m_node.kind == NodeKind::unaryPlus)
        return replaceWith(m_node.first);

    FLParseNode& operand = *m_node.first;
    // Two minus signs cancel for operands such as fields. For - -5 the inner sign has already been
    // merged into the literal, which then takes the path below and becomes 5.
    if (operand.kind == NodeKind::unaryMinus)
        return replaceWith(operand.first);
    if (operand.kind != NodeKind::number && operand.kind != NodeKind::currency)
        return yields(left());
    operand.value.setScaled(0 - operand.value.scaled(), operand.valueType); // Unlike -x, this never gives -0.
    return replaceWith(m_node.first);
}

bool OperatorCheck::checkCurrencySign()
{
    if (!requireLeft(Require::numberOrCurrency))
        return false;
    FLParseNode& operand = *m_node.first;
    // A number literal turns into a currency literal on the spot, so the type read below is
    // already currency and the sign disappears. Other number operands keep the operator, which
    // then yields currency.
    if (operand.kind == NodeKind::number) {
        operand.kind = NodeKind::currency;
        operand.valueType = currency;
        operand.value.setBaseType(currency);
    }
    return left() == currency ? replaceWith(m_node.first) : yields(currency);
}

/// A value equals a range or an array when it is in it, and a date-time equals the date on which it falls.
bool OperatorCheck::checkEquality()
{
    const auto isCollection = [](FormulaType type) { return isRangeType(type) || isArrayType(type); };
    // Brings the collection, or the date-time, to the side where In expects it. If both sides are
    // collections, checkMembership refuses the one on the left.
    if (isCollection(left()) || (left() == date && right() == dateTime))
        swapOperands();
    if (isCollection(right()) || (left() == dateTime && right() == date)) {
        m_node.kind = NodeKind::in;
        return checkMembership();
    }
    if ((left() == currency || right() == currency) && !convertBoth(convertToCurrency))
        return false;
    return requireLeft(Require::simple) && requireRightOf(left(), left()) && compares(boolean);
}

bool OperatorCheck::checkOrder()
{
    if (isArrayType(left()) || isArrayType(right()))
        return failAtRight(CompileError::subscriptRequired);
    // Leaves a single case for the next step, a date-time on the left and a date on the right.
    if (left() == date && right() == dateTime)
        swapAndFlip();
    // The date becomes a range that covers its day before the bases are widened; otherwise it
    // would shrink to a single moment.
    if (left() == dateTime && right() == date && !convertToRange(m_context, m_node.second))
        return false;
    if (!widenBases())
        return false;
    // A range may stand on either side of the comparison, but the final test expects it on the
    // right.
    if (isRangeType(left()) && isSimpleType(right()))
        swapAndFlip();

    if (!Require::ordered.accepted.contains(baseType(left())))
        return failAtLeft(CompileError::orderedValueRequired);
    // The right side may be a value or a range of the left side's type. Two ranges fail here,
    // because a range type never equals a base type.
    return left() == baseType(right()) ? yields(boolean) : failAtRight(requiredMessage(baseType(left())));
}

bool OperatorCheck::checkMembership()
{
    // Turns the dates into day ranges before widening, so that 14:30 on a day counts as being in
    // that day.
    if (left() == dateTime && baseType(right()) == date && !convertToRange(m_context, m_node.second))
        return false;
    if (!widenBases() || !requireLeft({Require::simple.accepted, CompileError::orderedValueRequired}))
        return false;
    if (left() == boolean)
        return requireRightOf(booleanArray, booleanArray) && yields(boolean);

    const FormulaType range = toRangeType(left());
    // For a number these are a number range, an array of numbers and an array of number ranges.
    const FormulaTypeSet collections{range, toArrayType(left()), toArrayType(range)};
    // A string may also be sought in another single string, and the case option then matters.
    if (left() == string)
        return requireRightOf(collections | string, string) && compares(boolean);
    return requireRightOf(collections, range) && yields(boolean);
}

bool OperatorCheck::checkRange()
{
    // A date as upper bound is widened to the end of its day, so a range from a date-time to a
    // date includes that last day.
    return widenBases(DayEdge::end) && requireLeft(Require::ordered) &&
           requireType(m_context, *m_node.second, left()) && compares(toRangeType(left()));
}

bool OperatorCheck::checkPattern()
{
    return requireLeft(Require::withoutAdvice(Require::string)) && requireRightOf({string, stringArray}, string) &&
           compares(boolean);
}

} // namespace

// After success the slot may hold a different node, so references to the old one must not be kept
// across this call.
bool checkOperator(FLCompileContext& context, NodePtr& slot)
{
    return OperatorCheck(context, slot).run();
}

} // namespace zentyr
