// A picture drawn into a packed device-independent bitmap, for a reader that takes pictures only in that form.
#pragma once

#include "framework/Handles.h"

#include <functional>

namespace zentyr {

/// A white 24-bit packed bitmap of `pixels`, stamped with `dotsPerInch`, with what `draw` draws on a device context
/// over it (into the rectangle of the whole bitmap). Empty when it cannot be made or `draw` answers false.
GlobalMemory drawPackedBitmap(SIZE pixels, int dotsPerInch, const std::function<bool(HDC, const RECT&)>& draw);

} // namespace zentyr
