// The Data Source Defaults page, run in a sheet and driven by control id: what it shows of the database options, the
// default dictionary's row that it hides, what OK writes back, and a new data directory making the next file choice
// start there.
#include "database/connections/LogonSettings.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/option-pages/DataSourceDefaultsIds.h"
#include "ui/option-pages/VDataSourceDefaultsPage.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Runs the page in a real modal sheet. Since the sheet blocks the test, the steps are queued on
// the driver first and carried out while the sheet is open.
struct DataSourceDefaultsRun : testing::Test
{
    DataSourceDefaultsRun()
    {
        options.dataDirectory = L"C:\\Data";
        options.databaseSelector = L"*.db";
        options.databaseModulePath = L"C:\\Drivers";
    }

    // Loads the options before the sheet opens and writes them back only after OK, so any other
    // result leaves them as they were. The page is local to this call, hence the pointer is reset
    // at the end.
    INT_PTR run()
    {
        VDataSourceDefaultsPage page;
        page.load(options);
        CSPropertySheet sheet(L"Options", nullptr);
        sheet.addPage(page);
        pageWindow = &page;
        // Has to come before the modal call, which does not return until the sheet closes.
        driver.startOnNextDialog();
        const INT_PTR result = sheet.doModal();
        if (result == IDOK)
            page.save(options);
        pageWindow = nullptr;
        return result;
    }
    // Valid only inside a driver step, while run() has set the pointer.
    HWND page() const { return pageWindow->handle(); }

    ScriptedUser user;
    DialogDriver driver;
    DatabaseOptions options;
    VDataSourceDefaultsPage* pageWindow = nullptr;
};

TEST_F(DataSourceDefaultsRun, ShowsAndWritesBackTheOptionsAndANewDirectoryIsWhereTheNextChoiceStarts)
{
    std::wstring directory, filter;
    // Both start as the opposite of what is expected, so a step that never runs fails the test.
    bool dictionaryShown = true, browseShown = false;
    // The controls are read while the sheet is open and the values checked after it has closed,
    // when the windows are gone.
    driver.then([&](HWND) {
        directory = DialogDriver::text(page(), dataSourceDefaultsDirectoryEdit);
        filter = DialogDriver::text(page(), dataSourceDefaultsFilterEdit);
        dictionaryShown = IsWindowVisible(GetDlgItem(page(), dataSourceDefaultsDictionaryEdit)) ||
                          IsWindowVisible(GetDlgItem(page(), dataSourceDefaultsDictionaryBrowse)) ||
                          IsWindowVisible(GetDlgItem(page(), dataSourceDefaultsDictionaryLabel));
        browseShown = IsWindowVisible(GetDlgItem(page(), dataSourceDefaultsBrowseButton));
        DialogDriver::setText(page(), dataSourceDefaultsDirectoryEdit, L"D:\\Sales");
        DialogDriver::setText(page(), dataSourceDefaultsFilterEdit, L"*.db;*.xml");
    });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    setLastBrowseFolder(L"C:\\Chosen\\");
    ASSERT_EQ(run(), IDOK);

    EXPECT_EQ(directory, L"C:\\Data");
    EXPECT_EQ(filter, L"*.db");
    EXPECT_FALSE(dictionaryShown);
    EXPECT_TRUE(browseShown);
    EXPECT_EQ(options.dataDirectory, L"D:\\Sales");
    EXPECT_EQ(options.databaseSelector, L"*.db;*.xml");
    EXPECT_EQ(options.databaseModulePath, L"C:\\Drivers") << "kept as it was";
    // The expected folder comes from getDatabaseOptions(), which is separate from the fixture's
    // own options that were just saved.
    EXPECT_EQ(getLastBrowseFolder(), getDatabaseOptions().dataDirectory) << "the next choice starts afresh";
}

TEST_F(DataSourceDefaultsRun, TheSameDirectoryInOtherLettersKeepsTheFolderLastChosen)
{
    // Differs from C:\Data by case alone. The new spelling is still written back, but it does not
    // count as a new directory, so the folder last chosen stays.
    driver.then([&](HWND) { DialogDriver::setText(page(), dataSourceDefaultsDirectoryEdit, L"c:\\DATA"); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    setLastBrowseFolder(L"C:\\Chosen\\");
    ASSERT_EQ(run(), IDOK);
    EXPECT_EQ(options.dataDirectory, L"c:\\DATA");
    EXPECT_EQ(getLastBrowseFolder(), L"C:\\Chosen\\");
}

} // namespace
} // namespace zentyr::ui
