// A map over an OLAP grid whose field entry chooses the members of one of the map's dimensions at each record: the
// members chosen make another slice of the cube, so the map's instance lets go of what it bound and drew of the slice
// before and is drawn anew.
#include "grids/DSMapInstance.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridFieldEntry.h"
#include "records/source/DSDataSource.h"
#include "tests/harness/SqliteTables.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// A memory metafile of one line.
HENHMETAFILE somePicture()
{
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 100, 100);
    return CloseEnhMetaFile(dc);
}

TEST(OlapMapInstanceTest, ChoosingTheMembersOfAFieldEntryLetsTheMapsPictureAndDataSetGo)
{
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    const SqliteFixture picks(
        "CREATE TABLE picks(id INTEGER, year TEXT); INSERT INTO picks VALUES (1, '[Time]@2021');");
    addSqliteTable(report.definition(), picks, L"picks");
    report.placeField(report.detail(), report.column(L"picks.id"));
    report.placeField(report.detail(), report.column(L"picks.year"));
    report.grid->olapDefinition().fieldEntries().push_back(
        std::make_unique<RDOlapGridFieldEntry>(1, L"Time", &report.column(L"picks.year")));
    auto values = std::make_unique<RDOlapValueGridDefinition>(&report.definition());
    values->setGridObject(report.grid);
    values->setChartDimensions({L"[Customer]", L"[Time]"}, {1, 1});
    RDOlapValueGridDefinition& shown = *values;
    RDSection& header = report.section(AreaPairKind::report, true);
    RDMapObject& map =
        report.place(std::make_unique<RDMapObject>(header, new RDMapDefinition(&report.definition(), std::move(values),
                                                                               &report.column(L"picks.id"))),
                     header, {0, 300, 4000, 3000});

    const RefPtr<DSRecordWindow> window = windowAtFirstRecord(*report.document);
    ASSERT_NE(window, nullptr);

    DSMapInstance instance(DSObjectInstanceKey(&map, objectCast<DSDataSource>(window->getDataSource())));
    instance.setDatasetName(L"Zentyr Reports Dataset");
    instance.setMapPicture(somePicture());
    instance.setLegendPicture(somePicture());
    instance.getPictures()->stale = false;
    ASSERT_OK(instance.applyGroupMembers(*window, {}));
    EXPECT_EQ(instance.getDatasetName(), L"");
    EXPECT_EQ(instance.getMapPicture(), nullptr);
    EXPECT_NE(instance.getLegendPicture(), nullptr);
    EXPECT_TRUE(instance.getPictures()->stale) << "the map is drawn anew";

    // The record's year is the one member of the map's dimension of the years.
    ComPtr<IOlapObject> viewpoint;
    ASSERT_OK(shown.getViewpoint(viewpoint));
    ASSERT_NE(viewpoint, nullptr);
    ComPtr<IOlapDimension> time;
    ASSERT_OK(findDimension(*viewpoint, L"[Time]", time));
    EXPECT_EQ(selectedMembers(*time), std::vector<std::wstring>{L"[Time]@2021"});
}

} // namespace
} // namespace zentyr::test
