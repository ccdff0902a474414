// Set Datasource Location, driven by control id: the current data source tree that it builds from the report, the
// Update that moves a connection's tables to another SQLite file or to the PostgreSQL server (judged by what the
// report then reads against SQL on the new database), the selection that keeps to one kind, and the property lines
// that are edited in place.
#include "database/DBDatabaseDefinition.h"
#include "database/commands/AddCommandPrompt.h"
#include "database/commands/CommandTables.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "support/system/Utf8.h"
#include "support/user/PromptRunners.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ReportColumns.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/QueryBuilderNaming.h"
#include "tests/ui/location/ExplorerChoices.h"
#include "tests/ui/location/TreeNodes.h"
#include "ui/command-dialogs/CommandDialogIds.h"
#include "ui/command-dialogs/VAddCommandDialog.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/location/ConnectionTransfer.h"
#include "ui/location/LocationChanges.h"
#include "ui/explorer/HistoryEntry.h"
#include "ui/explorer/ExplorerObjects.h"
#include "tests/harness/TempFolder.h"
#include "ui/location/LocationDialogIds.h"
#include "ui/location/VSetDatasourceLocationDialog.h"
#include "ui/location/VCurrentSourceTree.h"
#include "document/RDReportDocument.h"
#include "model/objects/subreport/RDSubreportObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::ExplorerChoices;
using test::findNode;
using test::nodeText;
using Numbers = std::vector<double>;

/// The values of one numeric column as the report reads them, in ascending order.
Numbers readColumn(DBDatabaseDefinition& database, RDDatabaseFieldDefinition& field)
{
    // The qualified name calls the harness's function and not this one again. The sort is needed
    // because the report's row order is not fixed, while the expected values come from SQL with
    // ORDER BY and vectors compare in order.
    Numbers numbers = test::readColumn(database, field);
    std::ranges::sort(numbers);
    return numbers;
}

// Opens the connection before the dialog starts, which is what puts it under "Current Connections"
// in the lower tree. It uses EXPECT because ASSERT cannot be used in a function that returns a
// value; after a failure, the caller goes on with an unopened connection.
QEPropertyBagRef openSqlite(const test::SqliteFixture& data)
{
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, data.path());
    QEPropertyBagRef connection;
    EXPECT_OK(QEPropertyBagRef::create(text, connection));
    EXPECT_OK(connection.openConnection());
    return connection;
}

HWND currentTree(HWND dialog)
{
    return GetDlgItem(dialog, setLocationCurrentTree);
}

// The tree keeps a pointer to the model's entry in each node's parameter. For a null node the read
// fails and the parameter keeps its initial zero, so the result is null. The pointer is good until
// the tree is rebuilt or the dialog closes.
DbItemBase* entryOf(HWND tree, HTREEITEM node)
{
    TVITEMW read{.mask = TVIF_PARAM, .hItem = node};
    TreeView_GetItem(tree, &read);
    return reinterpret_cast<DbItemBase*>(read.lParam);
}

bool updateEnabled(HWND dialog)
{
    return IsWindowEnabled(GetDlgItem(dialog, setLocationUpdateButton)) != FALSE;
}

/// Clicks a node of the current tree with the mouse, with Ctrl held when asked.
void click(HWND dialog, HTREEITEM node, bool withControl = false, bool withShift = false)
{
    // The modifier is set twice, in the thread's key state and in the message's flags, because a
    // control may look at either one. A value of 0x80 sets the high bit, which means that the key
    // is down. A call without modifiers clears both keys again.
    BYTE keys[256]{};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = withControl ? 0x80 : 0;
    keys[VK_SHIFT] = withShift ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND tree = currentTree(dialog);
    RECT place{};
    // TRUE asks for the rectangle of the text alone, so its middle hits the label and not the
    // blank space beside it. The node has to be visible: for a hidden one, the rectangle stays
    // zero.
    TreeView_GetItemRect(tree, node, &place, TRUE);
    const LPARAM point = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    const WPARAM held = (withControl ? MK_CONTROL : 0) | (withShift ? MK_SHIFT : 0);
    // Posted, not sent: a tree view that handles the button going down waits for it to come up
    // again, so the second message must already be in the queue. The click therefore takes effect
    // after the step has returned, and its result is read in a later step.
    PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON | held, point);
    PostMessageW(tree, WM_LBUTTONUP, held, point);
}

// Called in a step after the click, since the posted messages are handled with the keys still
// held. The key state belongs to the thread, so leaving it set would turn later clicks, in other
// tests too, into Ctrl or Shift clicks.
void releaseKeys()
{
    BYTE keys[256]{};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0;
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// The tree can have several marked nodes at once, which the caret alone would not tell, so each
// node's own selected state is read.
bool isMarked(HWND tree, HTREEITEM node)
{
    return (TreeView_GetItemState(tree, node, TVIS_SELECTED) & TVIS_SELECTED) != 0;
}

/// Writes down the selection notices that the dialog hears from its current tree, by the text of the node each names
/// as it is heard (empty for a node that no longer exists), from `watch` to the dialog's end.
class SelectionNotices
{
public:
    // Puts its own procedure in front of the dialog's and keeps the old one to pass messages on.
    // The object is recorded first because the procedure finds it through the static pointer. One
    // dialog can be watched at a time.
    void watch(HWND dialog)
    {
        s_watching = this;
        m_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SelectionNotices::procedure)));
    }
    // Usually the dialog has already ended and cleared the pointer. The comparison leaves the
    // pointer alone when it belongs to another watcher.
    ~SelectionNotices()
    {
        if (s_watching == this)
            s_watching = nullptr;
    }

    std::vector<std::wstring> heard;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        SelectionNotices& self = *s_watching;
        // The notice carries the control id in wParam and the node in lParam. The id is checked
        // because the lower tree lives in the same dialog. The node's text is read at once, before
        // the dialog handles the notice and perhaps changes the tree.
        if (message == code(TreeMessage::selChanged) && static_cast<int>(wParam) == setLocationCurrentTree)
            self.heard.push_back(nodeText(currentTree(window), reinterpret_cast<HTREEITEM>(lParam)));
        // Copied out first, as the branch below clears the static pointer, while the call at the
        // end still needs the old procedure.
        const WNDPROC previous = self.m_previous;
        // The last message that a window gets. The old procedure is put back here and still
        // receives this message, so the dialog can finish its own cleaning up.
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            s_watching = nullptr;
        }
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }

    // A window procedure is a plain function without an object, so the static pointer is its one
    // way to the watcher.
    static inline SelectionNotices* s_watching = nullptr;
    WNDPROC m_previous = nullptr;
};

using Path = std::vector<std::wstring>;

/// The path to an open connection's node in the lower tree, and on to one of its tables when given.
Path openConnection(const QEPropertyBagRef& connection, const wchar_t* table = nullptr)
{
    // Each step is matched against the start of a node's text, so a server name is enough even
    // when the node shows more after it.
    Path path{L"Current Connections", connection.getServerName()};
    if (table)
        path.emplace_back(table);
    return path;
}

/// The last steps of a replacement: the choice below, Update once it is enabled, then Close; `selectedAfter` gets the
/// text of the node selected after the Update, when given.
void updateWith(DialogDriver& driver, Path choice, std::wstring* selectedAfter = nullptr)
{
    // The choice is captured by value, because the step runs long after updateWith has returned.
    // The string behind selectedAfter is not copied: the caller has to keep it alive until the
    // dialog has closed.
    driver.then(
        [choice](HWND dialog) { EXPECT_TRUE(ExplorerChoices::choose(dialog, setLocationReplaceTree, choice)); });
    // Choosing a node does not enable the button within the same step, so the click waits for it.
    // If the button stays disabled, neither this step nor the closing one runs, which a test can
    // see from the driver's count of steps.
    driver.thenWhen(updateEnabled, [](HWND dialog) { DialogDriver::click(dialog, setLocationUpdateButton); });
    // A step of its own, so that the rebuild of the upper tree after the Update is done when the
    // selected node is read.
    driver.then([selectedAfter](HWND dialog) {
        if (selectedAfter) {
            HWND tree = currentTree(dialog);
            *selectedAfter = nodeText(tree, TreeView_GetSelection(tree));
        }
        DialogDriver::click(dialog, IDOK);
    });
}

// A report with two tables on one SQLite file, and a second file with the same tables but other
// values. What the report reads after the dialog therefore tells which database each table now
// uses.
class SetLocation : public testing::Test
{
protected:
    /// Runs the dialog over the report through the steps; the owner's answer, and whether it changed anything.
    Status run(DialogDriver& driver, bool& changed)
    {
        // The driver has to be waiting before the dialog opens: the call below is modal and
        // returns only when one of the steps has closed it.
        driver.startOnNextDialog();
        return runSetDatasourceLocationDialog(report.definition(), nullptr, changed);
    }

    ScriptedUser user;
    // From this file, amount reads 10 and 20 and price reads 1.5. No value occurs in the other
    // file as well, so a reading cannot be mistaken for the other database's.
    test::SqliteFixture here{
        "CREATE TABLE orders(id INTEGER, amount NUMERIC); INSERT INTO orders VALUES (1, 10), (2, 20);"
        "CREATE TABLE items(id INTEGER, price NUMERIC); INSERT INTO items VALUES (7, 1.5)"};
    // The tables and columns have the same names as above, so the report's fields find their
    // columns after a move. Amount reads 5, 30 and 40.25 here, and price reads 2.75.
    test::SqliteFixture there{"CREATE TABLE orders(id INTEGER, amount NUMERIC);"
                              "INSERT INTO orders VALUES (3, 30), (4, 40.25), (5, 5);"
                              "CREATE TABLE items(id INTEGER, price NUMERIC); INSERT INTO items VALUES (8, 2.75)",
                              L"there.db"};
    test::TestReport report;
    // The members from here on are initialised from the report and the first file, so they have to
    // stay declared after both.
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    QEObjectRef orders = test::addSqliteTable(report.definition(), here, L"orders");
    QEObjectRef items = test::addSqliteTable(report.definition(), here, L"items");
    // The tests read through these same field objects before and after an Update, so the move has
    // to keep the report's fields and change what lies beneath them.
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    RDDatabaseFieldDefinition& price = report.column(L"items.price");
};

TEST_F(SetLocation, ItListsTheConnectionWithItsTablesAndPropertiesAndSelectsTheConnection)
{
    ExplorerChoices choices;
    // What the step sees is copied out, since the tree and its entries end with the dialog. Most
    // flags start as the opposite of what is expected, so a step that did not run cannot pass.
    struct Seen
    {
        std::wstring root, selected;
        DbItemKind selectedKind = DbItemKind::root;
        bool hasOrders = false, hasItems = false, hasSubreports = true, update = true;
        std::wstring tableNameLine, typeLine, fileLine;
        bool tableNameReadOnly = false, fileReadOnly = true;
    } seen;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        HWND tree = currentTree(dialog);
        seen.root = nodeText(tree, TreeView_GetRoot(tree));
        HTREEITEM selected = TreeView_GetSelection(tree);
        seen.selected = nodeText(tree, selected);
        if (DbItemBase* entry = entryOf(tree, selected); entry && entry->isItem())
            seen.selectedKind = static_cast<DbItem*>(entry)->getKind();
        seen.hasOrders = findNode(tree, L"orders") != nullptr;
        seen.hasItems = findNode(tree, L"items") != nullptr;
        seen.hasSubreports = findNode(tree, L"Subreports") != nullptr;
        seen.update = updateEnabled(dialog);
        // Both tables have a line of this kind, and the first one found in the tree's order
        // belongs to items, as the tables are sorted by name.
        HTREEITEM tableName = findNode(tree, L"Table Name: ");
        seen.tableNameLine = nodeText(tree, tableName);
        seen.tableNameReadOnly = entryOf(tree, tableName)->isReadOnly();
        seen.typeLine = nodeText(tree, findNode(tree, L"Table Type: "));
        HTREEITEM file = findNode(tree, L"File Name: ");
        seen.fileLine = nodeText(tree, file);
        seen.fileReadOnly = entryOf(tree, file)->isReadOnly();
        DialogDriver::click(dialog, IDOK);
    });
    // Starts true, so the dialog has to set it to false itself when it is closed without an
    // Update.
    bool changed = true;
    ASSERT_OK(run(driver, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(seen.root, L"report");
    EXPECT_EQ(seen.selectedKind, DbItemKind::connection) << toUtf8(seen.selected);
    EXPECT_TRUE(seen.hasOrders);
    EXPECT_TRUE(seen.hasItems);
    EXPECT_FALSE(seen.hasSubreports) << "a report without subreports has no such folder";
    EXPECT_FALSE(seen.update) << "nothing is chosen below";
    EXPECT_EQ(seen.tableNameLine, L"Table Name: items") << "the tables are sorted by name";
    EXPECT_TRUE(seen.tableNameReadOnly);
    EXPECT_EQ(seen.typeLine, L"Table Type: Tables");
    EXPECT_EQ(seen.fileLine, L"File Name: " + here.path());
    EXPECT_FALSE(seen.fileReadOnly);
}

TEST_F(SetLocation, UpdateMovesTheConnectionsTablesToAnotherSqliteFile)
{
    // Kept in a variable of the test so that the connection stays open, and stays listed, while
    // the dialog runs.
    const QEPropertyBagRef target = openSqlite(there);
    ExplorerChoices choices;
    // Fixes the starting point: the values read after the Update are then known to come from the
    // move and not from an earlier state.
    ASSERT_EQ(readColumn(database, amount), Numbers({10, 20}));

    std::wstring selectedAfter;
    DialogDriver driver;
    updateWith(driver, openConnection(target), &selectedAfter);
    bool changed = false;
    ASSERT_OK(run(driver, changed)) << errorChainText();
    // The three steps are those of updateWith: the choice, the click on Update and the close. A
    // smaller count means that the button was not enabled for the choice.
    ASSERT_EQ(driver.stepsRun(), 3U) << "Update was enabled";
    EXPECT_TRUE(changed);
    EXPECT_EQ(selectedAfter, target.getServerName()) << "the new connection's node is selected, by its server";
    EXPECT_EQ(readColumn(database, amount), there.numbers("SELECT amount FROM orders ORDER BY amount"));
    EXPECT_EQ(readColumn(database, price), there.numbers("SELECT price FROM items"));
    // Both tables shared one connection before, and after the move they must share one again: the
    // same engine object, not two connections to the same file.
    EXPECT_TRUE(database.getTables()[0].getPropertyBag().isSameObject(database.getTables()[1].getPropertyBag()));
}

TEST_F(SetLocation, UpdateMovesTheConnectionsTablesToThePostgresServer)
{
    REQUIRE_POSTGRES();
    test::PostgresFixture server(
        "CREATE TABLE orders(id INTEGER, amount NUMERIC(10,2));"
        "INSERT INTO orders VALUES (11, 110.5), (12, 0.25);"
        "CREATE TABLE items(id INTEGER, price NUMERIC(10,2)); INSERT INTO items VALUES (9, 3)");
    QEPropertyBagRef target;
    ASSERT_OK(QEPropertyBagRef::create(server.connectionText(), target));
    // The driver is named before the connection is opened, as opening it goes through that driver.
    ASSERT_OK(target.setDatabaseDll(QEDriver::odbc));
    ASSERT_OK(target.openConnection());
    ExplorerChoices choices;

    DialogDriver driver;
    updateWith(driver, openConnection(target));
    bool changed = false;
    ASSERT_OK(run(driver, changed)) << errorChainText();
    EXPECT_TRUE(changed);
    // The server gives its rows as text, and NUMERIC(10,2) prints two decimals, so 110.5 comes
    // back as "110.50". Turned into numbers, the rows can be compared with what the report reads:
    // 0.25 and 110.5.
    const auto asNumbers = [](const test::TextRows& rows) {
        Numbers numbers;
        for (const std::string& row : rows)
            numbers.push_back(std::stod(row));
        return numbers;
    };
    EXPECT_EQ(readColumn(database, amount), asNumbers(server.rows("SELECT amount FROM orders ORDER BY amount")));
    EXPECT_EQ(readColumn(database, price), asNumbers(server.rows("SELECT price FROM items")));
}

// A connection of the History folder, saved and logged off, is connected when Update takes it, and the report's
// tables move to it.
TEST_F(SetLocation, ASavedConnectionIsConnectedWhenUpdateTakesIt)
{
    const test::TempFolder history, favourites;
    const ScopedHistoryFolders folders({.history = history.path() + L"\\History", .favorites = favourites.path()});
    installConnectionTransfer(true);
    {
        // The block ends the test's own references before the dialog starts, and the connection is
        // logged off by then. What is left of it is the History entry, so the Update has to open a
        // connection from the saved description.
        const QEPropertyBagRef target = openSqlite(there);
        DbItem saved(ExplorerRoot::get().objectFor(target));
        readConnectionAttributes(saved, true);
        ASSERT_OK(target.logOff(true));
    }
    ExplorerChoices choices;
    DialogDriver driver;
    // The entry is found by the start of its text, which is the path of the database file.
    updateWith(driver, {L"History", there.path()});
    bool changed = false;
    // The answer is kept and checked after the next line has undone the installation; a failing
    // ASSERT before that would leave it in place for other tests.
    const Status answer = run(driver, changed);
    installConnectionTransfer(false);
    ASSERT_OK(answer) << errorChainText();
    EXPECT_TRUE(changed);
    EXPECT_EQ(readColumn(database, amount), there.numbers("SELECT amount FROM orders ORDER BY amount"));
    EXPECT_EQ(readColumn(database, price), there.numbers("SELECT price FROM items"));
}

// One table moves to a connection and the other stays; a connection clicked with Ctrl after a table is unmarked.
TEST_F(SetLocation, TheSelectionKeepsToOneKindAndATableAloneMovesToAConnection)
{
    const QEPropertyBagRef target = openSqlite(there);
    ExplorerChoices choices;
    bool connectionMarked = true;
    DialogDriver driver;
    driver.then([](HWND dialog) { click(dialog, findNode(currentTree(dialog), L"orders")); });
    // A separate step, because the click before it was only posted and has to be handled first.
    // The table's parent in this tree is its connection, and Ctrl asks to add it to the selection.
    driver.then([](HWND dialog) {
        HWND tree = currentTree(dialog);
        click(dialog, TreeView_GetParent(tree, findNode(tree, L"orders")), true);
    });
    driver.then([&](HWND dialog) {
        // Both clicks have been handled by now, so the keys can be let go and the marks can be
        // read.
        releaseKeys();
        HWND tree = currentTree(dialog);
        connectionMarked =
            (TreeView_GetItemState(tree, TreeView_GetParent(tree, findNode(tree, L"orders")), TVIS_SELECTED) &
             TVIS_SELECTED) != 0;
        // A plain click makes orders the single marked node again, so the Update below has one
        // table to move and not the whole connection.
        click(dialog, findNode(tree, L"orders"));
    });
    updateWith(driver, openConnection(target));
    bool changed = false;
    ASSERT_OK(run(driver, changed)) << errorChainText();
    EXPECT_FALSE(connectionMarked);
    EXPECT_TRUE(changed);
    // The report now reads from two databases: amount comes from the other file with 5, 30 and
    // 40.25, while price still gives 1.5 from the first.
    EXPECT_EQ(readColumn(database, amount), there.numbers("SELECT amount FROM orders ORDER BY amount"));
    EXPECT_EQ(readColumn(database, price), here.numbers("SELECT price FROM items")) << "the other table stays";
}

// A range chosen with Shift from a table up to its connection keeps the table alone: the walk goes from the last
// marked node backwards, and the folder and the connection are unmarked.
TEST_F(SetLocation, AShiftRangeKeepsTheKindFoundFirstInWalkingOrder)
{
    const QEPropertyBagRef target = openSqlite(there);
    ExplorerChoices choices;
    bool tableMarked = false, folderMarked = true, connectionMarked = true, updateAfter = false;
    DialogDriver driver;
    // A plain click first, so the table is the fixed end from which the Shift click in the next
    // step extends the range.
    driver.then([](HWND dialog) { click(dialog, findNode(currentTree(dialog), L"items")); });
    driver.then([](HWND dialog) {
        HWND tree = currentTree(dialog);
        // The range goes up from items to its connection and takes in the folder between them.
        // Orders is sorted after items and so lies outside it.
        click(dialog, TreeView_GetParent(tree, findNode(tree, L"items")), false, true);
    });
    driver.then([&](HWND dialog) {
        EXPECT_TRUE(ExplorerChoices::choose(dialog, setLocationReplaceTree, openConnection(target)));
    });
    // Waiting for the button also means that the posted Shift click has been handled when the
    // marks are read.
    driver.thenWhen(updateEnabled, [&](HWND dialog) {
        releaseKeys();
        HWND tree = currentTree(dialog);
        HTREEITEM items = findNode(tree, L"items");
        HTREEITEM connection = TreeView_GetParent(tree, items);
        tableMarked = isMarked(tree, items);
        // The connection's first child is its folder of property lines, which stands above the
        // tables.
        folderMarked = isMarked(tree, TreeView_GetChild(tree, connection));
        connectionMarked = isMarked(tree, connection);
        updateAfter = updateEnabled(dialog);
        // Closes without pressing Update: the test is about the marks and the button, and the
        // report stays as it was.
        DialogDriver::click(dialog, IDOK);
    });
    bool changed = true;
    ASSERT_OK(run(driver, changed));
    EXPECT_TRUE(tableMarked);
    EXPECT_FALSE(folderMarked);
    EXPECT_FALSE(connectionMarked);
    EXPECT_TRUE(updateAfter) << "one table may move to a connection";
}

// The file line of the connection, edited in place, moves the report to the other file; a read-only line cannot be
// edited, and an edit of the name part changes nothing.
TEST_F(SetLocation, AnEditedFileLineMovesTheReportAndAReadOnlyLineIsNotEdited)
{
    ExplorerChoices choices;
    bool readOnlyEdited = true;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        HWND tree = currentTree(dialog);
        HTREEITEM type = findNode(tree, L"Table Type: ");
        // The edit is asked for on the selected node, as it would be for a user who first clicks
        // the line.
        TreeView_SelectItem(tree, type);
        // TreeView_EditLabel returns the edit control, or null when the edit is refused, so null
        // is the expected answer for a read-only line.
        readOnlyEdited = TreeView_EditLabel(tree, type) != nullptr;
        HTREEITEM file = findNode(tree, std::wstring(QEPropertyName::dataFile) + L": ");
        TreeView_SelectItem(tree, file);
        HWND edit = TreeView_EditLabel(tree, file);
        // The edit holds the whole line, name and value together. The name is written back
        // unchanged, so what differs is the value after the colon.
        SetWindowTextW(edit, (std::wstring(QEPropertyName::dataFile) + L": " + there.path()).c_str());
        // FALSE ends the edit and keeps the text; TRUE would cancel it and the file would stay the
        // same.
        TreeView_EndEditLabelNow(tree, FALSE);
    });
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    bool changed = false;
    ASSERT_OK(run(driver, changed)) << errorChainText();
    EXPECT_FALSE(readOnlyEdited);
    // The fixture's reference still leads to the table's old connection. The edit gave the report
    // another one and did not alter this one in place, so other users of the old connection keep
    // reading the first file.
    EXPECT_EQ(orders.getPropertyBag().getStringProperty(QEPropertyName::dataFile), here.path())
        << "the old connection is left as it was";
    // The two results differ on purpose: changed stays false after a property edit, while the
    // document itself, checked next, is marked as modified.
    EXPECT_FALSE(changed) << "property edits are not the Update's";
    EXPECT_TRUE(report.document->isModified());
    EXPECT_EQ(readColumn(database, amount), there.numbers("SELECT amount FROM orders ORDER BY amount"));
}

// A selection the tree announced is still on its way when the edit's rebuild deletes its node: the dialog hears only
// the selections of the rebuilt tree (the table that the rebuild selects, then the line selected again by its place).
TEST_F(SetLocation, ASelectionNoticeOfANodeThatTheRebuildDeletedIsNotHeard)
{
    ExplorerChoices choices;
    SelectionNotices notices;
    // Used both as the text typed into the line and as the text expected on the line that is
    // selected afterwards.
    const std::wstring movedLine = std::wstring(QEPropertyName::dataFile) + L": " + there.path();
    std::wstring selectedAfter;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        // Watching starts before the first selection, so a notice for the old node would be
        // written down if it reached the dialog, and the final list would then be longer than two.
        notices.watch(dialog);
        HWND tree = currentTree(dialog);
        HTREEITEM file = findNode(tree, std::wstring(QEPropertyName::dataFile) + L": ");
        // In a lambda, an ASSERT leaves just that step and not the test. Here it stops the step
        // before a null node or edit control is used.
        ASSERT_TRUE(file);
        TreeView_SelectItem(tree, file);
        HWND edit = TreeView_EditLabel(tree, file);
        ASSERT_TRUE(edit);
        SetWindowTextW(edit, movedLine.c_str());
        // Accepting the edit changes the connection and rebuilds the tree, while the notice for
        // the line selected above is still waiting to be delivered.
        TreeView_EndEditLabelNow(tree, FALSE);
    });
    driver.then([&](HWND dialog) {
        HWND tree = currentTree(dialog);
        selectedAfter = nodeText(tree, TreeView_GetSelection(tree));
        DialogDriver::click(dialog, IDOK);
    });
    bool changed = false;
    ASSERT_OK(run(driver, changed)) << errorChainText();
    EXPECT_EQ(selectedAfter, movedLine);
    // Items comes first because it heads the sorted tables, and the edited line follows. An empty
    // text in the list would mean a notice for a node that no longer exists.
    EXPECT_EQ(notices.heard, (std::vector<std::wstring>{L"items", movedLine}));
}

// One table replaced by a table of another file: the report reads that table, and after the rebuild its node is
// selected. A double click on a connection's label neither opens nor closes it, and starts no edit.
TEST_F(SetLocation, ATableReplacedByAnotherIsSelectedAfterTheUpdateAndADoubleClickEditsNoConnection)
{
    const QEPropertyBagRef target = openSqlite(there);
    ExplorerChoices choices;
    bool expandedBefore = false, expandedAfter = false, editing = true;
    std::wstring selectedAfter;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        HWND tree = currentTree(dialog);
        // Needs no click: the dialog opens with the report's connection selected.
        HTREEITEM connection = TreeView_GetSelection(tree);
        expandedBefore = (TreeView_GetItemState(tree, connection, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        RECT place{};
        TreeView_GetItemRect(tree, connection, &place, TRUE);
        // Sent, so it is handled before the step ends. By default a tree view opens or closes a
        // node on a double click, so an unchanged state shows that the dialog holds this back.
        SendMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON,
                     MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2));
    });
    driver.then([&](HWND dialog) {
        HWND tree = currentTree(dialog);
        // Read in the next step, which leaves time for an edit that might start later than the
        // double click itself.
        expandedAfter = (TreeView_GetItemState(tree, TreeView_GetSelection(tree), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        editing = TreeView_GetEditControl(tree) != nullptr;
        click(dialog, findNode(tree, L"orders"));
    });
    // The path goes on to a table, so the marked table is replaced by exactly that one. With a
    // connection as the choice, the match would be made by name.
    updateWith(driver, openConnection(target, L"orders"), &selectedAfter);
    bool changed = false;
    ASSERT_OK(run(driver, changed)) << errorChainText();
    EXPECT_TRUE(expandedBefore);
    EXPECT_TRUE(expandedAfter);
    EXPECT_FALSE(editing) << "a connection's label is not edited";
    EXPECT_TRUE(changed);
    // The tree was rebuilt by the Update, so this is a new node: the selection is found again by
    // what it stands for and does not fall back to the connection.
    EXPECT_EQ(selectedAfter, L"orders");
    EXPECT_EQ(readColumn(database, amount), there.numbers("SELECT amount FROM orders ORDER BY amount"));
    EXPECT_EQ(readColumn(database, price), here.numbers("SELECT price FROM items"));
}

/// Chooses "Add Command" below the other file's connection for the report's orders and presses Update; the command
/// dialog (or the query builder's, whose edit is `sqlEdit`) is given a command, then OK or Cancel.
void replaceOrdersByCommand(DialogDriver& driver, DialogDriver& command, const QEPropertyBagRef& target, bool cancel,
                            int sqlEdit = addCommandSqlEdit)
{
    // The command window's step is prepared here but not started yet. Of the other file's amounts
    // 5, 30 and 40.25, its statement keeps 30 and 40.25, so the result differs from a plain move
    // of the table.
    command.then([cancel, sqlEdit](HWND window) {
        DialogDriver::setText(window, sqlEdit, L"SELECT id, amount FROM orders WHERE amount > 10");
        DialogDriver::click(window, cancel ? IDCANCEL : IDOK);
    });
    driver.then([](HWND dialog) { click(dialog, findNode(currentTree(dialog), L"orders")); });
    // The connection is captured by reference, so the caller has to keep it alive until the dialog
    // has closed.
    driver.then([&target](HWND dialog) {
        EXPECT_TRUE(ExplorerChoices::choose(dialog, setLocationReplaceTree, openConnection(target, L"Add Command")));
    });
    driver.thenWhen(updateEnabled, [&command](HWND dialog) {
        // Started just before the click and not earlier: the driver takes the next dialog that
        // opens, which would otherwise be Set Datasource Location itself.
        command.startOnNextDialog();
        DialogDriver::click(dialog, setLocationUpdateButton);
    });
    // Waits until the command window's step has run, on OK and on Cancel alike, before the
    // location dialog is closed.
    driver.thenWhen([&command](HWND) { return command.stepsRun() == 1; },
                    [](HWND dialog) { DialogDriver::click(dialog, IDOK); });
}

/// Whether the user cancels the command dialog.
class SetLocationByCommand : public SetLocation, public testing::WithParamInterface<bool>
{};

// "Add Command" below a connection of the lower tree replaces one table by a command that the user writes there; a
// cancel replaces nothing and says nothing.
TEST_P(SetLocationByCommand, AddCommandReplacesATableByTheCommandThatTheUserWrites)
{
    const QEPropertyBagRef target = openSqlite(there);
    ExplorerChoices choices;
    installAddCommandDialog(true);
    // The prompt is passed on to the runner registered for it, so the real command window opens
    // instead of a scripted answer. Without a runner, the answer is notSupported and the
    // replacement fails visibly.
    user.willAnswer<AddCommandPrompt>([](AddCommandPrompt& prompt) {
        const PromptRunner* runner = promptRunners().find(prompt);
        return runner ? (*runner)(prompt) : Status::notSupported;
    });
    DialogDriver driver, command;
    replaceOrdersByCommand(driver, command, target, GetParam());
    // The starting value is the opposite of the expected one in both runs: true when the user
    // cancels, false when the command is written.
    bool changed = GetParam();
    const Status answer = run(driver, changed);
    installAddCommandDialog(false);
    ASSERT_OK(answer) << errorChainText();
    EXPECT_EQ(command.stepsRun(), 1u);
    EXPECT_EQ(changed, !GetParam());
    EXPECT_TRUE(user.messages.empty());
    // After a cancel the report still reads 10 and 20 from its own file; after OK it reads the
    // command's rows, 30 and 40.25.
    EXPECT_EQ(readColumn(database, amount),
              GetParam() ? here.numbers("SELECT amount FROM orders ORDER BY amount")
                         : there.numbers("SELECT amount FROM orders WHERE amount > 10 ORDER BY amount"));
}

// With a query builder named for the connection's provider, "Add Command" asks the builder in place of the dialog.
TEST_P(SetLocationByCommand, AddCommandReplacesATableByTheCommandOfTheQueryBuilderNamedForTheProvider)
{
    // Declared first so that the naming is in force before the connection is created and stays so
    // until the dialog has closed.
    const test::QueryBuilderNaming naming;
    QEPropertyBagRef target;
    ASSERT_OK(QEPropertyBagRef::create(test::QueryBuilderNaming::connectionTextOf(there.path()), target));
    ASSERT_OK(target.openConnection());
    ExplorerChoices choices;
    DialogDriver driver, builder;
    // The same steps as with the command dialog; what differs is the control that takes the text,
    // given by its id in the builder's window.
    replaceOrdersByCommand(driver, builder, target, GetParam(), test::QueryBuilderNaming::sqlEdit);
    bool changed = GetParam();
    ASSERT_OK(run(driver, changed)) << errorChainText();
    EXPECT_EQ(builder.stepsRun(), 1u);
    // No prompt of any kind reached the user, so the builder was opened in place of the command
    // dialog and not after it.
    EXPECT_TRUE(user.prompts.empty()) << "Add Command To Report is not asked";
    EXPECT_EQ(changed, !GetParam());
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(readColumn(database, amount),
              GetParam() ? here.numbers("SELECT amount FROM orders ORDER BY amount")
                         : there.numbers("SELECT amount FROM orders WHERE amount > 10 ORDER BY amount"));
}

// Each test runs twice, first with false as "Written" and then with true as "Cancelled"; the
// parameter tells whether the user cancels.
INSTANTIATE_TEST_SUITE_P(WrittenOrCancelled, SetLocationByCommand, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Cancelled" : "Written"; });

/// A subreport of the report that reads the table of `data`, shown by a subreport object in the report's details.
void addSubreportReading(test::TestReport& report, const QEPropertyBagRef& connection, const wchar_t* table)
{
    // The caller passes the connection in so that several subreports can share one engine object,
    // which is what makes it a shared connection in the tree. An ASSERT that fails here leaves
    // this function only, and the test goes on.
    RDReportDocument& document = *report.document->addSubreportDocument();
    RDReportDefinition& subreport = *document.getReportDefinition();
    ASSERT_OK(subreport.initialise());
    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    report.place(
        std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), document.getSubdocumentNumber()),
        report.detail());
    QEObjectRef found;
    ASSERT_OK(connection.findTable(table, found));
    ASSERT_OK(subreport.getDatabaseDefinition()->addTable(found));
}

// A tree view keeps the index of the state image in bits 12 to 15 of the item's state, so the
// shift by 12 gives the index: a state of 0x3000 gives 3. An index of 0 means that there is no
// state image.
int stateImage(HWND tree, HTREEITEM node)
{
    return static_cast<int>((TreeView_GetItemState(tree, node, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12);
}

// A main report without tables but with two subreports on one connection: the root, the "Subreports" folder and the
// shared connection, which is selected and shows that it is shared.
TEST(SetLocationOfSubreports, TheirSharedConnectionIsUnderTheFolderAndSelected)
{
    ScriptedUser user;
    ExplorerChoices choices;
    test::SqliteFixture data{"CREATE TABLE orders(id INTEGER); CREATE TABLE items(id INTEGER)"};
    test::TestReport report;
    const QEPropertyBagRef connection = openSqlite(data);
    // Both calls get the same connection object with different tables, so the tree has one
    // connection node with two tables below it, and not one node for each subreport.
    addSubreportReading(report, connection, L"orders");
    addSubreportReading(report, connection, L"items");
    struct Seen
    {
        std::wstring folder, selectedParent;
        int rootImage = 0, folderImage = 0, connectionImage = 0, tableImage = 0;
        std::size_t rootChildren = 0;
    } seen;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        HWND tree = currentTree(dialog);
        HTREEITEM root = TreeView_GetRoot(tree);
        // Counts the direct children of the root. A node for the main report's own connection
        // would stand beside the folder, and there is none because the main report has no tables.
        for (HTREEITEM child = TreeView_GetChild(tree, root); child; child = TreeView_GetNextSibling(tree, child))
            ++seen.rootChildren;
        HTREEITEM folder = TreeView_GetChild(tree, root);
        seen.folder = nodeText(tree, folder);
        HTREEITEM selected = TreeView_GetSelection(tree);
        seen.selectedParent = nodeText(tree, TreeView_GetParent(tree, selected));
        seen.rootImage = stateImage(tree, root);
        seen.folderImage = stateImage(tree, folder);
        seen.connectionImage = stateImage(tree, selected);
        seen.tableImage = stateImage(tree, findNode(tree, L"orders"));
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    bool changed = true;
    ASSERT_OK(runSetDatasourceLocationDialog(report.definition(), nullptr, changed));
    EXPECT_EQ(seen.rootChildren, 1U) << "only the folder";
    EXPECT_EQ(seen.folder, L"Subreports");
    EXPECT_EQ(seen.selectedParent, L"Subreports");
    // The enumerators of SourceImage are the state image indices themselves, so they can be
    // compared with the numbers read from the tree.
    EXPECT_EQ(seen.rootImage, static_cast<int>(SourceImage::report));
    EXPECT_EQ(seen.folderImage, static_cast<int>(SourceImage::subreports));
    EXPECT_EQ(seen.connectionImage, static_cast<int>(SourceImage::sharedSubreportConnection));
    EXPECT_EQ(seen.tableImage, static_cast<int>(SourceImage::table));
}

/// The texts of a popup menu's entries, a separator as "-", a disabled entry in brackets.
std::vector<std::wstring> menuTexts(HMENU menu)
{
    // Takes the menu over and destroys it at the end, so the caller must not use it again. A null
    // menu, which is how a line without a menu answers, gives an empty list.
    std::vector<std::wstring> texts;
    for (int at = 0; menu && at < GetMenuItemCount(menu); ++at) {
        wchar_t buffer[64]{};
        // Set up anew for every entry because the call writes to it: cch goes in as the size of
        // the buffer and comes back as the length of the text.
        MENUITEMINFOW item{
            .cbSize = sizeof(item), .fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING, .dwTypeData = buffer, .cch = 64};
        GetMenuItemInfoW(menu, static_cast<UINT>(at), TRUE, &item);
        // A separator has no text of its own, so its type is what tells it from an entry with an
        // empty text.
        std::wstring text = (item.fType & MFT_SEPARATOR) ? L"-" : buffer;
        texts.push_back((item.fState & MFS_DISABLED) ? L"[" + text + L"]" : text);
    }
    if (menu)
        DestroyMenu(menu);
    return texts;
}

// A writable line whose value is a full path gets the path's menu, another writable line the plain one; read-only
// lines and connections get none.
TEST_F(SetLocation, TheContextMenuFollowsTheLine)
{
    ExplorerChoices choices;
    using Texts = std::vector<std::wstring>;
    Texts file, overridden, type, connection;
    // Assigned after the dialog object is made and before it runs. The step below captures the
    // variable by reference and so finds it set when doModal opens the window.
    VSetDatasourceLocationDialog* shown = nullptr;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        HWND tree = currentTree(dialog);
        const auto menuOf = [&](std::wstring_view start) {
            HTREEITEM node = findNode(tree, start);
            return node ? menuTexts(shown->makeContextMenu(*entryOf(tree, node))) : Texts{L"(no node)"};
        };
        file = menuOf(L"File Name: ");
        overridden = menuOf(L"Overridden Qualified Table Name: ");
        type = menuOf(L"Table Type: ");
        connection = menuTexts(shown->makeContextMenu(*entryOf(tree, TreeView_GetSelection(tree))));
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    // Built directly and not through the fixture's run, because the test needs the dialog object
    // to call makeContextMenu on it.
    VSetDatasourceLocationDialog dialog(report.definition(), nullptr);
    shown = &dialog;
    ASSERT_EQ(dialog.doModal(), IDOK);
    // The ampersands mark the access keys. None of the entries is in brackets, so all three are
    // enabled for a full path.
    EXPECT_EQ(file, (Texts{L"&Edit", L"&Same as Report", L"&Convert to UNC"}));
    EXPECT_EQ(overridden, Texts{L"&Edit"});
    EXPECT_TRUE(type.empty());
    EXPECT_TRUE(connection.empty());
}

TEST_F(SetLocation, ViewCommandShowsTheCommandsTextThatCannotBeChanged)
{
    ExplorerChoices choices;
    installAddCommandDialog(true);
    // Viewing goes through the same prompt as writing a command, so it too has to be passed on to
    // the registered window.
    user.willAnswer<AddCommandPrompt>([](AddCommandPrompt& prompt) {
        const PromptRunner* runner = promptRunners().find(prompt);
        return runner ? (*runner)(prompt) : Status::notSupported;
    });
    constexpr wchar_t text[] = L"SELECT id FROM orders WHERE amount > 15";
    QEObjectRef command;
    // The command is made on the connection of the report's orders and added before the dialog
    // opens, so the tree lists it beside the two tables.
    ASSERT_OK(createCommandTable(orders.getPropertyBag(), L"Command", text, command));
    ASSERT_OK(database.addTable(command));

    std::wstring shownText;
    bool readOnly = false;
    DialogDriver viewer;
    viewer.then([&](HWND window) {
        shownText = DialogDriver::text(window, addCommandSqlEdit);
        readOnly = (GetWindowLongW(GetDlgItem(window, addCommandSqlEdit), GWL_STYLE) & ES_READONLY) != 0;
        DialogDriver::click(window, IDOK);
    });
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        HWND tree = currentTree(dialog);
        HTREEITEM node = findNode(tree, L"Command");
        ASSERT_TRUE(node);
        TreeView_SelectItem(tree, node);
        // Has to come before the click, as the viewer's step waits for the next dialog to open.
        viewer.startOnNextDialog();
        DialogDriver::click(dialog, setLocationViewCommand);
    });
    // The location dialog is closed once the viewer's step has run; closing it in the step above
    // would end it around the window that it has just opened.
    driver.thenWhen([&](HWND) { return viewer.stepsRun() == 1; },
                    [](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    bool changed = true;
    const Status answer = run(driver, changed);
    installAddCommandDialog(false);
    ASSERT_OK(answer);
    EXPECT_EQ(viewer.stepsRun(), 1u);
    EXPECT_EQ(shownText, text);
    EXPECT_TRUE(readOnly);
    // Although the viewer was closed with OK, nothing counts as changed, and the document's tables
    // stay as they were.
    EXPECT_FALSE(changed);
    EXPECT_TRUE(user.messages.empty());
}

TEST(SameAsReport, KeepsTheLastPathComponentRelativeToTheReportsFolder)
{
    // The last separator is the forward slash, so both kinds end a folder's name: what follows it,
    // sales.db, is put after ".\".
    EXPECT_EQ(sameAsReportValue(L"C:\\data\\2024/sales.db"), L".\\sales.db");
    EXPECT_EQ(sameAsReportValue(L"sales.db"), L".\\sales.db");
    // The path ends with a separator, so its last component is empty and the result is the
    // report's folder alone; the share's name is not taken for a file.
    EXPECT_EQ(sameAsReportValue(L"\\\\server\\share\\"), L".\\");
}

} // namespace
} // namespace zentyr::ui
