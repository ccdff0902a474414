/*
 * Checks how prompts, message boxes and progress reach the installed user, and what callers get
 * when there is none. promptUser hands a prompt to that user: ScriptedUser answers from handlers
 * given beforehand, while DesktopUser looks for a runner in promptRunners(). The installed user
 * and the runners outlive a single test, so the tests with a DesktopUser put back what they
 * changed through ScopeExit.
 */
#include "support/errors/ErrorMessages.h"
#include "support/user/DesktopUser.h"
#include "support/user/MessageBoxes.h"
#include "support/user/PromptRunners.h"
#include "framework/Handles.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"

namespace zentyr {
namespace {

struct NamePrompt : UserPrompt
{
    std::string_view subject() const override { return "a name"; }

    std::wstring name;
};

TEST(UserInterface, AnAbsentUserAgreesToNothingAndHoldsUpNothing)
{
    EXPECT_EQ(showMessageBox(nullptr, L"Sure?", L"", MB_YESNO | MB_ICONQUESTION), IDNO);
    NamePrompt prompt;
    // NamePrompt does not override hasDialog and gets notImplemented, where DialogPrompt below
    // gets userCancelled: a caller can tell a prompt that cannot be shown from one that was
    // declined.
    EXPECT_EQ(promptUser(prompt), Status::notImplemented);
    Progress progress(L"Reading");
    progress.setPosition(1);
    EXPECT_OK(progress.checkCancelled());
}

/// A prompt whose dialog the system has, where no host installed it.
struct DialogPrompt : UserPrompt
{
    std::string_view subject() const override { return "a choice"; }
    bool hasDialog() const override { return true; }
};

TEST(UserInterface, APromptWhoseDialogIsNotInstalledIsDeclined)
{
    DialogPrompt prompt;
    EXPECT_EQ(promptUser(prompt), Status::userCancelled);
    DesktopUser desktop;
    // The capture installs the desktop user at once and keeps the one it replaced; the body runs
    // at the end of the scope. Being declared after `desktop`, `restore` is destroyed first, so no
    // destroyed user stays installed.
    const ScopeExit restore([previous = installUserInterface(&desktop)] { installUserInterface(previous); });
    EXPECT_EQ(promptUser(prompt), Status::userCancelled);
    NamePrompt unbuilt;
    EXPECT_EQ(promptUser(unbuilt), Status::notImplemented);
}

TEST(UserInterface, AnInstalledUserAnswersAndCancels)
{
    ScriptedUser user;
    user.willAnswer<NamePrompt>([](NamePrompt& prompt) {
        prompt.name = L"Ann";
        return Status::ok;
    });
    NamePrompt prompt;
    EXPECT_OK(promptUser(prompt));
    EXPECT_EQ(prompt.name, L"Ann");

    user.willCancelProgressAfter(1);
    Progress progress(L"Reading");
    EXPECT_OK(progress.checkCancelled());
    progress.setPosition(1);
    EXPECT_EQ(progress.checkCancelled(), Status::userCancelled);
}

struct PathPrompt : UserPrompt
{
    std::string_view subject() const override { return "a path"; }
};

/// A name prompt of a kind of its own, which a dialog for name prompts must not be handed.
struct NickNamePrompt : NamePrompt
{};

TEST(UserInterface, TheDesktopUserRunsTheDialogInstalledForAPromptsOwnType)
{
    DesktopUser desktop;
    const ScopeExit restore([previous = installUserInterface(&desktop)] { installUserInterface(previous); });
    int runs = 0;
    promptRunners().install<NamePrompt>([&](NamePrompt& prompt) {
        ++runs;
        prompt.name = L"Ann";
        return Status::ok;
    });
    // The runner holds `runs` by reference, so it has to go before `runs` does. The test also
    // removes it by hand further down, so this last removal must cope with finding none.
    const ScopeExit removeRunner([] { promptRunners().remove<NamePrompt>(); });

    NamePrompt named;
    EXPECT_OK(promptUser(named));
    EXPECT_EQ(named.name, L"Ann");

    PathPrompt path;
    NickNamePrompt nickName;
    EXPECT_EQ(promptUser(path), Status::notImplemented);
    EXPECT_EQ(promptUser(nickName), Status::notImplemented);
    EXPECT_EQ(nickName.name, L"");

    // A second install for the same type replaces the first runner, which is why `runs` ends at 1.
    promptRunners().install<NamePrompt>([](NamePrompt&) { return Status::userCancelled; });
    EXPECT_EQ(promptUser(named), Status::userCancelled);
    promptRunners().remove<NamePrompt>();
    EXPECT_EQ(promptUser(named), Status::notImplemented);
    EXPECT_EQ(runs, 1);
}

TEST(MessageBoxes, AStatusTakesItsBlocksCaptionOrFallsBack)
{
    ScriptedUser user;
    showStatusMessageBox(FileError::diskFull);
    showStatusMessageBox(static_cast<Status>(65535));

    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, L"Disk full.");
    EXPECT_EQ(user.messages[0].caption, L"Zentyr Reports: File Manager Error");
    EXPECT_EQ(user.messages[1].text, L"Error code 65535");
    EXPECT_EQ(user.messages[1].caption, L"Error");
}

TEST(MessageBoxes, NeedBothOfTheirStrings)
{
    ScriptedUser user;
    EXPECT_EQ(showResourceMessageBox(ErrorText::fontCaption, StringId::none, MB_OK), messageBoxFailed);
    EXPECT_EQ(showResourceMessageBox(StringId::none, ErrorText::details, MB_OK, L"x"), messageBoxFailed);

    user.willPress(IDRETRY);
    EXPECT_EQ(showResourceMessageBox(ErrorText::fontCaption, ErrorText::details, MB_RETRYCANCEL, L"x"), IDRETRY);
    // The only message is the retry box: the two failed calls above showed nothing.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Details: x");
}

} // namespace
} // namespace zentyr
