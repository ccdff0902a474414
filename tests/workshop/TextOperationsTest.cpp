// What the editors do to the text besides typing: Comment/Uncomment over the lines of the selection in each syntax,
// and a long string constant written as pieces joined by the concatenation operator.

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/workshop/FormulaWorkshop.h"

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

} // namespace
} // namespace zentyr::ui
