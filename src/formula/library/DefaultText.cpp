/*
 * Turns values into text with the default field formats, and lends out parts of those formats.
 * `convertToDefaultText` formats a value of any simple type through the general field formatter,
 * while `formatNumberValue` formats numbers alone and lets the caller override details. Both look
 * up the shared defaults by type and leave them unchanged.
 */
#include "formula/library/DefaultText.h"

#include "fields/values/DSFieldDataValue.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/FormattedValueText.h"
#include "formats/valuetext/NumberValueText.h"
#include "formula/runtime/RuntimeMessages.h"

namespace zentyr {
namespace {

/// Every simple type has one.
const RDFieldFormat& defaultFormatOf(FormulaType simpleType)
{
    return *getDefaultFieldFormats().getFormatForValueType(toValueType(simpleType));
}

// Any type other than currency gets the format of plain numbers.
const RDNumericFieldFormatInstance& defaultNumericFormat(FormulaType type)
{
    return type == FormulaType::currency ? defaultFormatOf(type).currency()
                                         : defaultFormatOf(FormulaType::number).number();
}

} // namespace

Status convertToDefaultText(FLValue& value)
{
    if (value.type() == FormulaType::string)
        return Status::ok;
    ValueBytes bytes;
    if (!value.getFieldValue(bytes))
        return EvaluatorError::badCode;
    FormattedValueText text;
    // `data` is built on a raw pointer into `bytes`, so `bytes` has to outlive the formatting.
    const DSFieldDataValue data(nullptr, bytes.get());
    RETURN_IF_ERROR(text.formatWithFieldFormat(toValueType(value.type()), data, defaultFormatOf(value.type())));
    // Done last, because the lines above still need the old type and contents, and a failed
    // formatting returns before the value is replaced.
    value.setString(text.buildFullText());
    return Status::ok;
}

NumberStyle defaultNumberStyle(FormulaType type)
{
    const RDNumericFieldFormatInstance& format = defaultNumericFormat(type);
    return {format.decimalPlaces, format.thousandSymbol, format.decimalSymbol, format.currencySymbol};
}

std::wstring formatNumberValue(const FLValue& number, const NumberOverrides& overrides)
{
    // A copy, so that the overrides do not reach the default format that other callers share.
    RDNumericFieldFormatInstance format = defaultNumericFormat(number.type());
    if (overrides.decimals)
        format.setPrecision(static_cast<std::uint16_t>(*overrides.decimals));
    if (overrides.thousandsSeparator) {
        format.thousandSymbol = *overrides.thousandsSeparator;
        // The separator also switches grouping: an empty one turns it off, and any other turns it
        // on even where the default has none.
        format.thousandsSeparators = !format.thousandSymbol.empty();
    }
    if (overrides.decimalSeparator)
        format.decimalSymbol = *overrides.decimalSeparator;

    ValueTextPieces pieces;
    const double scaled = number.scaled();
    formatNumericValue(pieces, ValueType::number, &scaled, format);
    return pieces.joinTexts();
}

AmPmTexts defaultAmPmTexts(FormulaType type)
{
    const RDTimeFieldFormatInstance& format = defaultFormatOf(type).time();
    return {format.amString, format.pmString};
}

} // namespace zentyr
