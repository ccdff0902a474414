/*
 * Keeps formatting settings for fields in small COM objects whose properties are plain get and put
 * pairs, with no check of what a value means. FORMAT_PROPERTY writes the pair for a member, and
 * the give and take overloads of the FormatObject base choose by the member's type how the value
 * crosses the interface: as a number, a text or an object. The setting classes know nothing of
 * each other; FormatHolder ties them together by holding one object of each kind. Two tables at
 * the end match class ids, creating functions and names by position, and the module's entry points
 * read them through the two functions that close the namespace.
 */
#include "companions/repository/FormatObjects.h"

#include "framework/WithoutTypeInformation.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "interfaces/ExternalFormatObjects.h"

#include <string>

namespace zentyr::repository {

namespace {

/// The four methods that the model's interfaces begin with, none of which a caller needs.
template <class Interface>
class FormatObject : public WithoutTypeInformation<ComObject<Interface>>
{
public:
    // These fill places in the interface's method table ahead of the properties. E_NOTIMPL makes a
    // call fail openly instead of seeming to have done something.
    STDMETHOD(reserved0)() override { return E_NOTIMPL; }
    STDMETHOD(reserved1)() override { return E_NOTIMPL; }
    STDMETHOD(reserved2)() override { return E_NOTIMPL; }
    STDMETHOD(reserved3)() override { return E_NOTIMPL; }

protected:
    // Value is deduced from both arguments, so this overload fits only where member and result
    // have the same type, such as LONG and LONG*. A std::wstring with a BSTR*, or a ComPtr with an
    // interface pointer, makes the deduction conflict and leaves the call to the overloads below.
    template <class Value>
    static HRESULT give(const Value& held, Value* out)
    {
        if (!out)
            return E_POINTER;
        *out = held;
        return S_OK;
    }
    // There is no null check of its own here; the result pointer goes on to returnBstr as it came.
    static HRESULT give(const std::wstring& held, BSTR* out) { return returnBstr(held, out); }
    template <class Held>
    static HRESULT give(const ComPtr<Held>& held, Held** out)
    {
        return held.copyTo(out);
    }

    // Values are stored as given, without a range check: putting -5 as DecimalPlaces succeeds and
    // reads back as -5.
    template <class Value>
    static HRESULT take(Value& held, Value value)
    {
        held = value;
        return S_OK;
    }
    static HRESULT take(std::wstring& held, BSTR value)
    {
        // Copying the text can allocate and throw, and no C++ exception may leave a COM method, so
        // the assignment runs inside comBoundary. The caller keeps its own BSTR.
        return comBoundary([&] {
            held = bstrView(value);
            return S_OK;
        });
    }
    template <class Held>
    static HRESULT take(ComPtr<Held>& held, Held* value)
    {
        // The object itself is held, not a copy of it, so a later change through the caller's
        // pointer shows to whoever gets the property.
        held = value;
        return S_OK;
    }
};

// The member's type must suit Type: std::wstring for BSTR, ComPtr<X> for X*, and otherwise the
// very same type. A short member with a LONG property would match no overload and fail to compile.
#define FORMAT_PROPERTY(Type, Name, member)                                                                            \
    STDMETHOD(get_##Name)(Type * value) override                                                                       \
    {                                                                                                                  \
        return this->give(member, value);                                                                              \
    }                                                                                                                  \
    STDMETHOD(put_##Name)(Type value) override                                                                         \
    {                                                                                                                  \
        return this->take(member, value);                                                                              \
    }

// Flags keep the exact VARIANT_BOOL that was put: a caller that puts 1 reads 1 back, not
// VARIANT_TRUE, which is -1.
class CommonFormat final : public FormatObject<IExternalCommonFormat>
{
public:
    FORMAT_PROPERTY(VARIANT_BOOL, SuppressIfDuplicated, m_suppressIfDuplicated)
    FORMAT_PROPERTY(VARIANT_BOOL, UseSystemDefaults, m_useSystemDefaults)

private:
    VARIANT_BOOL m_suppressIfDuplicated = VARIANT_FALSE;
    VARIANT_BOOL m_useSystemDefaults = VARIANT_FALSE;
};

class BooleanFormat final : public FormatObject<IExternalBooleanFormat>
{
public:
    FORMAT_PROPERTY(LONG, OutputType, m_outputType)

private:
    LONG m_outputType = 0;
};

// No setting here affects another. Putting ThousandSymbol leaves ThousandsSeparators as it was,
// and ZeroValueString is kept whatever SuppressIfZero says.
class NumberFormat final : public FormatObject<IExternalNumberFormat>
{
public:
    // The interface fixes the order of the method table, so these lines may be reordered freely;
    // the override in the macro rejects a name or type that the interface lacks.
    FORMAT_PROPERTY(LONG, DecimalPlaces, m_decimalPlaces)
    FORMAT_PROPERTY(LONG, RoundingType, m_roundingType)
    FORMAT_PROPERTY(VARIANT_BOOL, UseLeadingZero, m_useLeadingZero)
    FORMAT_PROPERTY(LONG, NegativeType, m_negativeType)
    FORMAT_PROPERTY(LONG, CurrencySymbolType, m_currencySymbolType)
    FORMAT_PROPERTY(VARIANT_BOOL, SuppressIfZero, m_suppressIfZero)
    FORMAT_PROPERTY(VARIANT_BOOL, ThousandsSeparators, m_thousandsSeparators)
    FORMAT_PROPERTY(BSTR, ThousandSymbol, m_thousandSymbol)
    FORMAT_PROPERTY(BSTR, DecimalSymbol, m_decimalSymbol)
    FORMAT_PROPERTY(BSTR, CurrencySymbol, m_currencySymbol)
    FORMAT_PROPERTY(VARIANT_BOOL, OneSymbolPerPage, m_oneSymbolPerPage)
    FORMAT_PROPERTY(LONG, CurrencyPosition, m_currencyPosition)
    FORMAT_PROPERTY(VARIANT_BOOL, DisplayReverseSign, m_displayReverseSign)
    FORMAT_PROPERTY(BSTR, ZeroValueString, m_zeroValueString)

private:
    LONG m_decimalPlaces = 0;
    LONG m_roundingType = 0;
    VARIANT_BOOL m_useLeadingZero = VARIANT_FALSE;
    LONG m_negativeType = 0;
    LONG m_currencySymbolType = 0;
    VARIANT_BOOL m_suppressIfZero = VARIANT_FALSE;
    VARIANT_BOOL m_thousandsSeparators = VARIANT_FALSE;
    // The symbols stay empty until they are put; none is filled in from the user's locale.
    std::wstring m_thousandSymbol;
    std::wstring m_decimalSymbol;
    std::wstring m_currencySymbol;
    VARIANT_BOOL m_oneSymbolPerPage = VARIANT_FALSE;
    LONG m_currencyPosition = 0;
    VARIANT_BOOL m_displayReverseSign = VARIANT_FALSE;
    std::wstring m_zeroValueString;
};

// Some members drop the Date prefix of their property: DateOrder is m_order, and DateEraType is
// m_eraType.
class DateFormat final : public FormatObject<IExternalDateFormat>
{
public:
    FORMAT_PROPERTY(LONG, YearType, m_yearType)
    FORMAT_PROPERTY(LONG, MonthType, m_monthType)
    FORMAT_PROPERTY(LONG, DayType, m_dayType)
    FORMAT_PROPERTY(LONG, DateWindowsDefaultType, m_windowsDefaultType)
    FORMAT_PROPERTY(LONG, DateOrder, m_order)
    FORMAT_PROPERTY(LONG, DayOfWeekType, m_dayOfWeekType)
    FORMAT_PROPERTY(BSTR, DayOfWeekSeparator, m_dayOfWeekSeparator)
    FORMAT_PROPERTY(LONG, DayOfWeekPosition, m_dayOfWeekPosition)
    FORMAT_PROPERTY(BSTR, DateFirstSeparator, m_firstSeparator)
    FORMAT_PROPERTY(BSTR, DateSecondSeparator, m_secondSeparator)
    FORMAT_PROPERTY(LONG, DateEraType, m_eraType)
    FORMAT_PROPERTY(LONG, DateCalendarType, m_calendarType)

private:
    LONG m_yearType = 0;
    LONG m_monthType = 0;
    LONG m_dayType = 0;
    LONG m_windowsDefaultType = 0;
    LONG m_order = 0;
    LONG m_dayOfWeekType = 0;
    std::wstring m_dayOfWeekSeparator;
    LONG m_dayOfWeekPosition = 0;
    std::wstring m_firstSeparator;
    std::wstring m_secondSeparator;
    LONG m_eraType = 0;
    LONG m_calendarType = 0;
};

// The texts for morning and afternoon are kept whatever TimeBase is.
class TimeFormat final : public FormatObject<IExternalTimeFormat>
{
public:
    FORMAT_PROPERTY(LONG, TimeBase, m_timeBase)
    FORMAT_PROPERTY(LONG, AmPmType, m_amPmType)
    FORMAT_PROPERTY(LONG, HourType, m_hourType)
    FORMAT_PROPERTY(LONG, MinuteType, m_minuteType)
    FORMAT_PROPERTY(LONG, SecondType, m_secondType)
    FORMAT_PROPERTY(BSTR, PmString, m_pmString)
    FORMAT_PROPERTY(BSTR, AmString, m_amString)
    FORMAT_PROPERTY(BSTR, MinuteSecondSeparator, m_minuteSecondSeparator)
    FORMAT_PROPERTY(BSTR, HourMinuteSeparator, m_hourMinuteSeparator)

private:
    LONG m_timeBase = 0;
    LONG m_amPmType = 0;
    LONG m_hourType = 0;
    LONG m_minuteType = 0;
    LONG m_secondType = 0;
    std::wstring m_pmString;
    std::wstring m_amString;
    std::wstring m_minuteSecondSeparator;
    std::wstring m_hourMinuteSeparator;
};

// Holds just what joins a date and a time; the two parts have their own settings in DateFormat and
// TimeFormat.
class DateTimeFormat final : public FormatObject<IExternalDateTimeFormat>
{
public:
    FORMAT_PROPERTY(LONG, DateTimeOrder, m_order)
    FORMAT_PROPERTY(BSTR, DateTimeSeparator, m_separator)

private:
    LONG m_order = 0;
    std::wstring m_separator;
};

class StringFormat final : public FormatObject<IExternalStringFormat>
{
public:
    FORMAT_PROPERTY(IExternalParagraphFormat*, ParagraphFormat, m_paragraphFormat)
    FORMAT_PROPERTY(LONG, CharacterSpacing, m_characterSpacing)
    FORMAT_PROPERTY(short, MaxNumberOfLines, m_maxNumberOfLines)

private:
    // Starts with no object: a new StringFormat does not create a paragraph format, so one must be
    // put first.
    ComPtr<IExternalParagraphFormat> m_paragraphFormat;
    LONG m_characterSpacing = 0;
    short m_maxNumberOfLines = 0;
};

/// Holds one object of each kind, for a field format to be handed to or taken from.
class FormatHolder final : public FormatObject<IExternalFormatTarget>
{
public:
    FORMAT_PROPERTY(IExternalCommonFormat*, Common, m_common)
    FORMAT_PROPERTY(IExternalBooleanFormat*, Boolean, m_boolean)
    FORMAT_PROPERTY(IExternalNumberFormat*, Number, m_number)
    FORMAT_PROPERTY(IExternalDateFormat*, Date, m_date)
    FORMAT_PROPERTY(IExternalTimeFormat*, Time, m_time)
    FORMAT_PROPERTY(IExternalDateTimeFormat*, DateTime, m_dateTime)
    FORMAT_PROPERTY(IExternalStringFormat*, String, m_string)

private:
    // The seven members begin without an object, and the holder creates none itself. An empty one
    // therefore means that this kind of format was not put, or was put as null.
    ComPtr<IExternalCommonFormat> m_common;
    ComPtr<IExternalBooleanFormat> m_boolean;
    ComPtr<IExternalNumberFormat> m_number;
    ComPtr<IExternalDateFormat> m_date;
    ComPtr<IExternalTimeFormat> m_time;
    ComPtr<IExternalDateTimeFormat> m_dateTime;
    ComPtr<IExternalStringFormat> m_string;
};

#undef FORMAT_PROPERTY

// DllGetClassObject searches this table by class id, so a class that is missing here cannot be
// created through the module.
constexpr CreatableClass classes[] = {
    {ExternalClass::commonFormat, createComObject<CommonFormat>},
    {ExternalClass::booleanFormat, createComObject<BooleanFormat>},
    {ExternalClass::numberFormat, createComObject<NumberFormat>},
    {ExternalClass::dateFormat, createComObject<DateFormat>},
    {ExternalClass::timeFormat, createComObject<TimeFormat>},
    {ExternalClass::dateTimeFormat, createComObject<DateTimeFormat>},
    {ExternalClass::stringFormat, createComObject<StringFormat>},
    {ExternalClass::formatHolder, createComObject<FormatHolder>},
};

// Must follow the order of the classes above, because DllRegisterServer registers the name at an
// index with the class id at the same index.
constexpr const wchar_t* classNames[] = {
    L"Zentyr Repository Common Format", L"Zentyr Repository Boolean Format", L"Zentyr Repository Number Format",
    L"Zentyr Repository Date Format",   L"Zentyr Repository Time Format",    L"Zentyr Repository Date-Time Format",
    L"Zentyr Repository String Format", L"Zentyr Repository Format Holder",
};
// Catches a class added without a name or the reverse, but not two names that changed places.
static_assert(std::size(classNames) == std::size(classes));

} // namespace

std::span<const CreatableClass> formatClasses()
{
    return classes;
}

std::span<const wchar_t* const> formatClassNames()
{
    return classNames;
}

} // namespace zentyr::repository
