// The Chart Expert's Advanced pane as a test finds it on the Data tab of an open expert.
#pragma once

#include "ui/chart-expert/ChartExpertIds.h"

#include <windows.h>

namespace zentyr::test {

inline BOOL CALLBACK findAdvancedValues(HWND child, LPARAM found)
{
    if (GetDlgCtrlID(child) != chartAdvancedValues)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = GetParent(child);
    return FALSE;
}

/// The Data tab's Advanced pane, a child dialog of the tab; null when the tab has none.
inline HWND advancedPaneOf(HWND dataPage)
{
    HWND found = nullptr;
    EnumChildWindows(dataPage, findAdvancedValues, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace zentyr::test
