/*
 * Checks the functions that work on a report's table links: counting the groups of joined tables,
 * asking whether two tables are linked, and sorting the links. Both tests start from five unlinked
 * tables, build their links through one helper and then pass the database's own lists to the
 * functions.
 */
#include "database/query/LinkOrder.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <set>

namespace zentyr::test {
namespace {

class LinkGroups : public testing::Test
{
protected:
    // Being void, it can use ASSERT, which leaves only this helper: a test whose link fails goes
    // on to its own checks.
    void link(const QEObjectRef& from, const QEObjectRef& to, QEJoin join = QEJoin::inner)
    {
        ASSERT_EQ(database.createLink(*from->findField(L"id"), *to->findField(L"id"), {.join = join}), Status::ok);
    }

    SqliteFixture data{"CREATE TABLE a(id INTEGER); CREATE TABLE b(id INTEGER); CREATE TABLE c(id INTEGER); "
                       "CREATE TABLE d(id INTEGER); CREATE TABLE e(id INTEGER)"};
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    QEObjectRef a = addSqliteTable(report.definition(), data, L"a");
    QEObjectRef b = addSqliteTable(report.definition(), data, L"b");
    QEObjectRef c = addSqliteTable(report.definition(), data, L"c");
    QEObjectRef d = addSqliteTable(report.definition(), data, L"d");
    QEObjectRef e = addSqliteTable(report.definition(), data, L"e");
};

TEST_F(LinkGroups, CountTheSetsOfTablesThatLinksJoin)
{
    link(b, a);
    link(d, c, QEJoin::leftOuter);
    EXPECT_EQ(countTableGroups(database.getTables(), database.getLinks()), 3u); // {a, b}, {c, d}, {e}
    // The link runs from b to a, so asking for a and b succeeds only while the last argument is
    // false; true makes the direction count.
    EXPECT_TRUE(areTablesLinked(database.getLinks(), a, b, false));
    EXPECT_FALSE(areTablesLinked(database.getLinks(), a, b, true));
    // An empty first table stands for any table: c is the second end of the link from d.
    EXPECT_TRUE(areTablesLinked(database.getLinks(), {}, c, true));
    EXPECT_FALSE(areTablesLinked(database.getLinks(), a, e, false));

    link(c, b);
    EXPECT_EQ(countTableGroups(database.getTables(), database.getLinks()), 2u);
    EXPECT_EQ(countTableGroups({}, database.getLinks()), 0u);
}

TEST_F(LinkGroups, NoOrderingLosesALink)
{
    link(a, b);
    link(c, d, QEJoin::fullOuter);
    link(b, c, QEJoin::leftOuter);
    link(a, e);
    const std::set<IQELink*> all = {database.getLinks()[0].get(), database.getLinks()[1].get(),
                                    database.getLinks()[2].get(), database.getLinks()[3].get()};
    for (const LinkOrderingOptions options :
         {LinkOrderingOptions{true, false, false}, LinkOrderingOptions{false, true, false},
          LinkOrderingOptions{true, true, false}, LinkOrderingOptions{false, false, true},
          LinkOrderingOptions{true, false, true}}) {
        // A fresh copy for each set of options, so that one ordering is not the input of the next.
        std::vector<QELinkRef> links = database.getLinks();
        ASSERT_EQ(sortLinks(links, options), Status::ok);
        std::set<IQELink*> sorted;
        for (const QELinkRef& each : links)
            sorted.insert(each.get());
        // The set drops duplicates, so its equality alone would miss a link listed twice. Four
        // entries and four distinct links mean that each occurs once.
        EXPECT_EQ(links.size(), 4u);
        EXPECT_EQ(sorted, all);
    }
}

} // namespace
} // namespace zentyr::test
