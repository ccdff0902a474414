// The strings of the font dialogs: what kind of font the chosen face is.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::FontDialogText {

DEFINE_STRING(trueTypeFont, 4436,
              "This is a TrueType font.\rThis same font will be used on both your printer and your screen.");
DEFINE_STRING(printerFont, 4437,
              "This is a scalable printer resident font.\rThe screen image may not exactly match the printed output.");
DEFINE_STRING(plotterFont, 4438, "This font is designed for use with a pen plotter.");

} // namespace zentyr::ui::FontDialogText
