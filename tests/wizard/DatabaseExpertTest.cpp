// The Database Expert as the designer opens it, driven by control id: its Data tab over the data explorer's tree and
// the report's tables by connection, the Links tab that comes with a second table and goes with it, the first OK after
// a change that shows the Links tab, a table added there that the report then reads as SQL does, removing one table
// or all, renaming a table's alias, and a command published to the repository and disconnected from it through the
// table menu.

#include "database/DBDatabaseDefinition.h"
#include "framework/Handles.h"
#include "database/commands/CommandTables.h"
#include "document/RDReportDocument.h"
#include "support/com/RepositoryPublicationPrompt.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/system/Profile.h"
#include "support/system/Utf8.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/TempFolder.h"
#include "database/connections/LogonPrompt.h"
#include "tests/harness/FieldSums.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/ShownPixels.h"
#include "tests/ui/location/ExplorerChoices.h"
#include "tests/wizard/ChoicePagesWizard.h"
#include "tests/wizard/DatabaseExpertFixture.h"
#include "tests/ui/location/TreeNodes.h"
#include "ui/database-expert/DatabaseExpertFolder.h"
#include "ui/explorer/VDataExplorerTree.h"
#include "ui/wizard/WizardIds.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

namespace zentyr::ui {
namespace {

using namespace test_wizard;
using test::shownPixels;

TEST_F(DatabaseExpert, ASecondTableBringsTheLinksTabWhichTheFirstOkShowsAndTheReportReadsTheTableAsSqlDoes)
{
    driver.then([](HWND sheet) {
        EXPECT_THAT(DialogDriver::tabTexts(sheet), testing::ElementsAre(L"Data"));
        HWND page = currentPage(sheet);
        HWND selected = GetDlgItem(page, dataSourceSelectedTree);
        ASSERT_EQ(test::childNodeTexts(selected, nullptr).size(), 1u);
        EXPECT_THAT(test::childNodeTexts(selected, TreeView_GetRoot(selected)), testing::ElementsAre(L"orders"));
        EXPECT_FALSE(enabled(page, dataSourceAddButton));
        EXPECT_FALSE(enabled(page, dataSourceRemoveButton)); // nothing selected on the right
        EXPECT_TRUE(enabled(page, dataSourceRemoveAllButton));
    });
    addTable(L"lines");
    driver.then([this](HWND sheet) {
        EXPECT_THAT(DialogDriver::tabTexts(sheet), testing::ElementsAre(L"Data", L"Links"));
        HWND selected = GetDlgItem(currentPage(sheet), dataSourceSelectedTree);
        // Both tables of the file stand under its one connection.
        ASSERT_EQ(test::childNodeTexts(selected, nullptr).size(), 1u);
        EXPECT_THAT(test::childNodeTexts(selected, TreeView_GetRoot(selected)),
                    testing::UnorderedElementsAre(L"orders", L"lines"));
        EXPECT_EQ(database().getTableCount(), 2u);
        DialogDriver::click(sheet, IDOK);
    });
    // The tables changed: OK shows the Links tab and the sheet stays open.
    driver.then([](HWND sheet) {
        EXPECT_EQ(PropSheet_HwndToIndex(sheet, currentPage(sheet)), 1);
        DialogDriver::click(sheet, IDOK);
    });
    EXPECT_EQ(run(), Status::ok);
    EXPECT_EQ(driver.stepsRun(), 5u);
    ASSERT_EQ(database().getTableCount(), 2u);
    EXPECT_EQ(test::sumOfField(database(), report.column(L"lines.qty")), data.number("SELECT sum(qty) FROM lines"));
    // The Links tab linked the new table by name, so the report has one starting point and nothing to warn of.
    EXPECT_EQ(database().getLinks().size(), 1u);
    EXPECT_TRUE(user.messages.empty());
}

/// The row of the table among the selected tree's rows, selected.
HTREEITEM selectTableRow(HWND sheet, std::wstring_view name)
{
    HWND selected = GetDlgItem(currentPage(sheet), dataSourceSelectedTree);
    HTREEITEM row = test::childNode(selected, TreeView_GetRoot(selected), name);
    EXPECT_TRUE(row) << "no row";
    TreeView_SelectItem(selected, row);
    return row;
}

// Two tables of the report in one file: the file's connection opened on the Data tab lists them under it, and the
// tree's folders stay where they stand, each once, and are shown there: what the tree shows once it has painted what
// the opening left to paint is what it paints afresh.
TEST_F(DatabaseExpert, AnOpenedConnectionListsItsTablesUnderItAndEachFolderOnce)
{
    // A name with a blank, which the connection's properties quote.
    data.execute("CREATE TABLE \"order lines\"(id INTEGER);");
    test::addSqliteTable(report.definition(), data, L"order lines");
    std::vector<std::wstring> roots, rows;
    std::vector<std::uint32_t> shown, painted;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        EXPECT_TRUE(test::ExplorerChoices::choose(page, dataSourceAvailableTree,
                                                  {L"Current Connections", data.path(), L"orders"}));
        HWND tree = GetDlgItem(page, dataSourceAvailableTree);
        roots = test::childNodeTexts(tree, nullptr);
        for (HTREEITEM row = TreeView_GetRoot(tree); row; row = TreeView_GetNextVisible(tree, row))
            rows.push_back(test::nodeText(tree, row));
        UpdateWindow(tree);
        shown = shownPixels(tree);
        RedrawWindow(tree, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        painted = shownPixels(tree);
        DialogDriver::click(sheet, IDCANCEL);
    });
    ASSERT_EQ(run(), Status::userCancelled);
    EXPECT_THAT(roots, testing::ElementsAre(L"Project Data", L"Current Connections", L"Favorites", L"History",
                                            L"Create New Connection"));
    EXPECT_EQ(std::ranges::count(rows, std::wstring(L"History")), 1) << testing::PrintToString(rows);
    EXPECT_EQ(std::ranges::count(rows, data.path()), 1) << testing::PrintToString(rows);
    ASSERT_FALSE(painted.empty());
    ASSERT_EQ(shown.size(), painted.size());
    std::size_t differing = 0;
    for (std::size_t at = 0; at < shown.size(); ++at)
        differing += shown[at] != painted[at] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "of " << shown.size() << " pixels";
}

TEST_F(DatabaseExpert, OneTableGoesWithItsButtonAndAllWithTheirsAfterTheUserAgreesWhenTheReportUsesTheirFields)
{
    test::addSqliteTable(report.definition(), data, L"lines");
    report.placeField(report.detail(), report.column(L"orders.amount"));
    driver.then([](HWND sheet) {
        EXPECT_THAT(DialogDriver::tabTexts(sheet), testing::ElementsAre(L"Data", L"Links"));
        selectTableRow(sheet, L"lines");
    });
    driver.then([](HWND sheet) {
        EXPECT_TRUE(enabled(currentPage(sheet), dataSourceRemoveButton));
        DialogDriver::click(currentPage(sheet), dataSourceRemoveButton);
    });
    driver.then([this](HWND sheet) {
        EXPECT_EQ(database().getTableCount(), 1u);
        EXPECT_THAT(DialogDriver::tabTexts(sheet), testing::ElementsAre(L"Data"));
        user.willPress(IDCANCEL);
        DialogDriver::click(currentPage(sheet), dataSourceRemoveAllButton);
    });
    driver.then([this](HWND sheet) {
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].caption, L"Remove All Tables");
        EXPECT_EQ(user.messages[0].text, L"The report is using fields from one or more tables. Continue?");
        EXPECT_EQ(database().getTableCount(), 1u);
        user.willPress(IDOK);
        DialogDriver::click(currentPage(sheet), dataSourceRemoveAllButton);
    });
    driver.then([this](HWND sheet) {
        EXPECT_EQ(user.messages.size(), 2u);
        EXPECT_EQ(database().getTableCount(), 0u);
        HWND page = currentPage(sheet);
        EXPECT_FALSE(TreeView_GetRoot(GetDlgItem(page, dataSourceSelectedTree)));
        EXPECT_FALSE(enabled(page, dataSourceRemoveButton));
        EXPECT_FALSE(enabled(page, dataSourceRemoveAllButton));
        DialogDriver::click(sheet, IDCANCEL);
    });
    // What the sheet did stays in the report, whatever closes it.
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 5u);
    EXPECT_EQ(database().getTableCount(), 0u);
}

// "<" on a table whose fields the report shows asks first; Cancel keeps the table, OK removes it.
TEST_F(DatabaseExpert, ATableInUseGoesWithItsButtonOnlyAfterTheUserAgrees)
{
    report.placeField(report.detail(), report.column(L"orders.amount"));
    for (const int answer : {IDCANCEL, IDOK})
        driver.then([this, answer](HWND sheet) {
            selectTableRow(sheet, L"orders");
            user.willPress(answer);
            DialogDriver::click(currentPage(sheet), dataSourceRemoveButton);
        });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 3u);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].caption, L"Remove File");
    EXPECT_EQ(user.messages[0].text, L"There are fields in the report from this file. Continue?");
    EXPECT_EQ(database().getTableCount(), 0u);
}

// A table dragged from the data explorer onto the report's tables is added; a table's row dragged off them goes.
TEST_F(DatabaseExpert, ATableDraggedInIsAddedAndOneDraggedOutGoes)
{
    driver.then([this](HWND sheet) {
        HWND page = currentPage(sheet);
        VDataExplorerTree& tree = availableTree(sheet);
        HTREEITEM connection = openConnection(tree);
        ASSERT_TRUE(connection);
        HTREEITEM table = test::childNode(tree.handle(), connection, L"lines");
        ASSERT_TRUE(table);
        tree.selectItem(table, true);
        HWND selected = GetDlgItem(page, dataSourceSelectedTree);
        test::dragTo(page, dataSourceAvailableTree, table, test::placeInPage(page, selected, nullptr));
    });
    driver.then([this](HWND sheet) {
        EXPECT_EQ(database().getTableCount(), 2u);
        HWND page = currentPage(sheet);
        HWND selected = GetDlgItem(page, dataSourceSelectedTree);
        EXPECT_THAT(test::childNodeTexts(selected, TreeView_GetRoot(selected)),
                    testing::UnorderedElementsAre(L"orders", L"lines"));
        // A connection's row does not move; a table's row dropped on the explorer goes.
        test::dragTo(page, dataSourceSelectedTree, TreeView_GetRoot(selected),
                     test::placeInPage(page, GetDlgItem(page, dataSourceAvailableTree), nullptr));
        EXPECT_EQ(database().getTableCount(), 2u);
        const HTREEITEM lines = test::childNode(selected, TreeView_GetRoot(selected), L"lines");
        ASSERT_TRUE(lines);
        test::dragTo(page, dataSourceSelectedTree, lines,
                     test::placeInPage(page, GetDlgItem(page, dataSourceAvailableTree), nullptr));
    });
    driver.then([this](HWND sheet) {
        EXPECT_EQ(database().getTableCount(), 1u);
        HWND selected = GetDlgItem(currentPage(sheet), dataSourceSelectedTree);
        EXPECT_THAT(test::childNodeTexts(selected, TreeView_GetRoot(selected)), testing::ElementsAre(L"orders"));
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 3u);
    EXPECT_EQ(database().getTableCount(), 1u);
}

// Cancel while a table is being dragged ends the drag and keeps the sheet open; the next Cancel closes it.
TEST_F(DatabaseExpert, CancelDuringADragEndsTheDragAndKeepsTheSheetOpen)
{
    driver.then([](HWND sheet) {
        HWND page = currentPage(sheet);
        HWND selected = GetDlgItem(page, dataSourceSelectedTree);
        const HTREEITEM orders = test::childNode(selected, TreeView_GetRoot(selected), L"orders");
        ASSERT_TRUE(orders);
        SendMessageW(page, code(TreeMessage::beginDrag), dataSourceSelectedTree, reinterpret_cast<LPARAM>(orders));
        ASSERT_EQ(GetCapture(), page);
        DialogDriver::click(sheet, IDCANCEL);
    });
    driver.then([this](HWND sheet) {
        HWND page = currentPage(sheet);
        EXPECT_NE(GetCapture(), page);
        // The drag is over: the button let go over the data sources removes nothing.
        SendMessageW(page, WM_LBUTTONUP, 0,
                     test::placeInPage(page, GetDlgItem(page, dataSourceAvailableTree), nullptr));
        EXPECT_EQ(database().getTableCount(), 1u);
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_EQ(database().getTableCount(), 1u);
}

TEST_F(DatabaseExpert, ATablesAliasIsEditedInPlaceAndOneInUseIsRefusedWithItsMessage)
{
    test::addSqliteTable(report.definition(), data, L"lines");
    const auto edit = [](HWND sheet, HTREEITEM row, const wchar_t* text) {
        HWND selected = GetDlgItem(currentPage(sheet), dataSourceSelectedTree);
        HWND editor = TreeView_EditLabel(selected, row);
        if (!editor)
            return false;
        SetWindowTextW(editor, text);
        TreeView_EndEditLabelNow(selected, FALSE);
        return true;
    };
    driver.then([&](HWND sheet) {
        HWND selected = GetDlgItem(currentPage(sheet), dataSourceSelectedTree);
        EXPECT_FALSE(edit(sheet, TreeView_GetRoot(selected), L"server")) << "a connection has no alias";
        ASSERT_TRUE(edit(sheet, selectTableRow(sheet, L"orders"), L"sales"));
        EXPECT_TRUE(test::childNode(selected, TreeView_GetRoot(selected), L"sales"));
        ASSERT_TRUE(edit(sheet, selectTableRow(sheet, L"sales"), L"lines"));
        EXPECT_TRUE(test::childNode(selected, TreeView_GetRoot(selected), L"sales")) << "the refused alias is not kept";
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(database().findTableByAlias(L"sales"));
    EXPECT_FALSE(database().findTableByAlias(L"orders"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"The table alias 'lines' is already in use in the report.");
}

/// What the table menu, open over the page, offers: each command's id and whether it is enabled. The menu is closed
/// and `chosen`, when given, is sent to the page as a click on it would.
std::map<UINT, bool> takeMenu(HWND page, UINT chosen)
{
    std::map<UINT, bool> offered;
    HWND menuWindow = FindWindowW(L"#32768", nullptr);
    EXPECT_TRUE(menuWindow) << "no menu is open";
    if (!menuWindow)
        return offered;
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    for (int index = 0; index < GetMenuItemCount(menu); ++index) {
        const UINT id = GetMenuItemID(menu, index);
        if (id != 0 && id != static_cast<UINT>(-1))
            offered[id] = !(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED);
    }
    EndMenu();
    if (chosen)
        PostMessageW(page, WM_COMMAND, chosen, 0);
    return offered;
}

/// The state picture of the connection row above the table's: 1 for one of the repository, 3 for one of the
/// report's own; 0 when the table has no row.
int connectionState(HWND sheet, std::wstring_view table)
{
    HWND selected = GetDlgItem(currentPage(sheet), dataSourceSelectedTree);
    for (HTREEITEM root = TreeView_GetRoot(selected); root; root = TreeView_GetNextSibling(selected, root))
        if (test::childNode(selected, root, table))
            return static_cast<int>(TreeView_GetItemState(selected, root, TVIS_STATEIMAGEMASK) >> 12);
    return 0;
}

// A command's menu publishes it to the repository, whose command the report then reads through a connection of the
// repository; disconnected, it is one of the report's own again and reads the same rows.
TEST_F(DatabaseExpert, ACommandsMenuPublishesItToTheRepositoryAndDisconnectsItAgain)
{
    const test::TempFolder folder;
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"shared.repository")));
    QEObjectRef command;
    ASSERT_EQ(addCommandTable(database(), database().getTables()[0].getPropertyBag(), L"Big",
                              L"SELECT id, amount FROM orders WHERE amount > 10", command),
              Status::ok);
    ASSERT_EQ(database().addTable(command), Status::ok);
    user.willAnswer<RepositoryPublicationPrompt>([](RepositoryPublicationPrompt& prompt) {
        prompt.name = L"Big orders";
        return Status::ok;
    });
    const auto openMenu = [](HWND sheet) {
        selectTableRow(sheet, L"Big");
        PostMessageW(GetDlgItem(currentPage(sheet), dataSourceSelectedTree), WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
    };
    using Offered = std::map<UINT, bool>;
    Offered local, published;
    driver.then(openMenu);
    driver.then([&](HWND sheet) { local = takeMenu(currentPage(sheet), dataSourceAddToRepositoryCommand); });
    driver.then([&](HWND sheet) {
        EXPECT_EQ(connectionState(sheet, L"Big"), 1);
        openMenu(sheet);
    });
    driver.then([&](HWND sheet) { published = takeMenu(currentPage(sheet), dataSourceDisconnectCommand); });
    driver.then([&](HWND sheet) {
        EXPECT_EQ(connectionState(sheet, L"Big"), 3);
        DialogDriver::click(sheet, IDOK);
    });
    const Status status = run();
    EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, L""));
    releaseRepositorySession();
    ASSERT_EQ(status, Status::ok);
    EXPECT_EQ(driver.stepsRun(), 5u);
    EXPECT_EQ(local, (Offered{{dataSourceEditCommand, true},
                              {dataSourceViewCommand, true},
                              {dataSourceAddToRepositoryCommand, true},
                              {dataSourceDisconnectCommand, false},
                              {dataSourceCancelMenuCommand, true}}));
    EXPECT_EQ(published, (Offered{{dataSourceEditCommand, false},
                                  {dataSourceViewCommand, true},
                                  {dataSourceAddToRepositoryCommand, false},
                                  {dataSourceDisconnectCommand, true},
                                  {dataSourceCancelMenuCommand, true}}));
    EXPECT_EQ(user.prompts, std::vector<std::string>{"a place in the repository"});
    const QEObjectRef disconnected = database().findTableByAlias(L"Big");
    ASSERT_TRUE(disconnected);
    EXPECT_TRUE(disconnected.getPropertyBag().getStringProperty(L"Repository URI").empty());
    EXPECT_EQ(test::sumOfField(database(), report.column(L"Big.amount")),
              data.number("SELECT sum(amount) FROM orders WHERE amount > 10"));
    EXPECT_TRUE(user.messages.empty());
}

// On the PostgreSQL server: its data source below ODBC logs on as it opens, and a table of it added on the Data tab is
// read by the report as the server sums it.
TEST_F(DatabaseExpert, AServersTableAddedAfterItsLogonIsReadAsTheServerSumsIt)
{
    REQUIRE_POSTGRES();
    const test::PostgresFixture server("CREATE TABLE orders(id INTEGER, amount NUMERIC(10,2)); "
                                       "INSERT INTO orders VALUES (1, 12.50), (2, 7.25), (3, 100.00)");
    ASSERT_EQ(database().removeTable(L"orders", FieldsInUse::remove), Status::ok);
    user.willAnswer<LogonPrompt>([&server](LogonPrompt& sheet) {
        sheet.setValue(QEPropertyName::databaseName, server.database());
        sheet.setValue(QEPropertyName::userId, test::PostgresFixture::user());
        sheet.setValue(QEPropertyName::password, test::PostgresFixture::password());
        return Status::ok;
    });
    // Each step opens the next item of the road; one that is missing closes the sheet.
    HTREEITEM item = nullptr;
    const auto open = [&](std::function<HTREEITEM(HWND tree)> find, bool select = false) {
        driver.then([&, find, select](HWND sheet) {
            VDataExplorerTree& tree = availableTree(sheet);
            item = find(tree.handle());
            if (!item) {
                ADD_FAILURE() << "missing after " << toUtf8(test::nodeText(tree.handle(), tree.getSelectedItem()));
                DialogDriver::click(sheet, IDCANCEL);
                return;
            }
            if (select)
                tree.selectItem(item, true);
            else
                tree.expandItem(item, true);
        });
    };
    open([](HWND tree) { return test::childNode(tree, nullptr, L"Create New Connection"); });
    open([&](HWND tree) { return test::childNode(tree, item, L"ODBC"); });
    open([&](HWND tree) { return test::findNode(tree, test::PostgresFixture::dataSource(), item); });
    open([&](HWND tree) {
        // Tables of one kind stand straight under the connection.
        HTREEITEM tables = test::childNode(tree, item, L"Tables");
        return tables ? tables : item;
    });
    open([&](HWND tree) { return test::childNode(tree, item, L"public.orders"); }, true);
    driver.then([](HWND sheet) { DialogDriver::click(currentPage(sheet), dataSourceAddButton); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    EXPECT_EQ(run(), Status::ok);
    EXPECT_EQ(driver.stepsRun(), 7u);
    EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});
    ASSERT_EQ(database().getTableCount(), 1u);
    const std::wstring alias = database().getTables()[0].getName();
    EXPECT_EQ(test::numberText(test::sumOfField(database(), report.column(alias + L".amount"))),
              server.rows("SELECT sum(amount)::float8 FROM orders").at(0));
    EXPECT_TRUE(user.messages.empty());
}

} // namespace
} // namespace zentyr::ui
