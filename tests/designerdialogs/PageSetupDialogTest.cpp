// Page Setup, driven by control id through the designer's dialog registry: the default margins that follow the check
// box and the user's typing, the limits that each margin leaves of the page, and OK's one "Set Page Margins" step,
// whose undo gives the saved records back.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "support/commands/CommandHistory.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogsFolder.h"
#include "ui/designer-dialogs/VPageSetupDialog.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::isEnabled;

/// A length as the dialog shows it in inches.
std::wstring inches(Twips twips)
{
    // An inch has 1440 twips, so 360 twips give "0.25". The divisor is a double because a
    // whole-number division would drop the fraction.
    wchar_t text[32] = {};
    swprintf(text, 32, L"%.2f", twips / 1440.0);
    return text;
}

struct PageSetup : testing::Test
{
    PageSetup() { installDesignerDialogsFolder(true); }
    ~PageSetup() override { installDesignerDialogsFolder(false); }

    PageMargins printerMargins() const
    {
        PageMargins margins;
        // An ASSERT cannot stand in a function that returns a value. A failure is recorded here
        // and the test goes on with whatever `margins` holds.
        EXPECT_TRUE(report->getPrinterMargins(margins)) << "the tests' printer tells its margins";
        return margins;
    }

    Status open()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::pageSetup, request);
    }

    test::TestReport report;
    ScriptedUser user;
    DialogDriver driver;
};

TEST_F(PageSetup, AReportOnThePrintersMarginsOpensOnTheDefaultsAndKeepsThemUnset)
{
    const PageMargins defaults = printerMargins();
    // These start as the opposite of what is expected, so a step that never ran cannot pass the
    // checks.
    bool useDefaults = false, adjustEnabled = true;
    UINT adjust = BST_CHECKED;
    std::wstring left, bottom, unit;
    driver.then([&](HWND dialog) {
        useDefaults = IsDlgButtonChecked(dialog, pageSetupDefaultMargins) == BST_CHECKED;
        adjust = IsDlgButtonChecked(dialog, pageSetupAdjust);
        adjustEnabled = isEnabled(dialog, pageSetupAdjust);
        left = DialogDriver::text(dialog, pageSetupLeft);
        bottom = DialogDriver::text(dialog, pageSetupBottom);
        unit = DialogDriver::text(dialog, pageSetupTopUnit);
        DialogDriver::click(dialog, IDOK);
    });
    // The setting is on before the dialog opens. The dialog must still show the adjust box
    // cleared, and OK must leave the setting off.
    report->setMarginsFollowPrinter(true);
    ASSERT_EQ(open(), Status::ok);
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(useDefaults);
    EXPECT_EQ(adjust, BST_UNCHECKED) << "the defaults do not adjust";
    EXPECT_FALSE(adjustEnabled);
    EXPECT_EQ(left, inches(defaults.left));
    EXPECT_FALSE(bottom.empty());
    EXPECT_EQ(unit, L"in");
    // Equal to PageMargins{} means that no margin is set: the numbers shown in the fields must not
    // be stored as the report's own.
    EXPECT_EQ(report->getStoredMargins(), PageMargins{});
    EXPECT_FALSE(report->settings().marginsFollowPrinter);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(PageSetup, OneMarginSetKeepsTheOthersAsNumbersAndTheStepUndoesToTheSavedRecords)
{
    const PageMargins defaults = printerMargins();
    // Only the left margin is set, at one inch; the other three stay unset, and the printer's
    // values stand in for them in the dialog.
    report->setPageMargins({.left = 1440});
    // Taken after the margin is set, so the undo is held to the state with one margin set and
    // three unset, not merely to equal numbers.
    const std::vector<std::byte> before = report.records();
    bool useDefaults = true;
    driver.then([&](HWND dialog) {
        useDefaults = IsDlgButtonChecked(dialog, pageSetupDefaultMargins) == BST_CHECKED;
        DialogDriver::setText(dialog, pageSetupTop, L"0.5");
        CheckDlgButton(dialog, pageSetupAdjust, BST_CHECKED);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_FALSE(useDefaults);
    // The left margin keeps its 1440 and the typed 0.5 inch becomes 0.5 * 1440 = 720 twips. Right
    // and bottom, unset until now, are stored as the printer's numbers, because a report with a
    // margin of its own no longer takes the defaults.
    EXPECT_EQ(report->getStoredMargins(),
              (PageMargins{.left = 1440, .right = defaults.right, .top = 720, .bottom = defaults.bottom}));
    EXPECT_TRUE(report->settings().marginsFollowPrinter);
    EXPECT_EQ(report.document->history().getUndoName(), L"Set Page Margins");

    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(report.records(), before);
    ASSERT_EQ(report.document->history().redo(), Status::ok);
    EXPECT_EQ(report->getStoredMargins().top, 720);
}

// Typing clears the defaults at once; checking them again brings the printer's back and leaves the margins unset.
TEST_F(PageSetup, TypingClearsTheDefaultsAndCheckingThemAgainGivesThePrintersBack)
{
    const PageMargins defaults = printerMargins();
    bool clearedByTyping = false, adjustEnabledAfterTyping = false, adjustEnabledAfterCheck = true;
    std::wstring rightAfterCheck;
    // Typing is a step of its own, so that the next one reads what the dialog has made of it.
    driver.then([&](HWND dialog) { DialogDriver::setText(dialog, pageSetupRight, L"2"); });
    driver.then([&](HWND dialog) {
        clearedByTyping = IsDlgButtonChecked(dialog, pageSetupDefaultMargins) == BST_UNCHECKED;
        adjustEnabledAfterTyping = isEnabled(dialog, pageSetupAdjust);
        // Adjusting is switched on first, so that the last check shows that going back to the
        // defaults drops it.
        CheckDlgButton(dialog, pageSetupAdjust, BST_CHECKED);
        // BM_CLICK acts as a user's click: it turns the check box over and tells the dialog.
        // CheckDlgButton would only change the mark, and the dialog would not put the printer's
        // margins back.
        SendDlgItemMessageW(dialog, pageSetupDefaultMargins, BM_CLICK, 0, 0);
    });
    driver.then([&](HWND dialog) {
        adjustEnabledAfterCheck = isEnabled(dialog, pageSetupAdjust);
        rightAfterCheck = DialogDriver::text(dialog, pageSetupRight);
        DialogDriver::click(dialog, IDOK);
    });
    report->setPageMargins({.top = 100});
    ASSERT_EQ(open(), Status::ok);
    ASSERT_EQ(driver.stepsRun(), 3u);
    EXPECT_TRUE(clearedByTyping);
    EXPECT_TRUE(adjustEnabledAfterTyping);
    EXPECT_FALSE(adjustEnabledAfterCheck);
    EXPECT_EQ(rightAfterCheck, inches(defaults.right));
    // Both the 2 inches typed and the top margin of 100 twips that the report came with are gone.
    EXPECT_EQ(report->getStoredMargins(), PageMargins{});
    EXPECT_FALSE(report->settings().marginsFollowPrinter) << "the defaults do not adjust";
}

TEST_F(PageSetup, CancelChangesNothing)
{
    report->setPageMargins({.left = 1440});
    const std::vector<std::byte> before = report.records();
    driver.then([](HWND dialog) {
        DialogDriver::setText(dialog, pageSetupLeft, L"3");
        DialogDriver::click(dialog, IDCANCEL);
    });
    // Cancelling is no failure, so the status is the same as after OK; only the records and the
    // history tell the two apart.
    ASSERT_EQ(open(), Status::ok);
    EXPECT_EQ(report.records(), before);
    EXPECT_FALSE(report.document->history().canUndo());
}

// On a letter page (12240 twips wide) each margin may take what the margins before it leave, less an eighth of an
// inch. A refusal names the range in inches and keeps the dialog open on the margin.
TEST(PageSetupLimits, EachMarginMayTakeWhatTheOnesBeforeItLeave)
{
    // What is typed into the two fields, and the message that OK must bring, or null when OK must
    // accept them.
    struct Case
    {
        const wchar_t* left;
        const wchar_t* right;
        const wchar_t* refusal;
    };
    // The eighth of an inch is 180 twips, so the left margin may take 12240 - 180 = 12060 twips,
    // which is 8.375 inches and reads as 8.38 in the message. A left margin of 8.375 leaves 0 for
    // the right, so even 0.01 is refused. A left margin of 1 inch leaves 12060 - 1440 = 10620
    // twips, or 7.375 inches. In the last case the left margin is refused for being below 0, so
    // the range named is the left one's.
    const Case cases[] = {
        {L"8.375", L"0", nullptr},
        {L"8.39", L"0", L"Please enter a number between 0 and 8.38."},
        {L"8.375", L"0.01", L"Please enter a number between 0 and 0."},
        {L"1", L"7.375", nullptr},
        {L"1", L"7.39", L"Please enter a number between 0 and 7.38."},
        {L"-0.5", L"1", L"Please enter a number between 0 and 8.38."},
    };
    const PageMargins defaults{360, 360, 360, 360};
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "left " << each.left << ", right " << each.right);
        // A new user, dialog and driver for each case, so that the messages counted below belong
        // to that case alone.
        ScriptedUser user;
        // Built directly instead of through the registry, which lets the test fix the page at
        // 12240 by 15840 twips, whatever the printer's paper. No margin is set, so the fields open
        // on the defaults of 360 twips, a quarter of an inch.
        VPageSetupDialog dialog(nullptr, false, PageMargins{}, defaults, {12240, 15840});
        DialogDriver driver;
        int focused = 0;
        driver.then([&](HWND window) {
            DialogDriver::setText(window, pageSetupLeft, each.left);
            DialogDriver::setText(window, pageSetupRight, each.right);
            DialogDriver::click(window, IDOK);
        });
        // Reached only when OK was refused and the dialog is still open. It reads the focus while
        // the window exists, then cancels, without which doModal would not return.
        driver.then([&](HWND window) {
            focused = GetDlgCtrlID(GetFocus());
            DialogDriver::click(window, IDCANCEL);
        });
        driver.startOnNextDialog();
        const INT_PTR answer = dialog.doModal();
        if (!each.refusal) {
            EXPECT_EQ(answer, IDOK);
            EXPECT_TRUE(user.messages.empty());
            // An accepted pair has closed the dialog with OK, so there is no message or focus to
            // check.
            continue;
        }
        EXPECT_EQ(answer, IDCANCEL);
        // Stops the test before messages[0] is read from an empty list.
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, each.refusal);
        EXPECT_TRUE(focused == pageSetupLeft || focused == pageSetupRight);
    }
}

} // namespace
} // namespace zentyr::ui
