// A host edits a chart with the chart library's dialogs through the chart's IDGraphObject, the dialogs driven by
// control id: a confirmed edit is one "Edit Chart" command whose look the report's PDF draws and a save keeps, and a
// dialog closed with Cancel changes neither the chart nor the history.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "companions/chart/dialogs/ChartEditorIds.h"
#include "interfaces/DesignerGraphObject.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/PrintedWords.h"
#include "tests/ui/DialogDriver.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace zentyr::test {
namespace {

using Member = HRESULT (STDMETHODCALLTYPE IDGraphObject::*)(UINT);

// The fixture puts four orders in a SQLite table and adds charts to the report's section RH; the
// tests then ask a chart for IDGraphObject and hand members of that interface to edit. edit
// scripts the member's dialog before it calls the member, and gives back the member's answer. What
// came of it is read from the words of a printed PDF, from the designer's undo and redo names or
// from the chart's own properties. Baselines are read before the dialogs run, so that a later
// difference can be put down to them.
class ChartEditingHost : public DesignerTest
{
protected:
    // Ana's two orders make her sum 160.5, a figure that no single row holds, so a chart that did
    // not add the amounts up would be found out.
    SqliteFixture data{
        "CREATE TABLE orders(id INTEGER, customer TEXT, amount DECIMAL(10,2));"
        "INSERT INTO orders VALUES (1, 'Ana', 120.5), (2, 'Bo', 80), (3, 'Ana', 40), (4, 'Cy', 215.25);"};
    TempFolder folder;

    ComPtr<IGraphObject> addChart()
    {
        ComPtr<IGraphObject> chart;
        // EXPECT and not ASSERT, because a failing ASSERT cannot leave a function that returns a
        // value; callers test the pointer instead.
        EXPECT_EQ(host.section(L"RH")->AddGraphObject(ztDetailGraph, 100, 100, Variant::missing(), chart.put()), S_OK);
        return chart;
    }

    /// A chart of the orders' amounts by customer.
    ComPtr<IGraphObject> addChartOfOrders()
    {
        // The table goes in before the chart's fields, whose names below refer to it.
        EXPECT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
        ComPtr<IGraphObject> chart = addChart();
        if (!chart)
            return chart;
        ComPtr<IFieldDefinitions> conditions;
        EXPECT_EQ(chart->get_ConditionFields(conditions.put()), S_OK);
        EXPECT_EQ(conditions->Add(Variant(L"{orders.customer}")), S_OK) << takeHostError();
        ComPtr<IObjectSummaryFieldDefinitions> summaries;
        EXPECT_EQ(chart->get_SummaryFields(summaries.put()), S_OK);
        EXPECT_EQ(summaries->Add(Variant(L"{orders.amount}")), S_OK) << takeHostError();
        return chart;
    }

    std::vector<std::string> printedWords(IReport& report, const wchar_t* name)
    {
        // The qualification is needed: inside the class the plain name would find this member, not
        // the free function that prints and reads the PDF.
        return test::printedWords(report, folder.file(name));
    }

    /// Opens the member's dialog, lets the user's steps run in it, then presses the button; what the member answers.
    static HRESULT edit(IDGraphObject& designing, Member member, DialogDriver::Step user, int button = IDOK)
    {
        // Both steps are queued and the driver started before the member is called, as the call
        // comes back only after its dialog has been closed. The button is a step of its own, run
        // after the user's.
        DialogDriver driver;
        driver.then(std::move(user));
        driver.then([button](HWND dialog) { DialogDriver::click(dialog, button); });
        driver.startOnNextDialog();
        const HRESULT result = (designing.*member)(0);
        // Without this count, a member that answered S_OK and showed no dialog would pass for a
        // successful edit.
        EXPECT_EQ(driver.stepsRun(), 2u) << "the dialog was shown";
        return result;
    }
};

TEST_F(ChartEditingHost, AChartsLookEditedInTheEditorsIsDrawnInThePdfAndKeptThroughASave)
{
    const ComPtr<IGraphObject> chart = addChartOfOrders();
    ASSERT_TRUE(chart);
    const auto designing = queryInterface<IDGraphObject>(chart.get());
    ASSERT_TRUE(designing);
    // In ascending order: 80, 160.5 and 215.25.
    const std::vector<double> sums = data.numbers("SELECT SUM(amount) AS v FROM orders GROUP BY customer ORDER BY v");
    const std::vector<std::string> before = printedWords(host.report(), L"before.pdf");
    EXPECT_THAT(before, testing::Not(testing::Contains("Regional")));
    for (const double sum : sums)
        EXPECT_THAT(figuresOf(before), testing::Not(testing::Contains(sum))) << "no riser is labelled yet";

    EXPECT_EQ(edit(*designing, &IDGraphObject::changeAmigoChartTitle,
                   [](HWND dialog) { SetDlgItemTextW(dialog, titleTitleEdit, L"Regional sales"); }),
              S_OK);
    EXPECT_EQ(edit(*designing, &IDGraphObject::changeAmigoChartOptions,
                   [](HWND dialog) { CheckDlgButton(dialog, chartOptionsValueLabelsCheck, BST_CHECKED); }),
              S_OK);
    // Two confirmed dialogs, two commands: the edits are not merged, and building the chart by
    // script leaves no name of its own in this list.
    EXPECT_EQ(undoNames(*designer), (std::vector<std::wstring>{L"Edit Chart", L"Edit Chart"}));

    const std::vector<std::string> edited = printedWords(host.report(), L"edited.pdf");
    // The title is looked for as two words, since the PDF's text is compared word by word.
    EXPECT_THAT(edited, testing::IsSupersetOf({"Regional", "sales"}));
    // A superset, because the chart may print other figures too, such as those of an axis.
    EXPECT_THAT(figuresOf(edited), testing::IsSupersetOf(sums)) << "each riser is labelled with its sum";

    const std::wstring saved = folder.file(L"chart.rpt");
    ASSERT_EQ(host.report().Save(Bstr(saved).get()), S_OK) << takeHostError();
    ComPtr<IReport> reopened;
    ASSERT_EQ(host.application().OpenReport(Bstr(saved).get(), Variant::missing(), reopened.put()), S_OK)
        << takeHostError();
    const std::vector<std::string> again = printedWords(*reopened, L"reopened.pdf");
    EXPECT_THAT(again, testing::IsSupersetOf({"Regional", "sales"}));
    // Compared whole and in order, so a figure lost, added or moved by the save fails here even if
    // the three sums are still there.
    EXPECT_EQ(figuresOf(again), figuresOf(edited));
}

TEST_F(ChartEditingHost, ADialogClosedWithCancelLeavesTheReportAndItsHistoryAsTheyWere)
{
    // No table or fields are needed here, as the test looks at the chart's type and the history,
    // not at a print.
    const ComPtr<IGraphObject> chart = addChart();
    ASSERT_TRUE(chart);
    const auto designing = queryInterface<IDGraphObject>(chart.get());
    ASSERT_TRUE(designing) << "the chart answers its designer interface";
    // The type is set before the history is read, so that whatever the setter may record belongs
    // to the baseline.
    ASSERT_EQ(chart->put_GraphType(ztRiser3D), S_OK);
    const std::vector<std::wstring> undoBefore = undoNames(*designer);

    for (const Member member : {&IDGraphObject::changeAmigoChartType, &IDGraphObject::changeAmigoChartOptions,
                                &IDGraphObject::changeAmigoChartGrid, &IDGraphObject::changeAmigoChartViewingAngle,
                                &IDGraphObject::changeAmigoChartTitle})
        EXPECT_EQ(edit(
                      *designing, member,
                      [](HWND dialog) {
                          // One step serves all five dialogs: a message or check meant for a
                          // control that the open dialog does not have goes nowhere.
                          SendDlgItemMessageW(dialog, chartTypeList, LB_SETCURSEL, 7, 0);
                          SendDlgItemMessageW(dialog, viewAngleList, LB_SETCURSEL, 3, 0);
                          CheckDlgButton(dialog, chartOptionsLegendCheck, BST_UNCHECKED);
                      },
                      IDCANCEL),
                  S_OK);
    EXPECT_EQ(undoNames(*designer), undoBefore);
    // An edit that was made and then undone would leave the undo names as they were, but would
    // show up here.
    EXPECT_TRUE(redoNames(*designer).empty());
    // Starts as a type other than the expected one, so a getter that writes nothing cannot pass.
    ZTGraphType type = ztBarSideBySide;
    EXPECT_EQ(chart->get_GraphType(&type), S_OK);
    EXPECT_EQ(type, ztRiser3D);
}

TEST_F(ChartEditingHost, ARiserChartIsThreeDimensionalAndABarChartIsNot)
{
    const ComPtr<IGraphObject> chart = addChart();
    ASSERT_TRUE(chart);
    const auto designing = queryInterface<IDGraphObject>(chart.get());
    ASSERT_TRUE(designing);
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the first check fails if is3DChart
    // leaves the value alone.
    VARIANT_BOOL threeD = 7;
    ASSERT_EQ(chart->put_GraphType(ztBarSideBySide), S_OK);
    EXPECT_EQ(designing->is3DChart(&threeD), S_OK);
    EXPECT_EQ(threeD, VARIANT_FALSE);
    // The same chart is switched, which shows that the answer follows its present type.
    ASSERT_EQ(chart->put_GraphType(ztRiser3D), S_OK);
    EXPECT_EQ(designing->is3DChart(&threeD), S_OK);
    EXPECT_EQ(threeD, VARIANT_TRUE);
}

} // namespace
} // namespace zentyr::test
