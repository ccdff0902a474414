// The report wizard opened from a host's designer interface through the report gallery and driven by control id: a
// grouped report with summaries and a chart, and a cross-tab report, each printing the database's figures, saved and
// reopened to print the same.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/PrintedWords.h"
#include "tests/ui/DialogDriver.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/gallery/GalleryIds.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/wizard/WizardIds.h"

#include <commctrl.h>

#include <gmock/gmock.h>

#include <algorithm>

namespace zentyr::test {
namespace {

HWND pageOf(HWND sheet)
{
    return PropSheet_GetCurrentPageHwnd(sheet);
}

void next(HWND sheet)
{
    PropSheet_PressButton(sheet, PSBTN_NEXT);
}

/// Adds the available field of the text with the page's button.
void add(HWND sheet, int tree, const wchar_t* field, int button)
{
    HWND page = pageOf(sheet);
    EXPECT_TRUE(selectTreeItem(page, tree, field)) << field;
    press(page, button);
}

/// Past the data page with the report's table, and on the fields page the customer and the amount to show.
void showCustomersAndAmounts(DialogDriver& wizard)
{
    wizard.then([](HWND sheet) { next(sheet); });
    wizard.then([](HWND sheet) {
        add(sheet, fieldsPageAvailableTree, L"customer", fieldsPageAddButton);
        add(sheet, fieldsPageAvailableTree, L"amount", fieldsPageAddButton);
        next(sheet);
    });
}

class ReportWizardHost : public DesignerTest
{
protected:
    SqliteFixture data{
        "CREATE TABLE orders(id INTEGER, customer TEXT, amount DECIMAL(10,2));"
        "INSERT INTO orders VALUES (1, 'Ana', 120.5), (2, 'Bo', 80), (3, 'Ana', 40), (4, 'Cy', 215.25);"};
    TempFolder folder;

    /// The gallery's expert of the row, then the wizard's steps; the answer of the report expert member.
    HRESULT runWizard(int galleryRow, DialogDriver& wizard)
    {
        DialogDriver gallery;
        gallery.then([&](HWND dialog) {
            HWND list = GetDlgItem(dialog, galleryExpertList);
            ListView_SetItemState(list, galleryRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            wizard.startOnNextDialog();
            DialogDriver::click(dialog, IDOK);
        });
        gallery.startOnNextDialog();
        VARIANT_BOOL cancelled = 1;
        const HRESULT answer = designer->reportExpert(0, nullptr, Variant(), &cancelled);
        EXPECT_EQ(cancelled, 0);
        return answer;
    }

    /// The figures of the report's PDF, sorted, and those of the report saved and opened again.
    std::pair<std::vector<double>, std::vector<double>> printedAndReopened(const wchar_t* name)
    {
        const std::vector<std::string> words = printedWords(host.report(), folder.file(name + std::wstring(L".pdf")));
        std::vector<double> printed = figuresOf(words);
        const std::wstring saved = folder.file(name + std::wstring(L".rpt"));
        EXPECT_EQ(host.report().Save(Bstr(saved).get()), S_OK) << takeHostError();
        ComPtr<IReport> reopened;
        EXPECT_EQ(host.application().OpenReport(Bstr(saved).get(), Variant::missing(), reopened.put()), S_OK)
            << takeHostError();
        std::vector<double> again;
        if (reopened)
            again = figuresOf(printedWords(*reopened, folder.file(name + std::wstring(L"-reopened.pdf"))));
        std::ranges::sort(printed);
        std::ranges::sort(again);
        return {printed, again};
    }
};

TEST_F(ReportWizardHost, AGroupedReportWithSummariesAndAChartPrintsTheDatabasesFigures)
{
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    DialogDriver wizard;
    showCustomersAndAmounts(wizard);
    wizard.then([](HWND sheet) {
        add(sheet, groupPageAvailableTree, L"customer", groupPageAddButton);
        next(sheet);
    });
    // The summaries page gives the group a sum of the amount; the group sorting page keeps every group.
    wizard.then([](HWND sheet) { next(sheet); });
    wizard.then([](HWND sheet) { next(sheet); });
    int chartPage = 0;
    wizard.then([&](HWND sheet) {
        HWND page = pageOf(sheet);
        chartPage = GetDlgCtrlID(GetDlgItem(page, chartPageBarRadio));
        CheckRadioButton(page, chartPageNoChartRadio, chartPagePieRadio, chartPageBarRadio);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(chartPageBarRadio, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, chartPageBarRadio)));
        DialogDriver::click(sheet, ui::wizardFinishButtonId);
    });
    ASSERT_EQ(runWizard(0, wizard), S_OK) << takeHostError();
    EXPECT_EQ(wizard.stepsRun(), 6u);
    EXPECT_EQ(chartPage, chartPageBarRadio) << "the sixth step was on the chart page";
    ComPtr<IReportObjects> objects;
    ASSERT_EQ(host.section(L"RH")->get_ReportObjects(objects.put()), S_OK);
    long count = 0;
    ASSERT_EQ(objects->get_Count(&count), S_OK);
    EXPECT_GE(count, 1) << "the chart stands in the report header";

    const auto [printed, reopened] = printedAndReopened(L"grouped");
    // Each order's amount, each customer's sum and the report's: the database's figures, among the chart's.
    const std::vector<double> expected = data.numbers("SELECT amount FROM orders "
                                                      "UNION ALL SELECT SUM(amount) FROM orders GROUP BY customer "
                                                      "UNION ALL SELECT SUM(amount) FROM orders");
    EXPECT_THAT(printed, testing::IsSupersetOf(expected));
    EXPECT_EQ(reopened, printed);
}

TEST_F(ReportWizardHost, ACrossTabReportPrintsTheDatabasesFigures)
{
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    DialogDriver wizard;
    wizard.then([](HWND sheet) { next(sheet); });
    wizard.then([](HWND sheet) {
        add(sheet, crossTabAvailableTree, L"customer", crossTabAddRowButton);
        add(sheet, crossTabAvailableTree, L"amount", crossTabAddSummaryButton);
        DialogDriver::click(sheet, ui::wizardFinishButtonId);
    });
    ASSERT_EQ(runWizard(1, wizard), S_OK) << takeHostError();
    EXPECT_EQ(wizard.stepsRun(), 2u);

    const auto [printed, reopened] = printedAndReopened(L"cross-tab");
    // Each customer's sum in its row, the grand total, and the page footer's page number.
    std::vector<double> expected = data.numbers("SELECT SUM(amount) FROM orders GROUP BY customer "
                                                "UNION ALL SELECT SUM(amount) FROM orders UNION ALL SELECT 1");
    std::ranges::sort(expected);
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(reopened, printed);
}

TEST_F(ReportWizardHost, TheMailLabelExpertMakesALabelReportOfTheDatabasesFigures)
{
    ASSERT_EQ(addFileTable(host.report(), data.path(), L"orders"), S_OK) << takeHostError();
    DialogDriver wizard;
    showCustomersAndAmounts(wizard);
    wizard.then([](HWND sheet) { DialogDriver::click(sheet, ui::wizardFinishButtonId); });
    ASSERT_EQ(runWizard(2, wizard), S_OK) << takeHostError();
    EXPECT_EQ(wizard.stepsRun(), 3u);
    ZTReportKind kind{};
    ASSERT_EQ(host.report().get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztLabelReport);

    const auto [printed, reopened] = printedAndReopened(L"labels");
    // One label an order: its customer and its amount.
    EXPECT_EQ(printed, data.numbers("SELECT amount FROM orders ORDER BY amount"));
    EXPECT_EQ(reopened, printed);
}

} // namespace
} // namespace zentyr::test
