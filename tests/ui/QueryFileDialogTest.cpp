// Choose Query, driven by control id: the message that names the missing file, when OK may be pressed, what typing,
// browsing and the cached-query box do, an OK that the dialog refuses, and what reading a report's database gets back
// from it through the desktop's user.
#include "database/definition/QueryFilePrompt.h"
#include "support/strings/Strings.h"
#include "support/system/Utf8.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "ui/logon-dialogs/LogonDialogIds.h"
#include "ui/logon-dialogs/QueryFileDialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

// Runs the modal dialog for real: a test queues steps on a DialogDriver, arms it with
// startOnNextDialog and only then makes the call that opens the dialog and blocks. The steps run
// while that call waits and copy what they see into locals, which the test checks once it has
// returned. The fixture supplies two paths in a temporary folder, one with a file behind it and
// one without. The last two tests go through promptUser instead, so they install a DesktopUser and
// put the earlier user interface back before their checks.
bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

bool checked(HWND dialog)
{
    return IsDlgButtonChecked(dialog, queryFileUseCachedCheck) == BST_CHECKED;
}

// The folder is declared before the two paths because their initializers call it, and members are
// initialized in declaration order. The constructor body then writes one byte to found, while
// missing is never created.
struct QueryFileDialogRun : testing::Test
{
    QueryFileDialogRun() { test::writeFileBytes(found, std::vector<std::uint8_t>{'q'}); }

    test::TempFolder folder;
    const std::wstring missing = folder.file(L"gone.qry");
    // The capitals matter: the first test types this path and expects OK to open, so the extension
    // has to match without regard to case.
    const std::wstring found = folder.file(L"Sales.QRY");
    DialogDriver driver;
};

TEST_F(QueryFileDialogRun, ItNamesTheMissingFileAndTakesAQueryFileTypedOrTheCachedQuery)
{
    struct Seen
    {
        std::wstring message, path;
        // Set to the opposite of what the first look expects, so a look that never happened fails
        // the checks on opened.
        bool pathEnabled = true, okEnabled = false, checked = false;
    };
    const auto look = [](HWND dialog) {
        return Seen{DialogDriver::text(dialog, queryFileMessageEdit), DialogDriver::text(dialog, queryFilePathEdit),
                    enabled(dialog, queryFilePathEdit), enabled(dialog, IDOK), checked(dialog)};
    };
    Seen opened, unchecked, typed, checkedAgain;
    driver.then([&](HWND dialog) {
        opened = look(dialog);
        DialogDriver::click(dialog, queryFileUseCachedCheck);
    });
    driver.then([&](HWND dialog) {
        unchecked = look(dialog);
        DialogDriver::setText(dialog, queryFilePathEdit, found.c_str());
        typed = look(dialog);
        // Emptied before the box is checked, so that OK can be enabled in the next step only
        // because of the cached query.
        DialogDriver::setText(dialog, queryFilePathEdit, L"");
        DialogDriver::click(dialog, queryFileUseCachedCheck);
    });
    driver.then([&](HWND dialog) {
        checkedAgain = look(dialog);
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    QueryFileDialog dialog(nullptr, missing, true);
    // A value the dialog must overwrite: the expected answer is an empty path, which an untouched
    // empty string would match as well.
    std::wstring path = L"unset";
    bool useCached = false;
    EXPECT_OK(runQueryFileDialog(dialog, path, useCached));
    ASSERT_EQ(driver.stepsRun(), 3U);

    EXPECT_EQ(opened.message, L"Can't find Query" + missing);
    EXPECT_EQ(opened.path, L"");
    EXPECT_FALSE(opened.pathEnabled);
    EXPECT_TRUE(opened.okEnabled) << "the cached query came chosen";
    EXPECT_TRUE(opened.checked);
    EXPECT_TRUE(unchecked.pathEnabled);
    EXPECT_FALSE(unchecked.okEnabled);
    EXPECT_FALSE(unchecked.checked);
    EXPECT_TRUE(typed.okEnabled) << "a query file in capitals";
    EXPECT_FALSE(checkedAgain.pathEnabled);
    EXPECT_TRUE(checkedAgain.okEnabled) << "an empty path with the cached query";
    EXPECT_EQ(path, L"");
    EXPECT_TRUE(useCached);
}

TEST_F(QueryFileDialogRun, ATypedFileClearsTheCachedQueryAndAnOkOnAFileThatIsNotThereKeepsTheDialogOpen)
{
    const std::wstring nowhere = folder.file(L"nowhere.qry");
    std::wstring refusedMessage, refusedPath;
    bool refusedOk = true, clearedByTyping = false;
    driver.then([&](HWND dialog) {
        // The box came checked: a query file typed clears it.
        DialogDriver::setText(dialog, queryFilePathEdit, found.c_str());
        clearedByTyping = !checked(dialog) && enabled(dialog, IDOK);
        DialogDriver::setText(dialog, queryFilePathEdit, nowhere.c_str());
        // No file was written at nowhere, so this OK is refused, and the second step finds the
        // dialog still open, with a message that names nowhere, the path emptied and OK disabled.
        DialogDriver::click(dialog, IDOK);
    });
    driver.then([&](HWND dialog) {
        refusedMessage = DialogDriver::text(dialog, queryFileMessageEdit);
        refusedPath = DialogDriver::text(dialog, queryFilePathEdit);
        refusedOk = enabled(dialog, IDOK);
        DialogDriver::setText(dialog, queryFilePathEdit, found.c_str());
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    QueryFileDialog dialog(nullptr, missing, true);
    std::wstring path;
    bool useCached = true;
    EXPECT_OK(runQueryFileDialog(dialog, path, useCached));
    ASSERT_EQ(driver.stepsRun(), 2U);
    EXPECT_TRUE(clearedByTyping);
    EXPECT_EQ(refusedMessage, L"Can't find Query" + nowhere);
    EXPECT_EQ(refusedPath, L"");
    EXPECT_FALSE(refusedOk);
    EXPECT_EQ(path, found);
    EXPECT_FALSE(useCached);
}

TEST_F(QueryFileDialogRun, TheDesktopAnswersTheQueryFilePromptWithABrowsedFile)
{
    DesktopUser desktop;
    // Nothing between here and the restoring calls uses ASSERT, which would return early and leave
    // the installed user interface pointing at a destroyed local.
    UserInterface* before = installUserInterface(&desktop);
    installQueryFileDialog(true);
    // The file dialog needs its own driver, because it opens while a step of the first driver is
    // still running. It is armed just before the click on Browse, so that the next dialog to open
    // is the file dialog.
    DialogDriver files;
    driver.then([&](HWND dialog) {
        DialogDriver::click(dialog, queryFileUseCachedCheck);
        files.then([&](HWND frame) { test::typeIntoFileDialog(frame, found); });
        files.startOnNextDialog();
        DialogDriver::click(dialog, queryFileBrowseButton);
    });
    // Waits for the browsed path to reach the edit, since OK is disabled while the path is empty
    // and the box is cleared.
    driver.thenWhen([&](HWND dialog) { return !DialogDriver::text(dialog, queryFilePathEdit).empty(); },
                    [&](HWND dialog) { DialogDriver::click(dialog, IDOK); });
    driver.startOnNextDialog();
    QueryFilePrompt prompt;
    prompt.path = missing;
    const Status answer = promptUser(prompt);
    installQueryFileDialog(false);
    installUserInterface(before);
    EXPECT_OK(answer);
    EXPECT_EQ(driver.stepsRun(), 2U);
    EXPECT_TRUE(equalsNoCase(prompt.path, found)) << toUtf8(prompt.path);
    EXPECT_FALSE(prompt.useCachedQuery);
}

// The desktop asks for an older report's missing query file with the file dialog, offering the missing file's name:
// the file typed there is the answer, and a cancel is one.
TEST_F(QueryFileDialogRun, TheDesktopAsksForAnOlderReportsMissingQueryFileWithTheFileDialog)
{
    DesktopUser desktop;
    UserInterface* before = installUserInterface(&desktop);
    installLocateQueryFileDialog(true);
    std::wstring offered = L"unread";
    driver.then([&](HWND frame) {
        // Control 1152 is read when the frame has it, otherwise 1148. The text is taken before
        // typing, which replaces it.
        HWND field = GetDlgItem(frame, 1152);
        offered = DialogDriver::text(frame, field ? 1152 : 1148);
        test::typeIntoFileDialog(frame, found);
    });
    driver.startOnNextDialog();
    LocateQueryFilePrompt located;
    located.path = missing;
    const Status answer = promptUser(located);

    DialogDriver cancel;
    cancel.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); });
    cancel.startOnNextDialog();
    LocateQueryFilePrompt cancelled;
    cancelled.path = missing;
    // Starts as false so that the true checked below has to come from the cancelled dialog.
    cancelled.cancelled = false;
    const Status cancelAnswer = promptUser(cancelled);
    installLocateQueryFileDialog(false);
    installUserInterface(before);

    EXPECT_OK(answer);
    EXPECT_EQ(driver.stepsRun(), 1U);
    EXPECT_NE(offered.find(L"gone"), std::wstring::npos) << toUtf8(offered);
    EXPECT_FALSE(located.cancelled);
    EXPECT_TRUE(equalsNoCase(located.path, found)) << toUtf8(located.path);
    EXPECT_EQ(cancelAnswer, Status::userCancelled);
    EXPECT_EQ(cancel.stepsRun(), 1U);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.path, missing);
}

} // namespace
} // namespace zentyr::ui
