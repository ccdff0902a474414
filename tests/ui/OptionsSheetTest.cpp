// The designer's Options sheet as its `fileOptions` opens it through the dialog registry: its seven tabs in order, the
// Database page's choice stored after OK and the document marked modified, the Reporting page's too, the font and
// colour chosen on the Fonts page given to new text objects after OK, Cancel storing nothing, and a page that is still
// to come saying so when it is chosen.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/NewObjectOptions.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/LogicalFont.h"
#include "support/options/DatabaseOptions.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/colour/ColourPickerMessages.h"
#include "ui/font-dialogs/FontDialogIds.h"
#include "ui/option-pages/FontsOptionsIds.h"
#include "ui/option-pages/OptionPagesFolder.h"
#include "ui/resources/OptionPageIds.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <memory>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

struct OptionsSheet : testing::Test
{
    OptionsSheet()
    {
        installOptionPagesFolder(true);
        getDatabaseOptions().displayFieldBy = DisplayFieldBy::name;
    }
    ~OptionsSheet() override
    {
        installOptionPagesFolder(false);
        getDatabaseOptions().displayFieldBy = before;
        getNewObjectOptions().getFont(NewObjectFontKind::text) = textFontBefore;
        getNewObjectOptions().setFontColour(NewObjectFontKind::text, textColourBefore);
    }

    /// Opens the sheet as the designer does, on a report that is not modified, with the steps given to `driver`.
    Status run()
    {
        report.document->setModified(false);
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return dialogRegistry().run(DialogId::fileOptions, request);
    }

    /// Chooses "both" on the Database page, then presses `button`.
    void chooseBothAndPress(int button)
    {
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 1); });
        driver.then([button](HWND sheet) {
            HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            CheckRadioButton(page, databaseShowName, databaseShowBoth, databaseShowBoth);
            DialogDriver::click(sheet, button);
        });
    }

    /// On the Fonts page: presses Text Objects and, in the font dialog, chooses 20 points, underlined, in navy, and
    /// presses OK; the outer steps wait until it has closed.
    void chooseNavyTextFont()
    {
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 6); });
        auto closed = std::make_shared<bool>(false);
        fontDialog.then([](HWND dialog) {
            SetDlgItemTextW(dialog, fontDialogSizeCombo, L"20");
            CheckDlgButton(dialog, fontDialogUnderlineCheck, BST_CHECKED);
            SendMessageW(dialog, messageNumber(ColourPickerMessage::colourChanged), navy, fontDialogColourPicker);
        });
        fontDialog.then([closed](HWND dialog) {
            DialogDriver::click(dialog, IDOK);
            *closed = true;
        });
        driver.then([this](HWND sheet) {
            fontDialog.startOnNextDialog();
            DialogDriver::click(PropSheet_GetCurrentPageHwnd(sheet), fontsOptionsTextObjectsButton);
        });
        driver.thenWhen([closed](HWND sheet) { return *closed && IsWindowEnabled(sheet); }, [](HWND) {});
    }

    static constexpr COLORREF navy = RGB(0, 0, 128);
    const DisplayFieldBy before = getDatabaseOptions().displayFieldBy;
    const LOGFONTW textFontBefore = getNewObjectOptions().getFont(NewObjectFontKind::text);
    const COLORREF textColourBefore = getNewObjectOptions().getFontColour(NewObjectFontKind::text);
    ScriptedUser user;
    test::TestReport report;
    DialogDriver driver;
    DialogDriver fontDialog;
};

TEST_F(OptionsSheet, HasItsSevenPagesInOrderAndStoresThePagesAfterOk)
{
    std::vector<std::wstring> tabs;
    driver.then([&](HWND sheet) { tabs = DialogDriver::tabTexts(sheet); });
    chooseBothAndPress(IDOK);
    ASSERT_EQ(run(), Status::ok);
    EXPECT_THAT(tabs, testing::ElementsAre(L"Layout", L"Database", L"Editors", L"Data Source Defaults", L"Reporting",
                                           L"Fields", L"Fonts"));
    EXPECT_EQ(getDatabaseOptions().displayFieldBy, DisplayFieldBy::nameAndDescription);
    EXPECT_TRUE(report.document->isModified());
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(OptionsSheet, TheReportingPageIsLoadedFromItsOptionsAndStoredAfterOk)
{
    const bool sortedLocally = getDatabaseOptions().alwaysSortLocally;
    getDatabaseOptions().alwaysSortLocally = false;
    UINT shown = BST_INDETERMINATE;
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 4); });
    driver.then([&](HWND sheet) {
        HWND page = PropSheet_GetCurrentPageHwnd(sheet);
        shown = IsDlgButtonChecked(page, reportingAlwaysSortLocally);
        CheckDlgButton(page, reportingAlwaysSortLocally, BST_CHECKED);
        DialogDriver::click(sheet, IDOK);
    });
    const Status status = run();
    const bool stored = getDatabaseOptions().alwaysSortLocally;
    getDatabaseOptions().alwaysSortLocally = sortedLocally;
    ASSERT_EQ(status, Status::ok);
    EXPECT_EQ(shown, BST_UNCHECKED);
    EXPECT_TRUE(stored);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(OptionsSheet, TheFontsPageGivesNewTextObjectsTheFontAndColourChosenAfterOk)
{
    const LOGFONTW fieldFont = getNewObjectOptions().getFont(NewObjectFontKind::field);
    chooseNavyTextFont();
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    ASSERT_EQ(run(), Status::ok);
    EXPECT_TRUE(user.messages.empty());
    const LOGFONTW& stored = getNewObjectOptions().getFont(NewObjectFontKind::text);
    EXPECT_EQ(stored.lfHeight, 400);
    EXPECT_EQ(stored.lfWidth, 0);
    EXPECT_TRUE(stored.lfUnderline);
    EXPECT_EQ(getNewObjectOptions().getFontColour(NewObjectFontKind::text), navy);
    EXPECT_EQ(getNewObjectOptions().getFont(NewObjectFontKind::field).lfHeight, fieldFont.lfHeight)
        << "another kind keeps its font";

    const std::unique_ptr<RDTextObject> text = RDTextObject::createTextObject(report.detail(), L"Sales");
    ASSERT_NE(text->getFont(), nullptr);
    EXPECT_EQ(text->getFont()->style().size, 400);
    EXPECT_TRUE(text->getFont()->style().underline);
    EXPECT_EQ(text->getFont()->getFaceName(), stored.lfFaceName);
    EXPECT_EQ(text->getTextColour(), navy);
}

TEST_F(OptionsSheet, CancelKeepsTheFontsChosenOnTheFontsPage)
{
    const LONG height = getNewObjectOptions().getFont(NewObjectFontKind::text).lfHeight;
    const COLORREF colour = getNewObjectOptions().getFontColour(NewObjectFontKind::text);
    chooseNavyTextFont();
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(getNewObjectOptions().getFont(NewObjectFontKind::text).lfHeight, height);
    EXPECT_EQ(getNewObjectOptions().getFontColour(NewObjectFontKind::text), colour);
}

TEST_F(OptionsSheet, CancelStoresNothingAndIsTheUsersCancel)
{
    chooseBothAndPress(IDCANCEL);
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(getDatabaseOptions().displayFieldBy, DisplayFieldBy::name);
    EXPECT_FALSE(report.document->isModified());
}

TEST_F(OptionsSheet, APageStillToComeSaysSoWhenChosen)
{
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, 2); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDCANCEL); });
    EXPECT_EQ(run(), Status::userCancelled);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Not implemented.\nDetails: the Options sheet's Editors page");
}

} // namespace
} // namespace zentyr::ui
