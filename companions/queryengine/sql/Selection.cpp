#include "companions/queryengine/sql/Selection.h"

#include "companions/queryengine/EngineError.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cmath>

namespace zentyr::qe {
namespace {

bool suits(VARTYPE type, Family family)
{
    switch (type) {
    case VT_NULL: return false;
    case VT_BSTR: return family == Family::text;
    case VT_BOOL: return family == Family::boolean;
    case VT_DATE: return family == Family::moment;
    default: return family == Family::number;
    }
}

/// Nothing if the operand cannot be compared with the column.
std::optional<Bound> boundOf(const Variant& operand, bool included, const Column& column)
{
    Bound bound{.included = included};
    if (operand.isEmpty())
        return bound;
    if (IUnknown* object = variantObject(operand)) {
        bound.field = own<TermSource>(object).term();
        const bool comparable = !bound.field->isSummary() && bound.field->column.family() == column.family();
        return comparable ? std::optional(bound) : std::nullopt;
    }
    if (!suits(operand.type(), column.family()))
        return std::nullopt;

    // A time of day must not be dropped for a date field: no date equals noon.
    const bool keepsTime = column.type == QEValueType::date && operand.date != std::trunc(operand.date);
    bound.value = Value::from(operand, keepsTime ? QEValueType::dateTime : column.type);
    return bound;
}

/// A real that needs all of its digits has lost the last of them on its way through the report's hundredths. Its
/// neighbours must count as equal to it, or a drill-down would miss the very rows that it came from.
void blur(Bound& bound, double outwards)
{
    constexpr std::size_t longestExactText = 14;
    constexpr double tolerance = 1e-14;
    if (!bound.value || bound.value->kind != QECellKind::real ||
        shortestText(bound.value->real).size() <= longestExactText)
        return;
    // Large amounts of money are long but exact.
    double& real = bound.value->real;
    if (const double hundredths = bound.value->cell().hundredths(); hundredths != std::trunc(hundredths))
        real += std::abs(real) * tolerance * (bound.included ? outwards : -outwards);
}

bool holdsIntegers(QEValueType type)
{
    return type <= QEValueType::uint32 || type == QEValueType::int64 || type == QEValueType::uint64;
}

/// An end that a number column can take, so that it selects at least what the report's comparison would.
///
/// A report counts two numbers as equal when they differ only in their last digits (by at most 1e-13 of the one that
/// it reads), so an end that includes its number includes those neighbours too; the margin here is twice that, for the
/// neighbours' side. A negated test is left exact, which keeps more rows, never fewer. A server refuses to compare its
/// integers with a fraction, so for an integer column a fractional end becomes the nearest whole number within it,
/// which selects the same integers.
void fitNumberEnd(Bound& bound, double outwards, const Column& column, bool negated)
{
    constexpr double reportCloseness = 2e-13;
    // The whole numbers nearest to the ends of a 64-bit integer that a double holds exactly.
    constexpr double largestWhole = 9223372036854774784.0;
    if (!bound.value || bound.value->isNull ||
        (bound.value->kind != QECellKind::integer && bound.value->kind != QECellKind::real))
        return;
    Value& value = *bound.value;
    const double given = value.kind == QECellKind::integer ? static_cast<double>(value.integer) : value.real;
    double number = given;
    if (bound.included && !negated)
        number += outwards * std::abs(number) * reportCloseness;

    if (!holdsIntegers(column.type)) {
        if (number != given) {
            value.kind = QECellKind::real;
            value.integer = 0;
            value.real = number;
        }
        return;
    }
    if (value.kind == QECellKind::integer && number == given)
        return;
    const double whole = std::clamp(outwards < 0 ? std::ceil(number) : std::floor(number), -largestWhole, largestWhole);
    bound.included = bound.included || whole != number;
    value.kind = QECellKind::integer;
    value.real = 0;
    value.integer = static_cast<std::int64_t>(whole);
}

bool isNotANumber(const Bound& bound)
{
    return bound.value && !bound.value->isNull && bound.value->kind == QECellKind::real &&
           std::isnan(bound.value->real);
}

void addIntervals(Condition& condition, QEOperator test, const Bound& low, const Bound& high)
{
    const auto strictly = [](Bound bound) {
        bound.included = false;
        return bound;
    };
    auto& intervals = condition.intervals;
    switch (test) {
    case QEOperator::equal:
    case QEOperator::notEqual: intervals.push_back({low, high}); break;
    case QEOperator::less: intervals.push_back({{}, strictly(high)}); break;
    case QEOperator::lessOrEqual: intervals.push_back({{}, high}); break;
    case QEOperator::greater: intervals.push_back({strictly(low), {}}); break;
    case QEOperator::greaterOrEqual: intervals.push_back({low, {}}); break;
    default:
        // Patterns come in pairs, which mostly repeat one pattern or lack their second.
        for (Bound pattern : {low, high}) {
            pattern.included = true;
            if (pattern.exists() && (intervals.empty() || intervals.back().low != pattern))
                intervals.push_back({pattern, pattern});
        }
    }
}

std::pair<Condition::Test, bool> testOf(QEOperator test)
{
    using enum Condition::Test;
    switch (test) {
    case QEOperator::equal:
    case QEOperator::less:
    case QEOperator::lessOrEqual:
    case QEOperator::greater:
    case QEOperator::greaterOrEqual: return {within, false};
    case QEOperator::notEqual: return {within, true};
    case QEOperator::like: return {like, false};
    case QEOperator::notLike: return {like, true};
    case QEOperator::startsWith: return {startsWith, false};
    case QEOperator::notStartsWith: return {startsWith, true};
    case QEOperator::isNull: return {isNull, false};
    case QEOperator::isNotNull: return {isNull, true};
    }
    throw EngineError{E_INVALIDARG, L"A condition has an unknown operator."};
}

} // namespace

Condition Condition::make(Term term, QEOperator test, std::span<const RangeOperand> operands)
{
    const auto [kind, negated] = testOf(test);
    const Condition unusable{term};
    Condition condition{std::move(term), kind, negated};
    const Column& column = condition.term.column;
    if (condition.term.isSummary() || (kind != Test::within && kind != Test::isNull && column.family() != Family::text))
        return unusable;
    if (kind == Test::isNull)
        return condition;

    for (const RangeOperand& operand : operands) {
        const auto low = boundOf(operand.low, operand.includesLow, column);
        const auto high = boundOf(operand.high, operand.includesHigh, column);
        if (!low || !high)
            return unusable;
        addIntervals(condition, test, *low, *high);
    }
    for (Interval& interval : condition.intervals) {
        if (!interval.low.exists() && !interval.high.exists())
            return unusable;
        // A report compares texts without their trailing blanks, the value's as well as the field's.
        for (Bound* bound : {&interval.low, &interval.high}) {
            if (kind == Test::within && bound->value && column.family() == Family::text)
                bound->value->text = trimRight(bound->value->text);
        }
        blur(interval.low, -1);
        blur(interval.high, 1);
        if (column.family() == Family::number) {
            // No server compares with a value that is not a number as a report does, which finds it equal to nothing:
            // the report tests every row itself.
            if (isNotANumber(interval.low) || isNotANumber(interval.high))
                return unusable;
            fitNumberEnd(interval.low, -1, column, negated);
            fitNumberEnd(interval.high, 1, column, negated);
        }
    }
    return condition.intervals.empty() ? unusable : condition;
}

std::vector<Term> Condition::terms() const
{
    std::vector<Term> terms{term};
    for (const Interval& interval : intervals) {
        for (const Bound* bound : {&interval.low, &interval.high}) {
            if (bound->field)
                addOnce(terms, *bound->field);
        }
    }
    return terms;
}

bool Selection::allConditions(const Predicate& predicate) const
{
    if (condition)
        return predicate(*condition);
    return std::ranges::all_of(children, [&](const Selection& child) { return child.allConditions(predicate); });
}

Selection Selection::keeping(const Predicate& predicate) const
{
    if (condition)
        return predicate(*condition) ? *this : Selection{};

    Selection kept{.junction = junction};
    for (const Selection& child : children) {
        Selection keptChild = child.keeping(predicate);
        if (!keptChild.selectsEverything())
            kept.children.push_back(std::move(keptChild));
        else if (junction == QEJunction::any)
            return {};
    }
    return kept.children.size() == 1 ? kept.children.front() : kept;
}

Selection Selection::remainderAfter(const Predicate& predicate) const
{
    if (allConditions(predicate))
        return {};
    if (condition || junction == QEJunction::any)
        return *this;

    Selection remainder;
    for (const Selection& child : children) {
        if (!child.allConditions(predicate))
            remainder.children.push_back(child.remainderAfter(predicate));
    }
    return remainder;
}

std::vector<Term> Selection::terms() const
{
    std::vector<Term> terms;
    allConditions([&](const Condition& each) {
        for (const Term& term : each.terms())
            addOnce(terms, term);
        return true;
    });
    return terms;
}

} // namespace zentyr::qe
