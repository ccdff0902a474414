// The Reporting options page, driven by control id in a sheet: the option groups it loads and stores, the null
// conversion that grouping on the server rules out, the formula language past the two offered, and Cancel.
#include "model/NewObjectOptions.h"
#include "support/options/DatabaseOptions.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "support/options/ReportViewOptions.h"
#include "support/options/SavedDataOptions.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/option-pages/VReportingOptionsPage.h"
#include "ui/resources/OptionPageIds.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

/// The options that the page may change, as they were, put back when it goes.
struct KeptOptions
{
    // The getters hand out shared option objects, so the values are copied here before a test body
    // can write to them. The initialisers follow the order of the fields below, which is the order
    // C++ initialises them in.
    KeptOptions()
        : convertDatabaseNulls(getDatabaseOptions().convertDatabaseNullToDefault),
          convertOtherNulls(getDatabaseOptions().convertOtherNullsToDefault),
          alwaysSortLocally(getDatabaseOptions().alwaysSortLocally),
          showAllHeaders(getDatabaseOptions().showAllHeadersOnDrillDown),
          groupingOnServer(getDatabaseOptions().groupingOnServer),
          discardSavedData(getSavedDataOptions().discardSavedDataOnOpen),
          keepColourDepth(getSavedDataOptions().keepImageColourDepth),
          savePreview(getReportViewOptions().saveThumbnail),
          reimport(getNewObjectOptions().reimportSubreportsOnFileOpen),
          syntax(getFormulaWorkshopOptions().formulaLanguageSyntax)
    {}
    // Runs after a failed ASSERT too, since that merely returns from the test body and the fixture
    // is still destroyed. Without it, a language set to 2 in one test would still be there for the
    // next test in the same process.
    ~KeptOptions()
    {
        getDatabaseOptions().convertDatabaseNullToDefault = convertDatabaseNulls;
        getDatabaseOptions().convertOtherNullsToDefault = convertOtherNulls;
        getDatabaseOptions().alwaysSortLocally = alwaysSortLocally;
        getDatabaseOptions().showAllHeadersOnDrillDown = showAllHeaders;
        getDatabaseOptions().groupingOnServer = groupingOnServer;
        getSavedDataOptions().discardSavedDataOnOpen = discardSavedData;
        getSavedDataOptions().keepImageColourDepth = keepColourDepth;
        getReportViewOptions().saveThumbnail = savePreview;
        getNewObjectOptions().reimportSubreportsOnFileOpen = reimport;
        getFormulaWorkshopOptions().formulaLanguageSyntax = syntax;
    }

    // Copies, not references: a reference would follow the change and restore nothing. A test that
    // changes a further option needs a field here, with a line in both the constructor and the
    // destructor.
    bool convertDatabaseNulls, convertOtherNulls, alwaysSortLocally, showAllHeaders, groupingOnServer, discardSavedData,
        keepColourDepth, savePreview, reimport;
    std::int16_t syntax;
};

// A test sets its starting options, queues its step with driver.then, calls run() and then checks
// the options. The order matters because run() loads the page at once and returns after the sheet
// has closed.
struct ReportingPage : testing::Test
{
    /// Loads the page, runs the sheet through the steps, and stores after OK.
    INT_PTR run()
    {
        // Declared before the sheet, so it is destroyed after the sheet that refers to it.
        VReportingOptionsPage page;
        page.load();
        CSPropertySheet sheet(L"Options", nullptr);
        sheet.addPage(page);
        // Set before doModal, because the queued steps run while that call is in progress and
        // reach the page through this pointer.
        pageWindow = &page;
        driver.startOnNextDialog();
        const INT_PTR result = sheet.doModal();
        // Any other result skips the store, which is what the Cancel test relies on.
        if (result == IDOK)
            page.store();
        // The page is a local, so the pointer would dangle once this method returns.
        pageWindow = nullptr;
        return result;
    }
    // For use inside a step: outside run() the pointer is null. The option controls are looked up
    // in this window, while OK and Cancel are clicked on the sheet.
    HWND page() const { return pageWindow->handle(); }

    // The first member, so it is filled before the others and destroyed after them. It also serves
    // as the baseline that the Cancel test compares with.
    const KeptOptions kept;
    ScriptedUser user;
    DialogDriver driver;
    VReportingOptionsPage* pageWindow = nullptr;
};

TEST_F(ReportingPage, ShowsEachGroupsOptionAndStoresWhatTheUserChanged)
{
    getSavedDataOptions().keepImageColourDepth = true;
    getNewObjectOptions().reimportSubreportsOnFileOpen = true;
    getFormulaWorkshopOptions().formulaLanguageSyntax = 1;
    // These start at values the checks below reject, so a step that never ran fails the test.
    UINT colourDepth = 0, reimport = 0;
    std::vector<std::wstring> languages;
    int language = -1;
    driver.then([&](HWND sheet) {
        colourDepth = IsDlgButtonChecked(page(), reportingKeepColourDepth);
        reimport = IsDlgButtonChecked(page(), reportingReimportSubreports);
        languages = DialogDriver::entries(page(), reportingFormulaLanguage);
        language = static_cast<int>(SendDlgItemMessageW(page(), reportingFormulaLanguage, CB_GETCURSEL, 0, 0));
        CheckDlgButton(page(), reportingAlwaysSortLocally, BST_CHECKED);
        CheckDlgButton(page(), reportingSavePreview, BST_CHECKED);
        CheckDlgButton(page(), reportingReimportSubreports, BST_UNCHECKED);
        CheckDlgButton(page(), reportingDiscardSavedData, BST_CHECKED);
        SendDlgItemMessageW(page(), reportingFormulaLanguage, CB_SETCURSEL, 0, 0);
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(run(), IDOK);
    EXPECT_EQ(colourDepth, BST_CHECKED);
    EXPECT_EQ(reimport, BST_CHECKED);
    EXPECT_EQ(languages, (std::vector<std::wstring>{L"Zentyr Syntax", L"Basic Syntax"}));
    EXPECT_EQ(language, 1);
    EXPECT_TRUE(getDatabaseOptions().alwaysSortLocally);
    EXPECT_TRUE(getReportViewOptions().saveThumbnail);
    EXPECT_FALSE(getNewObjectOptions().reimportSubreportsOnFileOpen);
    EXPECT_TRUE(getSavedDataOptions().discardSavedDataOnOpen);
    // The step never touches this box, so the true set at the start has to survive load and store.
    EXPECT_TRUE(getSavedDataOptions().keepImageColourDepth);
    EXPECT_EQ(getFormulaWorkshopOptions().formulaLanguageSyntax, 0);
}

TEST_F(ReportingPage, GroupingOnTheServerClearsAndDisablesTheDatabaseNullConversion)
{
    getDatabaseOptions().groupingOnServer = true;
    getDatabaseOptions().convertDatabaseNullToDefault = true;
    // The list has entries 0 and 1, so 2 matches neither.
    getFormulaWorkshopOptions().formulaLanguageSyntax = 2;
    UINT shown = BST_CHECKED;
    bool enabled = true;
    int language = -1;
    driver.then([&](HWND sheet) {
        shown = IsDlgButtonChecked(page(), reportingConvertDatabaseNulls);
        enabled = IsWindowEnabled(GetDlgItem(page(), reportingConvertDatabaseNulls)) != FALSE;
        language = static_cast<int>(SendDlgItemMessageW(page(), reportingFormulaLanguage, CB_GETCURSEL, 0, 0));
        // OK with nothing edited: the stored conversion goes from true to false and the language
        // from 2 to 0, purely from what the page made of the options on loading.
        DialogDriver::click(sheet, IDOK);
    });
    ASSERT_EQ(run(), IDOK);
    EXPECT_EQ(shown, BST_UNCHECKED);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(language, 0) << "a language past those offered shows as the first";
    EXPECT_FALSE(getDatabaseOptions().convertDatabaseNullToDefault);
    EXPECT_EQ(getFormulaWorkshopOptions().formulaLanguageSyntax, 0);
}

TEST_F(ReportingPage, CancelLeavesEveryGroupAsItWas)
{
    driver.then([&](HWND sheet) {
        CheckDlgButton(page(), reportingConvertOtherNulls, BST_CHECKED);
        CheckDlgButton(page(), reportingShowAllHeaders, BST_CHECKED);
        DialogDriver::click(sheet, IDCANCEL);
    });
    ASSERT_EQ(run(), IDCANCEL);
    EXPECT_EQ(getDatabaseOptions().convertOtherNullsToDefault, kept.convertOtherNulls);
    EXPECT_EQ(getDatabaseOptions().showAllHeadersOnDrillDown, kept.showAllHeaders);
}

} // namespace
} // namespace zentyr::ui
