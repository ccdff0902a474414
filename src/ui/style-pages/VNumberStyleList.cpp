/*
 * Reads style strings into number formats through a table of codes, then compares an edited format
 * with them or copies one into it. The constructor builds the styles and their list texts, and a
 * style's position in the vector is the index that the other methods take and give.
 * applySystemDefaultStyle serves both the comparison and the choice of the default, so a default
 * that was just applied is compared with one made the same way.
 */
#include "ui/style-pages/VNumberStyleList.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/NumberValueText.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePagesMessages.h"

namespace zentyr::ui {
namespace {

using Numeric = RDNumericFieldFormatInstance;

/// What the codes of one style set.
struct NumberStyleTarget
{
    // Both members are references, so a code writes straight into the format and the flag that
    // readCodes was given.
    Numeric& format;
    bool& isSystemDefault;
};

using Row = StyleCodeRow<NumberStyleTarget>;

constexpr StyleCodeShape flag{StyleCodeValue::digit, 0, 1};
constexpr StyleCodeShape anyDigit{StyleCodeValue::digit, 0, 9};
constexpr StyleCodeShape twoDigits{StyleCodeValue::twoDigits};
constexpr StyleCodeShape text{StyleCodeValue::text};

constexpr StyleCodeShape upTo(int highest)
{
    return {StyleCodeValue::digit, 0, highest};
}

// The member is a template argument, so one function serves all the flag rows of the table and
// fits the same setter slot.
template <auto member>
void setFlag(NumberStyleTarget& target, int number)
{
    target.format.*member = number != 0;
}

// The cast is unchecked. The highest digit that the row passes to upTo has to keep the number
// within the enumeration.
template <auto member>
void setChoice(NumberStyleTarget& target, int number)
{
    using Choice = std::remove_cvref_t<decltype(target.format.*member)>;
    target.format.*member = static_cast<Choice>(number);
}

template <auto member>
void setText(NumberStyleTarget& target, std::wstring_view value)
{
    target.format.*member = std::wstring(value);
}

// A row holds the code, the shape of its value and the setter for numbers. Text codes pass null
// there and add a setter for text.
constexpr Row numberStyleCodes[] = {
    {L"DF", flag, [](NumberStyleTarget& target, int number) { target.isSystemDefault = number != 0; }},
    {L"CO", anyDigit}, // a code that sets nothing
    {L"SU", flag, setFlag<&Numeric::suppressIfZero>},
    {L"DE", twoDigits,
     [](NumberStyleTarget& target, int places) {
         // Two digits can reach 99, so the number is clamped to maxDecimalPlaces before it is
         // narrowed to 16 bits.
         target.format.setDecimalPlaces(static_cast<std::uint16_t>(std::clamp(places, 0, maxDecimalPlaces)));
     }},
    {L"RO", twoDigits,
     [](NumberStyleTarget& target, int decimals) { target.format.setRoundingType(roundingTypeForDecimals(decimals)); }},
    {L"NE", upTo(static_cast<int>(NegativeType::bracketed)), setChoice<&Numeric::negativeType>},
    {L"RE", flag, setFlag<&Numeric::displayReverseSign>},
    {L"FC", flag, setFlag<&Numeric::allowFieldClipping>},
    {L"DS", text, nullptr, setText<&Numeric::decimalSymbol>},
    {L"TT", flag, setFlag<&Numeric::thousandsSeparators>},
    {L"TS", text, nullptr, setText<&Numeric::thousandSymbol>},
    {L"LZ", flag, setFlag<&Numeric::useLeadingZero>},
    {L"SZ", text, nullptr, setText<&Numeric::zeroValueString>},
    {L"EC", upTo(static_cast<int>(CurrencySymbolType::floating)), setChoice<&Numeric::currencySymbolType>},
    {L"OS", flag, setFlag<&Numeric::oneSymbolPerPage>},
    {L"CP", upTo(static_cast<int>(CurrencyPosition::trailingOutside)), setChoice<&Numeric::currencyPosition>},
    {L"CS", text, nullptr, setText<&Numeric::currencySymbol>},
};

constexpr OptionAccess useSystemDefaults = option<&RDCommonFieldFormatInstance::useSystemDefaults>;

/// The amount that the list shows each style with.
constexpr double sampleAmount = -1123;

std::wstring sampleText(ValueType type, const Numeric& format)
{
    // The formatter takes the amount multiplied by numberScale, not -1123 itself.
    const double hundredths = sampleAmount * numberScale;
    ValueTextPieces pieces;
    formatNumericValue(pieces, type, &hundredths, format);
    return pieces.joinTexts();
}

/// A number other than an amount has no currency symbol.
void keepSymbolForCurrency(ValueType type, Numeric& format)
{
    if (type != ValueType::currency) {
        setDeterminedOption(format, option<&Numeric::currencySymbolType>, toOptionValue(CurrencySymbolType::none));
    }
}

} // namespace

VNumberStyleList::VNumberStyleList(StyleStringSource strings)
{
    const int count = readStyleCount(strings(static_cast<unsigned>(StyleText::numberStyleCount)));
    for (int index = 0; index < count; ++index) {
        // The strings have consecutive ids: the style with index 3 is read from numberStyle0 + 3.
        const std::wstring_view codes = strings(static_cast<unsigned>(StyleText::numberStyle0) + index);
        // An empty string ends the list even if the count promises more. With a count of 5 and an
        // empty third string, size() is 2.
        if (codes.empty())
            break;
        Style style;
        readCodes(codes, style.format, style.isSystemDefault);
        if (style.isSystemDefault) {
            // Only the format is wanted here; the common format is filled because the call needs
            // one, and is then dropped.
            RDCommonFieldFormatInstance common;
            applySystemDefaultStyle(ValueType::currency, common, style.format);
            style.numberText = loadString(StyleText::systemDefaultNumber);
            style.currencyText = loadString(StyleText::systemDefaultCurrency);
        } else {
            // The symbol is removed from a copy, so that style.format keeps it for the currency
            // text and for applyStyle.
            Numeric number = style.format;
            keepSymbolForCurrency(ValueType::number, number);
            style.numberText = sampleText(ValueType::number, number);
            style.currencyText = sampleText(ValueType::currency, style.format);
        }
        m_styles.push_back(std::move(style));
    }
}

void VNumberStyleList::readCodes(std::wstring_view codes, Numeric& format, bool& isSystemDefault)
{
    NumberStyleTarget target{format, isSystemDefault};
    readStyleCodes(codes, std::span<const Row>(numberStyleCodes), target);
}

int VNumberStyleList::findStyle(ValueType type, const RDCommonFieldFormatInstance& common, const Numeric& edited) const
{
    // Condition formulas are tested first: applying a style drops them, so a format that has some
    // is no predefined style, whatever its options are.
    if (hasConditionFormulas(edited))
        return hasAllFormulaBits(edited) ? customStyleIndex : undeterminedStyleIndex;
    // An open option has no single value to compare.
    if (!hasAllOptionBits(edited))
        return undeterminedStyleIndex;

    const bool usesSystemDefault = common.useSystemDefaults;
    const bool isCurrency = type == ValueType::currency;
    // The style of the system's default is made from the default of amounts; a number is compared with the default
    // of its own type, which the style gives it when it is chosen.
    Numeric systemDefault;
    RDCommonFieldFormatInstance systemCommon;
    applySystemDefaultStyle(type, systemCommon, systemDefault);
    const auto matches = [&](const Style& style) {
        const Numeric& format = style.isSystemDefault ? systemDefault : style.format;
        if (style.isSystemDefault != usesSystemDefault)
            return false;
        // Types other than number and currency, such as int32, are not held to the decimals of the
        // default. They match only with 0 decimal places and rounding to the unit.
        if (usesSystemDefault && type != ValueType::number && !isCurrency) {
            if (edited.decimalPlaces != 0 || edited.roundingType != RoundingType::unit)
                return false;
        } else if (edited.decimalPlaces != format.decimalPlaces || edited.roundingType != format.roundingType) {
            return false;
        }
        if (isCurrency && edited.oneSymbolPerPage != format.oneSymbolPerPage)
            return false;
        // Prefix, suffix and the suppression for missing horizontal pages are not compared, so
        // changing them leaves the style in force.
        const bool sameLook =
            edited.suppressIfZero == format.suppressIfZero && edited.allowFieldClipping == format.allowFieldClipping &&
            edited.negativeType == format.negativeType && edited.displayReverseSign == format.displayReverseSign &&
            edited.thousandsSeparators == format.thousandsSeparators &&
            edited.useLeadingZero == format.useLeadingZero && edited.decimalSymbol == format.decimalSymbol &&
            edited.thousandSymbol == format.thousandSymbol && edited.zeroValueString == format.zeroValueString;
        if (!sameLook)
            return false;
        if (isCurrency)
            return edited.currencySymbolType == format.currencySymbolType &&
                   edited.currencyPosition == format.currencyPosition && edited.currencySymbol == format.currencySymbol;
        // The style's own symbol is ignored for a number, since applying the style would remove
        // it. A number that shows a symbol matches no style.
        return edited.currencySymbolType == CurrencySymbolType::none;
    };
    // For a number, two styles that differ only in their currency symbol count as equal, and the
    // lower index is given.
    for (int index = 0; index < size(); ++index)
        if (matches(m_styles[static_cast<std::size_t>(index)]))
            return index;
    return customStyleIndex;
}

void VNumberStyleList::applyStyle(int index, ValueType type, RDCommonFieldFormatInstance& common, Numeric& format) const
{
    // at() throws for an index outside the list. That includes customStyleIndex, which the cast
    // turns into a huge value.
    const Style& style = m_styles.at(static_cast<std::size_t>(index));
    setDeterminedOption(common, useSystemDefaults, toOptionValue(style.isSystemDefault));
    // For the system default style this copies the default of amounts whatever the type, which is
    // why the page sends that entry to applySystemDefaultStyle.
    copyDeterminedOptions(format, style.format);
    // This has to follow the copy, which can bring in the style's symbol.
    keepSymbolForCurrency(type, format);
    // Formulas left behind would make findStyle report the format as custom or undetermined right
    // after the style was applied.
    dropConditionFormulas(format);
}

void VNumberStyleList::applySystemDefaultStyle(ValueType type, RDCommonFieldFormatInstance& common, Numeric& format)
{
    setDeterminedOption(common, useSystemDefaults, toOptionValue(true));
    // The defaults are asked for at each call, so findStyle does not rely on the format stored
    // when the list was built.
    RDFieldFormat defaults;
    getDefaultFieldFormats().initialiseFieldFormat(defaults, type);
    copyDeterminedOptions(format, defaults.numeric(type));
    keepSymbolForCurrency(type, format);
    dropConditionFormulas(format);
}

} // namespace zentyr::ui
