// The titles of charts on the pages of a report grouped by region: a chart in each region's header, of its customers'
// sums, names its region in its subtitle made by default ("For East"), in SQL's order of the regions, and shows the
// subtitle that the user typed in every group; a chart in the report header shows its own title and subtitle once.
#include "document/RDReportDocument.h"
#include "model/areas/RDSection.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/ChartGraphs.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/system/Utf8.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

struct RegionChartsReport
{
    RegionChartsReport()
        : data("CREATE TABLE orders(region TEXT, customer TEXT, amount INTEGER);"
               "INSERT INTO orders VALUES ('West', 'Dune', 800), ('East', 'Avalon', 500), ('North', 'Cedar', 700),"
               " ('East', 'Brook', 300), ('West', 'Elm', 200), ('East', 'Avalon', 400);")
    {
        addSqliteTable(report.definition(), data, L"orders");
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        RDGroupAreaPair& region = report.addGroup(report.column(L"orders.region"));
        RDSection& reportHeader = report.section(AreaPairKind::report, true);
        RDSection& regionHeader = report.section(AreaPairKind::group, true, 0);
        reportHeader.setHeight(3200);
        regionHeader.setHeight(3200);
        // The report's chart of the regions' sums, and each region's of its customers', grouped by the chart itself.
        auto regions = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        EXPECT_EQ(regions->addCondition(region.getGroupOptions()), Status::ok);
        regions->addSummaryField(&report.addSum(report.column(L"orders.amount"), &region));
        totals = &addChart(reportHeader, std::move(regions));
        auto customers = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
        EXPECT_EQ(customers->addCondition(RDGroupOptions(&report.column(L"orders.customer"))), Status::ok);
        EXPECT_EQ(customers->addSummaryOf(report.column(L"orders.amount"), SummaryOperation::sum), Status::ok);
        perRegion = &addChart(regionHeader, std::move(customers));
        setTitle(*totals, ChartTitle::title, L"Regional sales");
        setTitle(*totals, ChartTitle::subtitle, L"2024");
        setTitle(*perRegion, ChartTitle::title, L"Customers");
    }

    /// A bar chart of the grid's values, in the section.
    RDChartObject& addChart(RDSection& section, std::unique_ptr<RDValueGridDefinitionBase> grid)
    {
        RDReportDefinition* definition = &report.definition();
        auto style = std::make_unique<RDChartStyle>(definition);
        EXPECT_EQ(style->createGraph(), Status::ok);
        style->look().kind = ChartKind::bar;
        ChartGraphs::of(definition)->chooseTemplate(style->getGraph(), ChartKind::bar, 0, false);
        auto* chartDefinition = new RDChartDefinition(definition, std::move(grid), style.release());
        auto made = std::make_unique<RDChartObject>(section, chartDefinition);
        made->setSize({5760, 2880});
        made->setAreaPair(section.getAreaPair());
        refreshDefaultTitles(*chartDefinition);
        RDChartObject& chart = report.place(std::move(made), section, TwipsRect::at({200, 100}, {5760, 2880}));
        chart.buildSampleGrid();
        return chart;
    }

    static void setTitle(RDChartObject& chart, ChartTitle which, std::wstring text)
    {
        ChartLook& look = chart.getChartStyle()->look();
        look.title(which) = std::move(text);
        look.titleByDefault[static_cast<std::size_t>(which)] = false;
    }

    std::vector<std::string> regions() const { return data.rows("SELECT DISTINCT region FROM orders ORDER BY region"); }

    SqliteFixture data;
    TestReport report;
    RDChartObject* totals = nullptr;
    RDChartObject* perRegion = nullptr;
};

/// The words of every page of the report's PDF, in reading order.
std::vector<Word> wordsOf(RDReportDocument& document)
{
    std::vector<Word> words;
    const std::vector<Page> pages = exportPdfPages(document);
    EXPECT_FALSE(pages.empty()) << "no pages";
    for (const Page& page : pages)
        words.insert(words.end(), page.begin(), page.end());
    return words;
}

std::ptrdiff_t countOf(const std::vector<Word>& words, const std::string& text)
{
    return std::ranges::count_if(words, [&](const Word& word) { return word.text == text; });
}

TEST(ChartTitles, EachGroupsChartNamesItsGroupInItsSubtitleAndAReportsChartShowsItsOwnTitlesOnce)
{
    RegionChartsReport fixture;
    const std::vector<std::string> regions = fixture.regions();
    ASSERT_EQ(regions.size(), 3u);
    ASSERT_TRUE(
        fixture.perRegion->getChartStyle()->look().titleByDefault[static_cast<std::size_t>(ChartTitle::subtitle)]);

    const std::vector<Word> words = wordsOf(*fixture.report.document);
    std::string text;
    for (const Word& word : words)
        text += word.text + " ";
    std::vector<std::string> named;
    for (std::size_t at = 0; at + 1 < words.size(); ++at)
        if (words[at].text == "For")
            named.push_back(words[at + 1].text);
    EXPECT_EQ(named, regions) << text;
    EXPECT_EQ(countOf(words, "Customers"), 3) << text;
    EXPECT_EQ(countOf(words, "Regional"), 1) << text;
    EXPECT_EQ(countOf(words, "2024"), 1) << text;

    // A subtitle that the user typed stands in every group.
    RegionChartsReport::setTitle(*fixture.perRegion, ChartTitle::subtitle, L"Mine");
    const std::vector<Word> typed = wordsOf(*fixture.report.document);
    EXPECT_EQ(countOf(typed, "Mine"), 3);
    EXPECT_EQ(countOf(typed, "For"), 0);
}

} // namespace
} // namespace zentyr::test
