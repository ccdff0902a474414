// The Find dialog of the workshop's editors, driven by control id inside the workshop: a search of the text, a search
// of the function tree, Replace All, what the scope allows, the dialog of a custom function's editor, and the lists of
// recent texts.

#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VFindReplaceDialog.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::WorkshopDriver;

// Looks among the top-level windows for one with the standard dialog class and this title, so a
// message box, which shares the class but bears another caption, is not taken for it. Gives null
// while no such dialog is open; withFind polls for that change.
HWND findDialog()
{
    return FindWindowW(L"#32770", L"Find");
}

struct FindReplace : testing::Test
{
    // The options are reached by reference and outlast a test, and searches write their history
    // there. Without this reset, the history checks and a test that picks no scope itself would
    // depend on which test ran before.
    FindReplace()
    {
        FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
        options.searchType = 3;
        options.matchCase = false;
        options.searchDirection = false;
        options.findHistory = {};
        options.replaceHistory = {};
    }
    // Runs the steps queued so far and returns once the workshop is closed, so a test queues its
    // steps before this call and checks results after it.
    void run(RDFieldDefinition& formula)
    {
        // Queued last, this step is reached only if the test's own steps failed to close the
        // workshop; destroying the frame then turns a hang into a failure.
        driver.then([](HWND frame) {
            ADD_FAILURE() << "the workshop stayed open";
            DestroyWindow(frame);
        });
        driver.startOnNextWorkshop();
        VFormulaEditorRequest request(&formula, &report.fields(), nullptr);
        editFormulaInWorkshop(request);
    }
    /// Opens the Find dialog of the editor shown, then runs the step on it.
    void withFind(std::function<void(HWND find)> step)
    {
        driver.thenWhen(WorkshopDriver::textEditorShown,
                        [](HWND frame) { WorkshopDriver::command(frame, editorFindCommand); });
        driver.thenWhen([](HWND) { return findDialog() != nullptr; }, [step](HWND) { step(findDialog()); });
    }
    /// Searches the editor's text downwards for the text, with Find Next pressed twice; the selection then.
    std::pair<std::int32_t, std::int32_t> findTwiceInTheText(const wchar_t* text)
    {
        // Captured by reference by a queued step, which is sound because run finishes before this
        // method returns. The -1 values show up in the result if that step never runs.
        std::int32_t start = -1, end = -1;
        withFind([text](HWND find) {
            DialogDriver::setText(find, findReplaceFindCombo, text);
            // CheckRadioButton and CB_SETCURSEL change the controls without notifying the dialog,
            // so both must be set before the click on IDOK, which is Find Next.
            CheckRadioButton(find, findReplaceFieldsRadio, findReplaceTextRadio, findReplaceTextRadio);
            SendDlgItemMessageW(find, findReplaceDirectionCombo, CB_SETCURSEL, 1, 0);
            DialogDriver::click(find, IDOK);
        });
        // The dialog stays open after a search, so the second press finds the same window again
        // and continues from the first match.
        driver.then([](HWND) { DialogDriver::click(findDialog(), IDOK); });
        driver.then([&](HWND frame) {
            WorkshopDriver::editor()->editor().getSelection(start, end);
            closeAll(frame);
        });
        run(tax);
        return {start, end};
    }
    // The Find dialog goes first if it is open. WM_CLOSE is posted, not sent, so the running step
    // returns before the frame handles it. A test that changed the text must queue its answer to
    // the save question beforehand.
    static void closeAll(HWND frame)
    {
        if (HWND find = findDialog())
            DialogDriver::click(find, IDCANCEL);
        PostMessageW(frame, WM_CLOSE, 0, 0);
    }

    ScriptedUser user;
    WorkshopDriver driver;
    test::TestReport report;
    // Initialised from report, so it must stay declared after it.
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2 + {Orders.Amount}");
};

TEST_F(FindReplace, FindNextSelectsTheNextMatchOfTheText)
{
    const auto [start, end] = findTwiceInTheText(L"orders.amount");
    // The field name has 13 characters: the matches cover 1 to 14 and, after the second brace at
    // 24, 25 to 38. The end is exclusive.
    EXPECT_EQ(start, 25) << "the second match, case aside";
    EXPECT_EQ(end, 38);
    EXPECT_EQ(getFormulaWorkshopOptions().findHistory[0], L"orders.amount");
    EXPECT_EQ(getFormulaWorkshopOptions().findHistory[1], L"") << "a text searched again is listed once";
}

TEST_F(FindReplace, FindNextPastTheLastMatchSaysSoAndKeepsTheLastMatchSelected)
{
    const auto [start, end] = findTwiceInTheText(L"0.2");
    ASSERT_EQ(user.messages.size(), 1u) << "the second search finds nothing more";
    EXPECT_EQ(user.messages[0].text, L"Cannot find the string '0.2'.");
    // The first press selected these three characters; the failed second one left them selected.
    EXPECT_EQ(start, 18);
    EXPECT_EQ(end, 21);
}

TEST_F(FindReplace, ReplaceAllChangesEveryMatchOfTheText)
{
    // Chooses no scope, so the replacement runs with the one set by the fixture's constructor.
    withFind([](HWND find) {
        DialogDriver::setText(find, findReplaceFindCombo, L"{Orders.Amount}");
        DialogDriver::setText(find, findReplaceReplaceCombo, L"{Orders.Tax}");
        DialogDriver::click(find, findReplaceReplaceAllButton);
    });
    std::wstring text;
    driver.then([&](HWND frame) {
        text = WorkshopDriver::editorText();
        // Closing with changed text asks whether to save, so the answer has to be ready before
        // closeAll. No leaves the formula's stored text as it was, which the last check relies on.
        user.willPress(IDNO);
        closeAll(frame);
    });
    run(tax);
    EXPECT_EQ(text, L"{Orders.Tax} * 0.2 + {Orders.Tax}");
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2 + {Orders.Amount}") << "the change was not saved";
}

TEST_F(FindReplace, ATreeSearchOffersOnlyFindNextAndSelectsTheItem)
{
    std::vector<bool> enabled;
    std::wstring selected;
    withFind([&](HWND find) {
        // The check mark alone sends no notification; the click that follows tells the dialog of
        // the new scope. The button states are read in the next step, after the dialog has dealt
        // with it.
        CheckRadioButton(find, findReplaceFieldsRadio, findReplaceTextRadio, findReplaceFunctionsRadio);
        DialogDriver::click(find, findReplaceFunctionsRadio);
    });
    driver.then([&](HWND) {
        HWND find = findDialog();
        // The order of these ids is the order of the expected flags: Find Next and Cancel stay
        // enabled, the other five do not.
        for (const int id : {IDOK, IDCANCEL, findReplaceMarkAllButton, findReplaceReplaceButton,
                             findReplaceReplaceAllButton, findReplaceMatchCaseCheck, findReplaceReplaceCombo})
            enabled.push_back(IsWindowEnabled(GetDlgItem(find, id)) != FALSE);
        DialogDriver::setText(find, findReplaceFindCombo, L"Round (x)");
        DialogDriver::click(find, IDOK);
    });
    driver.then([&](HWND frame) {
        VLazyTreeCtrl* tree = WorkshopDriver::editor()->treeControl(EditorTree::functions);
        selected = tree->getItemText(tree->getSelectedItem());
        closeAll(frame);
    });
    run(tax);
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, false, false, false, false}));
    EXPECT_EQ(selected, L"Round (x)");
}

TEST_F(FindReplace, ACustomFunctionsEditorOffersNoFieldsAndARememberedFieldsScopeSearchesTheText)
{
    // Overrides the constructor's scope and must come before the dialog opens. A custom function's
    // editor hides the fields choice, so the dialog falls back to the text.
    getFormulaWorkshopOptions().searchType = 0;
    RDCustomFunctionFieldDefinition& twice = report.fields().addCustomFunction(L"Twice");
    twice.setText(L"Function (x) x * 2", FormulaSyntax::zentyrScript);
    // Both start as the opposite of what is expected, so a step that never ran fails the test.
    bool fieldsShown = true, textChecked = false;
    withFind([&](HWND find) {
        fieldsShown = IsWindowVisible(GetDlgItem(find, findReplaceFieldsRadio)) != FALSE;
        textChecked = IsDlgButtonChecked(find, findReplaceTextRadio) == BST_CHECKED;
    });
    driver.then(closeAll);
    run(twice);
    EXPECT_FALSE(fieldsShown);
    EXPECT_TRUE(textChecked);
}

TEST(RecentFindTexts, ANewTextGoesFirstAndTheSixteenthDropsTheOldest)
{
    std::array<std::wstring, VFindReplaceDialog::recentCount> texts{};
    // Sixteen texts go into fifteen places: "text 1" falls out and "text 2" becomes the last.
    for (int number = 1; number <= 16; ++number)
        rememberRecentText(texts, L"text " + std::to_wstring(number));
    EXPECT_EQ(texts.front(), L"text 16");
    EXPECT_EQ(texts.back(), L"text 2");
    // A text already listed keeps its place instead of moving to the front.
    rememberRecentText(texts, L"text 9");
    rememberRecentText(texts, L"");
    EXPECT_EQ(texts.front(), L"text 16") << "a listed or empty text changes nothing";
    // Differs from the listed "text 9" in case only, yet counts as new and goes first.
    rememberRecentText(texts, L"TEXT 9");
    EXPECT_EQ(texts.front(), L"TEXT 9") << "case counts";
}

} // namespace
} // namespace zentyr::ui
