/*
 * Checks the manager's saved stream, its lookups and deferral flag, the tree of data nodes and the
 * timing figures. The stream tests write a numbered stream into the document's storage, through
 * the manager or byte by byte, then load it and look at what the manager holds and whether the
 * stream is still there. The node test needs no report and builds its tree by hand. The others ask
 * the manager of a fresh report directly.
 */
#include "database/DBDatabaseDefinition.h"
#include "document/ReportSavedData.h"
#include "records/GroupPath.h"
#include "formula/runtime/FLValue.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DSDataNode.h"
#include "records/manager/DSDataSet.h"
#include "records/selection/FieldCondition.h"
#include "records/state/DSReportState.h"
#include "support/streams/CSRecordStream.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/manager/DataSourceManager.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "tests/harness/StateHost.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

// Must be the name under which the manager stores its data, or exists() would look for a different
// stream from the one storeDataSources writes.
constexpr const wchar_t* managerStream = L"DataSourceManager";

class DataSourceManagerTest : public testing::Test
{
protected:
    // The storage has to be there before a test opens a stream in it. The body runs after the
    // members below are initialized, so the reference to the document is already bound.
    DataSourceManagerTest() { EXPECT_OK(document.ensureStorage()); }

    bool exists(std::uint32_t number) const
    {
        return report.document->openStream(number, StorageMode::read, managerStream) != nullptr;
    }

    // A failed ASSERT in here returns from this helper only; the calling test goes on.
    void writeBytes(std::uint32_t number, const std::vector<std::uint8_t>& bytes)
    {
        auto file = document.openStream(number, StorageMode::create, managerStream);
        ASSERT_NE(file, nullptr);
        ASSERT_OK(file->write(bytes.data(), bytes.size()));
        ASSERT_OK(file->close());
    }

    TestReport report;
    RDReportDocument& document = *report.document;
    DataSourceManager& manager = document.savedData().manager();
};

TEST_F(DataSourceManagerTest, LoadingTakesTheStreamAwayAndASecondLoadStartsAfresh)
{
    ASSERT_OK(manager.storeDataSources(40, SavedDataLocation::currentFormat));
    ASSERT_TRUE(exists(40));

    bool loaded = false;
    ASSERT_OK(manager.loadDataSources(40, SavedDataLocation::currentFormat, loaded));
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(exists(40));

    // The first load consumed the stream. Its absence is no error: the status is ok and only the
    // flag tells that nothing was loaded.
    ASSERT_OK(manager.loadDataSources(40, SavedDataLocation::currentFormat, loaded));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(manager.getDataSourceCount(), 0u);
}

TEST_F(DataSourceManagerTest, GarbledSavedDataIsAnErrorOfTheLoadAndTheStreamStillGoes)
{
    for (const std::vector<std::uint8_t>& garbage :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0xFF, 0xFF, 0x07},
          std::vector<std::uint8_t>{0x00, 0x01, 0x07, 0x01, 0x01, 0x02, 0xFF, 0xFF}}) {
        writeBytes(41, garbage);
        // Starts as true so that the check below proves that a failed load clears the flag.
        bool loaded = true;
        EXPECT_NE(manager.loadDataSources(41, SavedDataLocation::currentFormat, loaded), Status::ok);
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(exists(41));
    }
}

TEST_F(DataSourceManagerTest, IndexesAndLookupsOfAbsentDataSources)
{
    EXPECT_EQ(manager.indexOfDataSource(nullptr), 0xFFFF);
    // A marker that is compared and never dereferenced. An index past the end gives ok and leaves
    // the pointer as it was, so callers must set it beforehand and can't rely on the status.
    DSDataSourceBase* untouched = reinterpret_cast<DSDataSourceBase*>(&manager);
    ASSERT_OK(manager.getDataSourceAt(untouched, 0));
    EXPECT_EQ(untouched, reinterpret_cast<DSDataSourceBase*>(&manager));
}

TEST_F(DataSourceManagerTest, TheDatabaseIsDeferredOnlyWhenAskedOrMissing)
{
    // A new definition is not deferred: otherwise the first pass would make its records up.
    EXPECT_FALSE(manager.isDatabaseDeferred());
    manager.setDatabaseDeferred(true);
    EXPECT_TRUE(report->getDatabaseDefinition()->isDatabaseDeferred());
    EXPECT_TRUE(manager.isDatabaseDeferred());
    // Also ends the deferral that was asked for above.
    manager.setDataChecked(false);
    EXPECT_FALSE(manager.isDatabaseDeferred());

    TestReport empty(false);
    EXPECT_TRUE(empty.document->savedData().manager().isDatabaseDeferred());
}

TEST_F(DataSourceManagerTest, ManagersOfRunTimeObjectsAreMadeOnce)
{
    EXPECT_EQ(manager.getGridManager(), manager.getGridManager());
    EXPECT_EQ(manager.getObjectInstanceManager(), manager.getObjectInstanceManager());
    EXPECT_EQ(manager.getCrossTabGridManager(), manager.getCrossTabGridManager());
}

TEST(DataNodes, FindAndInsertAlongGroupPaths)
{
    // The list's numbers live only until the end of the full expression that calls this, so each
    // path is used within the statement that builds it.
    const auto path = [](std::initializer_list<std::int32_t> numbers) {
        return GroupPath(std::span<const std::int32_t>(numbers.begin(), numbers.size()));
    };
    DSDataNode root(nullptr, 0, 0);
    for (const std::int32_t key : {5, 2, 9}) {
        auto child = std::make_unique<DSDataNode>(nullptr, key, 1);
        ASSERT_TRUE(root.insertNode(child, path({key})));
    }
    ASSERT_EQ(root.children().size(), 3u);
    EXPECT_EQ(root.children()[0]->getKey(), 2); // sorted by key
    EXPECT_EQ(root.children()[2]->getKey(), 9);

    // The last number of a path is the new node's own key and those before it lead to its parent:
    // {5, 4} puts key 4 under node 5.
    auto grandchild = std::make_unique<DSDataNode>(nullptr, 4, 2);
    ASSERT_TRUE(root.insertNode(grandchild, path({5, 4})));
    // The levels between must be there.
    auto orphan = std::make_unique<DSDataNode>(nullptr, 1, 3);
    EXPECT_FALSE(root.insertNode(orphan, path({7, 3, 1})));

    EXPECT_EQ(root.findNode(path({5, 4}), false)->getLevel(), 2);
    EXPECT_EQ(root.findNode({}, false), &root);
    EXPECT_EQ(root.findNode(path({5, 4, 8}), false), nullptr);
    // With true the search settles for the deepest node it reaches: 8 is missing under 4, so node
    // 4 comes back where the strict search gave null.
    EXPECT_EQ(root.findNode(path({5, 4, 8}), true)->getKey(), 4);

    std::size_t position = 0;
    // On a miss the position is where the key would go: among 2, 5 and 9, key 3 belongs at index
    // 1.
    EXPECT_EQ(root.findChild(3, position), nullptr);
    EXPECT_EQ(position, 1u);

    root.findNode(path({5}), false)->detach();
    EXPECT_EQ(root.findNode(path({5}), false), nullptr);
    EXPECT_EQ(root.children().size(), 2u);
}

TEST_F(DataSourceManagerTest, TimingKeepsLongestShortestTotalAndCount)
{
    DSTimingStatistics& timing = manager.timingStatistics();
    EXPECT_EQ(timing.getFigures(TimingCategory::firstPass).shortest, DSTimingStatistics::neverSampled);
    timing.addSample(TimingCategory::firstPass, 30, true);
    // The last argument decides whether the sample is counted. This one still enters the total and
    // the shortest time, hence 40 in total but a count of 1.
    timing.addSample(TimingCategory::firstPass, 10, false);
    const DSTimingStatistics::Figures figures = timing.getFigures(TimingCategory::firstPass);
    EXPECT_EQ(figures.longest, 30u);
    EXPECT_EQ(figures.shortest, 10u);
    EXPECT_EQ(figures.total, 40u);
    EXPECT_EQ(figures.count, 1u);
    timing.decrementCount(TimingCategory::firstPass);
    // One more decrement than there were counted samples: the count stays at 0 and doesn't wrap
    // round.
    timing.decrementCount(TimingCategory::firstPass);
    EXPECT_EQ(timing.getCount(TimingCategory::firstPass), 0u);

    timing.addSample(static_cast<TimingCategory>(9), 5, true); // out of range: ignored
    EXPECT_EQ(timing.getCount(static_cast<TimingCategory>(9)), 0u);
    timing.resetCategory(TimingCategory::firstPass);
    EXPECT_EQ(timing.getFigures(TimingCategory::firstPass).total, 0u);
}

TEST_F(DataSourceManagerTest, AnOlderDataSetRecordStandsForTheWholeReport)
{
    // Record 3 with its count alone, then an empty report state, as older files have it.
    DSRecordLayout* layout = new DSRecordLayout(report.definition());
    layout->addRef();
    // Nothing is asked of the database.
    StateHost host;
    host.deferred = true;
    host.serverSorts = false;
    host.serverSelects = false;
    DSReportState* state = new DSReportState(*layout, host);
    state->addRef();
    {
        auto file = document.openStream(42, StorageMode::create, managerStream);
        ASSERT_NE(file, nullptr);
        // The stream and each record written by hand below carry the same version, 0x701.
        CSRecordStream stream(*file, 0x701);
        stream.setDocument(&document);
        // The records nest: tags 1 and 2 enclose the whole, tags 3 and 4 enclose the report state.
        // The closing ones carry no value.
        ASSERT_OK(stream.writeRecord({.tag = 1, .version = 0x701, .width = LengthWidth::byte}, std::uint16_t{1}));
        ASSERT_OK(stream.writeRecord({.tag = 3, .version = 0x701, .width = LengthWidth::byte}, std::uint16_t{0}));
        ASSERT_OK(state->writeRecords(stream));
        ASSERT_OK(stream.writeRecord({.tag = 4, .version = 0x701, .width = LengthWidth::none}));
        ASSERT_OK(stream.writeRecord({.tag = 2, .version = 0x701, .width = LengthWidth::none}));
        // Buffered records must reach the file before it is closed, and the file must be closed
        // before the load opens the stream.
        ASSERT_OK(stream.flushBuffer());
        ASSERT_OK(file->close());
    }
    // The state was built on a reference to the layout, so it is released first.
    state->release();
    layout->release();

    bool loaded = false;
    ASSERT_OK(manager.loadDataSources(42, SavedDataLocation::currentFormat, loaded));
    EXPECT_TRUE(loaded);
    // Level 0 to one past the groups: two groups, for instance, would give 0 to 3. The cast is
    // needed because the sum is wider than 16 bits and braces refuse to narrow it.
    const LevelPair whole{0, static_cast<std::uint16_t>(manager.getGroupCount() + 1)};
    ASSERT_EQ(manager.readingLevels(), LevelPairs{whole});
    ASSERT_EQ(manager.dataSets().size(), 1u);
    EXPECT_EQ(manager.dataSets().front()->getLastLevel(), whole.last);
}

} // namespace
} // namespace zentyr::test
