// The formula workshop opened on one formula, driven by its commands and keys: the caption of the editor shown, Check
// with the compiler's message placed where the error is, Save and close as one "Edit Formula" command that undoes, the
// save question when the workshop closes with changes, and single-formula mode, where the caller records the change.

#include "document/RDReportDocument.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "formula/text/RDCustomFunctionRepository.h"
#include "formats/GeneratedFormulaText.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/grid/RDGridRow.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/commands/CommandHistory.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "support/errors/ErrorChain.h"
#include "support/system/Profile.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VCustomFunctionFolders.h"
#include "ui/workshop/VFormulaEditorFrame.h"
#include "ui/workshop-tree/VCustomFunctionsFolder.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::WorkshopDriver;

// A test puts its steps on driver and then calls run(), which blocks in the workshop's modal loop
// until the window has closed. Results are therefore carried out of the steps in captured locals
// and checked after run(). Tests that open the workshop more than once, or that need more set in
// the request, use drivers or requests of their own.
struct WorkshopFrame : testing::Test
{
    /// Opens the workshop on the formula and runs the steps; returns once it closed.
    void run(RDFieldDefinition* formula, bool single = false)
    {
        // A workshop that the steps left open fails the test rather than waiting for ever.
        driver.then([](HWND frame) {
            ADD_FAILURE() << "the workshop stayed open";
            DestroyWindow(frame);
        });
        // The hook has to be in place before the request is opened, since the driver recognises
        // the workshop by the making of its window.
        driver.startOnNextWorkshop();
        VFormulaEditorRequest request(formula, &report.fields(), nullptr, single);
        EXPECT_TRUE(editFormulaInWorkshop(request));
        // A closed workshop must no longer be the current one, or later steps would reach a frame
        // that has gone.
        EXPECT_EQ(currentWorkshopFrame(), nullptr);
    }
    // Not a pure question: when the pane shows the formula expert, asking takes it over to the
    // text editor. Steps that wait on this can use WorkshopDriver::editor() without a null check.
    static bool editorShown(HWND frame) { return WorkshopDriver::textEditorShown(frame); }

    ScriptedUser user;
    WorkshopDriver driver;
    test::TestReport report;
    // Bound to a formula that report owns, so it must be declared after report.
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
};

TEST_F(WorkshopFrame, CheckPlacesTheErrorWhereItIsAndSaveAndCloseIsOneEditFormulaThatUndoes)
{
    std::wstring caption, textAtOpen;
    std::int32_t errorStart = -1, errorEnd = -1;
    // The typed characters and the Check command are posted and handled after this step returns.
    // What Check did can therefore be looked at no earlier than the next step.
    driver.thenWhen(editorShown, [&](HWND frame) {
        caption = WorkshopDriver::caption(frame);
        textAtOpen = WorkshopDriver::editorText();
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" + {Orders.Amout}");
        WorkshopDriver::command(frame, editorCheckCommand);
    });
    driver.then([&](HWND frame) {
        WorkshopDriver::editor()->editor().getSelection(errorStart, errorEnd);
        // The error mended: Amout becomes Amount.
        WorkshopDriver::editor()->editor().setSelection(errorEnd - 2, errorEnd - 2);
        // The caret now stands between the u and the t of Amout. The wrong field covers positions
        // 24 to 38, the end less 2 is 36, and an n typed there makes it Amount.
        WorkshopDriver::type(L"n");
        WorkshopDriver::command(frame, editorCheckCommand);
    });
    // A step of its own, so that the second Check has been handled before the save begins.
    driver.then([](HWND frame) { WorkshopDriver::command(frame, workshopSaveAndCloseCommand); });
    run(&tax);

    EXPECT_EQ(caption, L"Formula Workshop - Formula Editor - Tax");
    EXPECT_EQ(textAtOpen, L"{Orders.Amount} * 0.2");
    const std::wstring typed = L"{Orders.Amount} * 0.2 + {Orders.Amout}";
    // The text at opening has 21 characters and " + " adds 3, so the selection should start at 24.
    // The field in its braces has 14 characters, which puts the end at 38, the end of the text.
    EXPECT_EQ(errorStart, static_cast<std::int32_t>(typed.find(L"{Orders.Amout}")));
    EXPECT_EQ(errorEnd, static_cast<std::int32_t>(typed.size()));
    // One message for each Check. Save and Close adds none, because the mended formula has no
    // error to ask about.
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_NE(user.messages[0].text.find(L"field name is not known"), std::wstring::npos) << user.messages[0].text;
    EXPECT_EQ(user.messages[1].text, L"No errors found.");
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2 + {Orders.Amount}");
    EXPECT_EQ(report.document->history().getUndoName(), L"Edit Formula");

    ASSERT_EQ(report.document->undo(), Status::ok);
    // Looked up by name again rather than read through tax, so that the check does not depend on
    // undo keeping the same object.
    EXPECT_EQ(report.fields().findFormulaField(L"Tax")->getText(), L"{Orders.Amount} * 0.2");
}

TEST_F(WorkshopFrame, ClosingWithChangesAsksToSaveAndNoKeepsTheFormulaAsItWas)
{
    // The answer is queued before the workshop opens, because the question comes up inside the
    // modal loop, while run() is still blocking.
    user.willPress(IDNO);
    driver.thenWhen(editorShown, [](HWND frame) {
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" * 2");
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&tax);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Do you want to save your changes?");
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2");
    // Changes given up must leave no command behind in the history.
    EXPECT_FALSE(report.document->history().canUndo());
}

TEST_F(WorkshopFrame, CancelToTheSaveQuestionKeepsTheWorkshopOpen)
{
    // The answers are used in the order they are queued: Cancel meets the first close, Yes the
    // second.
    user.willPress(IDCANCEL);
    user.willPress(IDYES);
    bool stillOpen = false;
    driver.thenWhen(editorShown, [](HWND frame) {
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" * 2");
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    // Runs once the first WM_CLOSE has been dispatched and its question answered, so a frame that
    // is still visible here has survived the close. The typed text must have survived as well.
    driver.then([&](HWND frame) {
        stillOpen = IsWindowVisible(frame) && WorkshopDriver::editorText() == L"{Orders.Amount} * 0.2 * 2";
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&tax);
    EXPECT_TRUE(stillOpen);
    // Yes to the second question saves the edit that Cancel had kept.
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2 * 2");
}

TEST_F(WorkshopFrame, SavingAnErrorAsksAndNoKeepsTheEditorOpenAndModified)
{
    // A second kind of object, since the question names what is being saved: a formula or a custom
    // function.
    RDCustomFunctionFieldDefinition& twice = report.fields().addCustomFunction(L"Twice");
    twice.setText(L"Function (x) x * 2", FormulaSyntax::zentyrScript);
    struct Case
    {
        // A reference, so that getText() after the workshop has closed reads the object that was
        // edited and not a copy.
        RDFormulaFieldDefinitionBase& object;
        std::wstring question;
    };
    const Case cases[] = {
        {tax, L"There is an error in this formula. Do you want to save it anyway?"},
        {twice, L"There is an error in this custom function. Do you want to save it anyway?"},
    };
    for (const Case& each : cases) {
        const std::wstring saved = each.object.getText();
        // The scripted user is shared by both passes, and the checks below index its messages from
        // 0.
        user.messages.clear();
        // This No answers the question about the error. The No for the save question at closing is
        // queued in the second step, after this one has been used.
        user.willPress(IDNO);
        bool modified = false;
        // Each pass opens its own workshop and so has its own driver, with its own steps and hook.
        WorkshopDriver saving;
        saving.thenWhen(editorShown, [](HWND frame) {
            WorkshopDriver::caretToEnd();
            // An operator with nothing after it, which is an error in the formula and in the
            // custom function alike.
            WorkshopDriver::type(L" +");
            WorkshopDriver::command(frame, workshopSaveCommand);
        });
        saving.then([&](HWND frame) {
            // Read after the Save command has been handled: No to the question must leave the
            // editor open and its changes unsaved.
            modified = WorkshopDriver::editor()->isModified();
            user.willPress(IDNO);
            PostMessageW(frame, WM_CLOSE, 0, 0);
        });
        saving.startOnNextWorkshop();
        VFormulaEditorRequest request(&each.object, &report.fields(), nullptr);
        editFormulaInWorkshop(request);
        // The question about the error comes first and the one about unsaved changes, asked at
        // closing, second.
        ASSERT_GE(user.messages.size(), 2u);
        EXPECT_EQ(user.messages[0].text, each.question);
        EXPECT_TRUE(modified) << "the editor stays open with its changes";
        // Neither No may write the text to the object.
        EXPECT_EQ(each.object.getText(), saved);
    }
}

TEST_F(WorkshopFrame, InSingleFormulaModeTheFormulaChangesWithoutACommand)
{
    driver.thenWhen(editorShown, [](HWND frame) {
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" * 2");
        WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
    });
    // The second argument asks for single-formula mode. The edit reaches the formula as in the
    // full workshop, but the document's history stays empty.
    run(&tax, true);
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2 * 2");
    EXPECT_FALSE(report.document->history().canUndo());
}

TEST_F(WorkshopFrame, ANewBasicFormulaOpensWithItsTemplateAndTheUntouchedTemplateChecksAsEmpty)
{
    RDFormulaFieldDefinition& fresh = report.fields().addFormulaField(L"Fresh");
    // The formula has no text of its own, so what the editor shows at opening is the template of
    // this syntax.
    fresh.setText({}, FormulaSyntax::dedudOvovoz);
    std::wstring text;
    std::int32_t caretStart = -1, caretEnd = -1;
    // Starts as the opposite of what is expected, so that a step that never ran fails the test.
    bool modified = true;
    driver.thenWhen(editorShown, [&](HWND frame) {
        text = WorkshopDriver::editorText();
        WorkshopDriver::editor()->editor().getSelection(caretStart, caretEnd);
        modified = WorkshopDriver::editor()->isModified();
        WorkshopDriver::command(frame, editorCheckCommand);
    });
    // No answer is queued for this close: an untouched template does not count as a change, so no
    // save question should come.
    driver.then([](HWND frame) { PostMessageW(frame, WM_CLOSE, 0, 0); });
    run(&fresh);
    EXPECT_EQ(text, L"formula = ");
    // The template has 10 characters, its last space included, so the caret waits where the
    // expression is to be typed.
    EXPECT_EQ(caretStart, 10);
    EXPECT_EQ(caretEnd, 10);
    EXPECT_FALSE(modified);
    // The one message is Check's; a save question at closing would have made it two.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"No errors found.");
}

/// Selects the item of that text in one of the editor's trees and presses Enter there.
void enterTreeItem(EditorTree which, const std::wstring& text)
{
    VLazyTreeCtrl* tree = WorkshopDriver::editor()->treeControl(which);
    // An ASSERT in a helper returns from the helper alone. The step that called it ends normally,
    // and the recorded failure still fails the test.
    ASSERT_NE(tree, nullptr);
    HTREEITEM item = tree->findItem(text, false, true);
    ASSERT_NE(item, nullptr) << "no item " << testing::PrintToString(text);
    tree->selectItem(item, true);
    // The focus moves to the tree before the key is sent, as it would be for a user who presses
    // Enter on the selected item.
    SetFocus(tree->handle());
    DialogDriver::keyIn(tree->handle(), VK_RETURN);
}

TEST_F(WorkshopFrame, AFunctionAndAFieldChosenInTheirTreesAreWrittenAtTheCaret)
{
    RDFormulaFieldDefinition& fresh = report.fields().addFormulaField(L"Size");
    // Entering a function writes its name and parentheses without the x of the tree's text, and
    // leaves the caret between them. The field entered next lands there, which gives Abs
    // ({Orders.Amount}).
    driver.thenWhen(editorShown, [](HWND) { enterTreeItem(EditorTree::functions, L"Abs (x)"); });
    // The item reads Amount, but what is written is the field's full reference in braces,
    // {Orders.Amount}.
    driver.then([](HWND) { enterTreeItem(EditorTree::fields, L"Amount"); });
    driver.then([](HWND frame) { WorkshopDriver::command(frame, workshopSaveAndCloseCommand); });
    run(&fresh);
    EXPECT_EQ(fresh.getText(), L"Abs ({Orders.Amount})");
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(WorkshopFrame, ANewBasicCustomFunctionOpensWithItsTemplateAndItsSaveIsOneCommand)
{
    RDCustomFunctionFieldDefinition& area = report.fields().addCustomFunction(L"Area");
    // Given no text, so that the editor opens on the template for a custom function in this
    // syntax.
    area.setText({}, FormulaSyntax::dedudOvovoz);
    std::wstring caption, text;
    std::int32_t caretStart = -1, caretEnd = -1;
    bool modified = true;
    driver.thenWhen(editorShown, [&](HWND frame) {
        caption = WorkshopDriver::caption(frame);
        text = WorkshopDriver::editorText();
        WorkshopDriver::editor()->editor().getSelection(caretStart, caretEnd);
        modified = WorkshopDriver::editor()->isModified();
        // Typed without moving the caret first, which shows that the template leaves it where the
        // arguments belong.
        WorkshopDriver::type(L"side As Number");
    });
    driver.then([](HWND frame) {
        // Position 42 is just after the equals sign. The first line has 30 characters once the 14
        // of "side As Number" are in, its line break counts as 2, and "    Area =" has 10.
        WorkshopDriver::editor()->editor().setSelection(42, 42);
        WorkshopDriver::type(L" side * side");
        WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
    });
    run(&area);
    EXPECT_EQ(caption, L"Formula Workshop - Custom Function Editor - Area");
    EXPECT_EQ(text, L"Function Area ()\r\n    Area =\r\nEnd Function");
    // "Function Area (" has 15 characters, so the caret stands between the parentheses.
    EXPECT_EQ(caretStart, 15);
    EXPECT_EQ(caretEnd, 15);
    EXPECT_FALSE(modified);
    // The streamed text is evaluated when the expectation fails, that is, when there is a first
    // message to show.
    EXPECT_TRUE(user.messages.empty()) << user.messages[0].text;
    EXPECT_EQ(area.getText(), L"Function Area (side As Number)\r\n    Area = side * side\r\nEnd Function");
    // A custom function's edit goes into the history under a name of its own, not as Edit Formula.
    EXPECT_EQ(report.document->history().getUndoName(), L"Edit Custom Function");
    ASSERT_EQ(report.document->undo(), Status::ok);
    // Undo goes back to the template and not to the empty text given at the start.
    EXPECT_EQ(report.fields().findCustomFunction(L"Area")->getText(), text) << "the template was its saved text";
}

TEST_F(WorkshopFrame, AFormulaInErrorOpensInErrorModeWithItsErrorSelected)
{
    tax.setText(L"{Orders.Amount} * {Orders.Amout}", FormulaSyntax::zentyrScript);
    // The compile has to fail here: the error it leaves as the current one is what the request
    // carries into the workshop below.
    ASSERT_TRUE(failed(tax.compile()));
    std::int32_t start = -1, end = -1;
    // Both start as the opposite of what is expected, so that a step that never ran cannot pass.
    bool singleFormulaMode = true, errorMode = false;
    driver.thenWhen(WorkshopDriver::textEditorShown, [&](HWND) {
        singleFormulaMode = currentWorkshopFrame()->mode() == WorkshopMode::singleFormula;
        errorMode = currentWorkshopFrame()->isErrorMode();
    });
    // Waits for the message instead of running as the next step, so that the selection is read
    // after the error has been reported.
    driver.thenWhen([&](HWND) { return !user.messages.empty(); },
                    [&](HWND frame) {
                        WorkshopDriver::editor()->editor().getSelection(start, end);
                        PostMessageW(frame, WM_CLOSE, 0, 0);
                    });
    // run() is not used here because the request needs its errorInfo set, so the step that ends a
    // workshop left open is added by hand.
    driver.then([](HWND frame) {
        ADD_FAILURE() << "the workshop stayed open";
        DestroyWindow(frame);
    });
    driver.startOnNextWorkshop();
    // Single-formula mode is asked for on purpose: the error record set next must override it.
    VFormulaEditorRequest request(&tax, &report.fields(), nullptr, true);
    request.errorInfo = getCurrentError();
    editFormulaInWorkshop(request);
    EXPECT_FALSE(singleFormulaMode) << "an error record opens the whole workshop";
    EXPECT_TRUE(errorMode);
    // "{Orders.Amount} * " has 18 characters and the unknown field 14 with its braces, so the
    // selection runs from 18 to 32.
    EXPECT_EQ(start, 18);
    EXPECT_EQ(end, 32);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_NE(user.messages[0].text.find(L"field name is not known"), std::wstring::npos);
}

TEST_F(WorkshopFrame, AFormatRequestMakesItsFormulaOnceAndCountsAUseForTheCallerEachTime)
{
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    // Counted beforehand, since the fixture has already put the Tax formula in the report.
    const std::size_t formulasBefore = report.fields().fieldsOfKind(FieldKind::formula).size();
    // No formula is given; the request describes the formatting wanted, and the workshop stores
    // the formula it makes in request.formula. The same request serves both passes, so the second
    // finds that formula and makes no other.
    VFormulaEditorRequest request(nullptr, &report.fields(), nullptr, true);
    request.format = {FormulaResultKind::boolean, FormatPropertyId::objectVisibility, amount.getFieldDefinition()};
    // The owner becomes the made formula's owning object, as checked below.
    request.formulaOwner = &amount;
    for (int time = 0; time < 2; ++time) {
        WorkshopDriver closing;
        closing.thenWhen(editorShown, [](HWND frame) { PostMessageW(frame, WM_CLOSE, 0, 0); });
        closing.startOnNextWorkshop();
        editFormulaInWorkshop(request);
    }
    auto* made = static_cast<RDFormulaFieldDefinition*>(request.formula);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(report.fields().fieldsOfKind(FieldKind::formula).size(), formulasBefore + 1) << "made once";
    EXPECT_EQ(made->getKind(), FormulaKind::formatting);
    EXPECT_EQ(made->getOwningObject(), &amount);
    EXPECT_EQ(made->getUseCount(), 2u) << "one use for each call";
    // The two uses counted for the caller are given back here, one for each call.
    made->decrementUseCount();
    made->decrementUseCount();
}

TEST_F(WorkshopFrame, WithoutASavedPlaceTheWorkshopIs800By600AndClosingMaximizedKeepsTheRectangle)
{
    // A reference to options that outlive the test, so what is changed here would carry over to
    // later tests.
    FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    // An empty rectangle means that no place has been saved, which makes the workshop fall back on
    // its own size.
    options.editorPosition = {};
    options.maximized = false;
    RECT first{};
    driver.thenWhen(editorShown, [&](HWND frame) {
        // Measured before the frame is maximized, since this is the size the workshop chose for
        // itself.
        GetWindowRect(frame, &first);
        ShowWindow(frame, SW_MAXIMIZE);
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&tax);
    EXPECT_EQ(first.right - first.left, 800);
    EXPECT_EQ(first.bottom - first.top, 600);
    EXPECT_TRUE(options.maximized);
    // The width is still 0: closing stored neither the maximized rectangle nor the 800 by 600 one,
    // and recorded just the maximized flag.
    EXPECT_EQ(options.editorPosition.right - options.editorPosition.left, 0) << "the rectangle before stays";
    // Put back so that a workshop opened by a later test does not start maximized.
    options.maximized = false;
}

TEST_F(WorkshopFrame, ANewSqlExpressionJoinsTheReportAndItsTextIsSavedAsCommandsThatUndo)
{
    // The expression typed below names the column id, so the report is given a table that has it.
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, area NUMERIC); INSERT INTO shops VALUES (1, 10);"};
    test::addSqliteTable(report.definition(), data, L"shops");
    RDSQLExpressionFieldDefinition& total = report.fields().addSQLExpressionField(L"Doubled");
    std::wstring caption;
    // Starts as true so that the check fails if the step never ran.
    bool syntaxEnabled = true;
    driver.thenWhen(editorShown, [&](HWND frame) {
        caption = WorkshopDriver::caption(frame);
        syntaxEnabled = IsWindowEnabled(currentWorkshopFrame()->syntaxCombo()) != FALSE;
        WorkshopDriver::type(L"id * 2");
        WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
    });
    driver.then([](HWND frame) {
        ADD_FAILURE() << "the workshop stayed open";
        DestroyWindow(frame);
    });
    driver.startOnNextWorkshop();
    VFormulaEditorRequest request(&total, &report.fields(), nullptr);
    // Marks the expression as new, so that saving records its creation as well as its text. run()
    // has no parameter for this, so the request is built here.
    request.isNew = true;
    editFormulaInWorkshop(request);
    EXPECT_EQ(caption, L"Formula Workshop - SQL Expression Editor - Doubled");
    EXPECT_FALSE(syntaxEnabled) << "an SQL expression has no syntax to choose";
    ASSERT_NE(report.fields().findSQLExpressionField(L"Doubled"), nullptr);
    EXPECT_EQ(report.fields().findSQLExpressionField(L"Doubled")->getExpressionText(), L"id * 2");
    // The names come latest first. The edit lies on top of the creation, so the first undo takes
    // back the text and the second the expression itself.
    EXPECT_EQ(report.document->history().getUndoNames(),
              (std::vector<std::wstring>{L"Edit SQL Expression", L"New SQL Expression"}));
}

TEST_F(WorkshopFrame, AWorkshopOpenedFromInsideTheWorkshopReplacesIt)
{
    RDFormulaFieldDefinition& other = report.addFormula(L"Other", L"1");
    // The inner request is built before the outer workshop opens and is used from inside the outer
    // one's step.
    VFormulaEditorRequest inner(&other, &report.fields(), nullptr);
    HWND outerWindow = nullptr;
    bool outerGone = false;
    std::wstring innerCaption;
    // Declared outside the step because the steps of both workshops refer to locals here, which
    // live until run() has returned.
    WorkshopDriver replacing;
    driver.thenWhen(editorShown, [&](HWND outer) {
        outerWindow = outer;
        // These steps belong to the inner workshop. They are handed over while the outer frame
        // already exists, so the next frame made is the inner one and the hook cannot catch the
        // outer.
        replacing.thenWhen(editorShown, [&](HWND frame) {
            // The outer window must already be destroyed while the inner one is shown, not merely
            // hidden behind it.
            outerGone = !IsWindow(outerWindow) && frame != outerWindow;
            innerCaption = WorkshopDriver::caption(frame);
            PostMessageW(frame, WM_CLOSE, 0, 0);
        });
        replacing.startOnNextWorkshop();
        // Blocks inside the outer workshop's step: the inner modal loop runs here until the inner
        // frame closes.
        editFormulaInWorkshop(inner);
    });
    run(&tax);
    EXPECT_TRUE(outerGone);
    EXPECT_EQ(innerCaption, L"Formula Workshop - Formula Editor - Other");
}

TEST_F(WorkshopFrame, TheWorkshopAloneShowsNothingUntilTheRecordSelectionFormulaIsChosen)
{
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER);"};
    test::addSqliteTable(report.definition(), data, L"shops");
    std::wstring before, after;
    bool syntaxEnabled = true;
    // A plain then() and not a wait for an editor: opened without a formula, the workshop shows
    // none, and the wait would never end.
    driver.then([&](HWND frame) {
        before = WorkshopDriver::caption(frame);
        WorkshopDriver::command(frame, workshopRecordSelectionCommand);
    });
    // The command opens an editor, so from here on waiting for one works.
    driver.thenWhen(editorShown, [&](HWND frame) {
        after = WorkshopDriver::caption(frame);
        syntaxEnabled = IsWindowEnabled(currentWorkshopFrame()->syntaxCombo()) != FALSE;
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    // The null formula is what opens the workshop alone.
    run(nullptr);
    EXPECT_EQ(before, L"Formula Workshop");
    EXPECT_EQ(after, L"Formula Workshop - Record Selection Formula Editor");
    EXPECT_FALSE(syntaxEnabled) << "a selection formula keeps to the expression syntax";
}

TEST_F(WorkshopFrame, AChangedCustomFunctionIsSavedBeforeItIsExportedOrRenamedInTheBasicSyntax)
{
    // One row of the table: rename chooses between confirmRename() and confirmExport(), answer is
    // the button pressed if a question comes, and the last three are the expected return value,
    // number of questions and whether the change reached the function.
    struct Case
    {
        FormulaSyntax syntax;
        bool rename;
        int answer;
        bool goesOn;
        std::size_t questions;
        bool saved;
    };
    // In the dedudOvovoz syntax the function's text contains its name, as in "Function Area", so a
    // rename has to have the edit saved first. An export asks in the zentyrScript syntax too.
    // Cancel stops either action and saves nothing.
    const Case cases[] = {
        {FormulaSyntax::zentyrScript, true, IDOK, true, 0, false}, // its name is not in its text
        {FormulaSyntax::dedudOvovoz, true, IDOK, true, 1, true},
        {FormulaSyntax::dedudOvovoz, true, IDCANCEL, false, 1, false},
        {FormulaSyntax::zentyrScript, false, IDCANCEL, false, 1, false},
        {FormulaSyntax::zentyrScript, false, IDOK, true, 1, true},
    };
    const std::wstring basic = L"Function Area (x As Number)\r\n    Area = x\r\nEnd Function";
    for (const Case& each : cases) {
        RDCustomFunctionFieldDefinition& area = report.fields().addCustomFunction(L"Area");
        const std::wstring text = each.syntax == FormulaSyntax::dedudOvovoz ? basic : L"Function (NumberVar x) x";
        area.setText(text, each.syntax);
        // Starts as the opposite of the expected answer, so that a pass whose step never ran
        // fails.
        bool goesOn = !each.goesOn;
        std::size_t questions = 0;
        WorkshopDriver asking;
        asking.thenWhen(editorShown, [&](HWND) {
            // " + 0" after the function's value.
            const auto at = static_cast<std::int32_t>(text.find(L'x', text.find(L')')) + 1);
            // The search starts at the closing parenthesis to skip the x among the arguments. In
            // "Function (NumberVar x) x" that parenthesis is at 21 and the next x at 23, so the
            // caret goes to 24; in the other text it goes to 41.
            WorkshopDriver::editor()->editor().setSelection(at, at);
            WorkshopDriver::type(L" + 0");
        });
        asking.then([&](HWND frame) {
            // Messages pile up over the passes, so the questions of this one are counted from
            // here.
            const std::size_t before = user.messages.size();
            // An answer is queued just for a question that is expected. One left over would be
            // used up by the save question at closing.
            if (each.questions > 0)
                user.willPress(each.answer);
            VWorkshopEditorPane& pane = currentWorkshopFrame()->pane();
            // Called directly, so the question is asked and answered before the call returns and
            // the count on the next line includes it.
            goesOn = each.rename ? pane.confirmRename() : pane.confirmExport();
            questions = user.messages.size() - before;
            // The changes left unsaved are given up as the workshop closes.
            if (WorkshopDriver::editor()->isModified())
                user.willPress(IDNO);
            PostMessageW(frame, WM_CLOSE, 0, 0);
        });
        asking.then([](HWND frame) {
            ADD_FAILURE() << "the workshop stayed open";
            DestroyWindow(frame);
        });
        asking.startOnNextWorkshop();
        VFormulaEditorRequest request(&area, &report.fields(), nullptr);
        editFormulaInWorkshop(request);
        // The checks run once for each row of the table, so a failure has to say which row it
        // belongs to.
        SCOPED_TRACE(testing::Message() << "syntax " << static_cast<int>(each.syntax) << ", rename " << each.rename);
        EXPECT_EQ(goesOn, each.goesOn);
        EXPECT_EQ(questions, each.questions);
        // A saved edit shows as a text that differs from the one the function started with.
        EXPECT_EQ(area.getText() != text, each.saved);
        // The next pass adds a function of the same name, so this one leaves the report first. The
        // reference area must not be used after this line.
        report.fields().removeField(area);
    }
}

TEST_F(WorkshopFrame, AFormattingFormulaOfACrossTabsRowOffersTheNamesOfTheRowsUpToItsOwn)
{
    RDSection& detail = report.detail();
    // Ownership of the cross-tab passes to the report; the test keeps a reference.
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_EQ(crossTab.addRow(report.column(L"Orders.Customer")), Status::ok);
    ASSERT_EQ(crossTab.addRow(report.column(L"Orders.Date")), Status::ok);
    ASSERT_EQ(crossTab.addColumn(report.column(L"Orders.Amount")), Status::ok);
    ASSERT_EQ(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}), Status::ok);
    // Row 0 is the grand total's; the groups follow from the outermost.
    RDGridObjectDefinition& grid = *crossTab.getDefinition();
    // The grand total's row and the two groups added above. The indices used below rely on this
    // count.
    ASSERT_EQ(grid.getRowCount(), 3u);
    // Each alias is a distinct name, so the list of names shows exactly which rows and columns
    // were offered.
    grid.getRow(1)->setAlias(L"Customer");
    grid.getRow(2)->setAlias(L"Day");
    grid.getColumn(1)->setAlias(L"Size");
    // The formatted object is the label of row 1, between the grand total's row and the Day row.
    // That position lets the test tell rows up to its own from the rows after it.
    RDReportObject* label = grid.getRow(1)->getLabel();
    ASSERT_NE(label, nullptr);
    RDFormulaFieldDefinition& colour = createFormattingFormula(report.fields(), {}, FormulaResultKind::foregroundColour,
                                                               FormatPropertyId::fontColor, label);
    // Ties the formula to the label's font colour. The formula itself was created with the same
    // label and property.
    label->setConditionFormula(&colour, FormatPropertyId::fontColor);
    std::vector<std::wstring> names;
    bool offersTheFunction = false;
    driver.thenWhen(editorShown, [&](HWND frame) {
        VLazyTreeCtrl* functions = WorkshopDriver::editor()->treeControl(EditorTree::functions);
        offersTheFunction = functions->findItem(L"GridRowColumnValue (row or column name)", false, true) != nullptr;
        // If the folder is missing, names stays empty and the comparison after the run reports it.
        if (HTREEITEM folder = functions->findItem(L"Row or Column Names", false, true))
            for (HTREEITEM name = functions->getChildItem(folder); name; name = functions->getNextSiblingItem(name))
                names.push_back(functions->getItemText(name));
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&colour);
    EXPECT_TRUE(offersTheFunction);
    // Row 0 has no alias set by the test, so its name is read from the grid. Day is left out
    // because row 2 comes after the formatted row, and Size because it is a column's name.
    EXPECT_EQ(names, (std::vector<std::wstring>{grid.getRow(0)->getAlias(), L"Customer"}))
        << "the rows up to the formatted one, and none of the columns";
}

TEST_F(WorkshopFrame, AnEditThatCannotBeRecordedIsNotSavedAndTheEditorKeepsItsText)
{
    // The function leaves the report while it is shown, so that the edit's command finds nothing to change.
    RDCustomFunctionFieldDefinition& area = report.fields().addCustomFunction(L"Area");
    area.setText(L"Function (NumberVar x) x", FormulaSyntax::zentyrScript);
    // Holds the function once it has been taken out of the report, so that the reference area and
    // the open editor still have a live object.
    std::unique_ptr<RDFieldDefinition> taken;
    bool stillOpen = false, modified = false;
    std::wstring kept;
    std::size_t shownBefore = 0;
    driver.thenWhen(editorShown, [&](HWND frame) {
        // Taken out after the editor has opened on it and before the save, so that the failure
        // comes from recording the edit and not from opening the function.
        taken = report.fields().takeField(area);
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" + 1");
        WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
    });
    // Runs after Save and Close has been handled. The save failed, so the frame, the text and the
    // modified state should all be as they were before it.
    driver.then([&](HWND frame) {
        stillOpen = IsWindowVisible(frame) != FALSE;
        kept = WorkshopDriver::editorText();
        modified = WorkshopDriver::editor() && WorkshopDriver::editor()->isModified();
        // Counted before the close below, whose save question would add a message of its own.
        shownBefore = user.messages.size();
        // Answers the save question that the still modified editor brings up at closing.
        user.willPress(IDNO);
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&area);
    EXPECT_TRUE(stillOpen) << "Save and Close closed the workshop on a failed save";
    EXPECT_EQ(kept, L"Function (NumberVar x) x + 1");
    EXPECT_TRUE(modified);
    // The failure is told once, and the message is checked to be the first.
    ASSERT_EQ(shownBefore, 1u);
    EXPECT_EQ(user.messages[0].text, L"Not supported.");
    // The object kept in taken is unchanged too: a refused command must not leave its text half
    // applied.
    EXPECT_EQ(area.getText(), L"Function (NumberVar x) x");
    EXPECT_FALSE(report.document->history().canUndo());
}

// The same failure as for the custom function, met by an SQL expression, whose text is set and
// read through calls of its own.
TEST_F(WorkshopFrame, AnSqlExpressionEditThatCannotBeRecordedIsNotSaved)
{
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, area NUMERIC); INSERT INTO shops VALUES (1, 10);"};
    test::addSqliteTable(report.definition(), data, L"shops");
    RDSQLExpressionFieldDefinition& doubled = report.fields().addSQLExpressionField(L"Doubled");
    // The returned status is dropped on purpose; the text is checked at the end of the test.
    static_cast<void>(doubled.setExpressionText(L"id"));
    // Keeps the expression alive after takeField(), since the editor and the last check still use
    // it.
    std::unique_ptr<RDFieldDefinition> taken;
    bool stillOpen = false, modified = false;
    std::size_t shownBefore = 0;
    driver.thenWhen(editorShown, [&](HWND frame) {
        // From here on the report no longer holds the expression, so the edit's command has
        // nothing to change.
        taken = report.fields().takeField(doubled);
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" * 2");
        WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
    });
    driver.then([&](HWND frame) {
        stillOpen = IsWindowVisible(frame) != FALSE;
        modified = WorkshopDriver::editor() && WorkshopDriver::editor()->isModified();
        shownBefore = user.messages.size();
        user.willPress(IDNO);
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&doubled);
    EXPECT_TRUE(stillOpen) << "Save and Close closed the workshop on a failed save";
    EXPECT_TRUE(modified);
    ASSERT_EQ(shownBefore, 1u);
    EXPECT_EQ(user.messages[0].text, L"Not supported.");
    // The text given before the workshop opened, without the " * 2" that could not be saved.
    EXPECT_EQ(doubled.getExpressionText(), L"id");
}

// A hook procedure gets no context argument, so the handle it passes on is kept at namespace
// scope.
HHOOK refusing = nullptr;

// Makes one window fail to be created. For HCBT_CREATEWND a nonzero result tells the system to
// refuse the window, and the call that was making it gets null. The driver's own hook is installed
// later and so is called first, but it passes the message on and returns this result.
LRESULT CALLBACK refuseSaveToolbar(int code, WPARAM handle, LPARAM made)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(made)->lpcs;
        // For a child window hMenu carries the control id, not a menu, which is why the style is
        // tested first.
        if ((create.style & WS_CHILD) && create.hMenu == reinterpret_cast<HMENU>(workshopSaveToolbarId))
            return 1;
    }
    return CallNextHookEx(refusing, code, handle, made);
}

TEST_F(WorkshopFrame, TheSaveAndGeneralToolbarsAreDockedOnlyWhenBothAreMade)
{
    // The Save toolbar's window is refused, as a system out of resources refuses it.
    refusing = SetWindowsHookExW(WH_CBT, &refuseSaveToolbar, nullptr, GetCurrentThreadId());
    // Without the hook the Save toolbar would be made and the test would check nothing.
    ASSERT_NE(refusing, nullptr);
    // Both start empty. GetWindowRect fails on a null window and leaves its rectangle alone, so a
    // toolbar that is not there reads as an empty one.
    RECT general{}, tree{};
    bool saveMade = true;
    driver.thenWhen(editorShown, [&](HWND frame) {
        // The id plus 100 is looked up among the frame's own children, while the hook refuses the
        // window that has the plain toolbar id.
        saveMade = GetDlgItem(frame, workshopSaveToolbarId + 100) != nullptr;
        GetWindowRect(GetDlgItem(frame, workshopGeneralToolbarId + 100), &general);
        GetWindowRect(GetDlgItem(frame, workshopTreeToolbarId + 100), &tree);
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&tax);
    // Removed before the checks, so that windows made later on this thread get their Save toolbar
    // again.
    UnhookWindowsHookEx(refusing);
    EXPECT_FALSE(saveMade);
    EXPECT_TRUE(IsRectEmpty(&general)) << "the General toolbar was docked without the Save toolbar";
    // Shows that the lookup by id plus 100 finds a docked toolbar, so the empty General rectangle
    // means something.
    EXPECT_FALSE(IsRectEmpty(&tree)) << "the other toolbars are docked as ever";
}

TEST_F(WorkshopFrame, ARepositorysFunctionOpensReadOnlyAndOneThatCannotBeReadSaysSo)
{
    // Declared first and so destroyed last, after everything below that uses the repository file
    // in it.
    test::TempFolder folder;
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"functions.repository")));
    std::wstring key;
    {
        // The store lets its hold of the session go before the test does.
        RDCustomFunctionRepository store;
        key = store.getDefaultRepositoryKey();
        RDCustomFunctionFieldDefinition& age = report.fields().addCustomFunction(L"Age");
        age.setText(L"Function (NumberVar years) years * 12", FormulaSyntax::zentyrScript);
        ASSERT_EQ(store.addCustomFunction(key, age), Status::ok);
        // With the report's own function gone, what the workshop shows under this name can come
        // from the repository alone.
        report.fields().removeField(age);
    }
    // The repository as the user opened it: one function it holds, and one that it has lost since.
    const auto select = [key](std::wstring_view name) {
        // Walks down from the repository category to the folder of this key and then to the
        // function. A level that is not found makes the item null, so one check covers all three.
        VLazyTreeCtrl& tree = currentWorkshopFrame()->tree();
        HTREEITEM root =
            currentWorkshopFrame()->treeModel().findRootOfCategory(tree, WorkshopCategory::repositoryCustomFunctions);
        HTREEITEM repository = root ? tree.findChildByText(key, root, false) : nullptr;
        HTREEITEM item = repository ? tree.findChildByText(std::wstring(name), repository, false) : nullptr;
        ASSERT_NE(item, nullptr) << std::string(name.begin(), name.end());
        tree.selectItem(item, true);
    };
    // What the pane showed after a selection, copied out because the frame is gone by the time the
    // checks run.
    struct Shown
    {
        bool editor = false, readOnly = false;
        std::wstring text;
        std::size_t messages = 0;
    };
    Shown age, gone;
    // The number of messages is a running total: 0 after Age and 1 after Gone mean that the second
    // selection caused the message.
    const auto shown = [&](Shown& into) {
        VWorkshopEditorPane& pane = currentWorkshopFrame()->pane();
        into = {pane.showsEditor(), pane.isReadOnly(), WorkshopDriver::editorText(), user.messages.size()};
    };
    driver.thenWhen(editorShown, [&](HWND) {
        VCustomFunctionFolders& folders = *currentWorkshopFrame()->treeModel().customFunctions().folders();
        // The cache entry lists Gone although nothing of that name was added to the repository.
        // The tree therefore offers an item whose reading must fail.
        folders.cache().push_back({key, {{L"Age"}, {L"Gone"}}});
        // The tree has to be rebuilt from the changed cache before select() can find the two
        // items.
        folders.rebuildRepositoryFolder(key);
        select(L"Age");
    });
    // The state is read one step after the selection, once what the selection posted has been
    // dispatched.
    driver.then([&](HWND) {
        shown(age);
        select(L"Gone");
    });
    driver.then([&](HWND frame) {
        shown(gone);
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&tax);
    // The repository session is let go while the temporary folder that holds its file still
    // exists.
    releaseRepositorySession();
    writeUserProfileString(repositorySection, repositoryFileEntry, L"");
    EXPECT_TRUE(age.editor);
    EXPECT_TRUE(age.readOnly) << "a repository's function changes only in the repository";
    EXPECT_EQ(age.text, L"Function (NumberVar years) years * 12");
    EXPECT_EQ(age.messages, 0u);
    // The editor that showed Age must not stay behind under the selection of Gone.
    EXPECT_FALSE(gone.editor);
    ASSERT_EQ(gone.messages, 1u);
    EXPECT_EQ(user.messages[0].text,
              L"An error occured trying to read the selected custom function from the repository.");
    // Opening a repository's function for reading must not add it to the report's fields.
    EXPECT_EQ(report.fields().findCustomFunction(L"Age"), nullptr) << "the function read stays out of the report";
}

} // namespace
} // namespace zentyr::ui
