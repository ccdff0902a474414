// The report wizard's two chart pages, driven by control id: what each offers to chart, the chart style and value
// grid that each leaves in the choices for each chart type, and the title that follows the choices until the user
// types one.

#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "tests/model/chart/FakeChartGraphs.h"
#include "tests/wizard/ChoicePagesWizard.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using test::currentPage;
using test::DialogDriver;
using test::Lines;
using testing::ElementsAre;

// Each test queues one step that works the chart page through control messages and presses Finish,
// then calls runOnGroups or runOnCrossTab, which fills the choices and runs the wizard. Texts read
// from the page land in locals, and the finished chart is read from the choices, both after the
// run. A test that leaves a chart releases it once its last check is done.
void clickType(HWND page, int type)
{
    // The radio ids have to follow the order of the chart types, with the pie last, since the type
    // is added to the first id.
    const int radio = chartPageNoChartRadio + type;
    CheckRadioButton(page, chartPageNoChartRadio, chartPagePieRadio, radio);
    // CheckRadioButton sends no click to the page, so the command is sent by hand.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(radio, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, radio)));
}

// CB_SETCURSEL does not raise CBN_SELCHANGE. The message is sent here as if the user had chosen,
// or the page would not learn of the new entry and update what depends on it.
void choose(HWND page, int combo, int entry)
{
    SendDlgItemMessageW(page, combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, combo)));
}

// The combos are extended ones, whose item texts are asked for with CBEM_GETITEMW. The entries
// come back in list order, so an index in the result is also the entry number that choose takes.
Lines entriesOf(HWND page, int combo)
{
    Lines entries;
    const auto count = static_cast<int>(SendDlgItemMessageW(page, combo, CB_GETCOUNT, 0, 0));
    for (int at = 0; at < count; ++at) {
        wchar_t text[256] = {};
        COMBOBOXEXITEMW row{.mask = CBEIF_TEXT, .iItem = at, .pszText = text, .cchTextMax = 256};
        SendDlgItemMessageW(page, combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
        entries.emplace_back(text);
    }
    return entries;
}

std::wstring textOf(HWND page, int control)
{
    wchar_t text[256] = {};
    GetDlgItemTextW(page, control, text, 256);
    return text;
}

// The expected name comes from the same getDisplayText that a summary in the choices has, so the
// tests do not fix its wording.
std::wstring summaryName(RDFieldDefinition& field, SummaryOperation operation)
{
    return SummaryWizardInfo(&field, operation).getDisplayText();
}

struct ChartPage : test::ChoicePageTest
{
    ChartPage() : ChoicePageTest(test::chartPageIndex) {}

    /// Grouped by region, then by id: the region's maximum cannot be charted, its sum can; the id's count can.
    INT_PTR runOnGroups()
    {
        // Set before the run, because the callback below already indexes groups[0] for the region
        // and groups[1] for the id.
        grouped = {&region, &id};
        return run(WizardKind::standard, [this](WizardInfo& info) {
            // The maximum comes first on purpose: the sum is then summary 1 of its group but entry
            // 0 of the combo, so the two numberings cannot be confused unnoticed.
            info.groups[0]->summaries.push_back(
                std::make_unique<SummaryWizardInfo>(&region, SummaryOperation::maximum));
            info.groups[0]->summaries.push_back(std::make_unique<SummaryWizardInfo>(&amount, SummaryOperation::sum));
            info.groups[1]->summaries.push_back(std::make_unique<SummaryWizardInfo>(&region, SummaryOperation::count));
        });
    }

    // Follows the context without a check, so a test must first make sure that a chart was left.
    const ChartLook& look() const { return choices->chart->context->look(); }

    test::FakeChartGraphs graphs;
    RDFieldDefinition& region = column(L"orders.region");
    RDFieldDefinition& id = column(L"orders.id");
    RDFieldDefinition& amount = column(L"orders.amount");
};

// Entry 0 charts the region alone and offers the sum, stored as group 0 and summary 1. Entry 1
// charts the region and the id and offers the count of the inner group, stored as group 1 and
// summary 0.
TEST_F(ChartPage, EachTypeLeavesAStyleOfItsKindAndAChartOfTheChosenGroupsAndSummary)
{
    struct Row
    {
        const char* name;
        int type;
        int groupEntry;
        std::int32_t kind, subtype;
        // Indexes into the choices, not into the combos: the summary is counted within its own
        // group, including those that cannot be charted.
        std::uint16_t group, summary;
    };
    const Row rows[] = {
        {"a bar of the first group", VWizardChartPageBase::barChart, 0, ChartKind::bar, 0, 0, 1},
        {"a line of the first two", VWizardChartPageBase::lineChart, 1, ChartKind::line, 13, 1, 0},
        {"a pie of one group", VWizardChartPageBase::pieChart, 0, ChartKind::pie, 31, 0, 1},
        {"a pie of two groups", VWizardChartPageBase::pieChart, 1, ChartKind::pie, 32, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Lines groupEntries, summaryEntries;
        bool enabledBefore = true;
        driver.then([&](HWND sheet) {
            HWND page = currentPage(sheet);
            // Read before a type is clicked, while no chart is chosen yet.
            enabledBefore = IsWindowEnabled(GetDlgItem(page, chartPageGroupCombo));
            clickType(page, row.type);
            groupEntries = entriesOf(page, chartPageGroupCombo);
            choose(page, chartPageGroupCombo, row.groupEntry);
            // Read after the group is chosen, since the summaries offered are those of the last
            // group in the entry.
            summaryEntries = entriesOf(page, chartPageSummaryCombo);
            DialogDriver::click(sheet, wizardFinishButtonId);
        });
        ASSERT_EQ(runOnGroups(), IDOK);
        EXPECT_FALSE(enabledBefore) << "no chart yet";
        EXPECT_THAT(groupEntries, ElementsAre(region.getName(), region.getName() + L" and " + id.getName()));
        EXPECT_THAT(summaryEntries, ElementsAre(row.group == 0 ? summaryName(amount, SummaryOperation::sum)
                                                               : summaryName(region, SummaryOperation::count)))
            << "the maximum of a text is not offered, its count is";
        const ChartWizardInfo& chart = *choices->chart;
        ASSERT_TRUE(chart.wanted);
        ASSERT_NE(chart.context, nullptr);
        EXPECT_EQ(look().kind, row.kind);
        EXPECT_EQ(look().subtype, row.subtype);
        EXPECT_EQ(look().autoChartOptions, 1);
        if (row.kind == ChartKind::line)
            EXPECT_EQ(look().legendShown, 1) << "a line of two groups shows its legend";
        ASSERT_NE(chart.definition, nullptr);
        // The context and the style of the definition are one object, so the look checked through
        // look() is the one that the chart uses.
        EXPECT_EQ(chart.definition->getStyle(), chart.context);
        EXPECT_NE(dynamic_cast<RDGroupValueGridDefinition*>(chart.definition->getValueGridDefinition()), nullptr);
        EXPECT_EQ(chart.group, row.group);
        EXPECT_EQ(chart.summary, row.summary);
        // The title joins the groups with an ampersand, where the combo entry joins them with
        // "and".
        const std::wstring byGroups = row.group == 0 ? region.getName() : region.getName() + L" & " + id.getName();
        EXPECT_EQ(look().title(ChartTitle::title), summaryEntries[0] + L" / " + byGroups);
        EXPECT_TRUE(look().titleByDefault[0]);
        choices->chart->release();
    }
}

// The title is read after each change: the sum by region, then the count by region and id, then
// the typed text, which must outlast one more change of group.
TEST_F(ChartPage, TheTitleFollowsTheChoicesUntilTheUserTypesOne)
{
    std::wstring first, followed, typed;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        clickType(page, VWizardChartPageBase::barChart);
        first = textOf(page, chartPageTitleEdit);
        choose(page, chartPageGroupCombo, 1);
        followed = textOf(page, chartPageTitleEdit);
        SetDlgItemTextW(page, chartPageTitleEdit, L"Regions");
        // Going back to the first group would bring back the made title if the page still followed
        // the choices.
        choose(page, chartPageGroupCombo, 0);
        typed = textOf(page, chartPageTitleEdit);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    ASSERT_EQ(runOnGroups(), IDOK);
    EXPECT_EQ(first, summaryName(amount, SummaryOperation::sum) + L" / " + region.getName());
    EXPECT_EQ(followed,
              summaryName(region, SummaryOperation::count) + L" / " + region.getName() + L" & " + id.getName());
    EXPECT_EQ(typed, L"Regions");
    ASSERT_NE(choices->chart->context, nullptr);
    EXPECT_EQ(look().title(ChartTitle::title), L"Regions");
    EXPECT_FALSE(look().titleByDefault[0]) << "a title of the user's own";
    choices->chart->release();
}

TEST_F(ChartPage, NoChartEmptiesTheControlsAndLeavesNoChart)
{
    // Both values start as something other than what is expected, so the test fails if the step
    // never reads the page.
    std::wstring title = L"-";
    int selected = 0;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        // A pie is chosen first so that the controls have something to lose when no chart is
        // chosen.
        clickType(page, VWizardChartPageBase::pieChart);
        clickType(page, VWizardChartPageBase::noChart);
        title = textOf(page, chartPageTitleEdit);
        selected = static_cast<int>(SendDlgItemMessageW(page, chartPageGroupCombo, CB_GETCURSEL, 0, 0));
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    ASSERT_EQ(runOnGroups(), IDOK);
    EXPECT_EQ(title, L"");
    // CB_GETCURSEL gives -1 when no entry is selected.
    EXPECT_EQ(selected, -1);
    EXPECT_FALSE(choices->chart->wanted);
    EXPECT_EQ(choices->chart->context, nullptr);
}

// Keeps the fields and the fake graphs of the base but starts on the cross-tab's chart page; the
// start page is replaced before the test body runs the wizard.
struct CrossTabChartPage : ChartPage
{
    CrossTabChartPage() { startPage = test::crossTabChartPageIndex; }

    // The fields become row and column groups in the order given. Two summarized fields follow,
    // the region's maximum at index 0 and the amount at index 1, and only the second can be
    // charted.
    INT_PTR runOnCrossTab(std::vector<RDFieldDefinition*> rows, std::vector<RDFieldDefinition*> columns)
    {
        return run(WizardKind::crossTab, [&](WizardInfo& info) {
            VCrossTabDescription& crossTab = info.crossTab;
            for (RDFieldDefinition* field : rows)
                EXPECT_OK(crossTab.appendGroupDescription(RDGroupOptions(field), -1, L"", 0, crossTab.rowGroups()));
            for (RDFieldDefinition* field : columns)
                EXPECT_OK(crossTab.appendGroupDescription(RDGroupOptions(field), -1, L"", 0, crossTab.columnGroups()));
            EXPECT_OK(crossTab.addSummarizedField({.field = &region, .operation = SummaryOperation::maximum}));
            EXPECT_OK(crossTab.addSummarizedField({.field = &amount}));
        });
    }
};

// With a single row group and no column group, nothing is left to subdivide by, so None is the
// only entry.
TEST_F(CrossTabChartPage, OneRowGroupOffersItsFieldAndNoSubdivision)
{
    Lines change, subdivision, summaries;
    driver.then([&](HWND sheet) {
        HWND page = currentPage(sheet);
        clickType(page, VWizardChartPageBase::pieChart);
        change = entriesOf(page, chartPageGroupCombo);
        subdivision = entriesOf(page, chartPageSubdivisionCombo);
        summaries = entriesOf(page, chartPageSummaryCombo);
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    ASSERT_EQ(runOnCrossTab({&region}, {}), IDOK);
    EXPECT_THAT(change, ElementsAre(region.getName()));
    EXPECT_THAT(subdivision, ElementsAre(L"None"));
    EXPECT_THAT(summaries, ElementsAre(summaryName(amount, SummaryOperation::sum)));
    const ChartWizardInfo& chart = *choices->chart;
    ASSERT_NE(chart.context, nullptr);
    EXPECT_EQ(look().subtype, 31) << "a pie without subdivision is a single pie";
    ASSERT_NE(chart.definition, nullptr);
    const auto* grid = dynamic_cast<RDCrossTabValueGridDefinition*>(chart.definition->getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getStoredLayout(), VWizardCrossTabChartPage::byRow);
    EXPECT_FALSE(grid->getStoredMultiGroup());
    // Index 1 although the combo shows the amount as its only entry, because the maximum before it
    // still counts.
    EXPECT_EQ(grid->getStoredSummaryIndex(), 1) << "the summarized field's place in the cross-tab";
    EXPECT_EQ(look().title(ChartTitle::title), summaries[0] + L" / " + region.getName());
    choices->chart->release();
}

// The first combo lists the region, then the id; the second lists None and the fields that can
// divide the first choice. Entries 1 and 2 thus chart the id by the amount, both row fields, which
// gives the layout byRow with more than one group.
TEST_F(CrossTabChartPage, TheRowFieldSubdividedByTheColumnField)
{
    struct Row
    {
        const char* name;
        int changeEntry, subdivisionEntry;
        std::int32_t mode;
        bool subdivided;
        // The column name without its table, or null when the chart is not subdivided.
        const wchar_t* by;
    };
    const Row rows[] = {
        {"the column field alone", 0, 0, VWizardCrossTabChartPage::byColumn, false, nullptr},
        {"the row field by the column field", 1, 1, VWizardCrossTabChartPage::byRowThenColumn, true, L"region"},
        {"the row field by the second row field", 1, 2, VWizardCrossTabChartPage::byRow, true, L"amount"},
        {"the column field by the row field", 0, 1, VWizardCrossTabChartPage::byColumnThenRow, true, L"id"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Lines change, subdivision;
        driver.then([&](HWND sheet) {
            HWND page = currentPage(sheet);
            clickType(page, VWizardChartPageBase::lineChart);
            change = entriesOf(page, chartPageGroupCombo);
            choose(page, chartPageGroupCombo, row.changeEntry);
            // Read after the first combo is set, because its choice decides the entries: None,
            // region and amount for the id, but None and id for the region.
            subdivision = entriesOf(page, chartPageSubdivisionCombo);
            choose(page, chartPageSubdivisionCombo, row.subdivisionEntry);
            DialogDriver::click(sheet, wizardFinishButtonId);
        });
        // Rows: id, then amount; columns: region.
        ASSERT_EQ(runOnCrossTab({&id, &amount}, {&region}), IDOK);
        EXPECT_THAT(change, ElementsAre(region.getName(), id.getName())) << "the column field first";
        if (row.changeEntry == 1)
            EXPECT_THAT(subdivision, ElementsAre(L"None", region.getName(), amount.getName()));
        else
            EXPECT_THAT(subdivision, ElementsAre(L"None", id.getName())) << "one column group has no second";
        const ChartWizardInfo& chart = *choices->chart;
        ASSERT_NE(chart.definition, nullptr);
        const auto* grid = dynamic_cast<RDCrossTabValueGridDefinition*>(chart.definition->getValueGridDefinition());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getStoredLayout(), row.mode);
        EXPECT_EQ(grid->getStoredMultiGroup(), row.subdivided);
        // The legend is checked only for subdivided lines; the first row of the table says nothing
        // about it.
        if (row.subdivided)
            EXPECT_EQ(look().legendShown, 1) << "a subdivided line shows its legend";
        const std::wstring on = row.changeEntry == 1 ? id.getName() : region.getName();
        // For the second row of the table this gives the id and the region joined by an ampersand;
        // without a subdivision the first field stands alone.
        const std::wstring by =
            row.by ? on + L" & " + column((std::wstring(L"orders.") + row.by).c_str()).getName() : on;
        EXPECT_EQ(look().title(ChartTitle::title), summaryName(amount, SummaryOperation::sum) + L" / " + by);
        choices->chart->release();
    }
}

} // namespace
} // namespace zentyr::ui
