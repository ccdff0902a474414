// The texts of the colour picker and its popup, and the messages that they send: to the picker's parent (wParam a
// colour, lParam the picker's control id) and from the popup to its picker (wParam the colour, lParam 0).
#pragma once

#include "support/Status.h"

#include <windows.h>

namespace zentyr::ui {

namespace ColourPickerText {

// The names of the sixteen colours of the popup, in the order of its cells.
DEFINE_STRING(black, 16978, "Black");
DEFINE_STRING(maroon, 16979, "Maroon");
DEFINE_STRING(green, 16990, "Green");
DEFINE_STRING(olive, 16991, "Olive");
DEFINE_STRING(navy, 16992, "Navy");
DEFINE_STRING(purple, 16993, "Purple");
DEFINE_STRING(teal, 16994, "Teal");
DEFINE_STRING(gray, 16995, "Gray");
DEFINE_STRING(silver, 16996, "Silver");
DEFINE_STRING(red, 16997, "Red");
DEFINE_STRING(lime, 16998, "Lime");
DEFINE_STRING(yellow, 16999, "Yellow");
DEFINE_STRING(blue, 17000, "Blue");
DEFINE_STRING(fuchsia, 17001, "Fuchsia");
DEFINE_STRING(aqua, 17002, "Aqua");
DEFINE_STRING(white, 17003, "White");
/// The name of a colour that is none of the sixteen.
DEFINE_STRING(custom, 17005, "Custom");
/// The popup's button that opens the colour dialog.
DEFINE_STRING(more, 24490, "More...");

} // namespace ColourPickerText

/// What the picker and its popup tell: the first user message plus 1001 to 1006.
enum class ColourPickerMessage : UINT {
    /// The hovered cell changed while the popup is open, or a final choice differs from the colour before.
    selectionChanged = WM_USER + 1001,
    /// The popup has just opened.
    dropDown = WM_USER + 1002,
    /// The popup has closed, after a choice or a cancel.
    closeUp = WM_USER + 1003,
    /// The choice ended with a colour.
    selectionEnded = WM_USER + 1004,
    /// The choice was cancelled.
    selectionCancelled = WM_USER + 1005,
    /// After `selectionChanged`, when a final choice changed the colour.
    colourChanged = WM_USER + 1006,
};

constexpr UINT messageNumber(ColourPickerMessage message)
{
    return static_cast<UINT>(message);
}

} // namespace zentyr::ui
