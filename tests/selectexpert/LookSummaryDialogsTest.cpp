// The pictures of Insert Summary, Edit Summary and the Group Sort Expert, for scripts/look-dialogs: a percentage of a
// group's total, a percentile's P, a summary being edited, a cross-tab's summary as a share of a column group's
// total, a Top N and a sort by all, and a cross-tab's Top N; skipped in an ordinary run.
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/LookPictures.h"
#include "ui/summary-dialogs/GroupSortExpertIds.h"
#include "ui/summary-dialogs/SummaryDialogIds.h"
#include "ui/summary-dialogs/SummaryDialogsFolder.h"
#include "ui/summary-dialogs/VCrossTabSummaryDialog.h"
#include "ui/summary-dialogs/VGroupSortExpertDialog.h"

#include <gtest/gtest.h>

#include <windowsx.h>

namespace zentyr::ui {
namespace {

// Opens the summary dialogs on small reports and brings each into the state to be pictured by
// working its controls. A combo box sends no CBN_SELCHANGE when its selection is set by message,
// so the helper here sends it too; without it the dialog would not learn of the choice. Designer
// dialogs go through the fixture's look with a report object, whereas the cross-tab dialogs are
// run directly on values built in the test.
void pick(HWND dialog, int id, int item)
{
    HWND combo = GetDlgItem(dialog, id);
    ComboBox_SetCurSel(combo, item);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

struct LookSummaryDialogs : testing::Test
{
    void SetUp() override
    {
        if (test::lookFolder().empty())
            GTEST_SKIP() << "Only for scripts/look-dialogs.";
        installSummaryDialogsFolder(true);
    }
    void TearDown() override { installSummaryDialogsFolder(false); }

    // The object goes into the request as the one the dialog is opened on: a detail field for a
    // new summary, a placed summary for editing and sorting.
    void look(DialogId id, RDReportObject& object, const std::wstring& name, test::DialogDriver::Step sampleData)
    {
        test::lookAt(driver, name, std::move(sampleData));
        driver.startOnNextDialog();
        DesignerDialogRequest request(*report.document, nullptr);
        request.object = &object;
        EXPECT_EQ(openDesignerDialog(id, request), Status::ok);
    }

    test::TestReport report;
    test::DialogDriver driver;
};

TEST_F(LookSummaryDialogs, InsertAndEdit)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    report.addGroup(report.column(L"Orders.Date"));
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    look(DialogId::insertSummary, amount, L"insert-summary-percentage", [](HWND dialog) {
        // Items count from zero, so this is the third location in the list.
        pick(dialog, summaryLocation, 2);
        CheckDlgButton(dialog, summaryPercentage, BST_CHECKED);
        // CheckDlgButton changes the check mark without notifying the dialog, so the click is
        // reported separately.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(summaryPercentage, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, summaryPercentage)));
    });
    look(DialogId::insertSummary, amount, L"insert-summary-percentile", [](HWND dialog) {
        HWND operations = GetDlgItem(dialog, summaryOperation);
        // The operation is found by its whole text, so the list may be reordered but a changed
        // wording must be changed here too.
        pick(dialog, summaryOperation, ComboBox_FindStringExact(operations, -1, L"Pth percentile, P is:"));
    });
    // Added only after the Insert Summary pictures, which therefore show a report without any
    // summary. The same placed total then serves the edit picture and both sort pictures.
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"Orders.Amount"), &group);
    RDFieldObject& total = report.placeField(report.section(AreaPairKind::group, false, 0), sum);
    look(DialogId::editSummary, total, L"edit-summary", {});
    look(DialogId::groupSortExpert, total, L"group-sort-top-n", [](HWND dialog) { pick(dialog, groupSortKind, 2); });
    look(DialogId::groupSortExpert, total, L"group-sort-all", [](HWND dialog) { pick(dialog, groupSortKind, 1); });
}

TEST_F(LookSummaryDialogs, CrossTabSummary)
{
    // The cross-tab dialog takes plain values and lists of names, so no cross-tab object has to be
    // placed in the report.
    CrossTabSummaryValues values{
        .field = &report.column(L"Orders.Amount"), .percentage = CrossTabPercentage::shareOfRow, .percentageOf = 1};
    test::lookAt(driver, L"cross-tab-summary-column-share");
    driver.startOnNextDialog();
    // False is the expected answer here, where the designer dialogs must answer with an ok status.
    EXPECT_FALSE(runCrossTabSummaryDialog(nullptr, report.definition(), values, {L"Orders.Customer"},
                                          {L"Orders.Date", L"Orders.Amount"}));
}

TEST_F(LookSummaryDialogs, CrossTabTopN)
{
    VCrossTabDescription description;
    // One row group, one column group and one summarized field are put in before the expert opens;
    // a Top N ranks groups by a summary, so the field is needed as well as the groups.
    ignoreStatus(description.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Customer")), -1,
                                                    L"Orders.Customer", 0, description.rowGroups()));
    ignoreStatus(description.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Date")), -1, L"Orders.Date",
                                                    0, description.columnGroups()));
    ignoreStatus(description.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    // The same item of the kind list as in the report's own Top N picture.
    test::lookAt(driver, L"cross-tab-top-n", [](HWND dialog) { pick(dialog, groupSortKind, 2); });
    driver.startOnNextDialog();
    EXPECT_FALSE(runCrossTabGroupSortExpert(nullptr, description));
}

} // namespace
} // namespace zentyr::ui
