// A subreport that holds a chart of its own cross-tab, in a report saved with its records and opened again with the
// table gone: the chart's records and its graph read back as they were saved, and on the page the chart shows the
// sums that SQL gives, before the save and after. The graph that a save stores is the same bytes however often the
// report is opened, drawn and saved again.
#include "database/engine/QueryEngineHolder.h"
#include "document/RDReportDocument.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/ChartGraphs.h"
#include "charts/ChartLibrary.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <cstring>

namespace zentyr::test {
namespace {

// Sums that no step of the value axis and no cell of the cross-tab (which shows cents) reads as.
constexpr char ordersSql[] =
    "CREATE TABLE orders(id INTEGER, customer TEXT, amount REAL);"
    "INSERT INTO orders VALUES (1, 'Avalon', 100.15), (2, 'Brook', 47.25), (3, 'Avalon', 23.2),"
    " (4, 'Cedar', 88.7);";

RDSection& reportHeaderOf(RDReportDefinition& report)
{
    return *report.getReportAreaPair()->getArea(true)->getSection(0);
}

/// The subreport "Amounts" of `sub`: a cross-tab of the amounts by customer in its report header and below it a bar
/// chart of it that shows each bar's figure.
RDChartObject& makeSubreportWithChart(RDReportDocument& sub, const SqliteFixture& data)
{
    RDReportDefinition& subreport = *sub.getReportDefinition();
    EXPECT_OK(subreport.initialise());
    EXPECT_OK(sub.createFormulaInterface());
    sub.setReportName(L"Amounts");
    addSqliteTable(subreport, data, L"orders");
    RDSection& header = reportHeaderOf(subreport);
    subreport.setSectionHeight(header, 4000);
    RDFieldDefinition* customer = nullptr;
    RDFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* found = nullptr;
    EXPECT_OK(subreport.getFieldManager()->findDatabaseField(L"orders.customer", found));
    customer = found;
    EXPECT_OK(subreport.getFieldManager()->findDatabaseField(L"orders.amount", found));
    amount = found;
    auto made = std::make_unique<RDCrossTabObject>(header);
    made->recalcLayout();
    auto& crossTab = static_cast<RDCrossTabObject&>(subreport.insertObject(std::move(made), header, {0, 0, 3000, 600}));
    EXPECT_OK(crossTab.addRow(*customer));
    EXPECT_OK(crossTab.addSummarizedField({.field = amount}));

    auto style = std::make_unique<RDChartStyle>(&subreport);
    EXPECT_OK(style->createGraph());
    style->look().kind = ChartKind::bar;
    style->look().subtype = 0;
    // The look takes what the template holds, as a chart made by a script or the designer does.
    ChartGraphs::of(&subreport)->chooseTemplate(style->getGraph(), ChartKind::bar, 0, false);
    ChartGraphs::of(&subreport)->readStyle(style->getGraph(), style->look());
    auto* definition = new RDChartDefinition(
        &subreport, std::make_unique<RDCrossTabValueGridDefinition>(&subreport, &crossTab, 0, 0, false),
        style.release());
    auto chart = std::make_unique<RDChartObject>(header, definition);
    const TwipsRect place{200, 900, 200 + 5760, 900 + 2880};
    chart->setSize(place.size());
    chart->setAreaPair(header.getAreaPair());
    refreshDefaultTitles(*definition);
    auto& placed = static_cast<RDChartObject&>(subreport.insertObject(std::move(chart), header, place));
    placed.buildSampleGrid();
    ChartLook& look = placed.getChartStyle()->look();
    look.title(ChartTitle::title) = L"Amounts";
    look.titleByDefault[0] = false;
    look.dataPoint = 2;
    placed.getChartStyle()->refreshGraph();
    return placed;
}

RDChartObject* chartOf(const RDReportDocument& sub)
{
    for (RDReportObject* object : sub.getReportDefinition()->collectAllObjects())
        if (auto* chart = dynamic_cast<RDChartObject*>(object))
            return chart;
    return nullptr;
}

/// The id as the record stream writes a long: big-endian.
std::array<std::byte, 4> storedId(std::uint32_t id)
{
    return {std::byte(id >> 24), std::byte(id >> 16), std::byte(id >> 8), std::byte(id)};
}

/// The chart's records as it writes them now, with the id of the graph's stream, which each write takes afresh, as 0.
/// The id is found where two writes differ, each holding its own id there: a search for its bytes alone could stop
/// at any other field that holds the same bytes, in one write and not in another.
std::vector<std::byte> recordsOf(RDChartObject& chart, RDReportDocument& document)
{
    const auto write = [&](std::uint32_t& id) {
        std::vector<std::byte> bytes = storedRecords([&](CSRecordStream& stream) { return chart.writeRecords(stream); },
                                                     RecordOptions{}, &document);
        id = chart.getChartStyle()->getChartId();
        return bytes;
    };
    std::uint32_t firstId = 0;
    std::uint32_t id = 0;
    const std::vector<std::byte> first = write(firstId);
    std::vector<std::byte> bytes = write(id);
    EXPECT_NE(firstId, id) << "each write takes a fresh id";
    EXPECT_EQ(first.size(), bytes.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < std::min(first.size(), bytes.size()); ++i)
        if (first[i] != bytes[i])
            differing.push_back(i);
    if (differing.empty() || differing.back() - differing.front() >= 4 || differing.back() < 3) {
        ADD_FAILURE() << "two writes differ elsewhere than in the id: " << toHex(first) << " / " << toHex(bytes);
        return bytes;
    }
    const auto holds = [](const std::vector<std::byte>& in, std::size_t at, std::uint32_t value) {
        return at + 4 <= in.size() && std::ranges::equal(std::span(in).subspan(at, 4), storedId(value));
    };
    for (std::size_t at = differing.back() - 3; at <= differing.front(); ++at)
        if (holds(first, at, firstId) && holds(bytes, at, id)) {
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 4, std::byte{0});
            return bytes;
        }
    ADD_FAILURE() << "the records hold the id " << id << " nowhere: " << toHex(bytes);
    return bytes;
}

/// Each customer's sum, as SQL gives it rounded to the unit, stands once on the page (the chart's figure), and the
/// customer's name at least twice (the cross-tab's row and the chart's bar).
void judgeBySql(const std::vector<Page>& pages, const TextRows& sums)
{
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    const auto count = [&](const std::string& text) {
        return std::ranges::count_if(page, [&](const Word& word) { return word.text == text; });
    };
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_EQ(count("Amounts"), 1) << textOf(page);
    for (const std::string& row : sums) {
        const std::string customer = row.substr(0, row.find('|'));
        const std::string sum = row.substr(row.find('|') + 1);
        EXPECT_GE(count(customer), 2) << customer << ": " << textOf(page);
        EXPECT_EQ(count(sum), 1) << customer << "'s sum " << sum << ": " << textOf(page);
    }
}

/// The report of `makeSubreportWithChart`'s subreport in its report header, in `report`.
RDChartObject& placeSubreportWithChart(TestReport& report, const SqliteFixture& data)
{
    addSqliteTable(report.definition(), data, L"orders");
    for (RDSection* section : report->sectionOrder())
        section->setHeight(0);
    RDSection& header = report.section(AreaPairKind::report, true);
    header.setHeight(4200);
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDChartObject& chart = makeSubreportWithChart(sub, data);
    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    report->insertObject(std::make_unique<RDSubreportObject>(&header, font, RGB(0, 0, 0), sub.getSubdocumentNumber()),
                         header, {0, 0, 7000, 4000});
    return chart;
}

/// What a save of the chart stores of its graph: the graph file, and the compressed copy of it that copies and undo
/// carry, in hexadecimal.
std::string storedGraphOf(const RDChartObject& chart)
{
    DSChartInterface& charts = *DSChartInterface::instance();
    std::vector<std::byte> image;
    std::vector<std::byte> copy;
    EXPECT_OK(charts.saveGraphToMemory(chart.getChartStyle()->getGraph(), image));
    EXPECT_OK(charts.saveGraphToCompressedCopy(chart.getChartStyle()->getGraph(), copy));
    return toHex(image) + " / " + toHex(copy);
}

TEST(SubreportChart, StoresTheSameGraphWhenOpenedDrawnAndSavedAgain)
{
    SqliteFixture data(ordersSql);
    TempFolder folder;
    const std::wstring first = folder.file(L"first.rpt");
    std::string saved;
    {
        TestReport report;
        RDChartObject& chart = placeSubreportWithChart(report, data);
        // Drawn with the table's figures before it is saved, as a report previewed and then saved is.
        ASSERT_FALSE(exportPdfPages(*report.document).empty());
        report.document->setSaveDataWithReport(true);
        ASSERT_OK(report.document->saveDocument(first));
        saved = storedGraphOf(chart);
        report.document->closeDocument();
    }
    // Opened (which draws the design's sample figures into the graph), saved; opened again, drawn from the saved
    // records, saved: each time the graph that was stored.
    std::wstring path = first;
    for (const char* next : {"second.rpt", "third.rpt"}) {
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(path));
        RDChartObject* chart = chartOf(*reopened->getSubreportDocument(0));
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(storedGraphOf(*chart), saved) << "opened before saving " << next;
        if (path != first)
            ASSERT_FALSE(exportPdfPages(*reopened).empty());
        path = folder.file(std::wstring(next, next + std::strlen(next)));
        ASSERT_OK(reopened->saveDocument(path));
        EXPECT_EQ(storedGraphOf(*chart), saved) << "saved as " << next;
        reopened->closeDocument();
    }
}

TEST(SubreportChart, IsReadBackAsSavedWithItsRecordsAndDrawsWhatSqlTotalsWithTheTableGone)
{
    SqliteFixture data(ordersSql);
    const TextRows sums = data.rows("SELECT customer, CAST(round(sum(amount)) AS INTEGER) FROM orders "
                                    "GROUP BY customer ORDER BY customer");
    TempFolder folder;
    const std::wstring path = folder.file(L"subreport.rpt");
    std::vector<std::byte> records;
    std::uint32_t savedId = 0;
    {
        TestReport report;
        RDChartObject& chart = placeSubreportWithChart(report, data);
        RDReportDocument& sub = *report.document->getSubreportDocument(0);
        ASSERT_NO_FATAL_FAILURE(judgeBySql(exportPdfPages(*report.document), sums));
        report.document->setSaveDataWithReport(true);
        ASSERT_OK(report.document->saveDocument(path));
        // As the save left them.
        savedId = chart.getChartStyle()->getChartId();
        records = recordsOf(chart, sub);
        ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
        ASSERT_OK(sub.getReportDefinition()->getDatabaseDefinition()->closeConnections(false));
        report.document->closeDocument();
    }
    data.execute("DROP TABLE orders");
    releaseSharedQueryEngine();

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    ASSERT_EQ(reopened->getSubreportDocuments().size(), 1u);
    RDReportDocument& sub = *reopened->getSubreportDocument(0);
    RDChartObject* chart = chartOf(sub);
    ASSERT_NE(chart, nullptr);
    // Its graph was read from the chart stream that the save wrote into the subreport's storage.
    ChartGraphs* graphs = ChartGraphs::of(sub.getReportDefinition());
    ASSERT_NE(graphs, nullptr);
    EXPECT_EQ(chart->getChartStyle()->getChartId(), savedId);
    EXPECT_TRUE(graphs->hasChartStream(savedId, sub));
    EXPECT_EQ(toHex(recordsOf(*chart, sub)), toHex(records));
    ASSERT_NO_FATAL_FAILURE(judgeBySql(exportPdfPages(*reopened), sums));
}

/// Whether the graph holds a setting of its own for the whole graph, and what its first value is.
std::pair<bool, std::int16_t> heldSetting(ChartGraph graph, std::int16_t attribute)
{
    TDGAttrValue value{};
    const bool held = GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value) == libraryOk;
    return {held, value.s[0]};
}

TEST(SubreportChart, ASavedChartNeverDrawnGainsItsTitlesAtItsFirstDrawingAndNothingMore)
{
    SqliteFixture data(ordersSql);
    TempFolder folder;
    const std::wstring path = folder.file(L"undrawn.rpt");
    {
        TestReport report;
        placeSubreportWithChart(report, data);
        ASSERT_OK(report.document->saveDocument(path));
        report.document->closeDocument();
    }
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    RDChartObject* chart = chartOf(*reopened->getSubreportDocument(0));
    ASSERT_NE(chart, nullptr);
    const ChartGraph graph = chart->getChartStyle()->getGraph();
    constexpr std::int16_t legendLayout = 554;
    constexpr std::int16_t titleSwitches[] = {598, 597, 596, 124, 319, 125, 322, 126, 326};
    const auto legendBefore = heldSetting(graph, legendLayout);
    ASSERT_FALSE(exportPdfPages(*reopened).empty());
    // The refresh writes the titles and switches them on; drawing puts back the legend's layout only where it
    // changed, so a graph that held none still holds none.
    EXPECT_EQ(heldSetting(graph, legendLayout), legendBefore);
    for (const std::int16_t attribute : titleSwitches)
        EXPECT_EQ(heldSetting(graph, attribute), std::make_pair(true, std::int16_t{1})) << attribute;
    char title[kChartTextCapacity] = {};
    ASSERT_EQ(GetGraphTitle(graph, title), libraryOk);
    EXPECT_STREQ(title, "Amounts");
    // From the first drawing on, the graph stays as it is.
    const std::string drawnOnce = storedGraphOf(*chart);
    ASSERT_FALSE(exportPdfPages(*reopened).empty());
    EXPECT_EQ(storedGraphOf(*chart), drawnOnce);
    reopened->closeDocument();
}

} // namespace
} // namespace zentyr::test
