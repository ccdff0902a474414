// Ctrl+Space in the workshop's editors: the words that the operator and function trees offer, the candidates of what
// was typed, and the list that opens under the word, follows the typing and commits the word chosen.

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/workshop/CompletionWords.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VCompletionList.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::WorkshopDriver;
using testing::ElementsAre;

// Words go in from sample tree texts and come out through words() and candidates(). The second
// argument of candidates() decides what happens when nothing begins with the typed word: with
// false the answer is empty, with true the word is cut from its end until something fits.
TEST(CompletionWordsTest, TheTreesTextsGiveSortedNamesEachOnceAndAShorterWordStandsInForOneThatNothingBeginsWith)
{
    // Seven names come out of these texts. The quoted text gives none, and totals adds nothing
    // beside Totals, because names are compared without regard to case and the first spelling
    // stays.
    CompletionWords words;
    words.addFunctionText(L"ToText (x)");
    words.addFunctionText(L"Totals");
    words.addFunctionText(L"\"Saturday\"");
    words.addFunctionText(L"totals");
    words.addOperatorText(L"x Mod y");
    words.addOperatorText(L"Dim total!\r\nLocal x");
    EXPECT_THAT(words.words(), ElementsAre(L"Dim", L"Local", L"Mod", L"Totals", L"ToText", L"x", L"y"))
        << "the name after Dim is a variable's";
    // Totals sorts before ToText because the order ignores case too: after "tot", a comes before
    // t.
    EXPECT_THAT(words.candidates(L"tot", false), ElementsAre(L"Totals", L"ToText"));
    EXPECT_THAT(words.candidates(L"totx", false), ElementsAre());
    // No name begins with totx, so the shorter tot is tried and gives the same two names as above.
    EXPECT_THAT(words.candidates(L"totx", true), ElementsAre(L"Totals", L"ToText"));
    EXPECT_EQ(words.candidates(L"", false).size(), 7u);
}

struct WordCompletion : testing::Test
{
    // The read-only state is set by a step put in front of the caller's, so it already holds when
    // the first of those runs.
    std::wstring textAfter(std::vector<DialogDriver::Step> steps, bool readOnly = false)
    {
        steps.insert(steps.begin(), [readOnly](HWND) { WorkshopDriver::editor()->setReadOnly(readOnly); });
        return test::editorTextAfter(formula, report.fields(), user, std::move(steps));
    }

    ScriptedUser user;
    test::TestReport report;
    // A reference into the report, so report has to stay declared before it.
    RDFormulaFieldDefinition& formula = report.fields().addFormulaField(L"Words");
};

// Of the names offered, ToText alone begins with totex, so the command writes it without opening a
// list. The letters and the command are both posted, which keeps them in order: the word is in the
// editor by the time the command is handled.
TEST_F(WordCompletion, TheOneNameThatFitsReplacesTheWordAtOnce)
{
    const std::wstring text = textAfter({[](HWND frame) {
        WorkshopDriver::type(L"totex");
        WorkshopDriver::command(frame, editorCompleteWordCommand);
    }});
    EXPECT_EQ(text, L"ToText");
}

TEST_F(WordCompletion, TheListOfTheNamesThatFitNarrowsAsTheUserTypesAndTabWritesTheOneChosen)
{
    std::vector<std::wstring> opened, narrowed;
    // Gives an empty vector when no list is open, so that a missing list fails the size checks
    // below instead of being dereferenced.
    const auto shown = [] {
        VCompletionList* list = WorkshopDriver::editor()->completionList();
        return list ? list->candidates() : std::vector<std::wstring>{};
    };
    const std::wstring text = textAfter({
        [](HWND frame) {
            WorkshopDriver::type(L"to");
            WorkshopDriver::command(frame, editorCompleteWordCommand);
        },
        [&](HWND) {
            opened = shown();
            // Another letter, which the list hears of as its key goes up.
            WorkshopDriver::type(L"t");
            // type() posts WM_CHAR alone, so the key's release is posted by hand. The lParam is
            // that of a real WM_KEYUP: a repeat count of 1, with the previous-state and transition
            // bits set.
            PostMessageW(WorkshopDriver::editorWindow(), WM_KEYUP, 'T', static_cast<LPARAM>(0xC0000001));
        },
        [&](HWND) {
            narrowed = shown();
            DialogDriver::keyIn(WorkshopDriver::editorWindow(), VK_DOWN);
        },
        [](HWND) { DialogDriver::keyIn(WorkshopDriver::editorWindow(), VK_TAB); },
    });
    ASSERT_GE(opened.size(), 3u);
    for (const std::wstring& name : opened)
        EXPECT_TRUE(beginsWithIgnoringCase(name, L"to")) << testing::PrintToString(name);
    // narrowed[1] is read below, so two names are the least that will do.
    ASSERT_GE(narrowed.size(), 2u);
    EXPECT_LT(narrowed.size(), opened.size());
    for (const std::wstring& name : narrowed)
        EXPECT_TRUE(beginsWithIgnoringCase(name, L"tot")) << testing::PrintToString(name);
    EXPECT_EQ(text, narrowed[1]) << "Down chose the second";
}

// Another syntax chosen while the list is open gives the list the names of that syntax that fit the word.
TEST_F(WordCompletion, AnotherSyntaxChosenWhileTheListIsOpenGivesItThatSyntaxsNames)
{
    std::vector<std::wstring> opened, shown, expected;
    textAfter({
        [](HWND frame) {
            WorkshopDriver::type(L"to");
            WorkshopDriver::command(frame, editorCompleteWordCommand);
        },
        [&](HWND frame) {
            opened = WorkshopDriver::editor()->completionList()->candidates();
            HWND combo = currentWorkshopFrame()->syntaxCombo();
            // CB_SETCURSEL does not notify the combo's parent, so the notification that a user's
            // choice would cause is sent by hand.
            SendMessageW(combo, CB_SETCURSEL, 1, 0);
            SendMessageW(frame, WM_COMMAND, MAKEWPARAM(workshopSyntaxCombo, CBN_SELENDOK),
                         reinterpret_cast<LPARAM>(combo));
        },
        [&](HWND) {
            VCompletionList* list = WorkshopDriver::editor()->completionList();
            ASSERT_NE(list, nullptr);
            shown = list->candidates();
            expected = WorkshopDriver::editor()->completionWords().candidates(L"to", true);
        },
    });
    // Were the names the same in both syntaxes, a list that had never been refreshed would pass
    // the next check.
    ASSERT_NE(expected, opened) << "the two syntaxes offer other names";
    EXPECT_EQ(shown, expected);
}

TEST_F(WordCompletion, AReadOnlyEditorCompletesNothing)
{
    // No letters are typed first; the command is the test's one step after the editor has been
    // made read-only.
    const std::wstring text =
        textAfter({[](HWND frame) { WorkshopDriver::command(frame, editorCompleteWordCommand); }}, true);
    EXPECT_EQ(text, L"");
}

} // namespace
} // namespace zentyr::ui
