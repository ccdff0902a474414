// A chart of a cross-tab in the report header as a page formats it: it draws the grid that it holds into the metafile
// that the page writer keeps of it, its title, its labels and the top step of its value axis as text, and names that
// picture in its page record. A chart in the details holds no grid and draws nothing, and a chart too tall for the
// rest of a page moves whole to the next.
#include "fields/FieldUse.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/highlighting/ChartHighlightingItem.h"
#include "formats/highlighting/HighlightingValue.h"
#include "grids/DSChartInstance.h"
#include "grids/DSChartValueGrid.h"
#include "grids/DSGridManager.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/ObjectInstanceKeyBuilder.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "model/areas/RDSection.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/ChartGraphs.h"
#include "charts/ChartLibrary.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "export/sinks/DSPageGeneratorSink.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "pages/formatted/PFFormattedChartObject.h"
#include "support/system/Utf8.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "support/drawing/CSDrawContext.h"
#include "support/files/CSMemFile.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/DrawnPixels.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/PageObjects.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace zentyr::test {
namespace {

struct ChartReport
{
    /// A cross-tab of the amounts by the `row` column.
    explicit ChartReport(const wchar_t* row = L"orders.customer")
        : data("CREATE TABLE orders(id INTEGER, customer TEXT, amount REAL, week INTEGER);"
               "INSERT INTO orders VALUES (1, 'Avalon', 120, 1), (2, 'Brook', 45.5, 2), (3, 'Avalon', 30, 10);")
    {
        addSqliteTable(report.definition(), data, L"orders");
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        header().setHeight(4000);
        auto made = std::make_unique<RDCrossTabObject>(header());
        made->recalcLayout();
        crossTab = &report.place(std::move(made), header(), {0, 0, 3000, 600});
        EXPECT_EQ(crossTab->addRow(report.column(row)), Status::ok);
        EXPECT_EQ(crossTab->addSummarizedField({.field = &report.column(L"orders.amount")}), Status::ok);
    }

    RDSection& header() const { return report.section(AreaPairKind::report, true); }

    /// A bar chart of the cross-tab's summary, of `size`, placed at `top` in `section`.
    RDChartObject& addChart(RDSection& section, Twips top, TwipsSize size = {5760, 2880}, std::wstring title = L"",
                            std::uint16_t summary = 0)
    {
        RDReportDefinition* definition = &report.definition();
        auto style = std::make_unique<RDChartStyle>(definition);
        EXPECT_EQ(style->createGraph(), Status::ok);
        style->look().kind = ChartKind::bar;
        ChartGraphs::of(definition)->chooseTemplate(style->getGraph(), ChartKind::bar, 0, false);
        auto* chartDefinition = new RDChartDefinition(
            definition, std::make_unique<RDCrossTabValueGridDefinition>(definition, crossTab, summary, 0, false),
            style.release());
        auto chart = std::make_unique<RDChartObject>(section, chartDefinition);
        chart->setSize(size);
        chart->setAreaPair(section.getAreaPair());
        refreshDefaultTitles(*chartDefinition);
        RDChartObject& placed = report.place(std::move(chart), section, TwipsRect::at({200, top}, size));
        placed.buildSampleGrid();
        if (!title.empty()) {
            placed.getChartStyle()->look().title(ChartTitle::title) = title;
            placed.getChartStyle()->look().titleByDefault[0] = false;
        }
        return placed;
    }

    SqliteFixture data;
    TestReport report;
    RDCrossTabObject* crossTab = nullptr;
};

/// The grid's greatest value, which the value axis would not show unless it were drawn.
double greatestOf(const DSGridValueBase& grid)
{
    double greatest = 0;
    for (std::int32_t row = 0; row < grid.getRowCount(); ++row)
        for (std::int32_t column = 0; column < grid.getColumnCount(); ++column)
            greatest = std::max(greatest, grid.getNumber(row, column, 0));
    return greatest;
}

/// The chart as a page formats it.
std::unique_ptr<PFFormattedChartObject> formattedChart(const RDChartObject& chart)
{
    auto formatted = std::make_unique<PFFormattedChartObject>(chart, nullptr);
    bool dropped = false;
    EXPECT_EQ(formatted->format(PFFormatRequest{}, dropped), Status::ok);
    return formatted;
}

/// The grid that the chart draws, as a page formats it.
RefPtr<DSGridValueBase> gridDrawnBy(const RDChartObject& chart)
{
    return RefPtr<DSGridValueBase>(const_cast<DSGridValueBase*>(formattedChart(chart)->getGrid()));
}

/// The texts that a chart drawn into a metafile keeps, as the page writer keeps a chart's picture, and how many of its
/// records fill a shape.
struct DrawnMetafile
{
    std::vector<std::string> texts;
    int fills = 0;
};

DrawnMetafile drawIntoMetafile(const PFFormattedChartObject& chart)
{
    const HDC screen = GetDC(nullptr);
    const SIZE pixels{MulDiv(chart.getWidth(), GetDeviceCaps(screen, LOGPIXELSX), 1440),
                      MulDiv(chart.getHeight(), GetDeviceCaps(screen, LOGPIXELSY), 1440)};
    const RECT frame{0, 0, MulDiv(pixels.cx, GetDeviceCaps(screen, HORZSIZE) * 100, GetDeviceCaps(screen, HORZRES)),
                     MulDiv(pixels.cy, GetDeviceCaps(screen, VERTSIZE) * 100, GetDeviceCaps(screen, VERTRES))};
    const HDC dc = CreateEnhMetaFileW(screen, nullptr, &frame, nullptr);
    Status drawn = Status::ok;
    {
        CSDrawContext context(DeviceContext(dc, screen));
        drawn = chart.drawShownPart(context, RECT{0, 0, pixels.cx, pixels.cy});
    }
    const HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(drawn, Status::ok);
    DrawnMetafile seen;
    EnumEnhMetaFile(
        nullptr, metafile,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) CALLBACK -> int {
            DrawnMetafile& seen = *reinterpret_cast<DrawnMetafile*>(data);
            if (record->iType == EMR_EXTTEXTOUTW) {
                const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                const auto* chars =
                    reinterpret_cast<const wchar_t*>(reinterpret_cast<const char*>(record) + text->emrtext.offString);
                seen.texts.push_back(toUtf8(std::wstring_view(chars, text->emrtext.nChars)));
            } else if (record->iType == EMR_FILLPATH || record->iType == EMR_STROKEANDFILLPATH) {
                ++seen.fills;
            }
            return 1;
        },
        &seen, nullptr);
    DeleteEnhMetaFile(metafile);
    return seen;
}

// The chart draws the grid that it holds for the record: the label of each of its groups (the grid's columns), along
// the axis and in the legend, as the single series' groups stand as series of their own, the title and the value
// axis's top step, the grid's greatest value, are texts of its picture, and each value a filled riser.
TEST(ChartPictures, AChartDrawsItsGridsLabelsAndValuesWithItsTitle)
{
    ChartReport fixture;
    RDChartObject& chart = fixture.addChart(fixture.header(), 800, {5760, 2880}, L"Amounts");
    const std::unique_ptr<PFFormattedChartObject> page = formattedChart(chart);
    PFFormattedChartObject& formatted = *page;
    const DSGridValueBase* grid = formatted.getGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->getRowCount() * grid->getColumnCount(), 0);
    const double greatest = greatestOf(*grid);

    const DrawnMetafile drawn = drawIntoMetafile(formatted);
    const auto has = [&](const std::string& text) { return std::ranges::find(drawn.texts, text) != drawn.texts.end(); };
    EXPECT_TRUE(has("Amounts"));
    ASSERT_EQ(grid->getRowCount(), 1);
    for (std::int32_t column = 0; column < grid->getColumnCount(); ++column)
        EXPECT_EQ(std::ranges::count(drawn.texts, toUtf8(grid->getColumnLabel(column))), 2) << column;
    EXPECT_TRUE(has(std::to_string(std::lround(greatest)))) << greatest;
    EXPECT_GE(drawn.fills, grid->getRowCount() * grid->getColumnCount());
}

// A chart is kept as a picture entry of its page and writes record 63, which names the entry; the writer keeps its
// picture as a metafile where it keeps both forms.
TEST(ChartPictures, AChartsPageRecordNamesItsPictureEntry)
{
    ChartReport fixture;
    RDChartObject& chart = fixture.addChart(fixture.header(), 800);
    const std::unique_ptr<PFFormattedChartObject> page = formattedChart(chart);
    PFFormattedChartObject& formatted = *page;
    CSMemFile file;
    const auto writer = EpfPageWriter::create(file);
    ASSERT_EQ(formatted.prepareForEpf(*writer), Status::ok);
    EXPECT_EQ(writer->pictureIndex(formatted), 0);
    EXPECT_EQ(formatted.encapsulationOptionId(), 4);
    EXPECT_TRUE(formatted.wantsMetafile(*writer));
    ASSERT_EQ(formatted.writeToEpf(*writer, 0, 0), Status::ok);
    ASSERT_EQ(writer->stream().flushBuffer(), Status::ok);
    EXPECT_EQ(recordTags(file.detach()), (std::vector<int>{63}));

    // One that the writer keeps no picture of writes no record.
    CSMemFile none;
    const auto other = EpfPageWriter::create(none);
    ASSERT_EQ(formatted.writeToEpf(*other, 0, 0), Status::ok);
    ASSERT_EQ(other->stream().flushBuffer(), Status::ok);
    EXPECT_TRUE(none.detach().empty());
}

TEST(ChartPictures, AChartInTheDetailsHasNoGridAndDrawsNothing)
{
    ChartReport fixture;
    RDChartObject& chart = fixture.addChart(fixture.report.detail(), 0);
    EXPECT_EQ(gridDrawnBy(chart), nullptr);
    const std::unique_ptr<PFFormattedChartObject> page = formattedChart(chart);
    PFFormattedChartObject& formatted = *page;
    CSMemFile file;
    const auto writer = EpfPageWriter::create(file);
    ASSERT_EQ(formatted.prepareForEpf(*writer), Status::ok);
    EXPECT_EQ(writer->pictureIndex(formatted), PageTables::absent) << "no picture to keep";
    std::wstring tip;
    bool changed = true;
    EXPECT_FALSE(formatted.toolTipAt({500, 500}, {}, tip, changed));
    EXPECT_FALSE(changed);
    GroupAccessorPtr group;
    EXPECT_EQ(formatted.groupTreeValue({500, 500}, {}, group, tip), Status::ok);
    EXPECT_EQ(group, nullptr);
}

TEST(ChartPictures, AChartThatDoesNotFitMovesWholeAndOneAtThePagesTopIsCut)
{
    ChartReport fixture;
    RDChartObject& chart = fixture.addChart(fixture.header(), 800);
    const std::unique_ptr<PFFormattedChartObject> formatted = formattedChart(chart);
    bool done = true;
    ASSERT_EQ(formatted->split({.limit = {0, 2000}}, done), Status::ok);
    EXPECT_FALSE(done) << "below the top of a page it does not fit";
    EXPECT_EQ(formatted->getHeight(), 2880);
    ASSERT_EQ(formatted->split({.limit = {0, 2000}, .atTop = true}, done), Status::ok);
    EXPECT_TRUE(done);
    EXPECT_EQ(formatted->getHeight(), 2000 - 800) << "at the top it takes the room left";
}

// Read and printed to a PDF, the chart draws the grid that the report totals for it: each customer is a label of the
// page, and the value axis reaches the greatest sum that SQL gives, a round step of it here.
TEST(ChartPictures, AReadReportsChartShowsWhatSqlTotals)
{
    ChartReport fixture;
    fixture.addChart(fixture.header(), 800, {5760, 2880}, L"Amounts");
    std::vector<std::pair<std::string, double>> sums;
    sqlite3_exec(
        fixture.data.handle(), "SELECT customer, sum(amount) FROM orders GROUP BY customer ORDER BY customer;",
        [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::pair<std::string, double>>*>(out)->emplace_back(values[0],
                                                                                         std::stod(values[1]));
            return 0;
        },
        &sums, nullptr);
    ASSERT_EQ(sums.size(), 2u);
    const std::vector<Page> pages = exportPdfPages(*fixture.report.document);
    ASSERT_EQ(pages.size(), 1u);
    const std::string text = textOf(pages[0]);
    const auto hasWord = [&](const std::string& word) {
        return std::ranges::any_of(pages[0], [&](const Word& each) { return each.text == word; });
    };
    EXPECT_TRUE(hasWord("Amounts")) << text;
    double greatest = 0;
    for (const auto& [customer, sum] : sums) {
        // The cross-tab shows each name once, the chart once more.
        EXPECT_GE(std::ranges::count_if(pages[0], [&](const Word& each) { return each.text == customer; }), 2)
            << customer << ": " << text;
        greatest = std::max(greatest, sum);
    }
    EXPECT_TRUE(hasWord(std::to_string(std::lround(greatest)))) << greatest << ": " << text;
}

// A numeric-axis chart stands each week where its number puts it: the axis runs over the weeks 1, 2 and 10 in round
// steps, which a chart of categories, labelled "1", "2" and "10", would not show.
TEST(ChartPictures, ANumericAxisChartPlacesItsCategoriesByTheirValues)
{
    ChartReport fixture(L"orders.week");
    RDChartObject& chart = fixture.addChart(fixture.header(), 800, {5760, 2880}, L"Weeks");
    ChartLook& look = chart.getChartStyle()->look();
    look.kind = ChartKind::numericAxis;
    look.subtype = 110;
    ChartGraphs::of(&fixture.report.definition())
        ->chooseTemplate(chart.getChartStyle()->getGraph(), look.kind, look.subtype, false);
    const std::vector<Page> pages = exportPdfPages(*fixture.report.document);
    ASSERT_EQ(pages.size(), 1u);
    const auto count = [&](const std::string& word) {
        return std::ranges::count_if(pages[0], [&](const Word& each) { return each.text == word; });
    };
    for (const char* step : {"4", "6", "8"})
        EXPECT_EQ(count(step), 1) << step << ": " << textOf(pages[0]);
    EXPECT_GE(count("120"), 1) << "the greatest amount at the value axis' top";
}

/// A chart of the fixture while its report runs, at the first record.
struct RunningChart
{
    RunningChart(ChartReport& fixture, RDChartObject& chart)
        : chart(chart), manager(fixture.report.document->savedData().manager())
    {
        DSDataSourceBase* found = nullptr;
        EXPECT_EQ(manager.getDataSource(DSDataSourceParameters(fixture.report.document.get()), found), Status::ok);
        EXPECT_EQ(manager.checkForDataSourceChanges(found, {}), Status::ok);
        DSDataSource* source = objectCast<DSDataSource>(found);
        if (!source || source->startBackgroundProcessing(nullptr, 0, false) != Status::ok)
            return;
        window = makeRef<DSRecordWindow>(source);
        if (window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true) != Status::ok)
            window = nullptr;
    }

    /// The chart's instance at the record, which its page draws; null, after a failure, for none.
    DSChartInstance* shownInstance() const
    {
        DSObjectInstance* shown = nullptr;
        EXPECT_EQ(manager.getGridManager()->getInstance(*window, chart, shown), Status::ok);
        return dynamic_cast<DSChartInstance*>(shown);
    }

    /// The chart formatted for a page at the record.
    std::unique_ptr<PFFormattedChartObject> format() const
    {
        auto page = std::make_unique<PFFormattedChartObject>(chart, nullptr);
        bool dropped = false;
        EXPECT_EQ(page->format(PFFormatRequest{.window = window.get()}, dropped), Status::ok);
        return page;
    }

    RDChartObject& chart;
    DataSourceManager& manager;
    RefPtr<DSRecordWindow> window;
};

// While the report runs, a chart draws its group's instance: the part of the grid that the instance's view window
// shows, in the instance's own style where it has one.
TEST(ChartPictures, AChartDrawsItsInstancesViewWindowInItsOwnStyle)
{
    ChartReport fixture;
    RDChartObject& chart = fixture.addChart(fixture.header(), 800, {5760, 2880}, L"Amounts");
    const RunningChart running(fixture, chart);
    ASSERT_NE(running.window, nullptr);
    const auto count = [](const DrawnMetafile& drawn, const std::string& text) {
        return std::ranges::count(drawn.texts, text);
    };

    // Each customer along the axis and in the legend.
    const DrawnMetafile whole = drawIntoMetafile(*running.format());
    EXPECT_EQ(count(whole, "Avalon"), 2);
    EXPECT_EQ(count(whole, "Brook"), 2);
    EXPECT_EQ(count(whole, "Amounts"), 1);

    DSChartInstance* instance = running.shownInstance();
    ASSERT_NE(instance, nullptr);
    DSObjectInstanceKey key;
    ASSERT_EQ(buildObjectInstanceKey(key, *running.window, chart), Status::ok);
    DSObjectInstance* keyed = nullptr;
    ASSERT_EQ(running.manager.getObjectInstanceManager()->findInstance(key, keyed), Status::ok);
    EXPECT_EQ(keyed, instance) << "the chart's key names the instance that its page draws";
    // The customers are the groups, the grid's columns: the window shows the first.
    ASSERT_EQ(instance->getValueGrid()->getColumnCount(), 2);
    instance->setViewWindow({0, 0, 0, 0}, true);
    auto own = std::make_unique<RDChartStyle>(&fixture.report.definition());
    own->setGraphHolder(chart.getChartStyle()->getGraphHolder());
    own->look() = chart.getChartStyle()->look();
    own->look().title(ChartTitle::title) = L"Avalon alone";
    instance->setOwnStyle(std::move(own));

    const DrawnMetafile windowed = drawIntoMetafile(*running.format());
    EXPECT_EQ(count(windowed, "Avalon"), 2);
    EXPECT_EQ(count(windowed, "Brook"), 0) << "outside the view window";
    EXPECT_EQ(count(windowed, "Amounts"), 0);
    EXPECT_TRUE(std::ranges::any_of(windowed.texts, [](const std::string& text) {
        return text.find("alone") != std::string::npos;
    })) << "the instance's own title";
}

// A page draws its instance as the chart side's data source while the instance lasts, so that a window the user
// shows afterwards is drawn; once the instance has gone, the page draws the grid and window it kept.
TEST(ChartPictures, APageDrawsItsInstanceWhileItLastsAndWhatItKeptAfterwards)
{
    ChartReport fixture;
    RDChartObject& chart = fixture.addChart(fixture.header(), 800, {5760, 2880}, L"Amounts");
    const RunningChart running(fixture, chart);
    ASSERT_NE(running.window, nullptr);
    const std::unique_ptr<PFFormattedChartObject> page = running.format();
    DSChartInstance* instance = running.shownInstance();
    ASSERT_NE(instance, nullptr);
    const auto count = [](const DrawnMetafile& drawn, const std::string& text) {
        return std::ranges::count(drawn.texts, text);
    };

    instance->setViewWindow({0, 1, 0, 1}, true);
    const DrawnMetafile windowed = drawIntoMetafile(*page);
    EXPECT_EQ(count(windowed, "Avalon"), 0) << "outside the window shown since the page was formatted";
    EXPECT_EQ(count(windowed, "Brook"), 2);
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(&fixture.report.definition()));
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(charts->getDataProvider(), instance->getInterface());

    running.manager.getObjectInstanceManager()->removeInstancesOfObject(chart);
    EXPECT_EQ(charts->getDataProvider(), nullptr) << "the chart side forgets the instance that has gone";
    const DrawnMetafile kept = drawIntoMetafile(*page);
    EXPECT_EQ(count(kept, "Avalon"), 2) << "the whole grid, as the page was formatted";
    EXPECT_EQ(count(kept, "Brook"), 2);
}

// An instance's own style read from a file lays its pie's legend of values out when the chart is first drawn, and
// leaves the user's layout alone afterwards.
TEST(ChartPictures, AnOwnStyleReadFromAFileLaysItsLegendOutOnce)
{
    ChartReport fixture;
    RDChartObject& chart = fixture.addChart(fixture.header(), 800, {5760, 2880}, L"Amounts");
    const RunningChart running(fixture, chart);
    ASSERT_NE(running.window, nullptr);
    drawIntoMetafile(*running.format());
    DSChartInstance* instance = running.shownInstance();
    ASSERT_NE(instance, nullptr);

    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& stream) { return chart.getChartStyle()->writeRecords(stream); });
    std::unique_ptr<RDChartStyle> own;
    ASSERT_EQ(loadRecords(bytes,
                          [&](CSRecordStream& stream) {
                              return RDChartStyle::readStyleRecord(stream, &fixture.report.definition(), own);
                          }),
              Status::ok);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->getGraph(), nullptr);
    ASSERT_NE(own->getGraph(), chart.getChartStyle()->getGraph());
    ASSERT_TRUE(own->getPendingLayout() & RDChartStyle::legendLayoutPending);
    ASSERT_EQ(loadChartLibrary(), 1);
    const ChartGraph graph = own->getGraph();
    constexpr std::int16_t legendTexts = 555, legendLayout = 554;
    const auto set = [&](std::int16_t attribute, std::int16_t value) {
        TDGAttrValue each{};
        each.s[0] = value;
        SetGraphAttrSI(graph, 0, attribute, &each);
    };
    const auto layout = [&] {
        TDGAttrValue each{};
        GetGraphAttrSI(graph, 0, legendLayout, &each);
        return each.s[0];
    };
    set(legendTexts, 1);
    set(legendLayout, 0);
    instance->setOwnStyle(std::move(own));

    drawIntoMetafile(*running.format());
    EXPECT_EQ(layout(), 1) << "laid out for the legend's values";
    set(legendLayout, 0);
    drawIntoMetafile(*running.format());
    EXPECT_EQ(layout(), 0) << "once only";
}

/// A bar chart in the report header of the sums of the amounts by customer, the report's own groups.
struct GroupChartReport
{
    /// With `byRegionFirst` the report groups by region and then by customer, and the chart in its header still
    /// charts the customers: the groups two levels down.
    explicit GroupChartReport(bool byRegionFirst = false)
        : data("CREATE TABLE orders(id INTEGER, customer TEXT, amount INTEGER, region TEXT);"
               "INSERT INTO orders VALUES (1, 'Avalon', 500, 'North'), (2, 'Brook', 300, 'North'),"
               " (3, 'Avalon', 400, 'North'), (4, 'Cedar', 700, 'South'), (5, 'Brook', 350, 'North'),"
               " (6, 'Dune', 800, 'South'), (7, 'Brook', 200, 'North');")
    {
        addSqliteTable(report.definition(), data, L"orders");
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        RDSection& header = report.section(AreaPairKind::report, true);
        header.setHeight(4000);
        RDReportDefinition* definition = &report.definition();
        if (byRegionFirst)
            report.addGroup(report.column(L"orders.region"));
        RDGroupAreaPair& group = report.addGroup(report.column(L"orders.customer"));
        sum = &report.addSum(report.column(L"orders.amount"), &group);
        auto grid = std::make_unique<RDGroupValueGridDefinition>(definition);
        EXPECT_EQ(grid->addCondition(group.getGroupOptions()), Status::ok);
        grid->addSummaryField(sum);
        auto style = std::make_unique<RDChartStyle>(definition);
        EXPECT_EQ(style->createGraph(), Status::ok);
        style->look().kind = ChartKind::bar;
        ChartGraphs::of(definition)->chooseTemplate(style->getGraph(), ChartKind::bar, 0, false);
        auto* chartDefinition = new RDChartDefinition(definition, std::move(grid), style.release());
        auto made = std::make_unique<RDChartObject>(header, chartDefinition);
        made->setSize({5760, 2880});
        made->setAreaPair(header.getAreaPair());
        refreshDefaultTitles(*chartDefinition);
        chart = &report.place(std::move(made), header, TwipsRect::at({200, 400}, {5760, 2880}));
        chart->buildSampleGrid();
    }

    /// SQL's count of rows and sum of amounts of each customer.
    std::map<std::wstring, std::pair<int, long>> figures() const
    {
        std::map<std::wstring, std::pair<int, long>> found;
        sqlite3_exec(
            data.handle(), "SELECT customer, count(*), sum(amount) FROM orders GROUP BY customer;",
            [](void* out, int, char** values, char**) {
                (*static_cast<std::map<std::wstring, std::pair<int, long>>*>(out))[fromUtf8(values[0])] = {
                    std::stoi(values[1]), std::stol(values[2])};
                return 0;
            },
            &found, nullptr);
        return found;
    }

    SqliteFixture data;
    TestReport report;
    RDSummaryFieldDefinition* sum = nullptr;
    RDChartObject* chart = nullptr;
};

/// The report's first page as a viewer's sink makes it, after its records are read, and the chart last on it. The data
/// source is held while the page lives.
struct FirstPage
{
    explicit FirstPage(RDReportDocument& document) { open(document); }
    FirstPage(const FirstPage&) = delete;
    FirstPage& operator=(const FirstPage&) = delete;
    ~FirstPage()
    {
        page = nullptr;
        sink.reset();
        if (held)
            source->release();
    }

    void open(RDReportDocument& document)
    {
        DataSourceManager& manager = document.savedData().manager();
        ASSERT_EQ(manager.getDataSource(DSDataSourceParameters(&document), source), Status::ok);
        ASSERT_EQ(manager.checkForDataSourceChanges(source, {}), Status::ok);
        ASSERT_EQ(objectCast<DSDataSource>(source)->startBackgroundProcessing(nullptr, 0, false), Status::ok);
        source->addRef();
        held = true;
        sink.emplace(nullptr, source, document);
        std::uint32_t number = 1;
        ASSERT_EQ(sink->getPage(number, nullptr, page), Status::ok);
        chart = page ? lastObjectOn<PFFormattedChartObject>(*page) : nullptr;
    }

    DSDataSourceBase* source = nullptr;
    bool held = false;
    std::optional<DSPageGeneratorSink> sink;
    RefPtr<PFFormattedPage> page;
    PFFormattedChartObject* chart = nullptr;
};

// On a page, the tip of a riser names its customer and SQL's sum, changed only when the pointer meets another riser,
// and a drill-down on it opens the customer's group, of as many records as SQL counts. The points are found by
// sweeping the lines across the chart's lower half, where every riser stands; the title above the plot has no tip
// and drills nowhere.
class ChartPicturesOfGroups : public testing::TestWithParam<bool>
{};

INSTANTIATE_TEST_SUITE_P(Groups, ChartPicturesOfGroups, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TwoLevelsDown" : "NextLevel"; });

TEST_P(ChartPicturesOfGroups, ARiserOnThePageTellsItsSqlSumAndDrillsIntoItsGroup)
{
    GroupChartReport fixture(GetParam());
    FirstPage first(*fixture.report.document);
    ASSERT_NE(first.chart, nullptr);
    ASSERT_NE(first.chart->getGrid(), nullptr);
    DSDataSourceBase* source = first.source;
    DSPageGeneratorSink& sink = *first.sink;
    PFFormattedPage* page = first.page.get();
    PFFormattedChartObject* chart = first.chart;
    EXPECT_TRUE(chart->canDrillDown());
    const TwipsPoint origin = chart->getSectionOrigin();
    const auto figures = fixture.figures();
    std::set<std::wstring> tipped, drilled;
    std::wstring last;
    for (const int share : {55, 70, 85})
        for (Twips x = 0; x < chart->getWidth(); x += 20) {
            const TwipsPoint point{origin.x + chart->getX() + x,
                                   origin.y + chart->getY() + chart->getHeight() * share / 100};
            std::wstring tip;
            bool changed = false;
            if (!chart->toolTipAt(point, origin, tip, changed)) {
                last.clear();
                continue;
            }
            EXPECT_EQ(changed, tip != last) << toUtf8(tip);
            last = tip;
            const auto named = std::ranges::find_if(figures, [&](const auto& entry) {
                return tip.starts_with(entry.first + L": ") &&
                       tip.ends_with(L" : " + std::to_wstring(entry.second.second));
            });
            ASSERT_NE(named, figures.end()) << toUtf8(tip);
            tipped.insert(named->first);
            GroupAccessorPtr group;
            std::wstring text;
            ASSERT_EQ(chart->groupTreeValue(point, origin, group, text), Status::ok);
            ASSERT_NE(group, nullptr) << toUtf8(tip);
            EXPECT_EQ(text, named->first);
            EXPECT_EQ(group->getRecordCount(), static_cast<std::uint32_t>(named->second.first));
            if (drilled.insert(named->first).second) {
                DrillDownResult result;
                ASSERT_EQ(sink.drillDownAt(1, nullptr, point, result), Status::ok);
                GroupAccessorPtr opened;
                ASSERT_EQ(source->getGroupNode(GroupPath(result.groupPath), opened), Status::ok);
                ASSERT_NE(opened, nullptr);
                EXPECT_EQ(opened->getRecordCount(), static_cast<std::uint32_t>(named->second.first));
            }
        }
    EXPECT_EQ(tipped.size(), figures.size());
    EXPECT_EQ(drilled.size(), figures.size());
    // Above the plot, where the title stands.
    const TwipsPoint title{origin.x + chart->getX() + chart->getWidth() / 2, origin.y + chart->getY() + 60};
    std::wstring tip;
    bool changed = true;
    EXPECT_FALSE(chart->toolTipAt(title, origin, tip, changed));
    EXPECT_FALSE(changed);
    PFDrillDownRequest request;
    EXPECT_EQ(page->drillDownAt(title, request), Status::userCancelled);
}

/// The chart drawn on white, as the pixels of a bitmap.
std::vector<std::uint32_t> drawIntoBitmap(const PFFormattedChartObject& chart, int width, int height)
{
    return drawnPixels(width, height, [&](HDC dc) {
        CSDrawContext context(DeviceContext(dc, dc));
        EXPECT_EQ(chart.drawShownPart(context, RECT{0, 0, width, height}), Status::ok);
    });
}

// The first highlighting items capture the template's series colours, which colour the series while the style has
// items; a colour of the style's list draws its series. Once the style has no items, the drawing drops the list.
TEST(ChartPictures, CapturedSeriesColoursDrawOnlyWhileTheStyleHasHighlightingItems)
{
    ChartReport fixture;
    RDChartObject& chart = fixture.addChart(fixture.header(), 800);
    RDChartStyle& style = *chart.getChartStyle();
    constexpr COLORREF red = 0x0000FF;
    constexpr std::uint32_t redPixel = 0xFF0000, firstTemplatePixel = 0x637DA5;
    const auto count = [](const std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
        return std::ranges::count(pixels, colour);
    };
    std::vector<std::unique_ptr<ChartHighlightingItem>> items;
    items.push_back(std::make_unique<ChartHighlightingItem>(&fixture.report.column(L"orders.amount"), 0x00FF00));
    style.setHighlightingItems(items);
    ASSERT_EQ(style.look().seriesColours.size(), 17u);
    EXPECT_EQ(style.look().seriesColours[0], 0xA57D63u);
    const std::unique_ptr<PFFormattedChartObject> page = formattedChart(chart);
    std::vector<std::uint32_t> pixels = drawIntoBitmap(*page, 600, 300);
    EXPECT_GT(count(pixels, firstTemplatePixel), 300);

    style.look().seriesColours[0] = red;
    pixels = drawIntoBitmap(*page, 600, 300);
    EXPECT_GT(count(pixels, redPixel), 300);
    EXPECT_EQ(count(pixels, firstTemplatePixel), 0);

    style.setHighlightingItems({});
    EXPECT_FALSE(style.look().seriesColours.empty()) << "until the next drawing";
    drawIntoBitmap(*page, 600, 300);
    EXPECT_TRUE(style.look().seriesColours.empty());
}

// A chart's highlighting items colour the risers on its page: each customer's riser takes the colour of the first
// item that SQL says it meets, by its name, else by its sum, and the others keep the chart's colour of their place.
// The risers stand on one axis and are equally wide, so each colour covers the share of the plot that SQL's sums of
// its customers give.
TEST(ChartPictures, ThePageDrawsEachRiserInTheColourOfTheFirstItemThatSqlSaysItMeets)
{
    GroupChartReport fixture;
    constexpr COLORREF red = 0x0000FF, green = 0x00FF00;
    // Summary results are numbers in hundredths.
    constexpr long threshold = 850;
    ASSERT_EQ(fixture.sum->getValueType(), ValueType::number);
    const double hundredths = threshold * 100.0;
    const auto itemOf = [](RDFieldDefinition& field, HighlightOperator comparison, ValueType type, const void* value,
                           COLORREF colour) {
        auto item = std::make_unique<ChartHighlightingItem>(&field, colour);
        item->setOperator(comparison);
        item->setLowerValue(HighlightingValue::createValue(type, value, true, true));
        return item;
    };
    std::vector<std::unique_ptr<ChartHighlightingItem>> items;
    items.push_back(
        itemOf(fixture.report.column(L"orders.customer"), HighlightOperator::equal, ValueType::string, L"Cedar", red));
    items.push_back(itemOf(*fixture.sum, HighlightOperator::greater, ValueType::number, &hundredths, green));
    RDChartStyle& style = *fixture.chart->getChartStyle();
    style.setHighlightingItems(items);
    // The items keep the chart's own colours as the style's list.
    const std::vector<COLORREF> own(style.look().seriesColours.begin(), style.look().seriesColours.end());
    ASSERT_EQ(own.size(), 17u);

    // The amount that SQL gives each colour, as the bitmap's pixels: an item's, else the chart's of the place.
    struct Figures
    {
        std::vector<COLORREF> own;
        std::map<std::uint32_t, double> amounts;
    } figures{own, {}};
    const std::string colours = "SELECT CASE WHEN customer = 'Cedar' THEN " + std::to_string(red) +
                                " WHEN sum(amount) > " + std::to_string(threshold) + " THEN " + std::to_string(green) +
                                " ELSE -1 END, row_number() OVER (ORDER BY customer) - 1, sum(amount) FROM orders"
                                " GROUP BY customer;";
    sqlite3_exec(
        fixture.data.handle(), colours.c_str(),
        [](void* out, int, char** values, char**) {
            auto& figures = *static_cast<Figures*>(out);
            const std::int64_t item = std::stoll(values[0]);
            const COLORREF colour =
                item >= 0 ? static_cast<COLORREF>(item) : figures.own[std::stoul(values[1]) % figures.own.size()];
            const std::uint32_t pixel = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
            figures.amounts[pixel] += std::stod(values[2]);
            return 0;
        },
        &figures, nullptr);
    ASSERT_EQ(figures.amounts.size(), 4u) << "each riser has a colour of its own";

    FirstPage first(*fixture.report.document);
    ASSERT_NE(first.chart, nullptr);
    ASSERT_NE(first.chart->getGrid(), nullptr);
    const std::vector<std::uint32_t> pixels = drawIntoBitmap(*first.chart, 800, 400);
    const auto covered = [&](std::uint32_t pixel) { return static_cast<double>(std::ranges::count(pixels, pixel)); };
    constexpr std::uint32_t greenPixel = 0x00FF00;
    const double byGreen = covered(greenPixel);
    ASSERT_GT(byGreen, 1000);
    // A riser's edge and the legend's key are a few pixels either way.
    for (const auto& [pixel, amount] : figures.amounts)
        EXPECT_NEAR(covered(pixel) / byGreen, amount / figures.amounts[greenPixel], 0.05) << std::hex << pixel;
}

// A chart drawn from the second summary of a cross-tab follows it when a description makes that summary anew with
// another operation: it shows the new summary, saves its place, and the page draws the figures that SQL gives.
TEST(ChartPictures, AChartOnASummaryMadeAnewByADescriptionDrawsTheNewOne)
{
    ChartReport fixture;
    RDFieldDefinition& customer = fixture.report.column(L"orders.customer");
    RDFieldDefinition& amount = fixture.report.column(L"orders.amount");
    RDCrossTabObject& crossTab = *fixture.crossTab;
    ASSERT_EQ(crossTab.addSummarizedField({.field = &amount, .operation = SummaryOperation::count}), Status::ok);
    RDChartObject& chart = fixture.addChart(fixture.header(), 800, {5760, 2880}, L"", 1);
    auto* watching = objectCast<RDCrossTabValueGridDefinition>(chart.getValueGridDefinition());
    ASSERT_NE(watching, nullptr);
    RDCrossTabValueGridDefinition& valueGrid = *watching;
    ASSERT_EQ(valueGrid.getSummary(), crossTab.getSummaryField(1));
    // Held, the old summary outlives its removal, so that the new one cannot take its address.
    const FieldUse held(crossTab.getSummaryField(1));

    VCrossTabDescription view;
    ASSERT_EQ(view.appendGroupDescription(RDGroupOptions(&customer), -1, L"", 0, view.rowGroups()), Status::ok);
    ASSERT_EQ(view.addSummarizedField({.field = &amount}), Status::ok);
    ASSERT_EQ(view.addSummarizedField({.field = &amount, .operation = SummaryOperation::maximum}), Status::ok);
    CrossTabDescription described;
    ASSERT_EQ(view.makeDetached(described), Status::ok);
    ASSERT_EQ(crossTab.crossTabDefinition().applyDescription(described), Status::ok);
    ASSERT_EQ(crossTab.getSummaryCount(), 2u);
    const auto* remade = objectCast<RDSummaryFieldDefinition>(crossTab.getSummaryField(1));
    ASSERT_NE(remade, nullptr);
    ASSERT_EQ(remade->getKey().operation, SummaryOperation::maximum);
    EXPECT_EQ(valueGrid.getSummary(), remade);
    EXPECT_EQ(valueGrid.getSummaryIndex(), 1u);

    std::map<std::wstring, double> greatest;
    sqlite3_exec(
        fixture.data.handle(), "SELECT customer, max(amount) FROM orders GROUP BY customer;",
        [](void* out, int, char** values, char**) {
            (*static_cast<std::map<std::wstring, double>*>(out))[fromUtf8(values[0])] = std::stod(values[1]);
            return 0;
        },
        &greatest, nullptr);
    ASSERT_EQ(greatest.size(), 2u);
    FirstPage first(*fixture.report.document);
    ASSERT_NE(first.chart, nullptr);
    const DSGridValueBase* grid = first.chart->getGrid();
    ASSERT_NE(grid, nullptr);
    // One series, a column a customer.
    ASSERT_EQ(grid->getRowCount(), 1);
    std::map<std::wstring, double> drawn;
    for (std::int32_t column = 0; column < grid->getColumnCount(); ++column)
        drawn[grid->getColumnLabel(column)] = grid->getNumber(0, column, 0);
    EXPECT_EQ(drawn, greatest);
}

} // namespace
} // namespace zentyr::test
