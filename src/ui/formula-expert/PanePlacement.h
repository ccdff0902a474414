// Where a dialog that the workshop's editor pane shows in its place goes: over the pane's rectangle, never smaller than
// the dialog was made.
#pragma once

#include <windows.h>

#include <algorithm>

namespace zentyr::ui {

inline void placeInPane(HWND dialog, const RECT& smallest, const RECT& area)
{
    const int width = std::max<int>(area.right - area.left, smallest.right - smallest.left);
    const int height = std::max<int>(area.bottom - area.top, smallest.bottom - smallest.top);
    SetWindowPos(dialog, nullptr, area.left, area.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace zentyr::ui
