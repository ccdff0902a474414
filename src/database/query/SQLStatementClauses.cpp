/*
 * Cuts an SQL statement into its clauses by keyword and records which clauses a user has changed.
 * overrideQuery hands two statements to SQLStatementComparison, which splits both and writes the
 * differences into the database definition's query options. The search is textual: no SQL grammar
 * is applied beyond counting parentheses.
 */
#include "database/query/SQLStatementClauses.h"

#include <cwctype>
#include <utility>

namespace zentyr {
namespace {

// Converts character by character and keeps the length, so a position found in the result also
// holds in the original text.
std::wstring upperCase(std::wstring_view text)
{
    std::wstring upper(text);
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

std::wstring_view trimmed(std::wstring_view text)
{
    const auto blank = [](wchar_t c) { return std::iswspace(c) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::ptrdiff_t findClauseKeyword(std::wstring_view text, std::wstring_view keyword)
{
    if (text.empty())
        return -1;
    const std::wstring upper = upperCase(text);
    const std::wstring wanted = upperCase(keyword);
    std::ptrdiff_t depth = 0;
    std::size_t counted = 0;
    // `counted` follows the hits, so each character is weighed once. In "(SELECT b FROM c) FROM d"
    // the first " FROM " lies at depth 1 and is passed over; the second is at depth 0.
    for (std::size_t at = upper.find(wanted); at != std::wstring::npos; at = upper.find(wanted, at + 1)) {
        for (; counted < at; ++counted)
            depth += upper[counted] == L'(' ? 1 : upper[counted] == L')' ? -1 : 0;
        if (depth == 0)
            return static_cast<std::ptrdiff_t>(at);
    }
    return -1;
}

SQLStatementParts splitSqlStatement(std::wstring_view text)
{
    SQLStatementParts parts;
    const std::wstring_view original = trimmed(text);
    std::wstring_view search = original;
    std::size_t clauseEnd = original.size();
    // From the right, in the order in which SQL writes the clauses: each keyword is looked for in what lies before the
    // clause found last.
    const std::pair<std::wstring_view, std::wstring*> keywords[] = {
        {L" ORDER BY ", &parts.orderBy}, {L" GROUP BY ", &parts.groupBy}, {L" WHERE ", &parts.where},
        {L" FROM ", &parts.from},        {L"SELECT ", &parts.selectList},
    };
    for (const auto& [keyword, part] : keywords) {
        const std::ptrdiff_t at = findClauseKeyword(search, keyword);
        // A missing keyword leaves its part empty, and the clause to its left runs on. HAVING has
        // no entry, so it stays within the GROUP BY part.
        if (at < 0 || (at == 0 && part != &parts.selectList))
            continue;
        // For "SELECT a FROM t ORDER BY c", ORDER BY is found at 15 and gives "c" from 25. The
        // search then ends at 15, FROM at 8 gives "t", and SELECT at 0 gives "a".
        const std::size_t start = static_cast<std::size_t>(at) + keyword.size();
        *part = std::wstring(original.substr(start, clauseEnd - start));
        clauseEnd = static_cast<std::size_t>(at);
        search = search.substr(0, clauseEnd);
    }
    return parts;
}

SQLStatementComparison::SQLStatementComparison(std::wstring edited, std::wstring reference)
    : m_edited(std::move(edited)), m_reference(std::move(reference))
{}

void SQLStatementComparison::compare(SQLClauseOverrides* overrides)
{
    if (!overrides || m_edited.empty() || m_reference.empty())
        return;
    m_editedParts = splitSqlStatement(m_edited);
    m_referenceParts = splitSqlStatement(m_reference);
    const std::pair<QueryOptions::Clause, std::wstring SQLStatementParts::*> clauses[] = {
        {QueryOptions::orderBy, &SQLStatementParts::orderBy},
        {QueryOptions::where, &SQLStatementParts::where},
        {QueryOptions::from, &SQLStatementParts::from},
    };
    for (const auto& [which, part] : clauses) {
        const std::wstring& edited = m_editedParts.*part;
        const std::wstring& reference = m_referenceParts.*part;
        // The comparison is exact: "a=1" against "a = 1", or a change of case, counts as an edit.
        if (edited == reference)
            continue;
        // The clause's enumerator is the index into the overrides.
        EditedClause& clause = (*overrides)[which];
        clause.isEdited = true;
        clause.generatedText = reference;
        clause.editedText = edited;
    }
}

// The definition's overrides

void DBDatabaseDefinition::overrideQuery(std::wstring_view newText, std::wstring_view oldText)
{
    // The order of arguments matters: the first becomes the replacement text, the second the
    // generated text that it replaces.
    SQLStatementComparison(std::wstring(newText), std::wstring(oldText)).compare(&m_queryOptions.clauses);
}

} // namespace zentyr
