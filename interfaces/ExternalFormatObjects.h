// The format objects of the repository component's object model, one class for each kind of value, which a field
// format is handed to and taken back from (RDFieldFormat::exportToObjects and importFromObjects). Only the order of
// the methods is fixed: each interface has IDispatch's seven, then IExternalItem's four that the server never calls,
// then one get and put pair for each property in the order below. ztrepository.dll serves the classes.
#pragma once

#include "interfaces/RepositoryFormats.h"

namespace zentyr {

// clang-format off

#define ZENTYR_EXTERNAL_PROPERTY(Type, Name) \
    STDMETHOD(get_##Name)(Type* value) = 0; \
    STDMETHOD(put_##Name)(Type value) = 0

// Property pairs start after eleven inherited slots, counted from 0: IDispatch's seven, which
// include IUnknown's three, and IExternalItem's four. Property n, also counted from 0, has its get
// in slot 11 + 2n and its put in the next, so SuppressIfDuplicated takes 11 and 12,
// UseSystemDefaults 13 and 14. Compiled callers reach a method by its slot, so inserting, removing
// or moving a property redirects their later calls with no error at build time.
struct IExternalCommonFormat : IExternalItem
{
    // VARIANT_BOOL is 16 bits wide and its true is -1 (VARIANT_TRUE), so a C++ bool needs
    // converting before a put, and a value got is best compared with VARIANT_FALSE.
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, SuppressIfDuplicated);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, UseSystemDefaults);
};

struct IExternalBooleanFormat : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(LONG, OutputType);
};

struct IExternalNumberFormat : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(LONG, DecimalPlaces);
    ZENTYR_EXTERNAL_PROPERTY(LONG, RoundingType);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, UseLeadingZero);
    ZENTYR_EXTERNAL_PROPERTY(LONG, NegativeType);
    ZENTYR_EXTERNAL_PROPERTY(LONG, CurrencySymbolType);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, SuppressIfZero);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, ThousandsSeparators);
    // By COM's rules the caller frees the BSTR that a get hands out with SysFreeString, and keeps
    // ownership of the one it passes to a put. A null BSTR means the same as an empty text.
    ZENTYR_EXTERNAL_PROPERTY(BSTR, ThousandSymbol);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, DecimalSymbol);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, CurrencySymbol);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, OneSymbolPerPage);
    ZENTYR_EXTERNAL_PROPERTY(LONG, CurrencyPosition);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, DisplayReverseSign);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, ZeroValueString);
};

struct IExternalDateFormat : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(LONG, YearType);
    ZENTYR_EXTERNAL_PROPERTY(LONG, MonthType);
    ZENTYR_EXTERNAL_PROPERTY(LONG, DayType);
    ZENTYR_EXTERNAL_PROPERTY(LONG, DateWindowsDefaultType);
    ZENTYR_EXTERNAL_PROPERTY(LONG, DateOrder);
    ZENTYR_EXTERNAL_PROPERTY(LONG, DayOfWeekType);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, DayOfWeekSeparator);
    ZENTYR_EXTERNAL_PROPERTY(LONG, DayOfWeekPosition);
    // Both separators have the same type, so exchanging these two lines would still compile but
    // swap the texts. The first is property 8, in slots 27 and 28, and the second follows in 29
    // and 30.
    ZENTYR_EXTERNAL_PROPERTY(BSTR, DateFirstSeparator);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, DateSecondSeparator);
    ZENTYR_EXTERNAL_PROPERTY(LONG, DateEraType);
    ZENTYR_EXTERNAL_PROPERTY(LONG, DateCalendarType);
};

struct IExternalTimeFormat : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(LONG, TimeBase);
    ZENTYR_EXTERNAL_PROPERTY(LONG, AmPmType);
    ZENTYR_EXTERNAL_PROPERTY(LONG, HourType);
    ZENTYR_EXTERNAL_PROPERTY(LONG, MinuteType);
    ZENTYR_EXTERNAL_PROPERTY(LONG, SecondType);
    // The PM text comes before the AM text, against the usual order; an implementation must keep
    // it so.
    ZENTYR_EXTERNAL_PROPERTY(BSTR, PmString);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, AmString);
    // Here too the order is the less expected one: the separator before the seconds precedes the
    // one before the minutes.
    ZENTYR_EXTERNAL_PROPERTY(BSTR, MinuteSecondSeparator);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, HourMinuteSeparator);
};

struct IExternalDateTimeFormat : IExternalItem
{
    // Only the joining of the two halves is set here; the formats of the date and of the time
    // travel in their own objects.
    ZENTYR_EXTERNAL_PROPERTY(LONG, DateTimeOrder);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, DateTimeSeparator);
};

struct IExternalStringFormat : IExternalItem
{
    // Type is itself a pointer here, so the get takes a pointer to a pointer, and the reference it
    // hands out is the caller's to release.
    ZENTYR_EXTERNAL_PROPERTY(IExternalParagraphFormat*, ParagraphFormat);
    ZENTYR_EXTERNAL_PROPERTY(LONG, CharacterSpacing);
    // A short ends at 32767: a line count of 40000 would narrow to -25536, so larger counts need
    // limiting before the put.
    ZENTYR_EXTERNAL_PROPERTY(short, MaxNumberOfLines);
};

/// What holds one object of each kind.
struct IExternalFormatTarget : IExternalItem
{
    // The references that these gets hand out follow the same COM rule, one Release for each
    // successful get that gives an object.
    ZENTYR_EXTERNAL_PROPERTY(IExternalCommonFormat*, Common);
    ZENTYR_EXTERNAL_PROPERTY(IExternalBooleanFormat*, Boolean);
    ZENTYR_EXTERNAL_PROPERTY(IExternalNumberFormat*, Number);
    ZENTYR_EXTERNAL_PROPERTY(IExternalDateFormat*, Date);
    ZENTYR_EXTERNAL_PROPERTY(IExternalTimeFormat*, Time);
    ZENTYR_EXTERNAL_PROPERTY(IExternalDateTimeFormat*, DateTime);
    ZENTYR_EXTERNAL_PROPERTY(IExternalStringFormat*, String);
};

#undef ZENTYR_EXTERNAL_PROPERTY

namespace ExternalClass {
// These ids name classes, for creating objects; the ids declared at the end of the file name
// interfaces, for QueryInterface. They differ even for the same kind: 0xE70AF161 begins the common
// format's class id, 0x731D6E04 its interface id.
constexpr CLSID commonFormat{0xE70AF161, 0xE6D5, 0x47F0, {0xBA, 0x0B, 0xD6, 0x3C, 0x35, 0x77, 0x6F, 0xAA}};
constexpr CLSID booleanFormat{0x02AB1E58, 0x4D9E, 0x4128, {0x84, 0x1D, 0xD0, 0x5D, 0x0B, 0x9F, 0xE5, 0xED}};
constexpr CLSID numberFormat{0x63CCA143, 0xA2E0, 0x4A95, {0xAB, 0xF3, 0x87, 0x5A, 0xB0, 0x74, 0x46, 0xE1}};
constexpr CLSID dateFormat{0x31A7F96A, 0x9FB3, 0x4F0E, {0xB8, 0x76, 0x35, 0x50, 0x10, 0x5F, 0x1B, 0xD4}};
constexpr CLSID timeFormat{0x01640256, 0x4AA5, 0x419F, {0xA5, 0x15, 0x16, 0x96, 0x41, 0x2E, 0x04, 0x05}};
constexpr CLSID dateTimeFormat{0xCDA10EE5, 0x3A7E, 0x447C, {0x80, 0x49, 0xBA, 0x1F, 0xA0, 0x15, 0x10, 0x9C}};
constexpr CLSID stringFormat{0x18C68D8F, 0x1F15, 0x49FC, {0x97, 0x0C, 0xF8, 0xE4, 0x74, 0x2B, 0x90, 0xA7}};
/// The repository's own IExternalFormatTarget.
constexpr CLSID formatHolder{0x3B8E5E21, 0x6C2D, 0x4F0A, {0x9E, 0x41, 0x52, 0x1D, 0x7A, 0x90, 0x3C, 0x11}};
} // namespace ExternalClass

// clang-format on

} // namespace zentyr

// clang-format off
__CRT_UUID_DECL(zentyr::IExternalCommonFormat,
                0x731D6E04, 0x2DA0, 0x46B3, 0x92, 0x5C, 0xE1, 0xA1, 0xB6, 0x76, 0x41, 0x64)
__CRT_UUID_DECL(zentyr::IExternalBooleanFormat,
                0x49F46AB2, 0x21F6, 0x4063, 0xBF, 0x6F, 0xB5, 0x1F, 0xF2, 0x81, 0xF7, 0x09)
__CRT_UUID_DECL(zentyr::IExternalNumberFormat,
                0xACF69926, 0xC3C7, 0x4754, 0xAC, 0x83, 0x29, 0x2C, 0x83, 0xCF, 0xA5, 0x56)
__CRT_UUID_DECL(zentyr::IExternalDateFormat,
                0x777DBB7D, 0x9AAB, 0x467D, 0xA0, 0xEC, 0x3D, 0x20, 0xC9, 0x20, 0x3D, 0xC3)
__CRT_UUID_DECL(zentyr::IExternalTimeFormat,
                0x5C045C6E, 0x14D7, 0x4407, 0x8A, 0xB9, 0x0E, 0x56, 0x89, 0xAC, 0x4C, 0xA1)
__CRT_UUID_DECL(zentyr::IExternalDateTimeFormat,
                0x0EA2E948, 0x9E1A, 0x4DD0, 0xA8, 0x30, 0xA0, 0xFB, 0x95, 0x61, 0x10, 0xF8)
__CRT_UUID_DECL(zentyr::IExternalStringFormat,
                0x0690F48F, 0xA415, 0x43E4, 0x9D, 0xB8, 0x20, 0x2A, 0x92, 0xF4, 0x55, 0xC4)
__CRT_UUID_DECL(zentyr::IExternalFormatTarget,
                0x3B8E5E20, 0x6C2D, 0x4F0A, 0x9E, 0x41, 0x52, 0x1D, 0x7A, 0x90, 0x3C, 0x11)
// clang-format on
