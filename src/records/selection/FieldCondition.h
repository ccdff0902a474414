// One test of one field against constants: what the record engine can hand to a server or look up in an index, and what
// the select expert shows. A plain value; the field is not owned.
#pragma once

#include "fields/values/TypedValue.h"
#include "fields/values/ValueBytes.h"

#include <optional>
#include <string_view>
#include <vector>

namespace zentyr {

class RDFieldDefinition;

/// One value of a list, or one bound of a range.
struct FieldValue
{
    ValueType type = ValueType::string;
    ValueBytes bytes;
    bool inclusive = true;
    /// The bytes are the text "{?name}", which formula text takes without quotes.
    bool isParameterReference = false;
    /// Set when the value is that of another field. The bytes are then its name.
    RDFieldDefinition* referencedField = nullptr;

    /// Constants come before field references. Values of different types are neither less nor equal.
    bool isLessThan(const FieldValue& other, const StringComparison& strings = {}) const;
    bool isEqual(const FieldValue& other, const StringComparison& strings = {}) const;
};

/// Nothing for an open end of a range.
using FieldBound = std::optional<FieldValue>;

/// Nothing for the null value.
FieldBound makeFieldValue(const RDFieldDefinition& field, const void* bytes, bool inclusive = true);
/// Nothing unless the text has the form "{?name}".
FieldBound parseParameterReference(std::wstring_view text);
/// Nothing unless the field is a database field or an SQL expression.
FieldBound makeFieldReferenceValue(RDFieldDefinition& field);

enum class ConditionOperator : std::int32_t {
    anyValue = 0,

    // One value
    equal = 1,
    notEqual = 2,
    less = 3,
    greater = 4,
    lessOrEqual = 5,
    greaterOrEqual = 6,

    between = 7, ///< One pair of bounds.
    notBetween = 8,
    oneOf = 9, ///< Single values.
    notOneOf = 10,
    inRanges = 11, ///< Pairs of bounds.
    notInRanges = 12,
    inPeriod = 13, ///< The period's name.
    notInPeriod = 14,
    isTrue = 15,
    isFalse = 16,

    // A pattern or a prefix. The recognizer gives each twice, as a pair.
    like = 17,
    notLike = 18,
    likeAny = 19,
    likeNone = 20,
    startsWith = 21,
    notStartsWith = 22,
    startsWithAny = 23,
    startsWithNone = 24,

    formula = 25, ///< Something that a condition cannot say.
    isNull = 26,
    isNotNull = 27,
};

/// What becomes of a condition that cannot be merged with another.
enum class WhenUnmerged { becomeFormula, keep };

enum class MergePrecision {
    exact,
    approximate, ///< The narrower of two positive conditions stands for both.
};

class FieldCondition
{
public:
    FieldCondition() = default;
    FieldCondition(RDFieldDefinition* field, ConditionOperator test, std::vector<FieldBound> values = {})
        : field(field), test(test), values(std::move(values))
    {}

    /// A range, or with one bound a comparison. At least one must be given.
    static FieldCondition within(RDFieldDefinition& field, FieldBound lower, FieldBound upper);

    void negate();
    bool isPositive() const;

    /// Whether the condition is one of ranges or can be written as one.
    bool isRangeForm() const;
    /// Rewrites it as `between`, `inRanges` or their negations, if it can be.
    bool toRangeForm();
    /// Lets reversed bounds change places, except for times, whose ranges may run through midnight.
    void orderBounds();
    /// Gives it range form, with dates from an included first day to an excluded last.
    void normaliseDates();
    void sortValues();

    /// Each gives whether this condition now stands for both. Conditions on different fields are left alone.
    bool andWith(const FieldCondition& other, MergePrecision precision, WhenUnmerged whenUnmerged);
    bool orWith(const FieldCondition& other, WhenUnmerged whenUnmerged);

    /// The value at an index; for `isTrue` and `isFalse` that Boolean. Nothing for an open bound, and for the operators
    /// that compare with no value.
    FieldBound getBound(std::size_t index) const;

    RDFieldDefinition* field = nullptr;
    ConditionOperator test = ConditionOperator::anyValue;
    std::vector<FieldBound> values;

private:
    bool adoptFieldOf(const FieldCondition& other);
    bool intersectWith(const FieldCondition& other);
    bool uniteWith(const FieldCondition& other);
    bool uniteComparisons(const FieldCondition& other);
    void append(ConditionOperator newTest, const std::vector<FieldBound>& more);
    void giveUp(WhenUnmerged whenUnmerged);
    bool hasFieldReference() const;
    StringComparison strings() const;
};

} // namespace zentyr
