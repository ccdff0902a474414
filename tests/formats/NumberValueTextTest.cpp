/*
 * Formats values into the text that a page shows and compares it with exact strings. The first
 * tests call the numeric formatter through `textOf`, which joins the pieces it produces. The later
 * ones use `FormattedValueText`, which keeps the visible text apart from the room measured for
 * signs and symbols, and finally add a report object's design and its evaluated conditions.
 * Separators and currency symbols come from the locale defaults that the fixture loads before each
 * test, so the expected strings are those of US English unless a test loads others.
 */
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/valuetext/SampleValueText.h"
#include "formats/valuetext/ValueTextMessages.h"
#include "tests/formats/FormatsFixture.h"

namespace zentyr::test {
namespace {

using Numeric = RDNumericFieldFormatInstance;
using NumberValueTextTest = LocaleFixture;

// The value goes on as a bare address, so Scalar must be the type that the value type is stored
// in: a double for number, an int32 for int32.
template <class Scalar>
std::wstring textOf(ValueType type, Scalar value, const Numeric& format)
{
    ValueTextPieces pieces;
    formatNumericValue(pieces, type, &value, format);
    return pieces.joinTexts();
}

std::wstring textOf(double amount, const Numeric& format)
{
    // A number travels in hundredths, so 0.5 is passed as 50. Integers go through the other
    // overload unscaled.
    return textOf(ValueType::number, amount * numberScale, format);
}

TEST_F(NumberValueTextTest, RoundsHalvesAwayFromZero)
{
    // Rounding comes first, then the digits past `places` are cut off, not rounded again: 12.38
    // rounded to three places and shown with one gives 12.3, and 12.34 rounded to one place and
    // shown with two gives 12.30. A negative count rounds left of the point, so 1250 with -2 gives
    // 1,300.00. The nearest double to 1.005 lies just below it, yet it must round up to 1.01. A
    // result of zero loses its minus sign. In exponent form the rounding applies to the leading
    // figure: -1.26 becomes -1.3, shown as -1.300e+018.
    const struct
    {
        double amount;
        std::uint16_t places;
        int roundedPlaces;
        const wchar_t* expected;
    } cases[] = {
        {1234567.891, 2, 2, L"1,234,567.89"},
        {1.005, 2, 2, L"1.01"},
        {1.0005, 3, 3, L"1.001"},
        {-2.5, 0, 0, L"-3"},
        {-0.004, 2, 2, L"0.00"},
        {999.995, 2, 2, L"1,000.00"},
        {12.34, 2, 1, L"12.30"},
        {12.38, 1, 3, L"12.3"},
        {1250, 2, -2, L"1,300.00"},
        {1e-10, 10, 10, L"0.0000000001"},
        {1234567.125, 10, 10, L"1,234,567.1250000000"},
        {98765432109876.5, 2, 2, L"98,765,432,109,876.50"},
        {1.234e17, 2, 2, L"1.23e+017"},
        {-1.26e18, 3, 1, L"-1.300e+018"},
        {HUGE_VAL, 2, 2, L"inf"},
    };
    for (const auto& [amount, places, roundedPlaces, expected] : cases) {
        Numeric format;
        format.decimalPlaces = places;
        format.roundingType = roundingTypeForDecimals(roundedPlaces);
        EXPECT_EQ(textOf(amount, format), expected);
    }
}

TEST_F(NumberValueTextTest, PlacesSignsAndSymbols)
{
    // Rows are the negative styles and columns the currency positions. The loops turn their
    // indexes straight into the enums, so both orders must follow the enumerators' values. The
    // first row shows -12 without any sign.
    const wchar_t* const expected[][4] = {
        {L"$12.00", L"$12.00", L"12.00$", L"12.00$"},
        {L"$-12.00", L"-$12.00", L"-12.00$", L"-12.00$"},
        {L"$12.00-", L"$12.00-", L"12.00-$", L"12.00$-"},
        {L"$(12.00)", L"($12.00)", L"(12.00)$", L"(12.00$)"},
    };
    Numeric format;
    // Fixed and floating symbols join to the same text, so one table serves both. They differ in
    // which piece holds the symbol.
    for (const auto symbolType : {CurrencySymbolType::fixed, CurrencySymbolType::floating}) {
        for (int sign = 0; sign < 4; ++sign) {
            for (int position = 0; position < 4; ++position) {
                format.currencySymbolType = symbolType;
                format.negativeType = NegativeType{sign};
                format.currencyPosition = CurrencyPosition{position};
                EXPECT_EQ(textOf(-12, format), expected[sign][position]);
            }
        }
    }
}

TEST_F(NumberValueTextTest, ZerosSignsAndIntegers)
{
    Numeric format;
    format.useLeadingZero = false;
    EXPECT_EQ(textOf(0.5, format), L".50");
    format.zeroValueString = L"n/a";
    // 0.001 is not zero but rounds to 0.00 at two decimals, and that is enough for the zero text
    // to replace it.
    EXPECT_EQ(textOf(0.001, format), L"n/a  ");

    format = {};
    format.displayReverseSign = true;
    format.prefixText = L"<";
    format.suffixText = L">";
    EXPECT_EQ(textOf(5, format), L"<-5.00>");
    // Reversing the smallest int32 gives 2147483648, one more than an int32 can hold, so the sign
    // has to be turned outside that type.
    EXPECT_EQ(textOf(ValueType::int32, INT32_MIN, format), L"<2,147,483,648.00>");
    // Rounding to tens lifts 4294967295 to 4294967300, past the largest uint32. The reversed sign
    // is still switched on here, but the unsigned value shows no minus.
    format.setRoundingType(RoundingType::ten);
    EXPECT_EQ(textOf(ValueType::uint32, UINT32_MAX, format), L"<4,294,967,300.00>");
}

TEST_F(NumberValueTextTest, KeepsRoomForWhatAValueLeavesOut)
{
    RDFieldFormat format;
    format.currency().negativeType = NegativeType::bracketed;
    format.currency().currencySymbolType = CurrencySymbolType::fixed;
    format.currency().oneSymbolPerPage = true;

    FormattedValueText text;
    ValueFrame frame;
    double hundredths = 1200;
    // The value refers to `hundredths` and does not copy it, so the later assignment changes what
    // the next call formats.
    const DSFieldDataValue value(nullptr, &hundredths);
    ASSERT_OK(text.formatValue(ValueType::currency, value, format, {.symbol = PageSymbol::alreadyShown}, frame));
    EXPECT_EQ(text.buildFullText(), L"12.00");
    // The symbol was already shown on the page and a positive amount needs no brackets, so the
    // text is only 12.00. All three characters are still measured, which keeps such amounts in
    // line with negative ones.
    EXPECT_EQ(text.fixedLeading.measure + text.floatingLeading.measure + text.floatingTrailing.measure, L"$()");

    hundredths = -1200;
    ASSERT_OK(text.formatWithFieldFormat(ValueType::currency, value, format));
    EXPECT_EQ(text.fixedLeading.text, L"$");
    EXPECT_EQ(text.valueText, L"(12.00");
    EXPECT_EQ(text.floatingTrailing.text, L")");

    // The position goes in as the start and comes out as the match. It counts in the full text
    // $(12.00), where 00 begins at index 5.
    std::size_t position = 1;
    EXPECT_TRUE(text.findText(L"00", position, Case::match, WholeWord::no));
    EXPECT_EQ(position, 5u);
    // A failed call also clears the text left by the one before, so no old amount can be shown.
    EXPECT_EQ(text.formatWithFieldFormat(ValueType::blob, value, format), ValueTextError::cannotFormat);
    EXPECT_EQ(text.buildFullText(), L"");
}

TEST_F(NumberValueTextTest, SamplesInTheDefaultsOfTwoLocales)
{
    const struct
    {
        ValueType type;
        const wchar_t* inEnglish;
        const wchar_t* inGerman;
    } cases[] = {
        {ValueType::uint8, L"-55", L"-55"},
        {ValueType::int32, L"-5,555,555", L"-5.555.555"},
        {ValueType::number, L"-55,555.56", L"-55.555,56"},
        {ValueType::currency, L"($55,555.56)", L"-55.555,56 \u20AC"},
        {ValueType::boolean, L"True", L"True"},
        {ValueType::date, L"3/1/1999", L"1.3.1999"},
        {ValueType::dateTime, L"3/1/1999   1:23:45PM", L"1.3.1999  13:23:45"},
        {ValueType::string, L"XXXXX", L"XXXXX"},
    };
    for (const LCID locale : {english, german}) {
        const RDDefaultFieldFormats& defaults = loadDefaultFieldFormats(locale);
        for (const auto& [type, inEnglish, inGerman] : cases) {
            RDFieldFormat format;
            // The date parts are set after the defaults are applied, since applying them later
            // could overwrite these two choices.
            defaults.applyToFieldFormat(format, type);
            // Platforms disagree on the leading zeros of a German date.
            format.date().dayType = DayType::numeric;
            format.date().monthType = MonthType::numeric;
            FormattedValueText text;
            ASSERT_OK(formatSampleValueText(text, nullptr, type, 12, format));
            EXPECT_EQ(text.buildFullText(), locale == english ? inEnglish : inGerman);
        }
    }
}

using FieldObjectTextTest = ConditionsFixture;

TEST_F(FieldObjectTextTest, AnObjectMayShowNothingOrSomethingElse)
{
    RDSpecialVarFieldDefinition* pageCount = nullptr;
    ASSERT_OK(fields.getSpecialVarField(SpecialVarType::totalPageCount, pageCount));
    std::int32_t pages = -1;
    const DSFieldDataValue value(pageCount, &pages);
    RDReportObjectFormat design;
    RDFieldFormat format;
    format.number().setPrecision(0);

    // Each call evaluates the design again, so it sees the page count, formula and visibility set
    // since the last one. hasText tells an object that shows nothing from one whose text is empty.
    const auto shownText = [&]() -> std::wstring {
        RefPtr<const RDReportObjectFormatInstance> object;
        EXPECT_OK(design.evaluateConditions(record, object));
        FormattedValueText text;
        ValueFrame frame;
        EXPECT_OK(text.formatForReportObject({*pageCount, &value, design, *object, format, nullptr}, frame,
                                             PageSymbol::show));
        return text.hasText ? text.buildFullText() : L"nothing";
    };
    EXPECT_EQ(shownText(), L"nothing");
    pages = 1200;
    EXPECT_EQ(shownText(), L"1,200");
    addCondition(design, FormatPropertyId::displayString, L"'many'");
    EXPECT_EQ(shownText(), L"many");
    // Hiding the object wins over its display string, whose formula is still attached.
    design.visible = false;
    EXPECT_EQ(shownText(), L"nothing");
}

} // namespace
} // namespace zentyr::test
