// The Find dialog, driven by control id: the history of searched texts that it keeps for the process, the settings
// that it stores as they are clicked and hands to its finder, and the commands that wait for a text.

#include "designer/search/RDTextSearch.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/field-dialogs/VFindTextDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

/// A finder that notes what it was asked.
struct RecordingFinder final : TextFinder
{
    struct Call
    {
        // Owns its text, because the view passed to the finder need not outlive the call that
        // records it.
        std::wstring text;
        bool matchCase, wholeWord, down, markAll;
        // Lets the tests compare a call, or a whole vector of calls, in one expectation.
        bool operator==(const Call&) const = default;
    };
    void findNext(std::wstring_view text, bool matchCase, bool wholeWord, bool down) override
    {
        calls.push_back({std::wstring(text), matchCase, wholeWord, down, false});
    }
    void markAll(std::wstring_view text, bool matchCase, bool wholeWord) override
    {
        // Marking has no direction, so down is filled in as true here. A test that expects true
        // for it learns nothing of the dialog's direction setting.
        calls.push_back({std::wstring(text), matchCase, wholeWord, true, true});
    }
    std::vector<Call> calls;
};

// Sends the edit notification by hand, so that the dialog hears of the new text as it would from a
// user's typing and can update its buttons.
void typeText(HWND dialog, const wchar_t* text)
{
    HWND combo = GetDlgItem(dialog, findTextCombo);
    SetWindowTextW(combo, text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(findTextCombo, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
}

void press(HWND dialog, int id)
{
    // The message is sent, not posted: the dialog has handled the click when this returns, so a
    // step may check the result on its next line.
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

struct FindTextDialog : testing::Test
{
    // The reset on both sides also keeps a test's history and settings from reaching tests outside
    // this fixture that run later in the process.
    FindTextDialog() { reset(); }
    ~FindTextDialog() override { reset(); }
    /// The settings belong to the process; each test starts from the first ones.
    void reset()
    {
        settings.history.clear();
        settings.matchCase = settings.wholeWord = false;
        settings.searchDown = true;
    }

    /// Opens the dialog with the steps inside it and closes it with Escape.
    void run()
    {
        // Escape is queued behind the steps a test has already added, so those must be added
        // before run is called. The modal loop then returns only once the dialog has closed.
        driver.then([](HWND dialog) { DialogDriver::key(dialog, VK_ESCAPE); });
        test::DrivenDialog<VFindTextDialog> dialog(driver, finder, nullptr);
        EXPECT_EQ(dialog.doModal(), IDCANCEL);
    }

    ScriptedUser user;
    // A reference to the shared state, not a copy, so expectations read what the dialog itself has
    // stored.
    RDTextSearchState& settings = RDTextSearchState::shared();
    RecordingFinder finder;
    DialogDriver driver;
};

// "Total" twice and "total" once make two entries, and fifteen more texts make seventeen, one
// above the limit. The repeated text is still searched for, so the finder hears all 3 + 15 = 18
// requests.
TEST_F(FindTextDialog, KeepsOneEntryForATextInTheSameLettersAndDropsTheOldestBeyondSixteen)
{
    bool disabledAtFirst = false, enabledWithText = false;
    std::vector<std::wstring> entries;
    driver.then([&](HWND dialog) {
        // The history was cleared, so the dialog opens without a text and neither command has
        // anything to look for.
        disabledAtFirst = !enabled(dialog, findNextButton) && !enabled(dialog, findMarkAllButton);
        typeText(dialog, L"Total");
        enabledWithText = enabled(dialog, findNextButton) && enabled(dialog, findMarkAllButton);
        press(dialog, findNextButton);
        typeText(dialog, L"Total");
        press(dialog, findNextButton);
        typeText(dialog, L"total");
        press(dialog, findMarkAllButton);
        for (int more = 1; more <= 15; ++more) {
            typeText(dialog, (L"Text " + std::to_wstring(more)).c_str());
            press(dialog, findNextButton);
        }
        // Read inside the step, while the combo box still exists.
        entries = DialogDriver::entries(dialog, findTextCombo);
    });
    run();
    EXPECT_TRUE(disabledAtFirst);
    EXPECT_TRUE(enabledWithText);
    ASSERT_EQ(settings.history.size(), 16u);
    // The stored history runs from oldest to newest, while the combo box lists the same texts the
    // other way round.
    EXPECT_EQ(settings.history.front(), L"total") << "the first \"Total\" went as the seventeenth came";
    EXPECT_EQ(settings.history.back(), L"Text 15");
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries.front(), L"Text 15") << "the newest first";
    EXPECT_EQ(entries.back(), L"total");
    ASSERT_EQ(finder.calls.size(), 18u);
    // Index 2 is the third press, the Mark All for "total".
    EXPECT_EQ(finder.calls[2], (RecordingFinder::Call{L"total", false, false, true, true}));
}

TEST_F(FindTextDialog, StoresItsSettingsAsTheyAreClickedAndHandsThemToTheFinder)
{
    // Must be filled before run creates the dialog, which takes its first text from the last
    // entry.
    settings.history = {L"Older", L"Newest"};
    std::wstring shown;
    bool enabledAtFirst = false;
    driver.then([&](HWND dialog) {
        shown = DialogDriver::text(dialog, findTextCombo);
        enabledAtFirst = enabled(dialog, findNextButton);
        press(dialog, findMatchCaseBox);
        press(dialog, findUpRadio);
    });
    driver.then([&](HWND dialog) {
        EXPECT_TRUE(settings.matchCase) << "stored at once";
        EXPECT_FALSE(settings.searchDown);
        press(dialog, findNextButton);
        // Ticked between the two commands, so the first recorded call has wholeWord false and the
        // second has it true.
        press(dialog, findWholeWordBox);
        press(dialog, findMarkAllButton);
    });
    run();
    EXPECT_EQ(shown, L"Newest");
    EXPECT_TRUE(enabledAtFirst);
    // Up is chosen throughout: the first call shows it as down == false, while the true in the
    // second is the recorder's own constant for marking.
    EXPECT_EQ(finder.calls, (std::vector<RecordingFinder::Call>{{L"Newest", true, false, false, false},
                                                                {L"Newest", true, true, true, true}}));
    // Searching for the newest text twice more adds no entry and leaves the order alone.
    EXPECT_EQ(settings.history, (std::vector<std::wstring>{L"Older", L"Newest"}));

    // The next Find dialog opens with them.
    bool matchCase = false, up = false, wholeWord = false;
    DialogDriver again;
    // Reads the controls, not the stored settings, to show that a new dialog takes its first state
    // from them. It closes with the Cancel button, where run uses Escape.
    again.then([&](HWND dialog) {
        matchCase = IsDlgButtonChecked(dialog, findMatchCaseBox) == BST_CHECKED;
        wholeWord = IsDlgButtonChecked(dialog, findWholeWordBox) == BST_CHECKED;
        up = IsDlgButtonChecked(dialog, findUpRadio) == BST_CHECKED;
        DialogDriver::click(dialog, findCancelButton);
    });
    test::DrivenDialog<VFindTextDialog> second(again, finder, nullptr);
    EXPECT_EQ(second.doModal(), IDCANCEL);
    EXPECT_TRUE(matchCase && wholeWord && up);
}

} // namespace
} // namespace zentyr::ui
