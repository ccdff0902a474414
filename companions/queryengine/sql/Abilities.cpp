/*
 * Decides, for each part of a query, whether a server's own result would equal the one a report
 * expects. Most answers rest on two tests of a column: whether the server orders its values alike,
 * and the stricter one of whether it also holds the same values equal. The embedded database
 * passes for conditions, sorts, groups and summaries outright, while its joins still go by the
 * dialect's flags. A false answer is no failure but leaves the work to a later step.
 */
#include "companions/queryengine/sql/Abilities.h"

namespace zentyr::qe {
namespace {

bool isEmbedded(const Dialect& dialect)
{
    return dialect.kind == Dialect::Kind::embedded;
}

bool isPostgres(const Dialect& dialect)
{
    return dialect.kind == Dialect::Kind::postgres;
}

/// Never for texts: no server's collation is the user's locale.
bool ordersAlike(const Dialect& dialect, const Column& column)
{
    switch (column.family()) {
    case Family::number: return column.serverCompares;
    case Family::moment: return column.serverCompares && dialect.comparesMoments;
    case Family::boolean: return isPostgres(dialect);
    default: return false;
    }
}

/// A server may hold fractions of a second, and so tell apart values that are equal to a report.
bool equatesAlike(const Dialect& dialect, const Column& column)
{
    return ordersAlike(dialect, column) && column.type != QEValueType::time && column.type != QEValueType::dateTime;
}

bool isPlainAscii(const Interval& interval)
{
    // Only a single constant qualifies, made wholly of characters from space to tilde. An empty
    // text passes, since all_of holds for it.
    return interval.isPoint() && interval.low.value &&
           std::ranges::all_of(interval.low.value->text, [](wchar_t each) { return each >= L' ' && each <= L'~'; });
}

} // namespace

bool canJoin(const Dialect& dialect, const Join& join)
{
    const auto isEquality = [](const JoinCondition& each) { return each.comparison == QELinkComparison::equal; };
    switch (join.kind) {
    case QEJoin::leftOuter: return dialect.hasLeftJoin;
    case QEJoin::rightOuter: return dialect.hasRightJoin;
    case QEJoin::fullOuter:
        // PostgreSQL runs a full join only on conditions that it can merge or hash, so at least
        // one equality has to be among them.
        return dialect.hasFullJoin && (!isPostgres(dialect) || std::ranges::any_of(join.conditions, isEquality));
    default: return true;
    }
}

bool canTest(const Dialect& dialect, const Condition& condition)
{
    if (isEmbedded(dialect) || condition.test == Condition::Test::isNull)
        return true;
    const std::vector<Term> terms = condition.terms();
    // Where one field stands against constants, the same order is enough. Between fields a
    // fraction of a second could decide, so the stricter test below applies.
    if (terms.size() == 1 && std::ranges::none_of(condition.intervals, [](const Interval& each) {
            return each.low.field || each.high.field;
        }))
        return ordersAlike(dialect, condition.term.column);
    return std::ranges::all_of(terms, [&](const Term& term) { return equatesAlike(dialect, term.column); });
}

bool canNarrow(const Dialect& dialect, const Condition& condition)
{
    const Column& column = condition.term.column;
    // A looser test that lets extra rows through would, when negated, drop rows that pass, so
    // negated conditions cannot be narrowed this way.
    return canTest(dialect, condition) ||
           (isPostgres(dialect) && column.family() == Family::text && column.serverCompares && !condition.negated &&
            condition.test != Condition::Test::like && std::ranges::all_of(condition.intervals, isPlainAscii));
}

bool canSort(const Dialect& dialect, std::span<const SortKey> keys)
{
    if (isEmbedded(dialect) || keys.empty())
        return true;
    // A later key counts only among rows that tie on the earlier ones, so each key but the last
    // must also be equated alike. Given 10:00:00.2 and 10:00:00.7, which are equal to a report, a
    // server would not get as far as the second key.
    return (isPostgres(dialect) || dialect.sortsNullsFirst) && ordersAlike(dialect, keys.back().term.column) &&
           std::all_of(keys.begin(), keys.end() - 1,
                       [&](const SortKey& key) { return equatesAlike(dialect, key.term.column); });
}

bool canGroup(const Dialect& dialect, const Term& term)
{
    return isEmbedded(dialect) || equatesAlike(dialect, term.column);
}

bool canGroupFinely(const Dialect& dialect, const Term& term)
{
    // PostgreSQL's texts are equal only when their characters are.
    const bool isPlainText = term.column.family() == Family::text && term.column.serverCompares;
    // Finer groups can be merged afterwards: two times that differ by a fraction of a second make
    // two groups here and one in the report.
    return ordersAlike(dialect, term.column) || (isPostgres(dialect) && isPlainText);
}

bool canSummarize(const Dialect& dialect, const Term& summary)
{
    if (isEmbedded(dialect))
        return true;
    const Column& column = summary.base().column;
    // Partial results must be mergeable. An average would not be: the averages 2 of {1, 2, 3} and
    // 9 of {9} give 5.5 together, not 3.75.
    switch (summary.operation) {
    case QESummaryOperation::count: return !column.isLong();
    case QESummaryOperation::sum: return ordersAlike(dialect, column);
    case QESummaryOperation::minimum:
    // PostgreSQL has no MIN or MAX for booleans.
    case QESummaryOperation::maximum: return ordersAlike(dialect, column) && column.family() != Family::boolean;
    default: return false;
    }
}

} // namespace zentyr::qe
