// The sixteen named colours that the colour picker offers, in the order of the popup's cells (row by row), and the
// names by which the picker's face shows a colour.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>

namespace zentyr::ui {

/// The value that stands for no colour: never stored as a colour.
inline constexpr COLORREF noPickerColour = 0xFF000000;

struct PickerColour
{
    COLORREF colour;
    StringId name;
};

inline constexpr std::size_t pickerColourCount = 16;

/// The table, in the popup's order.
const std::array<PickerColour, pickerColourCount>& pickerColours();

/// The index of the colour in the table, if it is one of the sixteen.
std::optional<std::size_t> findPickerColour(COLORREF colour);

/// Its name in the table, or "Custom".
std::wstring pickerColourName(COLORREF colour);

} // namespace zentyr::ui
