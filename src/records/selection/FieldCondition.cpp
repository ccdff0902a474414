/*
 * Rewrites, orders and merges tests of a single field. Intersections go through a common shape:
 * `toRangeForm` turns comparisons and lists into pairs of bounds, the range algebra combines the
 * pairs, and `negate` restores a negated test. Unions and negated patterns mostly append to a list
 * instead. In range form the operator no longer says whether an end belongs to the range, so each
 * bound's `inclusive` flag must already agree with the operator. When a merge cannot be expressed,
 * `giveUp` follows the caller's choice.
 */
#include "records/selection/FieldCondition.h"

#include "fields/RDFieldDefinition.h"
#include "records/selection/ValueRanges.h"
#include "support/dates/Dates.h"

#include <algorithm>

namespace zentyr {

namespace {

using enum ConditionOperator;

// Read in both directions by `negate`, so each test may stand in one pair only.
constexpr std::pair<ConditionOperator, ConditionOperator> opposites[] = {
    {equal, notEqual}, {less, greaterOrEqual},  {greater, lessOrEqual},      {between, notBetween},
    {oneOf, notOneOf}, {inRanges, notInRanges}, {inPeriod, notInPeriod},     {isTrue, isFalse},
    {like, notLike},   {likeAny, likeNone},     {startsWith, notStartsWith}, {startsWithAny, startsWithNone},
};

bool isAmong(ConditionOperator test, std::initializer_list<ConditionOperator> tests)
{
    return std::ranges::find(tests, test) != tests.end();
}

/// How few values a positive condition tends to accept: the lower, the fewer.
int breadthOf(ConditionOperator test)
{
    constexpr ConditionOperator narrowestFirst[] = {equal, oneOf, between, inRanges};
    // Patterns are not in the array, so the search ends at its end and gives them 4, behind
    // `equal` (0) to `inRanges` (3). Tests that are not ranked at all get the largest int, which
    // `andWith` takes as "cannot stand for both".
    const auto rank = static_cast<int>(std::ranges::find(narrowestFirst, test) - narrowestFirst);
    const bool isRanked =
        isAmong(test, {equal, oneOf, between, inRanges, like, likeAny, ConditionOperator::startsWith, startsWithAny});
    return isRanked ? rank : std::numeric_limits<int>::max();
}

std::vector<FieldBound> singlesToPairs(const std::vector<FieldBound>& singles)
{
    std::vector<FieldBound> pairs;
    // Each value becomes both ends of its own range: 5, 8 gives 5, 5, 8, 8.
    for (const FieldBound& value : singles)
        pairs.insert(pairs.end(), 2, value);
    return pairs;
}

int compare(const FieldValue& a, const FieldValue& b, const StringComparison& strings)
{
    // Reads both values as the type of the first, so callers must check that the types match
    // before they call.
    return compareTypedValues(a.bytes.get(), b.bytes.get(), a.type,
                              {.condition = exactCondition(a.type), .strings = strings});
}

void moveToNextDay(FieldBound& bound, bool becomesInclusive)
{
    // Days are whole, so "after the 5th" is "from the 6th", and "up to the 5th" is "before the
    // 6th". A bound that already has the wanted flag is left alone, so a second call does not move
    // it again. Parameter and field references have the type string and are skipped.
    if (bound && bound->type == ValueType::date && bound->inclusive != becomesInclusive) {
        bound->bytes.set<DayNumber>(valueAs<DayNumber>(bound->bytes.get()) + 1);
        bound->inclusive = becomesInclusive;
    }
}

} // namespace

// Values

bool FieldValue::isLessThan(const FieldValue& other, const StringComparison& strings) const
{
    // When just one of the two is a field reference, the constant is the lesser. Two references
    // are compared by the names in their bytes.
    if (!referencedField != !other.referencedField)
        return !referencedField;
    return type == other.type && compare(*this, other, strings) < 0;
}

bool FieldValue::isEqual(const FieldValue& other, const StringComparison& strings) const
{
    return type == other.type && referencedField == other.referencedField && compare(*this, other, strings) == 0;
}

FieldBound makeFieldValue(const RDFieldDefinition& field, const void* bytes, bool inclusive)
{
    if (!bytes)
        return std::nullopt;
    return FieldValue{field.getValueType(), ValueBytes(field.getValueType(), bytes), inclusive};
}

FieldBound parseParameterReference(std::wstring_view text)
{
    // "{?}" has three characters and no name, hence the limit.
    if (text.size() <= 3 || !text.starts_with(L"{?") || !text.ends_with(L'}'))
        return std::nullopt;
    // The type stays string whatever the field's type is, so a reference is neither less than nor
    // equal to a number or a date.
    FieldValue value{.isParameterReference = true};
    value.bytes.setText(text);
    return value;
}

FieldBound makeFieldReferenceValue(RDFieldDefinition& field)
{
    if (field.getFieldKind() != FieldKind::database && field.getFieldKind() != FieldKind::sqlExpression)
        return std::nullopt;
    FieldValue value{.referencedField = &field};
    value.bytes.setText(field.getName());
    return value;
}

// Forms

FieldCondition FieldCondition::within(RDFieldDefinition& field, FieldBound lower, FieldBound upper)
{
    // The bound's flag picks the operator, so the two agree from the start.
    if (!lower)
        return {&field, upper->inclusive ? lessOrEqual : less, {upper}};
    if (!upper)
        return {&field, lower->inclusive ? greaterOrEqual : greater, {lower}};
    return {&field, between, {std::move(lower), std::move(upper)}};
}

void FieldCondition::negate()
{
    const auto pair =
        std::ranges::find_if(opposites, [&](auto each) { return each.first == test || each.second == test; });
    // A test without an opposite in the table becomes `formula`.
    test = pair == std::end(opposites) ? formula : pair->first == test ? pair->second : pair->first;
    // The flag has to follow the new operator, because `toRangeForm` reads only the flag: "x < 5"
    // becomes "x >= 5", and 5 now belongs to the range.
    if (isAmong(test, {less, greater, lessOrEqual, greaterOrEqual}) && !values.empty() && values.front())
        values.front()->inclusive = test == lessOrEqual || test == greaterOrEqual;
}

bool FieldCondition::isPositive() const
{
    return !isAmong(test, {notEqual, notBetween, notOneOf, notInRanges, notInPeriod, notLike, likeNone, notStartsWith,
                           startsWithNone, isNotNull});
}

bool FieldCondition::isRangeForm() const
{
    // Depends on the order of the enumerators, from `equal` to `notInRanges`.
    return test >= equal && test <= notInRanges;
}

bool FieldCondition::toRangeForm()
{
    switch (test) {
    case equal:
    case notEqual:
        values = singlesToPairs(values);
        test = test == equal ? between : notBetween;
        break;
    case less:
    case lessOrEqual:
        // The open end goes in front, as even positions hold lower bounds: "x < 5" becomes
        // nothing, 5. Whether 5 itself counts is left to its flag.
        values.insert(values.begin(), std::nullopt);
        test = between;
        break;
    case greater:
    case greaterOrEqual:
        values.emplace_back();
        test = between;
        break;
    case oneOf:
    case notOneOf:
        values = singlesToPairs(values);
        test = test == oneOf ? inRanges : notInRanges;
        break;
    default: break;
    }
    // False for patterns, periods and the like, which have passed through unchanged.
    return isRangeForm();
}

void FieldCondition::orderBounds()
{
    if (!isAmong(test, {between, notBetween, inRanges, notInRanges}) || !field ||
        field->getValueType() == ValueType::time)
        return;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        FieldBound& lower = values[i];
        FieldBound& upper = values[i + 1];
        // Whole bounds are exchanged, flags included. The value of a field reference is not known
        // here, and an open end has no value, so such pairs stay as given.
        if (lower && upper && !lower->referencedField && !upper->referencedField &&
            upper->isLessThan(*lower, strings()))
            std::swap(lower, upper);
    }
}

void FieldCondition::normaliseDates()
{
    if (!toRangeForm())
        return;
    // "= the 5th" arrives as the pair 5th, 5th and leaves as from the 5th, before the 6th.
    for (std::size_t i = 0; i < values.size(); ++i)
        moveToNextDay(values[i], i % 2 == 0);
}

void FieldCondition::sortValues()
{
    if (isAmong(test, {oneOf, notOneOf})) {
        // Empty values come first. The text order is fetched once for the whole sort.
        std::stable_sort(values.begin(), values.end(), [order = strings()](const FieldBound& a, const FieldBound& b) {
            return b && (!a || a->isLessThan(*b, order));
        });
    } else if (isAmong(test, {inRanges, notInRanges, likeAny, likeNone, startsWithAny, startsWithNone})) {
        // Patterns are stored twice, as pairs, so they are sorted by pair like ranges; sorting
        // single values would not keep that shape.
        ValueRanges ranges = pairUp(values);
        RangeAlgebra(strings()).sort(ranges);
        values = flatten(ranges);
    }
}

FieldBound FieldCondition::getBound(std::size_t index) const
{
    if (test == isTrue || test == isFalse) {
        const std::uint16_t flag = test == isTrue;
        return FieldValue{ValueType::boolean, ValueBytes(ValueType::boolean, &flag)};
    }
    // A period's name is no bound, so `inPeriod` and `notInPeriod` give nothing.
    const bool hasValues = isRangeForm() || (test >= like && test <= startsWithNone);
    return hasValues && index < values.size() ? values[index] : std::nullopt;
}

// Merging

bool FieldCondition::andWith(const FieldCondition& other, MergePrecision precision, WhenUnmerged whenUnmerged)
{
    if (!adoptFieldOf(other))
        return false;

    const int narrowest = std::min(breadthOf(test), breadthOf(other.test));
    // Approximate merging needs at least one ranked test; if neither is ranked, the exact rules
    // below apply.
    const bool keepsOne = precision == MergePrecision::approximate && narrowest < breadthOf(anyValue);
    if (keepsOne || test == anyValue) {
        // On equal breadth this condition keeps its own test and values. "1 to 10" and "= 5" gives
        // "= 5", without a check that the two overlap.
        if (test == anyValue || narrowest < breadthOf(test)) {
            test = other.test;
            values = other.values;
        }
    } else if (isAmong(test, {notStartsWith, startsWithNone}) && other.test == notStartsWith) {
        // "Not a and not b" is "none of a, b", so joining the lists is enough.
        append(startsWithNone, other.values);
    } else if (isAmong(test, {notLike, likeNone}) && other.test == notLike) {
        append(likeNone, other.values);
    } else if (!intersectWith(other)) {
        giveUp(whenUnmerged);
        return false;
    }
    return true;
}

bool FieldCondition::intersectWith(const FieldCondition& other)
{
    // Works on copies, so that a failure leaves this condition as it was.
    FieldCondition a = *this;
    FieldCondition b = other;
    // Time ranges may run through midnight, and the value of a field reference is unknown here, so
    // neither suits the range algebra.
    if (!field || field->getValueType() == ValueType::time || hasFieldReference() || other.hasFieldReference() ||
        !a.toRangeForm() || !b.toRangeForm())
        return false;

    // Puts the positive side, if there is one, into `a`. If `a` is still negative afterwards, both
    // are.
    if (!a.isPositive())
        std::swap(a, b);
    const RangeAlgebra algebra(strings());
    ValueRanges ranges = pairUp(a.values);
    const ValueRanges others = pairUp(b.values);
    // Two negatives reject whatever either rejects, so their ranges are pooled and the result is
    // negated at the end. A positive one is cut down to the other's ranges, or has the ranges that
    // the other rejects taken out.
    if (!a.isPositive())
        ranges.insert(ranges.end(), others.begin(), others.end());
    else
        ranges = b.isPositive() ? algebra.intersect(ranges, others) : algebra.subtract(std::move(ranges), others);
    // No operator says "nothing matches", so a contradiction such as "= 5 and = 7" counts as not
    // merged.
    if (ranges.empty())
        return false;

    ranges = algebra.merge(std::move(ranges));
    values = flatten(ranges);
    test = ranges.size() == 1 ? between : inRanges;
    if (!a.isPositive())
        negate();
    return true;
}

bool FieldCondition::orWith(const FieldCondition& other, WhenUnmerged whenUnmerged)
{
    if (!adoptFieldOf(other))
        return false;
    if (uniteWith(other))
        return true;
    giveUp(whenUnmerged);
    // A formula can say anything, and so stands for both.
    return whenUnmerged == WhenUnmerged::becomeFormula;
}

bool FieldCondition::uniteWith(const FieldCondition& other)
{
    const auto isList = [](ConditionOperator each) { return isAmong(each, {equal, oneOf}); };
    const auto isListOrRanges = [](ConditionOperator each) { return isAmong(each, {equal, oneOf, between, inRanges}); };

    // `anyValue` is the state of a default-constructed condition and counts here as blank, to be
    // filled by the first condition joined to it.
    if (test == anyValue) {
        test = other.test;
        values = other.values;
    } else if (isList(test) && isList(other.test)) {
        append(oneOf, other.values);
    } else if (isListOrRanges(test) && isListOrRanges(other.test)) {
        // Must come before the append, which sets `inRanges` and would leave single values
        // unpaired. "= 5 or 10 to 20" gives 5, 5, 10, 20.
        toRangeForm();
        append(inRanges, isList(other.test) ? singlesToPairs(other.values) : other.values);
    } else if (isAmong(test, {like, likeAny}) && other.test == like) {
        append(likeAny, other.values);
    } else if (isAmong(test, {ConditionOperator::startsWith, startsWithAny}) &&
               other.test == ConditionOperator::startsWith) {
        append(startsWithAny, other.values);
    } else {
        return uniteComparisons(other);
    }
    return true;
}

/// "x < a or x > b" is "x is not between a and b".
bool FieldCondition::uniteComparisons(const FieldCondition& other)
{
    const bool isBelow = isAmong(test, {less, lessOrEqual});
    const FieldCondition& below = isBelow ? *this : other;
    const FieldCondition& above = isBelow ? other : *this;
    if (!isAmong(below.test, {less, lessOrEqual}) || !isAmong(above.test, {greater, greaterOrEqual}) ||
        !below.getBound(0) || !above.getBound(0) || hasFieldReference() || other.hasFieldReference())
        return false;

    // Copies, because one of the two conditions is this one, and its values are replaced below.
    FieldValue low = *below.values.front();
    FieldValue high = *above.values.front();
    const bool mayMeet = test == less || test == greater;
    // "x < 10 or x > 5" leaves no gap between the two, so there is no range to negate.
    if (!low.isLessThan(high, strings()) && !(mayMeet && low.isEqual(high, strings())))
        return false;
    // The flags now describe the rejected gap, so they are the reverse of the operators: "x < 5"
    // rejects 5, and 5 belongs to the gap. They must be set before `test` changes, as `below` or
    // `above` is this condition.
    low.inclusive = below.test == less;
    high.inclusive = above.test == greater;
    test = notBetween;
    values = {std::move(low), std::move(high)};
    return true;
}

bool FieldCondition::adoptFieldOf(const FieldCondition& other)
{
    // A condition without a field takes the other's, and another without a field fits any.
    if (!field)
        field = other.field;
    return !other.field || other.field == field;
}

void FieldCondition::append(ConditionOperator newTest, const std::vector<FieldBound>& more)
{
    test = newTest;
    // Neither sorts nor removes duplicates. `more` must not be this condition's own list, as a
    // vector cannot insert a range of itself.
    values.insert(values.end(), more.begin(), more.end());
}

void FieldCondition::giveUp(WhenUnmerged whenUnmerged)
{
    // With `keep` nothing changes, and the caller can hold both conditions separately, as the
    // selection filter does.
    if (whenUnmerged == WhenUnmerged::becomeFormula) {
        test = formula;
        values.clear();
    }
}

bool FieldCondition::hasFieldReference() const
{
    return std::ranges::any_of(values, [](const FieldBound& value) { return value && value->referencedField; });
}

StringComparison FieldCondition::strings() const
{
    return field ? field->getStringComparison() : StringComparison{};
}

} // namespace zentyr
