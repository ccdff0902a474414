/*
 * Decides how two formula values relate, working down from arrays and ranges to simple values.
 * compareValues looks at the right operand first: a range is tested through OrderedRange, an array
 * is tried item by item through compareValues again, and other operands of fitting types are
 * compared directly. An empty answer means that the types do not fit, and it is passed up
 * unchanged, so callers must tell it apart from false.
 */
#include "formula/runtime/ValueComparison.h"

#include "support/strings/NumberText.h"

#include <algorithm>
#include <cmath>

namespace zentyr {
namespace {

template <typename Value>
int compare(const Value& a, const Value& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

int compareNumbers(double a, double b)
{
    // Rounding is slow, and can only bring together numbers that are at least this close.
    constexpr double closeRatio = 1e-13;
    // Fifteen digits are at least 1e-14 of a number apart, so 1e-13 leaves a margin. For a = 1000
    // the limit is 1e-10: a difference of 5e-11 is rounded before the comparison, one of 2e-10 is
    // not. For a = 0 the limit is 0 and nothing is rounded.
    if (a != b && std::abs(a - b) <= closeRatio * std::abs(a))
        return compare(roundToSignificant(a), roundToSignificant(b));
    return compare(a, b);
}

// Two different numeric types fit each other because compareSimpleValues reads both through
// scaled().
bool haveOneType(const FLValue& a, const FLValue& b)
{
    return a.type() == b.type() || (a.isNumeric() && b.isNumeric());
}

// A range that lacks an end has no order to be wrong, and equal ends count as ordered.
bool isBackwards(const FLValue& range, Case letterCase)
{
    return hasLowerBound(range.bounds()) && hasUpperBound(range.bounds()) &&
           compareSimpleValues(range.lower(), range.upper(), letterCase) > 0;
}

/// A view of a range with its ends in order.
class OrderedRange
{
public:
    // Keeps pointers into the range instead of copies, so the range must outlive this view and
    // stay unchanged.
    OrderedRange(const FLValue& range, Case letterCase)
        : m_lower(&range.lower()), m_upper(&range.upper()), m_bounds(range.bounds()), m_case(letterCase)
    {
        if (isBackwards(range, letterCase)) {
            std::swap(m_lower, m_upper);
            // Whether an end is included belongs to its value and has to move with it: 10 to 1
            // without the 10 becomes 1 to 10, still without the 10.
            m_bounds = withEndsSwapped(m_bounds);
        }
    }

    // Null lies below every range but the unbounded one, which holds null alone and lies below everything else.

    bool liesAbove(const FLValue& value) const
    {
        if (isUnbounded(m_bounds) || value.isNull())
            return !isUnbounded(m_bounds);
        // A value equal to an excluded lower end is still below the range: 5 is not in a range
        // that starts just after 5.
        return hasLowerBound(m_bounds) && isBeyond(*m_lower, value, !includesLowerBound(m_bounds));
    }

    bool liesBelow(const FLValue& value) const
    {
        if (isUnbounded(m_bounds) || value.isNull())
            return !value.isNull();
        return hasUpperBound(m_bounds) && isBeyond(value, *m_upper, !includesUpperBound(m_bounds));
    }

    bool contains(const FLValue& value) const { return !liesAbove(value) && !liesBelow(value); }

    bool equals(const OrderedRange& other) const
    {
        if (isUnbounded(m_bounds) || isUnbounded(other.m_bounds))
            return isUnbounded(m_bounds) == isUnbounded(other.m_bounds);
        // Ranges with the same ends differ when only one of them includes an end.
        return m_bounds == other.m_bounds &&
               (!hasLowerBound(m_bounds) || compareSimpleValues(*m_lower, *other.m_lower, m_case) == 0) &&
               (!hasUpperBound(m_bounds) || compareSimpleValues(*m_upper, *other.m_upper, m_case) == 0);
    }

    bool startsBefore(const OrderedRange& other) const
    {
        if (isUnbounded(m_bounds) || isUnbounded(other.m_bounds))
            return !isUnbounded(other.m_bounds);
        // A range without a lower bound starts before one that has it; when both lack it, neither
        // starts first.
        if (!hasLowerBound(m_bounds) || !hasLowerBound(other.m_bounds))
            return hasLowerBound(other.m_bounds);
        // At equal starts the range that includes the value begins earlier: from 1 is before from
        // just above 1.
        return isBeyond(*other.m_lower, *m_lower, includesLowerBound(m_bounds) && !includesLowerBound(other.m_bounds));
    }

    bool endsAfter(const OrderedRange& other) const
    {
        if (isUnbounded(m_bounds) || isUnbounded(other.m_bounds))
            return !isUnbounded(m_bounds);
        if (!hasUpperBound(m_bounds) || !hasUpperBound(other.m_bounds))
            return hasUpperBound(other.m_bounds);
        return isBeyond(*m_upper, *other.m_upper, includesUpperBound(m_bounds) && !includesUpperBound(other.m_bounds));
    }

private:
    bool isBeyond(const FLValue& higher, const FLValue& lower, bool answerWhenEqual) const
    {
        const int order = compareSimpleValues(higher, lower, m_case);
        return order == 0 ? answerWhenEqual : order > 0;
    }

    const FLValue* m_lower;
    const FLValue* m_upper;
    RangeBounds m_bounds;
    Case m_case;
};

std::optional<bool> compareWithRange(const FLValue& left, FLOperation test, const FLValue& right, Case letterCase)
{
    // The lower value stands for the type of the whole range, and is read even if the range has no
    // lower bound.
    if (!haveOneType(left.isRange() ? left.lower() : left, right.lower()))
        return std::nullopt;
    const OrderedRange range(right, letterCase);
    if (left.isRange()) {
        const OrderedRange leftRange(left, letterCase);
        return test == FLOperation::less      ? leftRange.startsBefore(range)
               : test == FLOperation::greater ? leftRange.endsAfter(range)
                                              : leftRange.equals(range);
    }
    // The sides turn round here: a value is less than a range when the range lies above it. Tests
    // other than less and greater all ask whether the range contains the value.
    return test == FLOperation::less      ? range.liesAbove(left)
           : test == FLOperation::greater ? range.liesBelow(left)
                                          : range.contains(left);
}

std::optional<bool> compareWithItems(const FLValue& left, FLOperation test, const FLValue& array, Case letterCase)
{
    // A string is in an array when it equals an item, not when it occurs inside one.
    if (test == FLOperation::in && !isRangeArrayType(array.type()))
        test = FLOperation::equal;
    for (const FLValue& item : array.items()) {
        // An empty answer also differs from false, so the first item of an unfitting type ends the
        // search, even if a later one would match. An empty array gives false.
        if (const std::optional<bool> holds = compareValues(left, test, item, letterCase); holds != false)
            return holds;
    }
    return false;
}

} // namespace

int compareSimpleValues(const FLValue& left, const FLValue& right, Case letterCase)
{
    // Only the left type is looked at, so callers must have checked that both types fit.
    switch (left.type()) {
    case FormulaType::boolean: return compare(left.flag(), right.flag());
    case FormulaType::date: return compare(left.day(), right.day());
    case FormulaType::time: return compare(left.seconds(), right.seconds());
    case FormulaType::dateTime: return compare(left.dateTime(), right.dateTime());
    case FormulaType::string: return compareStrings(trimRight(left.text()), trimRight(right.text()), letterCase);
    default: return compareNumbers(left.scaled(), right.scaled());
    }
}

std::optional<bool> compareValues(const FLValue& left, FLOperation test, const FLValue& right, Case letterCase)
{
    if (right.isRange())
        return compareWithRange(left, test, right, letterCase);
    if (right.isArray())
        return compareWithItems(left, test, right, letterCase);
    if (!haveOneType(left, right))
        return std::nullopt;

    const bool areStrings = left.type() == FormulaType::string;
    switch (test) {
    case FLOperation::equal: return compareSimpleValues(left, right, letterCase) == 0;
    case FLOperation::less: return compareSimpleValues(left, right, letterCase) < 0;
    case FLOperation::greater: return compareSimpleValues(left, right, letterCase) > 0;
    // The text tests answer false for other types instead of none, since the two types do agree.
    case FLOperation::like: return areStrings && matchWildcard(left.text(), right.text(), letterCase);
    case FLOperation::startsWith: return areStrings && startsWith(left.text(), right.text(), letterCase);
    // The operands change places: the left text is searched for within the right one.
    case FLOperation::in: return areStrings && findText(right.text(), left.text(), letterCase) != std::wstring::npos;
    default: return false;
    }
}

void orderRange(FLValue& range, Case letterCase)
{
    if (isBackwards(range, letterCase))
        range.swapEnds();
}

} // namespace zentyr
