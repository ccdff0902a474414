/*
 * Checks how a property set is written to a stream and read back, with memory streams in place of
 * files. `stored` turns a set into bytes and `loaded` turns bytes into a new set, so a test can
 * compare bytes, values or both. Tests of damage take the bytes of a sound set, cut or overwrite
 * them, and read the result.
 */
#include "support/propertysets/CSPropertySet.h"

#include "framework/ComPtr.h"
#include "tests/harness/GuardPages.h"

#include <gmock/gmock.h>

namespace zentyr {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAre;
using testing::Pair;

// Stored little-endian, the fields come out as the bytes 1 to 16 in order, so a swapped field
// shows.
constexpr GUID firstFormat{0x04030201, 0x0605, 0x0807, {9, 10, 11, 12, 13, 14, 15, 16}};
constexpr GUID secondFormat{2, 0, 0, {}};

// Where things lie in a set of one section.
constexpr std::size_t sectionStart = 48;
// The section opens with its size and count, 8 bytes, then two entries of an id and an offset, 8
// bytes each. The second entry is the dictionary of names, stored even when no name was given.
constexpr std::size_t firstOfTwoValues = sectionStart + 24;

ComPtr<IStream> streamOf(const Bytes& bytes)
{
    ComPtr<IStream> stream;
    EXPECT_HRESULT_SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()));
    if (!bytes.empty())
        stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    // Writing leaves the position at the end, where a reader would find nothing.
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    return stream;
}

Bytes contentsOf(IStream& stream)
{
    ULARGE_INTEGER size{};
    stream.Seek({}, STREAM_SEEK_END, &size);
    stream.Seek({}, STREAM_SEEK_SET, nullptr);
    Bytes bytes(size.LowPart);
    if (!bytes.empty())
        stream.Read(bytes.data(), size.LowPart, nullptr);
    return bytes;
}

Bytes stored(CSPropertySet& set)
{
    const ComPtr<IStream> stream = streamOf({});
    EXPECT_TRUE(set.writeToStream(*stream));
    return contentsOf(*stream);
}

CSPropertySet loaded(const Bytes& bytes)
{
    CSPropertySet set;
    EXPECT_TRUE(set.readFromStream(*streamOf(bytes)));
    return set;
}

Bytes copyOf(CSProperty::Bytes bytes)
{
    return {bytes.begin(), bytes.end()};
}

void put32(Bytes& bytes, std::size_t position, std::uint32_t value)
{
    // `at` checks only the first of the four bytes, so a caller must leave room for the other
    // three.
    std::memcpy(&bytes.at(position), &value, sizeof value);
}

// The section takes 45 bytes: 24 for its table, 8 for the type and the padded value, 13 for the
// dictionary. 1252 is 0x04E4, hence E4 04.
TEST(PropertySet, StoredFormMatchesBytesWrittenByHand)
{
    CSPropertySet set;
    set.setOsVersion(0x00020105);
    set.getSection(firstFormat).set(1, std::int16_t{1252});
    // clang-format off
    const Bytes expected{
        0xFE, 0xFF, 0, 0,  5, 1, 2, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  1, 0, 0, 0,
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,  48, 0, 0, 0,
        45, 0, 0, 0,  2, 0, 0, 0,  1, 0, 0, 0,  24, 0, 0, 0,  0, 0, 0, 0,  32, 0, 0, 0,
        2, 0, 0, 0,  0xE4, 0x04, 0, 0,
        1, 0, 0, 0,  0, 0, 0, 0,  1, 0, 0, 0,  0};
    // clang-format on
    EXPECT_EQ(stored(set), expected);

    CSPropertySet again = loaded(expected);
    ASSERT_EQ(again.getSection(firstFormat).properties().size(), 1u);
    EXPECT_EQ(again.getSection(firstFormat).find(1)->asInt16(), 1252);
    EXPECT_EQ(stored(again), expected);
}

TEST(PropertySet, EachLayoutIsStoredPaddedAndReadBack)
{
    // `held` is the form in memory, `stored` the form after the type, padded to four bytes. A BSTR
    // is held in 16-bit characters but stored here in single bytes: 20AC and its end become 80 00,
    // then two bytes of padding. Strings in a vector follow one another unpadded, and only the
    // whole is padded: 4 + 6 + 5 bytes, then one.
    const struct
    {
        CSProperty::Type type;
        Bytes held;
        Bytes stored;
    } cases[] = {
        {VT_EMPTY, {}, {}},
        {VT_LPSTR, {5, 0, 0, 0, 'a', 'b', 'c', 'd', 0}, {5, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0}},
        {VT_LPWSTR, {2, 0, 0, 0, 'a', 0, 0, 0}, {2, 0, 0, 0, 'a', 0, 0, 0}},
        {VT_BSTR, {2, 0, 0, 0, 0xAC, 0x20, 0, 0}, {2, 0, 0, 0, 0x80, 0, 0, 0}},
        {VT_CF, {1, 0, 0, 0, 7}, {1, 0, 0, 0, 7, 0, 0, 0}},
        {VT_VECTOR | VT_I2, {3, 0, 0, 0, 1, 0, 2, 0, 3, 0}, {3, 0, 0, 0, 1, 0, 2, 0, 3, 0, 0, 0}},
        {VT_VECTOR | VT_BSTR,
         {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 0, 0, 1, 0, 0, 0, 0, 0},
         {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 1, 0, 0, 0, 0, 0}},
    };
    // The count, the id 0, a length of 1 and the end of an empty name: 4 + 4 + 4 + 1.
    constexpr std::size_t dictionarySize = 13;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.type);
        CSPropertySet set;
        ASSERT_TRUE(set.getSection(firstFormat).set(2, each.type, each.held));
        const Bytes bytes = stored(set);
        EXPECT_EQ(Bytes(bytes.begin() + firstOfTwoValues + 4, bytes.end() - dictionarySize), each.stored);
        EXPECT_EQ(copyOf(loaded(bytes).getSection(firstFormat).find(2)->heldForm()), each.held);
    }
}

TEST(PropertySet, SectionsTextsAndNamesSurviveStoring)
{
    const std::wstring longText(3000, L'x');
    CSPropertySet set;
    set.getSection(firstFormat).set(2, longText, VT_BSTR);
    CSPropertySection& second = set.getSection(secondFormat);
    second.set(2, L"replaced");
    second.set(2, L"Ünïcode \x4E2D");
    second.set(3, "narrow");
    second.findOrAdd(4).setBytes(VT_BLOB, Bytes{1, 2, 3});
    EXPECT_TRUE(second.setPropertyName(2, L"Title"));
    // Names are compared without regard to case, so property 2 already has this one.
    EXPECT_FALSE(second.setPropertyName(3, L"TITLE"));
    EXPECT_TRUE(second.setPropertyName(4, longText));

    CSPropertySet again = loaded(stored(set));
    EXPECT_EQ(again.getSection(firstFormat).find(2)->wideText(), longText);
    const CSPropertySection& read = again.getSection(secondFormat);
    EXPECT_EQ(read.find(2)->wideText(), L"Ünïcode \x4E2D");
    EXPECT_EQ(read.find(3)->narrowText(), "narrow");
    EXPECT_EQ(read.find(3)->wideText(), std::nullopt);
    EXPECT_EQ(copyOf(read.getValue(4)), (Bytes{1, 2, 3}));
    EXPECT_THAT(read.propertyNames(), ElementsAre(Pair(L"title", 2), Pair(longText.substr(0, 254), 4)));
}

TEST(PropertySet, ValuesThatCannotBeStoredFailBeforeAnythingIsWritten)
{
    CSProperty property(2);
    EXPECT_FALSE(property.setValue(VT_I4, Bytes{1, 2}));
    EXPECT_FALSE(property.setValue(VT_LPSTR, Bytes{9, 0, 0, 0, 'a'}));
    // The size is right for this type; the type itself is refused.
    EXPECT_FALSE(property.setValue(VT_UI4, Bytes{1, 2, 3, 4}));
    EXPECT_TRUE(property.getValue().empty());

    for (const CSProperty::Type type : {VT_UI4, VT_VERSIONED_STREAM}) {
        CSPropertySet set;
        set.getSection(firstFormat).set(2, L"text", type);
        const ComPtr<IStream> stream = streamOf({});
        EXPECT_FALSE(set.writeToStream(*stream));
        EXPECT_TRUE(contentsOf(*stream).empty());
    }
}

TEST(PropertySet, DamagedStreamsAreReadAsFarAsTheyGo)
{
    CSPropertySet set;
    set.getSection(firstFormat).set(2, L"abc");
    const Bytes sound = stored(set);

    const test::GuardPages guardPages;
    for (std::size_t size = 0; size < sound.size(); ++size)
        EXPECT_EQ(set.readFromStream(*streamOf({sound.begin(), sound.begin() + size})), size >= sectionStart) << size;

    // Some overwritten fields leave a readable set and others do not, so the result is not
    // checked: the read only has to return.
    for (std::size_t position = 0; position + 4 <= sound.size(); position += 4) {
        Bytes garbled = sound;
        put32(garbled, position, 0xFFFFFFFF);
        set.readFromStream(*streamOf(garbled));
    }

    // Doubling this count of characters overflows 32 bits.
    Bytes garbled = sound;
    // The count follows the four bytes of the type. Twice 0x80000002 is 0x100000004, which 32 bits
    // cut to 4, a size that would seem to fit.
    put32(garbled, firstOfTwoValues + 4, 0x80000002);
    EXPECT_FALSE(loaded(garbled).getSection(firstFormat).find(2)->hasValue());
}

TEST(PropertySet, OffsetsThatShareOneValueCannotMultiplyIt)
{
    constexpr std::uint32_t count = 200;
    CSPropertySet set;
    CSPropertySection& section = set.getSection(firstFormat);
    section.findOrAdd(1).setBytes(VT_BLOB, Bytes(100'000));
    for (std::uint32_t id = 2; id <= count; ++id)
        section.set(id, 0);
    Bytes bytes = stored(set);
    // Entry i has its offset 12 + 8 * i bytes into the section. Each is pointed at the first
    // value, the blob, which starts behind the table at 8 + 8 * 201 = 1616. The last entry, the
    // dictionary, keeps its own offset. Believed in full, the 200 entries would copy 100,000 bytes
    // each, 20 MB from a stream of about 0.1 MB.
    for (std::uint32_t i = 0; i < count; ++i)
        put32(bytes, sectionStart + 12 + 8 * i, 8 + 8 * (count + 1));

    CSPropertySet again = loaded(bytes);
    EXPECT_THAT(std::ranges::count_if(again.getSection(firstFormat).properties(), &CSProperty::hasValue),
                testing::AllOf(testing::Ge(1), testing::Le(5)));
}

} // namespace
} // namespace zentyr
