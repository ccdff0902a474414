// The number formats that the chart expert offers for values and axes: a list of twelve, each a format code of the
// chart library. A list position and a code translate both ways; position 12 is code 8, the library's one format
// outside the list, which a combo box shows as an extra entry "Custom" when a style holds it.
//
//     fillNumberFormatList(combo, defaultNumberFormatNames());
//     const int position = numberFormatPosition(look.axis(ValueAxis::data).numberFormat);   // -1 for none
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zentyr::ui {

inline constexpr std::size_t listedNumberFormats = 12;
/// The position of the one code that the list does not hold.
inline constexpr int customFormatPosition = 12;

using NumberFormatNames = std::array<std::wstring, listedNumberFormats>;

/// "1", "1.0", "1.00", "1K", "1M", "$1", "$1.00", "$1K", "$1M", "1%", "1.0%", "1.00%".
NumberFormatNames defaultNumberFormatNames();

/// The library's code of each listed position, in the list's order.
std::span<const std::int32_t, listedNumberFormats> listedNumberFormatCodes();

/// The position of a format code, 12 for the custom code 8, and -1 for a code that the library does not have.
int numberFormatPosition(std::int32_t code);
/// The code of a position from 0 to 12; -1 for none.
std::int32_t numberFormatCode(int position);

/// Empties the combo box and adds the names in order.
void fillNumberFormatList(HWND combo, std::span<const std::wstring> names);

} // namespace zentyr::ui
