// The Running Total Expert, driven by control id through the designer's dialog registry: the name it proposes, the
// types each kind of field offers with their N or P, the fields and conditions it refuses, and a total made in it that
// the report prints as SQL's running sums give it, as one "New Running Total" step.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/commands/CommandHistory.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/workshop/WorkshopDriver.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogsFolder.h"
#include "ui/workshop/WorkshopIds.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::isEnabled;
using test::press;
using test::selectTreeItem;

// Ids run through the regions out of order, so a grouped report has to sort: North has ids 1, 3
// and 8, while West has a single row. No region name holds a space, which the tests rely on when
// they cut "North 12.50" at its first space.
constexpr char salesTable[] = R"(
    CREATE TABLE sales(id INTEGER, region TEXT, amount NUMERIC(10,2), note TEXT);
    INSERT INTO sales VALUES (1, 'North', 12.5, 'a'), (2, 'South', 7.25, 'b'), (3, 'North', 30, 'c'),
                             (4, 'East', 10.75, 'd'), (5, 'South', 1.5, 'e'), (6, 'West', 420, 'f'),
                             (7, 'East', 0.05, 'g'), (8, 'North', 2.2, 'h'))";

/// Whether the control's text is bold: a formula button's, while its formula is set.
bool isBold(HWND dialog, int id)
{
    // Zeroed first, so a control that answers WM_GETFONT with no font leaves the weight at 0 and
    // counts as not bold.
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, id, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfWeight >= FW_BOLD;
}

bool visible(HWND dialog, int id)
{
    // IsWindowVisible also looks at the parent windows, so this is true only while the dialog
    // itself is shown. It has to be asked inside a dialog step.
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

// The position counts from 0 in the list offered for the field now summarized, so a field must be
// summarized first. For the numeric amount, 10 is the correlation, 14 the percentile and 15 the
// Nth largest.
void chooseType(HWND dialog, int position)
{
    SendDlgItemMessageW(dialog, runningTotalType, CB_SETCURSEL, position, 0);
    // CB_SETCURSEL does not notify the parent, so the change is announced by hand. Without it the
    // dialog would not learn of the new type, and its label and second field would stay as they
    // were.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(runningTotalType, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, runningTotalType)));
}

/// Summarizes the field that the tree shows with that text.
void summarize(HWND dialog, const std::wstring& field)
{
    // A missing field is reported without ending the step, so the dialog still reaches the click
    // that closes it.
    EXPECT_TRUE(selectTreeItem(dialog, runningTotalTree, field)) << "no " << testing::PrintToString(field);
    press(dialog, runningTotalSummarizedAdd);
}

struct RunningTotal : testing::Test
{
    RunningTotal()
    {
        installDesignerDialogsFolder(true);
        report->setFieldDatabase(nullptr);
        test::addSqliteTable(report.definition(), data, L"sales");
    }
    ~RunningTotal() override { installDesignerDialogsFolder(false); }

    // Runs the whole dialog: the steps must be queued with the driver beforehand, and their
    // results may be read once this returns. The answer is ok for a cancelled dialog too, so it
    // does not tell whether a total was made.
    Status open()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        // The driver is armed before the dialog opens, since the call below returns only after the
        // dialog has closed.
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::runningTotalExpert, request);
    }

    /// Presses the formula button and writes the text in the workshop that it opens.
    void writeCondition(HWND dialog, int button, const std::wstring& formula)
    {
        // Armed before the press, so that the workshop the button opens finds its steps waiting.
        // The caller must not count on the formula being in place when this method returns: it
        // queues a further step that waits until no workshop frame is left.
        workshop.startOnNextWorkshop();
        workshop.thenWhen([](HWND) { return test::WorkshopDriver::editor() != nullptr; },
                          [formula](HWND frame) {
                              // The formula is captured by value because this step may run after
                              // writeCondition has returned.
                              test::WorkshopDriver::type(formula);
                              test::WorkshopDriver::command(frame, workshopSaveAndCloseCommand);
                          });
        press(dialog, button);
    }

    // Declared before the report, so it is built first and destroyed last: the report's table is
    // added from it.
    const test::SqliteFixture data{salesTable};
    test::TestReport report;
    // Collects the messages that the dialog shows. No test scripts an answer, so its default
    // answer is the one that declines the warning in the last test.
    ScriptedUser user;
    DialogDriver driver;
    test::WorkshopDriver workshop;
};

// Grouped on the region and reset at each region, the total prints each region's running sum of the amounts.
TEST_F(RunningTotal, ATotalMadeInTheExpertPrintsSqlsRunningSumsAndUndoesAsOneStep)
{
    RDDatabaseFieldDefinition& region = report.column(L"sales.region");
    // The group must exist before the dialog opens, as the reset on a group needs one to choose.
    report.addGroup(region);
    std::wstring proposed;
    driver.then([&](HWND dialog) {
        proposed = DialogDriver::text(dialog, runningTotalNameEdit);
        summarize(dialog, L"amount");
        press(dialog, runningTotalResetGroup);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    // Shows that the step really ran, so the checks below do not judge an untouched dialog.
    ASSERT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(proposed, L"RTotal0");
    // The streamed text is evaluated only when the check fails, and then there is a first message
    // to read.
    EXPECT_TRUE(user.messages.empty()) << user.messages.at(0).text;
    RDRunningTotalFieldDefinition* total = report.fields().findRunningTotalField(L"RTotal0");
    ASSERT_TRUE(total);
    EXPECT_EQ(report.document->history().getUndoNames(), std::vector<std::wstring>{L"New Running Total"});

    report.placeField(report.detail(), region, {0, 0, 1440, 220});
    // The total starts at 2000, clear of the region's right edge at 1440, so the two print as
    // separate words.
    report.placeField(report.detail(), *total, {2000, 0, 3440, 220});
    std::vector<std::string> expected;
    for (const std::string& row : data.rows("SELECT region || ' ' || printf('%.2f', sum(amount) OVER "
                                            "(PARTITION BY region ORDER BY id)) FROM sales ORDER BY region, id")) {
        // Each row becomes two printed words. North's amounts 12.5, 30 and 2.2 give "North",
        // "12.50", "North", "42.50", "North", "44.70"; the sum starts again at South with 7.25.
        expected.push_back(row.substr(0, row.find(' ')));
        expected.push_back(row.substr(row.find(' ') + 1));
    }
    EXPECT_EQ(test::printedWords(*report.document), expected);
}

TEST_F(RunningTotal, EachKindOfFieldOffersItsTypesWithTheirNOrP)
{
    RDRunningTotalFieldDefinition* first = nullptr;
    ASSERT_OK(report.fields().addRunningTotalField(L"RTotal0", {}, nullptr, nullptr, first));
    // Differs from the expected proposal only in case. RTotal0 is taken, yet RTotal1 is still
    // proposed because names are compared with their case; a comparison without case would move on
    // to RTotal2.
    RDRunningTotalFieldDefinition* lower = nullptr;
    ASSERT_OK(report.fields().addRunningTotalField(L"rtotal1", {}, nullptr, nullptr, lower));
    std::wstring proposed, percentileLabel, percentileValue, largestLabel, largestValue, refusal;
    std::vector<std::wstring> stringTypes, memoTypes;
    // Both start as the opposite of what is expected, so a step that never ran fails the checks.
    bool secondVisible = true, okWithoutSecond = true;
    driver.then([&](HWND dialog) {
        proposed = DialogDriver::text(dialog, runningTotalNameEdit);
        summarize(dialog, L"note");
        stringTypes = DialogDriver::entries(dialog, runningTotalType);
        summarize(dialog, L"amount");
        // Read before the correlation is chosen, while the type needs no second field.
        secondVisible = visible(dialog, runningTotalSecondField);
        chooseType(dialog, 14);
        percentileLabel = DialogDriver::text(dialog, runningTotalParameterLabel);
        percentileValue = DialogDriver::text(dialog, runningTotalParameter);
        chooseType(dialog, 15);
        largestLabel = DialogDriver::text(dialog, runningTotalParameterLabel);
        largestValue = DialogDriver::text(dialog, runningTotalParameter);
        chooseType(dialog, 10);
        okWithoutSecond = isEnabled(dialog, IDOK);
        selectTreeItem(dialog, runningTotalTree, L"note");
        // The note is text, which a correlation cannot take: this press raises the one message
        // that the test expects.
        press(dialog, runningTotalSecondAdd);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_EQ(proposed, L"RTotal1");
    EXPECT_EQ(stringTypes, (std::vector<std::wstring>{L"maximum", L"minimum", L"count", L"distinct count",
                                                      L"Nth largest", L"Nth smallest", L"mode", L"Nth most frequent"}));
    EXPECT_FALSE(secondVisible);
    EXPECT_EQ(percentileLabel, L"P is:");
    EXPECT_EQ(percentileValue, L"50");
    EXPECT_EQ(largestLabel, L"N is:");
    EXPECT_EQ(largestValue, L"1");
    EXPECT_FALSE(okWithoutSecond) << "a correlation needs its second field";
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Invalid field selection");
    // The two totals added directly to the field manager leave no undo step, so this shows that
    // the cancelled dialog left none either.
    EXPECT_FALSE(report.document->history().canUndo());
}

TEST_F(RunningTotal, OkWaitsForAGroupAndRefusesAPercentileAboveAHundred)
{
    bool okOnGroupWithoutGroups = true;
    std::vector<int> focused;
    driver.then([&](HWND dialog) {
        summarize(dialog, L"amount");
        // The report has no group here, so this condition cannot be met and OK must be disabled.
        press(dialog, runningTotalEvaluateGroup);
        okOnGroupWithoutGroups = isEnabled(dialog, IDOK);
        // Back to every row, so that only the percentile's parameter can hold up OK.
        press(dialog, runningTotalEvaluateEach);
        chooseType(dialog, 14);
        // The first integer above the accepted range of 0 to 100.
        DialogDriver::setText(dialog, runningTotalParameter, L"101");
        DialogDriver::click(dialog, IDOK);
    });
    // Runs on the same dialog, which the refused OK left open. The focus is read first, before
    // anything here can move it.
    driver.then([&](HWND dialog) {
        focused.push_back(GetDlgCtrlID(GetFocus()));
        DialogDriver::setText(dialog, runningTotalParameter, L"90");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_FALSE(okOnGroupWithoutGroups);
    // Exactly one message: 101 was refused and 90 was taken without a word.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Please enter an integer between 0 and 100.");
    EXPECT_EQ(focused.at(0), runningTotalParameter);
    RDRunningTotalFieldDefinition* total = report.fields().findRunningTotalField(L"RTotal0");
    ASSERT_TRUE(total);
    EXPECT_EQ(total->getOperation(), SummaryOperation::percentile);
    EXPECT_EQ(total->getOperationParameter(), 90);
}

// The read-only boxes show on the window's colour what may be chosen for them: a condition's field box only while its
// condition is on a change of field, greyed on the menu's colour otherwise.
TEST_F(RunningTotal, TheFieldBoxesLookChoosableOnlyWhileTheyCanBeChosen)
{
    struct Colours
    {
        HBRUSH brush;
        COLORREF text;
    };
    const auto coloursOf = [](HWND dialog, int box) {
        HDC dc = GetDC(dialog);
        // A marker colour, so a dialog that leaves the text colour alone is told from one that
        // sets it.
        SetTextColor(dc, RGB(1, 2, 3));
        // Sends what a read-only box sends its parent before painting, so the dialog's answer is
        // seen without reading pixels.
        const auto brush =
            reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(GetDlgItem(dialog, box))));
        // The text colour lives in the device context, so it is read before the context is
        // released.
        const Colours colours{brush, GetTextColor(dc)};
        ReleaseDC(dialog, dc);
        return colours;
    };
    std::vector<Colours> seen;
    driver.then([&](HWND dialog) {
        seen.push_back(coloursOf(dialog, runningTotalSummarized));
        seen.push_back(coloursOf(dialog, runningTotalEvaluateFieldBox));
        seen.push_back(coloursOf(dialog, runningTotalResetFieldBox));
        press(dialog, runningTotalEvaluateField);
        // The same box as the second entry, now that its condition is on a change of field.
        seen.push_back(coloursOf(dialog, runningTotalEvaluateFieldBox));
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_EQ(open(), Status::ok);
    ASSERT_EQ(seen.size(), 4u);
    // Brush handles can be compared directly because GetSysColorBrush returns the system's own
    // cached brush for a colour.
    EXPECT_EQ(seen[0].brush, GetSysColorBrush(COLOR_WINDOW));
    for (const std::size_t unused : {1u, 2u}) {
        EXPECT_EQ(seen[unused].brush, GetSysColorBrush(COLOR_MENU)) << unused;
        EXPECT_EQ(seen[unused].text, GetSysColor(COLOR_BTNSHADOW)) << unused;
    }
    EXPECT_EQ(seen[3].brush, GetSysColorBrush(COLOR_WINDOW));
}

// Evaluated on a formula written in the workshop, the total adds only the rows that the formula accepts.
TEST_F(RunningTotal, AnEvaluateFormulaWrittenInTheWorkshopDecidesWhichRowsTheTotalAdds)
{
    RDDatabaseFieldDefinition& region = report.column(L"sales.region");
    bool okBeforeFormula = true, boldBeforeFormula = true, boldWithFormula = false;
    int focused = 0;
    driver.then([&](HWND dialog) {
        summarize(dialog, L"amount");
        press(dialog, runningTotalEvaluateFormula);
        okBeforeFormula = isEnabled(dialog, IDOK);
        boldBeforeFormula = isBold(dialog, runningTotalEvaluateFormulaButton);
        writeCondition(dialog, runningTotalEvaluateFormulaButton, L"{sales.region} = \"North\"");
    });
    // The workshop is still open when the first step ends, so this one waits until its frame is
    // gone; only then are the focus and the bold text settled.
    driver.thenWhen([](HWND) { return currentWorkshopFrame() == nullptr; },
                    [&](HWND dialog) {
                        focused = GetDlgCtrlID(GetFocus());
                        boldWithFormula = isBold(dialog, runningTotalEvaluateFormulaButton);
                        DialogDriver::click(dialog, IDOK);
                    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_FALSE(okBeforeFormula) << "a formula condition needs its formula";
    EXPECT_FALSE(boldBeforeFormula);
    EXPECT_TRUE(boldWithFormula) << "the button shows that its condition has a formula";
    // The focus returns to the condition's choice, not to the button that opened the workshop.
    EXPECT_EQ(focused, runningTotalEvaluateFormula);
    EXPECT_TRUE(user.messages.empty()) << user.messages.at(0).text;
    RDRunningTotalFieldDefinition* total = report.fields().findRunningTotalField(L"RTotal0");
    ASSERT_TRUE(total);

    report.placeField(report.detail(), region, {0, 0, 1440, 220});
    report.placeField(report.detail(), *total, {2000, 0, 3440, 220});
    std::vector<std::string> expected;
    // The report has no group, so the rows print by id, and a row that the formula rejects repeats
    // the sum so far: North 12.50, South 12.50, North 42.50, four more rows at 42.50, then North
    // 44.70.
    for (const std::string& row :
         data.rows("SELECT region || ' ' || printf('%.2f', sum(CASE WHEN region = 'North' THEN amount ELSE 0 END) "
                   "OVER (ORDER BY id)) FROM sales ORDER BY id")) {
        expected.push_back(row.substr(0, row.find(' ')));
        expected.push_back(row.substr(row.find(' ') + 1));
    }
    EXPECT_EQ(test::printedWords(*report.document), expected);
}

// Declining to keep a new condition formula that uses variables takes it out of the report's formulas.
TEST_F(RunningTotal, ANewResetFormulaWithVariablesThatTheUserDeclinesLeavesTheReport)
{
    const std::size_t formulasBefore = report.fields().fieldsOfKind(FieldKind::formula).size();
    bool okAfterDeclining = true, formulaStillChosen = false;
    driver.then([&](HWND dialog) {
        summarize(dialog, L"amount");
        press(dialog, runningTotalResetFormula);
        // The declared variable is what brings up the warning; the formula is otherwise a plain
        // condition.
        writeCondition(dialog, runningTotalResetFormulaButton, L"NumberVar limit := 10; {sales.amount} > limit");
    });
    driver.thenWhen([](HWND) { return currentWorkshopFrame() == nullptr; },
                    [&](HWND dialog) {
                        // With the formula declined, the condition lacks one again, so OK is
                        // disabled.
                        okAfterDeclining = isEnabled(dialog, IDOK);
                        // The formula button is enabled only while the condition's kind is a
                        // formula, so it tells which kind is still chosen.
                        formulaStillChosen = isEnabled(dialog, runningTotalResetFormulaButton);
                        DialogDriver::click(dialog, IDCANCEL);
                    });
    ASSERT_EQ(open(), Status::ok);
    EXPECT_FALSE(report.document->history().canUndo());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              L"Warning: Reset/evaluate condition formula contains variables. Do you want to keep it? ");
    EXPECT_FALSE(okAfterDeclining);
    EXPECT_TRUE(formulaStillChosen) << "the kind stays on the formula";
    // Compared with the count taken before the dialog, so a declined formula left behind in the
    // field manager would show.
    EXPECT_EQ(report.fields().fieldsOfKind(FieldKind::formula).size(), formulasBefore);
}

} // namespace
} // namespace zentyr::ui
