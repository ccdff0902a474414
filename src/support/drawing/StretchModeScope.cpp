#include "support/drawing/StretchModeScope.h"

#include "support/system/Platform.h"

namespace zentyr {

StretchModeScope::StretchModeScope(HDC dc, POINT origin, int depth, bool forceColorOnColor) : m_dc(dc)
{
    constexpr int deepestPalette = 8;
    const bool smooth = depth > deepestPalette && isWindowsNT() && !forceColorOnColor;
    m_previousMode = SetStretchBltMode(dc, smooth ? HALFTONE : COLORONCOLOR);

    // Halftoning misaligns brushes unless their origin is set after it.
    if (POINT previous{}; smooth && SetBrushOrgEx(dc, origin.x, origin.y, &previous))
        m_previousBrushOrigin = previous;
}

StretchModeScope::~StretchModeScope()
{
    if (m_previousBrushOrigin)
        SetBrushOrgEx(m_dc, m_previousBrushOrigin->x, m_previousBrushOrigin->y, nullptr);
    if (m_previousMode != 0)
        SetStretchBltMode(m_dc, m_previousMode);
}

} // namespace zentyr
