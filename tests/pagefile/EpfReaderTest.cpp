#include "companions/export/pagefile/EpfReader.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace zentyr::test {
namespace {

std::vector<std::byte> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::byte> bytes;
    for (const int value : values)
        bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

// Written out by hand from the record format: a marker of tag 1; tag 9 with a version and a two-byte length; a long
// tag 600 with a one-byte length whose strings carry their length.
const std::vector<std::byte> sample = bytesOf({
    0x00, 0x01,                         // tag 1, no length
    0xA0, 0x09, 0x09, 0x00, 0x00, 0x0D, // tag 9, version 0x900, 13 bytes:
    0x05,                               //   compact word 5
    0x80, 0xC8,                         //   compact word 200
    0x00, 0x64,                         //   compact long 100
    0x80, 0x01, 0x00, 0x00,             //   compact long 65536
    0x41, 0xC3, 0xA9, 0x00,             //   "Aé"
    0x54, 0x00, 0x02, 0x58, 0x06,       // tag 600, prefixed strings, 6 bytes:
    0x00, 0x00, 0x00, 0x02, 0x4F, 0x4B, //   "OK" with its count
});

TEST(EpfReader, ReadsRecordsAndFieldsWrittenByHand)
{
    EpfRecordReader records(sample, 1360);
    EpfRecord record;
    ASSERT_TRUE(records.next(record));
    EXPECT_EQ(record.tag, 1);
    EXPECT_EQ(record.version, 1360);
    EXPECT_TRUE(record.body.empty());

    ASSERT_TRUE(records.next(record));
    EXPECT_EQ(record.tag, 9);
    EXPECT_EQ(record.version, 0x900);
    EpfFieldReader fields(record);
    EXPECT_EQ(fields.compactWord(), 5);
    EXPECT_EQ(fields.compactWord(), 200);
    EXPECT_EQ(fields.compactLong(), 100);
    EXPECT_EQ(fields.compactLong(), 65536);
    EXPECT_EQ(fields.string(), L"A\u00E9");
    EXPECT_EQ(fields.remaining(), 0u);
    EXPECT_FALSE(fields.failed());
    // Past the end: zero, and the reader says so.
    EXPECT_EQ(fields.dword(), 0u);
    EXPECT_TRUE(fields.failed());

    ASSERT_TRUE(records.next(record));
    EXPECT_EQ(record.tag, 600);
    EXPECT_TRUE(record.prefixedStrings);
    EpfFieldReader prefixed(record);
    EXPECT_EQ(prefixed.utf8String(), "OK");
    EXPECT_FALSE(prefixed.failed());

    EXPECT_FALSE(records.next(record));
    EXPECT_TRUE(records.atEnd());
    EXPECT_FALSE(records.failed());
}

TEST(EpfReader, DamagedFilesFailWithoutReadingPastTheirBytes)
{
    // Every cut that falls inside a record's header or body is damage; a cut between records is a shorter file.
    const std::size_t boundaries[] = {0, 2, 21, sample.size()};
    for (std::size_t length = 0; length <= sample.size(); ++length) {
        const std::vector<std::byte> cut(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(length));
        EpfRecordReader records(cut);
        EpfRecord record;
        while (records.next(record))
            ASSERT_LE(record.body.data() + record.body.size(), cut.data() + cut.size());
        EXPECT_EQ(records.failed(), std::ranges::find(boundaries, length) == std::end(boundaries)) << length;
    }

    struct Case
    {
        const char* what;
        std::vector<std::byte> bytes;
    };
    const Case damaged[] = {
        {"a length past the end", bytesOf({0xC0, 0x05, 0x7F, 0xFF, 0xFF, 0xFF, 0x00})},
        {"a masked record", bytesOf({0x48, 0x05, 0x01, 0x00})},
    };
    for (const Case& c : damaged) {
        EpfRecordReader records(c.bytes);
        EpfRecord record;
        EXPECT_FALSE(records.next(record)) << c.what;
        EXPECT_TRUE(records.failed()) << c.what;
    }
}

/// A record's body, its strings with their counts or without.
struct BodyCase
{
    const char* what;
    std::vector<std::byte> body;
    bool prefixed;
};

TEST(EpfReader, StringsEndWithinTheirRecord)
{
    const BodyCase cases[] = {
        {"no zero byte", bytesOf({0x41, 0x42}), false},
        {"a count past the body", bytesOf({0x00, 0x00, 0x00, 0x09, 0x41}), true},
        {"a huge count", bytesOf({0xFF, 0xFF, 0xFF, 0xFF}), true},
    };
    for (const BodyCase& c : cases) {
        EpfFieldReader fields(EpfRecord{.tag = 93, .prefixedStrings = c.prefixed, .body = c.body});
        EXPECT_EQ(fields.string(), L"") << c.what;
        EXPECT_TRUE(fields.failed()) << c.what;
    }
}

// A number's pieces are passed over at once: the reader must stand where reading each of them would leave it.
TEST(EpfReader, SkippedStringsLeaveTheReaderWhereReadingThemWould)
{
    const BodyCase cases[] = {
        {"empty ones", bytesOf({0x00, 0x00, 0x00, 0x00, 0x07}), false},
        {"empty and not", bytesOf({0x00, 0x41, 0x42, 0x00, 0x00, 0x43, 0x00, 0x07}), false},
        {"a last one without its zero", bytesOf({0x00, 0x00, 0x41}), false},
        {"fewer than asked", bytesOf({0x00}), false},
        {"counted", bytesOf({0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x41, 0x00, 0x07}), true},
        {"counted past the body", bytesOf({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x41}), true},
    };
    for (const BodyCase& c : cases) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            const EpfRecord record{.tag = 93, .prefixedStrings = c.prefixed, .body = c.body};
            EpfFieldReader skipped(record), read(record);
            skipped.skipStrings(count);
            for (std::size_t each = 0; each < count; ++each)
                read.stringBytes();
            EXPECT_EQ(skipped.failed(), read.failed()) << c.what << " " << count;
            EXPECT_EQ(skipped.remaining(), read.remaining()) << c.what << " " << count;
            EXPECT_EQ(skipped.byte(), read.byte()) << c.what << " " << count;
        }
    }
}

TEST(EpfReader, MalformedUtf8BecomesReplacementCharacters)
{
    EXPECT_EQ(wideFromUtf8("\xF0\x9F\x98\x80"), L"\xD83D\xDE00"); // outside the basic plane: a surrogate pair
    EXPECT_EQ(wideFromUtf8("a\xC0\xAF"
                           "b"),
              L"a\xFFFD\xFFFD"
              L"b");                                                // overlong
    EXPECT_EQ(wideFromUtf8("\xED\xA0\x80"), L"\xFFFD\xFFFD\xFFFD"); // an encoded surrogate
    EXPECT_EQ(wideFromUtf8("\xE2\x82"), L"\xFFFD\xFFFD");           // cut short
}

} // namespace
} // namespace zentyr::test
