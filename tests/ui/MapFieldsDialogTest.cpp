// The Map Fields dialog: which fields match by themselves (names, quoted names, expressions, alternate names, value
// types with and without "Match type"), the dialog driven by control id (mapping, unmapping, the mapped lists keeping
// their selections in step, Escape), and a renamed column that the user maps while verifying the database, after
// which the report prints the column's new values as SQL gives them.
#include "database/location/MapFieldsPrompt.h"
#include "model/DatabaseVerification.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/OrdersWithLines.h"
#include "ui/UiMessages.h"
#include "ui/map-dialogs/DesktopMapFields.h"
#include "ui/map-dialogs/MapFieldsIds.h"
#include "ui/map-dialogs/VMapFieldsDialog.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using testing::ElementsAre;
using Field = MapFieldsPrompt::Field;
using enum ValueType;

/// Every item of a tree, in the order shown.
std::vector<std::wstring> treeTexts(HWND dialog, int id)
{
    HWND tree = GetDlgItem(dialog, id);
    std::vector<std::wstring> texts;
    // The number of texts gathered so far is also the index of the next item, so the loop ends at
    // the first index that has none. The root and the table name count as items: the first field
    // is at index 2.
    for (HTREEITEM item = treeItemAtIndex(tree, 0); item;
         item = treeItemAtIndex(tree, static_cast<int>(texts.size()))) {
        wchar_t buffer[128]{};
        TVITEMW data{.mask = TVIF_TEXT, .hItem = item, .pszText = buffer, .cchTextMax = 128};
        TreeView_GetItem(tree, &data);
        texts.emplace_back(buffer);
    }
    return texts;
}

// Selects the first item with this text, and the dialog reacts as it does to a user's selection. A
// missing text fails the test but returns only from this helper, so the calling step goes on.
void selectText(HWND dialog, int id, std::wstring_view text)
{
    const std::vector<std::wstring> texts = treeTexts(dialog, id);
    const auto found = std::ranges::find(texts, text);
    ASSERT_NE(found, texts.end()) << "no item " << std::string(text.begin(), text.end());
    HWND tree = GetDlgItem(dialog, id);
    TreeView_SelectItem(tree, treeItemAtIndex(tree, static_cast<int>(found - texts.begin())));
}

std::wstring selectedText(HWND dialog, int id)
{
    HWND tree = GetDlgItem(dialog, id);
    const int index = treeItemIndex(tree, TreeView_GetSelection(tree));
    // A negative index means that nothing is selected, which gives an empty text. Otherwise the
    // index counts rows just as treeTexts does, so it can look the text up there.
    return index < 0 ? L"" : treeTexts(dialog, id).at(static_cast<std::size_t>(index));
}

TEST(MapFields, TypesFitAsTheMatchTypeOptionSays)
{
    struct Case
    {
        bool matchType;
        ValueType report, database;
        bool fits;
    };
    // The report's type comes first, and the direction matters: with the option on, a memo field
    // takes a string column, but a string field refuses a memo column. With it off, a memo field
    // takes a number column, but a number field refuses a memo column.
    const Case cases[] = {
        {false, blob, blob, true},
        {false, blob, transientMemo, false},
        {false, transientMemo, number, true},
        {false, persistentMemo, blob, false},
        {false, number, transientMemo, false},
        {false, number, string, true},
        {false, date, time, true},
        {false, int32, blob, false},
        {true, transientMemo, persistentMemo, true},
        {true, date, date, true},
        {true, persistentMemo, string, true},
        {true, string, persistentMemo, false},
        {true, int8, currency, true},
        {true, number, date, false},
        {true, boolean, int16, false},
        {true, string, string, true},
    };
    for (const Case& each : cases)
        EXPECT_EQ(VMapFieldsDialog::typesCompatible(each.matchType, each.report, each.database), each.fits)
            << each.matchType << ' ' << static_cast<int>(each.report) << ' ' << static_cast<int>(each.database);
}

TEST(MapFields, FieldsMatchByNameQuotedNameExpressionOrAlternateName)
{
    // A choice is a position in this list, so the order here fixes the numbers expected below: id
    // is 0, Amount 1, name 2, expressionTax 3 and code 4.
    const std::vector<Field> database{{L"id", int32},           {L"Amount", number},
                                      {L"name", string},        {L"expressionTax", number},
                                      {L"code", string, L"C1"}, {L"note", string}};
    const std::vector<Field> report{
        {L"ID", int32},          // names in another case
        {L"[amount]", currency}, // in brackets, a numeric type of another width
        {L"`name`", string},     // in back quotes
        {L"\"note\"", number},   // in double quotes, but a number does not take a string
        {L"(expression)tax", number},
        {L"amount", date},          // the name fits, the type does not, and there is no alternate name
        {L"other", boolean, L"c1"}, // only the alternate name fits, whatever the types
        {L"[]", string},            // too short to be a quoted name
    };
    VMapFieldsDialog dialog(report, {}, {L"server", L"orders", database}, true, nullptr);
    ASSERT_OK(dialog.matchAutomatically());
    // One choice for each report field, in the report's order, with -1 for a field left unmapped.
    // The parentheses of "(expression)tax" do not keep it from matching expressionTax, at 3. The
    // note column, at 5, stays free because its only namesake is a number.
    EXPECT_THAT(dialog.choices(), ElementsAre(0, 1, 2, -1, 3, -1, 4, -1));
    EXPECT_TRUE(dialog.needsDialog());

    // Only report fields left without a column call for the dialog: the one field here finds id,
    // and the five columns left over do not matter.
    VMapFieldsDialog all({{L"[ID]", int16}}, {}, {L"", L"orders", database}, true, nullptr);
    ASSERT_OK(all.matchAutomatically());
    EXPECT_FALSE(all.needsDialog());
}

TEST(MapFields, TheUserMapsAndUnmapsWhileTheMappedListsKeepInStep)
{
    // Only [Amount] finds its column by name, so the dialog opens with one mapped pair and with
    // Qty and Memo still to map.
    const std::vector<Field> report{{L"[Amount]", number}, {L"Qty", int32}, {L"Memo", transientMemo}};
    const std::vector<Field> database{
        {L"amount", number}, {L"quantity", int16}, {L"label", string}, {L"notes", persistentMemo}, {L"photo", blob}};
    DialogDriver driver;
    test::DrivenDialog<VMapFieldsDialog> dialog(driver, report, std::vector<Field>{},
                                                MapFieldsObject{L"sales.db", L"orders", database}, true, nullptr);
    // The steps run in this order on one open dialog, and each relies on the selections and
    // mappings that the step before it left.
    driver.then([](HWND window) {
        EXPECT_THAT(treeTexts(window, mapFieldsReportTree), ElementsAre(L"Report Fields", L"orders", L"Qty", L"Memo"));
        EXPECT_EQ(selectedText(window, mapFieldsReportTree), L"Qty");
        // Of the fields left, only those of a like type stand for a number while "Match type" is on.
        EXPECT_THAT(treeTexts(window, mapFieldsDatabaseTree), ElementsAre(L"sales.db", L"orders", L"quantity"));
        EXPECT_THAT(treeTexts(window, mapFieldsMappedReportTree),
                    ElementsAre(L"Report Fields", L"orders", L"[Amount]"));
        EXPECT_THAT(treeTexts(window, mapFieldsMappedDatabaseTree), ElementsAre(L"sales.db", L"orders", L"amount"));
        EXPECT_EQ(IsDlgButtonChecked(window, mapFieldsMatchType), BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, mapFieldsMap))) << "no candidate is selected";
        // Turns "Match type" off. The next step then finds label among the candidates, as a number
        // field now takes a string, while notes and photo stay out because a memo or a blob still
        // does not fit a number.
        SendDlgItemMessageW(window, mapFieldsMatchType, BM_CLICK, 0, 0);
    });
    driver.then([](HWND window) {
        EXPECT_THAT(treeTexts(window, mapFieldsDatabaseTree),
                    ElementsAre(L"sales.db", L"orders", L"quantity", L"label"));
        // The candidates belong to the selected report field, so moving from Qty to Memo rebuilds
        // the list: notes comes in, and photo stays out because a memo field takes no blob.
        selectText(window, mapFieldsReportTree, L"Memo");
        EXPECT_THAT(treeTexts(window, mapFieldsDatabaseTree),
                    ElementsAre(L"sales.db", L"orders", L"quantity", L"label", L"notes"));
        selectText(window, mapFieldsDatabaseTree, L"notes");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, mapFieldsMap)));
        DialogDriver::click(window, mapFieldsMap);
    });
    driver.then([](HWND window) {
        // Mapping takes the field out of the unmapped list and adds the pair to both mapped lists
        // at the same row, where it becomes the selection.
        EXPECT_THAT(treeTexts(window, mapFieldsReportTree), ElementsAre(L"Report Fields", L"orders", L"Qty"));
        EXPECT_THAT(treeTexts(window, mapFieldsMappedReportTree),
                    ElementsAre(L"Report Fields", L"orders", L"[Amount]", L"Memo"));
        EXPECT_THAT(treeTexts(window, mapFieldsMappedDatabaseTree),
                    ElementsAre(L"sales.db", L"orders", L"amount", L"notes"));
        EXPECT_EQ(selectedText(window, mapFieldsMappedReportTree), L"Memo");
        EXPECT_EQ(selectedText(window, mapFieldsMappedDatabaseTree), L"notes");
        // A selection on either side moves the other side's to the same row.
        selectText(window, mapFieldsMappedDatabaseTree, L"amount");
        EXPECT_EQ(selectedText(window, mapFieldsMappedReportTree), L"[Amount]");
        selectText(window, mapFieldsMappedReportTree, L"Memo");
        EXPECT_EQ(selectedText(window, mapFieldsMappedDatabaseTree), L"notes");
        // Unmapping acts on the selected pair, so [Amount] has to be selected again here;
        // otherwise Memo, selected just before, would be the one to go.
        selectText(window, mapFieldsMappedReportTree, L"[Amount]");
        EXPECT_EQ(selectedText(window, mapFieldsMappedDatabaseTree), L"amount");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, mapFieldsUnmap)));
        DialogDriver::click(window, mapFieldsUnmap);
    });
    driver.then([](HWND window) {
        // The unmapped field returns to its place in the report's order, before Qty, and not to
        // the end of the list.
        EXPECT_THAT(treeTexts(window, mapFieldsReportTree),
                    ElementsAre(L"Report Fields", L"orders", L"[Amount]", L"Qty"));
        EXPECT_THAT(treeTexts(window, mapFieldsMappedReportTree), ElementsAre(L"Report Fields", L"orders", L"Memo"));
        // Return accepts the dialog as OK does, even with two report fields still unmapped.
        DialogDriver::key(window, VK_RETURN);
    });
    ASSERT_EQ(dialog.doModal(), IDOK);
    // Memo holds 3, the position of notes among all five database columns and not its row in the
    // shorter candidate list. "Match type" is still off, as the first step left it.
    EXPECT_THAT(dialog.choices(), ElementsAre(-1, -1, 3));
    EXPECT_FALSE(dialog.matchType());
}

TEST(MapFields, EscapeCancelsAndAFullMatchNeedsNoDialog)
{
    MapFieldsPrompt prompt;
    prompt.tableName = L"orders";
    prompt.reportFields = {{L"amount", number}};
    // No name agrees with amount, so the dialog has to be shown and Escape has something to
    // cancel.
    prompt.databaseFields = {{L"total", number}};
    prompt.choices = {MapFieldsPrompt::unmapped};
    DialogDriver driver;
    driver.then([](HWND window) { DialogDriver::key(window, VK_ESCAPE); });
    // Has to come before the call below, which does not return until the dialog is closed.
    driver.startOnNextDialog();
    EXPECT_EQ(runMapFieldsDialog(prompt), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 1u);

    // AMOUNT fits in spite of its case and its currency type, so the choice goes from unmapped to
    // 1, its position. The driver's only step is used up, so nothing would answer a dialog here.
    prompt.databaseFields = {{L"id", int32}, {L"AMOUNT", currency}};
    ASSERT_OK(runMapFieldsDialog(prompt));
    EXPECT_THAT(prompt.choices, ElementsAre(1));
}

// A dialog whose window cannot be made is no cancel: it answers so, leaves the choices as they were and shows no
// message of its own.
TEST(MapFields, ADialogThatCannotBeMadeAnswersSoAndLeavesTheChoices)
{
    ScriptedUser user;
    MapFieldsPrompt prompt;
    prompt.tableName = L"orders";
    prompt.reportFields = {{L"amount", number}};
    prompt.databaseFields = {{L"total", number}};
    prompt.choices = {MapFieldsPrompt::unmapped};
    {
        // Dialogs are refused only while this object lives, hence the block around it.
        const test::RefusedDialogs refusal;
        EXPECT_EQ(runMapFieldsDialog(prompt), windowNotCreated);
        EXPECT_EQ(refusal.refused(), 1) << "the dialog was asked for";
    }
    EXPECT_THAT(prompt.choices, ElementsAre(MapFieldsPrompt::unmapped));
    EXPECT_TRUE(user.messages.empty());
}

TEST(MapFields, ARenamedColumnThatTheUserMapsIsPrinted)
{
    test::SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount NUMERIC, note TEXT);"
                             "INSERT INTO orders VALUES (1, 10.5, 'a'), (2, 20, 'b'), (3, 7.25, 'c');"};
    test::TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    report.placeField(report.detail(), amount);
    // The rename comes after the table was added and the field placed, so the report still knows
    // the column as amount when the verification looks for it.
    data.execute("ALTER TABLE orders RENAME COLUMN amount TO total");

    DesktopUser desktop;
    // With the desktop's user interface in place the messages are real windows that the drivers
    // can answer. The one it replaces is kept, to be put back after the verification.
    UserInterface* scripted = installUserInterface(&desktop);
    installMapFieldsDialog(true);
    // One driver for each window, in the order they appear: the message about the change, the
    // mapping dialog and the closing message. Each is started from the last step of the one
    // before, just before that window closes, so that it takes hold of the right one.
    DialogDriver changed, mapping, done;
    std::vector<std::wstring> candidates;
    std::wstring told;
    changed.then([&](HWND box) {
        mapping.startOnNextDialog();
        // Posted rather than sent, so the box handles the command only after this step has
        // returned.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    mapping.then([&](HWND window) {
        // Copied out while the dialog is open, because its tree is gone by the time the checks
        // below run.
        candidates = treeTexts(window, mapFieldsDatabaseTree);
        selectText(window, mapFieldsDatabaseTree, L"total");
        DialogDriver::click(window, mapFieldsMap);
    });
    mapping.then([&](HWND window) {
        done.startOnNextDialog();
        DialogDriver::click(window, IDOK);
    });
    done.then([&](HWND box) {
        // The text has to be read before the box is told to close.
        told = DialogDriver::text(box, 0xFFFF);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    changed.startOnNextDialog();
    VerifyConnectionsResult result;
    const Status verified = report->getDatabaseDefinition()->verifyConnections({.appliesChanges = true}, result);
    // Both are put back before ASSERT_OK, which leaves the test on a failure: later tests would
    // otherwise keep the dialog installed and a user interface pointing at the destroyed local
    // object.
    installMapFieldsDialog(false);
    installUserInterface(scripted);
    ASSERT_OK(verified);

    EXPECT_EQ(mapping.stepsRun(), 2u) << "the dialog was shown";
    // The report's number field takes the numbers, not the text.
    EXPECT_EQ(std::ranges::count(candidates, L"total"), 1);
    EXPECT_EQ(std::ranges::count(candidates, L"note"), 0);
    EXPECT_EQ(told, L"The database is now up to date.");
    // The reference taken before the rename still names the report's field: mapping renames that
    // definition in place, so what was placed in the detail section follows it.
    EXPECT_EQ(amount.getName(), L"orders.total");
    // The report prints two decimals, so the query formats its values in the same way: 10.5 is
    // compared as 10.50 and 20 as 20.00.
    EXPECT_EQ(test::separatedValuesOf(*report.document),
              data.rows("SELECT printf('%.2f', total) FROM orders ORDER BY id"));
}

} // namespace
} // namespace zentyr::ui
