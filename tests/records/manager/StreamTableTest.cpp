/*
 * Checks how streams and temporary files are shared by several users and when they go away. A
 * stream table hands out one open stream for a number and name, while uses are counted apart from
 * opening, by addUse and releaseStream. The temporary file cache instead counts each getFile as a
 * use, to be matched by a releaseFile. The last test writes a stream descriptor among other
 * records and reads it back.
 */
#include "document/RDReportDocument.h"
#include "records/manager/DSStreamDescriptor.h"
#include "records/manager/DSStreamTable.h"
#include "records/manager/DSTempFileCache.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/CSTempFile.h"
#include "support/files/FileSystem.h"
#include "support/files/Storage.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

class StreamTable : public testing::Test
{
protected:
    // The document needs its storage before the table can create streams in it.
    StreamTable() { EXPECT_OK(report.document->ensureStorage()); }

    // Asks the document and not the table, so the answer tells what the storage holds whatever
    // entries the table has.
    bool exists(std::uint32_t number, const wchar_t* name) const
    {
        return report.document->openStream(number, StorageMode::read, name) != nullptr;
    }

    TestReport report;
    RDReportDocument& document = *report.document;
    DSStreamTable table{document};
};

TEST_F(StreamTable, SharesOneOpenStreamAndClosesItWithTheLastUse)
{
    CSOleStreamFile* first = table.openStream(7, L"TotallerStream", StreamOpenMode::create);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(table.openStream(7, L"TotallerStream", StreamOpenMode::read), first);
    // Names are compared exactly.
    EXPECT_EQ(table.openStream(7, L"totallerstream", StreamOpenMode::read), nullptr);

    ASSERT_OK(table.addUse(7, L"TotallerStream"));
    ASSERT_OK(table.addUse(7, L"TotallerStream"));
    // Opening adds no use: after two opens, two addUse calls and this release the count is 1. The
    // request to destroy has no effect while a use is left, so the same stream is still open.
    ASSERT_OK(table.releaseStream(7, L"TotallerStream", document.getRootStorage(), true));
    EXPECT_EQ(table.useCountOf(7, L"TotallerStream"), 1u);
    EXPECT_EQ(table.openStream(7, L"TotallerStream", StreamOpenMode::read), first);
}

TEST_F(StreamTable, TheLastReleaseCanDestroyTheStream)
{
    ASSERT_NE(table.openStream(8, L"ConstantRecordsStream", StreamOpenMode::create), nullptr);
    ASSERT_OK(table.addUse(8, L"ConstantRecordsStream"));
    ASSERT_OK(table.releaseStream(8, L"ConstantRecordsStream", document.getRootStorage(), true));
    EXPECT_EQ(table.useCountOf(8, L"ConstantRecordsStream"), 0u);
    EXPECT_FALSE(exists(8, L"ConstantRecordsStream"));
    // The entry went with its last use, so another release has nothing to work on; the count of 0
    // above is also what an absent entry gives.
    EXPECT_EQ(table.releaseStream(8, L"ConstantRecordsStream"), Status::notSupported);
}

TEST_F(StreamTable, AReleaseWithoutUsesLeavesTheEntry)
{
    ASSERT_NE(table.openStream(9, L"DataViewSortIndex", StreamOpenMode::create), nullptr);
    // Unlike a release that ends the last use, one with the count already at 0 succeeds and
    // changes nothing.
    ASSERT_OK(table.releaseStream(9, L"DataViewSortIndex"));
    EXPECT_EQ(table.size(), 1u);
    // Closing keeps the entry of a stream that was really opened, and the stream stays in the
    // storage.
    ASSERT_OK(table.closeAll());
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(exists(9, L"DataViewSortIndex"));
}

TEST_F(StreamTable, NewNumbersComeFromTheDocumentOnceAnEntry)
{
    const std::uint32_t first = table.newStreamNumber(0, L"TotallerStream");
    EXPECT_NE(first, 0u);
    // Asking again under the same name finds the entry made by the first call, so no second number
    // is drawn.
    EXPECT_EQ(table.newStreamNumber(0, L"TotallerStream"), first);
    const std::uint32_t other = table.newStreamNumber(0, L"ConstantRecordsStream");
    EXPECT_NE(other, first);
    // Entries made only for a number go when the streams are closed.
    ASSERT_OK(table.closeAll());
    EXPECT_EQ(table.size(), 0u);
}

TEST(TempFileCache, SharesFilesByKindAndKeepsThePreviousRecordsApart)
{
    TestReport report;
    DSTempFileCache cache(*report.document);
    CSFileBase* access = nullptr;
    CSTempFile* records = cache.getFile(TempFileKind::formulaRecords, access);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(access, records);
    // Copied now, because the path is still needed after the file object is gone.
    const std::wstring path = records->getPath();
    EXPECT_EQ(cache.getFile(TempFileKind::formulaRecords, access), records);

    CSTempFile* memo = cache.getFile(TempFileKind::memoValues, access);
    ASSERT_NE(memo, nullptr);
    EXPECT_NE(access, memo); // read in small pieces, through a buffer

    cache.markPrevious();
    // After markPrevious a plain request makes a new file; the old one is reached only by passing
    // true.
    CSTempFile* fresh = cache.getFile(TempFileKind::formulaRecords, access);
    EXPECT_NE(fresh, records);
    EXPECT_EQ(cache.getFile(TempFileKind::formulaRecords, access, true), records);

    // Three uses of the previous file: it goes with the last, and leaves nothing on the disk.
    EXPECT_TRUE(cache.releaseFile(records, false));
    EXPECT_TRUE(cache.releaseFile(records, false));
    EXPECT_TRUE(fileExists(path));
    EXPECT_TRUE(cache.releaseFile(records, true));
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(cache.releaseFile(records, true));
}

TEST(StreamDescriptor, RoundTripsAndIsFoundPastOtherRecords)
{
    // 70000 does not fit in 16 bits, so a value written too narrow would come back as 4464.
    const DSStreamDescriptor written{
        .streamNumber = 12, .baseName = L"DataViewSortIndex", .version = 2048, .firstValue = 3, .secondValue = 70000};
    DSStreamDescriptor read;
    ASSERT_OK(roundTripRecords(
        [&](CSRecordStream& stream) {
            // A record with a foreign tag goes first, and the reader has to skip it to find the
            // descriptor.
            RETURN_IF_ERROR(
                stream.writeRecord({.tag = 120, .version = 0x701, .width = LengthWidth::byte}, std::uint16_t{5}));
            return written.writeRecords(stream);
        },
        [&](CSRecordStream& stream) { return read.readRecords(stream); }));
    EXPECT_EQ(read, written);

    // The owner's end record stops the search.
    EXPECT_NE(roundTripRecords(
                  [](CSRecordStream& stream) {
                      // The stream holds no descriptor, only the end record, so reading must fail.
                      return stream.writeRecord({.tag = 46, .version = 0x701, .width = LengthWidth::none});
                  },
                  [&](CSRecordStream& stream) { return read.readRecords(stream); }),
              Status::ok);
}

} // namespace
} // namespace zentyr::test
