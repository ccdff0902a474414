// The data explorer's nodes below a connection: the connection that any of them finds by walking up, Add Command
// offered only on a connection node whose driver runs commands, and a file node that opens its file in the report.
#include "database/commands/NewCommands.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "ui/explorer-sources/ExplorerConnectionNodes.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

TEST(ExplorerConnectionNodes, OnlyAConnectionNodeWhoseDriverRunsCommandsOffersThemAndItsNodesFindIt)
{
    test::TestReport report;
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER);"};
    const QEObjectRef shops = test::addSqliteTable(report.definition(), data, L"shops");
    const QEPropertyBagRef connection = shops.getPropertyBag();
    ASSERT_TRUE(canExecuteCommand(connection));
    EXPECT_FALSE(canExecuteCommand(QEPropertyBagRef()));

    // The tree is root, folder, connection; below the connection sit the command node and a
    // metadata folder that holds the table. Each parent owns its children, so the references stay
    // usable as long as root lives.
    DbItem root(DbItemKind::root);
    DbItem& folder = root.addChild(std::make_unique<DbItem>(DbItemKind::folder), false, false);
    DbItem& source = folder.addChild(std::make_unique<DbItem>(DbItemKind::connection), false, false);
    DbItem& tables = source.addChild(std::make_unique<DbItem>(DbItemKind::metadataFolder), false, false);
    DbItem& command = source.addChild(std::make_unique<DbItem>(DbItemKind::addCommand), false, false);
    DbItem& table = tables.addChild(std::make_unique<DbItem>(DbItemKind::table), false, false);

    EXPECT_TRUE(canExecuteCommand(source, connection));
    // The connection passed here is the one that just succeeded, so the refusal can only come from
    // the kind of node.
    for (const DbItem* other : {&folder, &tables, &command, &table})
        EXPECT_FALSE(canExecuteCommand(*other, connection)) << static_cast<int>(other->getKind());
    // The command is one step below the connection and the table two; the connection finds itself.
    // The folder lies above it, so the walk up ends without a match and gives null.
    EXPECT_EQ(findConnectionItem(command), &source);
    EXPECT_EQ(findConnectionItem(table), &source);
    EXPECT_EQ(findConnectionItem(source), &source);
    EXPECT_EQ(findConnectionItem(folder), nullptr);
}

TEST(ExplorerConnectionNodes, AFileNodeWithoutAPathOpensNothingAndOneThatFailsIsShown)
{
    // Collects the messages, which are what tells the two cases apart, since both calls return
    // false.
    ScriptedUser user;
    test::TestReport report;
    test::TempFolder folder;
    DbItem node(DbItemKind::fileDataSource);
    EXPECT_FALSE(openFileNode(node, *report->getDatabaseDefinition(), nullptr));
    EXPECT_TRUE(user.messages.empty());
    // Despite its name, the property holds the path of a file. Nothing creates gone.qry in the
    // temporary folder, so opening it must fail.
    node.setProperty(L"Directory", folder.file(L"gone.qry"));
    EXPECT_FALSE(openFileNode(node, *report->getDatabaseDefinition(), nullptr));
    EXPECT_FALSE(user.messages.empty());
    // A failed open must leave no half-added table in the report's definition.
    EXPECT_EQ(report->getDatabaseDefinition()->getTableCount(), 0U);
}

} // namespace
} // namespace zentyr::ui
