/*
 * Serves the format properties of a field object from one table, in which each row joins a
 * dispatch id to an option, its checks and its condition formula. A caller first finds the row and
 * hands it to the other functions. A read goes to the object's own format. For a write the caller
 * has the value validated, may ask whether a copy of the format has it already, and then sets it
 * in that copy; putting the copy into the object is left to the caller. In all of them groupOf
 * picks the options that the row speaks of, by the value type of the object.
 */
#include "automation/objects/FieldFormatProperties.h"

#include "automation/AutomationMessages.h"
#include "automation/objects/ObjectMessages.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/dates/Calendars.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

/// The option groups that the properties reach. `numeric` is the currency group for a currency field, and the number
/// group for any other.
enum class FormatGroup { common, numeric, boolean, date, time, string };

// How a row's value is checked before it is set. The ranges include both ends, and the calendar
// check is a range check with one more question after it.
enum class Check {
    none,
    range,           ///< `lowest` to `highest`, else E_INVALIDARG
    rangeBeforeGate, ///< the same, before the host's sinks are asked
    notNegative,     ///< a negative value is refused with its own message
    calendar,        ///< a range, and then a calendar that the user's locale offers
};

/// Whether setting the option makes the format the user's own, so that it no longer follows the regional settings.
enum class Customises { no, yes, forCurrency };

// Rows are filled by position, so one that needs a check but has no formula must still write
// Property::none in between, as the row of 499 does. Members left out at the end take the defaults
// below: no formula, no check, bounds of 0.
struct FieldFormatProperty
{
    DISPID member;
    FormatGroup group;
    OptionAccess option;
    Customises customises;
    FormatPropertyId formula = FormatPropertyId::none; ///< none: the option has no formula to drop
    Check check = Check::none;
    // Both bounds are read for the range and calendar checks alone. A row with none or notNegative
    // leaves them at 0, which does not limit its value to 0.
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
};

namespace {

using Property = FormatPropertyId;
using Common = RDCommonFieldFormatInstance;
using Numeric = RDNumericFieldFormatInstance;
using Boolean = RDBooleanFieldFormatInstance;
using Date = RDDateFieldFormatInstance;
using Time = RDTimeFieldFormatInstance;
using String = RDStringFieldFormatInstance;
using Group = FormatGroup;
using Custom = Customises;

// The ids are those of ZENTYR_FIELD_FORMAT_PROPERTIES in the header, and the two lists have to
// agree: an id without a row here is not found. The order of the rows does not matter to the
// search, but an id must stand only once, because the first match is taken. Rows of texts have no
// check, since the checks look at the number of a value.
constexpr FieldFormatProperty properties[] = {
    {123, Group::common, option<&Common::suppressIfDuplicated>, Custom::no, Property::suppressIfDuplicate},
    {124, Group::numeric, option<&Numeric::suppressIfZero>, Custom::yes, Property::suppressIfZero},
    {126, Group::numeric, option<&Numeric::negativeType>, Custom::yes, Property::negativeType, Check::rangeBeforeGate,
     0, 3},
    {127, Group::numeric, option<&Numeric::thousandsSeparators>, Custom::yes, Property::useThousandsSeparators},
    {128, Group::numeric, option<&Numeric::useLeadingZero>, Custom::yes, Property::useLeadingZero},
    {129, Group::numeric, option<&Numeric::decimalPlaces, &Numeric::setDecimalPlaces>, Custom::yes,
     Property::nDecimalPlaces, Check::range, 0, maxDecimalPlaces},
    {130, Group::numeric, option<&Numeric::roundingType, &Numeric::setRoundingType>, Custom::yes,
     Property::roundingType, Check::range, 1, 17},
    {131, Group::numeric, option<&Numeric::thousandSymbol>, Custom::yes, Property::thousandSymbol},
    {132, Group::numeric, option<&Numeric::decimalSymbol>, Custom::yes, Property::decimalSymbol},
    {133, Group::numeric, option<&Numeric::currencySymbolType>, Custom::forCurrency, Property::currencySymbolType,
     Check::range, 0, 2},
    {134, Group::numeric, option<&Numeric::oneSymbolPerPage>, Custom::no, Property::useOneCurrencySymbolPerPage},
    {135, Group::numeric, option<&Numeric::currencyPosition>, Custom::forCurrency, Property::currencyPositionType,
     Check::range, 0, 3},
    {136, Group::numeric, option<&Numeric::currencySymbol>, Custom::forCurrency, Property::currencySymbol},
    {497, Group::numeric, option<&Numeric::displayReverseSign>, Custom::yes, Property::useReverseSignForDisplay},
    {498, Group::numeric, option<&Numeric::zeroValueString>, Custom::yes},
    {137, Group::boolean, option<&Boolean::outputType>, Custom::no, Property::booleanOutputType, Check::range, 0, 4},
    {139, Group::date, option<&Date::dateOrder>, Custom::yes, Property::dateOrder, Check::range, 0, 2},
    {140, Group::date, option<&Date::yearType>, Custom::yes, Property::yearType, Check::range, 0, 2},
    {141, Group::date, option<&Date::monthType>, Custom::yes, Property::monthType, Check::range, 0, 4},
    {142, Group::date, option<&Date::dayType>, Custom::yes, Property::dayType, Check::range, 0, 2},
    {143, Group::date, option<&Date::dayOfWeekType>, Custom::yes, Property::dayOfWeekType, Check::range, 0, 2},
    {144, Group::date, option<&Date::dayOfWeekSeparator>, Custom::yes, Property::dayOfWeekSeparator},
    {145, Group::date, option<&Date::firstSeparator>, Custom::yes, Property::dateFirstSeparator},
    {146, Group::date, option<&Date::secondSeparator>, Custom::yes, Property::dateSecondSeparator},
    {399, Group::date, option<&Date::dayOfWeekPosition>, Custom::yes, Property::dayOfWeekPosition, Check::range, 0, 1},
    {400, Group::date, option<&Date::eraType>, Custom::yes, Property::eraType, Check::range, 0, 2},
    {401, Group::date, option<&Date::calendarType>, Custom::yes, Property::calendarType, Check::calendar, 1, 12},
    {402, Group::date, option<&Date::prefixSeparator>, Custom::yes, Property::dateZeroSeparator},
    {403, Group::date, option<&Date::suffixSeparator>, Custom::yes, Property::dateThirdSeparator},
    {147, Group::time, option<&Time::timeBase>, Custom::yes, Property::timeBase, Check::range, 0, 1},
    {148, Group::time, option<&Time::amPmType>, Custom::yes, Property::amPmType, Check::range, 0, 1},
    {149, Group::time, option<&Time::hourType>, Custom::yes, Property::hourType, Check::range, 0, 2},
    {150, Group::time, option<&Time::minuteType>, Custom::yes, Property::minuteType, Check::range, 0, 2},
    {151, Group::time, option<&Time::secondType>, Custom::yes, Property::secondType, Check::range, 0, 2},
    {152, Group::time, option<&Time::pmString>, Custom::yes, Property::pmString},
    {153, Group::time, option<&Time::amString>, Custom::yes, Property::amString},
    {154, Group::time, option<&Time::minuteSecondSeparator>, Custom::yes, Property::minuteSecondSeparator},
    {155, Group::time, option<&Time::hourMinuteSeparator>, Custom::yes, Property::hourMinuteSeparator},
    {156, Group::string, option<&String::maxNumberOfLines>, Custom::no, Property::maxNLines, Check::notNegative},
    {499, Group::string, option<&String::characterSpacing>, Custom::no, Property::none, Check::range, 0, 500},
    {504, Group::string, option<&String::firstLineIndent>, Custom::no},
    {505, Group::string, option<&String::leftIndent>, Custom::no},
    {506, Group::string, option<&String::rightIndent>, Custom::no},
    {507, Group::string, option<&String::textInterpretation>, Custom::no},
};

// The result refers into the given format and lives no longer than it does. Only the numeric group
// depends on the value type, so the same row can reach different options for a currency field and
// a number field.
RDFormatOptionsBase& groupOf(const FieldFormatProperty& property, RDFieldFormat& format, ValueType type)
{
    switch (property.group) {
    case Group::common: return format.common();
    case Group::numeric: return format.numeric(type);
    case Group::boolean: return format.boolean();
    case Group::date: return format.date();
    case Group::time: return format.time();
    case Group::string: break;
    }
    // The string group leaves the switch by break, so that every path through the function ends in
    // a return.
    return format.string();
}

/// Flags compare as 0 and 1, texts with letter case counting.
bool isSameValue(OptionType type, OptionValue stored, OptionValue wanted)
{
    if (type == OptionType::text)
        return compareStringsEx(0, stored.text, wanted.text) == CSTR_EQUAL;
    // A true VARIANT_BOOL is -1, while setFieldFormatProperty stores 1. Compared as plain numbers
    // the two would differ, and setting a flag that is already set would look like a change.
    if (type == OptionType::flag)
        return (stored.number != 0) == (wanted.number != 0);
    return stored.number == wanted.number;
}

} // namespace

const FieldFormatProperty* findFieldFormatProperty(DISPID member)
{
    // The search gives a pointer into the static table, or its end if no row has the id. A row
    // that is found stays valid for the life of the module, and the caller does not free it.
    const auto found = std::ranges::find(properties, member, &FieldFormatProperty::member);
    return found == std::end(properties) ? nullptr : found;
}

OptionType fieldFormatPropertyType(const FieldFormatProperty& property)
{
    return property.option.type;
}

OptionValue readFieldFormatProperty(const FieldFormatProperty& property, const RDFieldObject& object)
{
    // The pointer is followed without a test, so the object must have a field format when this is
    // called.
    RDFieldFormat& format = *object.getFieldFormatOptions();
    return property.option.get(groupOf(property, format, object.getValueType()));
}

bool validatesBeforeGate(const FieldFormatProperty& property)
{
    // True for id 126 alone. This tells only when the check is due; validateFieldFormatProperty
    // treats the value like that of a plain range.
    return property.check == Check::rangeBeforeGate;
}

AutomationResult validateFieldFormatProperty(const FieldFormatProperty& property, OptionValue value)
{
    // The checks without bounds answer here, and the others go on to the range test below.
    // notNegative sets no upper limit.
    switch (property.check) {
    case Check::none: return S_OK;
    case Check::notNegative:
        return value.number < 0 ? AutomationResult(AutomationText::invalidNegativeValue) : AutomationResult(S_OK);
    case Check::range:
    case Check::rangeBeforeGate:
    case Check::calendar: break;
    }
    // With the bounds 0 and 3 of id 126, the values 0 and 3 pass while -1 and 4 are refused.
    if (value.number < property.lowest || value.number > property.highest)
        return E_INVALIDARG;
    // The range has been tested by now, so only a number from 1 to 12 is ever cast to
    // CalendarType.
    if (property.check == Check::calendar &&
        !isCalendarSupported(static_cast<CalendarType>(static_cast<std::int32_t>(value.number))))
        return AutomationText::calendarNotSupported;
    return S_OK;
}

bool hasFieldFormatValue(const FieldFormatProperty& property, const RDFieldObject& object, RDFieldFormat& copy,
                         OptionValue value)
{
    const RDFormatOptionsBase& group = groupOf(property, copy, object.getValueType());
    // A formula makes the answer false even when the stored value is the wanted one. If 2 decimal
    // places are stored beside a formula, setting 2 is still a change, because it drops the
    // formula. Rows without a formula skip the lookup.
    const bool hasFormula = property.formula != Property::none && group.getConditionFormula(property.formula);
    return !hasFormula && isSameValue(property.option.type, property.option.get(group), value);
}

bool setFieldFormatProperty(const FieldFormatProperty& property, const RDFieldObject& object, RDFieldFormat& copy,
                            OptionValue value)
{
    RDFormatOptionsBase& group = groupOf(property, copy, object.getValueType());
    // Whatever is not 0 is stored as 1, so a host's -1 does not get into the format.
    if (property.option.type == OptionType::flag)
        value.number = value.number != 0 ? 1 : 0;
    property.option.set(group, value);
    if (property.formula != Property::none)
        group.setConditionFormula(nullptr, property.formula);
    // The value is already in the copy at this point. What follows decides only the answer, except
    // for a number field that follows the regional settings.
    switch (property.customises) {
    case Custom::no: return false;
    case Custom::yes: return true;
    case Custom::forCurrency: break;
    }
    // Reached by the rows 133, 135 and 136, the type, position and text of the currency symbol.
    // They make the format the user's own for a currency field only; for another field the answer
    // is false.
    const ValueType type = object.getValueType();
    if (type == ValueType::currency)
        return true;
    // A number that follows the regional settings takes their symbol when it is read again: it takes it now, so that
    // it prints the same before the report is saved as after.
    if (isNumericType(type) && copy.common().useSystemDefaults) {
        // A currency field has returned above, so this is the number group, the same one that the
        // option was just set in. The symbol settings written a moment ago can therefore be
        // replaced here.
        RDNumericFieldFormat& number = copy.numeric(type);
        getDefaultFieldFormats().initialiseCurrencySymbol(number, number, type);
    }
    return false;
}

} // namespace zentyr
