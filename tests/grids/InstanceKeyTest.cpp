// The key of an object's instance: its text form of group values, what makes two keys equal, and its key in the grid
// store; and the cell range of a whole grid.
#include "grids/DSGridCellRange.h"
#include "grids/DSObjectInstanceKey.h"
#include "tests/grids/CrossTabFixture.h"

namespace zentyr::test {
namespace {

TEST(InstanceKeyTest, AGroupValueHasOneTextForEachType)
{
    const DayNumber day = dateToDayNumber(2005, 3, 1);
    const SecondOfDay time = 14 * 3600 + 5 * 60 + 59;
    // The bytes go to formatValueForKey as a bare pointer, so the order and types of these members
    // must match what it reads for a dateTime: the day first, then the second of the day.
    struct DateTime
    {
        DayNumber day;
        SecondOfDay time;
    } dateTime{day, time};
    const std::int8_t small = -3;
    const std::uint16_t word = 65535;
    const std::int32_t whole = -70000;
    const std::uint32_t count = 4000000000u;
    const double amount = 123450; // 1234.5, held in hundredths
    const std::uint16_t yes = 1;
    const wchar_t text[] = L"East";
    struct Case
    {
        ValueType type;
        const void* bytes;
        const wchar_t* expected;
    };
    // A null pointer gives NULL. Texts are coarser than their values in places: 14:05:59 is second
    // 50759, yet its text stops at the minute, so times within one minute share a text. A dateTime
    // is the date's text followed by the time's with nothing between, and a blob's bytes do not
    // show in its text.
    const Case cases[] = {
        {ValueType::string, nullptr, L"NULL"},
        {ValueType::int8, &small, L"-3"},
        {ValueType::uint16, &word, L"65535"},
        {ValueType::int32, &whole, L"-70000"},
        {ValueType::uint32, &count, L"4000000000"},
        {ValueType::currency, &amount, L"1234.50"},
        {ValueType::boolean, &yes, L"TRUE"},
        {ValueType::date, &day, L"y = 2005 m = 3 d = 1"},
        {ValueType::time, &time, L"h = 14 m = 5"},
        {ValueType::dateTime, &dateTime, L"y = 2005 m = 3 d = 1h = 14 m = 5"},
        {ValueType::string, text, L"East"},
        {ValueType::blob, text, L"unknown type"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(formatValueForKey(each.type, each.bytes), each.expected) << static_cast<int>(each.type);
}

TEST(InstanceKeyTest, KeysAreEqualByObjectDataSourceNumbersAndExactTexts)
{
    // No object lives at this address. It serves only as an identity to compare, so nothing called
    // on the key here may dereference it.
    auto* object = reinterpret_cast<RDReportObject*>(std::uintptr_t{0x1000});
    DSObjectInstanceKey key(object, nullptr);
    key.setGroupValueTexts({L"East", L"1999"});
    key.setGroupSortValues({3, 12});
    key.setGroupNames({L"Region"});
    // Texts come first, then numbers, each ended by a semicolon. The group name Region is left
    // out, as it is from equality below.
    EXPECT_EQ(key.getSpillKey(), L"East;1999;3;12;");

    DSObjectInstanceKey same = key;
    same.setGroupNames({});
    EXPECT_TRUE(key.equals(same));
    DSObjectInstanceKey otherCase = key;
    otherCase.setGroupValueTexts({L"east", L"1999"});
    EXPECT_FALSE(key.equals(otherCase));
    DSObjectInstanceKey otherNumber = key;
    // The lists must agree in length too: {3} is only the start of {3, 12}.
    otherNumber.setGroupSortValues({3});
    EXPECT_FALSE(key.equals(otherNumber));
    DSObjectInstanceKey otherObject = key;
    otherObject.setObject(nullptr);
    EXPECT_FALSE(key.equals(otherObject));

    DSObjectInstanceKey crossTab(object, nullptr);
    crossTab.setGroupSortValues({5});
    // With no texts, a lone semicolon still stands before the numbers.
    EXPECT_EQ(crossTab.getSpillKey(), L";5;");
}

using CellRangeTest = CrossTabFixture;

TEST_F(CellRangeTest, TheRangeOfAWholeGridEndsAtItsLastVisibleRowAndColumn)
{
    RefPtr<DSCrossTabGrid> grid = DSCrossTabGrid::create({}, crossTab.summaries);
    ASSERT_OK(grid->setHeadingCounts(4, 4));
    for (std::uint32_t i = 0; i < 4; ++i) {
        // Hiding row 1 of 4 leaves three visible rows, so the last is 2 when counted among the
        // visible, not heading index 3.
        ASSERT_OK(grid->setRowHeadingAt(0, {.isHidden = i == 1}, i));
        ASSERT_OK(grid->setColumnHeadingAt(0, {}, i));
    }
    const DSGridCellRange range(*grid);
    EXPECT_EQ(range.firstRow, 0u);
    EXPECT_EQ(range.lastRow, 2u);
    EXPECT_EQ(range.lastColumn, 3u);
    EXPECT_EQ(range.columnsPerRow, 4u);

    const RefPtr<DSCrossTabGrid> empty = DSCrossTabGrid::create({}, crossTab.summaries);
    const DSGridCellRange none(*empty);
    // With no rows, the unsigned count less one wraps round to the largest value, so a loop up to
    // lastRow must first rule out an empty grid.
    EXPECT_EQ(none.lastRow, 0xFFFFFFFFu);
    EXPECT_EQ(none.lastColumn, 0xFFFFFFFFu);
    EXPECT_EQ(none.columnsPerRow, 0u);
}

} // namespace
} // namespace zentyr::test
