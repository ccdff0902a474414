// The strings of highlighting.
#pragma once

#include "support/Status.h"

namespace zentyr::HighlightingText {

/// How the highlighting dialog names the value that the object shows.
DEFINE_STRING(shownValue, 17366, "value");

// The names of the border styles, in the order of HighlightBorder.
DEFINE_STRING(defaultBorderStyle, 17354, "Default border style");
DEFINE_STRING(noBorder, 17355, "None");
DEFINE_STRING(singleBox, 17356, "Single box");
DEFINE_STRING(doubleBox, 17357, "Double box");
DEFINE_STRING(singleUnderline, 17358, "Single underline");
DEFINE_STRING(doubleUnderline, 17359, "Double underline");
DEFINE_STRING(singleOverline, 17360, "Single overline");
DEFINE_STRING(doubleOverline, 17361, "Double overline");
DEFINE_STRING(singleBoxDoubleUnderline, 17362, "Single box, double underline");

// The names of the font styles of HighlightFontStyle.
DEFINE_STRING(defaultFontStyle, 21387, "Default");
DEFINE_STRING(regularFontStyle, 21383, "Regular");
DEFINE_STRING(italicFontStyle, 21385, "Italic");
DEFINE_STRING(boldFontStyle, 21384, "Bold");
DEFINE_STRING(boldItalicFontStyle, 21386, "Bold Italic");

} // namespace zentyr::HighlightingText
