// The Data Explorer dialog as a window, driven by control id: the tree's folders opened to an SQLite file's tables
// that Add puts into the report, the log-on mode that the designer opens with the PostgreSQL server's data source, the
// buttons that follow the selection, the size below which it cannot shrink, and a user's whole road from the server's
// tables and a command through Show SQL Query to Set Datasource Location.

#include "database/DBDatabaseDefinition.h"
#include "database/commands/AddCommandPrompt.h"
#include "database/connections/LogonPrompt.h"
#include "database/query/FieldValueQuery.h"
#include "designer/interfaces/ReportSqlQuery.h"
#include "designer/interfaces/ShowSqlQueryPrompt.h"
#include "document/RDReportDocument.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "fields/values/TypedValue.h"
#include "support/options/DatabaseOptions.h"
#include "support/user/DialogRegistry.h"
#include "support/user/PromptRunners.h"
#include "tests/harness/FieldSums.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/StatusChecks.h"
#include "support/system/Utf8.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/QueryBuilderNaming.h"
#include "tests/ui/location/ExplorerChoices.h"
#include "ui/command-dialogs/CommandDialogIds.h"
#include "ui/command-dialogs/VAddCommandDialog.h"
#include "ui/command-dialogs/VCommandParameterDialog.h"
#include "ui/explorer/ExplorerDialogIds.h"
#include "ui/window/CommandUpdate.h"
#include "ui/explorer/ExplorerObjects.h"
#include "ui/explorer/HistoryEntry.h"
#include "ui/location/ConnectionTransfer.h"
#include "ui/location/LocationDialogIds.h"
#include "ui/location/VSetDatasourceLocationDialog.h"
#include "ui/location/VShowSQLQueryDialog.h"
#include "ui/explorer/VDataExplorerDialog.h"
#include "ui/resources/OptionPageIds.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::PostgresFixture;
using test::SqliteFixture;
using test::sumOfField;
using test::TestReport;

/// The tree item whose text is `text` among the children of `parent` (the top items for null).
HTREEITEM childOf(const VDataExplorerTree& tree, HTREEITEM parent, std::wstring_view text)
{
    // Looks through one level only and returns the first item whose whole text matches. A folder's
    // children must be in the tree already, so callers open it first. A null parent means the top
    // level, which is also what a nested call searches when its inner folder was not found.
    for (HTREEITEM item = parent ? tree.getChildItem(parent) : tree.getRootItem(); item;
         item = tree.getNextSiblingItem(item)) {
        if (tree.getItemText(item) == text)
            return item;
    }
    return nullptr;
}

// The texts come in the order of the tree, which some callers compare and not just the set. A
// folder without children gives an empty list.
std::vector<std::wstring> childTexts(const VDataExplorerTree& tree, HTREEITEM parent)
{
    std::vector<std::wstring> texts;
    for (HTREEITEM item = parent ? tree.getChildItem(parent) : tree.getRootItem(); item;
         item = tree.getNextSiblingItem(item))
        texts.push_back(tree.getItemText(item));
    return texts;
}

bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id));
}

/// Selects the connection's "Add Command" and presses Add, with `command` ready for the dialog that it opens.
void pressAddCommand(HWND window, VDataExplorerTree& tree, HTREEITEM connection, DialogDriver& command)
{
    HTREEITEM addCommand = childOf(tree, connection, L"Add Command");
    // A failed assertion leaves this helper but not the step that called it; nothing is pressed
    // then, and the driver for the second dialog is not started.
    ASSERT_TRUE(addCommand);
    tree.selectItem(addCommand, true);
    // The second driver is started before Add is pressed, so that it is already waiting when the
    // dialog opens.
    command.startOnNextDialog();
    DialogDriver::click(window, dataExplorerAddButton);
}

/// What a test opened is closed again, so that the next test finds every connection as a user would.
void logOffEverything()
{
    std::vector<QEPropertyBagRef> connections;
    // This is cleaning up after a test that may itself have failed, so a list that cannot be read
    // is no further failure.
    if (failed(listEngineConnections(connections)))
        return;
    for (const QEPropertyBagRef& connection : connections) {
        // Connections that are already closed are passed over. The status is dropped on purpose,
        // so that one connection that will not log off does not keep the others open.
        if (connection.isConnected(true))
            ignoreStatus(connection.logOff(true));
    }
}

/// The server's data source under ODBC, below an opened "Create New Connection"; null when it is not listed.
HTREEITEM serversDataSource(VDataExplorerTree& tree)
{
    HTREEITEM odbc = childOf(tree, childOf(tree, nullptr, L"Create New Connection"), L"ODBC");
    if (!odbc)
        return nullptr;
    // The data sources are looked for after the folder is opened, since they may not be listed
    // before. The item is found by the start of its text, because a caption may go on after the
    // name.
    tree.expandItem(odbc, true);
    for (HTREEITEM each = tree.getChildItem(odbc); each; each = tree.getNextSiblingItem(each)) {
        if (tree.getItemText(each).starts_with(PostgresFixture::dataSource()))
            return each;
    }
    return nullptr;
}

/// How many items below ODBC stand for the server's data source: an earlier test's connection to it may be listed too.
std::size_t serversDataSourceCount(VDataExplorerTree& tree)
{
    // Counts what is listed at this moment and does not open the folder, so that asking for the
    // number does not change it.
    const std::vector<std::wstring> shown =
        childTexts(tree, childOf(tree, childOf(tree, nullptr, L"Create New Connection"), L"ODBC"));
    return static_cast<std::size_t>(std::ranges::count_if(
        shown, [](const std::wstring& text) { return text.starts_with(PostgresFixture::dataSource()); }));
}

/// The steps that open "Create New Connection", the server's data source below ODBC (which asks for the logon) and its
/// tables: `source` and `tables` are set as the steps run.
void openServersTables(DialogDriver& driver, VDataExplorerTree& tree, HTREEITEM& source, HTREEITEM& tables)
{
    // The steps are queued here and run later, while the dialog is open. They hold references to
    // the tree and to both items, so the caller's variables must outlive the dialog's run.
    driver.then([&tree](HWND) { tree.expandItem(childOf(tree, nullptr, L"Create New Connection"), true); });
    driver.then([&tree, &source](HWND) {
        source = serversDataSource(tree);
        ASSERT_TRUE(source);
        // Opening the data source is what asks for the logon, so an answer must be scripted before
        // the dialog runs. Its tables are looked for in the next step.
        tree.expandItem(source, true);
    });
    driver.then([&tree, &source, &tables](HWND) {
        tables = childOf(tree, source, L"Tables");
        if (!tables) // tables of one kind stand straight under the connection
            tables = source;
        tree.expandItem(tables, true);
    });
}

/// A step for each table: it is selected below `tables` and added with Add.
void addTables(DialogDriver& driver, VDataExplorerTree& tree, const HTREEITEM& tables,
               std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names) {
        // The name is captured by value because the loop variable is gone when the step runs. The
        // folder is captured by reference because it is still null now and is set by an earlier
        // step.
        driver.then([&tree, &tables, name](HWND window) {
            HTREEITEM item = childOf(tree, tables, name);
            ASSERT_TRUE(item) << toUtf8(name);
            tree.selectItem(item, true);
            DialogDriver::click(window, dataExplorerAddButton);
        });
    }
}

/// The logon sheet, answered with the server's logon to the fixture's database.
void answerLogon(ScriptedUser& user, const PostgresFixture& server)
{
    // The answer runs when the sheet is shown, so the server fixture, held by reference, must
    // still exist then.
    user.willAnswer<LogonPrompt>([&server](LogonPrompt& sheet) {
        sheet.setValue(QEPropertyName::databaseName, server.database());
        sheet.setValue(QEPropertyName::userId, PostgresFixture::user());
        sheet.setValue(QEPropertyName::password, PostgresFixture::password());
        return Status::ok;
    });
}

// Installs the explorer for the length of a test. Prompts and messages go to the scripted user, so
// a test can read them from its lists.
struct DialogTest : testing::Test
{
    DialogTest() { installDataExplorerDialog(true); }
    ~DialogTest() override
    {
        installDataExplorerDialog(false);
        // The explorer's model is released before the connections are logged off, so that it does
        // not hold on to them while they close.
        releaseDataExplorerModel();
        logOffEverything();
    }

    ScriptedUser user;
    DialogDriver driver;
};

/// A new report without tables, and the explorer that adds the server's tables to it.
struct ServerTablesTest : DialogTest
{
    // Takes the database away from the new report and then asks for its definition again. It is a
    // function because it has to run among the member initialisers, after the report is made and
    // before the dialog is.
    static DBDatabaseDefinition& emptied(TestReport& report)
    {
        report->setFieldDatabase(nullptr);
        return *report->getDatabaseDefinition();
    }

    // The order of these members matters: the definition comes from the report, the dialog is
    // given the definition's address, and the tree belongs to the dialog.
    TestReport report;
    DBDatabaseDefinition& database = emptied(report);
    VDataExplorerDialog dialog{{.mode = ExplorerMode::addToReport, .definition = &database}, nullptr};
    VDataExplorerTree& tree = dialog.tree();
    HTREEITEM source = nullptr;
    HTREEITEM tables = nullptr;
};

// A report without tables beside an open connection to a SQLite file. The connection is opened in
// the constructor, so that the explorer lists it under Current Connections.
struct SqliteDialogTest : DialogTest
{
    SqliteDialogTest()
    {
        report->setFieldDatabase(nullptr);
        std::wstring text;
        // The connection text holds one item, the path of the file; from it the connection is made
        // and then opened.
        appendConnectionItem(text, QEPropertyName::dataFile, data.path());
        EXPECT_EQ(QEPropertyBagRef::create(text, connection), Status::ok);
        EXPECT_EQ(connection.openConnection(), Status::ok);
    }

    // The sum of a column as the report reads it, to be held against the sum that SQL gives on the
    // same file.
    double sumOf(const wchar_t* column) { return sumOfField(*report->getDatabaseDefinition(), report.column(column)); }

    // The amounts add up to 119.75 and the quantities to 17. The two sums differ, so a column read
    // from the wrong table would show.
    SqliteFixture data{R"(
        CREATE TABLE orders(id INTEGER, amount NUMERIC);
        INSERT INTO orders VALUES (1, 12.5), (2, 7.25), (3, 100);
        CREATE TABLE lines(id INTEGER, qty INTEGER);
        INSERT INTO lines VALUES (1, 3), (1, 4), (2, 10))"};
    TestReport report;
    QEPropertyBagRef connection;
};

TEST_F(SqliteDialogTest, tablesPickedInTheTreeAreAddedToTheReportWhichReadsThemAsSqlDoes)
{
    // Counts how often the dialog tells its owner that the tables have changed.
    int changes = 0;
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport,
                                .definition = report->getDatabaseDefinition(),
                                .tablesChanged = [&] { ++changes; }},
                               nullptr);
    VDataExplorerTree& tree = dialog.tree();
    // Set by the second step and read by the later ones. The steps run in the order in which they
    // are queued, and none runs before doModal.
    HTREEITEM tables = nullptr;
    driver.then([&](HWND window) {
        EXPECT_THAT(childTexts(tree, nullptr),
                    testing::ElementsAre(L"Project Data", L"Current Connections", L"Favorites", L"History",
                                         L"Create New Connection"));
        EXPECT_EQ(DialogDriver::text(window, dataExplorerAddButton), L"&Add");
        // Nothing that could be added is selected yet, so Add is disabled when the dialog opens.
        EXPECT_FALSE(enabled(window, dataExplorerAddButton));
        tree.expandItem(childOf(tree, nullptr, L"Current Connections"), true);
    });
    driver.then([&](HWND) {
        HTREEITEM sales = childOf(tree, childOf(tree, nullptr, L"Current Connections"), data.path() + L" [SQLite]");
        if (!sales) // the caption shows the description only as the options say
            sales = childOf(tree, childOf(tree, nullptr, L"Current Connections"), data.path());
        ASSERT_TRUE(sales);
        tree.expandItem(sales, true);
        // Tables of one kind stand straight under the connection.
        EXPECT_THAT(childTexts(tree, sales), testing::IsSupersetOf({L"lines", L"orders"}));
        tables = sales;
    });
    driver.then([&](HWND window) {
        tree.selectItem(childOf(tree, tables, L"orders"), true);
        EXPECT_TRUE(enabled(window, dataExplorerAddButton));
        // Remove is for tables that are in the report. It is disabled until Add has done its work,
        // which the next step looks at.
        EXPECT_FALSE(enabled(window, dataExplorerRemoveButton));
        DialogDriver::click(window, dataExplorerAddButton);
    });
    driver.then([&](HWND window) {
        EXPECT_TRUE(enabled(window, dataExplorerRemoveButton)); // the table is in the report now
        tree.selectItem(childOf(tree, tables, L"lines"), true);
        DialogDriver::click(window, dataExplorerAddButton);
    });
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    // The driver must be started before doModal, which does not return until a step closes the
    // dialog.
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    // An assertion that fails inside a step ends that step only, so the count shows that the
    // dialog was taken through the five of them and not closed early.
    EXPECT_EQ(driver.stepsRun(), 5u);

    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    EXPECT_EQ(database.getTableCount(), 2u);
    // At least one notice for each of the two tables is asked for; more are allowed.
    EXPECT_GE(changes, 2);
    // Both sides should give 12.5 + 7.25 + 100 = 119.75, and below 3 + 4 + 10 = 17.
    EXPECT_EQ(sumOf(L"orders.amount"), data.number("SELECT sum(amount) FROM orders"));
    EXPECT_EQ(sumOf(L"lines.qty"), data.number("SELECT sum(qty) FROM lines"));
    EXPECT_TRUE(user.messages.empty());
}

// The connection, remembered in History and kept as a favourite, is logged off; in a new tree both folders list it,
// and its entry opens to its tables, one of which Add puts into the report.
TEST_F(SqliteDialogTest, theSavedConnectionsAreListedAndOpenToTheirTables)
{
    // History and Favorites are pointed at temporary folders, so the lists hold what this test
    // saves and the user's own entries stay untouched.
    const test::TempFolder history, favourites;
    const ScopedHistoryFolders folders({.history = history.path() + L"\\History", .favorites = favourites.path()});
    // The connection transfer is installed before the attributes are read, and taken out again
    // once the dialog has closed.
    installConnectionTransfer(true);
    {
        // The block lets go of the saved item before the connection is logged off.
        DbItem saved(ExplorerRoot::get().objectFor(connection));
        readConnectionAttributes(saved, true);
        ASSERT_TRUE(HistoryEntry::addToFavorites(saved));
    }
    // With the connection closed, the tables seen later can come only from opening the saved
    // entry, which has to connect again.
    ASSERT_EQ(connection.logOff(true), Status::ok);

    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition()},
                               nullptr);
    VDataExplorerTree& tree = dialog.tree();
    std::vector<std::wstring> historyShown, favouritesShown, tablesShown;
    driver.then([&](HWND) {
        // Opens a top folder and returns its item. The children are read straight afterwards,
        // within the same step, so opening must fill the folder at once.
        const auto open = [&](const wchar_t* name) {
            HTREEITEM folder = childOf(tree, nullptr, name);
            tree.expandItem(folder, true);
            return folder;
        };
        favouritesShown = childTexts(tree, open(L"Favorites"));
        HTREEITEM folder = open(L"History");
        historyShown = childTexts(tree, folder);
        // The history folder was empty before this test, so its first entry is the connection
        // saved above.
        HTREEITEM entry = tree.getChildItem(folder);
        ASSERT_TRUE(entry);
        tree.expandItem(entry, true);
        tablesShown = childTexts(tree, entry);
        tree.selectItem(childOf(tree, entry, L"orders"), true);
    });
    // Add is pressed in a step of its own, after the selection made at the end of the last step.
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerAddButton); });
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    installConnectionTransfer(false);
    // The caption may show a description behind the path, as the options say, so only its
    // beginning is compared.
    const auto isTheFile = testing::StartsWith(data.path());
    // Exactly one entry is expected in each folder, so a connection saved twice would fail here.
    EXPECT_THAT(historyShown, testing::ElementsAre(isTheFile));
    EXPECT_THAT(favouritesShown, testing::ElementsAre(isTheFile));
    // Other items may stand beside the tables below the entry, so the two names have to be among
    // them and need not be alone.
    EXPECT_THAT(tablesShown, testing::IsSupersetOf({L"lines", L"orders"}));
    EXPECT_EQ(sumOf(L"orders.amount"), data.number("SELECT sum(amount) FROM orders"));
    EXPECT_TRUE(user.messages.empty());
}

// In the log-on mode an open connection logged off leaves Current Connections, while a History entry logged off stays
// there, to log on again.
TEST_F(SqliteDialogTest, aConnectionLoggedOffLeavesTheTreeAndASavedEntryStays)
{
    const test::TempFolder history, favourites;
    const ScopedHistoryFolders folders({.history = history.path() + L"\\History", .favorites = favourites.path()});
    installConnectionTransfer(true);
    {
        // Reading the attributes of the open connection is what puts it into History here; it is
        // not added to Favorites.
        DbItem saved(ExplorerRoot::get().objectFor(connection));
        readConnectionAttributes(saved, true);
    }
    // In this mode the dialog needs no report, and its two buttons log on and log off where they
    // otherwise add and remove.
    VDataExplorerDialog dialog({.mode = ExplorerMode::logOn}, nullptr);
    VDataExplorerTree& tree = dialog.tree();
    // One matcher serves for three lists: the file is among the items, whatever else is listed and
    // whatever follows the path in its caption.
    const auto isTheFile = testing::Contains(testing::StartsWith(data.path()));
    std::vector<std::wstring> currentBefore, currentAfter, historyAfter;
    HTREEITEM entry = nullptr;
    driver.then([&](HWND window) {
        HTREEITEM current = childOf(tree, nullptr, L"Current Connections");
        currentBefore = childTexts(tree, current);
        // The folder has not been opened by the test: in this mode the open connections are
        // already listed below it. The first of them is the fixture's connection, and Remove logs
        // it off.
        tree.selectItem(tree.getChildItem(current), true);
        DialogDriver::click(window, dataExplorerRemoveButton);
    });
    driver.then([&](HWND window) {
        // Read in the next step, when the log-off has been carried out and the tree has been
        // brought up to date.
        currentAfter = childTexts(tree, childOf(tree, nullptr, L"Current Connections"));
        HTREEITEM folder = childOf(tree, nullptr, L"History");
        tree.expandItem(folder, true);
        entry = tree.getChildItem(folder);
        ASSERT_TRUE(entry);
        tree.selectItem(entry, true);
        // Add is the log-on button in this mode, so the saved entry is connected here from what
        // History holds.
        DialogDriver::click(window, dataExplorerAddButton);
    });
    driver.then([&](HWND window) {
        // Log Off is enabled only if the log-on of the step before succeeded, so this checks it
        // before the entry is logged off again.
        EXPECT_TRUE(enabled(window, dataExplorerRemoveButton)) << "logged on";
        DialogDriver::click(window, dataExplorerRemoveButton);
    });
    driver.then([&](HWND window) {
        historyAfter = childTexts(tree, childOf(tree, nullptr, L"History"));
        DialogDriver::click(window, dataExplorerCloseButton);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    installConnectionTransfer(false);
    EXPECT_THAT(currentBefore, isTheFile);
    EXPECT_THAT(currentAfter, testing::Not(isTheFile));
    EXPECT_THAT(historyAfter, isTheFile);
    // The connection made by the fixture is asked too, so the log-off is seen in the connection
    // itself and not just in the tree.
    EXPECT_FALSE(connection.isConnected(true));
    EXPECT_TRUE(user.messages.empty());
}

/// The rows of a two-column list view, as "name=value".
std::vector<std::wstring> listRows(HWND list)
{
    // Reads the rows from the control in the order shown. A name longer than 255 characters or a
    // value longer than 511 would be cut by the buffers.
    std::vector<std::wstring> rows;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        wchar_t name[256]{};
        wchar_t value[512]{};
        ListView_GetItemText(list, row, 0, name, 256);
        ListView_GetItemText(list, row, 1, value, 512);
        rows.push_back(std::wstring(name) + L'=' + value);
    }
    return rows;
}

// Asks the tree for a command's state in the way that a menu does before it shows. The expectation
// fails for an id that the tree does not know, so a false result is not mistaken for a disabled
// command.
bool commandEnabled(VDataExplorerTree& tree, UINT id)
{
    CommandUpdate command{.id = id};
    EXPECT_TRUE(tree.updateCommand(command));
    return command.enabled;
}

TEST_F(SqliteDialogTest, theConnectionsAddCommandAsksForTheCommandWhichTheReportReadsAsSqlDoes)
{
    // The dialog is installed before the prompt can be asked, because the answer below looks it up
    // among the runners.
    installAddCommandDialog(true);
    // The scripted user stands between the prompt and its dialog. This answer hands the prompt on
    // to the installed runner, so that the real dialog opens for the second driver; with no runner
    // the prompt fails as not supported.
    user.willAnswer<AddCommandPrompt>([](AddCommandPrompt& prompt) {
        const PromptRunner* runner = promptRunners().find(prompt);
        return runner ? (*runner)(prompt) : Status::notSupported;
    });
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition()},
                               nullptr);
    VDataExplorerTree& tree = dialog.tree();
    DialogDriver command;
    // Queued now and started by pressAddCommand, when the explorer is already open; started
    // earlier, it would take the explorer for its dialog.
    command.then([](HWND window) {
        DialogDriver::setText(window, addCommandSqlEdit, L"SELECT id, amount FROM orders WHERE amount > 10");
        DialogDriver::click(window, IDOK);
    });
    driver.then([&](HWND) { tree.expandItem(childOf(tree, nullptr, L"Current Connections"), true); });
    driver.then([&](HWND window) {
        HTREEITEM connections = childOf(tree, nullptr, L"Current Connections");
        HTREEITEM sales = childOf(tree, connections, data.path() + L" [SQLite]");
        if (!sales)
            sales = childOf(tree, connections, data.path());
        ASSERT_TRUE(sales);
        tree.expandItem(sales, true);
        // The command's dialog opens above the explorer, and the second driver works through it
        // while the explorer waits.
        pressAddCommand(window, tree, sales, command);
    });
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    installAddCommandDialog(false);
    EXPECT_EQ(command.stepsRun(), 1u);

    // The command stands in the report as a table with the alias "Command", although no name was
    // given in the dialog.
    ASSERT_TRUE(report->getDatabaseDefinition()->findTableByAlias(L"Command"));
    // The condition leaves out 7.25, so the sum is 12.5 + 100 = 112.5 and not the 119.75 of the
    // whole table.
    EXPECT_EQ(sumOf(L"Command.amount"), data.number("SELECT sum(amount) FROM orders WHERE amount > 10"));
}

// With a query builder named for its provider, a connection's Add Command asks the builder and not the dialog.
TEST_F(SqliteDialogTest, theConnectionsAddCommandAsksTheQueryBuilderNamedForItsProvider)
{
    // The builder is named for as long as this object lives, which is to the end of the test.
    const test::QueryBuilderNaming naming;
    // A second file, apart from the fixture's, because its connection has to carry the provider
    // that the builder is named for.
    const SqliteFixture sales{"CREATE TABLE sales(id INTEGER, amount NUMERIC);"
                              "INSERT INTO sales VALUES (1, 4.5), (2, 8), (3, 16);"};
    QEPropertyBagRef provided;
    ASSERT_OK(QEPropertyBagRef::create(test::QueryBuilderNaming::connectionTextOf(sales.path()), provided));
    // Opened so that it is listed under Current Connections, beside the fixture's own connection.
    ASSERT_OK(provided.openConnection());
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition()},
                               nullptr);
    VDataExplorerTree& tree = dialog.tree();
    DialogDriver builder;
    std::wstring shownProvider;
    // The step first notes which provider the builder was shown, then gives the command's text and
    // closes it with OK.
    builder.then([&](HWND window) {
        shownProvider = DialogDriver::text(window, test::QueryBuilderNaming::providerText);
        DialogDriver::setText(window, test::QueryBuilderNaming::sqlEdit, L"SELECT id, amount FROM sales WHERE id < 3");
        DialogDriver::click(window, IDOK);
    });
    driver.then([&](HWND) { tree.expandItem(childOf(tree, nullptr, L"Current Connections"), true); });
    driver.then([&](HWND window) {
        HTREEITEM connections = childOf(tree, nullptr, L"Current Connections");
        HTREEITEM source = childOf(tree, connections, sales.path());
        ASSERT_TRUE(source) << testing::PrintToString(childTexts(tree, connections));
        tree.expandItem(source, true);
        pressAddCommand(window, tree, source, builder);
    });
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    EXPECT_EQ(builder.stepsRun(), 1u);
    // The builder must be told the provider for which it was chosen.
    EXPECT_EQ(shownProvider, test::QueryBuilderNaming::provider);
    // The prompt for the ordinary dialog would be recorded by the scripted user, so an empty list
    // shows that the builder was asked in its place.
    EXPECT_TRUE(user.prompts.empty()) << "Add Command To Report is not asked";

    ASSERT_TRUE(report->getDatabaseDefinition()->findTableByAlias(L"Command"));
    // Ids 1 and 2 pass the condition, so the sum is 4.5 + 8 = 12.5; the 16 of the third row is
    // left out.
    EXPECT_EQ(sumOf(L"Command.amount"), sales.number("SELECT sum(amount) FROM sales WHERE id < 3"));
}

/// Opens "Create New Connection" and then "Database Files", whose first opening asks for a file at once.
HTREEITEM openDatabaseFiles(VDataExplorerTree& tree)
{
    // The file dialog comes up while "Database Files" is being opened, so a caller must have
    // started a driver for it first. The result is null when the folder is not listed.
    HTREEITEM create = childOf(tree, nullptr, L"Create New Connection");
    tree.expandItem(create, true);
    HTREEITEM files = childOf(tree, create, L"Database Files");
    if (files)
        tree.expandItem(files, true);
    return files;
}

TEST_F(SqliteDialogTest, findDatabaseFileOpensThePickedFileAsAConnectionWithItsTables)
{
    // The picked file has a table of its own name, "parts", so its tables cannot be confused with
    // those of the fixture's file.
    const SqliteFixture other("CREATE TABLE parts(id INTEGER)");
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition()},
                               nullptr);
    VDataExplorerTree& tree = dialog.tree();
    DialogDriver files;
    files.then([&](HWND frame) { test::typeIntoFileDialog(frame, other.path()); });
    std::vector<std::wstring> shown;
    bool findShown = false;
    driver.then([&](HWND window) {
        // Started inside the step, because a driver takes the next dialog to open: started
        // outside, it would wait on the explorer in place of the file dialog.
        files.startOnNextDialog();
        HTREEITEM folder = openDatabaseFiles(tree);
        ASSERT_TRUE(folder);
        // The item that asks for a file has to stay in the folder, beside the connection that it
        // made, so that another file can be picked.
        findShown = childOf(tree, folder, L"Find Database File") != nullptr;
        // The connection is found by its path, and its children are read without opening it:
        // picking a file both connects to it and shows its tables.
        for (HTREEITEM each = tree.getChildItem(folder); each; each = tree.getNextSiblingItem(each)) {
            if (tree.getItemText(each).starts_with(other.path()))
                shown = childTexts(tree, each);
        }
        DialogDriver::click(window, dataExplorerCloseButton);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    // Shows that the file dialog came up by itself when the folder was opened, since the test did
    // not ask for it.
    EXPECT_EQ(files.stepsRun(), 1u);
    EXPECT_THAT(shown, testing::Contains(L"parts"));
    EXPECT_TRUE(findShown);
    EXPECT_TRUE(user.messages.empty());
}

// With no definition in the request there is no report that the query could be put into.
TEST_F(DialogTest, findDatabaseFileWithoutAReportRefusesAQueryFileWithItsMessage)
{
    test::TempFolder folder;
    const std::wstring query = folder.file(L"sales.QRY");
    // The file has to exist for the file dialog to accept it. Its one byte says nothing of a
    // query, so its name alone marks it as one.
    test::writeFileBytes(query, std::vector<std::uint8_t>{'x'});
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport}, nullptr);
    VDataExplorerTree& tree = dialog.tree();
    DialogDriver files;
    files.then([&](HWND frame) { test::typeIntoFileDialog(frame, query); });
    driver.then([&](HWND window) {
        files.startOnNextDialog();
        // The folder is found and opened even though the picked file is refused.
        EXPECT_TRUE(openDatabaseFiles(tree));
        DialogDriver::click(window, dataExplorerCloseButton);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    EXPECT_EQ(files.stepsRun(), 1u);
    // One message and no more: the refusal is told once, with a caption of its own.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"Operation not available !");
    EXPECT_EQ(user.messages[0].text,
              L"This operation is only available against an opened report.\r\nPlease open or create a report first.");
}

// Two kinds of item are selected in turn, a table and its connection, and the commands' states are
// compared.
TEST_F(SqliteDialogTest, theContextMenusCommandsFollowTheItemAndPropertiesShowTheConnections)
{
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition()},
                               nullptr);
    VDataExplorerTree& tree = dialog.tree();
    HTREEITEM sales = nullptr;
    std::vector<std::wstring> shown;
    DialogDriver properties;
    // The Properties dialog is read and closed by a driver of its own; its rows are kept and
    // checked after both dialogs are gone.
    properties.then([&](HWND window) {
        shown = listRows(GetDlgItem(window, explorerPropertiesList));
        DialogDriver::click(window, IDOK);
    });
    driver.then([&](HWND) {
        HTREEITEM current = childOf(tree, nullptr, L"Current Connections");
        tree.expandItem(current, true);
        sales = tree.getChildItem(current);
        tree.expandItem(sales, true);
        tree.selectItem(childOf(tree, sales, L"orders"), true);
        EXPECT_TRUE(commandEnabled(tree, explorerAddToReportCommand));
        // The table is not in the report yet, so there is nothing to remove.
        EXPECT_FALSE(commandEnabled(tree, explorerRemoveFromReportCommand));
        EXPECT_FALSE(commandEnabled(tree, explorerAddToFavoritesCommand)); // a table is no favourite
        EXPECT_FALSE(commandEnabled(tree, explorerDeleteFavoriteCommand));
        EXPECT_TRUE(commandEnabled(tree, explorerRefreshCommand));
        // The menu's command is run directly, without a menu; the table it adds is counted in the
        // next step.
        tree.runCommand(explorerAddToReportCommand);
    });
    driver.then([&](HWND) {
        EXPECT_EQ(report->getDatabaseDefinition()->getTableCount(), 1u);
        tree.selectItem(sales, true);
        // A connection is not a table and cannot be added, but it can be kept as a favourite, just
        // the other way round from the table above.
        EXPECT_FALSE(commandEnabled(tree, explorerAddToReportCommand));
        EXPECT_TRUE(commandEnabled(tree, explorerAddToFavoritesCommand));
        EXPECT_TRUE(commandEnabled(tree, explorerPropertiesCommand));
        // The driver is started before the command, because the Properties dialog runs inside that
        // call and would otherwise wait for a user.
        properties.startOnNextDialog();
        tree.runCommand(explorerPropertiesCommand);
    });
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    EXPECT_EQ(driver.stepsRun(), 3u);
    ASSERT_FALSE(shown.empty());
    // The type of the database must head the list; the data file may stand anywhere in it.
    EXPECT_EQ(shown.front(), L"Database Type=SQLite");
    EXPECT_THAT(shown, testing::Contains(L"Data File=" + data.path()));
}

// A right click shows the menu of the item clicked; the menu asked for from the keyboard afterwards is the menu of the
// selected item again, so that its Add to Report adds the table that the user sees selected.
TEST_F(SqliteDialogTest, theKeyboardsMenuAfterARightClickOnAnotherItemIsTheSelectedItems)
{
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition()},
                               nullptr);
    VDataExplorerTree& tree = dialog.tree();
    // Both items are set in the first step and used in the second, so they live outside the steps.
    HTREEITEM orders = nullptr;
    HTREEITEM lines = nullptr;
    driver.then([&](HWND) {
        HTREEITEM current = childOf(tree, nullptr, L"Current Connections");
        tree.expandItem(current, true);
        HTREEITEM sales = tree.getChildItem(current);
        tree.expandItem(sales, true);
        orders = childOf(tree, sales, L"orders");
        lines = childOf(tree, sales, L"lines");
        ASSERT_TRUE(orders && lines);
        // "orders" is selected before the right click on "lines", so that the selected item and
        // the clicked one differ.
        tree.selectItem(orders, true);
        // The menu's own loop reads the key waiting for it: the menu closes with nothing chosen.
        DialogDriver::keyIn(tree.handle(), VK_ESCAPE);
        // The call returns once the menu has closed. Its commands were meant for "lines", the
        // current item, while the tree's caret stays on "orders".
        tree.onRightClick(lines);
        EXPECT_EQ(tree.currentItem(), lines);
        EXPECT_EQ(tree.caret(), orders);
    });
    driver.then([&](HWND) {
        // The menu key's menu, whose "&Add to Report" is chosen by its letter.
        PostMessageW(tree.handle(), WM_CHAR, L'a', 1);
        // The letter is posted first and this message is sent, so the letter is already waiting
        // when the menu's loop begins. The position (-1, -1) marks a menu asked for from the
        // keyboard.
        SendMessageW(tree.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.handle()), MAKELPARAM(-1, -1));
        // The item remembered from the right click must be given up here, or the command would add
        // "lines".
        EXPECT_EQ(tree.currentItem(), orders);
    });
    // The chosen command may be carried out after the menu has closed, so this step waits for the
    // table to appear before it closes the dialog.
    driver.thenWhen([&](HWND) { return report->getDatabaseDefinition()->getTableCount() > 0; },
                    [&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    EXPECT_EQ(driver.stepsRun(), 3u);
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    // One table, and it is "orders": neither the menu that was closed with Escape nor the item
    // clicked earlier has added anything.
    ASSERT_EQ(database.getTableCount(), 1u);
    EXPECT_TRUE(database.findTableByAlias(L"orders"));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(SqliteDialogTest, itNeverShrinksBelowItsFirstSizeAndItsButtonsFollowTheRightEdge)
{
    VDataExplorerDialog dialog({.mode = ExplorerMode::addToReport, .definition = report->getDatabaseDefinition()},
                               nullptr);
    driver.then([&](HWND window) {
        // The button's place is taken before the window is resized, in screen coordinates like the
        // one taken afterwards; the window's corner does not move, so the difference is the
        // button's own.
        RECT before{};
        GetWindowRect(GetDlgItem(window, dataExplorerCloseButton), &before);
        RECT frame{};
        GetWindowRect(window, &frame);
        // The structure starts with zeros and the dialog is asked as Windows asks it during a
        // resize. The smallest size that it answers must be the size it opened with.
        MINMAXINFO limits{};
        SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(limits.ptMinTrackSize.x, frame.right - frame.left);
        EXPECT_EQ(limits.ptMinTrackSize.y, frame.bottom - frame.top);

        // SWP_NOMOVE makes Windows pass over the two zeros, so the window grows to the right and
        // downwards only.
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 40, frame.bottom - frame.top + 30,
                     SWP_NOMOVE | SWP_NOZORDER);
        RECT after{};
        GetWindowRect(GetDlgItem(window, dataExplorerCloseButton), &after);
        // The button moves by the whole of the growth, 40 across and 30 down, so it keeps its
        // distance from the right and bottom edges.
        EXPECT_EQ(after.left - before.left, 40);
        EXPECT_EQ(after.top - before.top, 30);
        DialogDriver::click(window, IDCANCEL);
    });
    driver.startOnNextDialog();
    // IDCANCEL comes back as it is, apart from the value for a dialog ended with Close.
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
}

TEST_F(DialogTest, theOptionsButtonAndMenuCommandEditTheDatabaseOptionsAndTheCaptionsFollowThem)
{
    // These options are shared by the whole program, so the old choice is kept here and put back
    // below, before the results are compared.
    DatabaseOptions& options = getDatabaseOptions();
    const DisplayFieldBy before = options.displayFieldBy;
    // The test starts from names alone, so that the first choice, descriptions, is a change that
    // can be seen in the tree.
    options.displayFieldBy = DisplayFieldBy::name;
    VDataExplorerDialog dialog({.mode = ExplorerMode::logOn}, nullptr);
    VDataExplorerTree& tree = dialog.tree();
    /// The sheet's steps: choose the caption on the Database page, then press `button`.
    const auto answerSheet = [](DialogDriver& sheet, int choice, int button) {
        sheet.then([choice, button](HWND window) {
            // The radio buttons belong to the page and OK and Cancel to the sheet around it, so
            // the page is fetched for the choice and the sheet is used for the button.
            HWND page = PropSheet_GetCurrentPageHwnd(window);
            CheckRadioButton(page, databaseShowName, databaseShowBoth, choice);
            DialogDriver::click(window, button);
        });
        // The driver is started here, so this must be called directly before the sheet is opened.
        sheet.startOnNextDialog();
    };
    // One driver for each opening of the sheet, so that the steps run can be added up at the end.
    DialogDriver byButton, byMenu, cancelled;
    std::vector<CaptionMode> seen;
    driver.then([&](HWND window) {
        // The sheet's driver is ready before the button is pressed, and the next step waits until
        // the tree's captions have changed.
        answerSheet(byButton, databaseShowDescription, IDOK);
        DialogDriver::click(window, dataExplorerOptionsButton);
    });
    // The menu's sheet runs within the step; the next step waits for what its OK changes.
    driver.thenWhen([&](HWND) { return tree.captionMode() == CaptionMode::description; },
                    [&](HWND) {
                        seen.push_back(tree.captionMode());
                        answerSheet(byMenu, databaseShowBoth, IDOK);
                        tree.runCommand(explorerOptionsCommand);
                    });
    driver.thenWhen([&](HWND) { return tree.captionMode() == CaptionMode::nameAndDescription; },
                    [&](HWND window) {
                        seen.push_back(tree.captionMode());
                        // The sheet is cancelled after another choice was made in it. The captions
                        // noted afterwards must be the same as before, so a choice that took
                        // effect without OK would show.
                        answerSheet(cancelled, databaseShowName, IDCANCEL);
                        tree.runCommand(explorerOptionsCommand);
                        seen.push_back(tree.captionMode());
                        DialogDriver::click(window, dataExplorerCloseButton);
                    });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    // Read before the old option is put back, since that would overwrite what the sheet stored.
    const DisplayFieldBy stored = options.displayFieldBy;
    options.displayFieldBy = before;

    EXPECT_EQ(byButton.stepsRun() + byMenu.stepsRun() + cancelled.stepsRun(), 3u);
    // The last mode stands twice: once as the menu's sheet set it and once after the cancelled
    // sheet.
    EXPECT_THAT(seen, testing::ElementsAre(CaptionMode::description, CaptionMode::nameAndDescription,
                                           CaptionMode::nameAndDescription));
    EXPECT_EQ(stored, DisplayFieldBy::nameAndDescription);
}

TEST_F(DialogTest, theDesignersLogOnDialogOpensOnCurrentConnectionsAndCountsOnlyCloseAsDone)
{
    // The labels show that the dialog was opened in its log-on mode; no item is selected and
    // nothing is logged on.
    driver.then([&](HWND window) {
        EXPECT_EQ(DialogDriver::text(window, dataExplorerAddButton), L"Log O&n");
        EXPECT_EQ(DialogDriver::text(window, dataExplorerRemoveButton), L"Lo&g Off");
        DialogDriver::click(window, dataExplorerCloseButton);
    });
    driver.startOnNextDialog();
    DialogRequest request;
    // Close counts as success. Below, the same request ended with Cancel gives userCancelled, so a
    // caller can tell the two apart.
    EXPECT_EQ(dialogRegistry().run(DialogId::dataExplorerLogon, request), Status::ok);

    // A new driver is used for the second opening, with Cancel as its one step.
    DialogDriver cancelling;
    cancelling.then([&](HWND window) { DialogDriver::click(window, IDCANCEL); });
    cancelling.startOnNextDialog();
    EXPECT_EQ(dialogRegistry().run(DialogId::dataExplorerLogon, request), Status::userCancelled);
}

TEST_F(DialogTest, theDatabaseLayersLogOnRoadReachesTheDialogWithAPlainRequest)
{
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    driver.then([&](HWND window) {
        EXPECT_EQ(DialogDriver::text(window, dataExplorerAddButton), L"Log O&n");
        DialogDriver::click(window, dataExplorerCloseButton);
    });
    driver.startOnNextDialog();
    // The definition asks for the dialog itself, without any object of the dialog being made here,
    // so this goes through what the fixture installed.
    EXPECT_EQ(database.showDataExplorer(), Status::ok);
    // The step has run, so the dialog really was shown and the status is not just that of a call
    // that did nothing.
    EXPECT_EQ(driver.stepsRun(), 1u);

    DialogDriver cancelling;
    cancelling.then([&](HWND window) { DialogDriver::click(window, IDCANCEL); });
    cancelling.startOnNextDialog();
    // Cancelling is passed through the database layer as a status of its own and is not turned
    // into an error or a success.
    EXPECT_EQ(database.showDataExplorer(), Status::userCancelled);
    EXPECT_EQ(cancelling.stepsRun(), 1u);
}

TEST_F(DialogTest, theServersDataSourceLogsOnAndOffFromTheButtons)
{
    // Asked before the server fixture is made, since the fixture needs a server to make its table
    // on.
    REQUIRE_POSTGRES();
    const PostgresFixture server("CREATE TABLE orders(id INTEGER)");
    // The logon sheet is answered by the script, so logging on does not wait for a user.
    answerLogon(user, server);
    VDataExplorerDialog dialog({.mode = ExplorerMode::logOn}, nullptr);
    VDataExplorerTree& tree = dialog.tree();
    HTREEITEM source = nullptr;
    std::size_t shownBefore = 0;
    driver.then([&](HWND) { tree.expandItem(childOf(tree, nullptr, L"Create New Connection"), true); });
    // The data source is only looked for here; it is selected in the next step, when opening the
    // ODBC folder is done with.
    driver.then([&](HWND) {
        source = serversDataSource(tree);
        ASSERT_TRUE(source);
    });
    driver.then([&](HWND window) {
        tree.selectItem(source, true);
        // Not connected yet, so it can be logged on but not off.
        EXPECT_TRUE(enabled(window, dataExplorerAddButton));
        EXPECT_FALSE(enabled(window, dataExplorerRemoveButton));
        DialogDriver::click(window, dataExplorerAddButton);
    });
    driver.then([&](HWND window) {
        // The sheet was asked for once, and no other prompt came before or after it.
        EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});
        // Logged on: only Log Off is left.
        EXPECT_FALSE(enabled(window, dataExplorerAddButton));
        EXPECT_TRUE(enabled(window, dataExplorerRemoveButton));
        // Counted while logged on, with a connection from an earlier test perhaps among them, so
        // the next step compares against this number and not against a fixed one.
        shownBefore = serversDataSourceCount(tree);
        DialogDriver::click(window, dataExplorerRemoveButton);
    });
    // Logged off, it leaves the tree until its driver's folder is opened again.
    driver.then([&](HWND window) {
        // Exactly one item has gone: the connection that was logged off, and no other item of the
        // same data source.
        EXPECT_EQ(serversDataSourceCount(tree), shownBefore - 1);
        DialogDriver::click(window, dataExplorerCloseButton);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    EXPECT_EQ(driver.stepsRun(), 5u);
    EXPECT_TRUE(user.messages.empty());
}

/// A data source below ODBC by the name that the environment gives it; null when it is not listed.
HTREEITEM odbcDataSource(VDataExplorerTree& tree, const std::wstring& name)
{
    // As serversDataSource, but for a name that is given, so that data sources made to fail can be
    // found too.
    HTREEITEM odbc = childOf(tree, childOf(tree, nullptr, L"Create New Connection"), L"ODBC");
    // Every text begins with an empty one, so without this check an empty name would return the
    // first data source in the folder.
    if (!odbc || name.empty())
        return nullptr;
    tree.expandItem(odbc, true);
    for (HTREEITEM each = tree.getChildItem(odbc); each; each = tree.getNextSiblingItem(each)) {
        if (tree.getItemText(each).starts_with(name))
            return each;
    }
    return nullptr;
}

std::wstring environmentText(const wchar_t* name)
{
    // A variable that is not set gives an empty text, which odbcDataSource in turn answers with
    // null, so the test that needs it stops with a message naming the case.
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

// A server that is down, a wrong password and a driver that cannot be loaded: each logon tells the user why in one
// message box, leaves its item unconnected and the tree as it was, and the server's own data source then still logs on.
TEST_F(DialogTest, aServerThatIsDownAWrongPasswordAndAFailingDriverAreEachToldAndTheTreeStaysUsable)
{
    REQUIRE_POSTGRES();
    const PostgresFixture server("CREATE TABLE orders(id INTEGER)");
    // One kind of failure, with what the user should be told about it. The loop below turns each
    // into two steps: the logon and a look at what it left.
    struct Failure
    {
        const char* what;
        std::wstring dataSource;
        /// Empty when the driver fails before it asks for a logon.
        std::wstring password;
        /// How the one message box begins: the status's text, then the driver's reason.
        const wchar_t* message;
    };
    // Only the wrong password uses the server that works, so there the logon sheet has to be
    // answered; the other two cases name data sources from the environment.
    const Failure failures[] = {
        {"a server that is down",
         environmentText(L"ZENTYR_PG_DOWN_DSN"),
         {},
         L"Failed to open the connection.\nDetails: connection to server at \"127.0.0.1\""},
        {"a wrong password", PostgresFixture::dataSource(), L"not the password", L"Logon failed.\nDetails: "},
        {"a driver that fails",
         environmentText(L"ZENTYR_BROKEN_DRIVER_DSN"),
         {},
         L"Failed to load database information.\nDetails: [unixODBC][Driver Manager]Can't open lib"},
    };
    VDataExplorerDialog dialog({.mode = ExplorerMode::logOn}, nullptr);
    VDataExplorerTree& tree = dialog.tree();
    driver.then([&](HWND) { tree.expandItem(childOf(tree, nullptr, L"Create New Connection"), true); });
    std::vector<std::wstring> shown;
    // The steps keep a reference to the entry of the array, which outlives the dialog's run, and
    // not to something that ends with the loop.
    for (const Failure& failure : failures) {
        driver.then([&](HWND window) {
            HTREEITEM source = odbcDataSource(tree, failure.dataSource);
            ASSERT_TRUE(source) << failure.what;
            // The folder's items are noted before the attempt, so that the tree can be compared
            // with them afterwards.
            shown = childTexts(tree, tree.getParentItem(source));
            // Messages and prompts of the case before are dropped, so the next step counts those
            // of this case alone.
            user.messages.clear();
            user.prompts.clear();
            // An answer is scripted only where a logon is expected to be asked for; the next step
            // checks that the other cases ask for none.
            if (!failure.password.empty()) {
                user.willAnswer<LogonPrompt>([&](LogonPrompt& sheet) {
                    sheet.setValue(QEPropertyName::databaseName, server.database());
                    sheet.setValue(QEPropertyName::userId, PostgresFixture::user());
                    sheet.setValue(QEPropertyName::password, failure.password);
                    return Status::ok;
                });
            }
            tree.selectItem(source, true);
            DialogDriver::click(window, dataExplorerAddButton);
        });
        driver.then([&](HWND window) {
            SCOPED_TRACE(failure.what);
            // The item is looked up afresh and not kept from the step before, so the check does
            // not rest on the old item having survived the failed logon.
            HTREEITEM source = odbcDataSource(tree, failure.dataSource);
            ASSERT_TRUE(source);
            ASSERT_EQ(user.messages.size(), 1u);
            EXPECT_THAT(user.messages[0].text, testing::StartsWith(failure.message));
            // A logon that the server refused is asked for again before the user is told.
            EXPECT_EQ(user.prompts.empty(), failure.password.empty());
            // A failed logon must leave nothing below the item, or it would look connected.
            EXPECT_FALSE(tree.getChildItem(source));
            // Log On stays available, so that the user can try again, and there is nothing to log
            // off.
            EXPECT_TRUE(enabled(window, dataExplorerAddButton));
            EXPECT_FALSE(enabled(window, dataExplorerRemoveButton));
            EXPECT_EQ(childTexts(tree, tree.getParentItem(source)), shown);
        });
    }
    driver.then([&](HWND window) {
        user.messages.clear();
        // The right logon follows on the very data source that was refused before, which shows
        // that the failures have not spoilt it.
        answerLogon(user, server);
        HTREEITEM source = serversDataSource(tree);
        ASSERT_TRUE(source);
        tree.selectItem(source, true);
        DialogDriver::click(window, dataExplorerAddButton);
    });
    driver.then([&](HWND window) {
        EXPECT_TRUE(user.messages.empty());
        EXPECT_TRUE(enabled(window, dataExplorerRemoveButton));
        DialogDriver::click(window, dataExplorerCloseButton);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    // One step opens the folder, three failures take two each and the good logon takes two: 1 + 6
    // + 2 = 9.
    EXPECT_EQ(driver.stepsRun(), 9u);
}

TEST_F(ServerTablesTest, theServersTablesPickedAfterItsLogOnAreReadByTheReportAsTheServerSumsThem)
{
    REQUIRE_POSTGRES();
    const PostgresFixture server("CREATE TABLE orders(id INTEGER, amount NUMERIC(10,2)); "
                                 "INSERT INTO orders VALUES (1, 12.50), (2, 7.25), (3, 100.00); "
                                 "CREATE TABLE lines(id INTEGER, qty INTEGER); "
                                 "INSERT INTO lines VALUES (1, 3), (1, 4), (2, 10)");
    answerLogon(user, server);
    // Queues three steps, the second of which makes the server ask for its logon; the items that
    // they find are stored in the fixture's own members.
    openServersTables(driver, tree, source, tables);
    driver.then([&](HWND) {
        EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});
        // The server's tables are listed with their schema in front, so they are looked for as
        // "public.orders" and not as "orders".
        ASSERT_TRUE(childOf(tree, tables, L"public.orders"));
    });
    addTables(driver, tree, tables, {L"public.orders", L"public.lines"});
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    // Three steps to open the tables, one to look at them, one for each of two tables and one to
    // close make 7.
    EXPECT_EQ(driver.stepsRun(), 7u);
    EXPECT_TRUE(user.messages.empty());
    ASSERT_EQ(database.getTableCount(), 2u);

    // The report's number is turned into text because the server's rows come as text.
    const auto sumOf = [&](const RDFieldDefinition& field) { return test::numberText(sumOfField(database, field)); };
    // Tables stand in the order in which they were added. Their names are taken from the report
    // and not written out, since the report decides what to call them.
    const std::wstring orders = database.getTables()[0].getName();
    const std::wstring lines = database.getTables()[1].getName();
    // The amounts are NUMERIC(10,2), whose sums carry fixed decimals. The cast to float8 makes the
    // server write a plain number, which can be compared as text with the report's.
    EXPECT_EQ(sumOf(report.column(orders + L".amount")), server.rows("SELECT sum(amount)::float8 FROM orders").at(0));
    EXPECT_EQ(sumOf(report.column(lines + L".qty")), server.rows("SELECT sum(qty) FROM lines").at(0));
}

// A user's road on one report: the explorer logs on to the server and adds two of its tables and a command with a
// parameter, Show SQL Query shows what the server is asked, and Set Datasource Location moves the report to a SQLite
// copy of the data, where the report reads the figures that SQL gives there.
TEST_F(ServerTablesTest, aReportMadeOnTheServerAndMovedToASqliteCopyReadsWhatSqlGivesOnEach)
{
    REQUIRE_POSTGRES();
    // The same statements make the tables on the server and in the SQLite file, so both sides
    // start with equal columns and rows.
    const std::string schema = "CREATE TABLE orders(id INTEGER, region VARCHAR(10), amount NUMERIC(10,2)); "
                               "INSERT INTO orders VALUES (1, 'North', 12.50), (2, 'South', 7.25), (3, 'South', 100); "
                               "CREATE TABLE lines(id INTEGER, qty INTEGER); "
                               "INSERT INTO lines VALUES (1, 3), (1, 4), (2, 10)";
    const PostgresFixture server(schema);
    // The copy has gained a row in each table since it was made, so that its figures tell it from the server.
    const SqliteFixture copy(schema + "; INSERT INTO orders VALUES (4, 'South', 30); INSERT INTO lines VALUES (3, 5)",
                             L"copy.db");
    // Both dialogs are installed before their prompts are asked, since the answers below look for
    // their runners.
    installAddCommandDialog(true);
    installShowSqlQueryDialog(true);
    // Hands a prompt of either type on to its installed dialog, so the test drives the real window
    // and does not answer in its place.
    const auto byItsDialog = [](auto& prompt) {
        const PromptRunner* runner = promptRunners().find(prompt);
        return runner ? (*runner)(prompt) : Status::notSupported;
    };
    const auto south = [](ParameterValuesPrompt& prompt) {
        // Exactly one value may be asked for, that of Region. Any other number is refused, so that
        // a parameter asked for twice or not at all does not go unnoticed.
        if (prompt.values.size() != 1)
            return Status::notSupported;
        prompt.values[0]->setDiscreteValue(L"South");
        return Status::ok;
    };
    answerLogon(user, server);
    user.willAnswer<AddCommandPrompt>(byItsDialog);
    user.willAnswer<ParameterValuesPrompt>(south);

    DialogDriver command;
    DialogDriver parameter;
    // The text names the parameter {?Region}, which has to be made in a dialog of its own before
    // the command can be accepted.
    command.then([&](HWND window) {
        DialogDriver::setText(window, addCommandSqlEdit, L"SELECT id, amount FROM orders WHERE region = {?Region}");
        parameter.then([](HWND described) {
            DialogDriver::setText(described, commandParameterNameEdit, L"Region");
            DialogDriver::click(described, IDOK);
        });
        // Started inside the command's step, so that it takes the parameter's dialog and not the
        // command's, which is already open.
        parameter.startOnNextDialog();
        DialogDriver::click(window, addCommandCreateButton);
    });
    // OK waits until the list of parameters holds the new one. Pressed earlier, it would send a
    // command whose parameter is not described yet.
    command.thenWhen([](HWND window) { return DialogDriver::lines(window, addCommandParameterList).size() == 1; },
                     [](HWND window) { DialogDriver::click(window, IDOK); });
    openServersTables(driver, tree, source, tables);
    addTables(driver, tree, tables, {L"public.orders", L"public.lines"});
    // The source was set by the steps that opened the server's tables, so this one has to be
    // queued after them.
    driver.then([&](HWND window) { pressAddCommand(window, tree, source, command); });
    driver.then([&](HWND window) { DialogDriver::click(window, dataExplorerCloseButton); });
    driver.startOnNextDialog();
    EXPECT_EQ(dialog.doModal(), VDataExplorerDialog::closed);
    installAddCommandDialog(false);
    EXPECT_EQ(driver.stepsRun(), 7u);
    EXPECT_EQ(command.stepsRun(), 2u);
    EXPECT_TRUE(user.messages.empty());
    // Two tables and the command, in the order in which they were added: the names below are read
    // from the first two places.
    ASSERT_EQ(database.getTableCount(), 3u);
    const std::wstring orders = database.getTables()[0].getName();
    const std::wstring lines = database.getTables()[1].getName();
    ASSERT_TRUE(database.findTableByAlias(L"Command"));

    // Columns are named with their table in front, such as "Command.amount", which tells the
    // command's amount from that of the orders.
    const auto sumOf = [&](const wchar_t* table, const wchar_t* column) {
        return test::numberText(sumOfField(database, report.column(std::wstring(table) + L'.' + column)));
    };
    // On the server the amounts make 119.75, the quantities 17, and the command, for the South
    // alone, 7.25 + 100 = 107.25.
    EXPECT_EQ(sumOf(orders.c_str(), L"amount"), server.rows("SELECT sum(amount)::float8 FROM orders").at(0));
    EXPECT_EQ(sumOf(lines.c_str(), L"qty"), server.rows("SELECT sum(qty) FROM lines").at(0));
    EXPECT_EQ(sumOf(L"Command", L"amount"),
              server.rows("SELECT sum(amount)::float8 FROM orders WHERE region = 'South'").at(0));

    // The query shown is the one that reads the report's fields: here the orders' amounts, which the server gives back
    // when asked it.
    report.placeField(report.detail(), report.column(orders + L".amount"));
    std::wstring shown;
    // The query is built with the command's parameter in it, so its value is asked first.
    user.willAnswer<ParameterValuesPrompt>(south);
    // The prompt of Show SQL Query is passed to its dialog as the command's was, and the driver
    // below reads the text from the window.
    user.willAnswer<ShowSqlQueryPrompt>(byItsDialog);
    DialogDriver sql;
    sql.then([&](HWND window) {
        shown = DialogDriver::text(window, showSqlQueryEdit);
        DialogDriver::click(window, IDOK);
    });
    // The explorer has closed by now, so the next dialog to open is the one that shows the query.
    sql.startOnNextDialog();
    EXPECT_EQ(showQueryOfReport(*report.document, nullptr), Status::ok) << errorChainText();
    installShowSqlQueryDialog(false);
    EXPECT_EQ(sql.stepsRun(), 1u);
    ASSERT_FALSE(shown.empty());
    // The text is run on the server as it was shown. It must be SQL that the server accepts, and
    // it must give one row for each of the three orders.
    EXPECT_EQ(server.rows(toUtf8(shown)).size(), 3u) << toUtf8(shown);

    std::wstring file;
    appendConnectionItem(file, QEPropertyName::dataFile, copy.path());
    QEPropertyBagRef target;
    ASSERT_EQ(QEPropertyBagRef::create(file, target), Status::ok);
    // The copy's connection is opened first, because the location dialog's tree is asked for it
    // under Current Connections.
    ASSERT_EQ(target.openConnection(), Status::ok);
    test::ExplorerChoices choices;
    DialogDriver location;
    location.then([&](HWND window) {
        EXPECT_TRUE(test::ExplorerChoices::choose(window, setLocationReplaceTree,
                                                  {L"Current Connections", target.getServerName()}));
    });
    // Update is pressed once it is enabled, which the choice of the new source in the step before
    // has to bring about.
    location.thenWhen([](HWND window) { return enabled(window, setLocationUpdateButton); },
                      [](HWND window) { DialogDriver::click(window, setLocationUpdateButton); });
    location.then([](HWND window) { DialogDriver::click(window, IDOK); });
    location.startOnNextDialog();
    // Starts as false, so the true expected below must come from the dialog.
    bool changed = false;
    EXPECT_EQ(runSetDatasourceLocationDialog(report.definition(), nullptr, changed), Status::ok) << errorChainText();
    EXPECT_EQ(location.stepsRun(), 3u);
    EXPECT_TRUE(changed);

    // The report reads its data anew from the copy, and the command's parameter needs its value
    // again.
    user.willAnswer<ParameterValuesPrompt>(south);
    // The names read before the move still find their columns. The added rows change the figures:
    // 149.75 for the amounts, 22 for the quantities and 137.25 for the South, so a report still
    // reading from the server would fail.
    EXPECT_EQ(sumOf(orders.c_str(), L"amount"), test::numberText(copy.number("SELECT sum(amount) FROM orders")));
    EXPECT_EQ(sumOf(lines.c_str(), L"qty"), test::numberText(copy.number("SELECT sum(qty) FROM lines")));
    EXPECT_EQ(sumOf(L"Command", L"amount"),
              test::numberText(copy.number("SELECT sum(amount) FROM orders WHERE region = 'South'")));
}

} // namespace
} // namespace zentyr::ui
