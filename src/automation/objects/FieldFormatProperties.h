// The properties of a field object that read and change one option of its field format. They are the rows of one
// table (FieldFormatProperties.cpp): where the option lies, what values it takes, whether setting it marks the format
// as the user's own, and which condition formula it drops. Every getter and setter of the list below goes through it.
//
//     X(DecimalPlaces, short, 129)     the member's name, its type in the type library and its dispatch id
#pragma once

#include "formats/OptionAccess.h"
#include "support/com/AutomationCall.h"

#include <windows.h>

#define ZENTYR_FIELD_FORMAT_PROPERTIES(X)                                                                              \
    X(SuppressIfDuplicated, VARIANT_BOOL, 123)                                                                         \
    X(SuppressIfZero, VARIANT_BOOL, 124)                                                                               \
    X(NegativeType, ZTNegativeType, 126)                                                                               \
    X(ThousandsSeparators, VARIANT_BOOL, 127)                                                                          \
    X(UseLeadingZero, VARIANT_BOOL, 128)                                                                               \
    X(DecimalPlaces, short, 129)                                                                                       \
    X(RoundingType, ZTRoundingType, 130)                                                                               \
    X(ThousandSymbol, BSTR, 131)                                                                                       \
    X(DecimalSymbol, BSTR, 132)                                                                                        \
    X(CurrencySymbolType, ZTCurrencySymbolType, 133)                                                                   \
    X(UseOneSymbolPerPage, VARIANT_BOOL, 134)                                                                          \
    X(CurrencyPositionType, ZTCurrencyPositionType, 135)                                                               \
    X(CurrencySymbol, BSTR, 136)                                                                                       \
    X(DisplayReverseSign, VARIANT_BOOL, 497)                                                                           \
    X(ZeroValueString, BSTR, 498)                                                                                      \
    X(BooleanOutputType, ZTBooleanOutputType, 137)                                                                     \
    X(DateOrder, ZTDateOrder, 139)                                                                                     \
    X(YearType, ZTYearType, 140)                                                                                       \
    X(MonthType, ZTMonthType, 141)                                                                                     \
    X(DayType, ZTDayType, 142)                                                                                         \
    X(LeadingDayType, ZTLeadingDayType, 143)                                                                           \
    X(LeadingDaySeparator, BSTR, 144)                                                                                  \
    X(DateFirstSeparator, BSTR, 145)                                                                                   \
    X(DateSecondSeparator, BSTR, 146)                                                                                  \
    X(LeadingDayPosition, ZTLeadingDayPosition, 399)                                                                   \
    X(DateEraType, ZTDateEraType, 400)                                                                                 \
    X(DateCalendarType, ZTDateCalendarType, 401)                                                                       \
    X(DatePrefixSeparator, BSTR, 402)                                                                                  \
    X(DateSuffixSeparator, BSTR, 403)                                                                                  \
    X(TimeBase, ZTTimeBase, 147)                                                                                       \
    X(AmPmType, ZTAmPmType, 148)                                                                                       \
    X(HourType, ZTHourType, 149)                                                                                       \
    X(MinuteType, ZTMinuteType, 150)                                                                                   \
    X(SecondType, ZTSecondType, 151)                                                                                   \
    X(PmString, BSTR, 152)                                                                                             \
    X(AmString, BSTR, 153)                                                                                             \
    X(MinuteSecondSeparator, BSTR, 154)                                                                                \
    X(HourMinuteSeparator, BSTR, 155)                                                                                  \
    X(MaxNumberOfLines, short, 156)                                                                                    \
    X(CharacterSpacing, LONG, 499)                                                                                     \
    X(FirstLineIndent, LONG, 504)                                                                                      \
    X(LeftIndent, LONG, 505)                                                                                           \
    X(RightIndent, LONG, 506)                                                                                          \
    X(TextFormat, ZTTextFormat, 507)

namespace zentyr {

class RDFieldFormat;
class RDFieldObject;

/// The row of a format property; null for a dispatch id that has none.
struct FieldFormatProperty;
const FieldFormatProperty* findFieldFormatProperty(DISPID member);

/// How the option is stored: flags go out as VARIANT_BOOL.
OptionType fieldFormatPropertyType(const FieldFormatProperty& property);
/// The value that the property has in the format, for an object that shows a value of that type.
OptionValue readFieldFormatProperty(const FieldFormatProperty& property, const RDFieldObject& object);

/// Whether the property checks its value before the host's sinks are asked.
bool validatesBeforeGate(const FieldFormatProperty& property);
/// Refuses a value that the property does not take.
AutomationResult validateFieldFormatProperty(const FieldFormatProperty& property, OptionValue value);
/// Whether the copy of the object's format already has the value, with no formula to override it.
bool hasFieldFormatValue(const FieldFormatProperty& property, const RDFieldObject& object, RDFieldFormat& copy,
                         OptionValue value);
/// Sets the value in the copy and drops the property's formula. Gives whether the format becomes the user's own.
bool setFieldFormatProperty(const FieldFormatProperty& property, const RDFieldObject& object, RDFieldFormat& copy,
                            OptionValue value);

} // namespace zentyr
