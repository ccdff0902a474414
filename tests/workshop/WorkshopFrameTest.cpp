// The formula workshop opened on one formula, driven by its commands and keys: the caption of the editor shown, Check
// with the compiler's message placed where the error is, Save and close as one "Edit Formula" command that undoes, the
// save question when the workshop closes with changes, and single-formula mode, where the caller records the change.

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VFormulaEditorFrame.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::WorkshopDriver;

struct WorkshopFrame : testing::Test
{
    /// Opens the workshop on the formula and runs the steps; returns once it closed.
    void run(RDFieldDefinition* formula, bool single = false)
    {
        driver.startOnNextWorkshop();
        VFormulaEditorRequest request(formula, &report.fields(), nullptr, single);
        EXPECT_TRUE(editFormulaInWorkshop(request));
        EXPECT_EQ(currentWorkshopFrame(), nullptr);
    }
    static bool editorShown(HWND) { return WorkshopDriver::editor() != nullptr; }

    ScriptedUser user;
    WorkshopDriver driver;
    test::TestReport report;
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
};

TEST_F(WorkshopFrame, CheckPlacesTheErrorWhereItIsAndSaveAndCloseIsOneEditFormulaThatUndoes)
{
    std::wstring caption, textAtOpen;
    std::int32_t errorStart = -1, errorEnd = -1;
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
        WorkshopDriver::type(L"n");
        WorkshopDriver::command(frame, editorCheckCommand);
    });
    driver.then([](HWND frame) { WorkshopDriver::command(frame, workshopSaveAndCloseCommand); });
    run(&tax);

    EXPECT_EQ(caption, L"Formula Workshop - Formula Editor - Tax");
    EXPECT_EQ(textAtOpen, L"{Orders.Amount} * 0.2");
    const std::wstring typed = L"{Orders.Amount} * 0.2 + {Orders.Amout}";
    EXPECT_EQ(errorStart, static_cast<std::int32_t>(typed.find(L"{Orders.Amout}")));
    EXPECT_EQ(errorEnd, static_cast<std::int32_t>(typed.size()));
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_NE(user.messages[0].text.find(L"field name is not known"), std::wstring::npos) << user.messages[0].text;
    EXPECT_EQ(user.messages[1].text, L"No errors found.");
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2 + {Orders.Amount}");
    EXPECT_EQ(report.document->history().getUndoName(), L"Edit Formula");

    ASSERT_EQ(report.document->undo(), Status::ok);
    EXPECT_EQ(report.fields().findFormulaField(L"Tax")->getText(), L"{Orders.Amount} * 0.2");
}

TEST_F(WorkshopFrame, ClosingWithChangesAsksToSaveAndNoKeepsTheFormulaAsItWas)
{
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
    EXPECT_FALSE(report.document->history().canUndo());
}

TEST_F(WorkshopFrame, CancelToTheSaveQuestionKeepsTheWorkshopOpen)
{
    user.willPress(IDCANCEL);
    user.willPress(IDYES);
    bool stillOpen = false;
    driver.thenWhen(editorShown, [](HWND frame) {
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" * 2");
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    driver.then([&](HWND frame) {
        stillOpen = IsWindowVisible(frame) && WorkshopDriver::editorText() == L"{Orders.Amount} * 0.2 * 2";
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&tax);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2 * 2");
}

TEST_F(WorkshopFrame, SavingAnErrorAsksAndNoKeepsTheEditorOpenAndModified)
{
    user.willPress(IDNO);
    bool modified = false;
    driver.thenWhen(editorShown, [](HWND frame) {
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" +");
        WorkshopDriver::command(frame, workshopSaveCommand);
    });
    driver.then([&](HWND frame) {
        modified = WorkshopDriver::editor()->isModified();
        user.willPress(IDNO);
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    run(&tax);
    ASSERT_GE(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, L"There is an error in this formula. Do you want to save it anyway?");
    EXPECT_TRUE(modified);
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2");
}

TEST_F(WorkshopFrame, InSingleFormulaModeTheFormulaChangesWithoutACommand)
{
    driver.thenWhen(editorShown, [](HWND frame) {
        WorkshopDriver::caretToEnd();
        WorkshopDriver::type(L" * 2");
        WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
    });
    run(&tax, true);
    EXPECT_EQ(tax.getText(), L"{Orders.Amount} * 0.2 * 2");
    EXPECT_FALSE(report.document->history().canUndo());
}

TEST_F(WorkshopFrame, ANewBasicFormulaOpensWithItsTemplateAndTheUntouchedTemplateChecksAsEmpty)
{
    RDFormulaFieldDefinition& fresh = report.fields().addFormulaField(L"Fresh");
    fresh.setText({}, FormulaSyntax::dedudOvovoz);
    std::wstring text;
    std::int32_t caretStart = -1, caretEnd = -1;
    bool modified = true;
    driver.thenWhen(editorShown, [&](HWND frame) {
        text = WorkshopDriver::editorText();
        WorkshopDriver::editor()->editor().getSelection(caretStart, caretEnd);
        modified = WorkshopDriver::editor()->isModified();
        WorkshopDriver::command(frame, editorCheckCommand);
    });
    driver.then([](HWND frame) { PostMessageW(frame, WM_CLOSE, 0, 0); });
    run(&fresh);
    EXPECT_EQ(text, L"formula = ");
    EXPECT_EQ(caretStart, 10);
    EXPECT_EQ(caretEnd, 10);
    EXPECT_FALSE(modified);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"No errors found.");
}

} // namespace
} // namespace zentyr::ui
