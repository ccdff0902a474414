// Hands a field format to the repository's format objects, one object for each kind, and takes one back from them
// (interfaces/ExternalFormatObjects.h).
#include "formats/field/RDFieldFormat.h"

#include "formats/field/RDBooleanFieldFormat.h"
#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDDateFieldFormat.h"
#include "formats/field/RDDateTimeFieldFormat.h"
#include "formats/field/RDNumericFieldFormat.h"
#include "formats/field/RDStringFieldFormat.h"
#include "formats/field/RDTimeFieldFormat.h"
#include "formats/object/ExternalProperties.h"
#include "interfaces/ExternalFormatObjects.h"

namespace zentyr {

namespace {

// The results of the put calls are not looked at: the model keeps what it can.

template <class Object>
HRESULT create(const CLSID& classId, ComPtr<Object>& object)
{
    // Every object made for the export goes through here, so they all share one class context. The
    // interface comes from the type of the pointer, and the compiler cannot check that classId
    // names a class that has it.
    return object.createInstance(classId, externalClassContext);
}

// The objects receive the bare number of an enumerator, so yesOrNo, the third of
// BooleanOutputType, goes out as 2. Reordering an enumeration would change what they are told.
LONG code(auto choice)
{
    return static_cast<LONG>(choice);
}

// exportKind picks among these overloads by the type of the object. They pass on the plain option
// values only; the formulas that a kind may hold for its conditions do not go along.
void fill(IExternalCommonFormat& object, const RDCommonFieldFormat& common)
{
    object.put_SuppressIfDuplicated(toExternalFlag(common.suppressIfDuplicated));
    object.put_UseSystemDefaults(toExternalFlag(common.useSystemDefaults));
}

void fill(IExternalBooleanFormat& object, const RDBooleanFieldFormat& boolean)
{
    object.put_OutputType(code(boolean.outputType));
}

// Every option here is put from the field as it stands, without the setters that read() needs on
// the way back.
void fill(IExternalNumberFormat& object, const RDNumericFieldFormat& number)
{
    object.put_DecimalPlaces(number.decimalPlaces);
    object.put_RoundingType(code(number.roundingType));
    object.put_UseLeadingZero(toExternalFlag(number.useLeadingZero));
    object.put_NegativeType(code(number.negativeType));
    object.put_CurrencySymbolType(code(number.currencySymbolType));
    object.put_SuppressIfZero(toExternalFlag(number.suppressIfZero));
    object.put_ThousandsSeparators(toExternalFlag(number.thousandsSeparators));
    // The temporary Bstr lives until the end of the statement, so the pointer is good for the
    // duration of the call. By the rules of COM the object copies the text if it wants to keep it.
    object.put_ThousandSymbol(Bstr(number.thousandSymbol).get());
    object.put_DecimalSymbol(Bstr(number.decimalSymbol).get());
    object.put_CurrencySymbol(Bstr(number.currencySymbol).get());
    object.put_OneSymbolPerPage(toExternalFlag(number.oneSymbolPerPage));
    object.put_CurrencyPosition(code(number.currencyPosition));
    object.put_DisplayReverseSign(toExternalFlag(number.displayReverseSign));
    object.put_ZeroValueString(Bstr(number.zeroValueString).get());
}

// Only what joins the two halves goes out: their order and the text between them. The options of
// the date and of the time are not part of this object.
void fill(IExternalDateTimeFormat& object, const RDDateTimeFieldFormat& dateTime)
{
    object.put_DateTimeOrder(code(dateTime.order));
    object.put_DateTimeSeparator(Bstr(dateTime.separator).get());
}

/// The result of the last creation: the paragraph format's, when the string object was made.
HRESULT fill(IExternalStringFormat& object, const RDStringFieldFormat& string)
{
    // Indents and line spacing belong to a separate paragraph object, so that one is made before
    // anything is put. If it cannot be made, the early return leaves the string object exactly as
    // it was created.
    ComPtr<IExternalParagraphFormat> paragraph;
    const HRESULT created = create(ExternalClass::paragraphFormat, paragraph);
    if (FAILED(created))
        return created;
    paragraph->put_FirstLineIndent(string.firstLineIndent);
    paragraph->put_LeftIndent(string.leftIndent);
    paragraph->put_RightIndent(string.rightIndent);
    // The detour through the unsigned type turns a negative spacing into a large positive number:
    // -1 goes out as 4294967295.0. lineSpacingOf() undoes this, so the two must change together.
    // The spacing's type is not sent.
    paragraph->put_LineSpacing(static_cast<double>(static_cast<std::uint32_t>(string.lineSpacing)));
    // Handed over only after it has been filled, so it makes no difference whether the string
    // object keeps the pointer or copies the values.
    object.put_ParagraphFormat(paragraph.get());
    object.put_CharacterSpacing(string.characterSpacing);
    object.put_MaxNumberOfLines(static_cast<short>(string.maxNumberOfLines));
    return created;
}

/// Makes an object of the class, fills it and hands it to the target; the result is the creation's.
template <class Object, class Kind, class Put>
HRESULT exportKind(const CLSID& classId, const Kind& kind, Put put)
{
    ComPtr<Object> object;
    const HRESULT created = create(classId, object);
    // A kind whose object cannot be made is passed over: neither fill nor put runs, and the target
    // is not told about it.
    if (SUCCEEDED(created)) {
        fill(*object, kind);
        // put gets a bare pointer, and the reference held here ends with the function. A target
        // that keeps the object has to add a reference of its own.
        put(object.get());
    }
    return created;
}

// Reading the objects back. A get that fails leaves the option as the kind's class default has it.

void read(const ComPtr<IExternalCommonFormat>& object, RDCommonFieldFormat& common)
{
    getExternal(object, &IExternalCommonFormat::get_SuppressIfDuplicated, common.suppressIfDuplicated);
    getExternal(object, &IExternalCommonFormat::get_UseSystemDefaults, common.useSystemDefaults);
}

void read(const ComPtr<IExternalBooleanFormat>& object, RDBooleanFieldFormat& boolean)
{
    getExternal(object, &IExternalBooleanFormat::get_OutputType, boolean.outputType);
}

// Places and rounding go through the setters because the two depend on each other; the remaining
// options are independent and are stored directly.
void read(const ComPtr<IExternalNumberFormat>& object, RDNumericFieldFormat& number)
{
    // The decimal places first, so that the rounding that follows pushes them as the user's choice would.
    LONG places = number.decimalPlaces;
    if (SUCCEEDED(object->get_DecimalPlaces(&places)))
        number.setDecimalPlaces(static_cast<std::uint16_t>(places));
    LONG rounding = 0;
    // Has to stay behind the decimal places. In the reverse order, setting the places would come
    // last and could override what the rounding had done to them.
    if (SUCCEEDED(object->get_RoundingType(&rounding)))
        number.setRoundingType(static_cast<RoundingType>(rounding));
    getExternal(object, &IExternalNumberFormat::get_UseLeadingZero, number.useLeadingZero);
    getExternal(object, &IExternalNumberFormat::get_NegativeType, number.negativeType);
    getExternal(object, &IExternalNumberFormat::get_CurrencySymbolType, number.currencySymbolType);
    getExternal(object, &IExternalNumberFormat::get_SuppressIfZero, number.suppressIfZero);
    getExternal(object, &IExternalNumberFormat::get_ThousandsSeparators, number.thousandsSeparators);
    getExternal(object, &IExternalNumberFormat::get_ThousandSymbol, number.thousandSymbol);
    getExternal(object, &IExternalNumberFormat::get_DecimalSymbol, number.decimalSymbol);
    getExternal(object, &IExternalNumberFormat::get_CurrencySymbol, number.currencySymbol);
    getExternal(object, &IExternalNumberFormat::get_OneSymbolPerPage, number.oneSymbolPerPage);
    getExternal(object, &IExternalNumberFormat::get_CurrencyPosition, number.currencyPosition);
    getExternal(object, &IExternalNumberFormat::get_DisplayReverseSign, number.displayReverseSign);
    getExternal(object, &IExternalNumberFormat::get_ZeroValueString, number.zeroValueString);
}

// The prefix and suffix separators and the enclosure of the day of the week are not read. After an
// import they have their class defaults: empty, empty and none.
void read(const ComPtr<IExternalDateFormat>& object, RDDateFieldFormat& date)
{
    getExternal(object, &IExternalDateFormat::get_YearType, date.yearType);
    getExternal(object, &IExternalDateFormat::get_MonthType, date.monthType);
    getExternal(object, &IExternalDateFormat::get_DayType, date.dayType);
    getExternal(object, &IExternalDateFormat::get_DateWindowsDefaultType, date.windowsDefaultType);
    getExternal(object, &IExternalDateFormat::get_DateOrder, date.dateOrder);
    getExternal(object, &IExternalDateFormat::get_DayOfWeekType, date.dayOfWeekType);
    getExternal(object, &IExternalDateFormat::get_DayOfWeekSeparator, date.dayOfWeekSeparator);
    getExternal(object, &IExternalDateFormat::get_DayOfWeekPosition, date.dayOfWeekPosition);
    getExternal(object, &IExternalDateFormat::get_DateFirstSeparator, date.firstSeparator);
    getExternal(object, &IExternalDateFormat::get_DateSecondSeparator, date.secondSeparator);
    getExternal(object, &IExternalDateFormat::get_DateEraType, date.eraType);
    getExternal(object, &IExternalDateFormat::get_DateCalendarType, date.calendarType);
}

// Like the date's, this overload has no fill() to match it: the export makes no time object, so
// one is read only if the source supplies it.
void read(const ComPtr<IExternalTimeFormat>& object, RDTimeFieldFormat& time)
{
    getExternal(object, &IExternalTimeFormat::get_TimeBase, time.timeBase);
    getExternal(object, &IExternalTimeFormat::get_AmPmType, time.amPmType);
    getExternal(object, &IExternalTimeFormat::get_HourType, time.hourType);
    getExternal(object, &IExternalTimeFormat::get_MinuteType, time.minuteType);
    getExternal(object, &IExternalTimeFormat::get_SecondType, time.secondType);
    getExternal(object, &IExternalTimeFormat::get_PmString, time.pmString);
    getExternal(object, &IExternalTimeFormat::get_AmString, time.amString);
    getExternal(object, &IExternalTimeFormat::get_MinuteSecondSeparator, time.minuteSecondSeparator);
    getExternal(object, &IExternalTimeFormat::get_HourMinuteSeparator, time.hourMinuteSeparator);
}

void read(const ComPtr<IExternalDateTimeFormat>& object, RDDateTimeFieldFormat& dateTime)
{
    getExternal(object, &IExternalDateTimeFormat::get_DateTimeOrder, dateTime.order);
    getExternal(object, &IExternalDateTimeFormat::get_DateTimeSeparator, dateTime.separator);
}

/// The export hands the spacing over as an unsigned number, so a whole number up to 2^32 - 1 comes back to the same
/// 32 bits. What cannot be one (out of range, not a number) leaves the spacing as it is.
bool lineSpacingOf(double spacing, std::int32_t& lineSpacing)
{
    // Both bounds are exclusive and lie one beyond the last whole number that fits, because the
    // cast cuts off the fraction: 4294967295.5 still becomes 4294967295, and -2147483648.5 becomes
    // -2147483648.
    constexpr double beyondUnsigned = 4294967296.0;
    constexpr double belowSigned = -2147483649.0;
    // Written as a negated "inside" test so that a NaN, for which every comparison is false, is
    // turned away too. Casting such a value, or one out of range, to an integer would be undefined
    // behaviour.
    if (!(spacing > belowSigned && spacing < beyondUnsigned))
        return false;
    // The unsigned step is for the numbers from 2^31 up, which a direct cast to a signed integer
    // could not take: 4294967295.0 becomes 0xFFFFFFFF and then -1. A spacing that arrives as -1.0
    // takes the other branch and also gives -1.
    lineSpacing = spacing >= 0 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(spacing))
                               : static_cast<std::int32_t>(spacing);
    return true;
}

void read(const ComPtr<IExternalStringFormat>& object, RDStringFieldFormat& string)
{
    ComPtr<IExternalParagraphFormat> paragraph;
    // A get may succeed and still deliver no object, so the pointer is tested as well. Without a
    // paragraph the indents and the spacing keep their defaults, while the string's own options
    // below are still read.
    if (SUCCEEDED(object->get_ParagraphFormat(paragraph.put())) && paragraph) {
        getExternal(paragraph, &IExternalParagraphFormat::get_FirstLineIndent, string.firstLineIndent);
        getExternal(paragraph, &IExternalParagraphFormat::get_LeftIndent, string.leftIndent);
        getExternal(paragraph, &IExternalParagraphFormat::get_RightIndent, string.rightIndent);
        double spacing = 0;
        // The object gives the spacing as a bare number, so the type becomes exact once that
        // number has been taken. If the get fails or the number does not fit, number and type both
        // stay at their defaults.
        if (SUCCEEDED(paragraph->get_LineSpacing(&spacing)) && lineSpacingOf(spacing, string.lineSpacing))
            string.lineSpacingType = LineSpacingType::exact;
    }
    getExternal(object, &IExternalStringFormat::get_CharacterSpacing, string.characterSpacing);
    getExternal(object, &IExternalStringFormat::get_MaxNumberOfLines, string.maxNumberOfLines);
}

/// Gets the source's object of a kind; with one, the kind becomes its class defaults filled from it.
template <class Object, class Kind>
HRESULT importKind(IExternalFormatTarget& source, HRESULT (STDMETHODCALLTYPE IExternalFormatTarget::*get)(Object**),
                   Kind& kind)
{
    ComPtr<Object> object;
    const HRESULT result = (source.*get)(object.put());
    // The object decides, not the result: a get that succeeds with a null pointer leaves the kind
    // untouched, and the caller still sees success.
    if (object) {
        // Reading into a fresh kind keeps old values from mixing with new ones: an option whose
        // get fails ends up with the class default, not with what the format had before.
        Kind replacement;
        read(object, replacement);
        kind = replacement;
    }
    return result;
}

} // namespace

// The kinds are independent. One that fails does not stop those after it, and its failure does not
// show in the result, which speaks for the string kind alone.
HRESULT RDFieldFormat::exportToObjects(IExternalFormatTarget* target) const
{
    if (!target)
        return E_POINTER;
    exportKind<IExternalCommonFormat>(ExternalClass::commonFormat, common(),
                                      [&](IExternalCommonFormat* object) { target->put_Common(object); });
    exportKind<IExternalBooleanFormat>(ExternalClass::booleanFormat, boolean(),
                                       [&](IExternalBooleanFormat* object) { target->put_Boolean(object); });
    // The currency kind is never handed over.
    exportKind<IExternalNumberFormat>(ExternalClass::numberFormat, number(),
                                      [&](IExternalNumberFormat* object) { target->put_Number(object); });
    // A field format holds all of its kinds, and with the date-time kind there the date and time objects are not
    // made: that kind stands for both.
    exportKind<IExternalDateTimeFormat>(ExternalClass::dateTimeFormat, dateTime(),
                                        [&](IExternalDateTimeFormat* object) { target->put_DateTime(object); });
    // Not done through exportKind, because filling a string object can itself fail, and that
    // result has to replace the one of the creation.
    ComPtr<IExternalStringFormat> object;
    HRESULT result = create(ExternalClass::stringFormat, object);
    if (SUCCEEDED(result)) {
        // Without a paragraph format the string object goes without its properties.
        result = fill(*object, string());
        target->put_String(object.get());
    }
    return result;
}

// As with the export, only the string kind's result reaches the caller. Success therefore does not
// mean that the other kinds were found, and those that were read stay changed even when the result
// is a failure.
HRESULT RDFieldFormat::importFromObjects(IExternalFormatTarget* source)
{
    if (!source)
        return E_POINTER;
    importKind(*source, &IExternalFormatTarget::get_Common, common());
    importKind(*source, &IExternalFormatTarget::get_Boolean, boolean());
    importKind(*source, &IExternalFormatTarget::get_Number, number());
    // Unlike the export, the import asks for the date and time objects separately, since the
    // date-time object does not carry their options.
    importKind(*source, &IExternalFormatTarget::get_Date, date());
    importKind(*source, &IExternalFormatTarget::get_Time, time());
    importKind(*source, &IExternalFormatTarget::get_DateTime, dateTime());
    return importKind(*source, &IExternalFormatTarget::get_String, string());
}

} // namespace zentyr
