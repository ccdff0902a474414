// What passes between a geoset and the registered map control: one layer's settings there and back, and a
// coordinate system made from a geoset's view and read back from the control's object.
#include "model/map/DSGeoset.h"
#include "charts/map/DSMapXControl.h"
#include "charts/map/MapControlIds.h"
#include "model/map/DSMapLayer.h"
#include "charts/map/MapGeosetExchange.h"
#include "support/system/Utf8.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class MapGeosetExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!DSMapXControl::isMapControlInstalled())
            GTEST_SKIP() << "the map control is not registered";
        control = MapDispatch::create(MapClassId::control);
        control.put(MapControlId::geoset, Variant(L"World.gst"));
    }

    MapDispatch control;
};

TEST_F(MapGeosetExchangeTest, ALayersSettingsGoToTheControlAndComeBack)
{
    DSMapLayer given;
    given.showFlag6 = 1;
    given.showFlag8 = 0;
    given.showFlag3 = 1;
    given.showFlag2 = 0;
    given.showFlag7 = 1;
    given.layerValue10 = 2.5;
    given.layerValue11 = -7.25;
    given.labels = {1, 0, 1, 12, 3.5, 4.5};
    // Neither of these is the control's to take.
    given.layerName = L"Not the layer's name";
    given.boundsX1 = 99;
    const MapDispatch layer = control.object(MapControlId::layers).object(MapLayersId::item, {Variant(1L)});
    applyLayerSettings(given, layer);

    DSMapLayer stored;
    storeLayerSettings(stored, layer);
    EXPECT_EQ(stored.layerName, L"World Countries");
    EXPECT_TRUE(stored.fileSpec.ends_with(L"World Countries.zml"));
    // The bounds are the control's: those of the world's outlines, not what was given.
    EXPECT_LT(stored.boundsX1, -170);
    EXPECT_GT(stored.boundsX2, 170);
    stored.layerName = given.layerName;
    stored.fileSpec = given.fileSpec;
    stored.boundsX1 = given.boundsX1;
    stored.boundsY1 = given.boundsY1;
    stored.boundsX2 = given.boundsX2;
    stored.boundsY2 = given.boundsY2;
    EXPECT_TRUE(stored.sameStoredForm(given));
}

TEST_F(MapGeosetExchangeTest, AViewMadeIntoASystemIsReadBackWhole)
{
    GeosetView view;
    view.csKind = 3;
    view.datumKind = 104;
    view.datum = {2, 3, 4, 5, 6, 7, 8, 9};
    view.csUnits = 13;
    view.cs = {5, 6, 7, 8, 9, 10, 11, 12, 13};
    // The rectangle's second corner is its top: a view read from the control keeps them so.
    view.boundsX1 = -20;
    view.boundsY1 = 40;
    view.boundsX2 = 30;
    view.boundsY2 = -10;
    view.affineUnits = 7;
    view.affine = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5};
    GeosetView read;
    readCoordSys(newCoordSys(view), read);
    EXPECT_EQ(read, view);

    // The control keeps the display system that it is given.
    DSGeoset geoset;
    geoset.view = view;
    control.put(MapControlId::displayCoordSys, Variant(newCoordSys(geoset.view).get()));
    GeosetView shown;
    readCoordSys(control.object(MapControlId::displayCoordSys), shown);
    EXPECT_EQ(shown, view);
}

// A stored layer's file is taken by its name alone, which the control looks for in its own folder: no folder, drive
// or share of the path that a report gives is kept.
TEST(MapLayerFile, AStoredPathGivesTheControlOnlyTheFilesName)
{
    const struct
    {
        const wchar_t* stored;
        const wchar_t* given;
    } cases[] = {
        {L"World Countries.zml", L"World Countries.zml"},
        {L"C:\\Program Files\\Maps\\US States.zml", L"US States.zml"},
        {L"\\\\mapserver\\share\\Regions.zml", L"Regions.zml"},
        {L"D:Regions.zml", L"Regions.zml"},
        {L"../../Regions.zml", L"Regions.zml"},
        {L"maps/", L""},
    };
    for (const auto& each : cases) {
        DSMapLayer layer;
        layer.fileSpec = each.stored;
        EXPECT_EQ(layerFileInControlFolder(layer), each.given) << toUtf8(each.stored);
    }
}

} // namespace
} // namespace zentyr::test
