// The Database Expert as the designer opens it over a report of one table of an SQLite file, with the steps that its
// tests give the sheet: the tables of the Data tab's trees, and a table of the file added with ">".
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/location/TreeNodes.h"
#include "ui/database-expert/DatabaseExpertFolder.h"
#include "ui/explorer/VDataExplorerTree.h"
#include "ui/wizard/WizardIds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace zentyr::ui::test_wizard {

using test::DialogDriver;
using test::SqliteFixture;
using test::TestReport;

inline constexpr char ordersAndLines[] = R"(
        CREATE TABLE orders(id INTEGER, amount NUMERIC);
        INSERT INTO orders VALUES (1, 12.5), (2, 7.25), (3, 100);
        CREATE TABLE lines(id INTEGER, qty INTEGER);
        INSERT INTO lines VALUES (1, 3), (1, 4), (2, 10))";

inline HWND currentPage(HWND sheet)
{
    return PropSheet_GetCurrentPageHwnd(sheet);
}

inline bool enabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id));
}

struct DatabaseExpert : testing::Test
{
    explicit DatabaseExpert(const char* sql = ordersAndLines) : data(sql)
    {
        installDatabaseExpertFolder(true);
        test::addSqliteTable(report.definition(), data, L"orders");
    }
    ~DatabaseExpert() override
    {
        installDatabaseExpertFolder(false);
        releaseDataExplorerModel();
    }

    DBDatabaseDefinition& database() const { return *report->getDatabaseDefinition(); }

    /// Opens the expert as the designer does, with the steps given to `driver`.
    Status run(DatabaseExpertTab tab = DatabaseExpertTab::data)
    {
        DatabaseExpertRequest request(nullptr, *report.document, tab);
        driver.startOnNextDialog();
        return dialogRegistry().run(DialogId::databaseExpert, request);
    }

    /// The data explorer's tree of the Data tab.
    static VDataExplorerTree& availableTree(HWND sheet)
    {
        auto* tree = dynamic_cast<VDataExplorerTree*>(
            Window::fromHandle(GetDlgItem(currentPage(sheet), dataSourceAvailableTree)));
        EXPECT_TRUE(tree);
        return *tree;
    }

    /// The file's connection under "Current Connections", opened to its tables.
    HTREEITEM openConnection(VDataExplorerTree& tree) const
    {
        HTREEITEM current = test::childNode(tree.handle(), nullptr, L"Current Connections");
        tree.expandItem(current, true);
        HTREEITEM connection = test::childNode(tree.handle(), current, data.path() + L" [SQLite]");
        if (!connection)
            connection = test::childNode(tree.handle(), current, data.path());
        EXPECT_TRUE(connection);
        if (connection)
            tree.expandItem(connection, true);
        return connection;
    }

    /// Steps that select the file's table on the left and press ">".
    void addTable(const wchar_t* name)
    {
        driver.then([this, name](HWND sheet) {
            VDataExplorerTree& tree = availableTree(sheet);
            HTREEITEM connection = openConnection(tree);
            ASSERT_TRUE(connection);
            HTREEITEM table = test::childNode(tree.handle(), connection, name);
            ASSERT_TRUE(table);
            tree.selectItem(table, true);
        });
        driver.then([](HWND sheet) {
            EXPECT_TRUE(enabled(currentPage(sheet), dataSourceAddButton));
            DialogDriver::click(currentPage(sheet), dataSourceAddButton);
        });
    }

    SqliteFixture data;
    ScriptedUser user;
    TestReport report;
    DialogDriver driver;
};

} // namespace zentyr::ui::test_wizard
