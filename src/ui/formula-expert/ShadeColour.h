// The ground of the read-only fields of the formula workshop's dialogs: the button face, shifted so that a field that
// only shows stands apart from one that edits.
#pragma once

#include <windows.h>

namespace zentyr::ui {

inline COLORREF shadeColour()
{
    constexpr COLORREF shadeShift = 0x14353D;
    return GetSysColor(COLOR_BTNFACE) ^ shadeShift;
}

} // namespace zentyr::ui
