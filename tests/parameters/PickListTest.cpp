/*
 * Tests the order of a pick list's entries and its text file, in which tab-separated lines hold
 * either an entry or an option marked with "%%%%". Lists are filled by entry or from a file and
 * then compared as one string made by shown.
 */
#include "parameters/CPickList.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {
namespace {

using enum PickListOrder;

// Joins the display texts with a semicolon after each, so one comparison checks order, number and
// text.
std::wstring shown(const CPickList& list)
{
    std::wstring text;
    for (const CPromptValueData& entry : list.entries())
        text += entry.getDisplayText() + L';';
    return text;
}

TEST(PickList, KeepsEachOrder)
{
    struct Case
    {
        ValueType type;
        PickListOrder order;
        std::vector<std::wstring> texts;
        std::wstring expected;
    };
    // An exact duplicate is dropped, while "B" and "b" both stay, as do "9" and "9.0", which are
    // equal as numbers but differ as texts. Sorted as text, "10" falls behind "2"; sorted as a
    // number, it leads.
    const Case cases[] = {
        {ValueType::string, none, {L"b", L"a", L"B", L"b"}, L"a;B;b;"},
        {ValueType::string, alphabeticalAscending, {L"b", L"c", L"a"}, L"a;b;c;"},
        {ValueType::number, alphabeticalDescending, {L"10", L"9", L"2"}, L"9;2;10;"},
        {ValueType::number, numericalAscending, {L"10", L"9", L"9.0", L"2"}, L"2;9;9.0;10;"},
        {ValueType::number, numericalDescending, {L"9", L"10", L"2"}, L"10;9;2;"},
        {ValueType::date, dateTimeAscending, {L"1/2/2001", L"12/1/2000"}, L"12/1/2000;1/2/2001;"},
        {ValueType::date, dateTimeDescending, {L"12/1/2000", L"1/2/2001"}, L"1/2/2001;12/1/2000;"},
    };
    for (const Case& each : cases) {
        CPickList list({.valueType = each.type, .sortOrder = each.order}, true);
        for (const std::wstring& text : each.texts)
            list.addEntry(CPromptValueData::fromText(each.type, text));
        EXPECT_EQ(shown(list), each.expected);
    }
}

class PickListFile : public testing::Test
{
protected:
    CPickList loaded(ValueType type, std::string_view contents)
    {
        // Written byte for byte, so a test decides on the line ends and the encoding itself.
        writeFileBytes(path, std::vector<std::uint8_t>(contents.begin(), contents.end()));
        CPickList list({.valueType = type}, false);
        EXPECT_TRUE(list.loadFromFile(path));
        return list;
    }

    TempFolder folder;
    std::wstring path = folder.file(L"list.txt");
};

TEST_F(PickListFile, ReadsOptionsForTheEntriesAfterThem)
{
    const CPickList list = loaded(ValueType::string, "%%%%sort:x\tAD\r\n%%%%Other\t1\nCA\tskipped\tCalifornia\n\n"
                                                     "WA\r\nCA\tAgain\n%%%%ShowDescOnly\t1\n");
    // The second "CA" replaces the first one's description, and descending order puts "WA" ahead.
    // The unknown option is skipped, and ShowDescOnly comes after the last entry, so it has no
    // effect.
    EXPECT_EQ(shown(list), L"WA;CA - Again;");
    EXPECT_EQ(list.getSortOrder(), alphabeticalDescending);
    EXPECT_FALSE(list.getShowDescriptionOnly());

    // Lines that do not convert to the type are left out, be it a heading or a number with letters
    // behind it.
    EXPECT_EQ(shown(loaded(ValueType::number, "Price\n1.125\n12abc\n")), L"1.125;");
    EXPECT_EQ(shown(loaded(ValueType::boolean, "maybe\nfalse\n")), L"False;");
    EXPECT_EQ(shown(loaded(ValueType::date, "soon\n3/1/1999\n")), L"3/1/1999;");
    // The length of 8 is given because the text contains zero bytes, at which a plain literal
    // would end. The first two bytes mark big-endian UTF-16.
    EXPECT_EQ(shown(loaded(ValueType::string, std::string_view("\xFE\xFF\0A\0\n\0B", 8))), L"A;B;");
}

TEST_F(PickListFile, IsWrittenInUtf16AndReadBack)
{
    CPickList list({.showsDescriptionOnly = true, .sortOrder = alphabeticalAscending}, false);
    list.addValue(L"\u00C5", L"\u014Dland");
    ASSERT_TRUE(list.saveToFile(path));

    const std::wstring_view expected = L"\uFEFF%%%%Sort\taa\r\n%%%%ShowDescOnly\t1\r\n\u00C5\t\u014Dland\r\n";
    const std::vector<std::uint8_t> written = readFileBytes(path);
    // Compares raw bytes, which works because wchar_t has 16 bits on Windows: the literal lies in
    // memory just as the file should. The options must stand in front of the entries, or reading
    // would not apply them.
    EXPECT_EQ(toHex(std::as_bytes(std::span(written))), toHex(std::as_bytes(std::span(expected))));

    CPickList copy({}, false);
    ASSERT_TRUE(copy.loadFromFile(path));
    EXPECT_EQ(shown(copy), shown(list));
    EXPECT_TRUE(copy.getShowDescriptionOnly());
}

TEST_F(PickListFile, AMissingFileFails)
{
    const ScriptedUser user;
    // The folder is there but no test has written the list, so the path names a file that does not
    // exist.
    EXPECT_FALSE(CPickList().loadFromFile(path));
    EXPECT_TRUE(CPickList().loadFromFile(L""));
}

} // namespace
} // namespace zentyr::test
