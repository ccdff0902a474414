// A field format handed to the repository's format objects and taken back, through the classes that ztrepository.dll
// serves. What each object holds is read through its own interface and compared with values written out here.

#include "formats/field/RDBooleanFieldFormat.h"
#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDDateFieldFormat.h"
#include "formats/field/RDDateTimeFieldFormat.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/field/RDNumericFieldFormat.h"
#include "formats/field/RDStringFieldFormat.h"
#include "formats/field/RDTimeFieldFormat.h"
#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "interfaces/ExternalFormatObjects.h"

#include <limits>

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Creates one of the COM objects. A failure is recorded but does not stop the test, because a
// fatal assertion cannot be used in a function that returns a value. The pointer is then empty, so
// a caller that wants to stop must assert on it.
template <class Interface>
ComPtr<Interface> made(const CLSID& classId)
{
    ComPtr<Interface> object;
    EXPECT_EQ(object.createInstance(classId, externalClassContext), S_OK);
    return object;
}

// Calls a getter through its member pointer, from which the compiler deduces the value type: a
// LONG, a VARIANT_BOOL, a double or an interface pointer. The value starts zeroed, so a failed
// getter still yields something defined. An interface pointer comes back raw with a reference that
// the caller has to release.
template <class Interface, class Value>
Value got(Interface& object, HRESULT (STDMETHODCALLTYPE Interface::*get)(Value*))
{
    Value value{};
    EXPECT_EQ((object.*get)(&value), S_OK);
    return value;
}

// The counterpart of got for strings. By COM's rules the caller owns a returned BSTR, so it is
// received in a Bstr, which frees it once the characters have been copied into the result.
template <class Interface>
std::wstring text(Interface& object, HRESULT (STDMETHODCALLTYPE Interface::*get)(BSTR*))
{
    Bstr value;
    EXPECT_EQ((object.*get)(value.put()), S_OK);
    return value.str();
}

/// A field format whose exported options are none of their defaults.
RDFieldFormat customised()
{
    // Built anew on each call, so a test may change its copy without touching another one. The
    // export test checks these values against written-out numbers; the round trip compares a copy
    // with them.
    RDFieldFormat format;
    format.common().suppressIfDuplicated = true;
    format.common().useSystemDefaults = false;
    format.boolean().outputType = BooleanOutputType::yOrN;
    RDNumericFieldFormat& number = format.number();
    // Three decimals with rounding to a tenth is a pair that does not match, and both values are
    // kept as set. They leave as 3 and 10.
    number.setDecimalPlaces(3);
    number.setRoundingType(RoundingType::tenth);
    number.useLeadingZero = false;
    number.negativeType = NegativeType::bracketed;
    number.currencySymbolType = CurrencySymbolType::floating;
    number.suppressIfZero = true;
    number.thousandsSeparators = false;
    number.thousandSymbol = L"'";
    number.decimalSymbol = L",";
    // Differs from the EUR of the currency kind below, so a mix-up of the two kinds, which have
    // the same options, would show.
    number.currencySymbol = L"kr";
    number.oneSymbolPerPage = true;
    number.currencyPosition = CurrencyPosition::trailingOutside;
    number.displayReverseSign = true;
    number.zeroValueString = L"nil";
    format.currency().currencySymbol = L"EUR";
    format.dateTime().order = DateTimeOrder::timeThenDate;
    format.dateTime().separator = L" at ";
    RDStringFieldFormat& string = format.string();
    // The three indents differ from each other, so two swapped ones would be noticed.
    string.firstLineIndent = 100;
    string.leftIndent = 200;
    string.rightIndent = 300;
    string.lineSpacing = -1; // read as unsigned: 4294967295
    string.characterSpacing = 40;
    string.maxNumberOfLines = 3;
    return format;
}

TEST(FieldFormatObjects, AFieldFormatIsHandedOverKindByKindWithoutItsDateAndTimeObjects)
{
    const RDFieldFormat format = customised();
    const auto holder = made<IExternalFormatTarget>(ExternalClass::formatHolder);
    ASSERT_TRUE(holder);
    // Export fills the holder's slots, one object for each kind that is handed over. The checks
    // below read those objects back through their interfaces.
    ASSERT_EQ(format.exportToObjects(holder.get()), S_OK);

    const auto common = got(*holder, &IExternalFormatTarget::get_Common);
    ASSERT_TRUE(common);
    // A VARIANT_BOOL is compared with the constant, since VARIANT_TRUE is -1 and not 1.
    EXPECT_EQ(got(*common, &IExternalCommonFormat::get_SuppressIfDuplicated), VARIANT_TRUE);
    EXPECT_EQ(got(*common, &IExternalCommonFormat::get_UseSystemDefaults), VARIANT_FALSE);
    // Gives back the reference that came with the raw pointer from got; without it the object
    // would leak.
    common->Release();
    const auto boolean = got(*holder, &IExternalFormatTarget::get_Boolean);
    ASSERT_TRUE(boolean);
    // The plain numbers here and below fix what callers of the interfaces see, so renumbering an
    // enumeration such as BooleanOutputType would fail the test.
    EXPECT_EQ(got(*boolean, &IExternalBooleanFormat::get_OutputType), 3);
    boolean->Release();

    // Received in a ComPtr, which drops its reference by itself, so no Release is needed as it was
    // for the two objects above.
    ComPtr<IExternalNumberFormat> number;
    ASSERT_EQ(holder->get_Number(number.put()), S_OK);
    ASSERT_TRUE(number);
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_DecimalPlaces), 3);
    // RoundingType::tenth crosses the interface as 10: the number names a step of the enumeration,
    // not a count of digits.
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_RoundingType), 10);
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_UseLeadingZero), VARIANT_FALSE);
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_NegativeType), 3);
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_CurrencySymbolType), 2);
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_SuppressIfZero), VARIANT_TRUE);
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_ThousandsSeparators), VARIANT_FALSE);
    EXPECT_EQ(text(*number, &IExternalNumberFormat::get_ThousandSymbol), L"'");
    EXPECT_EQ(text(*number, &IExternalNumberFormat::get_DecimalSymbol), L",");
    EXPECT_EQ(text(*number, &IExternalNumberFormat::get_CurrencySymbol), L"kr") << "the number kind, not currency";
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_OneSymbolPerPage), VARIANT_TRUE);
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_CurrencyPosition), 3);
    EXPECT_EQ(got(*number, &IExternalNumberFormat::get_DisplayReverseSign), VARIANT_TRUE);
    EXPECT_EQ(text(*number, &IExternalNumberFormat::get_ZeroValueString), L"nil");

    // With all of its kinds a field format hands over the date-time kind only.
    ComPtr<IExternalDateFormat> date;
    ComPtr<IExternalTimeFormat> time;
    ComPtr<IExternalDateTimeFormat> dateTime;
    // Asking for an empty slot succeeds and gives a null pointer, so the result code alone does
    // not tell whether an object is there.
    ASSERT_EQ(holder->get_Date(date.put()), S_OK);
    ASSERT_EQ(holder->get_Time(time.put()), S_OK);
    ASSERT_EQ(holder->get_DateTime(dateTime.put()), S_OK);
    EXPECT_FALSE(date);
    EXPECT_FALSE(time);
    ASSERT_TRUE(dateTime);
    // timeThenDate, as customised sets it, crosses the interface as 1.
    EXPECT_EQ(got(*dateTime, &IExternalDateTimeFormat::get_DateTimeOrder), 1);
    EXPECT_EQ(text(*dateTime, &IExternalDateTimeFormat::get_DateTimeSeparator), L" at ");

    ComPtr<IExternalStringFormat> string;
    ASSERT_EQ(holder->get_String(string.put()), S_OK);
    ASSERT_TRUE(string);
    // Indents and line spacing sit one level deeper, in a paragraph object owned by the string
    // object. Character spacing and the line limit stay on the string object itself.
    ComPtr<IExternalParagraphFormat> paragraph;
    ASSERT_EQ(string->get_ParagraphFormat(paragraph.put()), S_OK);
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(got(*paragraph, &IExternalParagraphFormat::get_FirstLineIndent), 100);
    EXPECT_EQ(got(*paragraph, &IExternalParagraphFormat::get_LeftIndent), 200);
    EXPECT_EQ(got(*paragraph, &IExternalParagraphFormat::get_RightIndent), 300);
    // The field holds -1, whose 32 bits read as unsigned give 4294967295. The getter returns a
    // double, which holds that number exactly.
    EXPECT_EQ(got(*paragraph, &IExternalParagraphFormat::get_LineSpacing), 4294967295.0);
    EXPECT_EQ(got(*string, &IExternalStringFormat::get_CharacterSpacing), 40);
    EXPECT_EQ(got(*string, &IExternalStringFormat::get_MaxNumberOfLines), 3);

    EXPECT_EQ(format.exportToObjects(nullptr), E_POINTER);
}

TEST(FieldFormatObjects, TakingObjectsBackReplacesOnlyTheKindsThatHaveOne)
{
    const auto holder = made<IExternalFormatTarget>(ExternalClass::formatHolder);
    // Options that are not put on an object keep the object's own initial values, and the import
    // takes those over as well. That is why suppressIfZero ends up false further down.
    const auto number = made<IExternalNumberFormat>(ExternalClass::numberFormat);
    number->put_DecimalPlaces(1);
    number->put_RoundingType(static_cast<LONG>(RoundingType::hundred));
    number->put_UseLeadingZero(VARIANT_TRUE);
    // The temporary Bstr dies at the end of the statement. This works because, by COM's rules, an
    // object must copy a string it is given and wants to keep.
    number->put_ThousandSymbol(Bstr(L" ").get());
    number->put_DecimalSymbol(Bstr(L".").get());
    number->put_CurrencySymbol(Bstr(L"$").get());
    number->put_ZeroValueString(Bstr(L"-").get());
    number->put_ThousandsSeparators(1); // only VARIANT_TRUE counts as true
    holder->put_Number(number.get());
    // Import accepts separate date and time objects, although the export of a full format leaves
    // both of these slots empty.
    const auto date = made<IExternalDateFormat>(ExternalClass::dateFormat);
    date->put_YearType(static_cast<LONG>(YearType::longYear));
    date->put_MonthType(static_cast<LONG>(MonthType::longName));
    date->put_DayType(static_cast<LONG>(DayType::numeric));
    date->put_DateOrder(static_cast<LONG>(DateOrder::dayMonthYear));
    date->put_DateFirstSeparator(Bstr(L" ").get());
    date->put_DateSecondSeparator(Bstr(L", ").get());
    date->put_DayOfWeekSeparator(Bstr(L"/").get());
    holder->put_Date(date.get());
    const auto time = made<IExternalTimeFormat>(ExternalClass::timeFormat);
    time->put_TimeBase(static_cast<LONG>(TimeBase::twentyFourHour));
    time->put_AmString(Bstr(L"am").get());
    time->put_PmString(Bstr(L"pm").get());
    time->put_HourMinuteSeparator(Bstr(L"h").get());
    time->put_MinuteSecondSeparator(Bstr(L"m").get());
    holder->put_Time(time.get());
    const auto string = made<IExternalStringFormat>(ExternalClass::stringFormat);
    const auto paragraph = made<IExternalParagraphFormat>(ExternalClass::paragraphFormat);
    paragraph->put_LeftIndent(720);
    // The fraction is cut off, not rounded: 280.9 arrives as 280.
    paragraph->put_LineSpacing(280.9);
    string->put_ParagraphFormat(paragraph.get());
    string->put_MaxNumberOfLines(2);
    holder->put_String(string.get());

    // Starts from values that differ from those in the objects, so that a kind that was replaced
    // can be told from one that was left alone.
    RDFieldFormat format = customised();
    // Neither this nor the word wrap below is put on an object. After the import both are back at
    // the class default, which shows that a kind is replaced as a whole and not merged option by
    // option.
    format.date().dayOfWeekEnclosure = DayOfWeekEnclosure::brackets;
    format.string().wordWrap = WordWrap::off;
    ASSERT_EQ(format.importFromObjects(holder.get()), S_OK);

    const RDFieldFormat untouched = customised();
    EXPECT_TRUE(format.common().suppressIfDuplicated) << "no common object: the kind stays";
    EXPECT_EQ(format.boolean().outputType, BooleanOutputType::yOrN);
    EXPECT_EQ(format.dateTime().separator, L" at ");
    // The number object with its "$" goes to the number kind alone; the currency kind has the same
    // options but keeps EUR.
    EXPECT_EQ(format.currency().currencySymbol, L"EUR");

    EXPECT_EQ(format.number().decimalPlaces, 1);
    EXPECT_EQ(format.number().roundingType, RoundingType::hundred);
    EXPECT_EQ(format.number().thousandSymbol, L" ");
    EXPECT_EQ(format.number().zeroValueString, L"-");
    // The object was given 1, which is not VARIANT_TRUE, so the option reads as off.
    EXPECT_FALSE(format.number().thousandsSeparators);
    EXPECT_FALSE(format.number().suppressIfZero);

    EXPECT_EQ(format.date().yearType, YearType::longYear);
    EXPECT_EQ(format.date().monthType, MonthType::longName);
    EXPECT_EQ(format.date().dayType, DayType::numeric);
    EXPECT_EQ(format.date().dateOrder, DateOrder::dayMonthYear);
    EXPECT_EQ(format.date().secondSeparator, L", ");
    EXPECT_EQ(format.date().dayOfWeekSeparator, L"/");
    EXPECT_EQ(format.date().dayOfWeekEnclosure, RDDateFieldFormat().dayOfWeekEnclosure) << "the class default";

    EXPECT_EQ(format.time().timeBase, TimeBase::twentyFourHour);
    EXPECT_EQ(format.time().amString, L"am");
    EXPECT_EQ(format.time().hourMinuteSeparator, L"h");

    EXPECT_EQ(format.string().leftIndent, 720);
    EXPECT_EQ(format.string().lineSpacing, 280);
    // Taking over a line spacing also sets its type to exact. A spacing that is refused leaves the
    // type alone, as the last test shows.
    EXPECT_EQ(format.string().lineSpacingType, LineSpacingType::exact);
    EXPECT_EQ(format.string().maxNumberOfLines, 2);
    EXPECT_EQ(format.string().wordWrap, RDStringFieldFormat().wordWrap) << "the class default";

    // A null holder is reported as an error, just as on export.
    EXPECT_EQ(format.importFromObjects(nullptr), E_POINTER);
}

TEST(FieldFormatObjects, WhatIsHandedOverComesBackAsItWas)
{
    const RDFieldFormat original = customised();
    const auto holder = made<IExternalFormatTarget>(ExternalClass::formatHolder);
    ASSERT_EQ(original.exportToObjects(holder.get()), S_OK);
    // Starts with the defaults, from which the customised values differ, so an option that failed
    // to cross would show up as a difference.
    RDFieldFormat copy;
    ASSERT_EQ(copy.importFromObjects(holder.get()), S_OK);
    EXPECT_EQ(copy.common().suppressIfDuplicated, original.common().suppressIfDuplicated);
    EXPECT_EQ(copy.common().useSystemDefaults, original.common().useSystemDefaults);
    EXPECT_EQ(copy.boolean().outputType, original.boolean().outputType);
    const RDNumericFieldFormat& number = copy.number();
    EXPECT_EQ(number.decimalPlaces, original.number().decimalPlaces);
    EXPECT_EQ(number.roundingType, original.number().roundingType);
    EXPECT_EQ(number.negativeType, original.number().negativeType);
    EXPECT_EQ(number.currencyPosition, original.number().currencyPosition);
    EXPECT_EQ(number.currencySymbol, original.number().currencySymbol);
    EXPECT_EQ(number.displayReverseSign, original.number().displayReverseSign);
    // Date and time options are not compared, because the export hands over no objects for those
    // two kinds.
    EXPECT_EQ(copy.dateTime().order, original.dateTime().order);
    EXPECT_EQ(copy.dateTime().separator, original.dateTime().separator);
    EXPECT_EQ(copy.string().rightIndent, original.string().rightIndent);
    EXPECT_EQ(copy.string().characterSpacing, original.string().characterSpacing);
    EXPECT_EQ(copy.string().maxNumberOfLines, original.string().maxNumberOfLines);
    // Out as 4294967295.0 and back in as -1: import must accept the unsigned range up to that
    // number as well as negative values.
    EXPECT_EQ(copy.string().lineSpacing, original.string().lineSpacing) << "the same 32 bits";
}

// Converting a double to a 32-bit integer that cannot hold it is undefined in C++, so the range
// must be tested before the conversion. Such a spacing is passed over and the import still
// succeeds.
TEST(FieldFormatObjects, ALineSpacingThatNoWholeNumberOf32BitsCanHoldIsNotTaken)
{
    // 4294967296 is one more than 32 unsigned bits can hold, and -3e9 lies below the signed
    // minimum of -2147483648. NaN makes any ordering comparison false, so a check that merely
    // looks for values too small or too large would let it through.
    for (const double spacing : {4294967296.0, -3e9, std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        const auto holder = made<IExternalFormatTarget>(ExternalClass::formatHolder);
        const auto string = made<IExternalStringFormat>(ExternalClass::stringFormat);
        const auto paragraph = made<IExternalParagraphFormat>(ExternalClass::paragraphFormat);
        paragraph->put_LineSpacing(spacing);
        string->put_ParagraphFormat(paragraph.get());
        holder->put_String(string.get());
        // A new format for each spacing, so nothing taken over in an earlier round can hide behind
        // the defaults.
        RDFieldFormat format;
        ASSERT_EQ(format.importFromObjects(holder.get()), S_OK);
        EXPECT_EQ(format.string().lineSpacing, RDStringFieldFormat().lineSpacing) << spacing;
        EXPECT_EQ(format.string().lineSpacingType, RDStringFieldFormat().lineSpacingType) << spacing;
    }
}

} // namespace
} // namespace zentyr::test
