// The OLE font object that a report hands out for one of its fonts: the platform's font object, with the size kept as
// it was given.
//
// The platform's object answers for its size the height of the font that it made on the screen, in whole pixels: a
// size of 12 points read back as 11.25 and 10 as 9.75, and a report that took the font back printed it at 11 points.
// This object holds the size itself and lends everything else to the platform's object, which also keeps the
// connections of the sinks that follow its changes. A size set through IFont or through IFontDisp is taken here first,
// so a sink that hears of the change reads the new size exactly.
//
//     ComPtr<IFont> font = makeExactOleFont(platformFont, twipsToCurrencyPoints(250)); // 12.5 points, exactly
#pragma once

#include "framework/ComPtr.h"

#include <ocidl.h>

namespace zentyr {

/// Wraps a font object of the platform, whose size is the one given. Throws std::bad_alloc.
ComPtr<IFont> makeExactOleFont(ComPtr<IFont> platformFont, CY size);

} // namespace zentyr
