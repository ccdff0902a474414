// The report wizard opened from a host's designer interface through the report gallery and driven by control id, on
// the sales data and on a second database: a grouped report with summaries and a chart, a cross-tab report, a Top N
// report, a filtered report and mailing labels, each printing the figures that SQL gives, saved and reopened to print
// the same.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/PrintedWords.h"
#include "tests/ui/DialogDriver.h"
#include "tests/wizard/WizardRoundReports.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/gallery/GalleryIds.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/wizard/WizardIds.h"

#include <commctrl.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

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

/// A database that the wizard reads: one table, a text to group by and a number to sum. The group with the smallest
/// total and the next one are not among the five largest, so that Top N has groups to leave out.
struct WizardDatabase
{
    const char* name;
    const char* sql;
    const wchar_t* table;
    const wchar_t* group;
    const wchar_t* figure;
    /// A value of the group to filter the records on.
    const wchar_t* filtered;

    std::string column(const wchar_t* text) const { return std::string(text, text + std::wcslen(text)); }
    /// The query over the table, "{group}", "{figure}" and "{table}" standing for the columns and the table.
    std::string sqlOf(std::string query) const
    {
        const std::pair<const char*, std::string> names[] = {
            {"{group}", column(group)}, {"{figure}", column(figure)}, {"{table}", column(table)}};
        for (const auto& [name, value] : names)
            for (std::size_t at; (at = query.find(name)) != std::string::npos;)
                query.replace(at, std::strlen(name), value);
        return query;
    }
};

const WizardDatabase databases[] = {
    {"sales",
     "CREATE TABLE orders(id INTEGER, customer TEXT, amount DECIMAL(10,2));"
     "INSERT INTO orders VALUES (1, 'Ana', 120.5), (2, 'Bo', 80.75), (3, 'Ana', 40.25), (4, 'Cy', 215.25),"
     "(5, 'Di', 310.5), (6, 'Ed', 18.5), (7, 'Fay', 92.25), (8, 'Gus', 7.75), (9, 'Di', 61.5);",
     L"orders", L"customer", L"amount", L"Di"},
    {"shipments",
     "CREATE TABLE shipments(ref INTEGER, port TEXT, weight DOUBLE);"
     "INSERT INTO shipments VALUES (10, 'Oslo', 1250.5), (11, 'Riga', 730.25), (12, 'Oslo', 96.75),"
     "(13, 'Kiel', 2045.5), (14, 'Bari', 510.75), (15, 'Vigo', 33.5), (16, 'Brest', 802.25), (17, 'Cork', 14.5),"
     "(18, 'Riga', 66.25), (19, 'Bari', 405.5);",
     L"shipments", L"port", L"weight", L"Riga"},
};

class ReportWizardHost : public DesignerTest, public testing::WithParamInterface<WizardDatabase>
{
protected:
    const WizardDatabase& database = GetParam();
    SqliteFixture data{database.sql};
    TempFolder folder;

    void SetUp() override
    {
        DesignerTest::SetUp();
        ASSERT_EQ(addFileTable(host.report(), data.path(), database.table), S_OK) << takeHostError();
    }

    std::vector<double> numbers(const char* query) const { return data.numbers(database.sqlOf(query)); }

    /// Past the data page with the report's table, and on the fields page the group and the figure to show.
    void showGroupAndFigure(DialogDriver& wizard) const
    {
        wizard.then([](HWND sheet) { next(sheet); });
        wizard.then([this](HWND sheet) {
            add(sheet, fieldsPageAvailableTree, database.group, fieldsPageAddButton);
            add(sheet, fieldsPageAvailableTree, database.figure, fieldsPageAddButton);
            next(sheet);
        });
    }

    /// On the grouping page the group; the summaries page gives it a sum of the figure.
    void groupAndSum(DialogDriver& wizard) const
    {
        showGroupAndFigure(wizard);
        wizard.then([this](HWND sheet) {
            add(sheet, groupPageAvailableTree, database.group, groupPageAddButton);
            next(sheet);
        });
        wizard.then([](HWND sheet) { next(sheet); });
    }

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

/// Whether none of the figures is printed.
bool printsNoneOf(const std::vector<double>& printed, const std::vector<double>& figures)
{
    return std::ranges::none_of(figures, [&](double figure) { return std::ranges::count(printed, figure) > 0; });
}

TEST_P(ReportWizardHost, AGroupedReportWithSummariesAndAChartPrintsTheDatabasesFigures)
{
    DialogDriver wizard;
    groupAndSum(wizard);
    // The group sorting page keeps every group.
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
    // Each record's figure, each group's sum and the report's: the database's figures, among the chart's.
    const std::vector<double> expected = numbers("SELECT {figure} FROM {table} "
                                                 "UNION ALL SELECT SUM({figure}) FROM {table} GROUP BY {group} "
                                                 "UNION ALL SELECT SUM({figure}) FROM {table}");
    EXPECT_THAT(printed, testing::IsSupersetOf(expected));
    EXPECT_EQ(reopened, printed);
}

TEST_P(ReportWizardHost, ATopNReportPrintsTheFiveLargestGroupsOnly)
{
    DialogDriver wizard;
    groupAndSum(wizard);
    // The group sorting page keeps the five groups of the largest sums; no chart.
    wizard.then([](HWND sheet) {
        HWND page = pageOf(sheet);
        CheckRadioButton(page, groupSortNoneRadio, groupSortTopRadio, groupSortTopRadio);
        press(page, groupSortTopRadio);
        SendDlgItemMessageW(page, groupSortSummaryCombo, CB_SETCURSEL, 0, 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(groupSortSummaryCombo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, groupSortSummaryCombo)));
        next(sheet);
    });
    wizard.then([](HWND sheet) { DialogDriver::click(sheet, ui::wizardFinishButtonId); });
    ASSERT_EQ(runWizard(0, wizard), S_OK) << takeHostError();
    EXPECT_EQ(wizard.stepsRun(), 6u);

    const auto [printed, reopened] = printedAndReopened(L"top-n");
    const char* largest = "SELECT {group} FROM {table} GROUP BY {group} ORDER BY SUM({figure}) DESC LIMIT 5";
    const std::string kept = "FROM {table} WHERE {group} IN (" + std::string(largest) + ")";
    EXPECT_THAT(
        printed,
        testing::IsSupersetOf(numbers(
            ("SELECT {figure} " + kept + " UNION ALL SELECT SUM({figure}) " + kept + " GROUP BY {group}").c_str())));
    const std::string left = "FROM {table} WHERE {group} NOT IN (" + std::string(largest) + ")";
    const std::vector<double> leftOut =
        numbers(("SELECT {figure} " + left + " UNION ALL SELECT SUM({figure}) " + left + " GROUP BY {group}").c_str());
    ASSERT_FALSE(leftOut.empty()) << "the fixture's two smallest groups";
    EXPECT_TRUE(printsNoneOf(printed, leftOut)) << testing::PrintToString(printed);
    EXPECT_EQ(reopened, printed);
}

TEST_P(ReportWizardHost, AFilteredReportPrintsTheRecordsOfTheFilterOnly)
{
    DialogDriver wizard;
    showGroupAndFigure(wizard);
    // No group; on the record filter page the group's field equal to one of its values.
    wizard.then([](HWND sheet) { next(sheet); });
    wizard.then([this](HWND sheet) {
        filterOnValue(pageOf(sheet), database.group, database.filtered);
        DialogDriver::click(sheet, ui::wizardFinishButtonId);
    });
    ASSERT_EQ(runWizard(0, wizard), S_OK) << takeHostError();
    EXPECT_EQ(wizard.stepsRun(), 4u);

    const auto [printed, reopened] = printedAndReopened(L"filtered");
    const std::string value(database.filtered, database.filtered + std::wcslen(database.filtered));
    const std::vector<double> kept = numbers(("SELECT {figure} FROM {table} WHERE {group} = '" + value + "'").c_str());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_THAT(printed, testing::IsSupersetOf(kept));
    EXPECT_TRUE(
        printsNoneOf(printed, numbers(("SELECT {figure} FROM {table} WHERE {group} <> '" + value + "'").c_str())))
        << testing::PrintToString(printed);
    EXPECT_EQ(reopened, printed);
}

TEST_P(ReportWizardHost, ACrossTabReportPrintsTheDatabasesFigures)
{
    DialogDriver wizard;
    wizard.then([](HWND sheet) { next(sheet); });
    wizard.then([this](HWND sheet) {
        add(sheet, crossTabAvailableTree, database.group, crossTabAddRowButton);
        add(sheet, crossTabAvailableTree, database.figure, crossTabAddSummaryButton);
        DialogDriver::click(sheet, ui::wizardFinishButtonId);
    });
    ASSERT_EQ(runWizard(1, wizard), S_OK) << takeHostError();
    EXPECT_EQ(wizard.stepsRun(), 2u);

    const auto [printed, reopened] = printedAndReopened(L"cross-tab");
    // Each group's sum in its row, the grand total, and the page footer's page number.
    std::vector<double> expected = numbers("SELECT SUM({figure}) FROM {table} GROUP BY {group} "
                                           "UNION ALL SELECT SUM({figure}) FROM {table} UNION ALL SELECT 1");
    std::ranges::sort(expected);
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(reopened, printed);
}

TEST_P(ReportWizardHost, TheMailLabelExpertMakesALabelReportOfTheDatabasesFigures)
{
    DialogDriver wizard;
    showGroupAndFigure(wizard);
    wizard.then([](HWND sheet) { DialogDriver::click(sheet, ui::wizardFinishButtonId); });
    ASSERT_EQ(runWizard(2, wizard), S_OK) << takeHostError();
    EXPECT_EQ(wizard.stepsRun(), 3u);
    ZTReportKind kind{};
    ASSERT_EQ(host.report().get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztLabelReport);

    const auto [printed, reopened] = printedAndReopened(L"labels");
    // One label a record: its group and its figure.
    EXPECT_EQ(printed, numbers("SELECT {figure} FROM {table} ORDER BY {figure}"));
    EXPECT_EQ(reopened, printed);
}

INSTANTIATE_TEST_SUITE_P(Databases, ReportWizardHost, testing::ValuesIn(databases),
                         [](const testing::TestParamInfo<WizardDatabase>& info) { return info.param.name; });

} // namespace
} // namespace zentyr::test
