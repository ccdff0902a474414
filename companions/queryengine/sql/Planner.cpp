/*
 * Turns a query definition into a plan that gives servers as much of the work as they do exactly
 * as a report would. The constructor first builds m_whole, the query as a single statement, by
 * settling groups, conditions and joins in that order. plan() then chooses between one statement
 * on one server and one request for each table. Whatever the servers leave undone goes to
 * finish(), which writes a last statement over their rows and notes when that statement merely
 * sorts. Queries that neither way can answer are refused with an exception.
 */
#include "companions/queryengine/sql/Planner.h"

#include "companions/queryengine/Names.h"
#include "companions/queryengine/objects/Table.h"
#include "companions/queryengine/sql/Abilities.h"
#include "companions/queryengine/sql/SqlWriter.h"

namespace zentyr::qe {
namespace {

// The exception leaves the planner with no partial plan handed out.
[[noreturn]] void refuse(std::wstring reason)
{
    throw EngineError{QEResult::queryImpossible, std::move(reason)};
}

class Planner
{
public:
    explicit Planner(const QueryDefinition& query);
    Plan plan();

private:
    void findGroups();
    void findJoins();
    bool fitsOneStatement() const;
    bool serverAnswers(const Dialect& dialect, const Selection& remainder) const;
    void planOnOneServer();
    void planTableByTable();
    Request requestFor(Table& table, const Dialect& dialect, const std::vector<Term>& terms) const;
    void finish(Select select, std::span<const StagedTable> staged);
    /// The engine's own sort in place of a finishing statement that only orders the rows of one source.
    std::optional<Ordering> orderingOf(const Select& select, std::span<const StagedTable> staged) const;

    /// The terms that the results, the sorts and the groups mention.
    std::vector<Term> shapingTerms() const;

    // Valid only once findJoins has filled the joins.
    Table& firstTable() const { return own<Table>(m_whole.joins.front().table); }

    // Held by reference, so the query must outlive the planner, as it does within planQuery.
    const QueryDefinition& m_query;

    /// The query as one statement, if anybody could run it so.
    Select m_whole;

    bool m_summarizes = false;
    Plan m_plan;
};

Planner::Planner(const QueryDefinition& query)
    : m_query(query),
      m_whole{.columns = query.results,
              .groups = query.groups,
              .sorts = query.sorts,
              .distinct = query.distinct,
              .clauses = query.clauses}
{
    if (query.results.empty())
        refuse(L"The query has no fields to read.");
    // Comes before the check of the conditions, which depends on m_summarizes.
    findGroups();

    const auto isUsable = [](const Condition& condition) { return condition.test != Condition::Test::unusable; };
    // Detail rows can still be tested after they are read, but a summarised row no longer shows
    // which of its rows would have failed.
    if (m_summarizes && !query.selection.allConditions(isUsable))
        refuse(L"A condition of the selection cannot be applied before the rows are summarised.");
    // Without summaries, an unusable condition is simply left out of the statement. findJoins
    // still takes its terms from the query's own selection, so the tables it names are joined all
    // the same.
    m_whole.where = query.selection.keeping(isUsable);
    findJoins();
}

// Each term appears once, with the results first. Callers rely on this for staged columns without
// duplicates.
std::vector<Term> Planner::shapingTerms() const
{
    std::vector<Term> terms;
    for (const Term& term : m_whole.columns)
        addOnce(terms, term);
    for (const SortKey& key : m_whole.sorts)
        addOnce(terms, key.term);
    for (const Term& term : m_whole.groups)
        addOnce(terms, term);
    return terms;
}

void Planner::findGroups()
{
    const std::vector<Term> terms = shapingTerms();
    m_summarizes = !m_whole.groups.empty() || std::ranges::any_of(terms, &Term::isSummary);
    if (!m_summarizes)
        return;
    // Every plain term beside a summary has to be a group. With the results Country and Sum(Sales)
    // and a sort on City, the groups become Country and City. The loop walks a copy, so adding to
    // the groups does not disturb it.
    for (const Term& term : terms) {
        if (!term.isSummary())
            addOnce(m_whole.groups, term);
    }
    // It orders detail rows.
    m_whole.clauses.orderBy.clear();
}

// Gathers the tables that anything in the query mentions, including terms that are merely marked
// as used, because leaving out a table would change how many rows the joins give. arrangeJoins
// then adds the tables needed to link them.
void Planner::findJoins()
{
    std::vector<IQETable*> needed;
    for (const auto& terms : {shapingTerms(), m_query.selection.terms(), m_query.used}) {
        for (const Term& term : terms) {
            for (const auto& table : term.tables)
                addOnce(needed, table.get());
        }
    }
    // The user's clauses may name any of the tables.
    if (m_query.clauses.any()) {
        for (const auto& link : m_query.links) {
            addOnce(needed, link->fromField()->table());
            addOnce(needed, link->toField()->table());
        }
    }
    m_whole.joins = arrangeJoins(std::move(needed), m_query.links);

    for (const Join& join : m_whole.joins) {
        // Every table matches itself, so only a count above one means a clash.
        const auto sharesAlias = [&](const Join& other) { return sameName(other.table->alias(), join.table->alias()); };
        if (std::ranges::count_if(m_whole.joins, sharesAlias) > 1)
            refuse(L"Two tables of the query have the alias " + inQuotes(join.table->alias()) + L'.');
    }
}

// Moves the plan out at the end, so it can be called only once for each planner.
Plan Planner::plan()
{
    // Asking each table for its database finds the connections that are not open.
    for (const Join& join : m_whole.joins) {
        own<Table>(join.table).database();
        // One table that needs no connection is enough to tie the whole plan to this thread.
        m_plan.staysOnThisThread = m_plan.staysOnThisThread || !join.table->needsConnection();
    }
    if (fitsOneStatement())
        planOnOneServer();
    else
        planTableByTable();
    return std::move(m_plan);
}

bool Planner::fitsOneStatement() const
{
    // A command on its own runs as it was written, which keeps its order.
    const auto isExpression = [](const Term& term) { return !term.base().expression.empty(); };
    // The exception applies only if nothing has to be built around the command: no edited clauses
    // and no SQL expression among the results, sorts, groups or conditions.
    if (m_whole.joins.size() == 1 && firstTable().hasOwnStatement() && !m_whole.clauses.any() &&
        std::ranges::none_of(shapingTerms(), isExpression) && std::ranges::none_of(m_whole.where.terms(), isExpression))
        return false;

    const Dialect dialect = firstTable().database()->dialect();
    // One table of another database, or one join that the server cannot do, sends the whole query
    // down the table-by-table way.
    return std::ranges::all_of(m_whole.joins, [&](const Join& join) {
        Table& table = own<Table>(join.table);
        return table.fitsInFromClause(dialect) && table.sharesDatabaseWith(firstTable()) && canJoin(dialect, join);
    });
}

bool Planner::serverAnswers(const Dialect& dialect, const Selection& remainder) const
{
    const auto isComputable = [&](const Term& term) { return !term.isSummary() || canSummarize(dialect, term); };
    const auto isGroupable = [&](const Term& term) { return canGroup(dialect, term); };
    // Servers commonly refuse a SELECT DISTINCT that sorts by something it does not select, so
    // there each sort key has to be among the columns. The embedded database allows it.
    const auto isRead = [&](const SortKey& key) { return contains(m_whole.columns, key.term); };
    const bool sortsDistinctRows =
        dialect.kind == Dialect::Kind::embedded || !m_whole.distinct || std::ranges::all_of(m_whole.sorts, isRead);
    return remainder.selectsEverything() && canSort(dialect, m_whole.sorts) && sortsDistinctRows &&
           std::ranges::all_of(shapingTerms(), isComputable) && std::ranges::all_of(m_whole.groups, isGroupable);
}

void Planner::planOnOneServer()
{
    const std::shared_ptr<Database> database = firstTable().database();
    const Dialect& dialect = database->dialect();
    // What the server cannot test exactly stays here, to be tested again on the rows it returns.
    const Selection remainder =
        m_whole.where.remainderAfter([&](const Condition& each) { return canTest(dialect, each); });
    if (serverAnswers(dialect, remainder)) {
        m_plan.sources.push_back({database, SqlWriter(dialect, m_query).write(m_whole)});
        return;
    }

    Select remote{.joins = m_whole.joins, .clauses = m_whole.clauses};
    // A condition that the server can narrow but not test exactly goes both here and into the
    // remainder: the server drops many rows early, and the finishing statement decides about the
    // rest.
    remote.where = m_whole.where.keeping([&](const Condition& each) { return canNarrow(dialect, each); });
    std::vector<Term> terms = shapingTerms();
    // The remainder is tested on the staged rows, so its terms have to be read even if no result
    // shows them.
    for (const Term& term : remainder.terms())
        addOnce(terms, term);

    // The server can still do most of the summarising, in finer groups that the engine selects from and merges.
    const bool presummarizes =
        m_summarizes && std::ranges::all_of(terms, [&](const Term& term) {
            return term.isSummary() ? canSummarize(dialect, term) : canGroupFinely(dialect, term);
        });
    for (const Term& term : terms) {
        // Without this first summarising, the server returns detail rows, so a summary is replaced
        // by the term it is based on.
        addOnce(remote.columns, presummarizes ? term : term.base());
        if (presummarizes && !term.isSummary())
            remote.groups.push_back(term);
    }
    // Dropping equal detail rows before a summary would change it: two rows of 5 would add up to 5
    // instead of 10. The finishing statement still applies the distinct of the whole query.
    remote.distinct = m_whole.distinct && !m_summarizes;
    // The user's ORDER BY may name columns that are not selected, which a distinct statement may
    // not sort by.
    if (remote.distinct)
        remote.clauses.orderBy.clear();
    m_plan.sources.push_back({database, SqlWriter(dialect, m_query).write(remote)});

    Select local = m_whole;
    // The server has done the joins, so the finishing statement reads one staged table, which
    // stands under the first table's name. Groups, sorts and distinct stay as in the whole query.
    local.joins.resize(1);
    local.where = remainder;
    // The staged terms are in the order of the columns just requested, since a staged column is
    // known by its position.
    const StagedTable staged[] = {{&firstTable(), remote.columns}};
    finish(std::move(local), staged);
}

void Planner::planTableByTable()
{
    if (m_whole.clauses.any())
        refuse(L"The edited SQL cannot be used, because the tables are not read by one statement.");

    // A single table with nothing to test, sort, group or make distinct needs no finishing
    // statement, so its rows stream straight through in the order that its source gives.
    if (m_whole.joins.size() == 1 && m_whole.where.selectsEverything() && m_whole.sorts.empty() && !m_summarizes &&
        !m_whole.distinct) {
        const auto database = firstTable().database();
        m_plan.sources.push_back({database, requestFor(firstTable(), database->dialect(), m_whole.columns)});
        return;
    }

    std::vector<Term> terms = shapingTerms();
    // Besides what is shown, the finishing statement tests the conditions and joins the tables, so
    // the columns for both have to be read.
    std::ranges::copy(m_whole.where.terms(), std::back_inserter(terms));
    for (const Join& join : m_whole.joins) {
        for (const JoinCondition& condition : join.conditions)
            terms.insert(terms.end(), {condition.from, condition.to});
    }

    std::vector<StagedTable> staged;
    for (const Join& join : m_whole.joins) {
        Table& table = own<Table>(join.table);
        std::vector<Term>& columns = staged.emplace_back(StagedTable{&table, {}}).terms;
        for (const Term& term : terms) {
            // A term over several tables goes to its first one, where requestFor then refuses it,
            // since no single request could compute it.
            if (term.tables.front() == join.table)
                addOnce(columns, term.base());
        }
        // Even a table of which nothing is read multiplies the rows.
        if (columns.empty())
            columns.push_back(own<TermSource>(table.fieldAt(0)).term());
        const auto database = table.database();
        m_plan.sources.push_back({database, requestFor(table, database->dialect(), columns)});
    }
    // Passes on the whole query with all its conditions, so it does not matter which of them the
    // single requests could apply early.
    finish(m_whole, staged);
}

Request Planner::requestFor(Table& table, const Dialect& dialect, const std::vector<Term>& terms) const
{
    bool hasExpression = false;
    for (const Term& term : terms) {
        hasExpression = hasExpression || !term.expression.empty();
        // An expression is SQL text for a server to evaluate, so the table has to fit into a FROM
        // clause there, and all its fields must come from that table.
        if (term.tables.size() > 1 || (!term.expression.empty() && !table.fitsInFromClause(dialect)))
            refuse(L"No one database can evaluate the SQL expression " + inQuotes(term.column.name) + L'.');
    }
    // The table's own statement runs without the conditions, which the finishing statement
    // applies. With an expression to compute, a statement has to be written around the table
    // instead.
    if (table.hasOwnStatement() && !hasExpression) {
        Request request{table.ownStatement(dialect, &m_query.parameterValues), {}, true};
        std::ranges::transform(terms, std::back_inserter(request.columns), &Term::column);
        return request;
    }

    // Leaving rows out before an outer join puts nulls in their place, so only tests that nulls fail may go ahead.
    const Selection where = m_whole.where.keeping([&](const Condition& condition) {
        // terms holds what is read from this table, so a condition that also involves another
        // table waits for the finishing statement.
        const auto isOwn = [&](const Term& term) { return contains(terms, term); };
        // Suppose B is the outer side and B.x = 5 is tested early: A's rows then meet nulls, which
        // fail the same test later, as they should. With nulls read as defaults, such a row could
        // pass by mistake, so nothing goes ahead. "Is not null" may, as nulls fail it.
        const bool passesNulls =
            m_query.nullsReadAsDefaults || (condition.test == Condition::Test::isNull && !condition.negated);
        return !passesNulls && std::ranges::all_of(condition.terms(), isOwn) && canNarrow(dialect, condition);
    });
    return SqlWriter(dialect, m_query).write({.columns = terms, .joins = {Join{&table}}, .where = where});
}

void Planner::finish(Select select, std::span<const StagedTable> staged)
{
    const Dialect scratch{.kind = Dialect::Kind::embedded};
    // The edited clauses are written for the server's statement and its names, which the scratch
    // database does not know.
    select.clauses = {};
    m_plan.finish = SqlWriter(scratch, m_query, staged).write(select);
    m_plan.ordering = orderingOf(select, staged);
}

// Gives nothing as soon as the finishing statement has to do more than pick and sort columns of
// one source, and the plan then runs that statement. If a server returns Name, City, Id and the
// query shows Id, Name sorted by City, the columns are 2, 0 and the key is column 1.
std::optional<Ordering> Planner::orderingOf(const Select& select, std::span<const StagedTable> staged) const
{
    if (staged.size() != 1 || select.joins.size() != 1 || !select.where.selectsEverything() || !select.groups.empty() ||
        select.distinct || std::ranges::any_of(select.columns, &Term::isSummary))
        return std::nullopt;
    const std::vector<Term>& read = staged.front().terms;
    const auto columnOf = [&](const Term& term) -> std::optional<std::size_t> {
        const auto found = std::ranges::find(read, term);
        return found == read.end() ? std::nullopt : std::optional<std::size_t>(found - read.begin());
    };

    Ordering ordering{.ignoresCase = m_query.ignoreCase};
    for (const Term& term : select.columns) {
        const std::optional<std::size_t> column = columnOf(term);
        // A term that was not read as it stands has to be computed, which the engine's sort does
        // not do.
        if (!column)
            return std::nullopt;
        ordering.columns.push_back(*column);
    }
    for (const auto& [term, direction] : select.sorts) {
        const std::optional<std::size_t> column = columnOf(term);
        // The columns were checked for summaries above, but a sort may rest on one that is not
        // shown.
        if (!column || term.isSummary())
            return std::nullopt;
        ordering.keys.push_back({*column, term.column.type, direction == QESortDirection::descending});
    }
    return ordering;
}

} // namespace

Plan planQuery(const QueryDefinition& query)
{
    return Planner(query).plan();
}

// Counts the statements that the tables would take. A join without conditions starts a new group,
// which counts once. Within a group, a table adds one if it or the group's first table has its own
// statement, or if it lies in another database. With A and B in one database and C linked to them
// from another, the count is 2.
std::size_t countSeparateQueries(std::vector<IQETable*> tables, std::span<const ComPtr<IQELink>> links)
{
    std::size_t count = 0;
    Table* first = nullptr;
    for (const Join& join : arrangeJoins(std::move(tables), links)) {
        Table& table = own<Table>(join.table);
        // arrangeJoins gives the first join no conditions, so first is set before it is used
        // below.
        if (join.conditions.empty())
            first = &table;
        if (first == &table || table.hasOwnStatement() || first->hasOwnStatement() || !table.sharesDatabaseWith(*first))
            ++count;
    }
    return count;
}

} // namespace zentyr::qe
