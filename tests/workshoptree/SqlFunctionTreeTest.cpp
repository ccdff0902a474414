// The function tree of an SQL expression's editor: the functions that the report's database takes, by the query
// engine's categories, and a refusal where the database takes no SQL expressions.
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "ui/function-trees/VSQLFunctionTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

// Builds the function tree from a report's database definition and checks what it collects, or
// that it refuses. The subclass makes the inherited collectItems callable from the tests and adds
// a lookup by displayed text; collectItems has to run before an item is read. One test first gives
// the report an SQLite table, the other leaves it without a table.
class CollectedSqlFunctions : public VSQLFunctionTree
{
public:
    using VSQLFunctionTree::collectItems;
    using VSQLFunctionTree::VSQLFunctionTree;

    const VFormulaExampleListItem* find(std::wstring_view text) const
    {
        for (std::size_t index = 0; index < itemCount(); ++index) {
            if (itemAt(index).displayText() == text)
                return &itemAt(index);
        }
        return nullptr;
    }
};

TEST(SqlFunctionTree, ListsTheDatabasesFunctionsByCategoryWithTheCaretOnTheFirstArgument)
{
    zentyr::test::TestReport report;
    zentyr::test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, area NUMERIC);"};
    zentyr::test::addSqliteTable(report.definition(), data, L"shops");
    CollectedSqlFunctions functions(*report->getDatabaseDefinition());
    ASSERT_EQ(functions.collectItems(), Status::ok);
    EXPECT_EQ(functions.itemAt(0).displayText(), L"Functions");
    EXPECT_EQ(functions.levelAt(1), 1U) << "a category";
    const VFormulaExampleListItem* instr = functions.find(L"instr(text, sought)");
    ASSERT_NE(instr, nullptr);
    // The exclamation mark stands where the caret goes, here at the first of instr's two
    // arguments.
    EXPECT_EQ(instr->insertionText(), L"instr(!, )");
    // The space before the name ties the match to the start of a name, so a longer name that
    // merely ends in instr would not satisfy it.
    EXPECT_NE(functions.functionNames().find(L" instr"), std::wstring::npos);
}

TEST(SqlFunctionTree, IsRefusedWhereTheDatabaseTakesNoSqlExpressions)
{
    zentyr::test::TestReport report;
    CollectedSqlFunctions functions(*report->getDatabaseDefinition());
    EXPECT_NE(functions.collectItems(), Status::ok);
}

} // namespace
} // namespace zentyr::ui
