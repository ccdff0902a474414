// The clauses of an SQL statement, and the comparison of a statement that the user edited with the one that the query
// engine wrote. The FROM, WHERE and ORDER BY clauses that the user changed are kept by the database definition and
// replace the engine's own in every later query (QueryOptions::clauses).
#pragma once

#include "database/DBDatabaseDefinition.h"

#include <string>
#include <string_view>

namespace zentyr {

struct SQLStatementParts
{
    std::wstring selectList;
    std::wstring from;
    std::wstring where;
    std::wstring orderBy;
    std::wstring groupBy;
};

/// The clause overrides of a database definition, in the order of QueryOptions::Clause.
using SQLClauseOverrides = std::array<EditedClause, QueryOptions::clauseCount>;

/// The position of the first occurrence of `keyword` outside parentheses, whatever its case; -1 when there is none.
std::ptrdiff_t findClauseKeyword(std::wstring_view text, std::wstring_view keyword);

/// The clauses of `text`. A keyword is found only with single blanks around it ("SELECT " also at the start); a clause
/// keeps the letters and the inner blanks of the text.
SQLStatementParts splitSqlStatement(std::wstring_view text);

class SQLStatementComparison
{
public:
    SQLStatementComparison(std::wstring edited, std::wstring reference);

    /// Marks the FROM, WHERE and ORDER BY clauses of the edited statement that differ from the reference's, with the
    /// edited text and the text that they replace. Other clauses are left as they were; nothing happens when either
    /// statement is empty.
    void compare(SQLClauseOverrides* overrides);

private:
    std::wstring m_edited;
    std::wstring m_reference;
    SQLStatementParts m_referenceParts;
    SQLStatementParts m_editedParts;
};

} // namespace zentyr
