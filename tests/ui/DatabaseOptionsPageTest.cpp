// The Database page of the Options sheet, run in a sheet and driven by control id: what it shows of the database
// options and what it writes back when it is left, the grouping box that follows the speed box, the hidden box whose
// value is kept, and the notes of a changed sort switch.

#include "support/options/DatabaseOptions.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/option-pages/VDatabaseOptionsPage.h"
#include "ui/resources/OptionPageIds.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Each test fills the shared options, queues steps on the driver and then calls run(), which opens
// the page in a modal sheet. doModal blocks while the steps read and set controls through page(),
// and it returns once a step presses OK. The store on leaving has then happened, so the checks on
// the options come after run(). The last test also loads and stores a page without opening a
// sheet.
bool isOn(HWND page, int id)
{
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

// A missing control gives a null window, which reads as disabled, so a false answer alone does not
// show that the control exists.
bool isEnabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

// Steps must be queued before run(), because doModal does not return until one of them closes the
// sheet. They work on the same options object that the test checks afterwards.
struct DatabasePageRun : testing::Test
{
    /// Loads the page from the options and runs the sheet through the steps; the page stores itself when it is left.
    INT_PTR run()
    {
        VDatabaseOptionsPage database(options);
        database.loadFromOptions();
        CSPropertySheet sheet(L"Options", nullptr);
        sheet.addPage(database);
        // page() dereferences this pointer, so it holds only for steps that run inside doModal.
        pageWindow = &database;
        driver.startOnNextDialog();
        const INT_PTR result = sheet.doModal();
        // The page is a local of run(), so the pointer is cleared before it would dangle.
        pageWindow = nullptr;
        return result;
    }
    HWND page() const { return pageWindow->handle(); }

    ScriptedUser user;
    DialogDriver driver;
    DatabaseOptions options;
    VDatabaseOptionsPage* pageWindow = nullptr;
};

TEST_F(DatabasePageRun, ItShowsTheOptionsAndStoresWhatTheUserChangedWhenItIsLeft)
{
    options.includeBaseTables = true;
    options.includeViews = false;
    options.includeSynonyms = true;
    options.tableNameLike = L"SAL%";
    options.displayFieldBy = DisplayFieldBy::description;
    options.caseSensitiveSqlData = true;
    options.useIndexesForSpeed = false;
    options.doAsyncQuery = true;
    options.verifyStoredProceduresOnFirstRefresh = false;
    const std::int32_t countBefore = options.changeCount;

    // The controls are gone once the sheet closes, so their state is copied out here and checked
    // after the run.
    struct Seen
    {
        bool tables, views, synonyms, description, caseInsensitive, groupingEnabled, asyncVisible;
        std::wstring pattern;
    } seen{};
    driver.then([&](HWND) {
        seen = {isOn(page(), databaseShowTables),
                isOn(page(), databaseShowViews),
                isOn(page(), databaseShowSynonyms),
                isOn(page(), databaseShowDescription),
                isOn(page(), databaseCaseInsensitive),
                isEnabled(page(), databaseGroupingOnServer),
                IsWindowVisible(GetDlgItem(page(), databaseAsyncQuery)) != FALSE,
                DialogDriver::text(page(), databaseTableNameLike)};
        CheckDlgButton(page(), databaseShowViews, BST_CHECKED);
        // The box is the inverse of the option: caseSensitiveSqlData starts true and shows
        // unchecked, and checking the box stores false.
        CheckDlgButton(page(), databaseCaseInsensitive, BST_CHECKED);
        // Checks the last id and clears the others from databaseShowName to databaseShowBoth, so
        // the radio buttons' ids must stay in one unbroken range.
        CheckRadioButton(page(), databaseShowName, databaseShowBoth, databaseShowBoth);
        CheckDlgButton(page(), databaseVerifyStoredProcedures, BST_CHECKED);
        DialogDriver::setText(page(), databaseOwnerNameLike, L"dbo");
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    ASSERT_EQ(run(), IDOK);

    EXPECT_TRUE(seen.tables);
    EXPECT_FALSE(seen.views);
    EXPECT_TRUE(seen.synonyms);
    EXPECT_TRUE(seen.description);
    EXPECT_FALSE(seen.caseInsensitive) << "the server is case-sensitive";
    EXPECT_FALSE(seen.groupingEnabled) << "indexes are not used for speed";
    EXPECT_FALSE(seen.asyncVisible);
    EXPECT_EQ(seen.pattern, L"SAL%");

    EXPECT_TRUE(options.includeViews);
    EXPECT_FALSE(options.caseSensitiveSqlData);
    EXPECT_EQ(options.displayFieldBy, DisplayFieldBy::nameAndDescription);
    EXPECT_TRUE(options.verifyStoredProceduresOnFirstRefresh);
    EXPECT_EQ(options.ownerNameLike, L"dbo");
    EXPECT_EQ(options.tableNameLike, L"SAL%");
    EXPECT_TRUE(options.doAsyncQuery) << "the hidden box keeps its value";
    EXPECT_GT(options.changeCount, countBefore) << "a store from the page is counted";
}

TEST_F(DatabasePageRun, ClickingTheSpeedBoxEnablesGroupingByItsStateAndAlwaysClearsIt)
{
    options.useIndexesForSpeed = true;
    options.groupingOnServer = true;
    // Each flag starts at the opposite of what is expected, so a step that never ran fails the
    // test.
    bool groupingAtFirst = false, enabledAfterOff = true, checkedAfterOff = true;
    bool enabledAfterOn = false, checkedAfterOn = true;
    driver.then([&](HWND) {
        groupingAtFirst = isOn(page(), databaseGroupingOnServer) && isEnabled(page(), databaseGroupingOnServer);
        // CheckDlgButton sets the mark without notifying the page, so the click is what makes the
        // page react. The click is expected to leave the mark as set: the speed option ends true
        // after the second round.
        CheckDlgButton(page(), databaseIndexSpeed, BST_UNCHECKED);
        DialogDriver::click(page(), databaseIndexSpeed);
    });
    // The effect of a click is read in the following step, when the page has had its turn to
    // handle it.
    driver.then([&](HWND) {
        enabledAfterOff = isEnabled(page(), databaseGroupingOnServer);
        checkedAfterOff = isOn(page(), databaseGroupingOnServer);
        CheckDlgButton(page(), databaseIndexSpeed, BST_CHECKED);
        DialogDriver::click(page(), databaseIndexSpeed);
    });
    driver.then([&](HWND sheet) {
        enabledAfterOn = isEnabled(page(), databaseGroupingOnServer);
        checkedAfterOn = isOn(page(), databaseGroupingOnServer);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(run(), IDOK);
    EXPECT_TRUE(groupingAtFirst);
    EXPECT_FALSE(enabledAfterOff);
    EXPECT_FALSE(checkedAfterOff);
    EXPECT_TRUE(enabledAfterOn);
    EXPECT_FALSE(checkedAfterOn) << "toggled twice, grouping stays unchecked";
    EXPECT_TRUE(options.useIndexesForSpeed);
    EXPECT_FALSE(options.groupingOnServer);
}

// A store notes whether each sort switch differs from what the group held, and keeps a pattern to what the group holds.
TEST_F(DatabasePageRun, AStoreNotesWhichSortSwitchChangedAndCutsAPatternToWhatTheGroupHolds)
{
    options.sortTableNames = true;
    options.sortFieldNames = false;
    // The note starts true while the switch itself is not touched, so the store has to reset it
    // and not just leave it alone.
    options.tableNameSortingChanged = true;
    // No sheet is opened here: the page stores what it loaded, which makes both switches equal to
    // what the options hold.
    VDatabaseOptionsPage unchanged(options);
    unchanged.loadFromOptions();
    unchanged.saveToOptions();
    EXPECT_FALSE(options.tableNameSortingChanged) << "stored as it was";
    EXPECT_FALSE(options.fieldNameSortingChanged);

    driver.then([&](HWND) {
        CheckDlgButton(page(), databaseSortTables, BST_UNCHECKED);
        // Text set by a program is not held to an edit's typing limit, so all 200 characters
        // arrive. The number must not fall below maxNamePatternLength, or the comparison at the
        // end fails.
        SetDlgItemTextW(page(), databaseTableNameLike, std::wstring(200, L'x').c_str());
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    ASSERT_EQ(run(), IDOK);
    EXPECT_TRUE(options.tableNameSortingChanged);
    EXPECT_FALSE(options.fieldNameSortingChanged);
    EXPECT_FALSE(options.sortTableNames);
    EXPECT_EQ(options.tableNameLike, std::wstring(DatabaseOptions::maxNamePatternLength, L'x'));
}

} // namespace
} // namespace zentyr::ui
