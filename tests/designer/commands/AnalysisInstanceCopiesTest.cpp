// A chart and a map of a group keep, for each group that showed them, an instance that the user changed: the map's
// view, its names and its own style, the chart's window of its values. Deleting either and undoing the delete, or
// copying it and pasting it into its own report, takes those instances along: the deleted object comes back with
// instances whose stored records (written by the object's place and the group's key) are those from before the delete,
// and a pasted copy has instances of its own with the same contents.

#include "designer/commands/objects/RDClearObjectCommand.h"
#include "document/ReportSavedData.h"
#include "framework/DataObject.h"
#include "grids/DSChartInstance.h"
#include "grids/DSMapInstance.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/ReportKeyPlaces.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/map/DSMapLayer.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "model/objects/ObjectClipboard.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "support/streams/CSArchive.h"
#include "tests/designer/commands/ChartCommandFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"

namespace zentyr::test {
namespace {

class AnalysisInstanceCopies : public ChartCommandFixture
{
protected:
    AnalysisInstanceCopies()
    {
        EXPECT_OK(document.ensureStorage());
        addSqliteTable(report.definition(), data, L"sales");
        RDGroupAreaPair& group = report.addGroup(report.column(L"sales.region"));
        RDSummaryFieldDefinition& sum = report.addSum(report.column(L"sales.amount"), &group);
        auto chartGrid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        auto mapGrid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        EXPECT_OK(chartGrid->addCondition(group.getGroupOptions()));
        EXPECT_OK(mapGrid->addCondition(group.getGroupOptions()));
        chartGrid->addSummaryField(&sum);
        mapGrid->addSummaryField(&sum);
        RDSection& header = groupHeader();
        report.definition().setSectionHeight(header, 3000);
        report.place(
            std::make_unique<RDChartObject>(header, new RDChartDefinition(&report.definition(), std::move(chartGrid),
                                                                          makeStyle("bars", 10).release())),
            header, {0, 300, 4000, 2300});
        report.place(
            std::make_unique<RDMapObject>(header, new RDMapDefinition(&report.definition(), std::move(mapGrid),
                                                                      &report.column(L"sales.region"), new RDMapStyle)),
            header, {4200, 300, 8000, 2300});
        DataSourceManager& manager = document.savedData().manager();
        DSDataSourceBase* source = nullptr;
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(&document), source));
        if (source) {
            EXPECT_OK(manager.checkForDataSourceChanges(source, {}));
            dataSource = objectCast<DSDataSource>(source);
        }
        if (dataSource)
            dataSource->addRef();
    }
    ~AnalysisInstanceCopies() override
    {
        if (dataSource)
            dataSource->release();
    }

    RDSection& groupHeader() const { return report.section(AreaPairKind::group, true, 0); }
    DSObjectInstanceManager& instances() { return *document.savedData().manager().getObjectInstanceManager(); }
    RDChartObject& chart() const { return *objectCast<RDChartObject>(groupHeader().getObjectAt(0)); }
    RDMapObject& map() const { return *objectCast<RDMapObject>(groupHeader().getObjectAt(1)); }

    DSObjectInstanceKey keyOf(const RDReportObject& object, int region) const
    {
        DSObjectInstanceKey key;
        key.setObject(const_cast<RDReportObject*>(&object));
        key.setDataSource(dataSource);
        key.setGroupSortValues({static_cast<std::uint32_t>(100 + region)});
        key.setGroupValueTexts({L"Region " + std::to_wstring(region)});
        return key;
    }

    /// The object's instance of the region, made when it has none.
    template <class Instance>
    Instance* instanceOf(const RDReportObject& object, int region)
    {
        DSObjectInstance* found = nullptr;
        EXPECT_OK(instances().findInstance(keyOf(object, region), found));
        return dynamic_cast<Instance*>(found);
    }

    /// Instances of both regions that the user changed, so that they are stored with the report.
    void changeInstances()
    {
        for (int region : {1, 2}) {
            auto* shown = instanceOf<DSMapInstance>(map(), region);
            ASSERT_NE(shown, nullptr);
            shown->setView(0.3, POINT{5 * region, -7}, 2.0, 0.5);
            shown->setNameReplacements({L"Region " + std::to_wstring(region)}, {L"Ruritania"});
            DSGeoset& geoset = shown->geoset();
            geoset.zoom = 1.5 * region;
            geoset.centreX = 10;
            geoset.centreY = 20 * region;
            auto layer = std::make_unique<DSMapLayer>();
            layer->layerName = L"Countries";
            layer->fileSpec = L"countries.layer";
            layer->boundsX2 = 33;
            geoset.addOrReplaceLayer(std::move(layer));
            auto own = std::make_unique<RDMapStyle>();
            own->look().highColour = 0x00FF00;
            shown->setOwnStyle(std::move(own));
            shown->setStored(true);

            auto* drawn = instanceOf<DSChartInstance>(chart(), region);
            ASSERT_NE(drawn, nullptr);
            drawn->setViewWindow(ChartViewWindow{0, static_cast<std::int16_t>(region), 3, 2}, true);
            drawn->setStored(true);
        }
        ASSERT_EQ(instances().getStoredCount(), 4u);
    }

    /// The stored records of the instances of the header's chart and map, as a save writes them; an instance that is
    /// missing, or not stored, writes a record of its own.
    std::vector<std::byte> instanceRecords()
    {
        const ReportKeyPlaces places(document);
        return storedRecords(
            [&](CSRecordStream& stream) {
                for (const RDReportObject* object :
                     {static_cast<RDReportObject*>(&chart()), static_cast<RDReportObject*>(&map())})
                    for (int region : {1, 2}) {
                        DSObjectInstance* found = nullptr;
                        RETURN_IF_ERROR(instances().findInstance(keyOf(*object, region), found));
                        if (!found || !found->isStored())
                            RETURN_IF_ERROR(stream.writeRecord(missing));
                        else
                            RETURN_IF_ERROR(found->writeRecords(stream, places));
                    }
                return Status::ok;
            },
            contentsRecordOptions, &document);
    }

    static std::vector<std::byte> archiveOf(const DSObjectInstance& instance)
    {
        return storedArchive([&](CSArchive& archive) { return instance.writeArchive(archive); });
    }

    static constexpr RecordType missing{.tag = 9999, .version = 0x701, .width = LengthWidth::none};
    SqliteFixture data{"CREATE TABLE sales(region TEXT, amount INTEGER);"
                       "INSERT INTO sales VALUES ('Region 1', 5), ('Region 2', 7), ('Region 1', 1);"};
    DSDataSource* dataSource = nullptr;
};

// Both kinds, each deleted and brought back: the other object's instances stay as they are throughout.
TEST_F(AnalysisInstanceCopies, ADeletedChartOrMapComesBackOnUndoWithTheInstancesOfItsGroups)
{
    ASSERT_NE(dataSource, nullptr);
    ASSERT_NO_FATAL_FAILURE(changeInstances());
    for (std::size_t index : {0u, 1u}) {
        SCOPED_TRACE(index == 0 ? "chart" : "map");
        const std::vector<std::byte> before = instanceRecords();
        ASSERT_OK(
            document.doCommand(std::make_unique<RDClearObjectCommand>(document, *groupHeader().getObjectAt(index))));
        EXPECT_EQ(instances().getStoredCount(), 2u) << "the deleted object's instances go with it";
        ASSERT_OK(history().undo());
        EXPECT_EQ(instances().getStoredCount(), 4u);
        EXPECT_TRUE(instanceRecords() == before) << difference(instanceRecords(), before);

        ASSERT_OK(history().redo());
        EXPECT_EQ(instances().getStoredCount(), 2u);
        ASSERT_OK(history().undo());
        EXPECT_TRUE(instanceRecords() == before) << "a second undo: " << difference(instanceRecords(), before);
    }
}

// A copy pasted into its own report holds instances of its own, as the original's; a paste that the report refuses
// (the report it came from is another now) leaves none behind for an object that never joined the report.
TEST_F(AnalysisInstanceCopies, ACopyOfAChartOrMapTakesTheInstancesOfItsGroupsAlong)
{
    ASSERT_NE(dataSource, nullptr);
    ASSERT_NO_FATAL_FAILURE(changeInstances());
    for (RDReportObject* original : {static_cast<RDReportObject*>(&chart()), static_cast<RDReportObject*>(&map())}) {
        SCOPED_TRACE(original == &map() ? "map" : "chart");
        const ComPtr<DataObject> copied = makeComObject<DataObject>();
        ASSERT_OK(copyToClipboard(*original, *copied));
        std::unique_ptr<RDReportObject> pasted;
        ASSERT_OK(createFromClipboardData(*copied, groupHeader(), pasted));
        ASSERT_NE(pasted, nullptr);
        RDReportObject& placed = report.place(std::move(pasted), groupHeader(), {0, 2400, 2000, 2900});
        EXPECT_EQ(instances().getStoredCount(), 6u);
        for (int region : {1, 2}) {
            DSObjectInstance* mine = instanceOf<DSObjectInstance>(placed, region);
            DSObjectInstance* theirs = instanceOf<DSObjectInstance>(*original, region);
            ASSERT_NE(mine, nullptr);
            ASSERT_NE(theirs, nullptr);
            EXPECT_NE(mine, theirs);
            EXPECT_TRUE(mine->isStored());
            EXPECT_EQ(archiveOf(*mine), archiveOf(*theirs)) << region;
        }
        ASSERT_OK(report.definition().deleteObject(placed, false));
        EXPECT_EQ(instances().getStoredCount(), 4u);

        document.setPathName(L"C:\\Reports\\Elsewhere.rpt");
        EXPECT_EQ(createFromClipboardData(*copied, groupHeader(), pasted), Status::userCancelled);
        EXPECT_EQ(instances().getStoredCount(), 4u);
        document.setPathName(L"");
    }
}

} // namespace
} // namespace zentyr::test
