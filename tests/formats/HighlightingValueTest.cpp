// The comparison values of highlighting, and what an item makes of them.
#include "formats/highlighting/HighlightingItemKinds.h"
#include "tests/formats/FormatsFixture.h"
#include "tests/harness/StreamFixtures.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Takes the plain amount and scales it to the hundredths that the value holds, so number(20) holds
// 2000. With `whole` set, the fraction is left out of the text.
std::unique_ptr<HighlightingValue> number(double value, bool whole = false)
{
    return std::make_unique<HighlightingNumberValue>(value * numberScale, whole);
}

using HighlightingValues = LocaleFixture;

TEST_F(HighlightingValues, WriteThemselvesAsFormulaLiteralsAndAsText)
{
    const std::int32_t dayOf1999March1 = 2451238; // the Julian day 2451239, less one
    // The literal is meant for a formula and has no thousands separators, while the display text
    // follows the US defaults. Two decimals are the least a number shows, so 100 gives 100.00 but
    // 12.125 keeps its third digit. Whole numbers are cut toward zero, not rounded: 12.75 gives
    // 12. In a string literal a quote is doubled, and a line break leaves the quotes to become
    // chr(10) or chr(13), joined by plus signs.
    const struct
    {
        std::unique_ptr<HighlightingValue> value;
        std::wstring literal;
        std::wstring display;
    } cases[] = {
        {number(100), L"100.00", L"100.00"},
        {number(12.125), L"12.125", L"12.125"},
        {number(12.75, true), L"12", L"12"},
        // Past the signed integers, as an unsigned field's values go, and past every integer.
        {number(3000000000.0, true), L"3000000000", L"3,000,000,000"},
        {number(-5000000000.75, true), L"-5000000000", L"-5,000,000,000"},
        {std::make_unique<HighlightingCurrencyValue>(-1250), L"-12.50", L"($12.50)"},
        {std::make_unique<HighlightingBooleanValue>(true), L"True", L"True"},
        {std::make_unique<HighlightingDateValue>(dayOf1999March1), L"CDate (1999, 03, 01)", L"3/1/1999"},
        {std::make_unique<HighlightingStringValue>(L"say \"hi\"\nnow"), L"\"say \"\"hi\"\"\"+chr(10)+\"now\"",
         L"say \"hi\"\nnow"},
        {std::make_unique<HighlightingStringValue>(L"a\r\nb\rc"), L"\"a\"+chr(13)+chr(10)+\"b\"+chr(13)+\"c\"",
         L"a\r\nb\rc"},
    };
    for (const auto& [value, literal, display] : cases) {
        EXPECT_EQ(value->formulaLiteralText(), literal);
        EXPECT_EQ(value->displayText(), display) << literal;
    }
}

TEST_F(HighlightingValues, CompareAsTheFormulaLanguageDoes)
{
    // Noise past the fifteenth digit makes no difference.
    EXPECT_TRUE(number(0.1 + 0.2)->isEqual(*number(0.3)));
    EXPECT_FALSE(number(0.1 + 0.2)->isLessThan(*number(0.3)));
    // Order works across number and currency, here 100 hundredths against 200, but equality also
    // needs the same kind: the next line compares 100 with 100 and still fails.
    EXPECT_TRUE(number(1)->isLessThan(HighlightingCurrencyValue(200)));
    EXPECT_FALSE(number(1)->isEqual(HighlightingCurrencyValue(100))) << "equal values of other kinds";

    // The third argument makes the comparison mind case. It is set only on the left operand below,
    // which is enough to tell Smith from smith.
    const HighlightingStringValue smith(L"Smith  "), lowerSmith(L"smith"), exactSmith(L"Smith", true);
    EXPECT_TRUE(smith.isEqual(lowerSmith)) << "trailing blanks and case do not count";
    EXPECT_FALSE(exactSmith.isEqual(lowerSmith));
    EXPECT_TRUE(HighlightingBooleanValue(false).isLessThan(HighlightingBooleanValue(true)));
    // The day decides first and the seconds only between equal days, so (10, 50) comes before (11,
    // 0) although 50 is more than 0.
    EXPECT_TRUE(HighlightingDateTimeValue(10, 50).isLessThan(HighlightingDateTimeValue(11, 0)));
    EXPECT_TRUE(HighlightingDateTimeValue(10, 50).isLessThan(HighlightingDateTimeValue(10, 51)));
    EXPECT_FALSE(HighlightingDateValue(5).isLessThan(HighlightingTimeValue(6))) << "a date and a time do not compare";
}

TEST_F(HighlightingValues, AreMadeForAValueTypeAndConvertedWhereTheKindAllows)
{
    // createValue gets an untyped pointer and reads it by the value type, so the variable must
    // have exactly the matching C++ type. The int16 comes back as an int32 value, its 7 scaled to
    // 700 hundredths.
    const std::int16_t seven = 7;
    const auto whole = HighlightingValue::createValue(ValueType::int16, &seven);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->valueType(), ValueType::int32);
    EXPECT_EQ(static_cast<HighlightingNumberValue&>(*whole).hundredths(), 700);
    // The last argument says that the input is in hundredths already, so 1234 stays 1234 instead
    // of growing to 123400.
    const double inHundredths = 1234;
    EXPECT_EQ(static_cast<HighlightingCurrencyValue&>(
                  *HighlightingValue::createValue(ValueType::currency, &inHundredths, false, true))
                  .hundredths(),
              1234);
    const std::int32_t integerInHundredths = 1250;
    EXPECT_EQ(static_cast<HighlightingNumberValue&>(
                  *HighlightingValue::createValue(ValueType::int32, &integerInHundredths, false, true))
                  .hundredths(),
              1250)
        << "an integer given in hundredths";
    // 3000000000 is past the largest int32, 2147483647, so reading it as signed would turn it
    // negative.
    const std::uint32_t large = 3000000000;
    const auto unsignedValue = HighlightingValue::createValue(ValueType::uint32, &large);
    EXPECT_EQ(static_cast<HighlightingNumberValue&>(*unsignedValue).hundredths(), 300000000000.0);
    EXPECT_EQ(unsignedValue->formulaLiteralText(), L"3000000000");
    EXPECT_EQ(HighlightingValue::createValue(ValueType::blob), nullptr);
    EXPECT_EQ(HighlightingValue::createValue(ValueType::date)->displayText(), L"0/0/0") << "no date by default";

    // convertValue replaces the object behind the pointer, so references to the old value must not
    // be kept across a call. A refusal returns false and leaves the pointer's value in place, as
    // the string case shows.
    std::unique_ptr<HighlightingValue> value = number(5);
    EXPECT_TRUE(HighlightingValue::convertValue(ValueType::currency, value));
    EXPECT_EQ(value->kind(), HighlightingValueKind::currency);
    EXPECT_TRUE(HighlightingValue::convertValue(ValueType::uint8, value));
    EXPECT_EQ(value->valueType(), ValueType::int32);
    EXPECT_FALSE(HighlightingValue::convertValue(ValueType::string, value));
    EXPECT_EQ(value->kind(), HighlightingValueKind::number) << "left as it was";

    // Going through a date drops the 3600 seconds, and converting back cannot restore them.
    value = std::make_unique<HighlightingDateTimeValue>(100, 3600);
    EXPECT_TRUE(HighlightingValue::convertValue(ValueType::date, value));
    EXPECT_TRUE(HighlightingValue::convertValue(ValueType::dateTime, value));
    EXPECT_EQ(static_cast<HighlightingDateTimeValue&>(*value).seconds(), 0) << "the time of a date is midnight";
}

TEST_F(HighlightingValues, AreStoredAsRecordsOfTheirKindWithAnEmptyBaseRecordFirst)
{
    // Each: a header word of the length's width (4 bytes) over the tag, the length, then the empty record 343, then
    // the data, big-endian.
    const struct
    {
        // The length counts the empty record too: its 6 bytes and 8 bytes of data make the 0E of
        // the currency value, and 6 with the two letters and closing zero of "Hi" make 09.
        std::unique_ptr<HighlightingValue> value;
        std::string bytes;
    } cases[] = {
        {number(3000000000.0, true), "C1 5A 00 00 00 10 C1 57 00 00 00 00 00 01 42 51 76 59 2E 00 00 00"},
        {std::make_unique<HighlightingCurrencyValue>(-1250),
         "C1 59 00 00 00 0E C1 57 00 00 00 00 C0 93 88 00 00 00 00 00"},
        {std::make_unique<HighlightingStringValue>(L"Hi", true), "C1 58 00 00 00 09 C1 57 00 00 00 00 48 69 00"},
        {std::make_unique<HighlightingDateTimeValue>(2451238, 3600),
         "C1 5C 00 00 00 0E C1 57 00 00 00 00 00 25 67 26 00 00 0E 10"},
        {std::make_unique<HighlightingBooleanValue>(true), "C1 5E 00 00 00 08 C1 57 00 00 00 00 00 01"},
    };
    for (const auto& [value, bytes] : cases) {
        const std::vector<std::byte> written =
            storedRecords([&](CSRecordStream& stream) { return value->writeValueRecords(stream); });
        EXPECT_EQ(toHex(written), bytes);

        // readValue is given no kind, so it has to find it from the record itself. The literal is
        // compared as well as the value, because it also shows whether a number is still whole:
        // 3000000000 rather than 3000000000.00.
        std::unique_ptr<HighlightingValue> read;
        ASSERT_OK(
            loadRecords(written, [&](CSRecordStream& stream) { return HighlightingValue::readValue(stream, read); }));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->isEqual(*value)) << bytes;
        EXPECT_EQ(read->formulaLiteralText(), value->formulaLiteralText());
    }
}

TEST_F(HighlightingValues, AnItemFollowsANewValueTypeOfItsField)
{
    // With `between` both bounds enter the condition, so a change of type has to carry over the
    // lower and the upper value alike.
    CurrentValueHighlightingItem item;
    item.setOperator(HighlightOperator::between);
    item.setLowerValue(number(10));
    item.setUpperValue(number(20));
    EXPECT_TRUE(item.hasNumericValues());
    EXPECT_EQ(item.getRule().condition, L"CurrentFieldValue in 10.00 to 20.00");

    ASSERT_TRUE(item.changeValueType(ValueType::currency));
    EXPECT_EQ(item.getLowerValue()->kind(), HighlightingValueKind::currency);
    EXPECT_EQ(static_cast<HighlightingCurrencyValue*>(item.getUpperValue())->hundredths(), 2000);

    // Currency does not convert to a string, so the item gets new, empty strings as bounds and the
    // old amounts are lost.
    ASSERT_TRUE(item.changeValueType(ValueType::string));
    EXPECT_EQ(item.getLowerValue()->kind(), HighlightingValueKind::string);
    EXPECT_EQ(item.getLowerValue()->displayText(), L"");
    EXPECT_FALSE(item.hasNumericValues());

    // Unlike convertValue, a refused change here does not keep the old bounds: the lower value is
    // null afterwards.
    EXPECT_FALSE(item.changeValueType(ValueType::blob)) << "a BLOB has no values to compare";
    EXPECT_EQ(item.getLowerValue(), nullptr);
}

TEST_F(HighlightingValues, EachKindNamesItsComparedValueInTheCondition)
{
    // The grid item names its field inside the compared expression, where the current value item
    // writes CurrentFieldValue. `notBetween` is the `between` condition wrapped in not().
    GridValueHighlightingItem grid(L"Region");
    grid.setOperator(HighlightOperator::notBetween);
    grid.setLowerValue(std::make_unique<HighlightingStringValue>(L"A"));
    grid.setUpperValue(std::make_unique<HighlightingStringValue>(L"M"));
    EXPECT_EQ(grid.getRule().condition, L"not(GridRowColumnValue (\"Region\") in \"A\" to \"M\")");

    // The clone comes back as the base type, so the kind queries are what prove that it is still a
    // grid item. The field name is checked through the condition text.
    const std::unique_ptr<HighlightingItem> copy = grid.clone();
    EXPECT_TRUE(copy->isGridValueItem());
    EXPECT_FALSE(copy->isCurrentValueItem() || copy->isFieldValueItem() || copy->isChartItem());
    EXPECT_NE(copy->getLowerValue(), grid.getLowerValue()) << "a clone has values of its own";
    EXPECT_EQ(copy->getRule().condition, grid.getRule().condition);
}

} // namespace
} // namespace zentyr::test
