/*
 * Looks up the object bound to a window handle, in one map the whole process shares.
 */
#include "ui/window/WindowMap.h"

namespace zentyr::ui {

Window* WindowMap::find(HWND window) const
{
    if (!window)
        return nullptr;
    auto found = m_objects.find(window);
    return found == m_objects.end() ? nullptr : found->second;
}

WindowMap& windowMap()
{
    static WindowMap map;
    return map;
}

} // namespace zentyr::ui
