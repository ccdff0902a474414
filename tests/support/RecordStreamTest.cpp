/*
 * Checks the framing of tagged records: header, length, masks, the encoding of values, and the
 * compressed and enciphered body behind a stream header. Most tests write records through
 * `storedRecords`, compare the bytes with a hex text, and read them back through `loadRecords`;
 * others read bytes given by hand. Numbers are stored with the high byte first. The last tests use
 * a fixture whose writer and reader each have their own settings, so a test can make the two
 * differ.
 */
#include "support/drawing/Geometry.h"
#include "support/files/CSMemFile.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <cstdio>

namespace zentyr::test {
namespace {

// With a tag below 0x400 and the version that needs no mention, the header is three bytes: two for
// flags and tag, one for the length. A body can then have at most 255 bytes.
constexpr RecordType outer{.tag = 0x21, .version = 0x0700, .width = LengthWidth::byte};
constexpr RecordType inner{.tag = 0x30, .version = 0x0700, .width = LengthWidth::word};
constexpr RecordOptions prefixed{.prefixedStrings = true};

enum class Colour { red, green, blue };

/// Expects the items to be stored as these bytes, and the bytes to read back as items that are stored the same.
template <class... Items>
void expectBody(RecordOptions options, std::string_view body, Items&&... items)
{
    // The items are used by reference and more than once: written, read into, and written again.
    // Where the stored form loses something, as a negative number in compact form does, the item
    // changes here and only its second stored form has to agree.
    const auto write = [&](CSRecordStream& stream) { return stream.writeRecord(outer, items...); };
    const auto bytes = storedRecords(write, options);
    EXPECT_TRUE(hasBytes(std::span(bytes).subspan(3), body));
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
        // The last item reads nothing. It fails the record if bytes are left, which closing the
        // record would otherwise skip without a word.
        return stream.readRecord(outer, items...,
                                 [&] { return stream.moreInRecord() ? Status::notSupported : Status::ok; });
    }));
    EXPECT_EQ(storedRecords(write, options), bytes);
}

template <class... Items>
Status readOuter(std::string_view hex, Items&&... items)
{
    return loadRecords(fromHex(hex), [&](CSRecordStream& stream) { return stream.readRecord(outer, items...); });
}

TEST(RecordStream, FramesRecords)
{
    // The top two bits of the first word give the width of the length: 00 none, 40 byte, 80 word,
    // C0 four bytes. Then 20 says that a version follows, 10 that strings are prefixed, 08 that
    // the body is masked, and 04 that the tag follows in a word of its own. Ten bits are left for
    // the tag, so 0x03FF still fits and 0x0400 does not: FC00 0400.
    const struct
    {
        RecordType type;
        RecordOptions options;
        const char* bytes;
    } cases[] = {
        {{5, 0x0700, LengthWidth::none}, {}, "0005"},
        {{5, 0x0700, LengthWidth::none}, {.masked = true}, "0805"},
        {{0x03FF, 0x0701, LengthWidth::word}, {}, "A3FF 0701 0000"},
        {{0x0400, 3, LengthWidth::dword}, {.prefixedStrings = true, .masked = true}, "FC00 0400 0003 00000000"},
        {{41, 0x0700, LengthWidth::byte}, contentsRecordOptions, "F829 0700 00000000"},
    };
    for (const auto& [type, options, expected] : cases) {
        const auto bytes = storedRecords([&](CSRecordStream& stream) { return stream.writeRecord(type); }, options);
        EXPECT_TRUE(hasBytes(bytes, expected));
        // The reader is given no options and has to take them from the header.
        EXPECT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return stream.readRecord(type); })) << expected;
    }
}

TEST(RecordStream, MasksWithTheTagsOfAllEnclosingRecords)
{
    // The outer header stays plain. The inner one, 8830 0001, lies in the outer body and is masked
    // with 21, giving A911 2120. The inner body is masked with both tags, 21 ^ 30 = 11, and the
    // byte after it with 21 alone again.
    const auto bytes = storedRecords(
        [](CSRecordStream& stream) {
            return stream.writeRecord(outer, [&] { return stream.writeRecord(inner, asByte(0)); }, asByte(0));
        },
        {.masked = true});
    EXPECT_TRUE(hasBytes(bytes, "4821 06  A911 2120 11  21"));

    // Both start at 1, so a zero afterwards proves that they were read.
    std::uint8_t nested = 1;
    std::uint8_t after = 1;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
        return stream.readRecord(outer, [&] { return stream.readRecord(inner, nested); }, after);
    }));
    EXPECT_EQ(nested | after, 0);
}

TEST(RecordStream, EncodesValues)
{
    std::int16_t word = -2;
    std::uint32_t number = 0x01020304;
    double real = 1.5;
    bool flag = true;
    Colour colour = Colour::blue;
    TwipsSize size{1, 2};
    expectBody({}, "FFFE 01020304 3FF8000000000000 0001 02 0000000100000002 0007", word, number, real, asWord(flag),
               asByte(colour), size, unused<std::uint16_t>(7));

    // The compact form takes one byte up to 127 and two with the top bit set up to 32767, so 200
    // is 80C8. What it cannot hold, here -2 and 40000, is stored as 0. The long form takes two
    // bytes up to 32767 and four with the top bit set above that: 40000 is 80009C40, and -1
    // becomes 0.
    int values[] = {127, 200, 32767, 40000};
    TwipsRect rect{-1, 32767, 40000, 0x7FFFFFFF};
    expectBody({}, "00 7F 80C8 FFFF 00  0000 7FFF 80009C40 FFFFFFFF", asCompact(word), asCompact(values[0]),
               asCompact(values[1]), asCompact(values[2]), asCompact(values[3]), asCompactLong(rect));

    // The pair of surrogates becomes one sequence of four bytes. The lone one gets three bytes of
    // its own, ED A0 80, and so survives the round trip.
    std::wstring text = L"\u00E9\U0001F600\xD800";
    std::wstring empty;
    std::optional<std::wstring> missing;
    expectBody({}, "C3A9 F09F9880 EDA080 00  00", text, empty);
    // The prefix counts the end as well, so an empty text has the length 1. Length 0 with no bytes
    // behind it stands for a missing one.
    expectBody(prefixed, "00000001 00  00000000", empty, missing);
    // Texts made one after another in the stream's buffer: each has its own bytes and its own end, whatever came
    // before.
    std::wstring longer = L"abcdefghij", shorter = L"ab", accented = L"\u00E9x", cut{L"ok\0hidden", 9};
    // A text is stored up to its first zero character: `cut` has nine characters, but only 'ok'
    // and an end are written.
    expectBody(prefixed, "0000000B 'abcdefghij' 00  00000003 'ab' 00  00000004 C3A978 00  00000003 'ok' 00", longer,
               shorter, accented, cut);

    // The type given to `listOf` is that of the count: 02 in compact form, 0001 as a word. The
    // optional function chooses how each element is stored.
    std::vector<std::wstring> names{L"a", L"b"};
    std::vector<Colour> colours{Colour::green};
    expectBody({}, "02 'a' 00 'b' 00  0001 01", listOf<Compact16>(names),
               listOf<std::uint16_t>(colours, [](auto& each) { return asCompact(each); }));
}

TEST(RecordStream, WritesEmptyStringsInABlockAsOneByOne)
{
    // More than one block of zeros, with and without counts and masks.
    for (const RecordOptions options : {RecordOptions{}, prefixed, RecordOptions{.masked = true}}) {
        const auto block = storedRecords(
            [](CSRecordStream& stream) {
                return stream.writeRecord(outer, [&] { return stream.writeEmptyStrings(17); });
            },
            options);
        const auto single = storedRecords(
            [](CSRecordStream& stream) {
                return stream.writeRecord(outer, [&] {
                    for (int each = 0; each < 17; ++each)
                        RETURN_IF_ERROR(stream.writeString(std::wstring_view()));
                    return Status::ok;
                });
            },
            options);
        EXPECT_EQ(block, single);
        // An empty string takes one byte, its end, or five with a prefix: 3 + 17 = 20 bytes in
        // all, or 3 + 85 = 88.
        EXPECT_EQ(block.size(), 3 + 17 * (options.prefixedStrings ? 5 : 1));
    }
}

TEST(RecordStream, SkipsWhatItDoesNotKnowAndDefaultsWhatIsAbsent)
{
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    std::uint8_t third = 9;
    // Tag 0x77 is stepped over by its length. The record after it has two bytes, so `third` finds
    // nothing and keeps its 9.
    ASSERT_OK(readOuter("4877 02 FFFF  4021 02 01 02", first, ifMore(second, third)));
    EXPECT_EQ((std::array{first, second, third}), (std::array<std::uint8_t, 3>{1, 2, 9}));

    CSMemFile file(fromHex("6021 0701 01 FF  4021 03 010203  0065"));
    CSRecordStream stream(file, defaultRecordVersion);
    // A record of the wrong version is open all the same: its version can be asked for, and it has
    // to be closed before the next one can be read.
    EXPECT_EQ(stream.openRecord(outer), StreamError::badVersion);
    EXPECT_EQ(stream.currentRecord().version, 0x0701);
    ASSERT_OK(stream.closeRecord());
    // One of three bytes is read; the other two are skipped when the record closes.
    ASSERT_OK(stream.readRecord(outer, first));
    // The search does not step over tag 101 (0x65) and leaves it unread, so the peek below still
    // finds it.
    EXPECT_EQ(stream.openRecord(outer), StreamError::recordNotFound);
    bool atStopTag = false;
    ASSERT_OK(stream.peekRecordTag(101, atStopTag));
    EXPECT_TRUE(atStopTag);
}

TEST(RecordStream, RefusesWhatCannotBeStoredOrCannotBeRight)
{
    CSMemFile file;
    CSRecordStream stream(file, defaultRecordVersion);
    // One more than a length or a count of one byte can express.
    std::vector<std::uint8_t> list(256);
    EXPECT_EQ(stream.writeRecord(outer, std::as_bytes(std::span(list))), Status::notSupported);
    EXPECT_EQ(stream.writeRecord({.width = LengthWidth::none}, asByte(1)), Status::notSupported);
    EXPECT_EQ(stream.write(listOf<std::uint8_t>(list)), Status::notSupported);

    std::uint32_t number = 0;
    std::wstring text;
    Colour colour{};
    // The record ends after two of the four bytes that the number needs. In the next case the
    // number is whole, but the record claims eight bytes and the file has four.
    EXPECT_EQ(readOuter("C021 00000002 0102 0304", number), StreamError::readPastRecord);
    EXPECT_EQ(readOuter("C021 00000008 01020304", number), FileError::endOfFile);
    EXPECT_EQ(readOuter("D021 00000005 FFFFFFF0 41", text), StreamError::readPastRecord);
    // The counts exceed what four bytes can hold, the second also being -1 when taken as signed.
    // Both are refused as bad data.
    EXPECT_EQ(readOuter("4021 04 7FFFFFFF", listOf<std::int32_t>(list)), StreamError::invalidData);
    EXPECT_EQ(readOuter("4021 04 FFFFFFFF", listOf<std::int32_t>(list)), StreamError::invalidData);
    EXPECT_EQ(readOuter("4021 01 03", asByte(colour).within(Colour::red, Colour::blue)), StreamError::invalidData);
}

// The length byte 2C says 44, but a length of 300 cut to one byte looks the same. The reader takes
// 300 only if that many bytes remain in the file and in the enclosing record. The enclosing 12F is
// 303, exactly the header and 300 bytes; 12E is one too few.
TEST(RecordStream, BelievesAWrappedLengthOnlyWhereTheLongerRecordFits)
{
    const auto readBody = [](const std::string& prefix, std::size_t bytesAfter) {
        auto bytes = fromHex(prefix + "4021 2C");
        bytes.resize(bytes.size() + bytesAfter);
        return loadRecords(bytes, [&](CSRecordStream& stream) {
            if (!prefix.empty())
                RETURN_IF_ERROR(stream.openRecord(inner));
            // One byte more than the stored length allows, so the read can succeed only with the
            // longer one.
            std::byte body[45];
            RETURN_IF_ERROR(stream.readRecord(outer, std::span(body)));
            EXPECT_EQ(stream.tell(), fromHex(prefix).size() + 303);
            return Status::ok;
        });
    };
    EXPECT_OK(readBody("", 300));
    EXPECT_OK(readBody("C030 0000012F", 400));
    EXPECT_EQ(readBody("", 299), StreamError::readPastRecord);
    EXPECT_EQ(readBody("C030 0000012E", 400), StreamError::readPastRecord);
}

// A record whose writer learns its size only at its end keeps its narrow length field while the body fits it, and takes
// one of four bytes when it does not, inside a record and under masks alike.
TEST(RecordStream, AGrowingRecordWidensItsLengthFieldOnlyWhenItsBodyNeedsIt)
{
    constexpr RecordType around{.tag = 0x21, .version = 0x0700, .width = LengthWidth::dword};
    for (const bool masked : {false, true}) {
        for (const std::size_t size : {std::size_t{3}, std::size_t{65'535}, std::size_t{65'536}, std::size_t{70'000}}) {
            std::vector<std::uint8_t> body(size);
            for (std::size_t at = 0; at < size; ++at)
                body[at] = static_cast<std::uint8_t>(at * 7);
            const auto bytes = storedRecords(
                [&](CSRecordStream& stream) {
                    // The order matters: the inner record is closed by `endGrowingRecord` before
                    // the next byte is written, which thus belongs to the outer record. That byte
                    // shows that writing goes on at the right place after the length field has
                    // grown.
                    RETURN_IF_ERROR(stream.beginRecord(around));
                    RETURN_IF_ERROR(stream.beginRecord(inner));
                    RETURN_IF_ERROR(stream.write(std::as_bytes(std::span(body))));
                    RETURN_IF_ERROR(stream.endGrowingRecord());
                    RETURN_IF_ERROR(stream.write(asByte(0x5A)));
                    return stream.endRecord();
                },
                {.masked = masked});
            const bool wide = size > 0xFFFF;
            const std::size_t innerHeader = wide ? 6 : 4;
            // Six bytes of outer header, four or six of inner header, the body, and the byte after
            // it: 65,546 for a body of 65,535, but 65,549 for one of 65,536.
            ASSERT_EQ(bytes.size(), 6 + innerHeader + size + 1);
            if (!masked) {
                char expected[40];
                // The outer length counts the widened inner header too. A body of three bytes
                // gives C021 00000008 8030 0003.
                std::snprintf(expected, sizeof expected, "C021 %08zX %s %0*zX", innerHeader + size + 1,
                              wide ? "C030" : "8030", wide ? 8 : 4, size);
                EXPECT_TRUE(hasBytes(std::span(bytes).first(6 + innerHeader), expected)) << size;
            }
            std::vector<std::uint8_t> read(size);
            std::uint8_t after = 0;
            EXPECT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
                return stream.readRecord(
                    around, [&] { return stream.readRecord(inner, std::as_writable_bytes(std::span(read))); }, after);
            })) << size;
            EXPECT_EQ(read, body) << size;
            EXPECT_EQ(after, 0x5A) << size;
        }
    }
    // A record begun with no length field has no field to widen.
    CSMemFile file;
    CSRecordStream stream(file, defaultRecordVersion);
    ASSERT_OK(stream.beginRecord({.tag = 5, .width = LengthWidth::none}));
    ASSERT_OK(stream.write(asByte(1)));
    EXPECT_EQ(stream.endGrowingRecord(), Status::notSupported);
}

// Stores and loads a list of lines behind a stream header. The header has to be written before the
// record and `finishWrite` called after it. Writer and reader share nothing but the bytes.
class CompressedRecordStream : public testing::Test
{
protected:
    std::vector<std::byte> store(RecordOptions options)
    {
        const auto write = [&](CSRecordStream& stream) {
            RETURN_IF_ERROR(stream.writeHeader());
            RETURN_IF_ERROR(stream.writeRecord({outer.tag, outer.version}, listOf<std::uint32_t>(m_lines)));
            return stream.finishWrite();
        };
        return storedRecords(write, options, &m_writer);
    }

    Status load(std::span<const std::byte> bytes)
    {
        const auto read = [&](CSRecordStream& stream) {
            bool hasHeader = false;
            RETURN_IF_ERROR(stream.isHeaderNext(hasHeader));
            // The header is optional, so a stream without one goes straight to its record.
            if (hasHeader)
                RETURN_IF_ERROR(stream.readHeader());
            return stream.readRecord(outer, listOf<std::uint32_t>(m_loaded));
        };
        return loadRecords(bytes, read, &m_reader);
    }

    MemoryStreamDocument m_writer;
    MemoryStreamDocument m_reader;
    std::vector<std::wstring> m_lines{L"first", L"second"};
    std::vector<std::wstring> m_loaded;
};

TEST_F(CompressedRecordStream, RoundTripsALongBodyUnderAFreshVector)
{
    for (int i = 0; i < 20000; ++i)
        m_lines.push_back(std::to_wstring(i));
    m_writer.settings.headerWordB = 2;
    const auto bytes = store(contentsRecordOptions);
    // Behind the header's tag, version and length, the words are masked with FF: they read 0001
    // for an enciphered body, 0100, and the 2 set above. The length 0x18 leaves 16 bytes for the
    // vector after four words.
    EXPECT_TRUE(hasBytes(std::span(bytes).first(16), "FC00 FFFF 0700 00000018 FFFE FEFF FFFD"));
    // The same lines under the same settings give other bytes, since each store draws a new
    // vector.
    EXPECT_FALSE(store(contentsRecordOptions) == bytes);

    ASSERT_OK(load(bytes));
    EXPECT_TRUE(m_loaded == m_lines);
    EXPECT_TRUE(m_reader.settings.encryptionOn);
    EXPECT_EQ(m_reader.settings.headerWordB, 2);

    // One changed bit in the key has to end in an error, not in wrong lines.
    m_reader.settings.key[0] ^= 1;
    EXPECT_EQ(load(bytes), StreamError::invalidData);
}

TEST_F(CompressedRecordStream, ReadsBackABodyThatWasNotEnciphered)
{
    m_writer.settings.encryptOnSave = false;
    // Both flags start out opposite to what is expected below, so the load itself has to change
    // them.
    m_reader.settings.encryptionOn = true;
    m_reader.settings.batchesEnciphered = false;
    const auto bytes = store({});
    // The first word says that the body is plain, and no vector follows it.
    EXPECT_TRUE(hasBytes(std::span(bytes).first(15), "4400 FFFF 08 0000 0100 0001 0001  785E"));
    // So the contents write it, each word masked with the low byte of the tag.
    const auto contents = store(contentsRecordOptions);
    EXPECT_TRUE(hasBytes(std::span(contents).first(18), "FC00 FFFF 0700 00000008 FFFF FEFF FFFE FFFE"));
    ASSERT_OK(load(bytes));
    EXPECT_EQ(m_loaded, m_lines);
    EXPECT_FALSE(m_reader.settings.encryptionOn);
    // The batches of saved data beside a header are enciphered whatever its first word says.
    EXPECT_TRUE(m_reader.settings.batchesEnciphered);
}

TEST_F(CompressedRecordStream, FailsWhenTruncatedAndNeverMisreadsWhenGarbled)
{
    const auto bytes = store(contentsRecordOptions);
    expectTruncationsFail(bytes, [&](auto beginning) { return load(beginning); });
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto garbled = bytes;
        garbled[i] ^= std::byte{0x55};
        // Lines left from an earlier round would make a load that read nothing look right.
        m_loaded.clear();
        // Some bytes have no bearing on the lines, so a load may succeed, but then only with the
        // right ones.
        EXPECT_TRUE(failed(load(garbled)) || m_loaded == m_lines) << i;
    }
}

} // namespace
} // namespace zentyr::test
