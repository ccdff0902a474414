// What the editors do to the text besides typing: Comment/Uncomment over the lines of the selection in each syntax,
// a long string constant written as pieces joined by the concatenation operator, and a function dragged from its tree
// into the text.

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <commctrl.h>

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::WorkshopDriver;

struct TextOperations : testing::Test
{
    std::wstring textAfter(RDFormulaFieldDefinition& formula, DialogDriver::Step step)
    {
        return test::editorTextAfter(formula, report.fields(), user, {std::move(step)});
    }

    ScriptedUser user;
    test::TestReport report;
};

TEST_F(TextOperations, CommentMarksEveryLineOfTheSelectionAndASecondTimeTakesTheMarksAway)
{
    struct Case
    {
        FormulaSyntax syntax;
        std::wstring text;
        std::int32_t selectFrom, selectTo;
        int times;
        std::wstring expected;
    };
    const Case cases[] = {
        {FormulaSyntax::zentyrScript, L"1 +\r\n2 +\r\n3", 1, 6, 1, L"//1 +\r\n//2 +\r\n3"},
        {FormulaSyntax::zentyrScript, L"1 +\r\n2 +\r\n3", 1, 6, 2, L"1 +\r\n2 +\r\n3"},
        // A line commented already gets a second marker when the others are not commented.
        {FormulaSyntax::zentyrScript, L"//1 +\r\n2", 0, 8, 1, L"////1 +\r\n//2"},
        {FormulaSyntax::dedudOvovoz, L"formula = 1\r\n' two", 0, 16, 1, L"'formula = 1\r\n'' two"},
        {FormulaSyntax::dedudOvovoz, L"'formula = 1\r\n'' two", 0, 16, 1, L"formula = 1\r\n' two"},
    };
    for (const Case& each : cases) {
        RDFormulaFieldDefinition& formula = report.fields().addFormulaField(L"Lines");
        formula.setText(each.text, each.syntax);
        const std::wstring text = textAfter(formula, [&](HWND frame) {
            WorkshopDriver::editor()->editor().setSelection(each.selectFrom, each.selectTo);
            for (int time = 0; time < each.times; ++time)
                WorkshopDriver::command(frame, editorCommentCommand);
        });
        EXPECT_EQ(text, each.expected) << testing::PrintToString(each.text) << " " << each.times;
    }
}

TEST_F(TextOperations, ALongStringConstantIsWrittenAsPiecesOfThreeHundred)
{
    RDFormulaFieldDefinition& formula = report.fields().addFormulaField(L"Long");
    const std::wstring literal = L"\"" + std::wstring(648, L'x') + L"\"";
    const std::wstring text = textAfter(formula, [&](HWND) { WorkshopDriver::editor()->insertText(literal, true); });
    const std::wstring x300(300, L'x');
    EXPECT_EQ(text, L"\"" + std::wstring(299, L'x') + L"\" + \r\n\"" + x300 + L"\" + \r\n\"" + std::wstring(49, L'x') +
                        L"\"");
}

// In the Basic syntax each piece's line ends with " _", which carries the statement on to the next line.
TEST_F(TextOperations, ALongStringConstantInTheBasicSyntaxContinuesItsLines)
{
    RDFormulaFieldDefinition& formula = report.fields().addFormulaField(L"Basic");
    formula.setText(L"formula = ", FormulaSyntax::dedudOvovoz);
    const std::wstring literal = L"\"" + std::wstring(698, L'x') + L"\"";
    const std::wstring text = textAfter(formula, [&](HWND) {
        WorkshopDriver::caretToEnd();
        WorkshopDriver::editor()->insertText(literal, false);
    });
    const std::wstring x300(300, L'x');
    EXPECT_EQ(text, L"formula = \"" + std::wstring(299, L'x') + L"\" +  _\r\n\"" + x300 + L"\" +  _\r\n\"" +
                        std::wstring(99, L'x') + L"\"");
}

// A double quote of the string's own, written doubled, is never cut in two where a piece ends: the piece takes both.
TEST_F(TextOperations, ALongStringConstantKeepsEachDoubledQuoteInOnePiece)
{
    RDFormulaFieldDefinition& formula = report.fields().addFormulaField(L"Quoted");
    const std::wstring head = L"\"" + std::wstring(298, L'x') + L"\"\"";
    const std::wstring tail = std::wstring(10, L'y') + L"\"";
    const std::wstring text =
        textAfter(formula, [&](HWND) { WorkshopDriver::editor()->insertText(head + tail, false); });
    EXPECT_EQ(text, head + L"\" + \r\n\"" + tail);
}

// A function dragged from its tree and let go over the end of the text lands there without its "!", and the caret
// goes where the "!" stood: between the parentheses. The mouse is over the text, its button up, so the drag drops at
// once.
TEST_F(TextOperations, AFunctionDraggedFromItsTreeLandsWhereTheMouseIsWithTheCaretBetweenItsParentheses)
{
    RDFormulaFieldDefinition& formula = report.fields().addFormulaField(L"Dragged");
    formula.setText(L"1 + ", FormulaSyntax::zentyrScript);
    std::int32_t caret = -1;
    const std::wstring text = test::editorTextAfter(
        formula, report.fields(), user,
        {[](HWND) {
             HWND editor = WorkshopDriver::editorWindow();
             RECT area{};
             GetClientRect(editor, &area);
             POINT end{area.right - 4, 4};
             ClientToScreen(editor, &end);
             SetCursorPos(end.x, end.y);
             // The first leaf of the first category: "Abs (x)".
             HWND tree = WorkshopDriver::editor()->treeControl(EditorTree::functions)->handle();
             HTREEITEM category = TreeView_GetChild(tree, TreeView_GetRoot(tree));
             TreeView_Expand(tree, category, TVE_EXPAND);
             NMTREEVIEWW notice{};
             notice.hdr = {tree, static_cast<UINT_PTR>(GetDlgCtrlID(tree)), TVN_BEGINDRAGW};
             notice.itemNew.hItem = TreeView_GetChild(tree, category);
             SendMessageW(GetParent(tree), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
         },
         [&](HWND) {
             std::int32_t end = 0;
             WorkshopDriver::editor()->editor().getSelection(caret, end);
         }});
    EXPECT_EQ(text, L"1 + Abs ()");
    EXPECT_EQ(caret, 9);
}

} // namespace
} // namespace zentyr::ui
