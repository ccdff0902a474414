/*
 * Follows the default field formats from the locale and the stored options to the formats of
 * single fields. The defaults are shared state: getDefaultFieldFormats reaches them,
 * loadDefaultFieldFormats fills them again and saveDefaultFieldFormats writes them out. Options
 * must therefore be in their section before a load, and changed defaults must be saved before the
 * next one. The later tests apply the defaults to a separate format, or mark a format as
 * customised so that it stops following the system.
 */
#include "formats/ConditionFormulaTypes.h"
#include "formats/field/PercentFormat.h"
#include "support/options/OptionSection.h"
#include "tests/formats/FormatsFixture.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

using DefaultFieldFormatsTest = LocaleFixture;

// The pointer is null for a type without a format, such as blob, so pass just types that have one.
const RDFieldFormat& defaultFormat(ValueType type)
{
    return *getDefaultFieldFormats().getFormatForValueType(type);
}

TEST_F(DefaultFieldFormatsTest, TheRegistryOverridesTheLocaleOnlyWhenAskedTo)
{
    const OptionSection section(L"NewObject");
    // This switch lets the numeric options below take effect. Currency gets no such switch, so its
    // "#" is ignored and the German comma stays.
    section.writeText(L"NumericUseSystemDefaults", L"No");
    section.writeText(L"NumericNegativeType", L"Bracketed");
    // In capitals the word is not taken as a no, so the leading zero stays on. The "No" on the
    // next line is obeyed.
    section.writeText(L"NumericLeadingZero", L"NO");
    section.writeText(L"NumericLeftCurrency", L"No");
    // Stored unsigned, this is 4294967295. It is not accepted as a count of decimals, and the
    // value remains 2.
    section.writeInteger(L"NumericDecimalPlaces", static_cast<std::uint32_t>(-1));
    section.writeText(L"CurrencyDecimalSymbol", L"#");
    section.writeText(L"DateUseSystemDefaults", L"No");
    section.writeText(L"DateLeadingDayType", L"Long");
    section.writeText(L"DateCalendarType", L"GregorianEnglish");
    loadDefaultFieldFormats(german);

    const RDNumericFieldFormat& number = defaultFormat(ValueType::number).number();
    EXPECT_EQ(number.negativeType, NegativeType::bracketed);
    EXPECT_TRUE(number.useLeadingZero);
    EXPECT_EQ(number.currencyPosition, CurrencyPosition::trailingInside);
    EXPECT_EQ(number.decimalPlaces, 2);
    // With system defaults off, numbers do not pick up the German comma either; an option that was
    // not written keeps its point.
    EXPECT_EQ(number.decimalSymbol, L".");
    EXPECT_EQ(defaultFormat(ValueType::int16).number().decimalPlaces, 0);
    EXPECT_EQ(defaultFormat(ValueType::currency).currency().decimalSymbol, L",");
    EXPECT_EQ(defaultFormat(ValueType::date).date().dayOfWeekType, DayOfWeekType::longName);
    EXPECT_EQ(defaultFormat(ValueType::date).date().calendarType, CalendarType::gregorianEnglish);
    EXPECT_EQ(getDefaultFieldFormats().regional().unitOfMeasure, UnitOfMeasure::centimetres);
    EXPECT_EQ(getDefaultFieldFormats().getFormatForValueType(ValueType::blob), nullptr);
}

TEST_F(DefaultFieldFormatsTest, ChangedDefaultsComeBackFromTheRegistry)
{
    RDFieldFormat format;
    // Needed for the reload: with system defaults on, the German locale would win over the saved
    // options.
    format.common().useSystemDefaults = false;
    format.currency().setPrecision(4);
    format.currency().currencyPosition = CurrencyPosition::trailingOutside;
    format.date().dateOrder = DateOrder::dayMonthYear;
    format.time().pmString = L"p";
    format.dateTime().order = DateTimeOrder::timeOnly;
    // The negative indent and a line count above 32767 show that neither sign nor size is lost in
    // storage.
    format.string().leftIndent = -20;
    format.string().maxNumberOfLines = 40000;

    const ValueType types[] = {ValueType::currency, ValueType::dateTime, ValueType::string};
    for (const ValueType type : types)
        getDefaultFieldFormats().setFromFieldFormat(format, type);
    saveDefaultFieldFormats();
    // Loading again replaces the defaults in memory, so the comparison below sees what was really
    // stored.
    loadDefaultFieldFormats(german);

    for (const ValueType type : types) {
        for (const FieldFormatKind kind : kindsOfValueType(type))
            EXPECT_TRUE(defaultFormat(type).kind(kind).hasSameOptions(format.kind(kind))) << static_cast<int>(kind);
    }
    // The prefix is the value type DateTime and the option is Order, so this holds the
    // day-month-year order, not whether time or date comes first.
    EXPECT_EQ(OptionSection(L"NewObject").readText(L"DateTimeOrder"), L"DMY");
    EXPECT_EQ(OptionSection(L"NewObject").readText(L"CurrencyRoundingType"), L"0.0001");
}

TEST_F(DefaultFieldFormatsTest, TheLocaleLeavesARoundingThatWasChosenOnPurpose)
{
    RDFieldFormat format;
    // Sets decimals and rounding together. As the two agree, the locale may put its own 2 decimals
    // back, while suppressIfZero is no matter of the locale and survives.
    format.number().setPrecision(4);
    format.number().suppressIfZero = true;
    getDefaultFieldFormats().initialiseFieldFormat(format, ValueType::number);
    EXPECT_EQ(format.number().decimalPlaces, 2);
    EXPECT_TRUE(format.number().suppressIfZero);

    // Changes the decimals alone. Four decimals with rounding to a hundredth no longer agree,
    // which marks a deliberate choice, so the locale leaves both as they are.
    format.number().setDecimalPlaces(4);
    getDefaultFieldFormats().initialiseFieldFormat(format, ValueType::number);
    EXPECT_EQ(format.number().decimalPlaces, 4);
    EXPECT_EQ(format.number().roundingType, RoundingType::hundredth);
}

TEST_F(DefaultFieldFormatsTest, AFormatFollowsItsFieldToARelatedType)
{
    using enum ValueType;
    const RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
    RDFieldFormat format;
    format.number().displayReverseSign = true;
    ASSERT_OK(defaults.adaptToValueTypeChange(format, number, currency));
    EXPECT_TRUE(format.currency().displayReverseSign);
    // The symbol type carries over from the currency kind, but an integer type forces the decimals
    // to 0.
    ASSERT_OK(defaults.adaptToValueTypeChange(format, currency, int32));
    EXPECT_EQ(format.number().currencySymbolType, CurrencySymbolType::floating);
    EXPECT_EQ(format.number().decimalPlaces, 0);
    ASSERT_OK(defaults.adaptToValueTypeChange(format, date, dateTime));
    // The added time half comes from the loaded defaults: a new format has " PM" with a leading
    // space. The date half keeps its own "-".
    EXPECT_EQ(format.time().pmString, L"PM");
    EXPECT_EQ(format.date().firstSeparator, L"-");

    // A change to the same type is refused just like one between unrelated types. The first pair
    // gives the list its element type.
    for (const auto& [from, to] : {std::pair(date, time), {number, number}, {string, number}, {dateTime, dateTime}})
        EXPECT_EQ(defaults.adaptToValueTypeChange(format, from, to), Status::notSupported);
}

TEST_F(DefaultFieldFormatsTest, ThePercentFormComesOffAgain)
{
    RDFieldFormat format;
    format.string().leftIndent = 20;
    format.setPercentFormat(true);
    EXPECT_EQ(format.currency().currencySymbol, L"%");
    EXPECT_FALSE(format.common().useSystemDefaults);

    format.setPercentFormat(false);
    EXPECT_EQ(format.number().currencySymbolType, CurrencySymbolType::none);
    EXPECT_EQ(format.currency().currencySymbol, L"$");
    EXPECT_EQ(format.string().leftIndent, 20);
}

TEST_F(DefaultFieldFormatsTest, ACustomisedObjectNoLongerFollowsTheLocale)
{
    TestReport report;
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    ASSERT_OK(setFieldObjectPercentFormat(amount, true));
    EXPECT_EQ(amount.getFieldFormatOptions()->number().currencySymbol, L"%");

    RDFieldFormat format;
    // The call works on the format passed in, here for a date column, and also ends its tie to a
    // Windows date style.
    ASSERT_EQ(noteCustomisedFieldFormat(*report.document, format, report.column(L"Orders.Date"), true, IID_IUnknown),
              S_OK);
    EXPECT_FALSE(format.common().useSystemDefaults);
    EXPECT_EQ(format.date().windowsDefaultType, WindowsDateType::none);
}

} // namespace
} // namespace zentyr::test
