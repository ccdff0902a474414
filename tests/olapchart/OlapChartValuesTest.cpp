// A chart over an OLAP grid reads the grid's cube through a view of its own: its groups and series are the members of
// the levels that its definition names, and its values the cube's cells, judged here by SQL over the same sales.
#include "grids/DSChartValueGrid.h"
#include "model/chart/OlapChartValues.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "olap/OlapMessages.h"
#include "tests/olapchart/NorthSlice.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace zentyr::test {
namespace {

std::wstring wide(const std::string& text)
{
    return {text.begin(), text.end()};
}

class OlapChartValuesTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};

    /// The chart's values, as "label of row|label of column" to the number.
    static std::map<std::wstring, double> valuesOf(const DSGridValueBase& values)
    {
        std::map<std::wstring, double> found;
        for (std::int32_t row = 0; row < values.getRowCount(); ++row)
            for (std::int32_t column = 0; column < values.getColumnCount(); ++column)
                if (const double* number = values.getNumberPointer(row, column, 0))
                    found[values.getRowLabel(row) + L"|" + values.getColumnLabel(column)] = *number;
        return found;
    }

    /// The same from SQL whose rows are "row label|column label|number".
    std::map<std::wstring, double> valuesBySql(const std::string& sql) const
    {
        std::map<std::wstring, double> found;
        for (const std::string& row : sales.rows(sql)) {
            const std::size_t last = row.rfind('|');
            found[wide(row.substr(0, last))] = std::stod(row.substr(last + 1));
        }
        return found;
    }

    static void expectSameFigures(const std::map<std::wstring, double>& shown,
                                  const std::map<std::wstring, double>& expected)
    {
        ASSERT_EQ(shown.size(), expected.size());
        for (const auto& [key, number] : expected) {
            const auto found = shown.find(key);
            ASSERT_NE(found, shown.end()) << std::string(key.begin(), key.end());
            EXPECT_NEAR(found->second, number, 0.005) << std::string(key.begin(), key.end());
        }
    }

    static RefPtr<DSChartValueGrid> fill(OlapGridReport& report, RDOlapValueGridDefinition& definition)
    {
        ComPtr<IOlapObject> view;
        EXPECT_OK(definition.getViewpoint(view));
        EXPECT_TRUE(view) << "the chart's own view of the cube";
        RefPtr<DSChartValueGrid> values = DSChartValueGrid::create(nullptr);
        if (view)
            EXPECT_OK(fillOlapChartGrid(*report.grid, *view, definition, *values));
        return values;
    }
};

struct ChartCase
{
    const wchar_t* group;
    std::int32_t groupLevel;
    const wchar_t* series;
    std::int32_t seriesLevel;
    /// The groups, the series and the summed amount.
    const char* sql;
};

TEST_F(OlapChartValuesTest, AChartOverACubeShowsTheFiguresOfSqlAtTheLevelsThatItNames)
{
    const std::string from = " FROM sales JOIN customers ON customers.id = sales.customer_id ";
    const ChartCase cases[] = {
        {L"[Customer]", 1, L"[Time]", 1, "SELECT region, year, SUM(amount)"},
        {L"[Customer]", 2, L"[Time]", 1, "SELECT name, year, SUM(amount)"},
        {L"[Customer]", 1, L"[Time]", 2, "SELECT region, quarter, SUM(amount)"},
        // The group dimension stands on the columns of a new view, and moves to the rows.
        {L"[Time]", 1, L"[Customer]", 1, "SELECT year, region, SUM(amount)"},
    };
    for (const ChartCase& each : cases) {
        SCOPED_TRACE(each.sql);
        OlapGridReport report(sales);
        RDOlapValueGridDefinition definition(&report.definition());
        definition.setGridObject(report.grid);
        definition.setChartDimensions({each.group, each.series}, {each.groupLevel, each.seriesLevel});
        const auto values = fill(report, definition);
        std::string sql = std::string(each.sql) + from;
        sql += "GROUP BY 1, 2";
        if (each.seriesLevel == 2 && std::wstring_view(each.series) == L"[Time]") {
            // The quarters of every year are positions of their own, each with the same label: a chart grid does
            // not merge them, and the last one of a label is the one that a lookup by label finds.
            ASSERT_EQ(values->getColumnCount(), 12);
            ASSERT_EQ(values->getRowCount(), 3);
            continue;
        }
        expectSameFigures(valuesOf(*values), valuesBySql(sql));
    }
}

TEST_F(OlapChartValuesTest, AChartSavedWithItsReportFindsItsGridAgainAndLogsOnToDrawTheFiguresOfSql)
{
    OlapGridReport report(sales);
    auto values = std::make_unique<RDOlapValueGridDefinition>(&report.definition());
    values->setGridObject(report.grid);
    values->setChartDimensions({L"[Customer]", L"[Time]"}, {2, 1});
    auto style = std::make_unique<RDChartStyle>(&report.definition());
    ASSERT_OK(style->createGraph());
    RDSection& header = report.section(AreaPairKind::report);
    report.place(std::make_unique<RDChartObject>(
                     header, new RDChartDefinition(&report.definition(), std::move(values), style.release())),
                 header, {120, 2200, 4000, 3000});

    const auto reopened = report.roundTrip();
    RDChartObject* chart = nullptr;
    for (const auto& object : reopened->section(AreaPairKind::report).objects())
        if (auto* found = dynamic_cast<RDChartObject*>(object.get()))
            chart = found;
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->isOlapKind());
    const auto& definition = static_cast<const RDOlapValueGridDefinition&>(*chart->getValueGridDefinition());
    ASSERT_NE(definition.getGridObject(), nullptr) << "bound to the grid by its number";
    EXPECT_EQ(definition.getChartLevels(), (std::array<std::int32_t, 2>{2, 1}));

    RefPtr<DSChartValueGrid> drawn = DSChartValueGrid::create(chart);
    ASSERT_OK(fillOlapChartValues(*chart, *drawn));
    expectSameFigures(valuesOf(*drawn),
                      valuesBySql("SELECT name, year, SUM(amount) FROM sales JOIN customers ON customers.id = "
                                  "sales.customer_id GROUP BY 1, 2"));
}

TEST_F(OlapChartValuesTest, OneDimensionAsGroupsAndSeriesPutsEachPositionUnderItsAncestor)
{
    const TextRows expected =
        sales.rows("SELECT year, quarter, SUM(amount) FROM sales JOIN customers ON customers.id = sales.customer_id "
                   "WHERE region = 'North' GROUP BY year, quarter ORDER BY year, quarter");
    ASSERT_EQ(expected.size(), 12u);
    // Fixed to North by a slice, or not fixed at all: the view's rows are then the regions, North first, and only the
    // cells of the first row have rows of the chart.
    for (const bool sliced : {true, false}) {
        SCOPED_TRACE(sliced ? "North by a slice" : "the regions on the view's rows");
        OlapGridReport report(sales);
        RDOlapValueGridDefinition definition(&report.definition());
        definition.setGridObject(report.grid);
        // The years are the groups and their quarters the series.
        definition.setChartDimensions({L"[Time]", L"[Time]"}, {1, 2});
        if (sliced) {
            ASSERT_OK(definition.setSliceConditions(northSlice(report)));
            EXPECT_EQ(definition.getSliceMemberTexts(), std::vector<std::wstring>{L"[Customer]@North"});
        }

        const auto values = fill(report, definition);
        ASSERT_EQ(values->getColumnCount(), 3) << "a group a year";
        ASSERT_EQ(values->getRowCount(), 12) << "a series a quarter of a year";
        for (std::int32_t row = 0; row < 12; ++row) {
            const std::string& sql = expected[static_cast<std::size_t>(row)];
            const std::size_t first = sql.find('|');
            const std::size_t second = sql.find('|', first + 1);
            EXPECT_EQ(values->getRowLabel(row), wide(sql.substr(first + 1, second - first - 1)));
            const std::int32_t year = row / 4;
            EXPECT_EQ(values->getColumnLabel(year), wide(sql.substr(0, first)));
            EXPECT_NEAR(values->getNumber(row, year, 0), std::stod(sql.substr(second + 1)), 0.005) << "row " << row;
            for (std::int32_t other = 0; other < 3; ++other)
                if (other != year)
                    EXPECT_EQ(values->getNumberPointer(row, other, 0), nullptr) << "row " << row << " column " << other;
        }
    }
}

TEST_F(OlapChartValuesTest, AMapListsTheMembersUnderAnAncestorByItsText)
{
    OlapGridReport report(sales);
    std::vector<std::wstring> members;
    ASSERT_OK(listOlapMapMembers(*report.grid, L"[Customer]", 1, L"South", 2, members));
    std::vector<std::wstring> expected;
    for (const std::string& name : sales.rows("SELECT name FROM customers WHERE region = 'South' ORDER BY name"))
        expected.push_back(wide(name));
    EXPECT_EQ(members, expected);

    members.clear();
    ASSERT_OK(listOlapMapMembers(*report.grid, L"[Customer]", 1, L"south", 2, members));
    EXPECT_TRUE(members.empty()) << "texts are compared exactly";
}

TEST_F(OlapChartValuesTest, AnEmptyAxisGivesOneUnlabelledSeriesAndACubeNotLoggedOnNoView)
{
    OlapGridReport report(sales);
    RDOlapValueGridDefinition definition(&report.definition());
    definition.setGridObject(report.grid);
    definition.setChartDimensions({L"[Customer]", L"[Time]"}, {1, 1});
    ComPtr<IOlapObject> view;
    ASSERT_OK(definition.getViewpoint(view));
    ASSERT_TRUE(view);
    // A member that no sale has leaves the rows without positions once empty rows are suppressed.
    ComPtr<IOlapAxes> axes;
    ComPtr<IOlapAxis> rows;
    ASSERT_OLAP_DONE(view->axes(axes.put()));
    ASSERT_OLAP_DONE(axes->item(Variant(static_cast<long>(OlapAxisNumber::rows)), rows.put()));
    ComPtr<IOlapDimensions> dimensions;
    ComPtr<IOlapDimension> customer;
    ComPtr<IOlapSelection> selection;
    ASSERT_OLAP_DONE(rows->dimensions(dimensions.put()));
    ASSERT_OLAP_DONE(dimensions->item(Variant(1L), customer.put()));
    ASSERT_OLAP_DONE(customer->selection(selection.put()));
    ASSERT_OLAP_DONE(selection->clear());

    RefPtr<DSChartValueGrid> values = DSChartValueGrid::create(nullptr);
    ASSERT_OK(fillOlapChartGrid(*report.grid, *view, definition, *values));
    ASSERT_EQ(values->getRowCount(), 1);
    EXPECT_EQ(values->getRowLabel(0), L"");
    EXPECT_EQ(values->getColumnCount(), 3);

    // Without the grid's view there is nothing to open the chart's on.
    report.grid->olapDefinition().setViewpoint(nullptr);
    RDOlapValueGridDefinition offline(&report.definition());
    offline.setGridObject(report.grid);
    ComPtr<IOlapObject> none;
    ASSERT_OK(offline.getViewpoint(none));
    EXPECT_FALSE(none);
}

} // namespace
} // namespace zentyr::test
