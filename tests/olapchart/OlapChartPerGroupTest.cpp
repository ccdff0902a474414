// A chart over an OLAP grid in a group's header, where the report's groups choose the grid's slice: the chart of each
// group draws the cube sliced by the member that its group names, and, where a field entry of the grid names one of
// the chart's dimensions, only the members that the entry's field gives at the group's record; as SQL over the cube's
// tables with the same conditions computes it.
#include "document/ReportSavedData.h"
#include "grids/DSGridManager.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/RDOlapGridFieldEntry.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/SqliteTables.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace zentyr::test {
namespace {

/// The chart's values, as "label of row|label of column" to the number.
std::map<std::string, double> valuesOf(const DSGridValueBase& values)
{
    std::map<std::string, double> found;
    const auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
    for (std::int32_t row = 0; row < values.getRowCount(); ++row)
        for (std::int32_t column = 0; column < values.getColumnCount(); ++column)
            if (const double* number = values.getNumberPointer(row, column, 0))
                found[narrow(values.getRowLabel(row)) + "|" + narrow(values.getColumnLabel(column))] = *number;
    return found;
}

class OlapChartPerGroupTest : public testing::Test
{
protected:
    OlapChartPerGroupTest()
    {
        RDFieldDefinition* measure = groupOnPickedMeasures(report, picks);
        report.grid->olapDefinition().sliceConditions()[0]->setLevelFields(std::span(&measure, 1));

        auto values = std::make_unique<RDOlapValueGridDefinition>(&report.definition());
        values->setGridObject(report.grid);
        values->setChartDimensions({L"[Customer]", L"[Time]"}, {1, 1});
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        RDSection& header = report.section(AreaPairKind::group, true, 0);
        chart =
            &report.place(std::make_unique<RDChartObject>(
                              header, new RDChartDefinition(&report.definition(), std::move(values), style.release())),
                          header, {120, 300, 4000, 1500});
    }

    /// The regions down and the years across, as SQL computes them with the aggregate over the sales that `where`
    /// keeps.
    std::map<std::string, double> bySql(const std::string& aggregate, const std::string& where = "1 = 1") const
    {
        std::map<std::string, double> found;
        for (const std::string& row : sales.rows(
                 "SELECT region, year, " + aggregate +
                 " FROM sales JOIN customers ON customers.id = sales.customer_id WHERE " + where + " GROUP BY 1, 2")) {
            const std::size_t last = row.rfind('|');
            found[row.substr(0, last)] = std::stod(row.substr(last + 1));
        }
        return found;
    }

    /// The chart that each group's first record draws: its measure's figures, over the sales that `where` keeps.
    struct Expected
    {
        const char* aggregate;
        std::string where = "1 = 1";
    };
    void expectEachGroupsChart(const Expected& amount, const Expected& sales)
    {
        DataSourceManager& manager = report.document->savedData().manager();
        const RefPtr<DSRecordWindow> window = windowAtFirstRecord(*report.document);
        ASSERT_NE(window, nullptr);
        // The records come by their group: Amount's, then the two of Sales, which share their chart.
        for (const Expected* each : {&amount, &sales, &sales}) {
            ASSERT_FALSE(window->isEndOfData());
            SCOPED_TRACE(each->aggregate);
            RefPtr<DSGridValueBase> drawn;
            ASSERT_OK(manager.getGridManager()->getGrid(*window, *chart, drawn));
            ASSERT_NE(drawn, nullptr);
            const auto shown = valuesOf(*drawn);
            const auto figures = bySql(each->aggregate, each->where);
            ASSERT_EQ(shown.size(), figures.size());
            for (const auto& [cell, number] : figures) {
                ASSERT_TRUE(shown.contains(cell)) << cell;
                EXPECT_NEAR(shown.at(cell), number, 0.005) << cell;
            }
            ASSERT_OK(window->moveNext(nullptr, false, 0));
        }
    }

    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    SqliteFixture picks{"CREATE TABLE picks(id INTEGER, measure TEXT, year TEXT);"
                        "INSERT INTO picks VALUES (1, 'Sales', '[Time]@2022'), (2, 'Amount', '[Time]@2020'),"
                        " (3, 'Sales', '[Time]@2022');"};
    RDChartObject* chart = nullptr;
};

TEST_F(OlapChartPerGroupTest, EachGroupsChartDrawsTheCubeSlicedByItsGroup)
{
    expectEachGroupsChart({"SUM(amount)"}, {"COUNT(sales.id)"});
}

TEST_F(OlapChartPerGroupTest, AFieldEntryOfTheGridChoosesTheMembersOfTheChartsDimensionAtTheGroupsRecord)
{
    report.grid->olapDefinition().fieldEntries().push_back(
        std::make_unique<RDOlapGridFieldEntry>(1, L"Time", &report.column(L"picks.year")));
    report.placeField(report.detail(), report.column(L"picks.year"));
    expectEachGroupsChart({"SUM(amount)", "year = 2020"}, {"COUNT(sales.id)", "year = 2022"});
}

} // namespace
} // namespace zentyr::test
