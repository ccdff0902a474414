/*
 * Translates between list positions and the library's format codes through two tables that undo
 * each other, so that a dialog can hold the position while a style holds the code.
 */
#include "ui/chart-expert/ChartNumberFormats.h"

namespace zentyr::ui {
namespace {

// positionOfCode has to undo this table: position 3 holds code 9, and entry 9 there is 3. A format
// that moves must move in both, and in defaultNumberFormatNames.
constexpr std::array<std::int32_t, listedNumberFormats> listedCodes{0, 1, 2, 9, 10, 3, 4, 11, 12, 5, 6, 7};
constexpr std::int32_t customFormatCode = 8;
/// The position of each code from 0 to 12.
constexpr std::array<int, 13> positionOfCode{0, 1, 2, 5, 6, 9, 10, 11, 12, 3, 4, 7, 8};

} // namespace

NumberFormatNames defaultNumberFormatNames()
{
    return {L"1", L"1.0", L"1.00", L"1K", L"1M", L"$1", L"$1.00", L"$1K", L"$1M", L"1%", L"1.0%", L"1.00%"};
}

std::span<const std::int32_t, listedNumberFormats> listedNumberFormatCodes()
{
    return listedCodes;
}

int numberFormatPosition(std::int32_t code)
{
    if (code < 0 || code >= static_cast<std::int32_t>(positionOfCode.size()))
        return -1;
    return positionOfCode[static_cast<std::size_t>(code)];
}

std::int32_t numberFormatCode(int position)
{
    // The custom position lies one past the end of listedCodes, so it is answered before the range
    // test turns it down.
    if (position == customFormatPosition)
        return customFormatCode;
    if (position < 0 || position >= static_cast<int>(listedCodes.size()))
        return -1;
    return listedCodes[static_cast<std::size_t>(position)];
}

void fillNumberFormatList(HWND combo, std::span<const std::wstring> names)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : names)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

} // namespace zentyr::ui
