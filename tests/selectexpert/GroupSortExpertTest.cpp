// The Group Sort Expert, driven by control id through the designer's dialog registry: the kinds that a group's
// summaries allow, a Top N that OK makes the group's selection and the report's group sorting in one step that
// undoes to the saved records, and the refusal of an N out of its range.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "support/commands/CommandHistory.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/summary-dialogs/GroupSortExpertIds.h"
#include "ui/summary-dialogs/SummaryDialogsFolder.h"
#include "ui/summary-dialogs/VGroupSortExpertDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windowsx.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::press;
using Lines = std::vector<std::wstring>;

void chooseKind(HWND dialog, int kind)
{
    HWND combo = GetDlgItem(dialog, groupSortKind);
    ComboBox_SetCurSel(combo, kind);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(groupSortKind, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

struct GroupSortExpert : testing::Test
{
    GroupSortExpert() { installSummaryDialogsFolder(true); }
    ~GroupSortExpert() override { installSummaryDialogsFolder(false); }

    Status open()
    {
        DesignerDialogRequest request(*report.document, nullptr);
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::groupSortExpert, request);
    }
    Lines undoNames() const { return report.document->history().getUndoNames(); }
    RDSummaryFieldDefinition& summaryOf(SummaryOperation operation)
    {
        RDSummaryFieldDefinition* summary = nullptr;
        EXPECT_OK(
            report.fields().getSummaryField({.areaPair = &group, .field = &amount, .operation = operation}, summary));
        report.placeField(report.section(AreaPairKind::group, false, 0), *summary);
        return *summary;
    }

    test::TestReport report;
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    ScriptedUser user;
    DialogDriver driver;
};

TEST_F(GroupSortExpert, AGroupWithoutSummariesOpensNothing)
{
    EXPECT_OK(open());
    EXPECT_EQ(driver.stepsRun(), 0u);
    EXPECT_TRUE(undoNames().empty());
}

// An average allows no percentage, so the group offers four kinds; with a sum beside it, six.
TEST_F(GroupSortExpert, ThePercentageKindsNeedASummaryThatAPercentageCanBeTakenOf)
{
    summaryOf(SummaryOperation::average);
    std::size_t withAverage = 0;
    driver.then([&](HWND dialog) {
        withAverage = DialogDriver::entries(dialog, groupSortKind).size();
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open());
    summaryOf(SummaryOperation::sum);
    std::size_t withSum = 0;
    driver.then([&](HWND dialog) {
        withSum = DialogDriver::entries(dialog, groupSortKind).size();
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open());
    EXPECT_EQ(withAverage, 4u);
    EXPECT_EQ(withSum, 6u);
    EXPECT_TRUE(undoNames().empty());
}

// Top 3 by the sum, the others discarded: the group selects three, the report's groups sort by the sum descending,
// in one step whose undo gives the saved records back. An N that is no whole number, and one of 0, are refused first.
TEST_F(GroupSortExpert, ATopNIsOneStepThatUndoesAndAnNOutOfRangeIsRefused)
{
    RDSummaryFieldDefinition& sum = summaryOf(SummaryOperation::sum);
    const std::vector<std::byte> before = report.records();
    bool stillOpen = false;
    std::wstring basedOn;
    driver.then([&](HWND dialog) {
        chooseKind(dialog, 2);
        basedOn = DialogDriver::text(dialog, groupSortBasedOn);
        SetDlgItemTextW(dialog, groupSortN, L"x");
        press(dialog, IDOK);
        SetDlgItemTextW(dialog, groupSortN, L"0");
        press(dialog, IDOK);
        stillOpen = IsWindowVisible(dialog) != FALSE;
        SetDlgItemTextW(dialog, groupSortN, L"3");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, L"Please enter a positive integer.");
    EXPECT_EQ(user.messages[1].text, L"Please enter an integer between 1 and 32767.");
    EXPECT_EQ(basedOn, sum.getDisplayName());
    EXPECT_EQ(undoNames(), Lines{L"Change Group Options"});
    EXPECT_EQ(group.getGroupOptions().getTopN(), 3);
    EXPECT_TRUE(group.getGroupOptions().getDiscardOthers());
    ASSERT_EQ(report->groupSortFields().size(), 1u);
    EXPECT_EQ(report->groupSortFields()[0]->getField(), &sum);
    EXPECT_EQ(report->groupSortFields()[0]->getDirection(), SortDirection::descending);

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(group.getGroupOptions().getTopN(), 0);
    EXPECT_TRUE(report->groupSortFields().empty());
    EXPECT_EQ(report.records(), before);
}

// A percentage past 100 is refused; the percentage takes the focus, with its text selected up to where the selection
// ended. 12.5 passes and is kept.
TEST_F(GroupSortExpert, APercentagePastAHundredIsRefusedAndTakesTheFocus)
{
    summaryOf(SummaryOperation::sum);
    bool focused = false;
    DWORD start = 9, end = 9;
    driver.then([&](HWND dialog) {
        chooseKind(dialog, 4);
        HWND edit = GetDlgItem(dialog, groupSortPercentage);
        SetWindowTextW(edit, L"150");
        SendMessageW(edit, EM_SETSEL, 1, 2);
        press(dialog, IDOK);
        focused = GetFocus() == edit;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        SetWindowTextW(edit, L"12.5");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Please enter a number between 0 and 100.");
    EXPECT_TRUE(focused);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
    EXPECT_EQ(group.getGroupOptions().getPercentage(), 12.5);
}

// No Sort chosen for a group that kept its top three takes the three away with the ranking: no group is left out.
TEST_F(GroupSortExpert, NoSortForATopNGroupKeepsEveryGroup)
{
    summaryOf(SummaryOperation::sum);
    driver.then([&](HWND dialog) {
        chooseKind(dialog, 2);
        SetDlgItemTextW(dialog, groupSortN, L"3");
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    ASSERT_EQ(group.getGroupOptions().getTopN(), 3);
    driver.then([&](HWND dialog) {
        chooseKind(dialog, 0);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(open());
    EXPECT_EQ(group.getGroupOptions().getTopN(), 0);
    EXPECT_EQ(group.getGroupOptions().getPercentage(), 0);
    EXPECT_TRUE(report->groupSortFields().empty());
    EXPECT_EQ(undoNames(), (Lines{L"Change Group Options", L"Change Group Options"}));
}

// Over entries that its caller made, the expert keeps the current tab's choices when asked, once they pass their
// checks, and leaves the entries to the caller.
TEST_F(GroupSortExpert, OverItsCallersEntriesTheChoicesAreKeptWhenAskedOnceTheyPass)
{
    RDSummaryFieldDefinition& sum = summaryOf(SummaryOperation::sum);
    GroupSortEntries entries;
    int initialTab = -1;
    collectGroupSortEntries(report.definition(), &sum, initialTab, entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(initialTab, 0);
    LRESULT refused = -1, kept = -1;
    driver.then([&](HWND dialog) {
        chooseKind(dialog, 3);
        SetDlgItemTextW(dialog, groupSortN, L"0");
        refused = SendMessageW(dialog, saveGroupSortMessage, 0, 0);
        SetDlgItemTextW(dialog, groupSortN, L"4");
        kept = SendMessageW(dialog, saveGroupSortMessage, 0, 0);
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_TRUE(runGroupSortExpertForEntries(nullptr, initialTab, entries));
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(entries[0]->options.getTopN(), 4);
    ASSERT_EQ(entries[0]->summaries.size(), 1u);
    EXPECT_EQ(entries[0]->summaries[0]->groupSortDirection, 0) << "a bottom N ranks ascending";
    EXPECT_TRUE(undoNames().empty()) << "the caller applies the entries";
}

} // namespace
} // namespace zentyr::ui
