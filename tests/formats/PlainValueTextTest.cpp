/*
 * Checks the conversion between typed values and text in both directions: display and plain texts,
 * formula literals, and text read back into values. bytesOf packs a scalar into ValueBytes, textOf
 * and literalOf turn such bytes into text, and the tests compare that text with a fixed string or
 * pass it to textToValueChecked. The default field formats are shared state that
 * loadDefaultFieldFormats replaces for a locale, so it has to run before the conversions that are
 * meant to see them.
 */
#include "formats/valuetext/PlainValueText.h"
#include "formats/valuetext/TextToValue.h"
#include "tests/formats/FormatsFixture.h"

namespace zentyr::test {
namespace {

using PlainValueTextTest = LocaleFixture;
using enum ValueType;

const DayNumber march1 = dateToDayNumber(1999, 3, 1);
// Counted in seconds from midnight: 13 * 3600 + 23 * 60 + 45 = 48225. Without the 45 seconds it is
// the 48180 expected below for "13:23".
const SecondOfDay afternoon = timeToSecondOfDay(13, 23, 45);

// The scalar's C++ type goes to set unchanged, so the caller picks it to suit the value type, as
// in std::int16_t{-12345} for int16.
template <class Scalar>
ValueBytes bytesOf(Scalar scalar)
{
    ValueBytes bytes;
    bytes.set(scalar);
    return bytes;
}

std::wstring textOf(ValueType type, const ValueBytes& value, ValueTextOptions options = {})
{
    // The marker tells a call that writes nothing from one that writes an empty text: the
    // transientMemo case keeps it, while a date without bytes replaces it with L"".
    std::wstring text = L"unchanged";
    formatValueAsText(type, value.get(), text, options);
    return text;
}

std::wstring literalOf(ValueType type, const ValueBytes& value, LiteralForm form = LiteralForm::plain)
{
    std::wstring text;
    EXPECT_TRUE(formatValueAsFormulaLiteral(type, value.get(), form, text));
    return text;
}

TEST_F(PlainValueTextTest, DisplayAndPlainTexts)
{
    // Numbers are held in hundredths, so 1212.5 means 12.125. The default two decimals round it to
    // 12.13; allDecimals keeps the third digit, but still pads 1250.0 to 12.50.
    EXPECT_EQ(textOf(number, bytesOf(1212.5)), L"12.13");
    EXPECT_EQ(textOf(number, bytesOf(1212.5), {.allDecimals = true}), L"12.125");
    EXPECT_EQ(textOf(number, bytesOf(1250.0), {.allDecimals = true}), L"12.50");
    EXPECT_EQ(textOf(dateTime, bytesOf(DateTime{})), L"0/0/0 12:00:00 AM");
    EXPECT_EQ(textOf(transientMemo, bytesOf(L'\0')), L"unchanged");
    EXPECT_EQ(textOf(date, {}), L"");
    EXPECT_EQ(textOf(string, {string, std::wstring(70000, L'x').c_str()}).size(), maxStringLength);

    std::wstring text;
    // A time of midnight is left out of the plain text, although the display text of a DateTime
    // shows it.
    EXPECT_TRUE(formatValueAsPlainText(dateTime, bytesOf(DateTime{march1, 0}).get(), text));
    EXPECT_EQ(text, L"3/1/1999");
}

TEST_F(PlainValueTextTest, LiteralsAreTheSameWhateverTheDefaults)
{
    RDDefaultFieldFormats& defaults = loadDefaultFieldFormats(german);
    RDFieldFormat unusual;
    // With this and the German formats loaded, a literal that followed the defaults would show "-"
    // for zero or a decimal comma.
    unusual.number().zeroValueString = L"-";
    defaults.setFromFieldFormat(unusual, number);
    defaults.setFromFieldFormat(unusual, currency);

    EXPECT_EQ(literalOf(number, bytesOf(0.0)), L"0.00");
    // -123456712.5 hundredths are -1234567.125: every decimal is written and no thousands
    // separator.
    EXPECT_EQ(literalOf(number, bytesOf(-123456712.5)), L"-1234567.125");
    EXPECT_EQ(literalOf(int32, bytesOf(-5000)), L"-5000");
    EXPECT_EQ(literalOf(currency, bytesOf(-1250.0)), L"$-12.50");
    EXPECT_EQ(literalOf(currency, bytesOf(-1250.0), LiteralForm::convertCurrency), L"CCur (-12.50)");
    EXPECT_EQ(literalOf(date, bytesOf(invalidDay)), L"Date (0, 0, 0)");
    // 3660 seconds are 1 hour, 1 minute and 0 seconds. The hour is not padded here, though it is
    // in the DateTime literal.
    EXPECT_EQ(literalOf(time, bytesOf(3660), LiteralForm::convertDates), L"CTime (1, 01, 00)");
    EXPECT_EQ(literalOf(dateTime, bytesOf(DateTime{march1, 3660})), L"DateTime (1999, 03, 01, 01, 01, 00)");
}

TEST_F(PlainValueTextTest, WhatIsWrittenCanBeReadInBothLocales)
{
    // The display text rounds, so only values that survive two decimals can make the round trip:
    // -123450.0 is -1234.50 exactly, whereas 1212.5 would come back as 1213.
    const std::pair<ValueType, ValueBytes> values[] = {
        {int16, bytesOf(std::int16_t{-12345})},
        {uint32, bytesOf(UINT32_MAX)},
        {number, bytesOf(-123450.0)},
        {number, bytesOf(1.5e20)},
        {currency, bytesOf(-123450.0)},
        {boolean, bytesOf(std::uint16_t{1})},
        {date, bytesOf(march1)},
        {time, bytesOf(afternoon)},
        {time, bytesOf(SecondOfDay{0})},
        {dateTime, bytesOf(DateTime{march1, afternoon})},
    };
    for (const LCID locale : {english, german}) {
        // Writing and reading both happen under the locale loaded here.
        loadDefaultFieldFormats(locale);
        for (const auto& [type, value] : values) {
            bool valid = false;
            EXPECT_TRUE(textToValueChecked(type, textOf(type, value), valid) == value) << textOf(type, value);
            if (isDateOrTimeType(type))
                EXPECT_TRUE(textToValue(type, literalOf(type, value, LiteralForm::convertDates)) == value);
        }
    }
}

TEST_F(PlainValueTextTest, ReadsWhatUsersType)
{
    // Expected numbers are in hundredths, so "1.1" gives 110. Integers drop what follows the
    // leading digits: "12.7" gives 12 and "1e+5" gives 1. A numeric date without a time yields
    // invalidTime, but one with the month's name yields midnight.
    const std::tuple<ValueType, const wchar_t*, ValueBytes> cases[] = {
        {int32, L"12.7", bytesOf(12)},
        {int32, L"1e+5", bytesOf(1)},
        {number, L" 12- ", bytesOf(-1200.0)},
        {number, L"1.1", bytesOf(110.0)},
        {currency, L"-$1,019.99", bytesOf(-101999.0)},
        {currency, L"(12)", bytesOf(-1200.0)},
        {boolean, L"false", bytesOf(std::uint16_t{0})},
        {date, L"cdate(1999,3,1)", bytesOf(march1)},
        {date, L"Date (0, 0, 0)", bytesOf(invalidDay)},
        {time, L"13:23", bytesOf(48180)},
        {time, L"12:30 am", bytesOf(1800)},
        {time, L"1999-03-01 13:23:45", bytesOf(afternoon)},
        {dateTime, L"3/1/1999", bytesOf(DateTime{march1, invalidTime})},
        {dateTime, L"March 1, 1999", bytesOf(DateTime{march1, 0})},
        // A day of the Julian calendar before 1582 that the platform's Gregorian one does not have.
        {date, L"February 29, 1500", bytesOf(dateToDayNumber(1500, 2, 29))},
    };
    for (const auto& [type, text, expected] : cases) {
        bool valid = false;
        EXPECT_TRUE(textToValueChecked(type, text, valid) == expected) << text;
        EXPECT_TRUE(valid) << text;
    }
    // The unchecked reading keeps the leading number, while textToValueChecked refuses the same
    // text in the next test.
    EXPECT_TRUE(textToValue(number, L"12abc") == bytesOf(1200.0));
    EXPECT_EQ(valueAsText(convertTextToValue(string, 2, L"abc", nullptr, NumberSymbols::standard).get()), L"ab");
}

TEST_F(PlainValueTextTest, RefusesWhatIsNoValue)
{
    const std::pair<ValueType, const wchar_t*> cases[] = {
        {number, L""},
        {number, L"12abc"},
        {number, L"12-34"},
        {number, L"1e+999"},
        {int8, L"300"},
        {uint16, L"-1"},
        {boolean, L"maybe"},
        {date, L"Date (1999, 3, 1"},
        {date, L"Date (1999, 2, 30)"},
        {date, L"2/30/1999"},
        {date, L"Date (99, 3, 1)"},
        {time, L"12"},
        {time, L"25:00"},
        {time, L"ab:cd"},
        {time, L"March 1, 1999"},
        {dateTime, L"3 1 1999"},
        {dateTime, L"10:00 AM"},
        {dateTime, L"3/1/1999 24:61"},
    };
    for (const auto& [type, text] : cases) {
        // Starts as the opposite of what is expected, so a call that never sets it fails the test.
        bool valid = true;
        EXPECT_TRUE(textToValueChecked(type, text, valid).isNull()) << text;
        EXPECT_FALSE(valid) << text;
    }
}

} // namespace
} // namespace zentyr::test
