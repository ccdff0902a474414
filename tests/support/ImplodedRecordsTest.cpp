/*
 * Text is packed with CSImplodeStream, stored as data of tagged records in memory, and expanded
 * again through explodeRecordToStream or explodeRecordToBuffer. A TLVRecordBuffer built from the
 * records feeds a MemoryTLVFile, and is declared first so that it outlives the file. The file
 * keeps a reading position: expanding moves it past the records used, and peekRecord then shows
 * which record comes next without taking it.
 */
#include "support/files/CSMemFile.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/ImplodedRecords.h"
#include "support/streams/TLVFileKinds.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TaggedRecords.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

constexpr std::uint16_t packedTag = 0x102E;
constexpr std::uint16_t otherTag = 0x1039;

/// The text packed by the module, as one record's data.
Bytes packed(std::string_view text)
{
    CSMemFile source(std::as_bytes(std::span(text)));
    CSMemFile packedFile;
    // An EXPECT, because a fatal ASSERT returns without a value and cannot stand in a function
    // that returns Bytes.
    EXPECT_TRUE(CSImplodeStream(&source, &packedFile).implode());
    const auto bytes = packedFile.bytes();
    Bytes data;
    data.raw(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return data;
}

std::string textOf(const CSMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.bytes().data()), file.bytes().size());
}

TEST(ImplodedRecords, ExpandEveryFollowingRecordOfTheTagInOrderAndLeaveTheNext)
{
    const std::string first(3000, 'a');
    const std::string second = "the second part";
    TaggedRecords records;
    // Two packed parts of one item, each imploded on its own, then a record of another tag that
    // has to stop the expansion.
    records.add(packedTag, packed(first)).add(packedTag, packed(second)).add(otherTag, Bytes().word(7));
    const TLVRecordBuffer buffer(records.bytes());
    MemoryTLVFile file(buffer);

    CSMemFile expanded;
    ASSERT_TRUE(explodeRecordToStream(file, packedTag, expanded));
    EXPECT_EQ(textOf(expanded), first + second);
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    ASSERT_OK(file.peekRecord(tag, length));
    EXPECT_EQ(tag, otherTag);

    // With none of the tag there is nothing to expand, and the record stays.
    CSMemFile nothing;
    EXPECT_FALSE(explodeRecordToStream(file, packedTag, nothing));
    ASSERT_OK(file.peekRecord(tag, length));
    EXPECT_EQ(tag, otherTag);
}

TEST(ImplodedRecords, AnEmptyRecordEndsTheItemAndDamagedDataFails)
{
    TaggedRecords records;
    // The record without data stands between two packed ones, so the text after it must not reach
    // the output.
    records.add(packedTag, packed("one")).add(packedTag).add(packedTag, packed("after the end"));
    const TLVRecordBuffer buffer(records.bytes());
    MemoryTLVFile file(buffer);
    CSMemFile expanded;
    ASSERT_TRUE(explodeRecordToStream(file, packedTag, expanded));
    EXPECT_EQ(textOf(expanded), "one");

    Bytes damaged = packed(std::string(500, 'x'));
    // Half of the packed bytes is missing, so the data breaks off before its end.
    damaged.resize(damaged.size() / 2);
    const TLVRecordBuffer damagedBuffer(TaggedRecords().add(packedTag, damaged).bytes());
    MemoryTLVFile damagedFile(damagedBuffer);
    CSMemFile partial;
    EXPECT_FALSE(explodeRecordToStream(damagedFile, packedTag, partial));
}

TEST(ImplodedRecords, ARecordExpandsIntoABufferThatHoldsIt)
{
    const TLVRecordBuffer buffer(TaggedRecords().add(packedTag, packed("chart data")).bytes());
    // Exactly the ten characters of "chart data", so a buffer with no room to spare must do.
    std::vector<std::uint8_t> target(10);
    std::uint32_t length = 0;
    {
        // This reader is used up by the expansion; the failing calls below start on a fresh one
        // over the same buffer.
        MemoryTLVFile file(buffer);
        ASSERT_TRUE(explodeRecordToBuffer(file, packedTag, target, length));
        EXPECT_EQ(std::string(target.begin(), target.begin() + length), "chart data");
    }
    MemoryTLVFile file(buffer);
    std::vector<std::uint8_t> small(4);
    EXPECT_FALSE(explodeRecordToBuffer(file, packedTag, small, length));
    EXPECT_FALSE(explodeRecordToBuffer(file, otherTag, target, length));
}

} // namespace
} // namespace zentyr::test
