// What the conversion functions need of the default field formats (src/formats).
#pragma once

#include "formula/library/Pictures.h"
#include "formula/runtime/FLValue.h"
#include "support/Status.h"

#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

/// Replaces a simple value by its text in the default format of its type.
Status convertToDefaultText(FLValue& value);

/// The texts belong to the default format.
struct NumberStyle
{
    int decimals = 0;
    std::wstring_view thousandsSeparator;
    std::wstring_view decimalSeparator;
    std::wstring_view currencySymbol;
};

/// For `number` or `currency`.
NumberStyle defaultNumberStyle(FormulaType type);

/// Each that is given replaces the default format's.
struct NumberOverrides
{
    std::optional<int> decimals = {};
    std::optional<std::wstring_view> thousandsSeparator = {};
    std::optional<std::wstring_view> decimalSeparator = {};
};

std::wstring formatNumberValue(const FLValue& number, const NumberOverrides& overrides);

/// For `time` or `dateTime`. The texts belong to the default format.
AmPmTexts defaultAmPmTexts(FormulaType type);

} // namespace zentyr
