// The cross-tab grid manager's record 107 and its grid stream: grids saved with the report come back equal, an
// unchanged stream is not written again, and a damaged one costs only its grids.
#include "document/RDReportDocument.h"
#include "grids/DSValueGridManager.h"
#include "grids/GridMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/files/CSOleStreamFile.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/CSRecordStream.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {
namespace {

class NoFields final : public CrossTabGridFields
{
public:
    RDFieldDefinition* getHeadingField(bool, std::uint16_t, std::size_t) const override { return nullptr; }
};

class OneCrossTab final : public CrossTabGridObjects
{
public:
    CrossTabGridDescription description;
    const CrossTabGridDescription* findCrossTab(std::uint16_t object, bool) const override
    {
        return object == 1 ? &description : nullptr;
    }
};

/// Record 107 of a report's contents.
constexpr RecordType gridStreamRecord{.tag = 107, .version = 0x700, .width = LengthWidth::byte, .stopTag = 101};

class CrossTabGridManagerTest : public CrossTabReportFixture
{
protected:
    CrossTabGridManagerTest()
    {
        EXPECT_OK(document.ensureStorage());
        crossTabs.description = {.shape = {}, .summaries = crossTab.summaries, .fields = &fields, .gridKey = 0};
        crossTab.rows = {regionGroup()};
        crossTab.columns = {monthGroup()};
    }

    // Of the fixture's document, or of the one given.
    std::vector<std::byte> written(const DSCrossTabGridManager& manager, RDReportDocument* in = nullptr)
    {
        return storedRecords([&](CSRecordStream& stream) { return manager.writeRecords(stream); },
                             contentsRecordOptions, in ? in : &document);
    }
    Status read(DSCrossTabGridManager& manager, const std::vector<std::byte>& bytes, RDReportDocument* in = nullptr)
    {
        return loadRecords(
            bytes, [&](CSRecordStream& stream) { return manager.readRecords(stream); }, in ? in : &document);
    }
    bool hasStream(std::uint32_t number) const
    {
        return document.openStream(number, StorageMode::read, L"CrossTabGridStream") != nullptr;
    }
    static std::string cellsOf(const DSCrossTabGrid& grid)
    {
        std::string cells;
        for (std::uint32_t r = 0; r < grid.getRowCount(); ++r)
            for (std::uint32_t c = 0; c < grid.getColumnCount(); ++c)
                cells += shownCell(grid.getValues(r, c)) + " ";
        return cells;
    }

    /// Record 107 naming the manager's stream in the earliest format, and the stream holding its image imploded.
    std::vector<std::byte> implodedRecord(DSCrossTabGridManager& manager, RDReportDocument* in = nullptr)
    {
        RDReportDocument& target = in ? *in : document;
        written(manager, &target);
        const std::uint32_t number = manager.getStreamNumber();
        CSMemFile image;
        EXPECT_OK(manager.getStore()->writeImage(image));
        auto file = target.openStream(number, StorageMode::create, L"CrossTabGridStream");
        EXPECT_NE(file, nullptr);
        if (!file)
            return {};
        EXPECT_OK(image.seekToBegin());
        EXPECT_TRUE(CSImplodeStream(&image, file.get()).implode());
        EXPECT_OK(file->close());
        return storedRecords(
            [&](CSRecordStream& stream) {
                return stream.writeRecord(gridStreamRecord, std::uint16_t{0x0600}, number, std::uint32_t{0});
            },
            contentsRecordOptions, &target);
    }
    std::uint16_t formatOf(const std::vector<std::byte>& bytes, RDReportDocument* in = nullptr)
    {
        std::uint16_t format = 0xFFFF;
        EXPECT_OK(loadRecords(
            bytes, [&](CSRecordStream& stream) { return stream.readRecord(gridStreamRecord, format); },
            in ? in : &document));
        return format;
    }
    bool holds(DSCrossTabGridManager& manager, const DSCrossTabGrid& grid)
    {
        RefPtr<DSCrossTabGrid> back;
        EXPECT_OK(manager.getGrid(0, 1, L";1;", back));
        return back && cellsOf(*back) == cellsOf(grid);
    }

    RDReportDocument& document = *report.document;
    NoFields fields;
    OneCrossTab crossTabs;
};

TEST_F(CrossTabGridManagerTest, GridsSavedWithTheReportComeBackAndAnUnchangedStreamIsNotWrittenAgain)
{
    makeSales(300, printedSeed());
    const RefPtr<DSCrossTabGrid> grid = total();
    DSCrossTabGridManager manager(document);
    ASSERT_OK(manager.configureStore(crossTabs));
    ASSERT_OK(manager.putGrid(0, 1, L";1;", grid));
    const std::vector<std::byte> bytes = written(manager);
    const std::uint32_t number = manager.getStreamNumber();
    ASSERT_NE(number, 0u);
    ASSERT_TRUE(hasStream(number));
    EXPECT_EQ(document.openStream(number, StorageMode::read, L"CrossTabGridStream")->getLength(),
              manager.getStreamLength());

    // Written again with nothing changed: the same record, and the stream as it was.
    const std::uint32_t next = document.allocateBinaryDataId();
    EXPECT_EQ(written(manager), bytes);
    EXPECT_EQ(document.allocateBinaryDataId(), next + 1);

    // As a report saved so is read again: its streams are enciphered.
    document.streamSettings().encryptionOn = true;
    DSCrossTabGridManager loaded(document);
    ASSERT_OK(loaded.configureStore(crossTabs));
    ASSERT_OK(read(loaded, bytes));
    RefPtr<DSCrossTabGrid> back;
    ASSERT_OK(loaded.getGrid(0, 1, L";1;", back));
    ASSERT_TRUE(back);
    EXPECT_EQ(cellsOf(*back), cellsOf(*grid));
}

// A grid stream is enciphered however the report's contents are written: a report moved into a subreport's storage
// writes its contents plain, and its grids must still come back from the stream that it wrote.
TEST_F(CrossTabGridManagerTest, GridsComeBackFromAReportWhoseContentsAreWrittenPlain)
{
    makeSales(200, printedSeed());
    const RefPtr<DSCrossTabGrid> grid = total();
    document.streamSettings().encryptOnSave = false;
    document.streamSettings().encryptionOn = false;
    DSCrossTabGridManager manager(document);
    ASSERT_OK(manager.configureStore(crossTabs));
    ASSERT_OK(manager.putGrid(0, 1, L";1;", grid));
    const std::vector<std::byte> bytes = written(manager);
    ASSERT_NE(manager.getStreamNumber(), 0u);

    DSCrossTabGridManager loaded(document);
    ASSERT_OK(loaded.configureStore(crossTabs));
    ASSERT_OK(read(loaded, bytes));
    EXPECT_TRUE(holds(loaded, *grid));
    document.streamSettings().encryptOnSave = true;
}

// A report file whose record 107 names a grid stream of the earliest format: the stream holds the store's image
// imploded. Once the report's data are its saved data (here it has none), saving writes the stream in the current form.
TEST_F(CrossTabGridManagerTest, AnImplodedStreamOfTheEarliestFormatIsReadAndSavedAgainInTheCurrentForm)
{
    makeSales(150, printedSeed());
    const RefPtr<DSCrossTabGrid> grid = total();
    DSCrossTabGridManager manager(document);
    ASSERT_OK(manager.configureStore(crossTabs));
    ASSERT_OK(manager.putGrid(0, 1, L";1;", grid));
    const std::vector<std::byte> bytes = implodedRecord(manager);

    DSCrossTabGridManager loaded(document);
    ASSERT_OK(loaded.configureStore(crossTabs));
    ASSERT_OK(read(loaded, bytes));
    EXPECT_EQ(loaded.getStoreLayout(), DSCrossTabGridSpillStore::currentFormat);
    RefPtr<DSCrossTabGrid> back;
    ASSERT_OK(loaded.getGrid(0, 1, L";1;", back));
    ASSERT_TRUE(back);
    EXPECT_EQ(cellsOf(*back), cellsOf(*grid));

    // Saved again: format 0x900, and a stream that reads as one.
    const std::vector<std::byte> again = written(loaded);
    EXPECT_EQ(formatOf(again), 0x900);
    document.streamSettings().encryptionOn = true;
    DSCrossTabGridManager reread(document);
    ASSERT_OK(reread.configureStore(crossTabs));
    ASSERT_OK(read(reread, again));
    ASSERT_OK(reread.getGrid(0, 1, L";1;", back));
    ASSERT_TRUE(back);
    EXPECT_EQ(cellsOf(*back), cellsOf(*grid));
}

// While the report's first data source holds records that are not yet its saved data (a report reopened with its data,
// before the data are loaded), a stream stays in the form that it was read in; once they are loaded it takes the
// current form. A manager whose record said that nothing followed (format 0) and that has grids since writes them in
// the current form either way.
TEST_F(CrossTabGridManagerTest, BesideRecordsNotYetLoadedAStreamKeepsItsFormButOneOfFormatZeroTakesTheCurrentForm)
{
    makeOrders(120, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"saved.rpt");
    {
        TestReport live;
        addSqliteTable(live.definition(), sales, L"Orders");
        live.placeField(live.detail(), live.column(L"Orders.Cents"));
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        live.document->setSaveDataWithReport(true);
        ASSERT_OK(live.document->saveDocument(path));
        live.document->closeDocument();
    }
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    DSDataSource* dataSource = dataSourceOf(*reopened, true);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_TRUE(dataSource->hasRecords(true));
    ASSERT_FALSE(dataSource->hasSavedData());

    RDReportDocument* in = reopened.get();
    const RefPtr<DSCrossTabGrid> grid = total();
    DSCrossTabGridManager older(*reopened);
    ASSERT_OK(older.configureStore(crossTabs));
    ASSERT_OK(older.putGrid(0, 1, L";1;", grid));
    const std::vector<std::byte> imploded = implodedRecord(older, in);
    const std::uint32_t number = older.getStreamNumber();

    DSCrossTabGridManager loaded(*reopened);
    ASSERT_OK(loaded.configureStore(crossTabs));
    ASSERT_OK(read(loaded, imploded, in));
    EXPECT_TRUE(holds(loaded, *grid));
    EXPECT_EQ(formatOf(written(loaded, in), in), 0x0600);
    EXPECT_EQ(loaded.getStreamNumber(), number);

    DSCrossTabGridManager empty(*reopened);
    ASSERT_OK(empty.configureStore(crossTabs));
    const std::vector<std::byte> none = written(DSCrossTabGridManager(*reopened), in);
    EXPECT_EQ(formatOf(none, in), 0);
    ASSERT_OK(read(empty, none, in));
    ASSERT_OK(empty.putGrid(0, 1, L";1;", grid));
    EXPECT_EQ(formatOf(written(empty, in), in), 0x900);

    ASSERT_OK(dataSource->loadSavedData(nullptr));
    ASSERT_TRUE(dataSource->hasSavedData());
    const std::vector<std::byte> current = written(loaded, in);
    EXPECT_EQ(formatOf(current, in), 0x900);
    DSCrossTabGridManager reread(*reopened);
    ASSERT_OK(reread.configureStore(crossTabs));
    ASSERT_OK(read(reread, current, in));
    EXPECT_TRUE(holds(reread, *grid));
}

TEST_F(CrossTabGridManagerTest, ADamagedStreamCostsOnlyItsGrids)
{
    makeSales(100, 5);
    DSCrossTabGridManager manager(document);
    ASSERT_OK(manager.configureStore(crossTabs));
    ASSERT_OK(manager.putGrid(0, 1, L";1;", total()));
    const std::vector<std::byte> bytes = written(manager);
    const std::uint32_t number = manager.getStreamNumber();
    {
        auto file = document.openStream(number, StorageMode::readWrite, L"CrossTabGridStream");
        ASSERT_NE(file, nullptr);
        const std::byte garbage[16] = {};
        ASSERT_OK(file->seekTo(8));
        ASSERT_OK(file->write(garbage, sizeof garbage));
        ASSERT_OK(file->close());
    }
    document.streamSettings().encryptionOn = true;
    DSCrossTabGridManager loaded(document);
    ASSERT_OK(loaded.configureStore(crossTabs));
    EXPECT_OK(read(loaded, bytes));
    EXPECT_EQ(loaded.getStore()->getEntryCount(), 0u);
    EXPECT_EQ(loaded.getStreamNumber(), 0u);
    EXPECT_FALSE(hasStream(number));
}

// A grid stream that cannot be moved to the report's storage (the storage that the manager holds lacks it) is told
// once as the grid stream's failure, over its cause.
TEST_F(CrossTabGridManagerTest, AStreamThatCannotBeWrittenIsToldOnceOverItsCause)
{
    makeSales(60, printedSeed());
    DSCrossTabGridManager manager(document);
    ASSERT_OK(manager.configureStore(crossTabs));
    ASSERT_OK(manager.putGrid(0, 1, L";1;", total()));
    written(manager);
    const RefPtr<RDReportDocument> elsewhere = RDReportDocument::create();
    ASSERT_OK(elsewhere->ensureStorage());
    manager.setStorage(elsewhere->getRootStorage());

    clearCurrentError();
    CSMemFile file;
    CSRecordStream stream(file, defaultRecordVersion);
    stream.setDocument(&document);
    EXPECT_EQ(manager.writeRecords(stream), GridError::gridStream);
    const CSErrorRef error = getCurrentError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), GridError::gridStream);
    ASSERT_NE(error->cause(), nullptr);
    EXPECT_EQ(error->cause()->code(), Status::memoryFull) << "told once, over its cause";
}

TEST_F(CrossTabGridManagerTest, AManagerWithoutAStoreWritesTheFormatZeroAlone)
{
    const DSCrossTabGridManager manager(document);
    const std::vector<std::byte> bytes = written(manager);
    DSCrossTabGridManager loaded(document);
    ASSERT_OK(loaded.configureStore(crossTabs));
    EXPECT_OK(read(loaded, bytes));
    EXPECT_EQ(loaded.getStreamNumber(), 0u);
    EXPECT_EQ(loaded.getStore()->getEntryCount(), 0u);
}

} // namespace
} // namespace zentyr::test
