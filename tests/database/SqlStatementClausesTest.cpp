// The clauses of a statement that the user edited, and those of them that replace the query engine's own.
#include "database/query/SQLStatementClauses.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(SqlStatementClauses, AreFoundOutsideParenthesesWhateverTheirCase)
{
    struct Case
    {
        const wchar_t* statement;
        SQLStatementParts parts;
    };
    const Case cases[] = {
        {L"  SELECT a, b FROM t WHERE a > 1 GROUP BY b ORDER BY a  ",
         {.selectList = L"a, b", .from = L"t", .where = L"a > 1", .orderBy = L"a", .groupBy = L"b"}},
        // The letters of a clause stay as they were written.
        {L"select Id from Orders where Region = 'north' order by Id",
         {.selectList = L"Id", .from = L"Orders", .where = L"Region = 'north'", .orderBy = L"Id"}},
        // A sub-select keeps its own clauses.
        {L"SELECT a FROM (SELECT a FROM t WHERE a > 1 ORDER BY a) s WHERE (a IN (SELECT b FROM u WHERE b < 3))",
         {.selectList = L"a",
          .from = L"(SELECT a FROM t WHERE a > 1 ORDER BY a) s",
          .where = L"(a IN (SELECT b FROM u WHERE b < 3))"}},
        // Only a single blank around a keyword makes it one.
        {L"SELECT a FROM t\r\nWHERE a > 1", {.selectList = L"a", .from = L"t\r\nWHERE a > 1"}},
        {L"", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(each.statement)));
        const SQLStatementParts parts = splitSqlStatement(each.statement);
        EXPECT_EQ(parts.selectList, each.parts.selectList);
        EXPECT_EQ(parts.from, each.parts.from);
        EXPECT_EQ(parts.where, each.parts.where);
        EXPECT_EQ(parts.orderBy, each.parts.orderBy);
        EXPECT_EQ(parts.groupBy, each.parts.groupBy);
    }
    EXPECT_EQ(findClauseKeyword(L"(a where b) where c", L" WHERE "), 11);
    EXPECT_EQ(findClauseKeyword(L"(a where b)", L" WHERE "), -1);
}

TEST(SqlStatementClauses, OnlyChangedFromWhereAndOrderByBecomeOverrides)
{
    const std::wstring engine =
        L"SELECT \"o\".\"id\" FROM \"orders\" \"o\" WHERE \"o\".\"id\" > 2 ORDER BY \"o\".\"id\"";
    struct Case
    {
        std::wstring edited;
        std::array<bool, QueryOptions::clauseCount> changed;
        std::wstring where;
    };
    const Case cases[] = {
        {L"SELECT \"o\".\"id\", 1 FROM \"orders\" \"o\" WHERE \"o\".\"id\" > 2 ORDER BY \"o\".\"id\"", {}, {}},
        {L"SELECT \"o\".\"id\" FROM \"orders\" \"o\" WHERE \"o\".\"id\" < 5 ORDER BY \"o\".\"id\"",
         {false, true, false},
         L"\"o\".\"id\" < 5"},
        // A clause that the user dropped replaces the engine's by nothing.
        {L"SELECT \"o\".\"id\" FROM \"orders\" \"o\" ORDER BY \"o\".\"id\" DESC", {false, true, true}, L""},
        {L"SELECT x FROM other", {true, true, true}, L""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.edited));
        SQLClauseOverrides overrides{};
        SQLStatementComparison(each.edited, engine).compare(&overrides);
        for (std::size_t clause = 0; clause < overrides.size(); ++clause)
            EXPECT_EQ(overrides[clause].isEdited, each.changed[clause]) << clause;
        EXPECT_EQ(overrides[QueryOptions::where].editedText, each.where);
        if (each.changed[QueryOptions::where])
            EXPECT_EQ(overrides[QueryOptions::where].generatedText, L"\"o\".\"id\" > 2");
    }

    // An empty text on either side changes nothing, and a later comparison keeps what an earlier one marked.
    SQLClauseOverrides overrides{};
    SQLStatementComparison(L"", engine).compare(&overrides);
    SQLStatementComparison(engine, L"").compare(&overrides);
    EXPECT_FALSE(overrides[QueryOptions::where].isEdited);
    SQLStatementComparison(L"SELECT a FROM t WHERE b", L"SELECT a FROM t").compare(&overrides);
    SQLStatementComparison(L"SELECT a FROM t WHERE b ORDER BY a", L"SELECT a FROM t WHERE b").compare(&overrides);
    EXPECT_TRUE(overrides[QueryOptions::where].isEdited);
    EXPECT_EQ(overrides[QueryOptions::where].editedText, L"b");
    EXPECT_EQ(overrides[QueryOptions::orderBy].editedText, L"a");
    SQLStatementComparison(L"SELECT a FROM t", L"SELECT a FROM t").compare(nullptr);
}

} // namespace
} // namespace zentyr::test
