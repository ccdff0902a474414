// Cross-tabs of a report grouped by region and, within each region, by product: one in the header of the inner group,
// totalled for each product of each region, one in the footer of the outer group, totalled for each region, and one in
// the report's footer. Each grid that the record window shows is judged by SQL's GROUP BY over its own records, live
// and from the saved file with the table gone.
#include "database/engine/QueryEngineHolder.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {
namespace {

class CrossTabInnerGroupRoad : public CrossTabReportFixture
{
protected:
    CrossTabInnerGroupRoad()
    {
        crossTab.rows = {{&name, ValueType::string, false, "Name"}};
        crossTab.columns = {monthGroup()};
    }

    /// Names down, months across, the fixture's summaries in each cell.
    static RDCrossTabObject& addNamesByMonth(TestReport& live, RDSection& section)
    {
        auto& object = live.place(std::make_unique<RDCrossTabObject>(section), section);
        EXPECT_OK(object.addRow(live.column(L"Orders.Name")));
        addMonthsAndSummaries(live, object);
        return object;
    }

    void buildNested(TestReport& live)
    {
        addSqliteTable(live.definition(), sales, L"Orders");
        live.placeField(live.detail(), live.column(L"Orders.Cents"), {0, 0, 1000, 200});
        live.addGroup(live.column(L"Orders.Region"));
        live.addGroup(live.column(L"Orders.Product"));
        addNamesByMonth(live, live.section(AreaPairKind::report, false));
        addNamesByMonth(live, live.section(AreaPairKind::group, false, 0));
        addNamesByMonth(live, live.section(AreaPairKind::group, true, 1));
    }

    /// The report's cross-tabs by the level of the group that holds them: 0 the report's, 1 the region's, 2 the
    /// product's.
    static std::array<RDCrossTabObject*, 3> crossTabsByLevel(RDReportDocument& document)
    {
        std::array<RDCrossTabObject*, 3> byLevel{};
        for (RDReportObject* object : document.getReportDefinition()->collectAllObjects())
            if (auto* each = dynamic_cast<RDCrossTabObject*>(object); each && each->getPlacementGroupNumber() < 3)
                byLevel[each->getPlacementGroupNumber()] = each;
        return byLevel;
    }

    /// At the report's first record its grid, at the first of each region the region's, at the first of each product
    /// of a region the product's: each judged by SQL over its records. Gives the number judged.
    int judgeNested(DSDataSource& dataSource, RDReportDocument& document)
    {
        const std::array<RDCrossTabObject*, 3> byLevel = crossTabsByLevel(document);
        if (!byLevel[0] || !byLevel[1] || !byLevel[2])
            return -1;
        RDReportDefinition& report = *document.getReportDefinition();
        RDFieldDefinition& regionField = *report.getGroupAreaPair(0)->getGroupOptions().getConditionField();
        RDFieldDefinition& productField = *report.getGroupAreaPair(1)->getGroupOptions().getConditionField();
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
        EXPECT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
        int judged = 0;
        const auto judge = [&](RDCrossTabObject& object, const std::string& where) {
            RefPtr<DSValueGrid> grid;
            EXPECT_OK(dataSource.getValueGrid(*window, object, grid));
            auto* crossTabGrid = dynamic_cast<DSCrossTabGrid*>(grid.get());
            ASSERT_NE(crossTabGrid, nullptr) << where;
            excluded = where;
            checkGrid(*crossTabGrid);
            ++judged;
        };
        std::optional<std::string> lastRegion;
        std::optional<std::string> lastProduct;
        for (int guard = 0; !window->isEndOfData() && guard < 100000; ++guard) {
            const std::string region = regionAt(*window, regionField);
            const std::string product = regionAt(*window, productField);
            const std::string inRegion = " AND Region IS " + sqlLiteral(region);
            if (guard == 0)
                judge(*byLevel[0], "");
            if (region != lastRegion)
                judge(*byLevel[1], inRegion);
            if (region != lastRegion || product != lastProduct)
                judge(*byLevel[2], inRegion + " AND Product IS " + sqlLiteral(product));
            lastRegion = region;
            lastProduct = product;
            if (failed(window->moveNext(nullptr, false, 0)))
                break;
        }
        excluded.clear();
        return judged;
    }

    int instanceCount() const
    {
        return 1 + groupCount() + static_cast<int>(sales.rows("SELECT DISTINCT Region, Product FROM Sales").size());
    }
};

TEST_F(CrossTabInnerGroupRoad, EachGroupsCrossTabTotalsItsOwnRecordsLiveAndSaved)
{
    makeOrders(800, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"nested.rpt");
    const int expected = instanceCount();
    {
        TestReport live;
        ASSERT_NO_FATAL_FAILURE(buildNested(live));
        const std::array<RDCrossTabObject*, 3> byLevel = crossTabsByLevel(*live.document);
        for (std::uint16_t level = 0; level < 3; ++level) {
            ASSERT_NE(byLevel[level], nullptr) << "no cross-tab placed at level " << level;
            EXPECT_EQ(byLevel[level]->getPlacementGroupNumber(), level);
        }
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        EXPECT_EQ(judgeNested(*dataSource, *live.document), expected);
        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }
    sales.execute("DROP TABLE Orders");
    releaseSharedQueryEngine();

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    DSDataSource* dataSource = dataSourceOf(*reopened, true);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(judgeNested(*dataSource, *reopened), expected);
}

} // namespace
} // namespace zentyr::test
