// The sheets of the standard paper codes, and the sheet that a printer's settings ask for: what the page maker
// lays pages out on, and what a module that counts the pages of the records it is given measures them by.
#pragma once

#include "support/drawing/Geometry.h"

#include <windows.h>

#include <optional>

namespace zentyr {

/// The sheet of a DMPAPER_ code up to DMPAPER_A3_EXTRA_TRANSVERSE. The codes among them that name none give letter.
std::optional<TwipsSize> getStandardPaperSize(int code);

/// The sheet that the settings ask for, turned as they say; letter where they are null or say nothing.
TwipsSize getPaperSizeOfSettings(const DEVMODEW* settings);

} // namespace zentyr
