// The stored instances of charts and maps in a report saved with its data: a stream of them written out here field by
// field is read back, each instance filed under its key's data source with what it keeps, and written again byte for
// byte in its records; what the stream promises and lacks makes the manager's part incomplete.
#include "document/ReportSavedData.h"
#include "framework/Bstr.h"
#include "framework/Handles.h"
#include "grids/DSChartInstance.h"
#include "grids/DSMapInstance.h"
#include "grids/DSObjectInstanceManager.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/commands/RDObjectLocator.h"
#include "support/files/CSOleStreamFile.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"
#include "tests/grids/SpareDataSources.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"

#include <functional>

namespace zentyr::test {
namespace {

// Gives the record types of these tests the version and stop tag they share, so that a call names
// what differs: the tag and, where it is not a dword, the width of the length. Records that carry
// no body, such as 68, 71, 77 and 79, pass LengthWidth::none.
constexpr RecordType recordOf(std::uint16_t tag, LengthWidth width = LengthWidth::dword)
{
    return {.tag = tag, .version = 0x701, .width = width, .stopTag = 2};
}

// The report of the fixture has one chart and one map in the header of its group on sales.region,
// both over the same group and the same sum. The constructor uses EXPECT and runs on after a
// failure, so a test that needs the data source asserts that dataSource is not null before it goes
// on.
class StoredInstances : public testing::Test
{
protected:
    StoredInstances()
    {
        EXPECT_OK(report.document->ensureStorage());
        addSqliteTable(report.definition(), data, L"sales");
        RDGroupAreaPair& group = report.addGroup(report.column(L"sales.region"));
        RDSummaryFieldDefinition& sum = report.addSum(report.column(L"sales.amount"), &group);
        RDSection& header = report.section(AreaPairKind::group, true, 0);
        // The chart and the map get a grid definition each, since each is moved into the
        // definition of its own object. Both point at the same group options and the same sum
        // field, so the two objects group and total alike.
        auto chartGrid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        auto mapGrid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        EXPECT_OK(chartGrid->addCondition(group.getGroupOptions()));
        EXPECT_OK(mapGrid->addCondition(group.getGroupOptions()));
        chartGrid->addSummaryField(&sum);
        mapGrid->addSummaryField(&sum);
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        // The rectangle gives left, top, right and bottom: 4000 wide and 2300 - 300 = 2000 high.
        // The chart's interface test expects that very size from GetObjectSize, so a change here
        // must be carried over there.
        chart = &report.place(
            std::make_unique<RDChartObject>(
                header, new RDChartDefinition(&report.definition(), std::move(chartGrid), style.release())),
            header, {0, 300, 4000, 2300});
        map = &report.place(
            std::make_unique<RDMapObject>(header, new RDMapDefinition(&report.definition(), std::move(mapGrid),
                                                                      &report.column(L"sales.region"), new RDMapStyle)),
            header, {4200, 300, 8000, 2300});
        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* source = nullptr;
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), source));
        if (source) {
            // A failure of either call is recorded but does not stop the setup, and dataSource is
            // set all the same. It stays null where getDataSource handed out nothing.
            EXPECT_OK(manager.checkForDataSourceChanges(source, {}));
            EXPECT_OK(source->startBackgroundProcessing(nullptr, 0, false));
            dataSource = objectCast<DSDataSource>(source);
        }
    }

    /// The six words that name an object of the report.
    std::array<std::uint16_t, 6> locatorOf(const RDReportObject& object) const
    {
        RDObjectLocator locator;
        EXPECT_TRUE(report->makeObjectLocator(object, locator));
        // The order here is the numbering that the records go by: words 0 and 1 are section and
        // object, words 2 to 5 are row, column, position in the cell and position in the heading.
        // writeKey indexes this array, so a new order here would change the stream.
        return {locator.section, locator.object,         locator.row,
                locator.column,  locator.positionInCell, locator.positionInHeading};
    }

    /// Record 69 as written out by hand: locator words 0 and 1, the sort values, the texts, the data source's index and
    /// locator words 2 to 5 (left out for the older form).
    Status writeKey(CSRecordStream& stream, const RDReportObject& object, std::initializer_list<std::uint32_t> values,
                    std::initializer_list<const wchar_t*> texts, bool olderForm = false) const
    {
        // The locator is worked out from the placed object and not written as fixed numbers, so
        // the keys keep naming the right object when the layout of the fixture changes.
        const auto locator = locatorOf(object);
        RETURN_IF_ERROR(stream.beginRecord(recordOf(69)));
        RETURN_IF_ERROR(stream.writeWord(locator[0]));
        RETURN_IF_ERROR(stream.writeWord(locator[1]));
        // Each list goes out as a 16-bit count followed by its entries. For the chart's key that
        // is the word 2, the longs 200 and 7, then the word 1 and the string "Region 1".
        RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(values.size())));
        for (const std::uint32_t value : values)
            RETURN_IF_ERROR(stream.writeLong(value));
        RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(texts.size())));
        for (const wchar_t* text : texts)
            RETURN_IF_ERROR(stream.writeString(text));
        RETURN_IF_ERROR(stream.writeWord(0)); // the report's first data source
        // Both forms carry the same tag and version, so a reader can tell the older one by the
        // record ending right after the data source's index. The current form is longer by four
        // words, or eight bytes.
        if (!olderForm)
            for (std::size_t i = 2; i < 6; ++i)
                RETURN_IF_ERROR(stream.writeWord(locator[i]));
        return stream.endRecord();
    }

    /// A chart instance that shows rows 0 to 3 and columns 1 to 2, with the object's style.
    Status writeChart(CSRecordStream& stream) const
    {
        // An instance is a run of records side by side, not nested: 76 with its own fields is
        // ended first, then comes the key as record 69, then the empty record 77 that closes the
        // run. recordsOf relies on this when it counts three records for a chart.
        RETURN_IF_ERROR(stream.beginRecord(recordOf(76)));
        // Zeros leave the older lists at the head of the record empty. The ninth of these words is
        // the one that the test of damaged streams sets to 0x7FFF to claim entries that are not
        // there.
        for (int i = 0; i < 10; ++i)
            RETURN_IF_ERROR(stream.writeWord(0));
        // Read in order: no own style, a zero, 1 for a view window that is shown, then first row
        // 0, first column 1, last row 3 and last column 2. The instance read back must answer with
        // the window {0, 1, 3, 2}.
        for (const std::uint16_t word : {0, 0, 1, 0, 1, 3, 2}) // no style, 0, a view window and the window
            RETURN_IF_ERROR(stream.writeWord(word));
        RETURN_IF_ERROR(stream.endRecord());
        RETURN_IF_ERROR(writeKey(stream, *chart, {200, 7}, {L"Region 1"}));
        RETURN_IF_ERROR(stream.beginRecord(recordOf(77, LengthWidth::none)));
        return stream.endRecord();
    }

    /// A map instance with one name replaced, zoomed, and a geoset of one layer; its key in the older form or not.
    Status writeMap(CSRecordStream& stream, bool olderKey) const
    {
        // The map's run is longer than the chart's: 70 for the instance, 72 for the geoset, 74 for
        // its one layer, 75 for the view, an empty 73, then the key 69 and the empty 71. With both
        // objects and the records 78 and 79 around them, that makes the twelve records the first
        // test compares.
        RETURN_IF_ERROR(stream.beginRecord(recordOf(70)));
        RETURN_IF_ERROR(stream.writeDouble(0.3));
        RETURN_IF_ERROR(stream.writeLong(5));
        // The stream takes unsigned longs, so -7 goes out as its 32-bit two's complement,
        // 0xFFFFFFF9, and must come back as a negative y of the view's origin.
        RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(-7)));
        RETURN_IF_ERROR(stream.writeWord(0)); // no style of its own
        // The names and their replacements are two lists, each with a count of its own, and belong
        // together by position: "Region 1" at place 0 is shown as "Ruritania" at place 0.
        RETURN_IF_ERROR(stream.writeWord(1));
        RETURN_IF_ERROR(stream.writeString(L"Region 1"));
        RETURN_IF_ERROR(stream.writeWord(1));
        RETURN_IF_ERROR(stream.writeString(L"Ruritania"));
        RETURN_IF_ERROR(stream.writeDouble(2.0));
        RETURN_IF_ERROR(stream.writeDouble(0.5));
        RETURN_IF_ERROR(stream.endRecord());

        RETURN_IF_ERROR(stream.beginRecord(recordOf(72)));
        RETURN_IF_ERROR(stream.writeDouble(1.5));
        RETURN_IF_ERROR(stream.writeLong(10));
        RETURN_IF_ERROR(stream.writeLong(20));
        RETURN_IF_ERROR(stream.writeString(L"World"));
        RETURN_IF_ERROR(stream.writeString(L""));
        // This count has to agree with the number of layer records, tag 74, that follow before
        // record 75.
        RETURN_IF_ERROR(stream.writeWord(1)); // one layer
        RETURN_IF_ERROR(stream.writeWord(0)); // which carries the theme
        RETURN_IF_ERROR(stream.endRecord());
        RETURN_IF_ERROR(stream.beginRecord(recordOf(74)));
        RETURN_IF_ERROR(stream.writeWord(1));              // flag 6
        // The values are all different and out of numerical order on purpose of the layout X1, X2,
        // Y1, Y2: read back as X1, Y1, X2, Y2 they must give 1, 2, 3, 4. A reader that took the
        // longs in the plain order would give 1, 3, 2, 4.
        for (const std::uint32_t bound : {1u, 3u, 2u, 4u}) // X1, X2, Y1, Y2
            RETURN_IF_ERROR(stream.writeLong(bound));
        RETURN_IF_ERROR(stream.writeWord(0));           // flag 3
        // The two kinds are of different size: 7 fits into one byte and the 300 further down does
        // not, so values on both sides of that border pass through the compact form.
        RETURN_IF_ERROR(stream.writeCompactShort(7));   // the kind
        RETURN_IF_ERROR(stream.writeWord(1));           // flag 7
        RETURN_IF_ERROR(stream.writeCompactShort(300)); // the second kind
        RETURN_IF_ERROR(stream.writeDouble(11.0));
        RETURN_IF_ERROR(stream.writeDouble(10.0));
        RETURN_IF_ERROR(stream.writeString(L"Countries"));
        RETURN_IF_ERROR(stream.writeWord(1)); // flag 8
        RETURN_IF_ERROR(stream.writeString(L"countries.layer"));
        RETURN_IF_ERROR(stream.writeWord(0));          // flag 2
        for (const std::uint16_t word : {1, 0, 1, 12}) // label flags 10, 11, 3 and value 12
            RETURN_IF_ERROR(stream.writeWord(word));
        RETURN_IF_ERROR(stream.writeDouble(5.0));
        RETURN_IF_ERROR(stream.writeDouble(4.0));
        RETURN_IF_ERROR(stream.endRecord());
        RETURN_IF_ERROR(stream.beginRecord(recordOf(75)));
        // Each value tells which property it belongs to: affine property n is written as 100 + n,
        // datum property n as 200 + n and coordinate-system property n as 300 + n. The first
        // affine value is thus 102, which the test finds at index 0 of the array.
        for (int i = 2; i <= 7; ++i)
            RETURN_IF_ERROR(stream.writeDouble(100.0 + i)); // affine values 2 to 7
        RETURN_IF_ERROR(stream.writeWord(8));               // affine units
        // Property 9 of the coordinate system stands here, apart from its other values, which
        // follow the datum's further down. The list there leaves it out, so it is written once.
        RETURN_IF_ERROR(stream.writeDouble(309.0));         // coordinate-system value 9
        for (const std::uint32_t bound : {11u, 33u, 22u, 44u})
            RETURN_IF_ERROR(stream.writeLong(bound));
        RETURN_IF_ERROR(stream.writeWord(6)); // the datum's kind
        // The order within the record is not that of the property numbers: 9 comes first, so 209
        // is the first double of this list. Sorting the list would store each value under the
        // wrong property.
        for (const int property : {9, 5, 6, 7, 8, 2, 3, 4})
            RETURN_IF_ERROR(stream.writeDouble(200.0 + property));
        for (const int property : {11, 12, 6, 5, 13, 10, 7, 8})
            RETURN_IF_ERROR(stream.writeDouble(300.0 + property));
        RETURN_IF_ERROR(stream.writeWord(1)); // the coordinate system's kind
        RETURN_IF_ERROR(stream.writeWord(7)); // and units
        RETURN_IF_ERROR(stream.endRecord());
        // This record has no body but a dword length, unlike the closing records of width none. It
        // ends the geoset and must stand before the key.
        RETURN_IF_ERROR(stream.beginRecord(recordOf(73)));
        RETURN_IF_ERROR(stream.endRecord());

        RETURN_IF_ERROR(writeKey(stream, *map, {200}, {L"Region 2"}, olderKey));
        RETURN_IF_ERROR(stream.beginRecord(recordOf(71, LengthWidth::none)));
        return stream.endRecord();
    }

    /// Writes the instances' stream as the report keeps it, and gives its bytes.
    std::vector<std::uint8_t> makeStream(const std::function<Status(CSRecordStream&)>& instances)
    {
        {
            // The block ends the life of the record stream and of the file before streamBytes
            // opens the same stream for reading. Within it, finishWrite comes before the file is
            // closed, so that what the record stream still has to write gets into the file.
            auto file = report.document->openStream(1, StorageMode::create, L"ObjectInstancesStream");
            EXPECT_NE(file, nullptr);
            if (!file)
                return {};
            CSRecordStream stream(*file, 0x700);
            stream.setDocument(report.document.get());
            EXPECT_OK(stream.writeHeader());
            EXPECT_OK(instances(stream));
            EXPECT_OK(stream.finishWrite());
            EXPECT_OK(file->close());
        }
        return streamBytes();
    }

    /// The records of the stream, decoded: tag and body of each, `count` of them.
    std::vector<std::pair<std::uint16_t, std::vector<std::byte>>> recordsOf(const std::vector<std::uint8_t>& bytes,
                                                                            int count) const
    {
        // Takes the bytes through a scratch stream of the same document, numbered 9 and named
        // apart from the instances' stream, because a record stream has to read them to undo the
        // enciphering. The version 0x700 and the document are the same as in makeStream.
        std::vector<std::pair<std::uint16_t, std::vector<std::byte>>> records;
        {
            auto file = report.document->openStream(9, StorageMode::create, L"Decoded");
            EXPECT_NE(file, nullptr);
            if (!file)
                return records;
            EXPECT_OK(file->write(bytes.data(), bytes.size()));
            EXPECT_OK(file->close());
        }
        auto file = report.document->openStream(9, StorageMode::read, L"Decoded");
        CSRecordStream stream(*file, 0x700);
        stream.setDocument(report.document.get());
        EXPECT_OK(stream.readHeader());
        for (int i = 0; i < count; ++i) {
            // The body is whatever the record still holds after its header, so no knowledge of its
            // fields is needed. Of the header the tag alone is kept, which means that a difference
            // in version or width would not show in the comparison.
            RecordHeader header;
            std::vector<std::byte> body;
            EXPECT_OK(stream.readRecordHeader(header));
            EXPECT_OK(stream.readBytes(body, stream.moreInRecord()));
            EXPECT_OK(stream.closeRecord());
            records.emplace_back(header.tag, std::move(body));
        }
        file.reset();
        report.document->removeStream(9, L"Decoded");
        return records;
    }

    // Gives the stored bytes as they lie in the document, still enciphered. A stream that is not
    // there gives an empty vector, which the tests use to see that reading has removed it.
    std::vector<std::uint8_t> streamBytes() const
    {
        auto file = report.document->openStream(1, StorageMode::read, L"ObjectInstancesStream");
        if (!file)
            return {};
        std::vector<std::uint8_t> bytes(file->getLength());
        EXPECT_OK(file->readExactly(bytes.data(), bytes.size()));
        return bytes;
    }

    /// Records 67 (with 1) and 68 of the report's contents, and the record after them.
    std::vector<std::byte> contents() const
    {
        return storedRecords(
            [&](CSRecordStream& stream) {
                // The value 1 says that there is a stream of instances beside the contents. The
                // instances themselves are not in these bytes, which hold the two short records
                // and the one that comes after them.
                RETURN_IF_ERROR(stream.writeRecord(recordOf(67, LengthWidth::byte), std::uint16_t{1}));
                RETURN_IF_ERROR(stream.writeRecord(recordOf(68, LengthWidth::none)));
                return stream.writeRecord(next, std::uint32_t{2});
            },
            contentsRecordOptions, report.document.get());
    }

    // Reads the manager's part and then the record behind it. The value 2 in `after` shows that
    // the manager stopped at the right place in the contents. Damage in the instances' stream does
    // not come back as a failed status but as `complete` being false.
    Status readManager(DSObjectInstanceManager& manager, bool& complete, std::uint32_t& after) const
    {
        return loadRecords(
            contents(),
            [&](CSRecordStream& stream) {
                RETURN_IF_ERROR(manager.readRecords(stream, complete));
                return stream.readRecord(next, after);
            },
            report.document.get());
    }

    /// The instance filed for the object.
    template <typename Instance>
    Instance* instanceOf(DSObjectInstanceManager& manager, const RDReportObject& object, DSObjectInstanceKey key)
    {
        // The key is taken by value, so the caller's key, which holds the sort values and texts,
        // is left without object and data source. The cast takes away const because the key stores
        // a plain pointer.
        key.setObject(const_cast<RDReportObject*>(&object));
        key.setDataSource(dataSource);
        DSObjectInstance* found = nullptr;
        // findInstance makes an instance when none is filed under the key, as the picture test
        // relies on with its group 4. A result that is not null therefore does not prove that
        // something was stored: callers also look at what the instance holds, or count the stored
        // ones beforehand.
        EXPECT_OK(manager.findInstance(key, found));
        return dynamic_cast<Instance*>(found);
    }

    // Stands for whatever follows the manager's part in the contents. It is written by contents()
    // and read by readManager, which have to use the same type.
    static constexpr RecordType next{.tag = 97, .version = 0x701, .width = LengthWidth::byte};
    // Three rows in two regions: "Region 1" adds up to 5 + 1 = 6 and "Region 2" to 7. The database
    // is declared before the report, so it is destroyed after it and outlives whatever the report
    // holds open on it.
    SqliteFixture data{"CREATE TABLE sales(region TEXT, amount INTEGER);"
                       "INSERT INTO sales VALUES ('Region 1', 5), ('Region 2', 7), ('Region 1', 1);"};
    TestReport report;
    // Points at the chart, as `map` does at the map, within the report, which took both over in
    // place(). Neither is deleted here.
    RDReportObject* chart = nullptr;
    RDReportObject* map = nullptr;
    DSDataSource* dataSource = nullptr;
};

// Goes the full circle: a stream written by hand with the map's key in the older form is read,
// checked field by field, saved by the manager, and compared with a second stream written by hand
// with that key in the current form.
TEST_F(StoredInstances, ChartAndMapInstancesAreReadBackWithWhatTheyKeepAndWrittenAgainAsTheyWere)
{
    ASSERT_NE(dataSource, nullptr);
    const std::vector<std::uint8_t> written = makeStream([&](CSRecordStream& stream) {
        // The record 78 opens the stream with the number of instances, here the chart and the map.
        // The damaged streams further down promise a number that they do not keep.
        RETURN_IF_ERROR(stream.writeRecord(recordOf(78, LengthWidth::byte), std::uint16_t{2}));
        RETURN_IF_ERROR(writeChart(stream));
        RETURN_IF_ERROR(writeMap(stream, true));
        return stream.writeRecord(recordOf(79, LengthWidth::none));
    });
    DSObjectInstanceManager manager(*report.document);
    bool complete = false;
    std::uint32_t after = 0;
    ASSERT_OK(readManager(manager, complete, after));
    EXPECT_TRUE(complete);
    EXPECT_EQ(after, 2u);
    EXPECT_TRUE(streamBytes().empty()) << "the stream goes once it is read";
    // Counted before any lookup, so that the two can have come from nothing but the stream.
    ASSERT_EQ(manager.getStoredCount(), 2u);

    // The key repeats what writeChart put into record 69: two sort values and one text. The object
    // and the data source are added by instanceOf.
    DSObjectInstanceKey chartKey;
    chartKey.setGroupSortValues({200, 7});
    chartKey.setGroupValueTexts({L"Region 1"});
    const auto* chartInstance = instanceOf<DSChartInstance>(manager, *chart, chartKey);
    ASSERT_NE(chartInstance, nullptr);
    EXPECT_TRUE(chartInstance->isStored());
    EXPECT_TRUE(chartInstance->hasViewWindow());
    EXPECT_EQ(chartInstance->getViewWindow(), (ChartViewWindow{0, 1, 3, 2}));
    EXPECT_EQ(chartInstance->getOwnStyle(), nullptr);

    DSObjectInstanceKey mapKey;
    mapKey.setGroupSortValues({200});
    mapKey.setGroupValueTexts({L"Region 2"});
    const auto* mapInstance = instanceOf<DSMapInstance>(manager, *map, mapKey);
    ASSERT_NE(mapInstance, nullptr) << "a key without locator words 2 to 5 names the map all the same";
    EXPECT_DOUBLE_EQ(mapInstance->getLegendShare(), 0.3);
    EXPECT_EQ(mapInstance->getViewOrigin().x, 5);
    EXPECT_EQ(mapInstance->getViewOrigin().y, -7);
    EXPECT_EQ(mapInstance->getSourceNames(), std::vector<std::wstring>{L"Region 1"});
    EXPECT_EQ(mapInstance->getReplacementNames(), std::vector<std::wstring>{L"Ruritania"});
    EXPECT_DOUBLE_EQ(mapInstance->getViewRatioX(), 2.0);
    EXPECT_DOUBLE_EQ(mapInstance->getViewRatioY(), 0.5);
    const DSGeoset& geoset = mapInstance->geoset();
    EXPECT_EQ(geoset.nameText, L"World");
    EXPECT_EQ(geoset.centreY, 20);
    ASSERT_EQ(geoset.layers().size(), 1u);
    const DSMapLayer& layer = *geoset.layers()[0];
    EXPECT_EQ(layer.layerName, L"Countries");
    EXPECT_EQ(layer.fileSpec, L"countries.layer");
    EXPECT_EQ((std::array{layer.boundsX1, layer.boundsY1, layer.boundsX2, layer.boundsY2}),
              (std::array<std::int32_t, 4>{1, 2, 3, 4}))
        << "the bounds are stored as X1, X2, Y1, Y2";
    EXPECT_EQ(layer.layerKind, 7);
    EXPECT_EQ(layer.layerKind15, 300);
    EXPECT_EQ(layer.labels.labelValue12, 12);
    EXPECT_DOUBLE_EQ(layer.labels.labelValue5, 5.0);
    GeosetView view = geoset.view;
    // Each number gives away its source, by the rule of writeMap: 202 is datum property 2, 305 is
    // coordinate-system property 5, and 309 is the one that was stored ahead of the others. 33 is
    // the second long of the bounds, which is X2.
    EXPECT_DOUBLE_EQ(view.datumValue(2), 202.0);
    EXPECT_DOUBLE_EQ(view.datumValue(9), 209.0);
    EXPECT_DOUBLE_EQ(view.csValue(5), 305.0);
    EXPECT_DOUBLE_EQ(view.csValue(9), 309.0);
    EXPECT_DOUBLE_EQ(view.affine[0], 102.0);
    EXPECT_EQ(view.boundsX2, 33);

    // Saved again, the stream holds the same records, the older key in the current form (with locator words 2 to 5).
    const std::vector<std::uint8_t> expected = makeStream([&](CSRecordStream& stream) {
        RETURN_IF_ERROR(stream.writeRecord(recordOf(78, LengthWidth::byte), std::uint16_t{2}));
        RETURN_IF_ERROR(writeChart(stream));
        RETURN_IF_ERROR(writeMap(stream, false));
        return stream.writeRecord(recordOf(79, LengthWidth::none));
    });
    // makeStream has just left the expected stream in the document. It is removed so that the
    // bytes compared below can be the manager's own and not what was left from here.
    report.document->removeStream(1, L"ObjectInstancesStream");
    // The manager writes to two places: its two short records go into the contents, caught here in
    // `saved`, and the instances go into the document's stream, which streamBytes reads
    // afterwards.
    const auto saved = storedRecords([&](CSRecordStream& stream) { return manager.writeRecords(stream); },
                                     contentsRecordOptions, report.document.get());
    std::uint16_t hasStream = 0;
    EXPECT_OK(loadRecords(
        saved,
        [&](CSRecordStream& stream) {
            RETURN_IF_ERROR(stream.readRecord(recordOf(67, LengthWidth::byte), hasStream));
            return stream.readRecord(recordOf(68, LengthWidth::none));
        },
        report.document.get()));
    EXPECT_EQ(hasStream, 1u);
    // Its bytes are enciphered afresh with each write: the records within are compared.
    constexpr int recordCount = 12; // 78; 76, 69, 77; 70, 72, 74, 75, 73, 69, 71; 79
    const auto again = recordsOf(streamBytes(), recordCount);
    EXPECT_EQ(again, recordsOf(expected, recordCount));
    // Shows that the comparison can tell streams apart: the older key in the first stream is eight
    // bytes shorter than the one saved. It also proves that the manager wrote the key anew instead
    // of handing on the old bytes.
    EXPECT_NE(recordsOf(written, recordCount), again);
}

// Stores the instances of the map and of the chart into archives of their own, loads both into an
// empty manager, and compares the copies with what was stored. The source manager gets its
// instances from a stream, as in the test before.
TEST_F(StoredInstances, TheArchiveFormOfAnObjectsInstancesCopiesThemWhole)
{
    ASSERT_NE(dataSource, nullptr);
    makeStream([&](CSRecordStream& stream) {
        RETURN_IF_ERROR(stream.writeRecord(recordOf(78, LengthWidth::byte), std::uint16_t{2}));
        RETURN_IF_ERROR(writeChart(stream));
        RETURN_IF_ERROR(writeMap(stream, false));
        return stream.writeRecord(recordOf(79, LengthWidth::none));
    });
    DSObjectInstanceManager manager(*report.document);
    bool complete = false;
    std::uint32_t after = 0;
    ASSERT_OK(readManager(manager, complete, after));
    ASSERT_EQ(manager.getStoredCount(), 2u);

    const auto mapBytes = storedArchive([&](CSArchive& archive) { return manager.storeInstancesOf(archive, *map); });
    // One instance of the kind 5, its key's one sort value 200 and one text, then the map's own fields.
    ASSERT_GE(mapBytes.size(), 12u);
    // The twelve bytes are little-endian: the words 1 and 5, the word 1 for the number of sort
    // values, the long 200 as C8000000, and the word 1 for the number of texts. That is 2 + 2 + 2
    // + 4 + 2.
    EXPECT_TRUE(hasBytes(std::span(mapBytes).first(12), "0100 0500 0100 C8000000 0100"));
    const auto chartBytes =
        storedArchive([&](CSArchive& archive) { return manager.storeInstancesOf(archive, *chart); });
    const DSObjectInstanceManager none(*report.document);
    // With nothing stored the archive still holds its count, a single zero word, so that a reader
    // finds an end in either case.
    EXPECT_TRUE(
        hasBytes(storedArchive([&](CSArchive& archive) { return none.storeInstancesOf(archive, *chart); }), "0000"))
        << "an object without stored instances";

    DSObjectInstanceManager copy(*report.document);
    // The object is handed in by the caller, and the bytes checked above start with the count and
    // the kind, not with a name of the object. The instances thus belong to whichever object they
    // are loaded for.
    ASSERT_OK(loadArchive(mapBytes, [&](CSArchive& archive) { return copy.loadInstancesOf(archive, *map); }));
    ASSERT_OK(loadArchive(chartBytes, [&](CSArchive& archive) { return copy.loadInstancesOf(archive, *chart); }));
    EXPECT_EQ(copy.getStoredCount(), 2u);
    DSObjectInstanceKey mapKey;
    mapKey.setGroupSortValues({200});
    mapKey.setGroupValueTexts({L"Region 2"});
    const auto* mapInstance = instanceOf<DSMapInstance>(copy, *map, mapKey);
    ASSERT_NE(mapInstance, nullptr) << "a copy belongs to the report's first data source";
    EXPECT_EQ(mapInstance->getReplacementNames(), std::vector<std::wstring>{L"Ruritania"});
    EXPECT_DOUBLE_EQ(mapInstance->getViewRatioX(), 2.0);
    ASSERT_EQ(mapInstance->geoset().layers().size(), 1u);
    const auto* original = instanceOf<DSMapInstance>(manager, *map, mapKey);
    ASSERT_NE(original, nullptr);
    // Compares the two layers in their stored form as a whole, so that a field which the checks of
    // single values leave out cannot differ unseen.
    EXPECT_TRUE(mapInstance->geoset().layers()[0]->sameStoredForm(*original->geoset().layers()[0]));
    EXPECT_EQ(mapInstance->geoset().view, original->geoset().view);
    DSObjectInstanceKey chartKey;
    chartKey.setGroupSortValues({200, 7});
    chartKey.setGroupValueTexts({L"Region 1"});
    const auto* chartInstance = instanceOf<DSChartInstance>(copy, *chart, chartKey);
    ASSERT_NE(chartInstance, nullptr);
    EXPECT_EQ(chartInstance->getViewWindow(), (ChartViewWindow{0, 1, 3, 2}));

    // Loading again takes the archive's instances in place of those the object had.
    ASSERT_OK(loadArchive(mapBytes, [&](CSArchive& archive) { return copy.loadInstancesOf(archive, *map); }));
    // Still two: the map's one instance was replaced and the chart's was not touched. Had loading
    // added to what was there, the count would be three.
    EXPECT_EQ(copy.getStoredCount(), 2u);
    // An instance of a kind that is never stored is damage, not a lack of memory.
    const std::vector<std::byte> unknownKind = fromHex("0100 0900");
    EXPECT_EQ(loadArchive(unknownKind, [&](CSArchive& archive) { return copy.loadInstancesOf(archive, *map); }),
              StreamError::invalidData);
}

/// A chart grid of `rows` rows and `columns` columns, labelled by their numbers.
RefPtr<DSChartValueGrid> gridOf(int rows, int columns)
{
    // The grid is given no size. Its counts follow from the labels, so that rows 0 to 4 and
    // columns 0 to 7 make a grid of 5 by 8, which the next test asserts before it uses one. The
    // cells themselves are not filled.
    const RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(nullptr);
    for (int row = 0; row < rows; ++row)
        EXPECT_OK(grid->setRowLabel(row, L"row " + std::to_wstring(row)));
    for (int column = 0; column < columns; ++column)
        EXPECT_OK(grid->setColumnLabel(column, L"column " + std::to_wstring(column)));
    return grid;
}

// Rows and columns are treated differently at the edge of the grid: rows are cut off, while
// columns are moved so that the window keeps its width.
TEST_F(StoredInstances, AChartsViewWindowIsBroughtInsideItsGrid)
{
    const RefPtr<DSChartValueGrid> grid = gridOf(5, 8);
    ASSERT_EQ(grid->getRowCount(), 5);
    ASSERT_EQ(grid->getColumnCount(), 8);
    DSChartInstance instance;
    instance.setValueGrid(grid);
    struct Case
    {
        ChartViewWindow asked;
        ChartViewWindow kept;
    };
    // On the grid of 5 by 8, columns -2 to 3 become 0 to 5, still six of them, and columns 5 to 10
    // become 2 to 7. Rows 0 to 10 are cut to 0 to 4, and rows -1 to 3 to 0 to 3, one fewer than
    // asked. The last case lies inside and stays as it is.
    for (const Case& each : {Case{{0, -2, 10, 3}, {0, 0, 4, 5}}, Case{{-1, 2, 3, 9}, {0, 0, 3, 7}},
                             Case{{1, 5, 2, 10}, {1, 2, 2, 7}}, Case{{2, 1, 3, 4}, {2, 1, 3, 4}}}) {
        instance.clampViewWindow(each.asked);
        EXPECT_EQ(instance.getViewWindow(), each.kept) << each.asked.firstRow << " " << each.asked.firstColumn << " "
                                                       << each.asked.lastRow << " " << each.asked.lastColumn;
    }
    // Whether a window is shown is a flag apart from the window's numbers. clampViewWindow sets
    // the numbers and leaves the flag alone.
    EXPECT_FALSE(instance.hasViewWindow()) << "storing a window does not show it";
}

/// What the chart side asks of a chart instance in the group header, through the interface beside it.
TEST_F(StoredInstances, TheChartSideReadsAnInstanceThroughItsInterface)
{
    const RefPtr<DSChartValueGrid> grid = gridOf(5, 8);
    auto& chartObject = static_cast<RDChartObject&>(*chart);
    ChartLook& look = chartObject.getChartStyle()->look();
    look.kind = ChartKind::bar;
    look.title(ChartTitle::title) = L"Sales";
    DSChartInstance instance(DSObjectInstanceKey(chart, dataSource));
    instance.setValueGrid(grid);
    IDSChartInstance& side = *instance.getInterface();

    // Its own count, which never deletes it.
    void* out = nullptr;
    EXPECT_EQ(side.QueryInterface(IID_IDSChartInstance, nullptr), E_INVALIDARG);
    // Each of the three identifiers is answered with the same pointer and takes one reference, so
    // the count stands at 3 after the loop. The AddRef below therefore gives 4.
    for (const GUID& iid : {IID_IUnknown, IID_IDSChartInstance, IID_IDSChartInstanceEarlier}) {
        out = nullptr;
        EXPECT_EQ(side.QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, &side);
    }
    // A refusal has to clear the pointer as well: `out` still holds the interface from the loop,
    // so finding null proves that it was written.
    EXPECT_EQ(side.QueryInterface(IID_IDSGridValues, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(side.AddRef(), 4u);
    // The four releases give 3, 2, 1 and 0. The counter is unsigned, so going below 0 wraps it to
    // ULONG(-1), which is where the loop ends.
    for (ULONG left = 3; left != ULONG(-1); --left)
        EXPECT_EQ(side.Release(), left);
    // One release too many stays at 0 and does not wrap. The instance lives on the stack and is
    // used through the whole test, so reaching 0 must not delete it.
    EXPECT_EQ(side.Release(), 0u);
    long yes = 0;
    EXPECT_EQ(side.IsInstance(&side, &yes), S_OK);
    EXPECT_TRUE(yes);
    EXPECT_EQ(side.IsInstance(chartObject.getDataSource(), &yes), S_OK);
    EXPECT_FALSE(yes);

    long rows = 0;
    long columns = 0;
    EXPECT_EQ(side.GetDimensions(&rows, &columns), S_OK);
    EXPECT_EQ(std::pair(rows, columns), std::pair(5L, 8L));
    long width = 0;
    long height = 0;
    EXPECT_EQ(side.GetObjectSize(&width, &height), S_OK);
    EXPECT_EQ(std::pair(width, height), std::pair(4000L, 2000L));
    IDSGridValues* values = nullptr;
    EXPECT_EQ(side.GetValueGrid(&values), S_OK);
    ASSERT_NE(values, nullptr);
    long count = 0;
    EXPECT_EQ(values->GetRowCount(&count), S_OK);
    EXPECT_EQ(count, 5);
    // This gives back the reference that GetValueGrid handed out. The test's own RefPtr still
    // holds the grid, so `values` can be called once more after it.
    values->Release();
    EXPECT_EQ(values->DeleteOwner(), S_OK);

    // The window: the whole grid until one is shown, then the one stored inside the grid.
    const auto window = [&] {
        // The four numbers come in the order first row, first column, last row, last column, the
        // same as SetViewWindow takes them.
        std::array<long, 4> shown{};
        EXPECT_EQ(side.GetViewWindow(&shown[0], &shown[1], &shown[2], &shown[3]), S_OK);
        return shown;
    };
    long flag = 1;
    EXPECT_EQ(side.GetViewWindow(nullptr, nullptr, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(window(), (std::array<long, 4>{0, 0, 4, 7}));
    // The window asked for is stored as rows 0 to 4 and columns 0 to 5 but is not shown yet. That
    // is why HasViewWindow answers 0 and the whole grid is still given until setViewWindow is
    // called with true.
    EXPECT_EQ(side.SetViewWindow(0, -2, 10, 3), S_OK);
    EXPECT_EQ(side.HasViewWindow(&flag), S_OK);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(window(), (std::array<long, 4>{0, 0, 4, 7}));
    instance.setViewWindow(instance.getViewWindow(), true);
    EXPECT_EQ(side.HasViewWindow(&flag), S_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(window(), (std::array<long, 4>{0, 0, 4, 5}));
    EXPECT_EQ(side.HasOwnStyle(&flag), S_OK);
    EXPECT_EQ(flag, 0);

    // The style handed out is the chart's until the instance has its own, each time with a reference.
    const auto styleOf = [&](RDChartStyle& owner) {
        IChartStyleInfo* handed = nullptr;
        IChartStyleInfo& info = *owner.getStyleInfo();
        // Held once more meanwhile, so that a count that never went up cannot come back to where it was.
        const ULONG held = info.AddRef();
        // If held is n, handing out the style must raise the count to n + 1, and the Release that
        // follows then gives n again. Without a reference taken it would give n - 1 and the check
        // would fail.
        EXPECT_EQ(side.GetChartStyle(&handed), S_OK);
        EXPECT_EQ(handed, &info);
        EXPECT_EQ(info.Release(), held);
        info.Release();
        long kind = -1;
        EXPECT_EQ(info.GetChartKind(&kind), S_OK);
        return kind;
    };
    EXPECT_EQ(side.GetChartStyle(nullptr), E_POINTER);
    EXPECT_EQ(styleOf(*chartObject.getChartStyle()), static_cast<long>(ChartKind::bar));
    auto own = std::make_unique<RDChartStyle>(&report.definition());
    own->look().kind = ChartKind::area;
    // The reference is taken before the move, after which `own` is empty. It stays good while the
    // instance holds the style, that is, until setOwnStyle(nullptr) below.
    RDChartStyle& ownStyle = *own;
    instance.setOwnStyle(std::move(own));
    EXPECT_EQ(side.HasOwnStyle(&flag), S_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(styleOf(ownStyle), static_cast<long>(ChartKind::area));
    instance.setOwnStyle(nullptr);
    EXPECT_EQ(styleOf(*chartObject.getChartStyle()), static_cast<long>(ChartKind::bar));
    DSChartInstance unplaced;
    // Starts out pointing at a real style, so that null afterwards can come from the call alone.
    // An instance without an object has no chart to take a style from, and this counts as success
    // with nothing handed out.
    IChartStyleInfo* none = chartObject.getChartStyle()->getStyleInfo();
    EXPECT_EQ(unplaced.getInterface()->GetChartStyle(&none), S_OK);
    EXPECT_EQ(none, nullptr);

    // A cell inside the grid may be selected, and a row before the first stands for the whole column.
    struct Selection
    {
        long row, column;
        long selectable;
        long rowAfter;
    };
    // On 5 rows and 8 columns, row 2 and column 3 lie inside. Row -1 is accepted and comes back as
    // 65535, the mark for a whole column. Column 8, column -1 and row 5 lie just outside, are
    // refused, and leave the row as it was.
    for (const Selection& each : {Selection{2, 3, 1, 2}, Selection{-1, 7, 1, 65535}, Selection{0, 8, 0, 0},
                                  Selection{1, -1, 0, 1}, Selection{5, 0, 0, 5}}) {
        // The call takes row and column by pointer and may change them, so it works on copies.
        // `selectable` starts as the opposite of what is expected, so an answer that is not
        // written fails the check.
        long row = each.row;
        long column = each.column;
        long selectable = !each.selectable;
        EXPECT_EQ(side.IsSelectable(&row, &column, &selectable), S_OK);
        EXPECT_EQ(selectable, each.selectable) << each.row << " " << each.column;
        EXPECT_EQ(row, each.rowAfter);
    }

    // In a group header, the subtitle that the instance names is its group's where the style's subtitle is made by
    // default, and the style's own subtitle where the user typed one; never the main title.
    look.title(ChartTitle::subtitle) = L"For @orders.customer";
    // The string is the caller's to free. SysFreeString takes a null BSTR as well, and the test
    // treats a null one like an empty text.
    const auto title = [&] {
        BSTR text = nullptr;
        EXPECT_EQ(side.GetTitle(&text), S_OK);
        std::wstring shown = text ? std::wstring(text, SysStringLen(text)) : L"";
        SysFreeString(text);
        return shown;
    };
    // The subtitle made by default names a field, and without a group name to put in its place
    // nothing is shown, not the raw "For @orders.customer". An empty group name has the same
    // result.
    EXPECT_EQ(title(), L"");
    instance.key().setGroupNames({L"East"});
    EXPECT_EQ(title(), L"For East");
    instance.key().setGroupNames({L""});
    EXPECT_EQ(title(), L"");
    instance.key().setGroupNames({L"East"});
    look.title(ChartTitle::subtitle) = L"Mine";
    // Changing the text is not enough: this flag is what marks the subtitle as typed by the user.
    // With it cleared, the text "Mine" is given as it stands, and the group name "East" plays no
    // part.
    look.titleByDefault[static_cast<std::size_t>(ChartTitle::subtitle)] = false;
    EXPECT_EQ(title(), L"Mine");

    // A pie shows no window, and a single pie only when it is not one of the multiple pies.
    look.kind = ChartKind::pie;
    long pie = 0;
    EXPECT_EQ(side.IsBarOrLine(&yes), S_OK);
    EXPECT_FALSE(yes);
    EXPECT_EQ(side.HasViewWindow(&flag), S_OK);
    EXPECT_EQ(flag, 0);
    // The window shown before is still set on the instance, but a pie does not use it: all five
    // rows are given and the single column 0.
    EXPECT_EQ(window(), (std::array<long, 4>{0, 0, 4, 0}));
    EXPECT_EQ(side.IsSinglePie(&pie), S_OK);
    EXPECT_TRUE(pie);
    look.subtype = 41;
    EXPECT_EQ(side.IsSinglePie(&pie), S_OK);
    EXPECT_FALSE(pie);
    long single = 1;
    // `single` starts at 1, so 0 is an answer. The chart's grid definition is not of a single
    // series, which the test of the drawn sizes asserts.
    EXPECT_EQ(side.IsSingleSeries(&single), S_OK);
    EXPECT_EQ(single, 0);
}

/// The map side reads a map instance through its interface: the style in use, the data set's name, the legend's share
/// of the frame, and the fit into a frame in the device units of a context, whose frame the view's ratios share out.
TEST_F(StoredInstances, TheMapSideReadsAMapInstanceThroughItsInterface)
{
    auto& mapObject = static_cast<RDMapObject&>(*map);
    RDMapStyle& mapStyle = *mapObject.getMapDefinition()->getStyle();
    mapStyle.look().showLegend = 1;
    DSMapInstance instance(DSObjectInstanceKey(map, dataSource));
    IDSMapInstance& side = *instance.getInterface();

    // Its own count, which never deletes it, and the identifiers it answers to.
    void* out = nullptr;
    EXPECT_EQ(side.QueryInterface(IID_IDSMapInstance, &out), S_OK);
    EXPECT_EQ(out, &side);
    EXPECT_EQ(side.QueryInterface(IID_IDSChartInstance, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(side.QueryInterface(IID_IDSMapInstance, nullptr), E_INVALIDARG);
    EXPECT_EQ(side.QueryInterface(IID_IUnknown, &out), S_OK);
    // Two of the queries above succeeded, for the map instance and for IUnknown, and the refused
    // ones took no reference. The count goes from 2 to 1 to 0 and stays at 0 when released again.
    EXPECT_EQ(side.Release(), 1u);
    EXPECT_EQ(side.Release(), 0u);
    EXPECT_EQ(side.Release(), 0u);
    BOOL same = FALSE;
    EXPECT_EQ(side.IsInstance(&side, &same), S_OK);
    EXPECT_TRUE(same);

    // The map's style until the instance has its own, each handed out with a reference.
    IMapStyle* style = nullptr;
    EXPECT_EQ(side.GetMapStyle(&style), S_OK);
    EXPECT_EQ(style, mapStyle.getStyleInterface());
    instance.setOwnStyle(std::make_unique<RDMapStyle>());
    instance.getOwnStyle()->look().showLegend = 0;
    EXPECT_EQ(side.GetMapStyle(&style), S_OK);
    EXPECT_EQ(style, instance.getOwnStyle()->getStyleInterface());
    // The handed out reference was the only one counted, so giving it back leaves 0. The style
    // itself belongs to the instance and is still in use for the legend check that follows.
    EXPECT_EQ(style->Release(), 0u);
    EXPECT_EQ(side.GetMapStyle(nullptr), E_POINTER);
    double factor = 0;
    EXPECT_EQ(side.GetLegendFactor(&factor), S_OK);
    EXPECT_EQ(factor, 1.0); // its own style shows no legend
    instance.setOwnStyle(nullptr);
    // Back to the map's style, where the test has switched the legend on: the map keeps three
    // quarters of the frame. Without a legend the factor was 1.
    EXPECT_EQ(side.GetLegendFactor(&factor), S_OK);
    EXPECT_EQ(factor, 0.75);

    BSTR name = nullptr;
    EXPECT_EQ(side.GetDatasetName(&name), S_OK);
    EXPECT_EQ(bstrView(name), L"");
    SysFreeString(name);
    instance.setDatasetName(L"Zentyr Reports Dataset");
    EXPECT_EQ(side.GetDatasetName(&name), S_OK);
    EXPECT_EQ(bstrView(name), L"Zentyr Reports Dataset");
    SysFreeString(name);
    EXPECT_EQ(side.GetDatasetName(nullptr), E_POINTER);
    long candidates = -1;
    EXPECT_EQ(side.GetListCount(&candidates), S_OK);
    EXPECT_EQ(candidates, 0);
    instance.setCandidateLayers({L"World Countries", L"US States"});
    EXPECT_EQ(side.GetListCount(&candidates), S_OK);
    EXPECT_EQ(candidates, 2);
    instance.geoset().zoom = 42.5;
    double value = 0;
    EXPECT_EQ(side.GetGeosetValue(&value), S_OK);
    EXPECT_EQ(value, 42.5);
    EXPECT_EQ(side.GetMapAspectRatio(&value), S_OK);
    EXPECT_EQ(value, 1.0); // nothing drawn yet

    // Before any fit the view keeps its own ratios.
    instance.setView(0.25, POINT{30, 40}, 1.5, 2.5);
    // The centre has no effect on the ratios yet. It is set for the check after the fit, where the
    // ratios are worked out from it and the view's origin.
    instance.geoset().centreX = 150;
    instance.geoset().centreY = 100;
    double x = 0, y = 0;
    EXPECT_EQ(side.GetViewRatios(&x, &y), S_OK);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 2.5);

    // A context whose logical units are half its device units: 1000 x 500 into 1200 x 600 is 500 x 250 into
    // 600 x 300 on the device, the legend taking a quarter: max(600 / 375, 300 / 250).
    DcHandle dc(CreateCompatibleDC(nullptr));
    // GDI ignores window and viewport extents in the fixed mapping modes, so this has to come
    // before the two calls below. Two logical units to one device unit then turn 1200 by 600 into
    // 600 by 300.
    SetMapMode(dc.get(), MM_ANISOTROPIC);
    SetWindowExtEx(dc.get(), 2, 2, nullptr);
    SetViewportExtEx(dc.get(), 1, 1, nullptr);
    const RECT source{0, 0, 1000, 500};
    // Left and right, and top and bottom, are swapped on purpose of the order: the fit must still
    // take this as a frame of 1200 by 600, with its centre at 300 and 150 on the device.
    const RECT target{1200, 600, 0, 0};
    double scale = 0;
    POINT centre{};
    EXPECT_EQ(side.FitToFrame(dc.get(), &source, &target, &scale, &centre), S_OK);
    EXPECT_DOUBLE_EQ(scale, 1.6);
    EXPECT_EQ(centre.x, 300);
    EXPECT_EQ(centre.y, 150);
    const RECT tiny{0, 0, 2, 2};
    // The plain ratios would be 2 / 750 across and 2 / 500 down, both far below 0.05, so the
    // answer is the smallest scale that the fit gives. No context is passed here, and the call
    // still succeeds.
    EXPECT_EQ(side.FitToFrame(nullptr, &source, &tiny, &scale, &centre), S_OK);
    EXPECT_DOUBLE_EQ(scale, 0.05);
    EXPECT_EQ(side.FitToFrame(dc.get(), &source, &target, &scale, nullptr), E_POINTER);
    // The frame is the last fit's, on the device: (150 - 30) / 600 and (100 - 40) / 300.
    EXPECT_EQ(side.FitToFrame(dc.get(), &source, &target, &scale, &centre), S_OK);
    // The tiny frame was fitted in between, so the larger one is fitted again first. Otherwise the
    // ratios would be shares of a frame of 2 by 2.
    EXPECT_EQ(side.GetViewRatios(&x, &y), S_OK);
    EXPECT_DOUBLE_EQ(x, 0.2);
    EXPECT_DOUBLE_EQ(y, 0.2);
    const POINT point{700, 500};
    POINT offset{};
    // The point (700, 500) is (350, 250) on the device, and the offset is counted from the frame's
    // top left corner at 0, 0. Counting from the rectangle's `left` of 1200 as it stands would
    // give a negative x.
    EXPECT_EQ(side.OffsetInFrame(dc.get(), &target, point, &offset), S_OK);
    EXPECT_EQ(offset.x, 350);
    EXPECT_EQ(offset.y, 250);
    BOOL fixed = TRUE;
    EXPECT_EQ(side.IsFixedRegionMap(&fixed), S_OK);
    EXPECT_FALSE(fixed); // no grid
}

/// A change of a map's style reaches the own styles of its stored instances; a chart's own styles are its instances'
/// alone, and take a change only when it is handed to them.
TEST_F(StoredInstances, AStyleChangeReachesTheOwnStylesOfAMapsStoredInstances)
{
    struct Counted : AnalysisStyleChange
    {
        // applyTo is const in the interface, so the list has to be mutable to record anything. It
        // keeps the addresses of the styles, which tells the test not just how many were changed
        // but which ones.
        mutable std::vector<const void*> changed;
        void applyTo(RDChartStyle& style) const override { changed.push_back(&style); }
        void applyTo(RDMapStyle& style) const override { changed.push_back(&style); }
    };
    DSObjectInstanceManager manager(*report.document);
    std::vector<const void*> ownStyles;
    // Files one instance and notes its own style, or null, so that ownStyles is indexed by the
    // order of the calls: 0 to 2 for the three map instances and 3 for the chart's.
    const auto file = [&](RDReportObject* object, std::uint32_t group, bool stored, bool ownStyle) {
        DSObjectInstanceKey key(object, dataSource);
        key.setGroupSortValues({group});
        std::unique_ptr<DSObjectInstance> instance;
        if (object == map) {
            auto mapInstance = std::make_unique<DSMapInstance>(key);
            if (ownStyle)
                mapInstance->setOwnStyle(std::make_unique<RDMapStyle>());
            ownStyles.push_back(mapInstance->getOwnStyle());
            instance = std::move(mapInstance);
        } else {
            auto chartInstance = std::make_unique<DSChartInstance>(key);
            if (ownStyle)
                chartInstance->setOwnStyle(std::make_unique<RDChartStyle>(&report.definition()));
            ownStyles.push_back(chartInstance->getOwnStyle());
            instance = std::move(chartInstance);
        }
        instance->setStored(stored);
        // The plain pointer is taken before the instance is moved into the manager, and stays good
        // as long as the manager keeps the instance.
        DSObjectInstance* kept = instance.get();
        EXPECT_OK(manager.addInstance(std::move(instance)));
        return kept;
    };
    file(map, 1, true, true);
    file(map, 2, true, false);
    file(map, 3, false, true);
    DSObjectInstance* chartInstance = file(chart, 1, true, true);

    Counted change;
    manager.applyStyleChangeToInstances(*map, change);
    // One of the three is reached. The second has no style of its own, and the third has one but
    // is not stored.
    EXPECT_EQ(change.changed, std::vector<const void*>{ownStyles[0]});
    change.changed.clear();
    manager.applyStyleChangeToInstances(*chart, change);
    EXPECT_TRUE(change.changed.empty());
    // The same change that the manager did not pass on does reach the chart's own style when it is
    // handed to the instance directly.
    chartInstance->applyStyleChange(change);
    EXPECT_EQ(change.changed, std::vector<const void*>{ownStyles[3]});

    // The grid key is that of the grid the instance draws from.
    EXPECT_EQ(chartInstance->getGridKey(), nullptr);
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(nullptr);
    auto key = std::make_unique<DSGridKey>();
    const DSGridKey* gridKey = key.get();
    grid->setKey(std::move(key));
    static_cast<DSChartInstance*>(chartInstance)->setValueGrid(grid);
    EXPECT_EQ(chartInstance->getGridKey(), gridKey);
    EXPECT_EQ(DSGridInstance(DSObjectInstanceKey(chart, dataSource)).getGridKey(), nullptr);
}

// The number of rows and columns drawn depends on the chart's kind and subtype, not on the grid
// alone. Each case sets both on the style that the chart keeps for the whole test, so none is left
// over from the case before.
TEST_F(StoredInstances, APieOfSeveralSeriesDrawsOneColumnAndA3DChartAtMostSevenHundredOrAHundred)
{
    struct Case
    {
        std::int32_t kind;
        std::int32_t subtype;
        int rows, columns;
        std::int32_t drawnRows, drawnColumns;
    };
    // A pie or doughnut without a subtype draws 1 of 8 columns, but subtypes 32 and 42 draw all 8.
    // A 3D chart is cut at 700 rows and 100 columns, each on its own: 30 by 200 becomes 30 by 100,
    // and 800 by 5 becomes 700 by 5. A bar chart of 800 rows is not cut.
    const Case cases[] = {
        {ChartKind::bar, noChartSubtype, 5, 8, 5, 8},
        {ChartKind::pie, noChartSubtype, 5, 8, 5, 1},
        {ChartKind::doughnut, noChartSubtype, 5, 8, 5, 1},
        {ChartKind::pie, 32, 5, 8, 5, 8},
        {ChartKind::doughnut, 42, 5, 8, 5, 8},
        {ChartKind::threeDRiser, noChartSubtype, 30, 200, 30, 100},
        {ChartKind::threeDSurface, noChartSubtype, 800, 5, 700, 5},
        {ChartKind::threeDRiser, noChartSubtype, 70, 70, 70, 70},
        {ChartKind::bar, noChartSubtype, 800, 5, 800, 5},
    };
    auto& chartObject = static_cast<RDChartObject&>(*chart);
    // The chart's grid is not a single series, so that a pie draws one column of it.
    ASSERT_NE(chartObject.getValueGridDefinition(), nullptr);
    ASSERT_FALSE(chartObject.getValueGridDefinition()->isSingleSeries());
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.kind << " " << each.subtype << " " << each.rows << "x" << each.columns);
        chartObject.getChartStyle()->look().kind = each.kind;
        chartObject.getChartStyle()->look().subtype = each.subtype;
        DSChartInstance instance(DSObjectInstanceKey(chart, dataSource));
        instance.setValueGrid(gridOf(each.rows, each.columns));
        // Starting from -1, which no case expects, shows that both numbers were written.
        std::int32_t rows = -1;
        std::int32_t columns = -1;
        instance.getChartDimensions(rows, columns);
        EXPECT_EQ(rows, each.drawnRows);
        EXPECT_EQ(columns, each.drawnColumns);
    }
}

/// A memory metafile of about `bytes` bytes or a little more: polylines of many points.
HENHMETAFILE pictureOfAbout(std::uint64_t bytes)
{
    std::vector<POINT> points(10000);
    // The coordinates run up to 499900 and 240000, beyond what 16 bits hold, so the points cannot
    // be kept in the short form of a metafile record.
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<LONG>(i % 5000) * 100, static_cast<LONG>(i % 7) * 40000};
    const auto record = [&](std::uint64_t lines) {
        // Without a file name the metafile is kept in memory. CloseEnhMetaFile ends the device
        // context and gives a handle, which has to be deleted or passed on to an owner.
        HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        for (std::uint64_t i = 0; i < lines; ++i)
            Polyline(dc, points.data(), static_cast<int>(points.size()));
        return CloseEnhMetaFile(dc);
    };
    HENHMETAFILE one = record(1);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(one, sizeof(header), &header);
    DeleteEnhMetaFile(one);
    // The size of a picture of one line is measured, not assumed. The division rounds down and the
    // added 1 makes up for it, so at least one line is drawn: a request for 1000 bytes gives a
    // whole polyline of 10000 points and is far larger than asked.
    return record(bytes / header.nBytes + 1);
}

/// A map over a new slice of a cube forgets what its last slice bound and drew, so that it is bound and drawn anew,
/// before the slice itself is asked for.
TEST_F(StoredInstances, AMapForANewSliceForgetsItsLayersDataSetAndPicture)
{
    DSMapInstance instance(DSObjectInstanceKey(map, dataSource));
    ASSERT_TRUE(instance.geoset().addOrReplaceLayer(std::make_unique<DSMapLayer>()));
    instance.setDatasetName(L"Zentyr Reports Dataset");
    instance.setMapPicture(pictureOfAbout(1000));
    instance.setLegendPicture(pictureOfAbout(1000));
    // Cleared by hand, so that finding it set afterwards is due to forgetSliceDrawing and not to
    // the pictures having been set.
    instance.getPictures()->stale = false;

    instance.forgetSliceDrawing();
    EXPECT_TRUE(instance.geoset().layers().empty());
    EXPECT_EQ(instance.getDatasetName(), L"");
    EXPECT_EQ(instance.getMapPicture(), nullptr);
    // The legend's picture stays while the map's goes. The stale mark below is what tells that the
    // drawing has to be made anew.
    EXPECT_NE(instance.getLegendPicture(), nullptr);
    EXPECT_TRUE(instance.getPictures()->stale);
}

// The instances of objects over records, and a cross-tab's, have nothing to do with a cube: they hand out no
// viewpoint, have no slice, and setting members or holding an engine object changes nothing they show.
TEST_F(StoredInstances, AnInstanceWithoutACubeHandsOutNoViewpointAndSetsNoMember)
{
    DSChartInstance chartInstance(DSObjectInstanceKey(chart, dataSource));
    DSMapInstance mapInstance(DSObjectInstanceKey(map, dataSource));
    // The braces matter: with parentheses around DSObjectInstanceKey() this line would declare a
    // function and not an instance.
    DSGridInstance gridInstance{DSObjectInstanceKey()};
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    for (DSObjectInstance* instance :
         std::initializer_list<DSObjectInstance*>{&chartInstance, &mapInstance, &gridInstance}) {
        // Any pointer that is not null will do here, since it is not followed. It makes sure that
        // the null found afterwards was written by the call, just as `has` starts as true below.
        IUnknown* handed = reinterpret_cast<IUnknown*>(&handed);
        EXPECT_OK(instance->getEngineObject(&handed));
        EXPECT_EQ(handed, nullptr);
        bool has = true;
        EXPECT_OK(instance->hasEngineSlice(has));
        EXPECT_FALSE(has);
        EXPECT_OK(instance->captureEngineState());
        // Asking for a slice, or for the members of a group, is answered with success and not with
        // an error, so that a caller need not know beforehand whether an instance has a cube.
        EXPECT_OK(instance->applyEngineSlice({L"[Customer]@North"}));
        EXPECT_OK(instance->applyGroupMembers(*window, {}));
        EXPECT_OK(instance->setEngineObject(nullptr));
        EXPECT_OK(instance->getEngineObject(&handed));
        EXPECT_EQ(handed, nullptr);
    }
}

TEST_F(StoredInstances, MapPicturesAreReleasedInFilingOrderOnceTheyPassAMebibyte)
{
    ASSERT_NE(dataSource, nullptr);
    DSObjectInstanceManager manager(*report.document);
    const auto mapInstance = [&](std::uint32_t group, std::uint64_t bytes) {
        DSObjectInstanceKey key(map, dataSource);
        key.setGroupSortValues({group});
        auto instance = std::make_unique<DSMapInstance>(key);
        // Half of the size goes to each picture, so getMemorySize has to add up both to reach the
        // sizes that the test works with.
        instance->setMapPicture(pictureOfAbout(bytes / 2));
        instance->setLegendPicture(pictureOfAbout(bytes / 2));
        return instance;
    };
    auto first = mapInstance(1, 600000);
    auto second = mapInstance(2, 500000);
    // Both pointers are taken before the instances are moved into the manager, and so are the
    // sizes below, because filing the second one already changes the size of the first.
    const DSMapInstance* kept[] = {first.get(), second.get()};
    const std::uint64_t firstBytes = first->getMemorySize();
    const std::uint64_t secondBytes = second->getMemorySize();
    // These three checks guard the test itself. Each instance must fit below the bound alone, and
    // both together must pass it by more than the granule, or the filing below would not have to
    // release anything.
    ASSERT_LT(firstBytes, DSObjectInstanceManager::picturesBound);
    ASSERT_LT(secondBytes, DSObjectInstanceManager::picturesBound);
    ASSERT_GT(firstBytes + secondBytes,
              DSObjectInstanceManager::picturesBound + DSObjectInstanceManager::pictureGranule);

    ASSERT_OK(manager.addInstance(std::move(first)));
    EXPECT_EQ(kept[0]->getMemorySize(), firstBytes) << "below the bound nothing goes";
    ASSERT_OK(manager.addInstance(std::move(second)));
    // A size of 0 for an instance that is still there shows that getMemorySize counts its pictures
    // and nothing else.
    EXPECT_EQ(kept[0]->getMemorySize(), 0u) << "the first filed lets go of its pictures";
    EXPECT_EQ(kept[0]->getMapPicture(), nullptr);
    EXPECT_EQ(kept[1]->getMemorySize(), secondBytes) << "and that brings the rest below the bound";

    // An instance that has just drawn keeps its pictures, even where they alone pass the bound; the others go first.
    DSObjectInstanceKey key(map, dataSource);
    key.setGroupSortValues({4});
    DSObjectInstance* made = nullptr;
    // No instance was filed for group 4, so the manager makes one here and keeps it. The cast
    // holds because it is made as a map instance for the map in the key.
    ASSERT_OK(manager.findInstance(key, made));
    auto* drawn = dynamic_cast<DSMapInstance*>(made);
    ASSERT_NE(drawn, nullptr);
    drawn->setMapPicture(pictureOfAbout(DSObjectInstanceManager::picturesBound + 100000));
    // The argument names the instance that is spared. The second one would fit below the bound
    // alone, but has to go because the spared one takes up more than the bound by itself.
    manager.keepPicturesBounded(drawn);
    EXPECT_GT(drawn->getMemorySize(), DSObjectInstanceManager::picturesBound);
    EXPECT_EQ(kept[1]->getMemorySize(), 0u);

    // A new grid makes the pictures go, since they showed the old one.
    auto third = mapInstance(3, 2000);
    EXPECT_GT(third->getMemorySize(), 0u);
    // Even a null grid counts as a new one. This instance is not filed, so no bound of a manager
    // has a part in its pictures going.
    third->setValueGrid(nullptr);
    EXPECT_EQ(third->getMemorySize(), 0u);
}

// The two ways to drop pictures cut across each other: releaseInstancesOfObject goes by the object
// whatever the data source, and invalidateDrawings goes by the data source.
TEST_F(StoredInstances, AnObjectsOrADataSourcesInstancesLetGoOfTheirPicturesAndChangedOnesKeepThemWhenAsked)
{
    ASSERT_NE(dataSource, nullptr);
    DSObjectInstanceManager manager(*report.document);
    // Told apart from the report's data source only.
    const SpareDataSources spares(report.definition(), 1);
    const DSDataSource* elsewhere = spares[0];
    const auto file = [&](const DSDataSource* source, std::uint32_t group, bool ownStyle) {
        DSObjectInstanceKey key(map, const_cast<DSDataSource*>(source));
        key.setGroupSortValues({group});
        auto instance = std::make_unique<DSMapInstance>(key);
        instance->setMapPicture(pictureOfAbout(2000));
        if (ownStyle)
            instance->setOwnStyle(std::make_unique<RDMapStyle>());
        const DSMapInstance* kept = instance.get();
        EXPECT_OK(manager.addInstance(std::move(instance)));
        EXPECT_GT(kept->getMemorySize(), 0u);
        return kept;
    };
    const DSMapInstance* plain = file(dataSource, 1, false);
    const DSMapInstance* changed = file(dataSource, 2, true);
    // It shares the sort value 1 with the first instance and differs from it in the data source
    // alone, which is enough to keep the two apart in the manager.
    const DSMapInstance* other = file(elsewhere, 1, false);

    manager.releaseInstancesOfObject(*map, true);
    EXPECT_EQ(plain->getMapPicture(), nullptr);
    EXPECT_NE(changed->getMapPicture(), nullptr) << "an instance of its own keeps its picture when asked";
    EXPECT_EQ(other->getMapPicture(), nullptr);
    manager.releaseInstancesOfObject(*map, false);
    EXPECT_EQ(changed->getMapPicture(), nullptr);

    // Fresh instances under unused sort values, because those above have lost their pictures by
    // now and could show nothing more. The old ones stay filed, which is where the five at the end
    // come from: three and two.
    plain = file(dataSource, 3, false);
    other = file(elsewhere, 2, false);
    manager.invalidateDrawings(dataSource);
    EXPECT_EQ(plain->getMemorySize(), 0u);
    EXPECT_GT(other->getMemorySize(), 0u) << "another data source's instances keep theirs";
    EXPECT_EQ(manager.getInstanceCount(), 5u) << "letting go of pictures keeps the instances";
}

// Damage in the instances' stream must not stop the report from being read: the status is good,
// `complete` is false, no instance is kept, and the stream is removed as after a good read.
TEST_F(StoredInstances, AStreamThatLacksWhatItPromisesMakesThePartIncompleteAndTheRecordsAfterItAreRead)
{
    ASSERT_NE(dataSource, nullptr);
    const std::function<Status(CSRecordStream&)> damaged[] = {
        // Three instances promised, none there.
        [](CSRecordStream& stream) { return stream.writeRecord(recordOf(78, LengthWidth::byte), std::uint16_t{3}); },
        // A record of no instance kind.
        [](CSRecordStream& stream) {
            RETURN_IF_ERROR(stream.writeRecord(recordOf(78, LengthWidth::byte), std::uint16_t{1}));
            return stream.writeRecord(recordOf(80, LengthWidth::byte), std::uint16_t{0});
        },
        // A chart whose older lists claim more entries than its record holds.
        [](CSRecordStream& stream) {
            RETURN_IF_ERROR(stream.writeRecord(recordOf(78, LengthWidth::byte), std::uint16_t{1}));
            RETURN_IF_ERROR(stream.beginRecord(recordOf(76)));
            // Eight zero words put 0x7FFF into the ninth place, where writeChart has a zero. The
            // record ends right there, so a reader that trusts the count of 32767 would run past
            // its end.
            for (int i = 0; i < 8; ++i)
                RETURN_IF_ERROR(stream.writeWord(0));
            RETURN_IF_ERROR(stream.writeWord(0x7FFF));
            return stream.endRecord();
        },
    };
    for (const auto& write : damaged) {
        SCOPED_TRACE(&write - damaged);
        makeStream(write);
        DSObjectInstanceManager manager(*report.document);
        // Starts as true, the opposite of what is expected, so that the manager has to clear it.
        bool complete = true;
        std::uint32_t after = 0;
        ASSERT_OK(readManager(manager, complete, after));
        EXPECT_FALSE(complete);
        // The record after the manager's part is still reached, since the damage lies in the
        // stream beside the contents and not in the contents themselves.
        EXPECT_EQ(after, 2u);
        EXPECT_EQ(manager.getStoredCount(), 0u);
        EXPECT_TRUE(streamBytes().empty());
    }
}

} // namespace
} // namespace zentyr::test
