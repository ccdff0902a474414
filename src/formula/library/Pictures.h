// The pictures by which ToText spells a value: "yyyy-MM-dd", "hh:mm tt", "#,##0.00".
#pragma once

#include "support/dates/Dates.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

/// Which letters of a picture are tokens. The others are literal text.
enum class PictureTokens { date, time, dateTime };

/// The texts for the tokens "t" and "tt".
struct AmPmTexts
{
    std::wstring_view am;
    std::wstring_view pm;
};

/// None for a picture with an unknown token or an open quote. A null value gives the empty text, and so do the
/// tokens for a null half of a date-time.
std::optional<std::wstring> formatWithPicture(DateTime value, std::wstring_view picture, PictureTokens tokens,
                                              const AmPmTexts& amPm = {});

/// The most characters that the picture can give; the longest a string can be when it is not a picture.
std::size_t estimatePictureLength(std::wstring_view picture, std::size_t amPmLength, PictureTokens tokens);

/// Fits `number`, a plain text such as "-1234.5", to a picture of "#", "0", "," and ".". Surplus decimals are cut, not
/// rounded. None when that is not such a picture.
std::optional<std::wstring> applyNumberPicture(std::wstring_view picture, std::wstring_view thousandsSeparator,
                                               std::wstring_view decimalSeparator, std::wstring_view number);

} // namespace zentyr
