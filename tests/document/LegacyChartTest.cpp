/*
 * Loads small legacy reports built in memory and checks how the chart records in them are
 * converted. A test gets its report from groupedOrders, puts the records of its charts into a
 * section's graphicObjects and hands the report to the fixture's open, which writes it to a
 * temporary file and loads that into a new document. The checks then go from an area of the report
 * definition down to the chart object, its style and its value grid. The chart library has to be
 * found first, because barChart has its graph file made by that library.
 */
#include "document/RDReportDocument.h"
#include "document/legacy/LegacyReportFiles.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "support/errors/ErrorMessages.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentyr {
namespace {

using namespace test;

/// Orders (Amount, Region, Customer), grouped by Region and then by Customer when `groups` is 2. Its section numbers
/// are 0 the report header, 1 the page header, the group headers, the details, the group footers, the page footer
/// and the summary.
LegacyReport groupedOrders(std::uint16_t groups)
{
    using namespace legacyLayout;
    LegacyReport report;
    report.database.tables.push_back({.module = "pdsodbc.dll",
                                      .location = "Orders",
                                      .alias = "Orders",
                                      .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"}});
    report.database.tables.back().fields.push_back({"Amount", 6, 8});
    report.database.tables.back().fields.push_back({"Region", 11, 20});
    report.database.tables.back().fields.push_back({"Customer", 11, 20});
    // The tests index report.sections by this list and not by the section numbers above: 0 is the
    // report header, 2 the details and 4 the summary, whatever the number of groups.
    for (const std::uint16_t kind : {reportHeader, pageHeader, details, pageFooter, summary})
        report.sections.push_back({.kind = kind});
    // Counts the five section records just added. Groups are counted apart, so this stays 5 with
    // one or two groups.
    report.sectionCount = 5;
    report.groupCount = groups;
    // The size test ends the additions: with one group Orders.Region is added, then 1 < 1 fails
    // and Orders.Customer is left out; with none, both are. The two names here are the most that
    // groupCount can be matched with.
    for (const char* field : {"Orders.Region", "Orders.Customer"})
        if (report.groups.size() < groups)
            report.groups.push_back(group(legacyField::databaseField(field)));
    return report;
}

class LegacyChart : public testing::Test
{
protected:
    void SetUp() override
    {
        charts = DSChartInterface::instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests use charts
        // without checking it again.
        ASSERT_TRUE(charts) << "the chart library was not found";
    }

    /// The graph file of a pie without its legend: what the file's graph gives shows through the chart's own kind.
    std::vector<std::byte> pieWithoutLegend() const
    {
        const ChartGraph graph = charts->allocateGraph();
        // Kind and legend are chosen to tell two sources apart. The chart record says bar, so a
        // bar without a legend must have its kind from the record and its missing legend from this
        // graph.
        EXPECT_TRUE(charts->setChartType(graph, ChartKind::pie, 32));
        charts->showLegend(graph, 0);
        std::vector<std::byte> image;
        // EXPECT lets the function run on after a failure, so the graph is still freed.
        EXPECT_OK(charts->saveGraphToMemory(graph, image));
        charts->freeGraph(graph);
        return image;
    }

    /// A bar chart of the sum of Amount by the groups, at (100, 50) to (3100, 2050).
    legacyLayout::Chart barChart() const
    {
        // The tests expect chartType 2 to become ChartKind::bar with subtype 1. Of the eight
        // titles they look for six by name; "Z first" and "X first" differ from the last ones, so
        // a group or series title taken from the wrong position shows.
        return {.placement = {.rect = {100, 50, 3100, 2050}},
                .chartType = 2,
                .dataKind = 5,
                .firstLimit = 10.5,
                .secondLimit = 1e-15,
                .summary = legacyField::summaryField(0, 2, legacyField::databaseField("Orders.Amount")),
                .graph = pieWithoutLegend(),
                .packedPiece = 40,
                .titles = {"Sales", "By region", "Footnote", "Z first", "X first", "X last", "Amount", "Z last"}};
    }

    // Puts a new document in the fixture at each call, so chart pointers must be fetched again
    // after it. The status goes back unchecked, which lets a test expect a refusal.
    Status open(const LegacyReport& report)
    {
        writeFileBytes(path, report.records().bytes());
        document = RDReportDocument::create();
        return loadLegacyReportFile(*document, path, false);
    }

    // Looks at the first object of the area's first section and nowhere else. A missing area, an
    // area without sections, an empty section and an object of another type all give null.
    const RDChartObject* chartIn(const RDArea* area) const
    {
        if (!area || area->getSectionCount() == 0 || area->getSection(0)->getObjectCount() == 0)
            return nullptr;
        return dynamic_cast<const RDChartObject*>(area->getSection(0)->getObjectAt(0));
    }

    const RDArea* reportHeader(const RDReportDocument& of) const
    {
        return of.getReportDefinition()->getReportAreaPair()->getHeaderArea();
    }

    ScriptedUser user;
    TempFolder folder;
    // Members are initialised in the order of their declaration, so folder must stay above path.
    const std::wstring path = folder.file(L"old.rpt");
    DSChartInterface* charts = nullptr;
    RefPtr<RDReportDocument> document;
};

TEST_F(LegacyChart, AChartShowsItsSummaryByTheGroupsWithTheKindTitlesAndLimitsOfItsRecordsOverItsGraph)
{
    LegacyReport report = groupedOrders(1);
    report.sections[0].graphicObjects = {barChart().records()};
    ASSERT_OK(open(report));
    const RDReportDefinition& definition = *document->getReportDefinition();
    const RDChartObject* chart = chartIn(reportHeader(*document));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->getRect(), (TwipsRect{100, 50, 3100, 2050}));

    const RDChartStyle& style = *chart->getChartStyle();
    const ChartLook& look = style.look();
    EXPECT_EQ(std::make_pair(look.kind, look.subtype), std::make_pair(ChartKind::bar, 1)) << "the record's type";
    // Starting at -1 keeps an output that was left unset from passing for a real kind or subtype.
    std::int32_t kind = -1, subtype = -1;
    // The style's look and the graph it holds each have a type. Asking the graph shows that the
    // record's bar has replaced the pie in it as well.
    charts->getChartType(style.getGraph(), kind, subtype);
    EXPECT_EQ(std::make_pair(kind, subtype), std::make_pair(ChartKind::bar, 1)) << "the graph takes it";
    EXPECT_EQ(look.legendShown, 0) << "the graph file's own look";
    const std::pair<ChartTitle, const wchar_t*> titles[] = {
        {ChartTitle::title, L"Sales"},  {ChartTitle::subtitle, L"By region"}, {ChartTitle::footnote, L"Footnote"},
        {ChartTitle::group, L"X last"}, {ChartTitle::data, L"Amount"},        {ChartTitle::series, L"Z last"}};
    for (const auto& [title, text] : titles)
        EXPECT_EQ(look.title(title), text) << static_cast<int>(title);
    // The first limit arrives as the minimum and the second as the maximum. The comparison is
    // exact: 1e-15 must come out as 0.0 and not merely close to it.
    EXPECT_EQ(look.axis(ValueAxis::data).minimum, 10.5);
    EXPECT_EQ(look.axis(ValueAxis::data).maximum, 0.0) << "a limit this small stands for none";
    EXPECT_TRUE(look.axis(ValueAxis::series).autoScale);

    const RDChartDefinition& chartDefinition = *chart->getChartDefinition();
    EXPECT_EQ(chartDefinition.getLegacyDataKind(), 5);
    const auto* groups = dynamic_cast<const RDGroupValueGridDefinition*>(chartDefinition.getValueGridDefinition());
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->getConditionCount(), 1u);
    // Pointers are compared, so the chart has to use the group's own condition field and not an
    // equal copy.
    EXPECT_EQ(groups->getCondition(0).getConditionField(),
              definition.getGroupAreaPair(0)->getGroupOptions().getConditionField());
    ASSERT_EQ(groups->getSummaryCount(), 1u);
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(groups->getSummaryField(0));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->getKey().operation, SummaryOperation::sum);
    EXPECT_EQ(summary->getKey().areaPair, definition.getGroupAreaPair(0));
    const RDFieldDefinition* amount = definition.getFieldManager()->findDatabaseFieldByName(L"Orders.Amount");
    EXPECT_EQ(summary->getKey().field, amount);

    // The first save writes it as a current chart.
    const std::wstring current = folder.file(L"current.rpt");
    ASSERT_OK(document->saveDocument(current));
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current));
    const RDChartObject* reread = chartIn(reportHeader(*reopened));
    ASSERT_TRUE(reread);
    // The reopened document has objects of its own, so values are compared from here on. For
    // conditions and summaries that leaves their counts, since field pointers of two documents do
    // not match.
    EXPECT_EQ(reread->getRect(), chart->getRect());
    EXPECT_EQ(reread->getChartStyle()->look().titles, look.titles);
    EXPECT_EQ(std::make_pair(reread->getChartStyle()->look().kind, reread->getChartStyle()->look().subtype),
              std::make_pair(ChartKind::bar, 1));
    const auto* rereadGroups =
        dynamic_cast<const RDGroupValueGridDefinition*>(reread->getChartDefinition()->getValueGridDefinition());
    ASSERT_TRUE(rereadGroups);
    EXPECT_EQ(rereadGroups->getConditionCount(), 1u);
    EXPECT_EQ(rereadGroups->getSummaryCount(), 1u);
}

TEST_F(LegacyChart, AChartOfTwoDimensionsTakesTwoGroupsAndAGraphThatDoesNotLoadGivesTheTemplate)
{
    LegacyReport report = groupedOrders(2);
    legacyLayout::Chart chart = barChart();
    // Without this flag the chart takes two conditions, which is why the report is built with two
    // groups.
    chart.oneGroupDimension = false;
    // These 300 equal bytes are no graph, yet the report must still load: kind and title come from
    // the record, and the legend, which barChart's own graph hides, is shown again.
    chart.graph = std::vector<std::byte>(300, std::byte{0x41});
    report.sections[0].graphicObjects = {chart.records()};
    ASSERT_OK(open(report));
    const RDChartObject* converted = chartIn(reportHeader(*document));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->getChartDefinition()->getValueGridDefinition()->getConditionLevelCount(), 2);
    const auto* groups =
        dynamic_cast<const RDGroupValueGridDefinition*>(converted->getChartDefinition()->getValueGridDefinition());
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->getConditionCount(), 2u);
    const ChartLook& look = converted->getChartStyle()->look();
    EXPECT_EQ(look.kind, ChartKind::bar);
    EXPECT_EQ(look.legendShown, 1) << "the template's";
    EXPECT_EQ(look.title(ChartTitle::title), L"Sales");
}

TEST_F(LegacyChart, AGraphSizeThatItsPackedBytesCannotHoldClaimsNoMemoryAndGivesTheTemplate)
{
    LegacyReport report = groupedOrders(1);
    legacyLayout::Chart chart = barChart();
    chart.graph = std::vector<std::byte>(300, std::byte{0x41});
    // The claim is about 2.4 GB for a graph of 300 bytes. It fits an unsigned 32-bit size but not
    // a signed one, and lies far above the block limit of 16 << 20, or 16,777,216 bytes.
    chart.recordedGraphSize = 2'400'000'000;
    report.sections[0].graphicObjects = {chart.records()};
    // Static, so that the lambda below can write to it without a capture. It stays 0 unless a
    // request over the limit is reported.
    static std::size_t refused = 0;
    constexpr std::size_t mostAnyBlockNeeds = 16 << 20;
    test::GuardPages::limitBlocks(mostAnyBlockNeeds, [](std::size_t requested) { refused = requested; });
    const Status opened = open(report);
    // The limit is lifted before the status is asserted, because a failing ASSERT_OK leaves the
    // test at once and would leave the limit set.
    test::GuardPages::limitBlocks(SIZE_MAX, nullptr);
    ASSERT_OK(opened);
    EXPECT_EQ(refused, 0u);
    const RDChartObject* converted = chartIn(reportHeader(*document));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->getChartStyle()->look().legendShown, 1) << "the template's";
}

TEST_F(LegacyChart, ChartsOfAReportWithACrossTabShowTheCrossTabsSummary)
{
    using namespace legacyField;
    LegacyReport report = groupedOrders(0);
    const TaggedRecords amount = databaseField("Orders.Amount");
    // The cross-tab takes the place of the details record. After the conversion it is expected in
    // the first section of the report footer, with the charts of the summary in the second.
    report.sections[2] = {.replacement = legacyLayout::crossTab(amount, {databaseField("Orders.Region")},
                                                                {databaseField("Orders.Customer")})};
    // Read while the cross-tab is being converted: the shorter record shows the cross-tab's data.
    legacyLayout::Chart shorter = barChart();
    shorter.recordLength = 26;
    shorter.oneGroupDimension = false;
    shorter.summary = databaseField("Orders.Amount");
    legacyLayout::Chart full = barChart();
    full.placement.rect = {4000, 0, 6000, 2000};
    report.sections[4].graphicObjects = {shorter.records(), full.records()};
    ASSERT_OK(open(report));
    const RDReportDefinition& definition = *document->getReportDefinition();
    const RDArea& footer = *definition.getReportAreaPair()->getFooterArea();
    ASSERT_EQ(footer.getSectionCount(), 2u);
    const auto* grid = dynamic_cast<const RDCrossTabObject*>(footer.getSection(0)->getObjectAt(0));
    ASSERT_TRUE(grid);
    const RDSection& summary = *footer.getSection(1);
    ASSERT_EQ(summary.getObjectCount(), 2u);
    // Data kind and stored multi-group flag by chart: the short record comes out with kind 3
    // although barChart gives 5, while the full one keeps its 5.
    const std::pair<int, bool> expected[] = {{3, true}, {5, false}};
    for (std::size_t index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const auto* chart = dynamic_cast<const RDChartObject*>(summary.getObjectAt(index));
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->getChartDefinition()->getLegacyDataKind(), expected[index].first);
        const auto* values =
            dynamic_cast<const RDCrossTabValueGridDefinition*>(chart->getChartDefinition()->getValueGridDefinition());
        ASSERT_TRUE(values);
        EXPECT_EQ(values->getGridObject(), grid);
        EXPECT_EQ(values->getSummary(), grid->getSummaryField(0));
        EXPECT_EQ(values->getStoredMultiGroup(), expected[index].second);
    }
}

TEST_F(LegacyChart, ChartRecordsThatDoNotHoldTogetherAreRefused)
{
    // Builds a sound chart anew for each case, so the change made by damage is the only difference
    // and no case carries over into the next.
    const auto withChart = [&](const std::function<void(legacyLayout::Chart&)>& damage) {
        LegacyReport report = groupedOrders(1);
        legacyLayout::Chart chart = barChart();
        damage(chart);
        report.sections[0].graphicObjects = {chart.records()};
        return open(report);
    };
    EXPECT_EQ(withChart([](auto& chart) { chart.hasTitles = false; }), FileError::invalidTlvRecord);
    EXPECT_EQ(withChart([](auto& chart) { chart.chartType = 7; }), FileError::invalidTlvRecord) << "no such type";
    // Three titles remain, and "Amount" was the seventh, so the data title must be empty. The next
    // line reads the document of this very load and has to stay directly behind it.
    EXPECT_OK(withChart([](auto& chart) { chart.titles.resize(3); })) << "the missing titles are empty";
    EXPECT_EQ(chartIn(reportHeader(*document))->getChartStyle()->look().title(ChartTitle::data), L"");

    // With a factory that returns null an undamaged chart is refused with notSupported instead of
    // a record error. The factory is taken out again before the status is checked.
    ChartGraphs::install([](const RDReportDefinition&) -> ChartGraphs* { return nullptr; });
    const Status withoutLibrary = withChart([](auto&) {});
    ChartGraphs::install(nullptr);
    EXPECT_EQ(withoutLibrary, Status::notSupported);
}

} // namespace
} // namespace zentyr
