/*
 * Holds the options for writing numbers and currency amounts, and keeps two of them, the decimal
 * places and the rounding, in step. The tables tie the options to their bits and to the formulas
 * that can decide them for a record. The setters, repairLoadedOptions and applyConditions keep one
 * rule: the rounding must not need more places than are shown. Code that writes either field
 * directly has to call a setter afterwards, as applyConditions does.
 */
#include "formats/field/RDNumericFieldFormat.h"

namespace zentyr {
namespace {

using Numeric = RDNumericFieldFormatInstance;
using Property = FormatPropertyId;

/// A formula speaks of the rounding as the number of decimals that it keeps.
OptionValue getRoundingDecimals(const RDFormatOptionsBase& format)
{
    // Hundredth is 9 and gives 11 - 9 = 2 decimals; hundred is 13 and gives -2.
    return toOptionValue(decimalsForRoundingType(static_cast<const Numeric&>(format).roundingType));
}

void assignRoundingDecimals(RDFormatOptionsBase& format, OptionValue decimals)
{
    // This writes the field without setRoundingType, so the decimal places stay behind until
    // applyConditions settles the pair.
    static_cast<Numeric&>(format).roundingType = roundingTypeForDecimals(fromOptionValue<int>(decimals));
}

constexpr OptionAccess roundingDecimals{OptionType::signedLong, getRoundingDecimals, assignRoundingDecimals,
                                        assignRoundingDecimals};

// Decimal places and rounding name their setters here, so assigning one of them may move the
// other. The prefix and the suffix share one bit.
constexpr OptionRow optionRows[] = {
    {option<&Numeric::suppressIfZero>, 0x2},
    {option<&Numeric::negativeType>, 0x4},
    {option<&Numeric::thousandsSeparators>, 0x10},
    {option<&Numeric::useLeadingZero>, 0x20},
    {option<&Numeric::decimalPlaces, &Numeric::setDecimalPlaces>, 0x40},
    {option<&Numeric::roundingType, &Numeric::setRoundingType>, 0x80},
    {option<&Numeric::currencySymbolType>, 0x100},
    {option<&Numeric::oneSymbolPerPage>, 0x200},
    {option<&Numeric::currencyPosition>, 0x400},
    {option<&Numeric::thousandSymbol>, 0x800},
    {option<&Numeric::decimalSymbol>, 0x1000},
    {option<&Numeric::currencySymbol>, 0x2000},
    {option<&Numeric::allowFieldClipping>, 0x4000},
    {option<&Numeric::useAccountingFormat>, 0x1, Stored::ifMore},
    {option<&Numeric::displayReverseSign>, 0x8, Stored::ifMore},
    {option<&Numeric::zeroValueString>, 0x8000, Stored::ifMore},
    {option<&Numeric::suppressIfNoHorizontalPages>, 0x40000000, Stored::ifMore},
    {option<&Numeric::prefixText>, 0x80000000, Stored::ifMore},
    {option<&Numeric::suffixText>, 0x80000000, Stored::ifMore},
};

// The rounding formula is held to the range from -6 to 10 because it yields decimals, not the
// stored enumeration: a result of -2 becomes hundred, which is 13.
constexpr ConditionRow conditionRows[] = {
    {Property::suppressIfZero, 0x10000, option<&Numeric::suppressIfZero>},
    {Property::negativeType, 0x20000, option<&Numeric::negativeType>, upTo(NegativeType::bracketed)},
    {Property::useReverseSignForDisplay, 0x40000, option<&Numeric::displayReverseSign>, {}, Stored::ifMore},
    {Property::useThousandsSeparators, 0x80000, option<&Numeric::thousandsSeparators>},
    {Property::useLeadingZero, 0x100000, option<&Numeric::useLeadingZero>},
    {Property::nDecimalPlaces, 0x200000, option<&Numeric::decimalPlaces>, upTo(maxDecimalPlaces)},
    {Property::roundingType, 0x400000, roundingDecimals, {fewestRoundingDecimals, maxDecimalPlaces}},
    {Property::currencySymbolType, 0x800000, option<&Numeric::currencySymbolType>, upTo(CurrencySymbolType::floating)},
    {Property::useOneCurrencySymbolPerPage, 0x1000000, option<&Numeric::oneSymbolPerPage>},
    {Property::currencyPositionType, 0x2000000, option<&Numeric::currencyPosition>,
     upTo(CurrencyPosition::trailingOutside)},
    {Property::thousandSymbol, 0x4000000, option<&Numeric::thousandSymbol>},
    {Property::decimalSymbol, 0x8000000, option<&Numeric::decimalSymbol>},
    {Property::currencySymbol, 0x10000000, option<&Numeric::currencySymbol>},
    {Property::allowFieldClipping, 0x20000000, option<&Numeric::allowFieldClipping>},
};

constexpr Property recordFormulas[] = {
    Property::suppressIfZero,         Property::negativeType,
    Property::useThousandsSeparators, Property::useLeadingZero,
    Property::nDecimalPlaces,         Property::roundingType,
    Property::currencySymbolType,     Property::useOneCurrencySymbolPerPage,
    Property::currencyPositionType,   Property::thousandSymbol,
    Property::decimalSymbol,          Property::currencySymbol,
    Property::allowFieldClipping,     Property::useReverseSignForDisplay,
};

constexpr RecordType exportRecord = formatExportRecord(19);

} // namespace

constinit const FormatTable Numeric::table{
    .options = optionRows,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(248, LengthWidth::byte),
    .conditionRecord = formatRecord(249, LengthWidth::word),
    .recordFormulas = recordFormulas,
};

void RDNumericFieldFormatInstance::setDecimalPlaces(std::uint16_t places)
{
    // Fewer places coarsen the rounding: going from 2 places at hundredth to 1 gives tenth. More
    // places leave it alone, so 4 places can still be rounded to hundredths.
    decimalPlaces = std::min<std::uint16_t>(places, maxDecimalPlaces);
    if (impliedDecimalPlaces() > decimalPlaces)
        setRoundingFromDecimals(decimalPlaces);
}

void RDNumericFieldFormatInstance::setRoundingType(RoundingType rounding)
{
    if (rounding == RoundingType::matchDecimals) {
        setRoundingFromDecimals(decimalPlaces);
    } else {
        roundingType = rounding;
        // A finer rounding raises the places: thousandth turns 2 into 3. Rounding to tens needs no
        // places, as impliedDecimalPlaces stops at 0, so 2 would stay 2.
        decimalPlaces = static_cast<std::uint16_t>(std::max<int>(decimalPlaces, impliedDecimalPlaces()));
    }
}

void RDNumericFieldFormatInstance::setPrecision(std::uint16_t places)
{
    setDecimalPlaces(places);
    // setDecimalPlaces does not refine the rounding, so this is needed when the places grow: from
    // 2 to 4, hundredth would remain. Each call limits the number to 10 by itself.
    setRoundingFromDecimals(places);
}

void RDNumericFieldFormatInstance::setCurrencyPosition(bool leading, bool insideNegative)
{
    // Inside means that the sign stands between the symbol and the digits, as in $-12.00. Outside
    // puts the symbol next to the digits, as in -$12.00.
    if (leading)
        currencyPosition = insideNegative ? CurrencyPosition::leadingInside : CurrencyPosition::leadingOutside;
    else
        currencyPosition = insideNegative ? CurrencyPosition::trailingInside : CurrencyPosition::trailingOutside;
}

bool RDNumericFieldFormatInstance::isCurrencySymbolLeading() const
{
    return currencyPosition == CurrencyPosition::leadingInside || currencyPosition == CurrencyPosition::leadingOutside;
}

bool RDNumericFieldFormatInstance::isCurrencySymbolInsideNegative() const
{
    return currencyPosition == CurrencyPosition::leadingInside || currencyPosition == CurrencyPosition::trailingInside;
}

void RDNumericFieldFormatInstance::repairLoadedOptions()
{
    // The loaded places are kept aside because setRoundingType may raise them. With 2 places and
    // thousandth, they go to 3; then setDecimalPlaces puts back 2 and coarsens the rounding to
    // hundredth. A loaded matchDecimals is replaced by a real rounding on the way.
    const std::uint16_t places = decimalPlaces;
    setRoundingType(roundingType);
    setDecimalPlaces(places);
}

Status RDNumericFieldFormatInstance::writeExportRecord(CSRecordStream& stream) const
{
    const std::uint8_t flags = packFlags({suppressIfZero, thousandsSeparators, useLeadingZero, oneSymbolPerPage,
                                          allowFieldClipping, useAccountingFormat, displayReverseSign});
    return stream.writeRecord(exportRecord, flags, asCompact(negativeType), asCompact(decimalPlaces),
                              asCompact(roundingType), asCompact(currencySymbolType), asCompact(currencyPosition),
                              thousandSymbol, decimalSymbol, currencySymbol, zeroValueString);
}

Status RDNumericFieldFormat::applyConditions(Numeric& instance, DSRecordWindow& record,
                                             const FLFormatContext& context) const
{
    // Setting a field to its own value below is not idle, for it moves the partner. A formula for
    // 0 places turns hundredth into unit; one for 3 rounding decimals raises 2 places to 3.
    RETURN_IF_ERROR(conditions().apply(instance, &record, context));

    // What a formula has decided moves what none has. Where both have one, the decimal places win.
    if (conditions().getCompiled(Property::nDecimalPlaces))
        instance.setDecimalPlaces(instance.decimalPlaces);
    else if (conditions().getCompiled(Property::roundingType))
        instance.setRoundingType(instance.roundingType);
    return Status::ok;
}

} // namespace zentyr
