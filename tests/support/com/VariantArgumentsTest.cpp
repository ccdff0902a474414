/*
 * Checks reading arguments out of a VARIANT and wrapping values into one, for numbers, text, dates
 * and integer arrays. Many arguments go in as a VARIANT that points at another, so the readers
 * have to follow pointers before they judge a type. Dates are compared with the system's own
 * conversion as well as with fixed numbers.
 */
#include "framework/SafeArray.h"
#include "support/com/VariantArguments.h"

#include <gmock/gmock.h>

#include <cmath>

namespace zentyr {
namespace {

using testing::ElementsAre;

// The result only points at the caller's storage, which must outlive it; nothing is copied or
// freed.
VARIANT referenceTo(VARTYPE type, void* value)
{
    VARIANT reference{};
    reference.vt = VT_BYREF | type;
    reference.byref = value;
    return reference;
}

TEST(VariantArguments, TypesAreSeenThroughReferencesAndNeverConverted)
{
    SHORT number = -3;
    VARIANT reference = referenceTo(VT_I2, &number);
    EXPECT_EQ(getIntegerFromVariant(reference), -3);
    // Two references are followed here, the outer one to reference and that one on to number.
    EXPECT_EQ(getDoubleFromVariant(referenceTo(VT_VARIANT, &reference)), -3.0);
    EXPECT_FALSE(isIntegerVariant(referenceTo(VT_I2, nullptr), Argument::optional));

    Variant text(L"12");
    EXPECT_EQ(getStringFromVariant(referenceTo(VT_VARIANT, &text)), L"12");
    // Text is not parsed and numbers are not formatted: the wrong type yields 0 or an empty
    // string.
    EXPECT_EQ(getIntegerFromVariant(text), 0);
    EXPECT_EQ(getStringFromVariant(reference), L"");

    EXPECT_FALSE(isIntegerVariant(Variant::missing()));
    EXPECT_TRUE(isIntegerVariant(Variant::missing(), Argument::optional));
    EXPECT_FALSE(isIntegerVariant(Variant::null(), Argument::optional));
}

TEST(VariantArguments, DatesAgreeWithTheSystem)
{
    // The third field is the weekday, left at 0. Before 30 December 1899 the fraction of a DATE
    // counts away from zero, so 29 December 1899 at 06:00 is -1.25, not -0.75.
    const SYSTEMTIME moments[] = {
        {2000, 2, 0, 29, 23, 59, 59, 0}, {1899, 12, 0, 29, 6, 0, 0, 0}, {1700, 3, 0, 1, 0, 0, 1, 0}};
    for (SYSTEMTIME moment : moments) {
        DATE expected = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&moment, &expected));
        const DateTime ours{dateToDayNumber(moment.wYear, moment.wMonth, moment.wDay),
                            timeToSecondOfDay(moment.wHour, moment.wMinute, moment.wSecond)};
        EXPECT_NEAR(variantFromDateTime(ours.day, ours.second).date, expected, 1e-9);
        EXPECT_EQ(getDateTimeFromVariant(Variant::fromDate(expected)), ours);
    }
}

TEST(VariantArguments, PartsOfADateMayBeMissing)
{
    EXPECT_TRUE(variantFromDate(invalidDay).isEmpty());
    EXPECT_EQ(variantFromTime(43200).date, 0.5);
    EXPECT_EQ(variantFromDateTime(0, 43200).date, 0.5);
    EXPECT_EQ(variantFromDate(dateToDayNumber(99, 1, 1)).date, 36161) << "1 January 1999";
    EXPECT_EQ(getDateTimeFromVariant(Variant::fromDate(0.25)), (DateTime{0, 21600}));
    // Only 0.00864 seconds short of midnight, so the time rounds up and must carry into the next
    // day instead of giving second 86400.
    EXPECT_EQ(getDateTimeFromVariant(Variant::fromDate(36160.9999999)), (DateTime{dateToDayNumber(1999, 1, 1), 0}));
    for (const double noDate : {1e300, std::nan("")})
        EXPECT_EQ(getDateTimeFromVariant(Variant::fromDate(noDate)), DateTime{});
}

TEST(VariantArguments, IntegerArrays)
{
    std::vector<std::int32_t> values{9};
    Variant variable;
    EXPECT_EQ(getIntegerArrayFromVariant(referenceTo(VT_VARIANT, &variable), values), S_OK);
    EXPECT_THAT(values, ElementsAre());

    variable = SafeArray::ofVariants({Variant(short{1}), Variant(L"x"), Variant(3)}, 5).toVariant();
    // Reading stops at the text: the 1 before it is kept and the 3 after it is not reached.
    EXPECT_EQ(getIntegerArrayFromVariant(referenceTo(VT_VARIANT, &variable), values), DISP_E_TYPEMISMATCH);
    EXPECT_THAT(values, ElementsAre(1));

    variable = Variant(7);
    EXPECT_EQ(getIntegerArrayFromVariant(referenceTo(VT_VARIANT, &variable), values), DISP_E_TYPEMISMATCH);

    EXPECT_EQ(getIntegerArrayFromVariant(variantFromIntegerArray(std::array{4, -70000}), values), S_OK);
    EXPECT_THAT(values, ElementsAre(4, -70000));
    EXPECT_TRUE(variantFromIntegerArray({}).isEmpty());
}

} // namespace
} // namespace zentyr
