// The field-format bundle of a field object or a field element: one sub-record a value family. Each setting is
// followed by the text of its condition formula (null without one, and always null in the records the engine fills
// at the current record). The conventions of every export record (sizes, packing, texts, who owns what) are those of
// interfaces/ExportRecords.h, which includes this header with the other families.
#pragma once

#include "interfaces/InterfaceLayout.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

#pragma pack(push, 1)

struct CommonFormatSubRecord
{
    std::uint16_t size = sizeof(CommonFormatSubRecord);
    std::uint32_t reserved = 0;
    std::uint32_t suppressIfDuplicated = 0;
    const wchar_t* suppressIfDuplicatedFormula = nullptr;
    std::uint32_t useSystemDefaults = 0;
};

struct NumberFormatSubRecord
{
    std::uint16_t size = sizeof(NumberFormatSubRecord);
    std::uint32_t reserved = 0;
    std::int32_t suppressIfZero = 0;
    const wchar_t* suppressIfZeroFormula = nullptr;
    std::uint16_t negativeType = 1;
    const wchar_t* negativeTypeFormula = nullptr;
    std::uint32_t thousandsSeparators = 0;
    const wchar_t* thousandsSeparatorsFormula = nullptr;
    std::uint32_t useLeadingZero = 0;
    const wchar_t* useLeadingZeroFormula = nullptr;
    std::uint16_t decimalPlaces = 0;
    const wchar_t* decimalPlacesFormula = nullptr;
    std::uint16_t rounding = 0; ///< see ExportRounding
    const wchar_t* roundingFormula = nullptr;
    std::uint16_t currencySymbolType = 0;
    const wchar_t* currencySymbolTypeFormula = nullptr;
    std::uint32_t useOneSymbolPerPage = 0;
    const wchar_t* useOneSymbolPerPageFormula = nullptr;
    std::uint16_t currencyPosition = 0; ///< 0 to 3
    const wchar_t* currencyPositionFormula = nullptr;
    const wchar_t* thousandSymbol = nullptr;
    const wchar_t* thousandSymbolFormula = nullptr;
    const wchar_t* decimalSymbol = nullptr;
    const wchar_t* decimalSymbolFormula = nullptr;
    const wchar_t* currencySymbol = nullptr;
    const wchar_t* currencySymbolFormula = nullptr;
    std::int32_t allowFieldClipping = 0;
    const wchar_t* allowFieldClippingFormula = nullptr;
    std::uint32_t displayReverseSign = 0;
    const wchar_t* displayReverseSignFormula = nullptr;
    const wchar_t* zeroValueString = nullptr; ///< null when it is the default one-character text
};

struct BooleanFormatSubRecord
{
    std::uint16_t size = sizeof(BooleanFormatSubRecord);
    std::uint32_t reserved = 0;
    std::uint16_t outputType = 0;
    const wchar_t* outputTypeFormula = nullptr;
};

/// A 16-bit setting and the text of its condition formula.
struct FormattedSetting
{
    std::uint16_t value = 0;
    const wchar_t* formula = nullptr;
};

/// A text setting and the text of its condition formula.
struct FormattedText
{
    const wchar_t* text = nullptr;
    const wchar_t* formula = nullptr;
};

struct DateFormatSubRecord
{
    std::uint16_t size = sizeof(DateFormatSubRecord);
    std::uint32_t reserved = 0;
    FormattedSetting windowsDefaultType, dateOrder, yearType, monthType, dayType, leadingDayType;
    FormattedText firstSeparator, secondSeparator, leadingDaySeparator, prefixSeparator, suffixSeparator;
};

struct TimeFormatSubRecord
{
    std::uint16_t size = sizeof(TimeFormatSubRecord);
    std::uint32_t reserved = 0;
    FormattedSetting timeBase, amPmType, hourType, minuteType, secondType;
    FormattedText amString, pmString, hourMinuteSeparator, minuteSecondSeparator;
};

struct DateTimeFormatSubRecord
{
    std::uint16_t size = sizeof(DateTimeFormatSubRecord);
    std::uint32_t reserved = 0;
    FormattedSetting order;
    FormattedText separator;
};

struct StringFormatSubRecord
{
    std::uint16_t size = sizeof(StringFormatSubRecord);
    std::uint32_t reserved = 0;
    std::uint32_t wordWrap = 0;
    const wchar_t* wordWrapFormula = nullptr;
    FormattedSetting firstLineIndent, leftIndent, rightIndent, maxNumberOfLines;
    FormattedSetting textFormat; ///< 0 standard, 1 rich text, 2 HTML
};

/// Only the common sub-record and the one of the field's value family are there, unless the engine fills it.
struct FieldFormatRecord
{
    std::uint16_t size = sizeof(FieldFormatRecord);
    std::uint32_t reserved = 0;
    CommonFormatSubRecord* common = nullptr;
    NumberFormatSubRecord* number = nullptr;     ///< value types 0 to 7
    BooleanFormatSubRecord* boolean = nullptr;   ///< 8
    DateFormatSubRecord* date = nullptr;         ///< 9
    TimeFormatSubRecord* time = nullptr;         ///< 10
    DateTimeFormatSubRecord* dateTime = nullptr; ///< 15
    StringFormatSubRecord* string = nullptr;     ///< 11 to 13
};

#pragma pack(pop)

static_assert(sizeof(CommonFormatSubRecord) == interfaceBytes(18, 22));
static_assert(sizeof(NumberFormatSubRecord) == interfaceBytes(112, 184) &&
              offsetof(NumberFormatSubRecord, currencyPosition) == interfaceBytes(62, 94) &&
              offsetof(NumberFormatSubRecord, zeroValueString) == interfaceBytes(108, 176));
static_assert(sizeof(BooleanFormatSubRecord) == interfaceBytes(12, 16));
static_assert(sizeof(FormattedSetting) == interfaceBytes(6, 10));
static_assert(sizeof(FormattedText) == interfaceBytes(8, 16));
static_assert(sizeof(DateFormatSubRecord) == interfaceBytes(82, 146) &&
              offsetof(DateFormatSubRecord, firstSeparator) == interfaceBytes(42, 66));
static_assert(sizeof(TimeFormatSubRecord) == interfaceBytes(68, 120) &&
              offsetof(TimeFormatSubRecord, amString) == interfaceBytes(36, 56));
static_assert(sizeof(DateTimeFormatSubRecord) == interfaceBytes(20, 32));
static_assert(sizeof(StringFormatSubRecord) == interfaceBytes(44, 68) &&
              offsetof(StringFormatSubRecord, textFormat) == interfaceBytes(38, 58));
static_assert(sizeof(FieldFormatRecord) == interfaceBytes(34, 62));

} // namespace zentyr
