// The data explorer's "Data Environment" folder over a host's data environments: each data environment with the
// connections and top-level commands that it has, child commands below their parents only within the same data
// environment and connection, names told apart by their letter case, and a node's command found again; the folder
// as the explorer fills it from what the host handed over, and its commands that Add puts into the report.
#include "database/DBDatabaseDefinition.h"
#include "designer/interfaces/HostDesignContext.h"
#include "tests/database/ColumnNumbers.h"
#include "tests/harness/DevelopmentHost.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TestReport.h"
#include "ui/explorer/DataExplorerModel.h"
#include "ui/explorer-sources/DataEnvironmentFolder.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::HostCommand;
using test::HostEnvironment;

/// Each node's name, indented by its depth below the folder.
std::vector<std::wstring> outline(const DbItem& item, int depth = 0)
{
    // A node comes directly before its descendants, so one flat list checks order and nesting
    // together. A node at depth 2 is indented by four spaces, and a node without a name at depth 1
    // leaves a line of just two spaces.
    std::vector<std::wstring> lines;
    for (std::size_t index = 0; index < item.childCount(); ++index) {
        const DbItem& child = item.childAt(index);
        lines.push_back(std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + child.getName());
        for (std::wstring& line : outline(child, depth + 1))
            lines.push_back(std::move(line));
    }
    return lines;
}

// Follows child indices downwards, so {0, 1, 0} is the first child's second child's first child,
// and an empty path gives the item itself. No index is checked here, so the path has to exist in
// the tree.
const DbItem& at(const DbItem& item, std::initializer_list<std::size_t> path)
{
    const DbItem* node = &item;
    for (std::size_t index : path)
        node = &node->childAt(index);
    return *node;
}

// Reads the name from the host's object behind the entry, not from text kept in the entry. A null
// entry gives an empty name, so a failed lookup shows as a mismatch with the expected name instead
// of a crash.
std::wstring commandName(const DataEnvironmentItem* entry)
{
    std::wstring name;
    if (entry)
        EXPECT_TRUE(SUCCEEDED(readDataEnvironmentProperty(entry->object.get(), name, L"Name")));
    return name;
}

// A bare folder below a root, without the explorer's model around it. A test expands a host into
// the folder and the lists, then matches the folder's nodes against the lists' commands.
struct DataEnvironmentFolder : testing::Test
{
    DataEnvironmentFolder() { folder.setName(dataEnvironmentFolderName); }

    // Declared before the folder, whose initializer already adds a child to it.
    DbItem root{DbItemKind::root};
    DbItem& folder = root.addChild(std::make_unique<DbItem>(DbItemKind::folder), false, false);
    DataEnvironmentLists lists;
};

TEST_F(DataEnvironmentFolder, ListsEachEnvironmentsConnectionsAndCommandsWithTheirChildCommands)
{
    // Each odd command tries one rule. Elsewhere names Orders as its parent but uses another
    // connection, Stray names a parent that only Shop has, orders differs from Orders by case
    // alone, and Loose has an empty connection name.
    const Variant host = test::hostComponents({
        HostEnvironment{
            .name = L"Shop",
            .commands = {HostCommand{.name = L"Orders", .connectionName = L"Sales"},
                         HostCommand{.name = L"Lines",
                                     .connectionName = L"Sales",
                                     .shapeText = L"SHAPE {SELECT * FROM lines}",
                                     .parentName = L"Orders"},
                         HostCommand{.name = L"Elsewhere", .connectionName = L"Stock", .parentName = L"Orders"},
                         HostCommand{.name = L"orders", .connectionName = L"Sales"},
                         HostCommand{.name = L"Loose", .connectionName = L""}}},
        HostEnvironment{
            .name = L"Office",
            .commands = {HostCommand{.name = L"Orders", .connectionName = L"Sales"},
                         HostCommand{.name = L"Stray", .connectionName = L"Sales", .parentName = L"Lines"}}},
    });
    ASSERT_TRUE(expandDataEnvironments(folder, test::dispatchOf(host), lists));
    // Stock is missing altogether, since its one command is a child that is not shown there. Loose
    // stays visible below a connection without a name, which is the line of two spaces.
    EXPECT_EQ(outline(folder),
              (std::vector<std::wstring>{L"Shop", L"  Sales", L"    Orders", L"      Lines", L"    orders", L"  ",
                                         L"    Loose", L"Office", L"  Sales", L"    Orders"}))
        << "a child of another connection or of another environment's command is not shown";

    const DbItem& orders = at(folder, {0, 0, 0});
    const DbItem& lines = at(folder, {0, 0, 0, 0});
    EXPECT_EQ(orders.getKind(), DbItemKind::table);
    EXPECT_TRUE(orders.getDataEnvironmentFlag());
    EXPECT_TRUE(orders.isExpandable()) << "it has a child command";
    // This is the lower-case orders. It has no child because Lines names Orders, and the parent's
    // name is matched with its case.
    EXPECT_FALSE(at(folder, {0, 0, 1}).isExpandable());
    std::wstring shape;
    EXPECT_TRUE(lines.getProperty(L"ShapeText", shape));
    EXPECT_EQ(shape, L"SHAPE {SELECT * FROM lines}");
    EXPECT_EQ(at(folder, {0}).getImage(), DataEnvironmentImage::environment);
    EXPECT_EQ(at(folder, {0, 0}).getImage(), DataEnvironmentImage::connection);
    EXPECT_EQ(orders.getImage(), DataEnvironmentImage::command);

    // Each node leads back to its own command.
    const DataEnvironmentItem* shopOrders = findDataEnvironmentCommand(orders, lists.commands);
    // Both commands are called Orders and sit below a connection called Sales, so only the data
    // environment above them tells them apart.
    const DataEnvironmentItem* officeOrders = findDataEnvironmentCommand(at(folder, {1, 0, 0}), lists.commands);
    ASSERT_TRUE(shopOrders && officeOrders);
    EXPECT_EQ(shopOrders->environmentName, L"Shop");
    EXPECT_EQ(officeOrders->environmentName, L"Office");
    EXPECT_EQ(commandName(findDataEnvironmentCommand(lines, lists.commands)), L"Lines");
    EXPECT_EQ(commandName(findDataEnvironmentCommand(at(folder, {0, 0, 1}), lists.commands)), L"orders");
    // The connection above this node has an empty name, and the command is still found through it.
    EXPECT_EQ(commandName(findDataEnvironmentCommand(at(folder, {0, 1, 0}), lists.commands)), L"Loose");
}

TEST_F(DataEnvironmentFolder, AFailedEnumerationLeavesTheFolderEmpty)
{
    // A null host object stands for the failure: the call returns false and adds neither nodes nor
    // commands.
    EXPECT_FALSE(expandDataEnvironments(folder, nullptr, lists));
    EXPECT_EQ(folder.childCount(), 0U);
    EXPECT_TRUE(lists.commands.empty());
}

TEST_F(DataEnvironmentFolder, CommandsThatNameEachOtherAsParentsAreNestedOnlySoDeep)
{
    // The second A names A as its parent, so it counts as a child of the first A and also of
    // itself. Nesting by name alone would never end here.
    const Variant host = test::hostComponents(
        {HostEnvironment{.name = L"Ring",
                         .commands = {HostCommand{.name = L"Top", .connectionName = L"C"},
                                      HostCommand{.name = L"A", .connectionName = L"C", .parentName = L"Top"},
                                      HostCommand{.name = L"A", .connectionName = L"C", .parentName = L"A"}}}});
    ASSERT_TRUE(expandDataEnvironments(folder, test::dispatchOf(host), lists));
    std::size_t depth = 0;
    // Counts the levels below Top along the first children. Top, A and the second A account for a
    // depth of 2, so a greater depth means that the second A was nested below itself, and the
    // upper bound shows that the nesting stops.
    for (const DbItem* node = &at(folder, {0, 0, 0}); node->childCount() > 0; node = &node->childAt(0))
        ++depth;
    EXPECT_GT(depth, 2U);
    EXPECT_LT(depth, 100U);
}

/// The explorer's model for a report in the host's environment that keeps data environments, with what the host
/// handed over last.
struct ExplorerDataEnvironments : testing::Test
{
    // The design context is reached through a static accessor and outlives the test, so what is
    // set here has to be cleared again in the destructor.
    ExplorerDataEnvironments()
    {
        report->setFieldDatabase(nullptr);
        HostDesignContext::current().setDataObject(test::dispatchOf(host));
    }
    // The body runs before the members are destroyed, so the context and the model let go while
    // the host's objects and the report still exist.
    ~ExplorerDataEnvironments() override
    {
        HostDesignContext::current().clear();
        releaseDataExplorerModel();
    }

    /// The "Data Environment" folder under "Project Data", filled.
    DbItem& filledFolder()
    {
        // Builds the model anew on each call. If the folder is missing, the root is returned so
        // that the reference stays valid, and the failed expectation reports the fault.
        DbItem& root = buildDataExplorerModel(context);
        DbItem* found = root.findByName(DbSearch::down, dataEnvironmentFolderName, DbItem::anyDepth);
        EXPECT_TRUE(found);
        if (found)
            EXPECT_TRUE(filler.fillItem(*found, 0, true));
        return found ? *found : root;
    }

    // Two of the three amounts, 12.5 and 30, pass the command's limit of 10. The member stands
    // before the host, whose connection string needs its path.
    test::SqliteFixture data{"CREATE TABLE sales(id INTEGER, amount NUMERIC);"
                             "INSERT INTO sales VALUES (1, 12.5), (2, 7.25), (3, 30);"};
    Variant host = test::hostComponents(
        {HostEnvironment{.name = L"Shop",
                         .connections = {{L"Main", L"Provider=SQLite;Data Source=" + data.path()}},
                         .commands = {HostCommand{.name = L"Sales",
                                                  .connectionName = L"Main",
                                                  .shapeText = L"select id, amount from sales where amount > 10"}}}});
    ScriptedUser user;
    test::TestReport report;
    // Takes its definition from the report and is itself handed to the filler, so these three
    // members have to keep this order.
    DataExplorerContext context{
        .mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition(), .environment = 0};
    DataExplorerFiller filler{context};
};

TEST_F(ExplorerDataEnvironments, TheFolderListsTheHostsCommandsAndAddPutsOneIntoTheReport)
{
    DbItem& folder = filledFolder();
    ASSERT_EQ(outline(folder), (std::vector<std::wstring>{L"Shop", L"  Main", L"    Sales"}));
    EXPECT_EQ(filler.addTableToReport(at(folder, {0, 0, 0}), false), Status::ok);
    EXPECT_TRUE(user.messages.empty());
    ASSERT_TRUE(report->getDatabaseDefinition()->findTableByAlias(L"Sales"));
    // The same condition run directly on the database gives ids 1 and 3. Equal numbers show that
    // the report reads through the command's own text and not the whole sales table, which would
    // add id 2.
    EXPECT_EQ(test::columnNumbers(*report->getDatabaseDefinition(), report.fields(), L"Sales.id"),
              data.numbers("SELECT id FROM sales WHERE amount > 10 ORDER BY id"));
}

TEST_F(ExplorerDataEnvironments, ACommandThatTheHostNoLongerHasIsToldAndAddsNothing)
{
    DbItem& folder = filledFolder();
    ASSERT_EQ(folder.childCount(), 1U);
    // The same data environment, now without commands. The folder is not filled again, so its node
    // for Sales remains while the host's current object no longer has the command.
    const Variant changed = test::hostComponents({HostEnvironment{.name = L"Shop"}});
    HostDesignContext::current().setDataObject(test::dispatchOf(changed));
    EXPECT_EQ(filler.addTableToReport(at(folder, {0, 0, 0}), false), Status::notSupported);
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_EQ(
        user.messages[0].text,
        L"Command 'Sales' cannot be found because Data Environment has been changed. Please press F5 to refresh.");
    EXPECT_EQ(user.messages[0].caption, L"Data Environment Error");
    EXPECT_EQ(user.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(report->getDatabaseDefinition()->getTableCount(), 0U);
}

} // namespace
} // namespace zentyr::ui
