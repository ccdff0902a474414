/*
 * Tests the list helpers, the archiving of lists and the ordered map. ListedNumber supplies
 * objects that can be compared by value and stored as one 32-bit number, so that a test can tell
 * equal objects from identical ones and can cut a stored list at a known place.
 */
#include "support/collections/Collections.h"

#include "support/collections/ArchivedLists.h"
#include "support/collections/CSOrderedMap.h"
#include "support/files/CSMemFile.h"
#include "tests/harness/StatusChecks.h"

namespace zentyr {
namespace {

class ListedNumber : public CSObject
{
    DECLARE_PERSISTENT_CLASS(ListedNumber, CSObject)

public:
    explicit ListedNumber(std::int32_t value = 0) : value(value) {}

    // The other object must be a ListedNumber, as the result of the cast is used without a test.
    bool isEqual(const CSObject& other) const override { return objectCast<ListedNumber>(&other)->value == value; }
    Status serialize(CSArchive& archive) override { return archive.transfer(value); }

    std::int32_t value;
};

using Numbers = std::vector<std::unique_ptr<ListedNumber>>;

Numbers makeNumbers(std::initializer_list<int> values)
{
    Numbers numbers;
    for (int value : values)
        numbers.push_back(std::make_unique<ListedNumber>(value));
    return numbers;
}

TEST(Collections, InsertAndFind)
{
    std::vector<std::wstring> texts;
    // An index past the end appends, as does -1, and 0 inserts in front, so the list becomes a, b,
    // C.
    insertAt(texts, 3, L"b");
    insertAt(texts, -1, L"C");
    insertAt(texts, 0, L"a");
    EXPECT_EQ(findIndex(texts, L"b"), 1);
    EXPECT_EQ(findIndex(texts, L"c", Case::ignore), 2);
    EXPECT_EQ(findIndex(texts, L"c", Case::match), notInList);

    Numbers numbers = makeNumbers({1, 2, 2});
    const ListedNumber stranger(2);
    // findEqual compares values and gives the first 2, at index 1. takeObject compares addresses,
    // so the stranger, though equal, takes nothing.
    ListedNumber* equal = findEqual(numbers, stranger);
    EXPECT_EQ(indexOfObject(numbers, equal), 1);
    EXPECT_EQ(takeObject(numbers, &stranger), nullptr);
    // The returned owner dies with this statement, so the pointer must not be used after it.
    EXPECT_EQ(takeObject(numbers, equal)->value, 2);
    EXPECT_EQ(numbers.size(), 2u);
}

TEST(Collections, StringsAreArchivedAfterTheirCount)
{
    std::vector<std::wstring> texts{L"A"};
    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store);
    ASSERT_OK(serializeStrings(archive, texts));
    ASSERT_OK(archive.close());

    // The count of 1 in four bytes, then the wide mark, the length 1 and the letter in two bytes.
    constexpr std::uint8_t expected[] = {1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 1, 'A', 0};
    EXPECT_TRUE(std::ranges::equal(file.bytes(), std::as_bytes(std::span(expected))));
}

TEST(Collections, AFailedLoadKeepsTheObjectsBeforeTheFailure)
{
    Numbers stored = makeNumbers({7, 8, 9});
    CSMemFile file;
    CSArchive storing(file, ArchiveMode::store);
    ASSERT_OK(serializeObjects(storing, stored));
    ASSERT_OK(storing.close());

    // Losing one byte cuts into the value of the 9. The load fails there, keeps 7 and 8, and does
    // not add the unfinished third object.
    CSMemFile truncated(file.bytes().first(file.bytes().size() - 1));
    CSArchive loading(truncated, ArchiveMode::load);
    Numbers loaded;
    EXPECT_EQ(serializeObjects(loading, loaded), ArchiveError::endOfFile);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]->value, 8);
}

TEST(Collections, AnOrderedMapMovesAKeyWithItsValue)
{
    CSOrderedMap<char> map;
    const auto set = [&](const wchar_t* key, char value) { map.setAtOrdered(key, std::make_unique<char>(value)); };
    const auto listed = [&] {
        std::string text;
        for (const char* value : map.values())
            text += *value;
        return text;
    };
    set(L"one", 'b');
    set(L"two", 'a');
    set(L"three", 'c');
    // The order follows the values and not the keys or the order of setting. Setting "two" again
    // to d moves it from first to last, so removing c leaves b and d.
    EXPECT_EQ(listed(), "abc");
    set(L"two", 'd');
    EXPECT_EQ(*map.removeKey(L"three"), 'c');
    EXPECT_EQ(listed(), "bd");
    EXPECT_EQ(map.find(L"three"), nullptr);
}

} // namespace
} // namespace zentyr
