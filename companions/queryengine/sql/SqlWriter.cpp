/*
 * Turns a Select into the text of one statement and its bound values, written from left to right
 * into m_sql, which write() starts afresh and moves into the request. The clause writers ask for a
 * term in the form they need: reference gives it as stored, normalised and comparable make it
 * compare as in a report, and sortable makes it fit for ordering and grouping. The embedded
 * dialect gets this through report_ functions and collations, other dialects mostly through the
 * bare column. When staged tables are given, tables and terms are found by their position among
 * them instead of by alias and name.
 */
#include "companions/queryengine/sql/SqlWriter.h"

#include "companions/queryengine/Moments.h"
#include "companions/queryengine/objects/Table.h"
#include "companions/queryengine/sql/Plan.h"

namespace zentyr::qe {
namespace {

/// Gives nothing the first time, and its text from then on.
class Separator
{
public:
    // With ", " and " ORDER BY " the first call gives " ORDER BY " and later ones ", ", so a
    // clause without items leaves no keyword behind. Call it exactly once for an item. It holds
    // views, so the texts must outlive it.
    explicit Separator(std::wstring_view text, std::wstring_view first = {}) : m_text(text), m_next(first) {}
    std::wstring_view operator()() { return std::exchange(m_next, m_text); }

private:
    std::wstring_view m_text;
    std::wstring_view m_next;
};

std::wstring call(std::wstring_view function, std::wstring_view argument)
{
    // An empty function name gives plain brackets, which several callers use to keep the user's
    // SQL together.
    return std::wstring(function) + L'(' + std::wstring(argument) + L')';
}

/// The user's SQL, ended so that a comment at its end cannot swallow what follows. Some servers open a line comment
/// with "#" as well.
std::wstring terminated(const std::wstring& sql)
{
    // After "a = 1 -- note" the line break keeps a closing bracket out of the comment. A "--"
    // inside a string is matched as well, which costs no more than a line break.
    return sql.find(L"--") == sql.npos && sql.find(L'#') == sql.npos ? sql : sql + L'\n';
}

std::wstring_view keywordOf(QEJoin kind)
{
    switch (kind) {
    case QEJoin::leftOuter: return L" LEFT OUTER JOIN ";
    case QEJoin::rightOuter: return L" RIGHT OUTER JOIN ";
    case QEJoin::fullOuter: return L" FULL OUTER JOIN ";
    default: return L" INNER JOIN ";
    }
}

std::wstring_view symbolOf(QELinkComparison comparison)
{
    switch (comparison) {
    case QELinkComparison::notEqual: return L" <> ";
    case QELinkComparison::less: return L" < ";
    case QELinkComparison::lessOrEqual: return L" <= ";
    case QELinkComparison::greater: return L" > ";
    case QELinkComparison::greaterOrEqual: return L" >= ";
    default: return L" = ";
    }
}

std::wstring_view normaliserOf(const Column& column)
{
    switch (column.family()) {
    case Family::number: return L"report_number";
    case Family::boolean: return L"report_boolean";
    case Family::text: return L"report_text";
    // With no function, call() only puts the column in brackets.
    case Family::bytes: return L"";
    case Family::moment: break;
    }
    if (column.type == QEValueType::dateTime)
        return L"report_datetime";
    return column.type == QEValueType::date ? L"report_date" : L"report_time";
}

/// The same moment in the other type, so that a date and a date-time at midnight compare equal.
Term asDateTime(Term term)
{
    // Terms are equal by name, expression and tables, not by type, so stagedReference still finds
    // the term after this change.
    term.column.type = QEValueType::dateTime;
    return term;
}

/// A condition that compares dates with date-time fields, as one that compares only date-times.
Condition withAlikeMoments(Condition condition)
{
    const std::vector<Term> terms = condition.terms();
    const auto hasType = [&](QEValueType type) {
        return std::ranges::any_of(terms, [&](const Term& each) { return each.column.type == type; });
    };
    // Both types must occur. A date field compared only with dates keeps its own type and
    // function.
    if (!hasType(QEValueType::date) || !hasType(QEValueType::dateTime))
        return condition;

    // The new type makes normaliserOf choose report_datetime for each field; the values below
    // change their kind to match. All this happens on a copy, so the caller's condition stays as
    // it was.
    condition.term = asDateTime(condition.term);
    for (Interval& interval : condition.intervals) {
        for (Bound* bound : {&interval.low, &interval.high}) {
            if (bound->field)
                bound->field = asDateTime(*bound->field);
            if (bound->value)
                bound->value->kind = QECellKind::dateTime;
        }
    }
    return condition;
}

bool hasSeconds(const Column& column)
{
    return column.type == QEValueType::time || column.type == QEValueType::dateTime;
}

/// A report sees whole seconds where a server may hold fractions, so "up to 10:00:00" is "before 10:00:01".
Interval coveringFractions(Interval interval)
{
    const auto advance = [](Bound& bound) {
        Value& value = *bound.value;
        // Moving the bound by a second turns its inclusion round: "> 10:00:00" becomes ">=
        // 10:00:01", and "<= 10:00:00" becomes "< 10:00:01".
        bound.included = !bound.included;
        if (++value.second < secondsPerDay)
            return true;
        // Past the last second a date-time goes on to the next day at second 0. A time has no next
        // day, and the false result tells the caller so.
        value.second = 0;
        ++value.day;
        return value.kind != QECellKind::time;
    };
    // No time follows the day's last second: nothing is after it, and everything is up to it.
    const Bound midnight{.value = Value{.kind = QECellKind::time, .isNull = false}};
    if (interval.low.value && !interval.low.included && !advance(interval.low))
        return {{}, {.value = midnight.value, .included = false}};
    // The high bound is dropped, as it excludes nothing. If there is no low bound either, midnight
    // takes its place, because writeInterval writes nothing for an interval without bounds.
    if (interval.high.value && interval.high.included && !advance(interval.high))
        return {interval.low.exists() ? interval.low : midnight, {}};
    return interval;
}

} // namespace

// The dialect, the query and the staged tables are referred to, not copied, so they must outlive
// the writer.
SqlWriter::SqlWriter(const Dialect& dialect, const QueryDefinition& query, std::span<const StagedTable> staged)
    : m_dialect(dialect), m_query(query), m_staged(staged)
{}

Request SqlWriter::write(const Select& select)
{
    Request request;
    // SQLite groups by sorting every row, where DISTINCT looks each row up among the few different ones found so far.
    const bool listsGroups = listsItsGroupsAlone(select);
    m_sql = Statement(select.distinct || listsGroups ? L"SELECT DISTINCT " : L"SELECT ");
    for (Separator comma(L", "); const Term& term : select.columns) {
        // Outside the embedded dialect sortable gives the same text as comparable, so a grouped
        // column is selected by the very expression that it is grouped by, as servers demand. In
        // the embedded dialect the collation that comparable adds to a text is also the one
        // DISTINCT compares by.
        m_sql << comma() << (contains(select.groups, term) ? comparable(term) : reference(term));
        request.columns.push_back(term.column);
    }

    m_sql << L" FROM ";
    // An edited FROM replaces all the joins. Otherwise there must be at least one join, and of the
    // first only the table is used, not its kind or conditions.
    if (select.clauses.from.empty()) {
        writeTable(select.joins.front().table);
        for (const Join& join : std::span(select.joins).subspan(1))
            writeJoin(join);
    } else {
        m_sql << terminated(select.clauses.from);
    }

    Separator conjunction(L" AND ", L" WHERE ");
    // The brackets keep an OR in the user's text from mixing with the AND that may follow: "a = 1
    // OR b = 2" becomes "(a = 1 OR b = 2) AND ...".
    if (!select.clauses.where.empty())
        m_sql << conjunction() << call(L"", terminated(select.clauses.where));
    if (!select.where.selectsEverything()) {
        m_sql << conjunction();
        writeSelection(select.where);
    }

    // A text's sort key groups as its collation does, compared byte by byte where the collation converts and looks
    // up both texts at every step of the sort.
    if (!listsGroups)
        for (Separator comma(L", ", L" GROUP BY "); const Term& term : select.groups)
            m_sql << comma() << sortable(term);
    writeSorts(select);

    request.statement = std::move(m_sql);
    request.summarizes = !select.groups.empty() || std::ranges::any_of(select.columns, &Term::isSummary);
    return request;
}

bool SqlWriter::listsItsGroupsAlone(const Select& select) const
{
    // Rows that are distinct in the columns that compare as a report does are its groups.
    const auto isGroup = [&](const Term& term) { return contains(select.groups, term); };
    const auto isColumn = [&](const Term& term) { return contains(select.columns, term); };
    // Columns and groups must cover each other. With groups Region and City but only Region as a
    // column, GROUP BY gives a region once for each of its cities, while DISTINCT would give it
    // once. Sorts must use groups too, and an edited ORDER BY, whose text is not compared with the
    // groups, rules the short form out.
    return isEmbedded() && !select.groups.empty() && select.clauses.orderBy.empty() &&
           std::ranges::all_of(select.columns, isGroup) && std::ranges::all_of(select.groups, isColumn) &&
           std::ranges::all_of(select.sorts, [&](const SortKey& key) { return isGroup(key.term); });
}

void SqlWriter::writeTable(IQETable* table)
{
    if (!m_staged.empty()) {
        // The table must be among the staged ones, as its position makes its name. No alias is
        // written, because stagedReference puts this same name before its columns.
        m_sql << stagedTableName(std::ranges::find(m_staged, table, &StagedTable::standsFor) - m_staged.begin());
        return;
    }
    const Table& source = own<Table>(table);
    if (table->kind() == QETableKind::command)
        m_sql << L"(" << source.ownStatement(m_dialect, &m_query.parameterValues) << L")";
    else
        m_sql << source.location().quoted(m_dialect);
    // A command, written as a subquery in brackets, and a plain table both get the alias that
    // reference() puts before a column's name.
    m_sql << L" " << m_dialect.quoted(table->alias());
}

void SqlWriter::writeJoin(const Join& join)
{
    // Without conditions the kind of the join has no effect.
    m_sql << (join.conditions.empty() ? L" CROSS JOIN " : keywordOf(join.kind));
    writeTable(join.table);
    for (Separator conjunction(L" AND ", L" ON "); const auto& [from, comparison, to] : join.conditions) {
        // Links compare as the database does, which lets it use its indexes.
        const bool mixesMoments = isEmbedded() && from.column.family() == Family::moment &&
                                  to.column.family() == Family::moment && from.column.type != to.column.type;
        // In the embedded dialect a date linked with a date-time goes through report_datetime on
        // both sides; other links use the terms as stored.
        m_sql << conjunction() << (mixesMoments ? comparable(asDateTime(from)) : reference(from))
              << symbolOf(comparison) << (mixesMoments ? comparable(asDateTime(to)) : reference(to));
    }
}

void SqlWriter::writeSorts(const Select& select)
{
    Separator comma(L", ", L" ORDER BY ");
    for (const auto& [term, direction] : select.sorts) {
        const bool descending = direction == QESortDirection::descending;
        m_sql << comma() << sortable(term) << (descending ? L" DESC" : L"");
        // PostgreSQL ranks nulls above all values by default. These words make them the lowest
        // instead, first when ascending and last when descending, as SQLite has them.
        if (m_dialect.kind == Dialect::Kind::postgres)
            m_sql << (descending ? L" NULLS LAST" : L" NULLS FIRST");
    }
    // The edited text follows the sorts, or opens the clause itself if there are none, since the
    // separator then still holds " ORDER BY ".
    if (!select.clauses.orderBy.empty())
        m_sql << comma() << select.clauses.orderBy;
}

void SqlWriter::writeSelection(const Selection& selection)
{
    if (selection.condition)
        return writeCondition(*selection.condition);

    // Every group is bracketed, so an OR nested in an AND stays whole: "(a AND (b OR c))".
    m_sql << L"(";
    for (Separator junction(selection.junction == QEJunction::all ? L" AND " : L" OR ");
         const Selection& child : selection.children) {
        m_sql << junction();
        writeSelection(child);
    }
    m_sql << L")";
}

void SqlWriter::writeCondition(const Condition& condition)
{
    const Term& term = condition.term;
    // This bracket is closed only after the null tests at the end, which must stand beside the
    // condition and outside its NOT.
    m_sql << (m_query.nullsReadAsDefaults ? L"(" : L"");
    if (condition.test == Condition::Test::isNull) {
        m_sql << comparable(term) << (condition.negated ? L" IS NOT NULL" : L" IS NULL");
    } else {
        m_sql << (condition.negated ? L"NOT (" : L"(");
        if (m_dialect.kind == Dialect::Kind::postgres && term.column.family() == Family::text)
            writePostgresTextFilter(condition);
        else if (condition.test == Condition::Test::within)
            writeIntervals(withAlikeMoments(condition));
        else
            writePatterns(condition);
        m_sql << L")";
    }

    // A comparison with NULL is unknown in SQL, also under NOT, and WHERE drops such a row. Here a
    // NULL in any term of the condition lets the row through: "((x > 5) OR x IS NULL)".
    if (m_query.nullsReadAsDefaults) {
        for (const Term& each : condition.terms())
            m_sql << L" OR " << comparable(each) << L" IS NULL";
        m_sql << L")";
    }
}

void SqlWriter::writeIntervals(const Condition& condition)
{
    const Term& term = condition.term;
    const std::vector<Interval>& intervals = condition.intervals;
    std::vector<Value> points;
    std::vector<Interval> ranges;
    for (const Interval& given : intervals) {
        // A single moment turns into a range here: 10:00:00 becomes "from 10:00:00 to before
        // 10:00:01" and so stays out of the IN list.
        Interval interval = !isEmbedded() && hasSeconds(term.column) ? coveringFractions(given) : given;
        // Only points given as values can go into the list. A point that is a field, or the only
        // interval there is, is left to writeInterval, which writes it with "=".
        if (interval.isPoint() && interval.low.value && intervals.size() > 1)
            points.push_back(*interval.low.value);
        else
            ranges.push_back(std::move(interval));
    }

    // A stray text in a numeric column sorts above all numbers, so where they are bounded above, the bare column
    // gives the same answer, and SQLite can use its index.
    const bool isBare =
        term.column.family() == Family::number && term.column.serverCompares && !condition.negated &&
        std::ranges::all_of(intervals, [](const Interval& each) { return each.high.value.has_value(); });
    // Negation would turn the effect of a stray text round: it fails "x <= 5" and so would pass
    // "NOT (x <= 5)". Such conditions therefore keep the comparable form.
    const std::wstring subject = isBare ? reference(term) : comparable(term);

    Separator alternative(L" OR ");
    if (!points.empty()) {
        m_sql << alternative() << subject << L" IN (";
        for (Separator comma(L", "); const Value& point : points)
            (m_sql << comma()).bind(point);
        m_sql << L")";
    }
    // The values 5 and 7 and the range 10 to 20 give "x IN (5, 7) OR x >= 10 AND x <= 20", with
    // each number bound. AND binds tighter than OR, so a range needs no brackets, and
    // writeCondition brackets the whole.
    for (const Interval& range : ranges) {
        m_sql << alternative();
        writeInterval(subject, range);
    }
}

void SqlWriter::writeInterval(const std::wstring& subject, const Interval& interval)
{
    // Both ends of a point are the same, so the low one is enough.
    if (interval.isPoint()) {
        m_sql << subject << L" = ";
        return writeBound(interval.low);
    }
    Separator conjunction(L" AND ");
    if (interval.low.exists()) {
        m_sql << conjunction() << subject << (interval.low.included ? L" >= " : L" > ");
        writeBound(interval.low);
    }
    if (interval.high.exists()) {
        m_sql << conjunction() << subject << (interval.high.included ? L" <= " : L" < ");
        writeBound(interval.high);
    }
}

void SqlWriter::writePatterns(const Condition& condition)
{
    const std::wstring_view function =
        condition.test == Condition::Test::like ? L"report_like(" : L"report_starts_with(";
    for (Separator alternative(L" OR "); const Interval& pattern : condition.intervals) {
        // The function gets the term as stored, and the case rule as its last argument instead of
        // through a collation: "report_like(column, pattern, 1)" ignores case.
        m_sql << alternative() << function << reference(condition.term) << L", ";
        writeBound(pattern.low);
        m_sql << (m_query.ignoreCase ? L", 1)" : L", 0)");
    }
}

/// Among printable ASCII texts, equality needs no knowledge of the user's locale. All other texts are let through, for
/// the engine to judge.
void SqlWriter::writePostgresTextFilter(const Condition& condition)
{
    const std::wstring subject = call(L"rtrim", comparable(condition.term)) + L" COLLATE \"C\"";
    const std::wstring_view fold = m_query.ignoreCase ? L"upper(" : L"(";
    for (const Interval& interval : condition.intervals) {
        // Only the low bound of each interval is read, and it must hold a value, not a field.
        const Value& value = *interval.low.value;
        const bool isPrefix = condition.test == Condition::Test::startsWith;
        // For the prefix "Nor" the left 3 characters of the column are compared with the value;
        // otherwise the whole text is. The fold is applied to both sides alike.
        m_sql << fold << (isPrefix ? call(L"left", subject + L", " + std::to_wstring(value.text.size())) : subject);
        (m_sql << L") = " << fold << L"CAST(").bind(value) << L" AS text) COLLATE \"C\") OR ";
    }
    // Completes the OR that each comparison above leaves open. The pattern matches texts made up
    // only of characters from space to "~", so the test holds for a text with any other character.
    m_sql << subject << L" !~ '^[ -~]*$'";
}

void SqlWriter::writeBound(const Bound& bound)
{
    // A field goes through comparable like the subject, so that both sides are in the same form.
    // Without a field there must be a value.
    if (bound.field)
        m_sql << comparable(*bound.field);
    else
        m_sql.bind(*bound.value);
}

std::wstring SqlWriter::reference(const Term& term) const
{
    // The order of these tests matters. A summary looks for its own staged column first, and in
    // staged tables even an expression is just a column. A term that was not staged makes value()
    // throw.
    if (term.isSummary())
        return summary(term);
    if (!m_staged.empty())
        return stagedReference(term).value();
    if (!term.expression.empty())
        return call(L"", terminated(term.expression));
    return m_dialect.quoted(term.tables.front()->alias()) + L'.' + m_dialect.quoted(term.column.name);
}

std::optional<std::wstring> SqlWriter::stagedReference(const Term& term) const
{
    for (std::size_t index = 0; index < m_staged.size(); ++index) {
        const auto& terms = m_staged[index].terms;
        // The second term of the first staged table is named by the positions 0 and 1. If several
        // tables hold the term, the first one serves.
        if (const auto found = std::ranges::find(terms, term); found != terms.end())
            return stagedTableName(index) + L'.' + stagedColumnName(found - terms.begin());
    }
    return std::nullopt;
}

std::wstring SqlWriter::normalised(const Term& term) const
{
    return isEmbedded() && !term.isSummary() ? call(normaliserOf(term.column), reference(term)) : reference(term);
}

std::wstring SqlWriter::comparable(const Term& term) const
{
    // PostgreSQL's driver calls enumerations, JSON and the like "text" too.
    if (m_dialect.kind == Dialect::Kind::postgres && term.column.family() == Family::text)
        return call(L"CAST", reference(term) + L" AS text");
    if (!isEmbedded() || term.isSummary() || term.column.family() != Family::text)
        return normalised(term);
    return normalised(term) + (m_query.ignoreCase ? L" COLLATE report_nocase" : L" COLLATE report");
}

std::wstring SqlWriter::sortable(const Term& term) const
{
    if (!isEmbedded() || term.isSummary() || term.column.family() != Family::text)
        return comparable(term);
    // The key is made from the normalised text, without a collation, because the function that
    // makes it already follows the query's case rule.
    return textKey(normalised(term));
}

std::wstring SqlWriter::textKey(const std::wstring& text) const
{
    return call(m_query.ignoreCase ? L"report_sort_key_nocase" : L"report_sort_key", text);
}

std::wstring SqlWriter::summary(const Term& term) const
{
    using enum QESummaryOperation;

    // Where the server has summarised finer groups, its summaries are summarised again.
    const std::optional<std::wstring> partial = stagedReference(term);
    // The argument is either the staged column that holds partial results of this very summary, or
    // the underlying term in its comparable form.
    const std::wstring argument = partial ? *partial : comparable(term.base());
    switch (term.operation) {
    case sum:
        return isEmbedded() ? call(L"report_sum", partial ? *partial : reference(term.base())) : call(L"SUM", argument);
    // Partial counts of 3 and 4 must add up to 7, not count as 2 rows. Over no rows SUM gives NULL
    // where COUNT gives 0, hence the COALESCE.
    case count: return partial ? L"COALESCE(" + call(L"SUM", argument) + L", 0)" : call(L"COUNT", argument);
    case maximum: return call(L"MAX", argument);
    case minimum: return call(L"MIN", argument);
    // For a text in the embedded dialect the argument carries its collation, so which texts count
    // as the same follows the query's case rule.
    case distinctCount: return call(L"COUNT", L"DISTINCT " + argument);
    case average: return call(L"report_avg", argument);
    case sampleVariance: return call(L"var_samp", argument);
    case populationVariance: return call(L"var_pop", argument);
    case sampleStandardDeviation: return call(L"stddev_samp", argument);
    default: return call(L"stddev_pop", argument);
    }
}

} // namespace zentyr::qe
