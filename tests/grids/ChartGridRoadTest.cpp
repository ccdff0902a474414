// Charts and maps over the cross-tabs of a report read from a database: the value grid that the record window shows
// for each of them, at the report and at each group, judged by SQL's GROUP BY over the same random sales, live, and
// again from the file saved with its data once the table is gone.
#include "records/state/StateMessages.h"
#include "database/engine/QueryEngineHolder.h"
#include "grids/DSChartInstance.h"
#include "grids/DSChartValueGrid.h"
#include "grids/DSGridManager.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/ReportKeyPlaces.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "fields/RDFieldManager.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/PlainValueText.h"
#include "support/dates/Dates.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/highlighting/HighlightingValue.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDValueRangeList.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "pages/formatted/PFFormattedChartObject.h"
#include "pages/formatted/PFFormattedMapObject.h"
#include "pages/grid/PFGridValueGridSource.h"
#include "records/source/DSDrillDownDataSource.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"
#include "tests/model/chart/FakeChartGraphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>

namespace zentyr::test {
namespace {

/// How a chart is drawn, from a cross-tab or from the report's groups, and the SQL that gives its cells as
/// "category|series|value" rows.
struct ChartCase
{
    const char* name;
    bool atGroup;
    std::int32_t layout;
    bool multiGroup;
    bool isMap;
    /// For a chart of the report's groups: how many conditions it takes; 0 for a chart of a cross-tab. -1 for a chart
    /// of one category for each record, named by the record's name.
    int groupConditions;
    /// The select list and grouping over Sales; the group's condition is added where the chart is a group's.
    const char* categories;
    const char* series;
    const char* groupBy;
    /// A chart of the details that groups its records by conditions of its own on the fields of the report's groups
    /// that it would take: the same groups, totalled apart from the report's.
    bool ownConditions = false;
    /// Its conditions are formulas that give those fields, which nothing else of the report uses.
    bool byFormulas = false;
    /// Its first condition names the groups of North and East, in that order, and leaves the other records out: the
    /// SQL's rows are those of the two regions, North first.
    bool namedRegions = false;
    /// What the chart sums or shows of each record, in SQL: a formula of the amount when it is not the amount itself.
    const char* amount = "Cents";
};

const ChartCase chartCases[] = {
    // The outermost row groups, each with its grand total in one unnamed series.
    {"regions", false, 0, false, false, 0, "coalesce(Region, '')", "''", "Region"},
    // Nested: the product names of every region as series.
    {"regions by product", false, 0, true, false, 0, "coalesce(Region, '')", "coalesce(Product, '')",
     "Region, Product"},
    // Rows by columns: one series named after the grand-total column, which has no name.
    {"rows by columns", false, 2, false, false, 0, "coalesce(Region, '')", "''", "Region"},
    // A map of the regions, the way a map by country is.
    {"map of regions", false, 0, false, true, 0, "coalesce(Region, '')", "''", "Region"},
    // A chart in each group's footer: that region's products.
    {"products of the group", true, 0, true, false, 0, "coalesce(Region, '')", "coalesce(Product, '')",
     "Region, Product"},
    // A bar chart of the sums by region in the report header, its series named after the summary.
    {"sums by region", false, 0, false, false, 1, "coalesce(Region, '')", "'Sum of Orders.Cents'", "Region"},
    // Regions as categories, the products of each as series.
    {"sums by region and product", false, 0, false, false, 2, "coalesce(Region, '')", "coalesce(Product, '')",
     "Region, Product"},
    // One chart in each region's header: the sums of its products.
    {"sums by product of each region", true, 0, false, false, 1, "coalesce(Product, '')", "'Sum of Orders.Cents'",
     "Product"},
    // A chart of each region's records, one category a record, as a scatter chart of the details is: its series is
    // named after the field, as each of its values is one record's and no sum.
    {"records of each region", true, 0, false, false, -1, "coalesce(Name, '')", "'Orders.Cents'", nullptr},
    // The same groups by a chart of the details' own conditions.
    {"own sums by region", false, 0, false, false, 1, "coalesce(Region, '')", "'Sum of Orders.Cents'", "Region", true},
    {"own sums by region and product", false, 0, false, false, 2, "coalesce(Region, '')", "coalesce(Product, '')",
     "Region, Product", true},
    {"own sums by product of each region", true, 0, false, false, 1, "coalesce(Product, '')", "'Sum of Orders.Cents'",
     "Product", true},
    // The same by formulas of the fields, which only the chart needs while the records are read.
    {"own sums by a formula of the region", false, 0, false, false, 1, "coalesce(Region, '')", "'Sum of Orders.Cents'",
     "Region", true, true},
    // Specified groups that leave the other regions out, alone and with the products as series.
    {"own sums of named regions", false, 0, false, false, 1, "coalesce(Region, '')", "'Sum of Orders.Cents'", "Region",
     true, false, true},
    {"own sums of named regions by product", false, 0, false, false, 2, "coalesce(Region, '')", "coalesce(Product, '')",
     "Region, Product", true, false, true},
    // Formula series: a formula of each record's amount, and its own sums of it.
    {"records of each region by a formula of the amount", true, 0, false, false, -1, "coalesce(Name, '')", "'@Twice'",
     nullptr, false, false, false, "Cents * 2"},
    {"own sums by region of a formula of the amount", false, 0, false, false, 1, "coalesce(Region, '')",
     "'Sum of @Twice'", "Region", true, false, false, "Cents * 2"},
    {"records of each region by a formula of the amount as printed", true, 0, false, false, -1, "coalesce(Name, '')",
     "'@Thrice'", nullptr, false, false, false, "Cents * 3"},
    {"own sums by region of a formula of the amount as printed", false, 0, false, false, 1, "coalesce(Region, '')",
     "'Sum of @Thrice'", "Region", true, false, false, "Cents * 3"},
};

class ChartGridRoad : public CrossTabReportFixture
{
protected:
    FakeChartGraphs graphs;
    std::vector<std::pair<const ChartCase*, RDAnalysisObject*>> charts;

    void addCharts(TestReport& live)
    {
        // The groups of the report: regions, and the products within each.
        live.addGroup(live.column(L"Orders.Product"));
        for (const ChartCase& each : chartCases) {
            // Charts of cross-tabs stand beside them in the footers, charts of groups in the headers.
            const bool ofGroups = each.groupConditions != 0;
            RDSection& section = live.section(each.atGroup ? AreaPairKind::group : AreaPairKind::report, ofGroups);
            std::unique_ptr<RDValueGridDefinitionBase> valueGrid;
            if (each.groupConditions < 0) {
                auto details = std::make_unique<RDDetailValueGridDefinition>(&live.definition());
                details->setForEachRecord(true);
                details->setLabelField(&live.column(L"Orders.Name"));
                EXPECT_OK(details->addSummaryOf(amountOf(live, each), SummaryOperation::sum));
                valueGrid = std::move(details);
            } else if (each.ownConditions) {
                valueGrid = makeOwnConditionsDefinition(live, each);
            } else if (ofGroups) {
                valueGrid = makeGroupDefinition(live, each);
            } else {
                RDCrossTabObject* source = each.atGroup ? groupCrossTab : reportCrossTab;
                valueGrid = std::make_unique<RDCrossTabValueGridDefinition>(&live.definition(), source, 0, each.layout,
                                                                            each.multiGroup);
            }
            RDAnalysisObject* object = nullptr;
            if (each.isMap) {
                auto* definition = new RDMapDefinition(&live.definition(), std::move(valueGrid),
                                                       &live.column(L"Orders.Region"), new RDMapStyle);
                object = &live.place(std::make_unique<RDMapObject>(section, definition), section);
                object->setAreaPair(section.getAreaPair());
            } else {
                object = &placeChart(live, section, std::move(valueGrid));
            }
            charts.emplace_back(&each, object);
        }
    }

    /// The amount, or the formula of it that the case's SQL names.
    static RDFieldDefinition& amountOf(TestReport& live, const ChartCase& each)
    {
        // The first is computed while the records are read and kept with them, the second only as they are printed.
        static const struct
        {
            std::string_view sql;
            const wchar_t* name;
            const wchar_t* text;
        } formulas[] = {{"Cents * 2", L"Twice", L"{Orders.Cents} * 2"},
                        {"Cents * 3", L"Thrice", L"WhilePrintingRecords; {Orders.Cents} * 3"}};
        for (const auto& formula : formulas) {
            if (formula.sql != each.amount)
                continue;
            if (RDFormulaFieldDefinition* made = live->getFieldManager()->findFormulaField(formula.name))
                return *made;
            return live.addFormula(formula.name, formula.text);
        }
        return live.column(L"Orders.Cents");
    }

    static RDChartObject& placeChart(TestReport& live, RDSection& section,
                                     std::unique_ptr<RDValueGridDefinitionBase> valueGrid)
    {
        auto style = std::make_unique<RDChartStyle>(&live.definition());
        EXPECT_OK(style->createGraph());
        auto* definition = new RDChartDefinition(&live.definition(), std::move(valueGrid), style.release());
        RDChartObject& chart = live.place(std::make_unique<RDChartObject>(section, definition), section);
        chart.setAreaPair(section.getAreaPair());
        return chart;
    }

    /// The report's first groups inside the section's, and the sum of the amounts at the innermost of them.
    static std::unique_ptr<RDValueGridDefinitionBase> makeGroupDefinition(TestReport& live, const ChartCase& each)
    {
        // The object gives the definition its area, and with it its level.
        auto definition = std::make_unique<RDGroupValueGridDefinition>(&live.definition());
        const std::size_t first = each.atGroup ? 1 : 0;
        for (int i = 0; i < each.groupConditions; ++i)
            EXPECT_OK(definition->addCondition(live->getGroupAreaPair(first + i)->getGroupOptions()));
        RDSummaryFieldDefinition* sum = nullptr;
        EXPECT_OK(live->getFieldManager()->getSummaryField(
            {.areaPair = live->getGroupAreaPair(first + each.groupConditions - 1),
             .field = &live.column(L"Orders.Cents")},
            sum));
        definition->addSummaryField(sum);
        return definition;
    }

    /// Conditions of its own on the fields of the groups that a chart of the groups would take, and its own sum of the
    /// amounts over them.
    static std::unique_ptr<RDValueGridDefinitionBase> makeOwnConditionsDefinition(TestReport& live,
                                                                                  const ChartCase& each)
    {
        auto definition = std::make_unique<RDDetailValueGridDefinition>(&live.definition());
        const std::size_t first = each.atGroup ? 1 : 0;
        for (int i = 0; i < each.groupConditions; ++i) {
            RDFieldDefinition* field = live->getGroupAreaPair(first + i)->getGroupOptions().getConditionField();
            if (each.byFormulas)
                field = &live.addFormula(L"Of" + std::to_wstring(i), field->getFormulaForm());
            RDGroupOptions options(field);
            if (each.namedRegions && i == 0) {
                RDValueRangeList named;
                named.ranges = {{L"North", L"{Orders.Region} = 'North'"}, {L"East", L"{Orders.Region} = 'East'"}};
                named.othersMode = OthersMode::discard;
                options.setSortDirection(SortDirection::specified);
                options.setSpecifiedGroups(&named);
            }
            EXPECT_OK(definition->addCondition(options));
        }
        EXPECT_OK(definition->addSummaryOf(amountOf(live, each), SummaryOperation::sum));
        return definition;
    }

    /// The report with its charts, its records read.
    void readCharts(TestReport& live, DSDataSource*& dataSource)
    {
        ASSERT_NO_FATAL_FAILURE(build(live));
        ASSERT_NO_FATAL_FAILURE(addCharts(live));
        dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    }

    /// Sales written out by hand in place of the random ones, or none.
    const char* handWrittenOrders = nullptr;

    /// That many orders from the printed seed, or the hand-written ones.
    void makeTestOrders(std::uint32_t count)
    {
        if (handWrittenOrders)
            makeOrdersOf(handWrittenOrders);
        else
            makeOrders(count, printedSeed());
    }

    /// That many orders (or the hand-written ones), and the report with its charts read over them, each chart judged
    /// once.
    void readAndJudgeCharts(int orders, TestReport& live, DSDataSource*& dataSource)
    {
        makeTestOrders(orders);
        ASSERT_NO_FATAL_FAILURE(readCharts(live, dataSource));
        EXPECT_EQ(judgeCharts(*dataSource), expectedCount());
    }

    /// The charts of a report opened from a file, in the order of the cases.
    void findCharts(RDReportDocument& document)
    {
        charts.clear();
        std::vector<RDAnalysisObject*> found;
        for (RDReportObject* object : document.getReportDefinition()->collectAllObjects())
            if (auto* analysis = dynamic_cast<RDAnalysisObject*>(object))
                found.push_back(analysis);
        ASSERT_EQ(found.size(), std::size(chartCases));
        // Each section keeps its objects in the order in which they were placed.
        std::map<std::pair<bool, bool>, std::vector<RDAnalysisObject*>> bySection;
        for (RDAnalysisObject* object : found)
            bySection[{object->getAreaPairGroupNumber() != 0,
                       object->getValueGridDefinition()->getKind() != ValueGridKind::crossTab}]
                .push_back(object);
        std::map<std::pair<bool, bool>, std::size_t> taken;
        for (const ChartCase& each : chartCases) {
            const std::pair<bool, bool> where{each.atGroup, each.groupConditions != 0};
            charts.emplace_back(&each, bySection[where].at(taken[where]++));
        }
    }

    /// The grid's cells as "category|series|value", sorted, and its categories in order.
    static std::pair<std::vector<std::string>, std::vector<std::string>> shown(const DSGridValueBase& grid)
    {
        std::vector<std::string> cells;
        std::vector<std::string> categories;
        const bool map = grid.isMapGrid();
        const auto& mapGrid = static_cast<const DSMapValueGrid&>(grid);
        const std::int32_t categoryCount = map ? grid.getRowCount() : grid.getColumnCount();
        const std::int32_t seriesCount = map ? std::max(grid.getColumnCount(), 1) : grid.getRowCount();
        for (std::int32_t c = 0; c < categoryCount; ++c) {
            categories.push_back(toUtf8(grid.getColumnLabel(c)));
            for (std::int32_t s = 0; s < seriesCount; ++s) {
                std::optional<double> number;
                if (map) {
                    number = mapGrid.getCellNumber(c, s);
                } else if (const double* held = grid.getNumberPointer(s, c, 0)) {
                    number = *held;
                }
                if (!number)
                    continue;
                const std::string series = map ? "" : toUtf8(grid.getRowLabel(s));
                cells.push_back(categories.back() + "|" + series + "|" + std::to_string(std::llround(*number)));
            }
        }
        std::ranges::sort(cells);
        return {cells, categories};
    }

    std::pair<std::vector<std::string>, std::vector<std::string>> expected(const ChartCase& each,
                                                                           const std::string& condition)
    {
        const std::string named = each.namedRegions ? " AND Region IN ('East', 'North')" : "";
        const std::string where = condition.empty() && named.empty() ? "" : " WHERE 1" + condition + named;
        std::vector<std::string> cells;
        std::vector<std::string> categories;
        if (each.groupConditions < 0) {
            // One category a record: compared as the lists of the records' names and values, in any order.
            cells = sales.rows(std::string("SELECT ") + each.categories + " || '|' || " + each.series + " || '|' || (" +
                               each.amount + ") FROM Sales" + where + " AND Cents IS NOT NULL");
            categories = sales.rows(std::string("SELECT ") + each.categories + " FROM Sales" + where);
            std::ranges::sort(cells);
            std::ranges::sort(categories);
            return {cells, categories};
        }
        // A group whose amounts are all null has no value on a chart; on a map it is a 0, as a map's every group has
        // a value.
        const std::string total =
            each.isMap ? std::string("coalesce(sum(") + each.amount + "), 0)" : std::string("sum(") + each.amount + ")";
        for (const std::string& row : sales.rows(
                 std::string("SELECT ") + each.categories + " || '|' || " + each.series + " || '|' || " + total +
                 " FROM Sales" + where + " GROUP BY " + each.groupBy + (each.isMap ? "" : " HAVING count(Cents) > 0")))
            cells.push_back(row);
        std::ranges::sort(cells);
        for (const std::string& row : sales.rows(std::string("SELECT DISTINCT ") + each.categories + " FROM Sales" +
                                                 where + " ORDER BY " + (each.namedRegions ? "Region = 'East'" : "1")))
            categories.push_back(row);
        return {cells, categories};
    }

    /// Walks the records: the report's charts at the first, the group's at the first of each region. Gives the
    /// number of grids judged.
    int judgeCharts(DSDataSource& dataSource)
    {
        RDFieldDefinition* regionField = reportCrossTab->getRowGroup(0)->getGroupOptions().getConditionField();
        int judged = 0;
        walkRegions(dataSource, *regionField,
                    [&](DSRecordWindow& window, const std::string& region, bool isFirst, bool startsRegion) {
                        for (const auto& [each, object] : charts) {
                            if (!(each->atGroup ? startsRegion : isFirst))
                                continue;
                            RefPtr<DSValueGrid> grid;
                            EXPECT_OK(dataSource.getValueGrid(window, *object, grid));
                            const auto* values = dynamic_cast<const DSGridValueBase*>(grid.get());
                            EXPECT_NE(values, nullptr) << each->name;
                            if (!values)
                                continue;
                            EXPECT_EQ(values->isMapGrid(), each->isMap);
                            EXPECT_EQ(values->getAnalysisObject(), object) << each->name;
                            auto seen = shown(*values);
                            if (each->groupConditions < 0)
                                std::ranges::sort(seen.second);
                            const std::string condition = each->atGroup ? " AND Region IS " + sqlLiteral(region) : "";
                            EXPECT_EQ(seen, expected(*each, condition)) << each->name << " at " << region;
                            ++judged;
                        }
                    });
        return judged;
    }

    /// A drill-down view into each region, at its first record: `visit` is given the view's window and the region that
    /// the record shows.
    template <typename Visit>
    void viewEachRegion(TestReport& live, DSDataSource& main, RDFieldDefinition& regionField, Visit visit)
    {
        for (std::int32_t group = 0; group < groupCount(); ++group) {
            DSDataSourceParameters parameters(live.document.get());
            parameters.setGroupPath(GroupPath(std::array<std::int32_t, 1>{group}));
            DSDrillDownDataSource drillDown(main, parameters);
            ASSERT_NE(drillDown.getDrillDownParameters(), nullptr);
            const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&drillDown);
            ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
            ASSERT_FALSE(window->isEndOfData()) << group;
            visit(window, regionAt(*window, regionField));
        }
    }

    int expectedCount() const
    {
        const auto atGroup = std::ranges::count_if(chartCases, [](const ChartCase& each) { return each.atGroup; });
        return static_cast<int>(std::size(chartCases) - atGroup) + static_cast<int>(atGroup) * groupCount();
    }

    /// A map of `grid` in the report's header, its regions named by `regions`.
    static RDMapObject* placeHeaderMap(TestReport& report, std::unique_ptr<RDGroupValueGridDefinition> grid,
                                       RDFieldDefinition& regions)
    {
        RDSection& header = report.section(AreaPairKind::report, true);
        auto* definition = new RDMapDefinition(&report.definition(), std::move(grid), &regions, new RDMapStyle);
        RDMapObject* map = &report.place(std::make_unique<RDMapObject>(header, definition), header);
        map->setAreaPair(header.getAreaPair());
        return map;
    }

    /// The regions of the grid derived from a map on two levels: "region|name" for each name to combine and
    /// "region|sum", each list sorted.
    static std::pair<std::vector<std::string>, std::vector<std::string>> derivedRegions(const DSMapValueGrid& grid)
    {
        const RefPtr<DSMapValueGrid> derived = grid.deriveGrid();
        EXPECT_EQ(derived->getRowCount(), grid.getRowCount());
        std::vector<std::string> combined, sums;
        for (std::int32_t region = 0; region < derived->getRowCount(); ++region) {
            const std::string name = toUtf8(derived->getColumnLabel(region));
            for (const std::wstring& part : derived->getNamesToCombine(region))
                combined.push_back(name + "|" + toUtf8(part));
            sums.push_back(name + "|" + std::to_string(std::llround(derived->getCellNumber(region, 0))));
        }
        for (auto* rows : {&combined, &sums})
            std::ranges::sort(*rows);
        return {combined, sums};
    }

    /// Runs the report and gives `visit` its data source and the window at the first record of each region; fails
    /// unless one was visited.
    template <typename Visit>
    void atEachRegionsFirstRecord(TestReport& report, Visit visit)
    {
        DSDataSource* dataSource = dataSourceOf(*report.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        RDFieldDefinition* regionField = reportCrossTab->getRowGroup(0)->getGroupOptions().getConditionField();
        bool visited = false;
        walkRegions(*dataSource, *regionField, [&](DSRecordWindow& window, const std::string&, bool isFirst, bool) {
            if (!isFirst)
                return;
            visited = true;
            visit(*dataSource, window);
        });
        EXPECT_TRUE(visited);
    }
};

/// The sales of a test of charts and maps: random ones from the printed seed, or a few written out by hand.
struct OrdersCase
{
    const char* name;
    const char* rows;
};

const OrdersCase ordersCases[] = {
    {"Random", nullptr},
    // Groups whose amounts are all null: East's gears, North's axles and the whole of South; a sum that is truly 0,
    // North's cogs; and a sale of no region.
    {"AllNullGroups", "('East', 'Axle', '2025-01-05', 100, 'ann'), ('East', 'Gear', '2025-01-06', NULL, 'bob'), "
                      "('East', 'Gear', '2025-02-01', NULL, 'cy'), ('North', 'Gear', '2025-03-01', 250, 'dee'), "
                      "('North', 'Axle', '2025-03-02', NULL, 'eve'), ('North', 'Cog', '2025-03-03', 0, 'fay'), "
                      "('South', 'Bolt', '2025-04-01', NULL, 'ann'), (NULL, 'Axle', '2025-05-01', -50, NULL)"},
};

void PrintTo(const OrdersCase& each, std::ostream* out)
{
    *out << each.name;
}

class ChartGridRoadOrders : public ChartGridRoad, public testing::WithParamInterface<OrdersCase>
{
protected:
    ChartGridRoadOrders() { handWrittenOrders = GetParam().rows; }
};

INSTANTIATE_TEST_SUITE_P(Orders, ChartGridRoadOrders, testing::ValuesIn(ordersCases),
                         [](const testing::TestParamInfo<OrdersCase>& info) { return std::string(info.param.name); });

TEST_P(ChartGridRoadOrders, EveryChartAndMapShowsTheGroupByOfItsCrossTabLiveAndFromTheSavedFile)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"charts.rpt");
    {
        TestReport live;
        DSDataSource* dataSource = nullptr;
        ASSERT_NO_FATAL_FAILURE(readAndJudgeCharts(500, live, dataSource));
        // Every grid was kept once: asking again builds nothing.
        EXPECT_EQ(live.document->savedData().manager().getGridManager()->grids().size(),
                  static_cast<std::size_t>(expectedCount()));
        EXPECT_EQ(judgeCharts(*dataSource), expectedCount());
        EXPECT_EQ(live.document->savedData().manager().getGridManager()->grids().size(),
                  static_cast<std::size_t>(expectedCount()));

        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }
    sales.execute("DROP TABLE Orders");
    releaseSharedQueryEngine();

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    // The saved grid stream brought every grid back.
    DSGridManager& grids = *reopened->savedData().manager().getGridManager();
    EXPECT_EQ(grids.grids().size(), static_cast<std::size_t>(expectedCount()));
    ASSERT_NO_FATAL_FAILURE(findCharts(*reopened));
    for (RDReportObject* object : reopened->getReportDefinition()->collectAllObjects())
        if (auto* crossTab = dynamic_cast<RDCrossTabObject*>(object))
            (crossTab->getPlacementGroupNumber() == 0 ? reportCrossTab : groupCrossTab) = crossTab;
    DSDataSource* dataSource = dataSourceOf(*reopened, true);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(judgeCharts(*dataSource), expectedCount());
    EXPECT_EQ(grids.grids().size(), static_cast<std::size_t>(expectedCount()));
}

// A deleted chart takes its kept instances along: the report, saved with its data, opens again with the other charts.
TEST_F(ChartGridRoad, ADeletedChartLeavesNoKeptInstanceBehindAndTheReportSavedWithItsDataOpensAgain)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"charts.rpt");
    {
        TestReport live;
        DSDataSource* dataSource = nullptr;
        ASSERT_NO_FATAL_FAILURE(readAndJudgeCharts(100, live, dataSource));
        DSObjectInstanceManager& instances = *live.document->savedData().manager().getObjectInstanceManager();
        RDAnalysisObject& doomed = *charts.front().second;
        ASSERT_NE(dynamic_cast<RDChartObject*>(&doomed), nullptr);
        auto kept = std::make_unique<DSChartInstance>(DSObjectInstanceKey(&doomed, dataSource));
        kept->setStored(true);
        ASSERT_OK(instances.addInstance(std::move(kept)));
        ASSERT_EQ(instances.getStoredCount(), 1u);

        ASSERT_OK(live.definition().deleteObject(doomed, false));
        EXPECT_EQ(instances.getStoredCount(), 0u) << "no instance names the deleted chart";
        for (const auto& grid : live.document->savedData().manager().getGridManager()->grids())
            EXPECT_NE(grid->getAnalysisObject(), &doomed) << "nor any grid";
        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    std::size_t analysisObjects = 0;
    for (RDReportObject* object : reopened->getReportDefinition()->collectAllObjects())
        analysisObjects += dynamic_cast<RDAnalysisObject*>(object) ? 1 : 0;
    EXPECT_EQ(analysisObjects, std::size(chartCases) - 1);
    EXPECT_EQ(reopened->savedData().manager().getObjectInstanceManager()->getInstanceCount(), 0u);
    EXPECT_TRUE(reopened->savedData().hasDataSources());
}

// A deleted cross-tab takes the kept grids of the charts that drew from it along: such a chart cannot total any more,
// and a grid of it would show the figures of a cross-tab that is gone, and be saved with the report's data.
TEST_F(ChartGridRoad, ADeletedCrossTabTakesTheGridsOfItsChartsAlong)
{
    TestReport live;
    DSDataSource* dataSource = nullptr;
    ASSERT_NO_FATAL_FAILURE(readAndJudgeCharts(100, live, dataSource));
    const auto gridsOfIncomplete = [&] {
        std::size_t count = 0;
        for (const auto& grid : live.document->savedData().manager().getGridManager()->grids()) {
            const RDAnalysisObject* object = grid->getAnalysisObject();
            const RDValueGridDefinitionBase* definition = object ? object->getValueGridDefinition() : nullptr;
            count += definition && !definition->isComplete() ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(gridsOfIncomplete(), 0u);
    const std::size_t before = live.document->savedData().manager().getGridManager()->grids().size();
    ASSERT_OK(live.definition().deleteObject(*reportCrossTab, false));
    EXPECT_EQ(gridsOfIncomplete(), 0u);
    EXPECT_LT(live.document->savedData().manager().getGridManager()->grids().size(), before);
}

// A cross-tab of each region and its chart, moved together into the page header: the cross-tab now totals the whole
// report, and the chart, which keeps the group it had (the page has no totals of its own), shows at each region
// the cross-tab's figures, as SQL gives them over every sale.
TEST_F(ChartGridRoad, AChartMovedWithItsCrossTabIntoThePageHeaderShowsTheCrossTabsFiguresAtEachGroup)
{
    makeOrders(200, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    const ChartCase& nested = chartCases[1];
    ASSERT_STREQ(nested.name, "regions by product");
    RDSection& footer = live.section(AreaPairKind::group, false);
    RDChartObject& chart = placeChart(live, footer,
                                      std::make_unique<RDCrossTabValueGridDefinition>(
                                          &live.definition(), groupCrossTab, 0, nested.layout, nested.multiGroup));
    ASSERT_EQ(chart.getValueGridDefinition()->getLevel(), 1);
    RDSection& pageHeader = live.section(AreaPairKind::page, true);
    ASSERT_OK(live->moveObject(*groupCrossTab, pageHeader, groupCrossTab->getRect()));
    ASSERT_OK(live->moveObject(chart, pageHeader, chart.getRect()));
    ASSERT_EQ(groupCrossTab->getPlacementGroupNumber(), 0);
    EXPECT_EQ(chart.getValueGridDefinition()->getLevel(), 1);

    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    RDFieldDefinition* regionField = groupCrossTab->getRowGroup(0)->getGroupOptions().getConditionField();
    int judged = 0;
    walkRegions(*dataSource, *regionField,
                [&](DSRecordWindow& window, const std::string& region, bool, bool startsRegion) {
                    if (!startsRegion)
                        return;
                    RefPtr<DSValueGrid> grid;
                    ASSERT_OK(dataSource->getValueGrid(window, chart, grid));
                    const auto* values = dynamic_cast<const DSGridValueBase*>(grid.get());
                    ASSERT_NE(values, nullptr) << region;
                    EXPECT_EQ(shown(*values), expected(nested, "")) << region;
                    ++judged;
                });
    EXPECT_EQ(judged, groupCount());
}

/// A chart that takes its values from elsewhere drops the grids built before: here the layout that charts nothing,
/// which leaves the chart without a grid, while the others are built again as they were.
// A chart of the records whose formula fails as it is evaluated for a record builds no grid, and says which failed.
TEST_F(ChartGridRoad, AFormulaThatFailsForARecordFailsTheChartsGrid)
{
    makeOrders(50, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    auto details = std::make_unique<RDDetailValueGridDefinition>(&live.definition());
    details->setForEachRecord(true);
    EXPECT_OK(details->addSummaryOf(live.addFormula(L"Broken", L"WhilePrintingRecords; {Orders.Cents} / 0"),
                                    SummaryOperation::sum));
    RDChartObject& chart = placeChart(live, live.section(AreaPairKind::report, true), std::move(details));
    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    RDFieldDefinition* regionField = reportCrossTab->getRowGroup(0)->getGroupOptions().getConditionField();
    int asked = 0;
    walkRegions(*dataSource, *regionField, [&](DSRecordWindow& window, const std::string&, bool isFirst, bool) {
        if (!isFirst)
            return;
        RefPtr<DSValueGrid> grid;
        EXPECT_NE(dataSource->getValueGrid(window, chart, grid), Status::ok);
        const CSErrorRef error = getCurrentError();
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->hasCode(StateError::printTimeFormula));
        ++asked;
    });
    EXPECT_EQ(asked, 1);
}

TEST_F(ChartGridRoad, AChangedChartDropsTheGridsBuiltBefore)
{
    TestReport live;
    DSDataSource* dataSource = nullptr;
    ASSERT_NO_FATAL_FAILURE(readAndJudgeCharts(200, live, dataSource));

    RDAnalysisObject& regions = *charts.front().second;
    regions.getValueGridDefinition()->setStoredLayout(4);
    live.document->savedData().noteReportChange();
    dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    RefPtr<DSValueGrid> grid;
    ASSERT_OK(dataSource->getValueGrid(*window, regions, grid));
    EXPECT_EQ(grid, nullptr);
    charts.erase(charts.begin());
    EXPECT_EQ(judgeCharts(*dataSource), expectedCount() - 1);
}

/// A refresh after the table changed reads it again: every chart then shows SQL's new figures, the grids built before
/// the refresh being dropped as stale, and asking again keeps what the refresh built.
TEST_F(ChartGridRoad, ARefreshAfterTheDataChangedShowsTheNewFigures)
{
    TestReport live;
    DSDataSource* dataSource = nullptr;
    ASSERT_NO_FATAL_FAILURE(readAndJudgeCharts(200, live, dataSource));
    DataSourceManager& manager = live.document->savedData().manager();

    // Different amounts, and a region and a product that were not there before.
    for (const char* table : {"Sales", "Orders"})
        sales.execute(std::string("UPDATE ") + table + " SET Cents = Cents * 3 + 7 WHERE Cents IS NOT NULL;" +
                      "UPDATE " + table + " SET Region = 'Faraway', Product = 'Novel' WHERE rowid % 5 = 0;");
    ASSERT_OK(manager.discardSavedData(true));
    dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(judgeCharts(*dataSource), expectedCount());
    const std::size_t built = manager.getGridManager()->grids().size();
    EXPECT_EQ(built, static_cast<std::size_t>(expectedCount()));
    EXPECT_EQ(judgeCharts(*dataSource), expectedCount());
    EXPECT_EQ(manager.getGridManager()->grids().size(), built);
}

/// An item of the chart that colours what `comparison` holds for against `value` of `type`.
std::unique_ptr<ChartHighlightingItem> itemOf(RDFieldDefinition& field, HighlightOperator comparison, ValueType type,
                                              const void* value, COLORREF colour)
{
    auto item = std::make_unique<ChartHighlightingItem>(&field, colour);
    item->setOperator(comparison);
    item->setLowerValue(HighlightingValue::createValue(type, value, true, true));
    return item;
}

/// The colour that SQL's CASE gives each category or series, keyed by its heading, against the grid's.
std::map<std::string, std::int64_t> coloursOf(const DSGridValueBase& grid, bool categories)
{
    std::map<std::string, std::int64_t> colours;
    const std::int32_t count = categories ? grid.getColumnCount() : grid.getRowCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t colour = grid.getColour(static_cast<std::uint16_t>(i), categories);
        const std::string heading = toUtf8(categories ? grid.getColumnLabel(i) : grid.getRowLabel(i));
        colours[heading] = colour == DSGridValueBase::defaultColour ? -1 : static_cast<std::int64_t>(colour);
    }
    return colours;
}

std::map<std::string, std::int64_t> coloursOf(const TextRows& rows)
{
    std::map<std::string, std::int64_t> colours;
    for (const std::string& row : rows) {
        const std::size_t bar = row.rfind('|');
        colours[row.substr(0, bar)] = std::stoll(row.substr(bar + 1));
    }
    return colours;
}

/// The items of a chart colour its headings as SQL says they meet them: a chart of the regions by a region's name,
/// else by its sum; a chart of the regions' products only its series, by product; a chart of each region's records
/// each record by its product. The first item that a group meets gives the colour.
TEST_F(ChartGridRoad, HighlightingColoursTheHeadingsThatSqlSaysMeetTheItems)
{
    makeOrders(300, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    live.addGroup(live.column(L"Orders.Product"));
    constexpr COLORREF red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    // The region of the largest sum meets both the name and the sum: the name's item comes first.
    const std::string top =
        sales.rows("SELECT Region FROM Sales WHERE Region IS NOT NULL GROUP BY Region ORDER BY sum(Cents) DESC").at(0);
    const std::string threshold =
        sales.rows("SELECT coalesce(sum(Cents), 0) FROM Sales GROUP BY Region ORDER BY 1 LIMIT 1 OFFSET 1").at(0);
    const std::string product = sales.rows("SELECT Product FROM Sales WHERE Product IS NOT NULL LIMIT 1").at(0);
    const std::wstring topName = fromUtf8(top), productName = fromUtf8(product);

    std::vector<std::unique_ptr<ChartHighlightingItem>> byRegion;
    byRegion.push_back(
        itemOf(live.column(L"Orders.Region"), HighlightOperator::equal, ValueType::string, topName.c_str(), red));
    // Summary results are numbers in hundredths.
    auto regions = makeGroupDefinition(live, chartCases[5]);
    RDFieldDefinition* sum = static_cast<RDGroupValueGridDefinition&>(*regions).getSummaryField(0);
    ASSERT_EQ(sum->getValueType(), ValueType::number);
    const double hundredths = std::stod(threshold) * 100;
    byRegion.push_back(itemOf(*sum, HighlightOperator::greater, ValueType::number, &hundredths, green));
    RDSection& header = live.section(AreaPairKind::report, true);
    RDChartObject& regionChart = placeChart(live, header, std::move(regions));
    regionChart.getChartStyle()->setHighlightingItems(byRegion);

    std::vector<std::unique_ptr<ChartHighlightingItem>> byProduct;
    byProduct.push_back(
        itemOf(live.column(L"Orders.Product"), HighlightOperator::equal, ValueType::string, productName.c_str(), blue));
    // Categories of a chart of two conditions are not highlighted.
    byProduct.push_back(
        itemOf(live.column(L"Orders.Region"), HighlightOperator::notEqual, ValueType::string, L"", red));
    RDChartObject& productChart = placeChart(live, header, makeGroupDefinition(live, chartCases[6]));
    productChart.getChartStyle()->setHighlightingItems(byProduct);

    auto details = std::make_unique<RDDetailValueGridDefinition>(&live.definition());
    details->setForEachRecord(true);
    details->setLabelField(&live.column(L"Orders.Name"));
    EXPECT_OK(details->addSummaryOf(live.column(L"Orders.Cents"), SummaryOperation::sum));
    RDChartObject& recordChart = placeChart(live, live.section(AreaPairKind::group, true), std::move(details));
    byProduct.pop_back();
    recordChart.getChartStyle()->setHighlightingItems(byProduct);

    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const auto gridOf = [&](DSRecordWindow& window, RDAnalysisObject& chart) -> RefPtr<DSGridValueBase> {
        RefPtr<DSValueGrid> grid;
        EXPECT_OK(dataSource->getValueGrid(window, chart, grid));
        return RefPtr<DSGridValueBase>(dynamic_cast<DSGridValueBase*>(grid.get()));
    };
    const std::string colourOfProduct =
        "CASE WHEN Product IS '" + product + "' THEN " + std::to_string(blue) + " ELSE -1 END";
    RDFieldDefinition* regionField = reportCrossTab->getRowGroup(0)->getGroupOptions().getConditionField();
    int regionsSeen = 0;
    walkRegions(
        *dataSource, *regionField,
        [&](DSRecordWindow& window, const std::string& region, bool isFirst, bool startsRegion) {
            if (isFirst) {
                const RefPtr<DSGridValueBase> ofRegions = gridOf(window, regionChart);
                ASSERT_NE(ofRegions, nullptr);
                EXPECT_EQ(coloursOf(*ofRegions, true),
                          coloursOf(sales.rows("SELECT coalesce(Region, '') || '|' || CASE WHEN Region IS '" + top +
                                               "' THEN " + std::to_string(red) + " WHEN coalesce(sum(Cents), 0) > " +
                                               threshold + " THEN " + std::to_string(green) +
                                               " ELSE -1 END FROM Sales GROUP BY Region")));
                EXPECT_EQ(coloursOf(*ofRegions, false),
                          (std::map<std::string, std::int64_t>{{toUtf8(sum->getDisplayName()), -1}}));
                const RefPtr<DSGridValueBase> ofProducts = gridOf(window, productChart);
                ASSERT_NE(ofProducts, nullptr);
                EXPECT_EQ(coloursOf(*ofProducts, false),
                          coloursOf(sales.rows("SELECT DISTINCT coalesce(Product, '') || '|' || " + colourOfProduct +
                                               " FROM Sales")));
                for (const auto& [heading, colour] : coloursOf(*ofProducts, true))
                    EXPECT_EQ(colour, -1) << heading;
            }
            if (!startsRegion)
                return;
            ++regionsSeen;
            const RefPtr<DSGridValueBase> ofRecords = gridOf(window, recordChart);
            ASSERT_NE(ofRecords, nullptr);
            std::vector<std::string> seen;
            for (std::int32_t c = 0; c < ofRecords->getColumnCount(); ++c) {
                const std::uint32_t colour = ofRecords->getColour(static_cast<std::uint16_t>(c), true);
                seen.push_back(
                    toUtf8(ofRecords->getColumnLabel(c)) + "|" +
                    std::to_string(colour == DSGridValueBase::defaultColour ? -1 : static_cast<std::int64_t>(colour)));
            }
            std::ranges::sort(seen);
            TextRows expected = sales.rows("SELECT coalesce(Name, '') || '|' || " + colourOfProduct +
                                           " FROM Sales WHERE Region IS " + sqlLiteral(region));
            std::ranges::sort(expected);
            EXPECT_EQ(seen, expected) << region;
        });
    EXPECT_EQ(regionsSeen, groupCount());
}

/// A map in the report's header whose only condition is the report's second group, as a map of the states of a report
/// grouped by country and then by state is: it takes every product group of every region, each with its sum, as SQL's
/// GROUP BY of both gives them (a 0 where none of the group's amounts has a value).
TEST_P(ChartGridRoadOrders, AMapOfTheSecondGroupAloneInTheReportHeaderTakesEveryGroupOfIt)
{
    makeTestOrders(300);
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    RDGroupAreaPair& products = live.addGroup(live.column(L"Orders.Product"));
    auto byProduct = std::make_unique<RDGroupValueGridDefinition>(&live.definition());
    ASSERT_OK(byProduct->addCondition(products.getGroupOptions()));
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_OK(
        live->getFieldManager()->getSummaryField({.areaPair = &products, .field = &live.column(L"Orders.Cents")}, sum));
    byProduct->addSummaryField(sum);
    // A file keeps only the number of the conditions: read back, the condition is the first group, the summary the
    // second group's.
    auto asRead = std::make_unique<RDGroupValueGridDefinition>(&live.definition());
    ASSERT_OK(asRead->addCondition(live->getGroupAreaPair(0)->getGroupOptions()));
    asRead->addSummaryField(sum);
    std::vector<RDMapObject*> maps;
    for (auto* grid : {&byProduct, &asRead})
        maps.push_back(placeHeaderMap(live, std::move(*grid), live.column(L"Orders.Product")));

    atEachRegionsFirstRecord(live, [&](DSDataSource& dataSource, DSRecordWindow& window) {
        TextRows expectedCells = sales.rows(
            "SELECT coalesce(Product, '') || '||' || coalesce(sum(Cents), 0) FROM Sales GROUP BY Region, Product");
        TextRows expectedCategories = sales.rows("SELECT coalesce(Product, '') FROM Sales GROUP BY Region, Product");
        std::ranges::sort(expectedCells);
        std::ranges::sort(expectedCategories);
        for (std::size_t m = 0; m < maps.size(); ++m) {
            RefPtr<DSValueGrid> grid;
            ASSERT_OK(dataSource.getValueGrid(window, *maps[m], grid));
            const auto* values = dynamic_cast<const DSGridValueBase*>(grid.get());
            ASSERT_NE(values, nullptr);
            auto [cells, categories] = shown(*values);
            std::ranges::sort(categories);
            EXPECT_EQ(cells, expectedCells) << m;
            EXPECT_EQ(categories, expectedCategories) << m;
        }
    });
}

/// A map grouped by region and then by product is grouped on two levels: its regions are the report's regions, its
/// value columns their products. The grid derived from it keeps the regions, each with the sum of its products as
/// its one value and its products as the regions to combine, as SQL's GROUP BY gives them (a product or a region
/// whose amounts are all null sums to 0); a map of one condition is not grouped on levels.
TEST_P(ChartGridRoadOrders, AMapGroupedOnTwoLevelsDerivesOneRegionForEachFirstLevelValue)
{
    makeTestOrders(300);
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    RDGroupAreaPair& products = live.addGroup(live.column(L"Orders.Product"));
    std::vector<RDMapObject*> maps;
    // Each grid sums the amounts at its innermost condition's group.
    for (RDGroupAreaPair* innermost : {&products, live->getGroupAreaPair(0)}) {
        auto grid = std::make_unique<RDGroupValueGridDefinition>(&live.definition());
        ASSERT_OK(grid->addCondition(live->getGroupAreaPair(0)->getGroupOptions()));
        if (innermost == &products)
            ASSERT_OK(grid->addCondition(products.getGroupOptions()));
        RDSummaryFieldDefinition* sum = nullptr;
        ASSERT_OK(live->getFieldManager()->getSummaryField(
            {.areaPair = innermost, .field = &live.column(L"Orders.Cents")}, sum));
        grid->addSummaryField(sum);
        maps.push_back(placeHeaderMap(live, std::move(grid), live.column(L"Orders.Region")));
    }

    atEachRegionsFirstRecord(live, [&](DSDataSource& dataSource, DSRecordWindow& window) {
        RefPtr<DSValueGrid> twoLevels, oneLevel;
        ASSERT_OK(dataSource.getValueGrid(window, *maps[0], twoLevels));
        ASSERT_OK(dataSource.getValueGrid(window, *maps[1], oneLevel));
        const auto* grid = dynamic_cast<const DSMapValueGrid*>(twoLevels.get());
        const auto* single = dynamic_cast<const DSMapValueGrid*>(oneLevel.get());
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(single, nullptr);
        EXPECT_TRUE(grid->hasLevels());
        EXPECT_FALSE(single->hasLevels());
        auto [combined, sums] = derivedRegions(*grid);
        TextRows expectedCombined = sales.rows(
            "SELECT coalesce(Region, '') || '|' || coalesce(Product, '') FROM Sales GROUP BY Region, Product");
        TextRows expectedSums =
            sales.rows("SELECT coalesce(Region, '') || '|' || coalesce(sum(Cents), 0) FROM Sales GROUP BY Region");
        for (auto* rows : {&expectedCombined, &expectedSums})
            std::ranges::sort(*rows);
        EXPECT_EQ(combined, expectedCombined);
        EXPECT_EQ(sums, expectedSums);
    });
}

/// The hand-written sales of groups whose amounts are all null, judged by hand: a map of the products takes every
/// product group, each with its sum or a 0 where none of its amounts has a value; a chart of the same groups leaves
/// such a group without a value; a group whose amounts sum to 0 is a 0 on both. The grid derived from a map of the
/// regions and their products combines every product of a region, and a region of null amounts sums to 0.
TEST_F(ChartGridRoad, AGroupWhoseAmountsAreAllNullIsAZeroOnAMapAndHasNoValueOnAChart)
{
    makeOrdersOf(ordersCases[1].rows);
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    RDGroupAreaPair& products = live.addGroup(live.column(L"Orders.Product"));
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_OK(
        live->getFieldManager()->getSummaryField({.areaPair = &products, .field = &live.column(L"Orders.Cents")}, sum));
    const auto byGroups = [&](std::initializer_list<RDGroupAreaPair*> conditions) {
        auto grid = std::make_unique<RDGroupValueGridDefinition>(&live.definition());
        for (RDGroupAreaPair* condition : conditions)
            EXPECT_OK(grid->addCondition(condition->getGroupOptions()));
        grid->addSummaryField(sum);
        return grid;
    };
    RDMapObject* ofProducts = placeHeaderMap(live, byGroups({&products}), live.column(L"Orders.Product"));
    RDMapObject* ofRegions =
        placeHeaderMap(live, byGroups({live->getGroupAreaPair(0), &products}), live.column(L"Orders.Region"));
    RDChartObject& chart = placeChart(live, live.section(AreaPairKind::report, true), byGroups({&products}));

    const std::vector<std::string> categories{"Axle", "Axle", "Axle", "Bolt", "Cog", "Gear", "Gear"};
    atEachRegionsFirstRecord(live, [&](DSDataSource& dataSource, DSRecordWindow& window) {
        const auto gridOf = [&](RDAnalysisObject& object) {
            RefPtr<DSValueGrid> grid;
            EXPECT_OK(dataSource.getValueGrid(window, object, grid));
            return grid;
        };
        const RefPtr<DSValueGrid> map = gridOf(*ofProducts), levels = gridOf(*ofRegions), bars = gridOf(chart);
        const auto* mapValues = dynamic_cast<const DSGridValueBase*>(map.get());
        const auto* levelValues = dynamic_cast<const DSMapValueGrid*>(levels.get());
        const auto* barValues = dynamic_cast<const DSGridValueBase*>(bars.get());
        ASSERT_NE(mapValues, nullptr);
        ASSERT_NE(levelValues, nullptr);
        ASSERT_NE(barValues, nullptr);
        auto [mapCells, mapCategories] = shown(*mapValues);
        std::ranges::sort(mapCategories);
        EXPECT_EQ(mapCells, (std::vector<std::string>{"Axle||-50", "Axle||0", "Axle||100", "Bolt||0", "Cog||0",
                                                      "Gear||0", "Gear||250"}));
        EXPECT_EQ(mapCategories, categories);
        auto [barCells, barCategories] = shown(*barValues);
        std::ranges::sort(barCategories);
        EXPECT_EQ(barCells, (std::vector<std::string>{"Axle|Sum of Orders.Cents|-50", "Axle|Sum of Orders.Cents|100",
                                                      "Cog|Sum of Orders.Cents|0", "Gear|Sum of Orders.Cents|250"}));
        EXPECT_EQ(barCategories, categories);
        EXPECT_EQ(derivedRegions(*levelValues),
                  (std::pair<std::vector<std::string>, std::vector<std::string>>{
                      {"East|Axle", "East|Gear", "North|Axle", "North|Cog", "North|Gear", "South|Bolt", "|Axle"},
                      {"East|100", "North|250", "South|0", "|-50"}}));
    });
}

/// The page of a drill-down view into one region shows that region's charts and map: the view's records, numbered from
/// the group's first, are taken to the records read, so that its chart of the region's products, of the details by the
/// region's own conditions and of its records, and its map of the region's products, show what SQL gives for that
/// region, and the same grid as the report's own page of that region.
TEST_P(ChartGridRoadOrders, ADrillDownPagesChartsShowTheirGroupsFigures)
{
    makeTestOrders(300);
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    live.addGroup(live.column(L"Orders.Product"));
    RDSection& header = live.section(AreaPairKind::group, true);
    const ChartCase* shownCases[] = {&chartCases[7], &chartCases[11], &chartCases[8]};
    std::vector<RDChartObject*> placed;
    for (const ChartCase* each : shownCases) {
        std::unique_ptr<RDValueGridDefinitionBase> valueGrid;
        if (each->groupConditions < 0) {
            auto details = std::make_unique<RDDetailValueGridDefinition>(&live.definition());
            details->setForEachRecord(true);
            details->setLabelField(&live.column(L"Orders.Name"));
            EXPECT_OK(details->addSummaryOf(live.column(L"Orders.Cents"), SummaryOperation::sum));
            valueGrid = std::move(details);
        } else {
            valueGrid =
                each->ownConditions ? makeOwnConditionsDefinition(live, *each) : makeGroupDefinition(live, *each);
        }
        placed.push_back(&placeChart(live, header, std::move(valueGrid)));
    }
    // A map of each region's products, by the same groups as its chart; a map's one series has no name.
    ChartCase mapped = chartCases[7];
    mapped.isMap = true;
    mapped.series = "''";
    auto* mapDefinition = new RDMapDefinition(&live.definition(), makeGroupDefinition(live, mapped),
                                              &live.column(L"Orders.Product"), new RDMapStyle);
    RDMapObject& map = live.place(std::make_unique<RDMapObject>(header, mapDefinition), header);
    map.setAreaPair(header.getAreaPair());
    DSDataSource* main = dataSourceOf(*live.document, false);
    ASSERT_NE(main, nullptr);
    ASSERT_OK(main->startBackgroundProcessing(nullptr, 0, false));
    RDFieldDefinition* regionField = reportCrossTab->getRowGroup(0)->getGroupOptions().getConditionField();

    // Each view holds a use of the data source that it reads through while it lives; this one outlives them.
    main->addRef();
    std::vector<std::string> regionsShown;
    viewEachRegion(live, *main, *regionField, [&](const RefPtr<DSRecordWindow>& window, const std::string& region) {
        regionsShown.push_back(region);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            PFFormattedChartObject formatted(*placed[i], nullptr);
            PFFormatRequest request;
            request.window = window.get();
            bool dropped = false;
            ASSERT_OK(formatted.format(request, dropped));
            ASSERT_NE(formatted.getGrid(), nullptr) << shownCases[i]->name << " at " << region;
            auto seen = shown(*formatted.getGrid());
            if (shownCases[i]->groupConditions < 0)
                std::ranges::sort(seen.second);
            EXPECT_EQ(seen, expected(*shownCases[i], " AND Region IS " + sqlLiteral(region)))
                << shownCases[i]->name << " at " << region;
            ASSERT_NE(formatted.getGrid()->getKey(), nullptr);
            EXPECT_EQ(formatted.getGrid()->getKey()->dataSource, main);
        }
        PFFormattedMapObject formattedMap(map, nullptr);
        PFFormatRequest request;
        request.window = window.get();
        bool dropped = false;
        ASSERT_OK(formattedMap.format(request, dropped));
        ASSERT_NE(formattedMap.getGrid(), nullptr) << "map at " << region;
        EXPECT_EQ(shown(*formattedMap.getGrid()), expected(mapped, " AND Region IS " + sqlLiteral(region)))
            << "map at " << region;
    });
    // Each view showed a region of its own.
    std::ranges::sort(regionsShown);
    EXPECT_EQ(std::ranges::adjacent_find(regionsShown), regionsShown.end());
    // The report's own pages find the grids that the views built.
    const std::size_t built = live.document->savedData().manager().getGridManager()->grids().size();
    EXPECT_EQ(built, (placed.size() + 1) * static_cast<std::size_t>(groupCount()));
    walkRegions(*main, *regionField, [&](DSRecordWindow& window, const std::string&, bool, bool startsRegion) {
        if (!startsRegion)
            return;
        for (RDChartObject* chart : placed) {
            RefPtr<DSValueGrid> grid;
            EXPECT_OK(main->getValueGrid(window, *chart, grid));
            EXPECT_NE(grid, nullptr);
        }
    });
    EXPECT_EQ(live.document->savedData().manager().getGridManager()->grids().size(), built);
    main->release();
}

/// A drill-down view into each region shows the cross-tabs and the chart of the group's cross-tab that the report's
/// own pages show there: the view's records, numbered from the group's first, are taken to the records read, so that
/// the group's cross-tab and its chart give what SQL gives for the region and the report's cross-tab every region;
/// the grids are kept with the data source read, and the report's own pages show the same ones.
TEST_F(ChartGridRoad, ADrillDownViewShowsTheCrossTabsOfItsGroupAndOfTheReport)
{
    makeOrders(300, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    live.addGroup(live.column(L"Orders.Product"));
    const ChartCase& ofCrossTab = chartCases[4];
    RDSection& footer = live.section(AreaPairKind::group, false);
    RDChartObject& chart =
        placeChart(live, footer,
                   std::make_unique<RDCrossTabValueGridDefinition>(&live.definition(), groupCrossTab, 0,
                                                                   ofCrossTab.layout, ofCrossTab.multiGroup));
    DSDataSource* main = dataSourceOf(*live.document, false);
    ASSERT_NE(main, nullptr);
    ASSERT_OK(main->startBackgroundProcessing(nullptr, 0, false));
    RDFieldDefinition* regionField = reportCrossTab->getRowGroup(0)->getGroupOptions().getConditionField();
    main->addRef();
    std::map<std::string, const DSValueGrid*> shownInViews;
    viewEachRegion(live, *main, *regionField, [&](const RefPtr<DSRecordWindow>& window, const std::string& region) {
        for (RDCrossTabObject* crossTab : {groupCrossTab, reportCrossTab}) {
            RefPtr<DSValueGrid> grid;
            ASSERT_OK(gridValueGridSource().getValueGrid(window.get(), *crossTab, grid)) << region;
            auto* crossTabGrid = dynamic_cast<DSCrossTabGrid*>(grid.get());
            ASSERT_NE(crossTabGrid, nullptr) << region;
            if (crossTab == groupCrossTab)
                shownInViews[region] = grid.get();
            excluded = crossTab == groupCrossTab ? " AND Region IS " + sqlLiteral(region) : "";
            checkGrid(*crossTabGrid);
            excluded.clear();
        }
        PFFormattedChartObject formatted(chart, nullptr);
        PFFormatRequest request;
        request.window = window.get();
        bool dropped = false;
        ASSERT_OK(formatted.format(request, dropped)) << region;
        ASSERT_NE(formatted.getGrid(), nullptr) << region;
        EXPECT_EQ(shown(*formatted.getGrid()), expected(ofCrossTab, " AND Region IS " + sqlLiteral(region))) << region;
        EXPECT_EQ(formatted.getGrid()->getKey()->dataSource, main);
    });
    // The grids that the views built are kept with the data source read, and the report's own pages show them.
    EXPECT_EQ(static_cast<int>(shownInViews.size()), groupCount());
    walkRegions(*main, *regionField, [&](DSRecordWindow& window, const std::string& region, bool, bool startsRegion) {
        if (!startsRegion)
            return;
        RefPtr<DSValueGrid> grid;
        EXPECT_OK(main->getValueGrid(window, *groupCrossTab, grid));
        EXPECT_EQ(grid.get(), shownInViews[region]) << region;
    });
    main->release();
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

class ChartGridLocale : public ChartGridRoad
{
protected:
    ChartGridLocale() { loadDefaultFieldFormats(english); }
    ~ChartGridLocale() override { freeDefaultFieldFormats(); }

    static constexpr LCID english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    static constexpr LCID german = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

    /// SQL's days, in order, as the default date format of the locale loaded writes them.
    std::vector<std::wstring> daysAsText()
    {
        std::vector<std::wstring> texts;
        for (const std::string& row : sales.rows("SELECT DISTINCT Day FROM Orders ORDER BY Day")) {
            int year = 0, month = 0, day = 0;
            EXPECT_EQ(std::sscanf(row.c_str(), "%d-%d-%d", &year, &month, &day), 3) << row;
            const DayNumber number = dateToDayNumber(year, month, day);
            std::wstring text;
            EXPECT_TRUE(formatValueAsText(ValueType::date, &number, text));
            texts.push_back(text);
        }
        return texts;
    }

    static std::vector<std::wstring> categories(const DSGridValueBase& grid)
    {
        std::vector<std::wstring> labels;
        for (std::int32_t c = 0; c < grid.getColumnCount(); ++c)
            labels.push_back(grid.getColumnLabel(c));
        return labels;
    }

    /// SQL's days, in order, as day numbers.
    std::vector<DayNumber> dayNumbers()
    {
        std::vector<DayNumber> numbers;
        for (const std::string& row : sales.rows("SELECT DISTINCT Day FROM Orders ORDER BY Day")) {
            int year = 0, month = 0, day = 0;
            EXPECT_EQ(std::sscanf(row.c_str(), "%d-%d-%d", &year, &month, &day), 3) << row;
            numbers.push_back(dateToDayNumber(year, month, day));
        }
        return numbers;
    }

    /// The day numbers behind the grid's categories; -1 for one without a value.
    static std::vector<DayNumber> categoryDays(const DSGridValueBase& grid)
    {
        std::vector<DayNumber> days;
        for (std::int32_t c = 0; c < grid.getColumnCount(); ++c) {
            const DSFieldDataValue* value = grid.getColumnValue(c);
            const void* bytes = nullptr;
            if (value)
                EXPECT_OK(value->getValue(bytes));
            days.push_back(bytes && value->getValueType() == ValueType::date ? valueAs<DayNumber>(bytes) : -1);
        }
        return days;
    }

    /// A report of the orders without their undated ones, and the grid of their sums by day for its header.
    std::unique_ptr<RDDetailValueGridDefinition> sumsByDay(TestReport& live)
    {
        makeOrders(120, printedSeed());
        sales.execute("DELETE FROM Orders WHERE Day IS NULL");
        build(live);
        auto days = std::make_unique<RDDetailValueGridDefinition>(&live.definition());
        EXPECT_OK(days->addCondition(RDGroupOptions(&live.column(L"Orders.Day"))));
        EXPECT_OK(days->addSummaryOf(live.column(L"Orders.Cents"), SummaryOperation::sum));
        return days;
    }
    RDChartObject& placeDayChart(TestReport& live)
    {
        std::unique_ptr<RDDetailValueGridDefinition> days = sumsByDay(live);
        return placeChart(live, live.section(AreaPairKind::report, true), std::move(days));
    }

    /// The object's grid at the report's first record.
    static RefPtr<DSValueGrid> gridAtFirstRecord(DSDataSource& dataSource, RDReportObject& chart)
    {
        EXPECT_OK(dataSource.startBackgroundProcessing(nullptr, 0, false));
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
        EXPECT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
        RefPtr<DSValueGrid> grid;
        EXPECT_OK(dataSource.getValueGrid(*window, chart, grid));
        return grid;
    }
};

// A chart's grid, kept from the pass in one locale, writes its day headings in the other once the locale changes, the
// next time it is handed out; its figures stay.
TEST_F(ChartGridLocale, AKeptGridOfDaysIsRelabelledForTheNewLocaleWhenNextHandedOut)
{
    TestReport live;
    RDChartObject& chart = placeDayChart(live);
    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    const RefPtr<DSValueGrid> made = gridAtFirstRecord(*dataSource, chart);
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    const auto* grid = dynamic_cast<const DSGridValueBase*>(made.get());
    ASSERT_NE(grid, nullptr);
    const std::vector<std::wstring> inEnglish = daysAsText();
    ASSERT_EQ(categories(*grid), inEnglish);

    loadDefaultFieldFormats(german);
    const std::vector<std::wstring> inGerman = daysAsText();
    ASSERT_NE(inGerman, inEnglish);
    // Until it is told, a kept grid keeps its headings.
    RefPtr<DSValueGrid> again;
    ASSERT_OK(dataSource->getValueGrid(*window, chart, again));
    EXPECT_EQ(again.get(), made.get());
    EXPECT_EQ(categories(*grid), inEnglish);
    EXPECT_FALSE(grid->wasRelabelled());

    live.document->onLocaleChanged();
    ASSERT_OK(dataSource->getValueGrid(*window, chart, again));
    EXPECT_EQ(again.get(), made.get());
    EXPECT_EQ(categories(*grid), inGerman);
    EXPECT_TRUE(grid->wasRelabelled());
    EXPECT_FALSE(grid->localeDiffers());
    // The series' heading is the summary's name, which is no value: it stays.
    EXPECT_EQ(grid->getRowLabel(0), L"Sum of Orders.Cents");
}

// A chart grid writes the days behind its headings with its cells (record 108: the locale, then the count, the
// field's reference and each day's stored form for the columns, and no list for the rows, whose heading is the
// summary's name), reads them back, and relabels from them when it was written under another locale. Saved with the
// report's data and reopened without the table, it still holds SQL's days, and takes the new locale's texts.
TEST_F(ChartGridLocale, AChartOfDaysKeepsTheDaysBehindItsHeadingsInItsFileAndRelabelsFromThem)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"days.rpt");
    std::vector<DayNumber> days;
    std::vector<std::wstring> inEnglish;
    std::vector<std::wstring> inGerman;
    {
        TestReport live;
        RDChartObject& chart = placeDayChart(live);
        days = dayNumbers();
        inEnglish = daysAsText();
        loadDefaultFieldFormats(german);
        inGerman = daysAsText();
        loadDefaultFieldFormats(english);
        ASSERT_NE(inGerman, inEnglish);
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        const RefPtr<DSValueGrid> made = gridAtFirstRecord(*dataSource, chart);
        const auto* grid = dynamic_cast<const DSGridValueBase*>(made.get());
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(categoryDays(*grid), days);

        const ReportKeyPlaces places(*live.document);
        auto bytes = storedRecords([&](CSRecordStream& stream) { return grid->writeRecords(stream, places); });
        RDFieldDefinition& day = live.column(L"Orders.Day");
        const auto hex = [](std::uint32_t value, int digits) {
            char text[12];
            std::snprintf(text, sizeof text, "%0*X ", digits, value);
            return std::string(text);
        };
        const std::string locale = hex(grid->getLocale(), 8);
        std::string tail = locale + hex(static_cast<std::uint32_t>(days.size()), 4) + "'" + toUtf8(day.getName()) +
                           "' 00 " + hex(static_cast<std::uint32_t>(day.getFieldKind()), 2) +
                           hex(live->getFieldManager()->getFieldIndexForSaving(day), 4);
        for (const DayNumber number : days)
            tail += "00000004 " + hex(static_cast<std::uint32_t>(number), 8);
        tail += "0000 E063 0701";
        const std::string all = toHex(bytes);
        const std::size_t at = all.find(toHex(fromHex(tail)));
        ASSERT_NE(at, std::string::npos) << all;

        // The same bytes, as if written under another locale: read back, they hold the days and relabel from them.
        const std::size_t localeAt = at / 3;
        const std::uint32_t other = grid->getLocale() ^ 0x1;
        for (int i = 0; i < 4; ++i)
            bytes[localeAt + i] = static_cast<std::byte>(other >> (24 - 8 * i));
        RefPtr<DSGridValueBase> read;
        ASSERT_OK(loadRecords(
            bytes, [&](CSRecordStream& stream) { return DSGridValueBase::readValueGrid(stream, places, read); }));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->localeDiffers());
        EXPECT_EQ(categoryDays(*read), days);
        EXPECT_EQ(categories(*read), inEnglish);
        loadDefaultFieldFormats(german);
        read->relabelForLocale();
        EXPECT_EQ(categories(*read), inGerman);
        loadDefaultFieldFormats(english);

        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }
    sales.execute("DROP TABLE Orders");
    releaseSharedQueryEngine();

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    RDChartObject* chart = nullptr;
    for (RDReportObject* object : reopened->getReportDefinition()->collectAllObjects())
        if (auto* found = dynamic_cast<RDChartObject*>(object))
            chart = found;
    ASSERT_NE(chart, nullptr);
    DSDataSource* dataSource = dataSourceOf(*reopened, true);
    ASSERT_NE(dataSource, nullptr);
    loadDefaultFieldFormats(german);
    reopened->onLocaleChanged();
    const RefPtr<DSValueGrid> kept = gridAtFirstRecord(*dataSource, *chart);
    const auto* grid = dynamic_cast<const DSGridValueBase*>(kept.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(reopened->savedData().manager().getGridManager()->grids().size(), 1u) << "the saved grid, not a new one";
    EXPECT_EQ(categoryDays(*grid), days);
    EXPECT_EQ(categories(*grid), inGerman);
    EXPECT_TRUE(grid->wasRelabelled());
}

// A map's headings are two lists, in which setting a label inserts one: written again for a new locale, each heading
// of a day keeps its place, and the list its length.
TEST_F(ChartGridLocale, AMapOfDaysIsRelabelledInPlace)
{
    TestReport live;
    std::unique_ptr<RDDetailValueGridDefinition> days = sumsByDay(live);
    RDSection& header = live.section(AreaPairKind::report, true);
    auto* definition =
        new RDMapDefinition(&live.definition(), std::move(days), &live.column(L"Orders.Day"), new RDMapStyle);
    RDMapObject& map = live.place(std::make_unique<RDMapObject>(header, definition), header);
    map.setAreaPair(header.getAreaPair());
    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    const RefPtr<DSValueGrid> made = gridAtFirstRecord(*dataSource, map);
    const auto* grid = dynamic_cast<const DSMapValueGrid*>(made.get());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getColumnLabels(), daysAsText());

    loadDefaultFieldFormats(german);
    const std::vector<std::wstring> inGerman = daysAsText();
    live.document->onLocaleChanged();
    const RefPtr<DSValueGrid> again = gridAtFirstRecord(*dataSource, map);
    EXPECT_EQ(again.get(), made.get());
    EXPECT_EQ(grid->getColumnLabels(), inGerman);
    EXPECT_TRUE(grid->wasRelabelled());
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

/// How a mode of named groups treats the other records, and what SQL makes of them.
struct OthersCase
{
    const char* name;
    OthersMode mode;
    /// The group options' name for the others' group, none for the default.
    const wchar_t* othersName;
    /// The category of a sale of no named group, as SQL writes it; none where such sales are dropped.
    const char* otherCategory;
};

const OthersCase othersCases[] = {
    {"Dropped", OthersMode::discard, L"", nullptr},
    {"InOneGroup", OthersMode::oneGroup, L"", "'Others'"},
    {"InOneGroupOfItsOwnName", OthersMode::oneGroup, L"The Rest", "'The Rest'"},
    {"InTheirOwnGroups", OthersMode::ownGroups, L"", "coalesce(Region, '')"},
};

void PrintTo(const OthersCase& each, std::ostream* out)
{
    *out << each.name;
}

/// Charts of regions in named groups, in each mode of the other records: of the cross-tab so grouped, of its own
/// conditions and of the report's group.
class ChartNamedGroupsRoad : public ChartGridRoad, public testing::WithParamInterface<OthersCase>
{
protected:
    /// North is named "Up", East and West together "Far"; the other regions as the mode puts them, their groups after
    /// the named ones in the order of the regions.
    /// Each sale's category, the rank of its group and its region.
    static std::string groupedSql()
    {
        const OthersCase& each = GetParam();
        return std::string("(SELECT CASE WHEN Region = 'North' THEN 'Up' WHEN Region IN ('East', 'West') THEN 'Far' "
                           "ELSE ") +
               (each.otherCategory ? each.otherCategory : "NULL") +
               " END AS Category, "
               "CASE WHEN Region = 'North' THEN 0 WHEN Region IN ('East', 'West') THEN 1 ELSE 2 END AS Rank, Region, "
               "Cents FROM Sales" +
               (each.otherCategory ? "" : " WHERE Region IN ('North', 'East', 'West')") + ")";
    }

    static RDValueRangeList namedRegions()
    {
        RDValueRangeList named;
        named.ranges = {{L"Up", L"{Orders.Region} = 'North'"},
                        {L"Far", L"{Orders.Region} = 'West' or {Orders.Region} = 'East'"}};
        named.othersMode = GetParam().mode;
        return named;
    }

    /// The report of the fixture, its regions so grouped in the cross-tabs and in the report's group, and the three
    /// charts in the report's sections, in the order of `ValueGridKind`.
    void buildCharts(TestReport& live)
    {
        build(live);
        nameRegions(GetParam().mode);
        for (RDCrossTabObject* object : {reportCrossTab, groupCrossTab})
            object->getRowGroup(0)->crossTabCondition().groupOptions().setOthersName(GetParam().othersName);
        const RDValueRangeList named = namedRegions();
        RDGroupOptions& grouped = live->getGroupAreaPair(0)->getGroupOptions();
        grouped.setSortDirection(SortDirection::specified);
        grouped.setSpecifiedGroups(&named);
        grouped.setOthersName(GetParam().othersName);

        auto own = std::make_unique<RDDetailValueGridDefinition>(&live.definition());
        RDGroupOptions options(&live.column(L"Orders.Region"));
        options.setSortDirection(SortDirection::specified);
        options.setSpecifiedGroups(&named);
        options.setOthersName(GetParam().othersName);
        EXPECT_OK(own->addCondition(options));
        EXPECT_OK(own->addSummaryOf(live.column(L"Orders.Cents"), SummaryOperation::sum));
        placeChart(live, live.section(AreaPairKind::report, false), std::move(own));

        auto ofGroups = std::make_unique<RDGroupValueGridDefinition>(&live.definition());
        EXPECT_OK(ofGroups->addCondition(grouped));
        RDSummaryFieldDefinition* sum = nullptr;
        EXPECT_OK(live->getFieldManager()->getSummaryField(
            {.areaPair = live->getGroupAreaPair(0), .field = &live.column(L"Orders.Cents")}, sum));
        ofGroups->addSummaryField(sum);
        placeChart(live, live.section(AreaPairKind::report, true), std::move(ofGroups));

        placeChart(live, live.section(AreaPairKind::report, false),
                   std::make_unique<RDCrossTabValueGridDefinition>(&live.definition(), reportCrossTab, 0, 0, false));
        // The months as categories and the regions' groups as series.
        placeChart(live, live.section(AreaPairKind::report, false),
                   std::make_unique<RDCrossTabValueGridDefinition>(&live.definition(), reportCrossTab, 0, 3, true));
    }

    /// Each series' name and the sum of its cells, in the order of the series.
    static std::vector<std::string> seriesTotals(const DSGridValueBase& grid)
    {
        std::vector<std::string> totals;
        for (std::int32_t s = 0; s < grid.getRowCount(); ++s) {
            double sum = 0;
            for (std::int32_t c = 0; c < grid.getColumnCount(); ++c)
                if (const double* held = grid.getNumberPointer(s, c, 0))
                    sum += *held;
            totals.push_back(toUtf8(grid.getRowLabel(s)) + "|" + std::to_string(std::llround(sum)));
        }
        return totals;
    }

    /// At the first record, each chart's categories and cells against SQL's: a category a group, named as above.
    void judgeNamedGroupCharts(RDReportDocument& document, bool fromSaved)
    {
        std::map<ValueGridKind, RDChartObject*> byKind;
        RDChartObject* bySeries = nullptr;
        for (RDReportObject* object : document.getReportDefinition()->collectAllObjects())
            if (auto* chart = dynamic_cast<RDChartObject*>(object))
                (chart->getValueGridDefinition()->getLayout() == 3
                     ? bySeries
                     : byKind[chart->getValueGridDefinition()->getKind()]) = chart;
        ASSERT_EQ(byKind.size(), 3u);
        ASSERT_NE(bySeries, nullptr);
        RDCrossTabObject* crossTab = crossTabsOf(document).first;
        ASSERT_NE(crossTab, nullptr);
        DSDataSource* dataSource = dataSourceOf(document, fromSaved);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        const std::vector<std::string> categories =
            sales.rows("SELECT Category FROM " + groupedSql() + " GROUP BY Category ORDER BY min(Rank), min(Region)");
        int judged = 0;
        walkRegions(*dataSource, *crossTab->getRowGroup(0)->getGroupOptions().getConditionField(),
                    [&](DSRecordWindow& window, const std::string&, bool isFirst, bool) {
                        if (!isFirst)
                            return;
                        for (const auto& [kind, chart] : byKind) {
                            RefPtr<DSValueGrid> grid;
                            EXPECT_OK(dataSource->getValueGrid(window, *chart, grid));
                            const auto* values = dynamic_cast<const DSGridValueBase*>(grid.get());
                            ASSERT_NE(values, nullptr);
                            // A chart of a cross-tab's rows has one series of no name, the others one named after
                            // the sum.
                            const std::string series = kind == ValueGridKind::crossTab ? "''" : "'Sum of Orders.Cents'";
                            std::vector<std::string> cells =
                                sales.rows("SELECT Category || '|' || " + series + " || '|' || sum(Cents) FROM " +
                                           groupedSql() + " GROUP BY Category HAVING count(Cents) > 0");
                            std::ranges::sort(cells);
                            EXPECT_EQ(shown(*values), std::make_pair(cells, categories)) << static_cast<int>(kind);
                            ++judged;
                        }
                        // A series for each group, in the groups' order, whatever its records' months.
                        RefPtr<DSValueGrid> grid;
                        EXPECT_OK(dataSource->getValueGrid(window, *bySeries, grid));
                        const auto* values = dynamic_cast<const DSGridValueBase*>(grid.get());
                        ASSERT_NE(values, nullptr);
                        EXPECT_EQ(seriesTotals(*values),
                                  sales.rows("SELECT Category || '|' || coalesce(sum(Cents), 0) FROM " + groupedSql() +
                                             " GROUP BY Category ORDER BY min(Rank), min(Region)"));
                        ++judged;
                    });
        EXPECT_EQ(judged, 4);
    }
};

// Each category is named as the cross-tab's heading shows its group: a named group by its name, the others' one group
// by the options' name for it (or "Others"), each own group of another record by its region.
TEST_P(ChartNamedGroupsRoad, EachCategoryIsNamedAsItsGroupIsLiveAndFromTheSavedFile)
{
    makeOrders(300, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"named-charts.rpt");
    {
        TestReport live;
        ASSERT_NO_FATAL_FAILURE(buildCharts(live));
        ASSERT_NO_FATAL_FAILURE(judgeNamedGroupCharts(*live.document, false));
        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }
    sales.execute("DROP TABLE Orders");
    releaseSharedQueryEngine();
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    ASSERT_NO_FATAL_FAILURE(judgeNamedGroupCharts(*reopened, true));
}

INSTANTIATE_TEST_SUITE_P(Others, ChartNamedGroupsRoad, testing::ValuesIn(othersCases),
                         [](const testing::TestParamInfo<OthersCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentyr::test
