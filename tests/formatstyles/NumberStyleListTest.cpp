#include "tests/formats/FormatsFixture.h"
#include "ui/style-pages/VNumberStyleList.h"

namespace zentyr::test {
namespace {

using ui::VNumberStyleList;
using Numeric = RDNumericFieldFormatInstance;
using NumberStyleListTest = ConditionsFixture;

TEST_F(NumberStyleListTest, ListsTheShippedStylesAsTheReportWritesMinus1123)
{
    // Each text written out from what its style's codes say: the digits of 1123 with the style's separators and
    // places, in its sign, and for amounts its floating dollar inside the sign.
    const struct
    {
        const wchar_t* number;
        const wchar_t* currency;
    } expected[] = {
        {L"System Default Number Format", L"System Default Currency Format"},
        {L"-1123", L"$-1123"},
        {L"-1,123", L"$-1,123"},
        {L"-1123.00", L"$-1123.00"},
        {L"-1,123.00", L"$-1,123.00"},
        {L"-1123.0000", L"$-1123.0000"},
        {L"-1,123.0000", L"$-1,123.0000"},
        {L"(1123)", L"$(1123)"},
        {L"(1,123)", L"$(1,123)"},
        {L"(1123.00)", L"$(1123.00)"},
        {L"(1,123.00)", L"$(1,123.00)"},
        {L"(1123.0000)", L"$(1123.0000)"},
        {L"(1,123.0000)", L"$(1,123.0000)"},
    };
    const VNumberStyleList styles;
    ASSERT_EQ(styles.size(), std::ssize(expected));
    for (int index = 0; index < styles.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(styles.isSystemDefault(index), index == 0);
        EXPECT_EQ(styles.getNumberText(index), expected[index].number);
        EXPECT_EQ(styles.getCurrencyText(index), expected[index].currency);
    }
}

TEST_F(NumberStyleListTest, ReadsCodesAsFarAsTheyMakeSense)
{
    const struct
    {
        const wchar_t* codes;
        RoundingType rounding;
        NegativeType negative;
        bool thousands;
        const wchar_t* decimalSymbol;
    } cases[] = {
        {L"RO-7", RoundingType::million, NegativeType::leadingMinus, true, L"."},
        {L"RO12", RoundingType::tenBillionth, NegativeType::leadingMinus, true, L"."},
        {L"RO-3 NE3", RoundingType{14}, NegativeType::bracketed, true, L"."},
        // A digit out of range, and a code that means nothing, are passed over.
        {L"NE7 XX1 TT0 DS\",\"", RoundingType::hundredth, NegativeType::leadingMinus, false, L","},
        // A text without its closing mark ends the reading, and what came before it stays.
        {L"NE2 DS\"; TT0", RoundingType::hundredth, NegativeType::trailingMinus, true, L"."},
        {L"NE3 DS TT0", RoundingType::hundredth, NegativeType::bracketed, true, L"."},
        // So does a two-character value cut short.
        {L"NE0 RO1", RoundingType::hundredth, NegativeType::none, true, L"."},
    };
    for (const auto& [codes, rounding, negative, thousands, decimalSymbol] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(codes)));
        Numeric format;
        bool isSystemDefault = false;
        VNumberStyleList::readCodes(codes, format, isSystemDefault);
        EXPECT_EQ(format.roundingType, rounding);
        EXPECT_EQ(format.negativeType, negative);
        EXPECT_EQ(format.thousandsSeparators, thousands);
        EXPECT_EQ(format.decimalSymbol, decimalSymbol);
    }
}

TEST_F(NumberStyleListTest, AMissingStyleEndsTheList)
{
    static constexpr auto strings = [](unsigned id) -> std::wstring_view {
        switch (id) {
        case 24600: return L"13";
        case 24601: return L"DF0 DE01 TT0";
        case 24602: return L"DF0 DE03 NE3";
        default: return {};
        }
    };
    const VNumberStyleList styles(strings);
    ASSERT_EQ(styles.size(), 2);
    EXPECT_EQ(styles.getNumberText(0), L"-1123.0");
    EXPECT_EQ(styles.getCurrencyText(1), L"(1,123.000)");
    EXPECT_EQ(VNumberStyleList([](unsigned) { return std::wstring_view(); }).size(), 0);
}

TEST_F(NumberStyleListTest, FindsEachStyleThatWasApplied)
{
    const VNumberStyleList styles;
    for (const ValueType type : {ValueType::int32, ValueType::number, ValueType::currency}) {
        for (int index = 0; index < styles.size(); ++index) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " style " << index);
            RDFieldFormat format;
            getDefaultFieldFormats().applyToFieldFormat(format, type);
            addCondition(format.numeric(type), FormatPropertyId::nDecimalPlaces, L"3");
            if (styles.isSystemDefault(index))
                VNumberStyleList::applySystemDefaultStyle(type, format.common(), format.numeric(type));
            else
                styles.applyStyle(index, type, format.common(), format.numeric(type));
            EXPECT_FALSE(format.numeric(type).getConditionFormula(FormatPropertyId::nDecimalPlaces));
            EXPECT_EQ(styles.findStyle(type, format.common(), format.numeric(type)), index);
        }
    }
}

TEST_F(NumberStyleListTest, ShowsFormulasAndDisagreementsAsNoStyle)
{
    const VNumberStyleList styles;
    RDFieldFormat format;
    styles.applyStyle(4, ValueType::number, format.common(), format.number());
    RDNumericFieldFormat& number = format.number();
    ASSERT_EQ(styles.findStyle(ValueType::number, format.common(), number), 4);

    // Objects that disagree on one option are no style, whatever their values.
    number.setOptionMask(number.getOptionMask() & ~OptionBits{0x10});
    EXPECT_EQ(styles.findStyle(ValueType::number, format.common(), number), ui::undeterminedStyleIndex);
    number.markOption(0x10);

    // A formula makes a style of its own; one that the objects disagree on leaves the style open.
    addCondition(number, FormatPropertyId::negativeType, L"1");
    EXPECT_EQ(styles.findStyle(ValueType::number, format.common(), number), ui::customStyleIndex);
    number.setOptionMask(number.getOptionMask() & ~OptionBits{0x20000});
    EXPECT_EQ(styles.findStyle(ValueType::number, format.common(), number), ui::undeterminedStyleIndex);
    number.getConditions()->clear();
    number.markOption(0x20000);

    // A number with a currency symbol is none of them; an amount is, but only with the style's symbol.
    number.currencySymbolType = CurrencySymbolType::fixed;
    EXPECT_EQ(styles.findStyle(ValueType::number, format.common(), number), ui::customStyleIndex);
    number.currencySymbolType = CurrencySymbolType::floating;
    EXPECT_EQ(styles.findStyle(ValueType::currency, format.common(), number), 4);
    number.currencySymbol = L"\u20AC";
    EXPECT_EQ(styles.findStyle(ValueType::currency, format.common(), number), ui::customStyleIndex);
}

} // namespace
} // namespace zentyr::test
