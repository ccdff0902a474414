// SqlWriter writes one SELECT statement in one dialect. It writes whatever it is given: what a dialect can be trusted
// with is for the planner to decide, with Abilities.h.
#pragma once

#include "companions/queryengine/drivers/Database.h"
#include "companions/queryengine/sql/Joins.h"
#include "companions/queryengine/sql/QueryDefinition.h"

namespace zentyr::qe {

struct Select
{
    std::vector<Term> columns = {};
    std::vector<Join> joins = {};
    Selection where = {};
    std::vector<Term> groups = {};
    std::vector<SortKey> sorts = {};
    bool distinct = false;
    EditedClauses clauses = {};
};

/// Rows that were read from elsewhere into the engine's scratch database, as one of its tables.
struct StagedTable
{
    IQETable* standsFor;
    std::vector<Term> terms;
};

class SqlWriter
{
public:
    /// With `staged` tables it writes for the scratch database.
    SqlWriter(const Dialect& dialect, const QueryDefinition& query, std::span<const StagedTable> staged = {});

    Request write(const Select& select);

private:
    void writeTable(IQETable* table);
    void writeJoin(const Join& join);
    void writeSorts(const Select& select);
    /// Whether the select only lists its groups, which SQLite finds faster as its distinct rows.
    bool listsItsGroupsAlone(const Select& select) const;
    void writeSelection(const Selection& selection);
    void writeCondition(const Condition& condition);
    void writeIntervals(const Condition& condition);
    void writeInterval(const std::wstring& subject, const Interval& interval);
    void writePatterns(const Condition& condition);
    void writePostgresTextFilter(const Condition& condition);
    void writeBound(const Bound& bound);

    /// The term as it is stored.
    std::wstring reference(const Term& term) const;
    std::optional<std::wstring> stagedReference(const Term& term) const;

    /// The term through the function that gives its value as a report reads it, for SQLite; as stored elsewhere.
    std::wstring normalised(const Term& term) const;
    /// The term in the form in which it compares as in a report.
    std::wstring comparable(const Term& term) const;
    /// The term in a form that sorts as in a report; for SQLite's texts a key that sorts faster than their collation.
    std::wstring sortable(const Term& term) const;
    /// SQLite's sort key of a text, in the query's case rule.
    std::wstring textKey(const std::wstring& text) const;

    std::wstring summary(const Term& term) const;

    bool isEmbedded() const { return m_dialect.kind == Dialect::Kind::embedded; }

    const Dialect& m_dialect;
    const QueryDefinition& m_query;
    std::span<const StagedTable> m_staged;
    Statement m_sql;
};

} // namespace zentyr::qe
