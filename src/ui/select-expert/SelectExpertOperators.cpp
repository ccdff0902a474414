/*
 * Maps a field's value type to the operators offered for it, and an operator to the kind of value
 * controls it needs. The lists are constant arrays whose order the caller receives unchanged, and
 * the returned spans point into them, so a caller may keep a span for as long as the program runs.
 */
#include "ui/select-expert/SelectExpertOperators.h"

#include "ui/select-expert/SelectExpertMessages.h"

#include <iterator>

namespace zentyr::ui {
namespace {

using enum ConditionOperator;
namespace Text = SelectExpertText;

// Dates and date-times share this list, the one with period operators; `formula` must stay last
// because `operatorsFor` drops the last entry.
constexpr OperatorEntry dateOperators[] = {
    {Text::dateAnyValue, anyValue},
    {Text::dateEqual, equal},
    {Text::dateNotEqual, notEqual},
    {Text::dateOneOf, oneOf},
    {Text::dateNotOneOf, notOneOf},
    {Text::dateLess, less},
    {Text::dateLessOrEqual, lessOrEqual},
    {Text::dateGreater, greater},
    {Text::dateGreaterOrEqual, greaterOrEqual},
    {Text::dateBetween, between},
    {Text::dateNotBetween, notBetween},
    {Text::dateInPeriod, inPeriod},
    {Text::dateNotInPeriod, notInPeriod},
    {Text::dateFormula, formula},
};

// Booleans have true and false as operators of their own, so neither needs a value typed beside
// it.
constexpr OperatorEntry booleanOperators[] = {
    {Text::booleanAnyValue, anyValue},
    {Text::booleanTrue, isTrue},
    {Text::booleanFalse, isFalse},
    {Text::booleanFormula, formula},
};

constexpr OperatorEntry stringOperators[] = {
    {Text::stringAnyValue, anyValue},
    {Text::stringEqual, equal},
    {Text::stringNotEqual, notEqual},
    {Text::stringOneOf, oneOf},
    {Text::stringNotOneOf, notOneOf},
    {Text::stringLess, less},
    {Text::stringLessOrEqual, lessOrEqual},
    {Text::stringGreater, greater},
    {Text::stringGreaterOrEqual, greaterOrEqual},
    {Text::stringBetween, between},
    {Text::stringNotBetween, notBetween},
    {Text::stringStartsWith, startsWith},
    {Text::stringNotStartsWith, notStartsWith},
    {Text::stringLike, like},
    {Text::stringNotLike, notLike},
    {Text::stringFormula, formula},
};

constexpr OperatorEntry otherOperators[] = {
    {Text::otherAnyValue, anyValue},
    {Text::otherEqual, equal},
    {Text::otherNotEqual, notEqual},
    {Text::otherOneOf, oneOf},
    {Text::otherNotOneOf, notOneOf},
    {Text::otherLess, less},
    {Text::otherLessOrEqual, lessOrEqual},
    {Text::otherGreater, greater},
    {Text::otherGreaterOrEqual, greaterOrEqual},
    {Text::otherBetween, between},
    {Text::otherNotBetween, notBetween},
    {Text::otherFormula, formula},
};

std::span<const OperatorEntry> fullList(ValueType type)
{
    // A type without a list of its own gets the general one, so a new value type still offers
    // comparisons without a change here.
    switch (type) {
    case ValueType::date:
    case ValueType::dateTime: return dateOperators;
    case ValueType::boolean: return booleanOperators;
    case ValueType::string: return stringOperators;
    default: return otherOperators;
    }
}

} // namespace

std::span<const OperatorEntry> operatorsFor(ValueType type, bool withFormula)
{
    const std::span<const OperatorEntry> all = fullList(type);
    // Cutting one entry off the end is enough because each list ends with `formula`: the boolean
    // list shrinks from four entries to three.
    return withFormula ? all : all.first(all.size() - 1);
}

OperatorValues valuesOf(ConditionOperator test)
{
    switch (test) {
    case anyValue:
    case isTrue:
    case isFalse: return OperatorValues::none;
    case equal:
    case notEqual:
    case less:
    case greater:
    case lessOrEqual:
    case greaterOrEqual: return OperatorValues::single;
    case between:
    case notBetween: return OperatorValues::range;
    // The pattern operators can hold several texts at once, so they share the list controls with
    // one-of.
    case oneOf:
    case notOneOf:
    case like:
    case notLike:
    case startsWith:
    case notStartsWith: return OperatorValues::list;
    case inPeriod:
    case notInPeriod: return OperatorValues::period;
    case formula: return OperatorValues::formula;
    default: return OperatorValues::untouched;
    }
}

} // namespace zentyr::ui
