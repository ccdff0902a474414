/*
 * Keeps a default format for each group of value types and copies it into new fields. Construction
 * reads the registry, lays the regional settings over the defaults that follow them, and derives
 * the integer format from the number format. A field then gets the default's options and, where
 * useSystemDefaults is set, the regional ones after them. Changes come in through
 * setFromFieldFormat and go to the registry only on storeToRegistry.
 */
#include "formats/field/RDDefaultFieldFormats.h"

#include "formats/field/DefaultFormatOptions.h"

#include <memory>
#include <utility>

namespace zentyr {
namespace {

/// The types whose defaults the registry keeps.
constexpr ValueType storedTypes[] = {ValueType::number, ValueType::currency, ValueType::boolean, ValueType::dateTime,
                                     ValueType::date,   ValueType::time,     ValueType::string};

// Null until first use and after freeDefaultFieldFormats. Replacing or freeing it ends the object
// behind references given out earlier.
std::unique_ptr<RDDefaultFieldFormats> processDefaults;

// Carries the look between the number and currency kinds of one format. An amount takes the
// default currency options but keeps three of the number kind's. From currency to an integer type,
// the number kind takes the currency kind and then loses its decimals.
void adaptNumericFormat(RDFieldFormat& format, ValueType oldType, ValueType newType, const RDFieldFormat& newDefault)
{
    RDNumericFieldFormat& number = format.number();
    if (newType == ValueType::currency) {
        RDNumericFieldFormat& currency = format.currency();
        currency.assignOptions(newDefault.currency());
        currency.suppressIfZero = number.suppressIfZero;
        currency.allowFieldClipping = number.allowFieldClipping;
        currency.displayReverseSign = number.displayReverseSign;
    } else if (isIntegerType(oldType)) {
        // The regional settings would give the number decimals that the integer did not show.
        if (newType == ValueType::number)
            format.common().useSystemDefaults = false;
    } else {
        if (oldType == ValueType::currency)
            number = format.currency();
        if (isIntegerType(newType))
            number.setPrecision(0);
    }
}

} // namespace

RDDefaultFieldFormats::RDDefaultFieldFormats(LCID locale) : m_regional(locale)
{
    loadFromRegistry();
    reapplySystemDefaults();
}

const RDFieldFormat* RDDefaultFieldFormats::getFormatForValueType(ValueType type) const
{
    switch (type) {
    case ValueType::number: return &m_number;
    case ValueType::currency: return &m_currency;
    case ValueType::boolean: return &m_boolean;
    case ValueType::date: return &m_date;
    case ValueType::time: return &m_time;
    case ValueType::dateTime: return &m_dateTime;
    default: return isIntegerType(type) ? &m_integer : isTextType(type) ? &m_text : nullptr;
    }
}

RDFieldFormat* RDDefaultFieldFormats::findFormat(ValueType type)
{
    return const_cast<RDFieldFormat*>(getFormatForValueType(type));
}

void RDDefaultFieldFormats::copyToFieldFormat(RDFieldFormat& format, ValueType type) const
{
    if (const RDFieldFormat* source = getFormatForValueType(type)) {
        copyKindOptions(*source, format, type);
        format.common().assignOptions(source->common());
    }
}

void RDDefaultFieldFormats::applyToFieldFormat(RDFieldFormat& format, ValueType type) const
{
    // Read before the copy overwrites it; a plain number gets it back below, and
    // initialiseCurrencySymbol goes by it.
    const CurrencySymbolType symbolType = format.number().currencySymbolType;
    copyToFieldFormat(format, type);
    // The flag has just come from the default, so the format's earlier setting does not count.
    if (!getFormatForValueType(type) || !format.common().useSystemDefaults)
        return;

    // The regional settings do not say whether a plain number has a currency symbol.
    if (type == ValueType::number)
        format.number().currencySymbolType = symbolType;
    initialiseFieldFormat(format, type);
}

// A date-time passes both the date and the time test, but keeps its order and separator. A type
// that passes no test only has the flag set.
void RDDefaultFieldFormats::initialiseFieldFormat(RDFieldFormat& format, ValueType type) const
{
    if (isNumericType(type))
        initialiseNumeric(format.numeric(type), type);
    if (type == ValueType::date || type == ValueType::dateTime)
        format.date().assignOptions(m_regional.getWindowsDate(format.date().windowsDefaultType));
    if (type == ValueType::time || type == ValueType::dateTime)
        format.time().assignOptions(m_regional.shortFormat.time());
    format.common().useSystemDefaults = true;
}

void RDDefaultFieldFormats::initialiseNumeric(RDNumericFieldFormat& target, ValueType type) const
{
    // A copy, into which the target's own choices go back before it replaces them all.
    RDNumericFieldFormatInstance options = m_regional.shortFormat.numeric(type);
    if (isIntegerType(type)) {
        options.setPrecision(0);
    } else if (target.decimalPlaces != target.impliedDecimalPlaces()) {
        // A rounding that is out of step with the decimals was chosen on purpose.
        options.setRoundingType(target.roundingType);
        options.setDecimalPlaces(target.decimalPlaces);
    }

    options.suppressIfZero = target.suppressIfZero;
    options.allowFieldClipping = target.allowFieldClipping;
    options.oneSymbolPerPage = target.oneSymbolPerPage;
    options.suppressIfNoHorizontalPages = target.suppressIfNoHorizontalPages;
    options.prefixText = target.prefixText;
    options.suffixText = target.suffixText;

    // Has to come before the assignment, while target still holds the symbol type that was shown.
    initialiseCurrencySymbol(options, target, type);
    target.assignOptions(options);
}

void RDDefaultFieldFormats::initialiseCurrencySymbol(RDNumericFieldFormatInstance& target,
                                                     const RDNumericFieldFormatInstance& shown, ValueType type) const
{
    if (type == ValueType::currency || shown.currencySymbolType == CurrencySymbolType::none)
        return;
    const RDNumericFieldFormat& currency = m_regional.shortFormat.currency();
    target.currencySymbolType = currency.currencySymbolType;
    target.currencySymbol = currency.currencySymbol;
    target.currencyPosition = currency.currencyPosition;
}

Status RDDefaultFieldFormats::adaptToValueTypeChange(RDFieldFormat& format, ValueType oldType, ValueType newType) const
{
    // An integer type passes even if old and new are the same; any other unchanged type ends in
    // Status::notSupported.
    if (isNumericType(oldType) && isNumericType(newType) && (oldType != newType || isIntegerType(oldType))) {
        adaptNumericFormat(format, oldType, newType, *getFormatForValueType(newType));
        return Status::ok;
    }

    // True just when one side is a date-time: date to date-time compares false with true, but date
    // to time compares false with false and is refused.
    const bool addsOrDropsHalf = isDateOrTimeType(oldType) && isDateOrTimeType(newType) &&
                                 (oldType == ValueType::dateTime) != (newType == ValueType::dateTime);
    if (!addsOrDropsHalf)
        return Status::notSupported;

    // The half already there stays, and the default date-time supplies the other half, the order
    // and the separator. Dropping a half needs no copying.
    if (newType == ValueType::dateTime) {
        copyKindOptions(m_dateTime, format, oldType == ValueType::date ? ValueType::time : ValueType::date);
        format.dateTime().assignOptions(m_dateTime.dateTime());
    }
    return Status::ok;
}

// What is set for an integer type lasts only until reapplySystemDefaults, which makes that format
// anew from the number format.
void RDDefaultFieldFormats::setFromFieldFormat(const RDFieldFormat& format, ValueType type)
{
    if (RDFieldFormat* target = findFormat(type))
        *target = format;
}

// Each default is applied to itself, so only the regional step matters, for those with
// useSystemDefaults set. The integer format has to follow the loop, because it copies the finished
// number format.
void RDDefaultFieldFormats::reapplySystemDefaults()
{
    for (const ValueType type : storedTypes)
        applyToFieldFormat(*findFormat(type), type);
    m_integer = m_number;
    m_integer.number().setPrecision(0);
}

void RDDefaultFieldFormats::loadFromRegistry()
{
    for (const ValueType type : storedTypes)
        readDefaultFormatOptions(*findFormat(type), type);
}

void RDDefaultFieldFormats::storeToRegistry() const
{
    for (const ValueType type : storedTypes)
        writeDefaultFormatOptions(*getFormatForValueType(type), type);
}

// An amount fills the currency kind, and other numeric types the number kind. A date-time fills
// three kinds: date, time and dateTime. The common options are left to the caller.
void copyKindOptions(const RDFieldFormatInstance& source, RDFieldFormat& target, ValueType type)
{
    if (isNumericType(type))
        target.numeric(type).assignOptions(source.numeric(type));
    if (isIntegerType(type))
        target.number().setPrecision(0);
    if (type == ValueType::boolean)
        target.boolean().assignOptions(source.boolean());
    if (type == ValueType::date || type == ValueType::dateTime)
        target.date().assignOptions(source.date());
    if (type == ValueType::time || type == ValueType::dateTime)
        target.time().assignOptions(source.time());
    if (type == ValueType::dateTime)
        target.dateTime().assignOptions(source.dateTime());
    if (isTextType(type))
        target.string().assignOptions(source.string());
}

RDDefaultFieldFormats& getDefaultFieldFormats()
{
    return processDefaults ? *processDefaults : loadDefaultFieldFormats(GetUserDefaultLCID());
}

RDDefaultFieldFormats& loadDefaultFieldFormats(LCID locale)
{
    // The new object is complete before the old one is destroyed; changes to the old one that were
    // not stored are lost.
    processDefaults = std::make_unique<RDDefaultFieldFormats>(locale);
    return *processDefaults;
}

void saveDefaultFieldFormats()
{
    if (processDefaults)
        processDefaults->storeToRegistry();
}

void freeDefaultFieldFormats()
{
    processDefaults.reset();
}

} // namespace zentyr
