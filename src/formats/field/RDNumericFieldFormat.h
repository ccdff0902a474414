// How a number is written. A field format owns two: one for currency amounts, and one for all other numbers.
#pragma once

#include "formats/ConditionalFormat.h"

#include <algorithm>

namespace zentyr {

// The values of these enumerations are stored in report files.

enum class NegativeType : std::int32_t { none, leadingMinus, trailingMinus, bracketed };

enum class CurrencySymbolType : std::int32_t {
    none,
    fixed,    ///< at the edge of the field
    floating, ///< next to the digits
};

enum class CurrencyPosition : std::int32_t {
    leadingInside,   ///< $-12.00
    leadingOutside,  ///< -$12.00
    trailingInside,  ///< 12.00-$
    trailingOutside, ///< 12.00$-
};

/// Each value rounds to one place fewer than the one before it.
enum class RoundingType : std::int32_t {
    matchDecimals = 0, ///< only for setRoundingType
    tenBillionth = 1,
    thousandth = 8,
    hundredth = 9,
    tenth = 10,
    unit = 11,
    ten = 12,
    hundred = 13,
    million = 17,
};

inline constexpr int maxDecimalPlaces = 10;
/// Rounding to a million.
inline constexpr int fewestRoundingDecimals = -6;

/// The zero value string that stands for none: zero is then written like any other number.
inline constexpr std::wstring_view defaultZeroValueString = L"<Default Format>";

/// Negative decimals round to tens, hundreds and so on.
constexpr RoundingType roundingTypeForDecimals(int decimals)
{
    return RoundingType{static_cast<int>(RoundingType::unit) -
                        std::clamp(decimals, fewestRoundingDecimals, maxDecimalPlaces)};
}

/// The inverse; a value that is no rounding gives the most decimals.
constexpr int decimalsForRoundingType(RoundingType rounding)
{
    if (rounding < RoundingType::tenBillionth || rounding > RoundingType::million)
        return maxDecimalPlaces;
    return static_cast<int>(RoundingType::unit) - static_cast<int>(rounding);
}

class RDNumericFieldFormatInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDNumericFieldFormatInstance, RDFormatOptionsBase)

public:
    RDNumericFieldFormatInstance() : RDFormatOptionsBase(table) {}

    // The rounding is never finer than the decimal places: whichever is set pushes the other along.

    void setDecimalPlaces(std::uint16_t places);
    void setRoundingType(RoundingType rounding);
    /// Leaves the decimal places as they are.
    void setRoundingFromDecimals(std::uint16_t places) { roundingType = roundingTypeForDecimals(places); }
    /// Shows this many places, and rounds to them.
    void setPrecision(std::uint16_t places);
    /// The places that the rounding needs.
    int impliedDecimalPlaces() const { return std::max(decimalsForRoundingType(roundingType), 0); }

    void setCurrencyPosition(bool leading, bool insideNegative);
    bool isCurrencySymbolLeading() const;
    bool isCurrencySymbolInsideNegative() const;

    Status writeExportRecord(CSRecordStream& stream) const;

    bool useAccountingFormat = false;
    bool suppressIfZero = false;
    NegativeType negativeType = NegativeType::leadingMinus;
    bool displayReverseSign = false;
    bool thousandsSeparators = true;
    bool useLeadingZero = true;
    std::uint16_t decimalPlaces = 2;                     ///< Change it with its setter.
    RoundingType roundingType = RoundingType::hundredth; ///< Change it with its setter.
    CurrencySymbolType currencySymbolType = CurrencySymbolType::none;
    bool oneSymbolPerPage = false;
    CurrencyPosition currencyPosition = CurrencyPosition::leadingInside;
    std::wstring thousandSymbol = L",";
    std::wstring decimalSymbol = L".";
    std::wstring currencySymbol = L"$";
    /// Without this, a number that does not fit its field is shown as "#" characters.
    bool allowFieldClipping = true;
    /// Written in place of a zero.
    std::wstring zeroValueString{defaultZeroValueString};

    // For horizontal page numbers
    std::wstring prefixText;
    std::wstring suffixText;
    bool suppressIfNoHorizontalPages = false;

    static const FormatTable table;

protected:
    void repairLoadedOptions() override;
};

class RDNumericFieldFormat final : public ConditionalFormat<RDNumericFieldFormatInstance>
{
    DECLARE_PERSISTENT_CLASS(RDNumericFieldFormat, RDNumericFieldFormatInstance)

private:
    Status applyConditions(RDNumericFieldFormatInstance& instance, DSRecordWindow& record,
                           const FLFormatContext& context) const override;
};

} // namespace zentyr
