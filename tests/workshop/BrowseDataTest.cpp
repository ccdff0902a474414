// Browse Data in the editors: a value of the field selected in the field tree, chosen in the Browse Data dialog, goes
// into the text as a literal of the editor's language, a quote inside it doubled.

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/controls/tree/VLazyTreeCtrl.h"
#include "ui/controls/values/BrowseDataIds.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::WorkshopDriver;

TEST(BrowseDataInTheEditors, AChosenValueIsWrittenAsALiteralOfTheEditorsLanguage)
{
    ScriptedUser user;
    test::TestReport report;
    test::SqliteFixture data{"CREATE TABLE people(name VARCHAR(20)); INSERT INTO people VALUES ('O''Brien');"};
    test::addSqliteTable(report.definition(), data, L"people");
    RDFormulaFieldDefinition& formula = report.fields().addFormulaField(L"Who");
    RDSQLExpressionFieldDefinition& expression = report.fields().addSQLExpressionField(L"Whom");
    struct Case
    {
        RDFieldDefinition& object;
        std::wstring expected;
    };
    const Case cases[] = {{formula, L"\"O'Brien\""}, {expression, L"'O''Brien'"}};
    for (const Case& each : cases) {
        DialogDriver browsing;
        browsing.then([](HWND dialog) {
            SendDlgItemMessageW(dialog, browseDataList, LB_SETCURSEL, 0, 0);
            DialogDriver::click(dialog, IDOK);
        });
        std::wstring text;
        WorkshopDriver workshop;
        workshop.thenWhen(WorkshopDriver::textEditorShown, [&](HWND frame) {
            VLazyTreeCtrl* fields = WorkshopDriver::editor()->treeControl(EditorTree::fields);
            fields->selectItem(fields->findItem(L"name", false, true), true);
            browsing.startOnNextDialog();
            WorkshopDriver::command(frame, editorBrowseDataCommand);
        });
        // The workshop's steps go on while the Browse Data dialog runs: the next waits until it is closed.
        workshop.thenWhen([&](HWND) { return browsing.stepsRun() == 1 && !FindWindowW(L"#32770", nullptr); },
                          [&](HWND frame) {
                              text = WorkshopDriver::editorText();
                              user.willPress(IDNO);
                              PostMessageW(frame, WM_CLOSE, 0, 0);
                          });
        workshop.startOnNextWorkshop();
        VFormulaEditorRequest request(&each.object, &report.fields(), nullptr);
        editFormulaInWorkshop(request);
        EXPECT_EQ(text, each.expected);
        EXPECT_EQ(browsing.stepsRun(), 1u);
    }
}

} // namespace
} // namespace zentyr::ui
