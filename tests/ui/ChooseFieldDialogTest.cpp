// Choose Field, driven by control id: the tree lists the report's fields as the field list gives them and a table's
// columns as the database has them, OK and Browse follow the selected entry, a double-click on a column chooses it
// with a use for the caller, and a filter keeps only the fields that it accepts. Which entries can be browsed is
// judged over entries of every kind.
#include "support/options/DatabaseOptions.h"
#include "fields/RDFieldManager.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "support/system/Utf8.h"
#include "ui/controls/lists/FieldListEntries.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/controls/values/BrowseDataIds.h"
#include "ui/field-dialogs/FieldNameIds.h"
#include "ui/field-dialogs/VChooseFieldDialog.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// A control that the dialog lacks gives a null handle, which reads as disabled. An EXPECT_FALSE on
// this therefore proves little unless another step sees the same control enabled.
bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

HWND treeOf(HWND dialog)
{
    return GetDlgItem(dialog, chooseFieldTree);
}

// The tree copies the text into the buffer. That starts zeroed and is offered one character short,
// so the result stays terminated, and an item that cannot be read gives an empty string.
std::wstring itemText(HWND tree, HTREEITEM item)
{
    wchar_t text[256] = {};
    TVITEMW data{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = 255};
    TreeView_GetItem(tree, &data);
    return text;
}

// Reads the items that the tree holds at the moment and expands nothing itself. A caller that
// wants a level's entries opens its parent first.
std::vector<std::wstring> childTexts(HWND tree, HTREEITEM parent)
{
    std::vector<std::wstring> texts;
    // The top level has no parent item, so a null parent starts at the first root, whose siblings
    // are the other roots. A parent without children gives null and the list stays empty.
    for (HTREEITEM item = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); item;
         item = TreeView_GetNextSibling(tree, item))
        texts.push_back(itemText(tree, item));
    return texts;
}

// The first item whose text matches exactly, case included, or null. Selecting a null item clears
// the tree's selection, so a misspelt name shows up as disabled buttons and not as an error here.
HTREEITEM findChild(HWND tree, HTREEITEM parent, std::wstring_view text)
{
    for (HTREEITEM item = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); item;
         item = TreeView_GetNextSibling(tree, item))
        if (itemText(tree, item) == text)
            return item;
    return nullptr;
}

/// The database fields' heading, after the report's fields.
HTREEITEM lastRoot(HWND tree)
{
    HTREEITEM last = TreeView_GetRoot(tree);
    // With no roots at all the loop does not run and the result is null.
    for (HTREEITEM next = last; next; next = TreeView_GetNextSibling(tree, next))
        last = next;
    return last;
}

/// Opens the database fields' heading and its first table, and gives the table's item.
HTREEITEM openFirstTable(HWND tree)
{
    HTREEITEM database = lastRoot(tree);
    // Each level is expanded before its first child is asked for, so this works whether the tree
    // is filled at once or as its items open.
    TreeView_Expand(tree, database, TVE_EXPAND);
    HTREEITEM table = TreeView_GetChild(tree, database);
    TreeView_Expand(tree, table, TVE_EXPAND);
    return table;
}

// Widens byte by byte, which is right for ASCII only: a character of several UTF-8 bytes would
// become several wrong ones. Keep the fixture's names and values ASCII.
std::vector<std::wstring> widened(const test::TextRows& rows)
{
    std::vector<std::wstring> all;
    for (const std::string& row : rows)
        all.emplace_back(row.begin(), row.end());
    return all;
}

// One report over one SQLite table, with a formula beside it. Members are destroyed in reverse
// order, so the report, which is given the table, goes before the database that holds it.
struct ChooseField : testing::Test
{
    ChooseField()
    {
        test::addSqliteTable(report.definition(), data, L"shops");
        report.addFormula(L"Doubled", L"{shops.id} * 2");
    }

    ScriptedUser user;
    // West is stored before East, so a list in stored order differs from a sorted one. The three
    // column types let a filter on strings keep exactly one column.
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, region TEXT, opened DATE);"
                             "INSERT INTO shops VALUES (1, 'West', '2020-01-02'), (2, 'East', '2021-03-04');"};
    test::TestReport report;
    DialogDriver driver;
};

// Each step reads the buttons for the selection that the step before it made, then selects the
// next entry. Reading in the same step as selecting could see the buttons before the dialog has
// followed the change.
TEST_F(ChooseField, ListsTheReportsFieldsAndOkAndBrowseFollowTheSelection)
{
    struct Seen
    {
        std::vector<std::wstring> roots, reportFields, tables, columns;
        // Each flag starts as the opposite of what is expected below, so a step that never runs
        // fails the test.
        bool okOnHeading = true, browseOnHeading = true, okOnColumn = false, browseOnColumn = false;
        bool okOnFormula = false, browseOnUnusedFormula = true;
    } seen;
    // Kept outside the steps because later ones look up the formula and the column under these
    // same items.
    HTREEITEM heading = nullptr, table = nullptr;
    driver.then([&](HWND dialog) {
        HWND tree = treeOf(dialog);
        seen.roots = childTexts(tree, nullptr);
        heading = TreeView_GetRoot(tree);
        TreeView_Expand(tree, heading, TVE_EXPAND);
        seen.reportFields = childTexts(tree, heading);
        HTREEITEM database = lastRoot(tree);
        TreeView_Expand(tree, database, TVE_EXPAND);
        seen.tables = childTexts(tree, database);
        table = TreeView_GetChild(tree, database);
        TreeView_Expand(tree, table, TVE_EXPAND);
        seen.columns = childTexts(tree, table);
        TreeView_SelectItem(tree, heading);
    });
    driver.then([&](HWND dialog) {
        seen.okOnHeading = enabled(dialog, IDOK);
        seen.browseOnHeading = enabled(dialog, chooseFieldBrowseButton);
        TreeView_SelectItem(treeOf(dialog), findChild(treeOf(dialog), heading, L"Doubled"));
    });
    driver.then([&](HWND dialog) {
        seen.okOnFormula = enabled(dialog, IDOK);
        seen.browseOnUnusedFormula = enabled(dialog, chooseFieldBrowseButton);
        TreeView_SelectItem(treeOf(dialog), findChild(treeOf(dialog), table, L"region"));
    });
    driver.then([&](HWND dialog) {
        seen.okOnColumn = enabled(dialog, IDOK);
        seen.browseOnColumn = enabled(dialog, chooseFieldBrowseButton);
        DialogDriver::click(dialog, IDCANCEL);
    });
    // Has to come before chooseField, which returns only once a step has closed the dialog. By
    // then all of `seen` is filled, and a cancelled dialog gives an empty use.
    driver.startOnNextDialog();
    EXPECT_FALSE(chooseField(nullptr, report.definition()));

    FieldList expected;
    // The expected roots come from the same field list that the dialog should show, so the
    // headings' wording and order are not repeated here. Only entries of the heading kind count,
    // as the fields lie below them.
    ASSERT_EQ(getFieldsUsedList(report.fields(), expected, {}), Status::ok);
    std::vector<std::wstring> headings;
    for (const FieldListItem& item : expected)
        if (item.kind == FieldListItem::Kind::heading)
            headings.push_back(item.text);
    EXPECT_EQ(seen.roots, headings);
    EXPECT_EQ(seen.reportFields, std::vector<std::wstring>{L"Doubled"});
    EXPECT_EQ(seen.tables, std::vector<std::wstring>{L"shops"});
    // Ordering by cid gives the columns as the table declares them: id, region, opened.
    EXPECT_EQ(seen.columns, widened(data.rows("SELECT name FROM pragma_table_info('shops') ORDER BY cid")));
    EXPECT_FALSE(seen.okOnHeading);
    EXPECT_FALSE(seen.browseOnHeading);
    EXPECT_TRUE(seen.okOnFormula);
    EXPECT_FALSE(seen.browseOnUnusedFormula) << "a formula that the report does not use has no values yet";
    EXPECT_TRUE(seen.okOnColumn);
    EXPECT_TRUE(seen.browseOnColumn);
}

TEST_F(ChooseField, ADoubleClickOnAColumnChoosesItsFieldWithAUseForTheCaller)
{
    driver.then([](HWND dialog) {
        HWND tree = treeOf(dialog);
        HTREEITEM table = openFirstTable(tree);
        HTREEITEM region = findChild(tree, table, L"region");
        TreeView_SelectItem(tree, region);
        // Sends the dialog the tree's own double-click message, with the control id and the item,
        // so no mouse is needed. No step presses OK: the message alone must choose the field and
        // close the dialog.
        SendMessageW(dialog, code(TreeMessage::doubleClick), chooseFieldTree, reinterpret_cast<LPARAM>(region));
    });
    driver.startOnNextDialog();
    const FieldUse chosen = chooseField(nullptr, report.definition());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->getName(), L"shops.region");
    // The one use is the one that `chosen` holds, so it must stay alive until the count is read.
    EXPECT_EQ(chosen->getUseCount(), 1U);
}

// Two drivers are at work, one for each dialog: `driver` selects the column and presses Browse,
// and `browse` reads the list of values and closes it.
TEST_F(ChooseField, BrowseShowsTheSelectedColumnsDistinctValues)
{
    DialogDriver browse;
    std::vector<std::wstring> shown;
    driver.then([&](HWND dialog) {
        HWND tree = treeOf(dialog);
        HTREEITEM table = openFirstTable(tree);
        TreeView_SelectItem(tree, findChild(tree, table, L"region"));
    });
    driver.then([&](HWND dialog) {
        browse.then([&](HWND values) {
            shown = DialogDriver::lines(values, browseDataList);
            DialogDriver::click(values, IDOK);
        });
        // Started only here, just before the click. Started any earlier, it would take the Choose
        // Field dialog itself as its next dialog.
        browse.startOnNextDialog();
        DialogDriver::click(dialog, chooseFieldBrowseButton);
    });
    // Waits until the values have been read, so that Cancel does not reach Choose Field while the
    // second dialog is still at work.
    driver.thenWhen([&](HWND) { return browse.stepsRun() == 1; },
                    [](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    driver.startOnNextDialog();
    EXPECT_FALSE(chooseField(nullptr, report.definition()));
    // The list must be distinct, sorted and without nulls: East, then West.
    EXPECT_EQ(shown, widened(data.rows("SELECT DISTINCT region FROM shops WHERE region IS NOT NULL ORDER BY 1")));
}

TEST_F(ChooseField, AFilterKeepsOnlyTheFieldsThatItAccepts)
{
    std::vector<std::wstring> columns, reportFields;
    driver.then([&](HWND dialog) {
        HWND tree = treeOf(dialog);
        HTREEITEM table = openFirstTable(tree);
        columns = childTexts(tree, table);
        reportFields = childTexts(tree, TreeView_GetRoot(tree));
        DialogDriver::click(dialog, IDCANCEL);
    });
    driver.startOnNextDialog();
    // Judges each entry by its value type: of id, region and opened only region is a string, and
    // the formula doubles a number.
    const auto strings = [](const FieldListItem& item) { return valueTypeOfEntry(item) == ValueType::string; };
    EXPECT_FALSE(chooseField(nullptr, report.definition(), {}, strings));
    EXPECT_EQ(columns, std::vector<std::wstring>{L"region"});
    EXPECT_TRUE(reportFields.empty()) << "the formula gives a number";
}

TEST(FieldListEntries, OnlyFieldsOfTypesWithValuesToListCanBeBrowsed)
{
    using Kind = FieldListItem::Kind;
    struct Case
    {
        Kind kind;
        ValueType type;
        std::wstring text;
        bool selectable, browsable;
    };
    // Selecting and browsing are judged apart. A memo, blob or picture column can be chosen but
    // has no values to list, while a column with an empty name cannot be chosen although its type
    // alone would allow browsing.
    const Case cases[] = {
        {Kind::column, ValueType::string, L"region", true, true},
        {Kind::column, ValueType::dateTime, L"opened", true, true},
        {Kind::column, ValueType::int32, L"id", true, true},
        {Kind::column, ValueType::persistentMemo, L"notes", true, false},
        {Kind::column, ValueType::blob, L"photo", true, false},
        {Kind::column, ValueType::picture, L"logo", true, false},
        {Kind::column, ValueType::string, L"", false, true},
        {Kind::heading, ValueType::string, L"Database Fields:", false, false},
        {Kind::table, ValueType::string, L"shops", false, false},
    };
    for (const Case& test : cases) {
        FieldListItem item{.kind = test.kind, .text = test.text};
        // Only a column entry carries a column. The type given in the heading and table rows is
        // therefore never used.
        if (test.kind == Kind::column)
            item.column = DatabaseColumn{.tableName = L"shops", .name = test.text, .valueType = test.type};
        EXPECT_EQ(isSelectableEntry(item), test.selectable) << toUtf8(test.text);
        EXPECT_EQ(canBrowseData(item), test.browsable) << toUtf8(test.text);
    }
}

// A column is shown by its own caption, qualified by its table when asked; an entry without a field shows nothing.
TEST(FieldListEntries, TheDisplayTextOfAColumnFollowsItsCaptionAndIsQualifiedWhenAsked)
{
    using Kind = FieldListItem::Kind;
    FieldListItem column{.kind = Kind::column,
                         .text = L"region",
                         .column = DatabaseColumn{.tableName = L"shops", .name = L"region", .description = L"Area"}};
    // The options are shared by the whole process, so the old setting is put back below. The
    // checks in between are EXPECTs, since an ASSERT that failed would return before that and
    // leave the setting changed for later tests.
    DatabaseOptions& options = getDatabaseOptions();
    const DisplayFieldBy before = options.displayFieldBy;
    options.displayFieldBy = DisplayFieldBy::nameAndDescription;
    EXPECT_EQ(displayTextOfEntry(column, false), L"region [Area]");
    EXPECT_EQ(displayTextOfEntry(column, true), L"shops.region [Area]");
    options.displayFieldBy = before;
    EXPECT_EQ(displayTextOfEntry({.kind = Kind::heading, .text = L"Database Fields:"}, true), L"");
}

} // namespace
} // namespace zentyr::ui
