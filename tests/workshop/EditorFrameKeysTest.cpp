// What the editors do with the workshop's keys and its syntax box: a new formula's template follows a change of
// syntax until the user typed, Ctrl+Tab passes over a hidden tree, Delete stays with the text, and F1 asks the
// application's help for the topic of the function at the caret.

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::WorkshopDriver;

/// Chooses an entry of the workshop's syntax box as the user does: the selection, then its end with OK.
void chooseSyntax(HWND frame, int entry)
{
    HWND combo = currentWorkshopFrame()->syntaxCombo();
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    PostMessageW(frame, WM_COMMAND, MAKEWPARAM(workshopSyntaxCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

struct EditorFrameKeys : testing::Test
{
    std::wstring textAfter(std::vector<DialogDriver::Step> steps)
    {
        return test::editorTextAfter(formula, report.fields(), user, std::move(steps));
    }

    ScriptedUser user;
    test::TestReport report;
    RDFormulaFieldDefinition& formula = report.fields().addFormulaField(L"Fresh");
};

TEST_F(EditorFrameKeys, TheTemplateFollowsTheSyntaxUntilTheUserTyped)
{
    EXPECT_EQ(textAfter({[](HWND frame) { chooseSyntax(frame, 1); }}), L"formula = ");
    EXPECT_EQ(textAfter({[](HWND frame) { chooseSyntax(frame, 1); }, [](HWND frame) { chooseSyntax(frame, 0); }}), L"");
    EXPECT_EQ(textAfter({[](HWND) { WorkshopDriver::type(L"1"); }, [](HWND frame) { chooseSyntax(frame, 1); }}), L"1");
}

TEST_F(EditorFrameKeys, CtrlTabPassesOverAHiddenTreeAndComesBackToTheText)
{
    std::vector<HWND> focused;
    HWND fields = nullptr, operators = nullptr, editor = nullptr;
    const auto cycle = [](HWND frame) { WorkshopDriver::command(frame, editorNextPaneCommand); };
    textAfter({
        [&](HWND frame) {
            VEditorFrame& shown = *WorkshopDriver::editor();
            fields = shown.treeControl(EditorTree::fields)->handle();
            operators = shown.treeControl(EditorTree::operators)->handle();
            editor = shown.editor().handle();
            WorkshopDriver::command(frame, editorFunctionTreeCommand);
            SetFocus(fields);
        },
        cycle,
        [&](HWND frame) {
            focused.push_back(GetFocus());
            cycle(frame);
        },
        [&](HWND frame) {
            focused.push_back(GetFocus());
            cycle(frame);
        },
        [&](HWND) { focused.push_back(GetFocus()); },
    });
    ASSERT_EQ(focused.size(), 3u);
    EXPECT_EQ(focused[0], operators) << "the function tree was hidden";
    EXPECT_EQ(focused[1], editor);
    EXPECT_EQ(focused[2], fields);
}

TEST_F(EditorFrameKeys, DeleteInTheEditorDeletesText)
{
    formula.setText(L"12", FormulaSyntax::zentyrScript);
    const std::wstring text = textAfter({[](HWND) {
        WorkshopDriver::editor()->editor().setSelection(0, 0);
        SetFocus(WorkshopDriver::editorWindow());
        DialogDriver::keyIn(WorkshopDriver::editorWindow(), VK_DELETE);
    }});
    EXPECT_EQ(text, L"2");
    EXPECT_NE(report.fields().findFormulaField(L"Fresh"), nullptr) << "no formula of the tree was deleted";
}

} // namespace
} // namespace zentyr::ui

namespace zentyr::ui {
namespace {

// F1 on a function's name asks for its topic (functions' topics follow those of the dialogs' at 0xF800, "Abs" being
// the first), on a word that names none for the formula editor's own, and on a function chosen in its tree for that
// function's.
TEST_F(EditorFrameKeys, FOneAsksTheApplicationsHelpForTheTopicOfTheFunctionAtTheCaret)
{
    constexpr std::uint32_t absTopic = 0xF800 + 1;
    constexpr std::uint32_t formulaEditorTopic = 0x20000 + 16404;
    formula.setText(L"Abs (-2) + total", FormulaSyntax::zentyrScript);
    const auto pressF1 = [](HWND) {
        HWND editor = WorkshopDriver::editorWindow();
        PostMessageW(editor, WM_KEYDOWN, VK_F1, 1);
        PostMessageW(editor, WM_KEYUP, VK_F1, 0xC0000001);
    };
    const auto caretAt = [](std::int32_t offset) {
        return [offset](HWND) {
            SetFocus(WorkshopDriver::editorWindow());
            WorkshopDriver::editor()->editor().setSelection(offset, offset);
        };
    };
    textAfter({caretAt(1), pressF1, caretAt(13), pressF1,
               [](HWND) {
                   VLazyTreeCtrl& functions = *WorkshopDriver::editor()->treeControl(EditorTree::functions);
                   SetFocus(functions.handle());
                   // The first leaf of the first category: "Abs (x)".
                   HTREEITEM category = TreeView_GetRoot(functions.handle());
                   category = TreeView_GetChild(functions.handle(), category);
                   TreeView_Expand(functions.handle(), category, TVE_EXPAND);
                   TreeView_SelectItem(functions.handle(), TreeView_GetChild(functions.handle(), category));
               },
               [](HWND frame) { WorkshopDriver::command(frame, workshopHelpCommand); }});
    EXPECT_EQ(user.helpTopics, (std::vector<std::uint32_t>{absTopic, formulaEditorTopic, absTopic}));
}

} // namespace
} // namespace zentyr::ui
