// Chooses, for as long as it lives, how a device context stretches bitmaps: smoothly where the target has the colours
// for it, and otherwise by dropping and repeating pixels.
#pragma once

#include "framework/Handles.h"

#include <optional>

namespace zentyr {

class StretchModeScope : ScopeBound
{
public:
    /// The depth for which all pictures of a report are drawn.
    static constexpr int trueColourDepth = 24;

    /// `origin` is the top left corner of what will be drawn, and `depth` the target's bits per pixel.
    StretchModeScope(HDC dc, POINT origin, int depth, bool forceColorOnColor = false);
    ~StretchModeScope();

private:
    HDC m_dc;
    int m_previousMode;
    std::optional<POINT> m_previousBrushOrigin;
};

} // namespace zentyr
