/*
 * Reads and writes records made of a 16-bit tag, a 16-bit length and the data, through readers
 * over memory, a disk file and a stream. The parameterised fixture runs the reading tests once for
 * each source and expects the same results, positions included. A successful read moves past the
 * whole record, while one refused as invalid leaves the position at the record's header, so
 * another call can try it. The plain tests cover writing, the limits of seeking, a closed stream
 * and the record buffer.
 */
#include "support/errors/ErrorMessages.h"
#include "support/streams/TLVFileKinds.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TaggedRecords.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

#include <functional>

namespace zentyr::test {
namespace {

// Three records: tag 7 with "abc", tag 9 with no data, tag 7 with one byte.
TaggedRecords threeRecords()
{
    TaggedRecords records;
    // With four header bytes each, the records start at 0, 7 and 11 and the bytes end at 16; the
    // positions expected below come from this.
    records.add(7, Bytes().byte('a').byte('b').byte('c')).add(9).add(7, Bytes().byte(0x55));
    return records;
}

/// Each kind of source over the same bytes; the disk and stream kinds are written through the reader's writer.
class TaggedRecordFileTest : public testing::TestWithParam<const char*>
{
protected:
    // Returns the reader as its base class, so the tests need not know which kind they hold. A
    // parameter other than "memory" and "disk" takes the stream branch.
    std::unique_ptr<CSTLVFile> open(const std::vector<std::uint8_t>& bytes)
    {
        const std::string_view kind = GetParam();
        std::unique_ptr<CSTLVFile> file;
        if (kind == "memory") {
            m_buffer = TLVRecordBuffer(bytes);
            EXPECT_OK(createMemoryTLVReader(m_buffer, file));
        } else if (kind == "disk") {
            writeFileBytes(m_folder.file(L"records.rpt"), bytes);
            EXPECT_OK(createTLVFile(m_folder.file(L"records.rpt"), OpenFlags::read | OpenFlags::shareDenyWrite, file));
        } else {
            ComPtr<IStream> stream;
            EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
            ULONG written = 0;
            EXPECT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
            // Writing left the stream's pointer behind the last byte; without going back, reading
            // would begin at the end.
            EXPECT_EQ(stream->Seek({}, STREAM_SEEK_SET, nullptr), S_OK);
            file = std::make_unique<StreamTLVFile>(stream);
        }
        return file;
    }

    // A seek of zero from the current place reports it without moving.
    std::uint32_t position(CSTLVFile& file)
    {
        std::uint32_t at = 0;
        EXPECT_OK(file.seek(TLVSeekOrigin::current, 0, at));
        return at;
    }

    TempFolder m_folder;
    TLVRecordBuffer m_buffer;
};

TEST_P(TaggedRecordFileTest, ReadsPeeksSkipsAndFindsRecords)
{
    const auto file = open(threeRecords().bytes());
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    ASSERT_OK(file->peekRecord(tag, length));
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(position(*file), 0u);

    std::vector<std::uint8_t> data;
    ASSERT_OK(file->readRecord(tag, length, data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "abc");

    // A record without data has no block and takes exactly its four header bytes.
    ASSERT_OK(file->readRecord(tag, length, data));
    EXPECT_EQ(tag, 9);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(position(*file), 11u);
}

TEST_P(TaggedRecordFileTest, FindingAnAbsentTagEndsAtTheEndOfTheFile)
{
    const auto file = open(threeRecords().bytes());
    ASSERT_OK(file->findRecord(9));
    // The search stops at the header of the match, so the record itself is still to be read.
    EXPECT_EQ(position(*file), 7u);
    EXPECT_EQ(file->findRecord(12), FileError::endOfFile);
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    EXPECT_EQ(file->peekRecord(tag, length), FileError::endOfFile);
}

TEST_P(TaggedRecordFileTest, DamagedHeadersAndTruncatedDataAreInvalidAndLeaveThePosition)
{
    // Each begins with a sound empty record, so that the damage stands at offset 4.
    const std::vector<std::uint8_t> two = {1, 2};
    // Numbers are stored low byte first. In the last case 5, 0, 0, 0 is the empty record and 3, 0
    // is a tag with no length after it; in the one before, six bytes are announced and two follow.
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"tag 0", TaggedRecords().add(5).addRaw(0, 2, two).bytes()},
        {"length 65521", TaggedRecords().add(5).addRaw(3, 65521, two).bytes()},
        {"data cut short", TaggedRecords().add(5).addRaw(3, 6, two).bytes()},
        {"header cut short", {5, 0, 0, 0, 3, 0}},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // The reader lasts for one pass, so it is gone before the next pass writes the same disk
        // file again.
        const auto file = open(bytes);
        ASSERT_OK(file->skipRecord());
        std::uint16_t tag = 0;
        std::uint16_t length = 0;
        std::vector<std::uint8_t> data;
        EXPECT_EQ(file->readRecord(tag, length, data), FileError::invalidTlvRecord);
        EXPECT_EQ(position(*file), 4u);
    }
}

TEST_P(TaggedRecordFileTest, ReadsRecordsOfAnExpectedTagByEdition)
{
    const auto file = open(threeRecords().bytes());
    char buffer[8] = {};
    // Too long for what is wanted: the first bytes, and the record's own length.
    std::uint16_t length = 2;
    // The length goes in as the two bytes wanted and comes out as the record's three. The whole
    // record is passed, so tag 9 is next and the two attempts at tag 7 below fail without moving.
    ASSERT_OK(file->readRecordUpTo(7, buffer, length));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::string_view(buffer, 3), std::string_view("ab\0", 3));

    EXPECT_EQ(file->readRecordUpTo(7, buffer, length), FileError::invalidTlvRecord);
    EXPECT_FALSE(file->tryReadRecord(7, buffer, sizeof buffer, length));
    EXPECT_TRUE(file->tryReadRecord(9, buffer, sizeof buffer, length));
    EXPECT_EQ(length, 0);
    // Shorter than wanted is refused and leaves the record.
    EXPECT_EQ(file->readExpectedRecord(7, buffer, 2), FileError::invalidTlvRecord);
    EXPECT_FALSE(file->tryReadRecord(7, buffer, 0, length));
    std::vector<std::uint8_t> data;
    EXPECT_EQ(file->readRecordOfTag(9, data), FileError::invalidTlvRecord);
    // This succeeds only because the refused calls above left the position at the header.
    ASSERT_OK(file->readExpectedRecord(7, buffer, 1));
    EXPECT_EQ(buffer[0], 0x55);
}

INSTANTIATE_TEST_SUITE_P(Sources, TaggedRecordFileTest, testing::Values("memory", "disk", "stream"));

TEST(TaggedRecordFile, WritesTheLayoutItReads)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"written.rpt");
    {
        std::unique_ptr<CSTLVFile> file;
        ASSERT_OK(createTLVFile(path, OpenFlags::create | OpenFlags::write | OpenFlags::shareExclusive, file));
        ASSERT_OK(file->writeRecord(7, 3, "abc"));
        ASSERT_OK(file->writeRecord(9, 0, nullptr));
        ASSERT_OK(file->writeRecordFromBuffer(7, 1, "\x55"));
        // Null data is accepted with length 0 above but refused with length 1, and no header may
        // be left behind: the file compared below has just its 16 bytes.
        EXPECT_EQ(file->writeRecordFromBuffer(7, 1, nullptr), Status::memoryFull);
        ASSERT_OK(tlvFileClose(file));
    }
    EXPECT_EQ(readFileBytes(path), threeRecords().bytes());
}

TEST(TaggedRecordFile, AMemoryReaderCannotWriteNorSeekFromTheEnd)
{
    const TLVRecordBuffer buffer(threeRecords().bytes());
    MemoryTLVFile reader(buffer);
    EXPECT_EQ(reader.writeRecord(7, 1, "x"), Status::notImplemented);
    std::uint32_t position = 0;
    EXPECT_EQ(reader.seek(TLVSeekOrigin::end, 0, position), Status::notSupported);
    // The bytes end at 16: that offset is a valid place to stand, 17 is not.
    EXPECT_EQ(reader.seek(TLVSeekOrigin::begin, 17, position), FileError::invalidTlvRecord);
    ASSERT_OK(reader.seek(TLVSeekOrigin::begin, 16, position));
    EXPECT_EQ(position, 16u);
}

TEST(TaggedRecordFile, AStreamKindWithoutItsStreamIsAnInvalidHandle)
{
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    StreamTLVFile file(stream);
    ASSERT_OK(file.close());
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    EXPECT_EQ(file.peekRecord(tag, length), FileError::invalidFile);
}

TEST(TaggedRecordFile, ARecordBufferFromTextHoldsItsCharactersAndTerminator)
{
    TLVRecordBuffer buffer;
    buffer.assignText(L"ab");
    EXPECT_EQ(buffer.size(), 6u);
    EXPECT_THAT(buffer.bytes(), testing::ElementsAre('a', 0, 'b', 0, 0, 0));
    // Allocating drops the old text: bytes 0 and 2 held letters and now read as zero.
    ASSERT_TRUE(buffer.allocate(5));
    EXPECT_THAT(buffer.bytes(), testing::Each(0));
}

} // namespace
} // namespace zentyr::test
