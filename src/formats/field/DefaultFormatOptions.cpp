/*
 * Loads and saves the default field format options for a value type as named values of one option
 * section. Tables of StoredOption rows, one table per kind of format, link each value name to an
 * accessor and, for flags and choices, to the words that are stored. Both public functions go
 * through the kinds of the value type and hand each row to readOption or writeOption. A value that
 * cannot be read leaves its option alone, so the format passed in supplies the fallback.
 */
#include "formats/field/DefaultFormatOptions.h"

#include "formats/field/RDFieldFormat.h"
#include "support/options/OptionSection.h"

namespace zentyr {
namespace {

using Common = RDCommonFieldFormatInstance;
using Numeric = RDNumericFieldFormatInstance;
using Date = RDDateFieldFormatInstance;
using Time = RDTimeFieldFormatInstance;
using String = RDStringFieldFormatInstance;
using Kind = FieldFormatKind;

constexpr std::wstring_view sectionName = L"NewObject";

/// One registry value. Its name follows the prefix of its set.
struct StoredOption
{
    const wchar_t* name;
    // Belongs to one format class, so its row may only be used with a format of that class.
    OptionAccess access;
    /// The texts that stand for a flag's or a choice's values, from `firstValue` on.
    std::span<const wchar_t* const> valueNames = {};
    // The number behind the first name: the name at index i stands for `firstValue + i`.
    int firstValue = 0;
    /// Read where the value is missing under its present name.
    const wchar_t* formerName = nullptr;
};

// The registry has the currency position as two flags.
template <bool (Numeric::*isSet)() const>
OptionValue getPositionFlag(const RDFormatOptionsBase& format)
{
    return toOptionValue((static_cast<const Numeric&>(format).*isSet)());
}

void setSymbolLeading(RDFormatOptionsBase& format, OptionValue leading)
{
    // Both flags are set by one call, so the flag that is not being read is passed back as it
    // stands. Reading the two values one after the other thus combines them.
    auto& numeric = static_cast<Numeric&>(format);
    numeric.setCurrencyPosition(fromOptionValue<bool>(leading), numeric.isCurrencySymbolInsideNegative());
}

void setSymbolInside(RDFormatOptionsBase& format, OptionValue inside)
{
    auto& numeric = static_cast<Numeric&>(format);
    numeric.setCurrencyPosition(numeric.isCurrencySymbolLeading(), fromOptionValue<bool>(inside));
}

void setPlacesUnlessNegative(RDFormatOptionsBase& format, OptionValue places)
{
    // The number is cut to 16 bits before its sign is tested: 4294967295 becomes -1 and is
    // ignored, while 2 is passed on to setDecimalPlaces.
    if (fromOptionValue<std::int16_t>(places) >= 0)
        static_cast<Numeric&>(format).setDecimalPlaces(fromOptionValue<std::uint16_t>(places));
}

// `assign` stays null in these three accessors, so they can be used only through `get` and `set`,
// as readOption and writeOption do.
constexpr OptionAccess symbolLeading{
    .type = OptionType::flag, .get = getPositionFlag<&Numeric::isCurrencySymbolLeading>, .set = setSymbolLeading};
constexpr OptionAccess symbolInside{
    .type = OptionType::flag, .get = getPositionFlag<&Numeric::isCurrencySymbolInsideNegative>, .set = setSymbolInside};
constexpr OptionAccess decimalPlaces{
    .type = OptionType::word, .get = option<&Numeric::decimalPlaces>.get, .set = setPlacesUnlessNegative};

// The position of a name in these arrays is its value, so the order must follow the enum: here
// "No" is 0 and "Yes" is 1.
constexpr const wchar_t* yesNo[] = {L"No", L"Yes"};
constexpr const wchar_t* negativeTypes[] = {L"None", L"Leading", L"Trailing", L"Bracketed"};
// These are stored texts and not parsed numbers: value 9 is written as "0.01" and value 10 as
// ".1". A changed spelling would no longer match what has been saved.
constexpr const wchar_t* roundingTypes[] = {
    L"None",    L"0.0000000001", L"0.000000001", L"0.00000001", L"0.0000001", L"0.000001",
    L"0.00001", L"0.0001",       L"0.001",       L"0.01",       L".1",        L"1",
    L"10",      L"100",          L"1000",        L"10000",      L"100000",    L"1000000",
};
constexpr const wchar_t* symbolTypes[] = {L"None", L"Fixed", L"Float"};
// The last entry is a name as well: output type 4 is stored as the text "10".
constexpr const wchar_t* outputTypes[] = {L"TrueFalse", L"TF", L"YesNo", L"YN", L"10"};
constexpr const wchar_t* windowsDateTypes[] = {L"LongDate", L"ShortDate", L"None"};
constexpr const wchar_t* dateOrders[] = {L"YMD", L"DMY", L"MDY"};
constexpr const wchar_t* calendarTypes[] = {L"Gregorian", L"GregorianEnglish", L"Japanese"};
// Shared by the era, year and day-of-week types, so all three enums must number short, long and
// none as 0, 1 and 2.
constexpr const wchar_t* shortLongNone[] = {L"Short", L"Long", L"None"};
constexpr const wchar_t* monthTypes[] = {L"Numeric", L"Leading", L"Short", L"Long", L"None"};
constexpr const wchar_t* dayTypes[] = {L"Numeric", L"Leading", L"None"};
constexpr const wchar_t* dayOfWeekPositions[] = {L"Leading", L"Trailing"};
constexpr const wchar_t* timeBases[] = {L"12Hour", L"24Hour"};
constexpr const wchar_t* amPmTypes[] = {L"Before", L"After"};
constexpr const wchar_t* timeUnitTypes[] = {L"Numeric", L"NoZero", L"None"};
constexpr const wchar_t* dateTimeOrders[] = {L"DateThenTime", L"TimeThenDate", L"DateOnly", L"TimeOnly"};
constexpr const wchar_t* offOn[] = {L"Off", L"On"};
constexpr const wchar_t* textInterpretations[] = {L"Uninterpreted", L"RTF", L"HTML"};

constexpr StoredOption commonOptions[] = {
    {L"SuppressIfDuplicate", option<&Common::suppressIfDuplicated>, yesNo},
    {L"UseSystemDefaults", option<&Common::useSystemDefaults>, yesNo},
};

// Serves two kinds in optionsOfKinds. Rows are applied from top to bottom, so the rounding type is
// set after the decimal places and has the last word if their setters affect each other.
constexpr StoredOption numericOptions[] = {
    {L"AccountingFormat", option<&Numeric::useAccountingFormat>, yesNo},
    {L"SuppressIfZero", option<&Numeric::suppressIfZero>, yesNo},
    {L"NegativeType", option<&Numeric::negativeType>, negativeTypes},
    {L"ReverseSign", option<&Numeric::displayReverseSign>, yesNo},
    {L"ThousandSeparator", option<&Numeric::thousandsSeparators>, yesNo},
    {L"LeadingZero", option<&Numeric::useLeadingZero>, yesNo},
    {L"DecimalPlaces", decimalPlaces},
    {L"RoundingType", option<&Numeric::roundingType, &Numeric::setRoundingType>, roundingTypes},
    {L"SymbolType", option<&Numeric::currencySymbolType>, symbolTypes},
    {L"OneSymbolPerPage", option<&Numeric::oneSymbolPerPage>, yesNo},
    {L"LeftCurrency", symbolLeading, yesNo},
    {L"CurrencyOutsideNegative", symbolInside, yesNo},
    {L"ThousandSymbol", option<&Numeric::thousandSymbol>},
    {L"DecimalSymbol", option<&Numeric::decimalSymbol>},
    {L"Symbol", option<&Numeric::currencySymbol>},
    {L"AllowFieldClipping", option<&Numeric::allowFieldClipping>, yesNo},
    {L"ZeroValue", option<&Numeric::zeroValueString>},
};

constexpr StoredOption booleanOptions[] = {
    {L"OutputType", option<&RDBooleanFieldFormatInstance::outputType>, outputTypes},
};

// The calendar names start at `CalendarType::gregorian`, so "Japanese" is two above it. A calendar
// outside the three names is written as an empty text.
constexpr StoredOption dateOptions[] = {
    {L"WindowsDefaultType", option<&Date::windowsDefaultType>, windowsDateTypes},
    {L"Order", option<&Date::dateOrder>, dateOrders},
    {L"CalendarType", option<&Date::calendarType>, calendarTypes, static_cast<int>(CalendarType::gregorian)},
    {L"EraType", option<&Date::eraType>, shortLongNone},
    {L"YearType", option<&Date::yearType>, shortLongNone},
    {L"MonthType", option<&Date::monthType>, monthTypes},
    {L"DayType", option<&Date::dayType>, dayTypes},
    {L"Separator0", option<&Date::prefixSeparator>},
    {L"Separator1", option<&Date::firstSeparator>},
    {L"Separator2", option<&Date::secondSeparator>},
    {L"Separator3", option<&Date::suffixSeparator>},
    {L"DayOfWeekType", option<&Date::dayOfWeekType>, shortLongNone, 0, L"LeadingDayType"},
    {L"DayOfWeekSeparator", option<&Date::dayOfWeekSeparator>, {}, 0, L"LeadingDaySeparator"},
    {L"DayOfWeekPosition", option<&Date::dayOfWeekPosition>, dayOfWeekPositions},
};

constexpr StoredOption timeOptions[] = {
    {L"TimeBase", option<&Time::timeBase>, timeBases},
    {L"AMPMType", option<&Time::amPmType>, amPmTypes},
    {L"HourType", option<&Time::hourType>, timeUnitTypes},
    {L"MinuteType", option<&Time::minuteType>, timeUnitTypes},
    {L"SecondType", option<&Time::secondType>, timeUnitTypes},
    {L"PMString", option<&Time::pmString>},
    {L"AMString", option<&Time::amString>},
    {L"MinuteSecondSeparator", option<&Time::minuteSecondSeparator>},
    {L"HourMinuteSeparator", option<&Time::hourMinuteSeparator>},
};

// The row names are added to the prefix unchanged, so under "DateTime" the order is stored as
// "DateTimeDateTimeOrder".
constexpr StoredOption dateTimeOptions[] = {
    {L"DateTimeOrder", option<&RDDateTimeFieldFormatInstance::order>, dateTimeOrders},
    {L"SeparatorString", option<&RDDateTimeFieldFormatInstance::separator>},
};

constexpr StoredOption stringOptions[] = {
    {L"WordWrap", option<&String::wordWrap>, offOn},
    {L"FirstLineIndent", option<&String::firstLineIndent>},
    {L"LeftIndent", option<&String::leftIndent>},
    {L"RightIndent", option<&String::rightIndent>},
    {L"MaxNLines", option<&String::maxNumberOfLines>},
    {L"TextInterpretation", option<&String::textInterpretation>, textInterpretations},
};

/// In the order of FieldFormatKind.
constexpr std::span<const StoredOption> optionsOfKinds[fieldFormatKindCount] = {
    commonOptions, numericOptions, numericOptions,  booleanOptions,
    dateOptions,   timeOptions,    dateTimeOptions, stringOptions,
};

std::wstring prefixOf(ValueType type)
{
    switch (type) {
    case ValueType::currency: return L"Currency";
    case ValueType::boolean: return L"Boolean";
    case ValueType::dateTime: return L"DateTime";
    case ValueType::date: return L"Date";
    case ValueType::time: return L"Time";
    // Every type without a case of its own shares one of two sets of defaults, and a newly added
    // type that is not text falls under "Numeric".
    default: return isTextType(type) ? L"Text" : L"Numeric";
    }
}

void readOption(const OptionSection& section, const std::wstring& name, const StoredOption& stored,
                RDFormatOptionsBase& format)
{
    // The names are tested first, because a flag or a choice with names is stored as a word and
    // not as a number.
    if (!stored.valueNames.empty()) {
        if (const auto index = section.readChoice(name, stored.valueNames))
            stored.access.set(format, toOptionValue(stored.firstValue + *index));
    } else if (stored.access.type == OptionType::text) {
        // The option value only borrows this text, which lives until the end of the `if`; the
        // accessor copies it into the format before that.
        if (const auto text = section.readText(name))
            stored.access.set(format, toOptionValue(*text));
    } else if (const auto number = section.readInteger(name)) {
        stored.access.set(format, toOptionValue(*number));
    }
}

void writeOption(const OptionSection& section, const std::wstring& name, const StoredOption& stored,
                 const RDFormatOptionsBase& format)
{
    const OptionValue value = stored.access.get(format);
    if (!stored.valueNames.empty()) {
        // A value below `firstValue` turns into a huge unsigned index, so the single upper bound
        // check below catches both ends of the range.
        const auto index = static_cast<std::size_t>(fromOptionValue<std::int64_t>(value) - stored.firstValue);
        section.writeText(name, index < stored.valueNames.size() ? stored.valueNames[index] : L"");
    } else if (stored.access.type == OptionType::text) {
        section.writeText(name, std::wstring(value.text));
    } else if (stored.access.type == OptionType::word) {
        // Widens with the sign: a 16-bit 0xFFFF is written as 4294967295, which reads back as -1
        // in 16 bits.
        section.writeInteger(name, static_cast<std::uint32_t>(fromOptionValue<std::int16_t>(value)));
    } else {
        // A negative 32-bit value is stored by its bits: -240 is written as 4294967056, and
        // fromOptionValue turns that back into -240 for a signed member.
        section.writeInteger(name, fromOptionValue<std::uint32_t>(value));
    }
}

} // namespace

void readDefaultFormatOptions(RDFieldFormat& format, ValueType type)
{
    const OptionSection section(sectionName);
    const std::wstring prefix = prefixOf(type);
    for (const Kind kind : kindsOfValueType(type)) {
        // The kind selects both the table and the format object. The accessors cast without a
        // check, so the two must stay in step.
        for (const StoredOption& stored : optionsOfKinds[static_cast<std::size_t>(kind)]) {
            // The former name is read first, so a value under the present name overrides it when
            // both exist.
            if (stored.formerName)
                readOption(section, prefix + stored.formerName, stored, format.kind(kind));
            readOption(section, prefix + stored.name, stored, format.kind(kind));
        }
    }
}

void writeDefaultFormatOptions(const RDFieldFormat& format, ValueType type)
{
    const OptionSection section(sectionName);
    const std::wstring prefix = prefixOf(type);
    for (const Kind kind : kindsOfValueType(type)) {
        // Only present names are written; a value under a former name is neither updated nor
        // removed here.
        for (const StoredOption& stored : optionsOfKinds[static_cast<std::size_t>(kind)])
            writeOption(section, prefix + stored.name, stored, format.kind(kind));
    }
}

} // namespace zentyr
