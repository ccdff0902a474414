// Selection is a tree of conditions. The twelve operators come down to four tests and a negation.
#pragma once

#include "companions/queryengine/sql/Term.h"
#include "interfaces/QueryEngineQuery.h"

#include <functional>
#include <optional>

namespace zentyr::qe {

/// An end of an interval: a value, another field, or nothing at all.
struct Bound
{
    std::optional<Value> value = {};
    std::optional<Term> field = {};
    bool included = true;

    bool exists() const { return value || field; }
    bool operator==(const Bound&) const = default;
};

struct Interval
{
    Bound low;
    Bound high;

    bool isPoint() const { return low.exists() && low.included && low == high; }
};

/// An operand as the caller gave it. A plain value is a range from itself to itself.
struct RangeOperand
{
    Variant low;
    Variant high;
    bool includesLow = true;
    bool includesHigh = true;
};

struct Condition
{
    enum class Test { within, like, startsWith, isNull, unusable };

    Term term;
    Test test = Test::unusable;
    bool negated = false;

    /// Any one will do. Patterns and prefixes are points.
    std::vector<Interval> intervals = {};

    static Condition make(Term term, QEOperator test, std::span<const RangeOperand> operands);

    /// The tested field first, then those it is compared with.
    std::vector<Term> terms() const;
};

/// A condition, or a junction of selections. As it is first made, it selects everything.
struct Selection
{
    using Predicate = std::function<bool(const Condition&)>;

    std::optional<Condition> condition = {};
    QEJunction junction = QEJunction::all;
    std::vector<Selection> children = {};

    bool selectsEverything() const { return !condition && children.empty(); }

    bool allConditions(const Predicate& predicate) const;

    /// This selection with the other conditions counted as true. It selects at least the same rows.
    Selection keeping(const Predicate& predicate) const;

    /// What is left to check of the rows that `keeping` selects.
    Selection remainderAfter(const Predicate& predicate) const;

    std::vector<Term> terms() const;
};

} // namespace zentyr::qe
