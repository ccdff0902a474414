// The Chart Expert's Advanced pane as a test finds it on the Data tab of an open expert.
#pragma once

#include "tests/designerdialogs/DialogSteps.h"
#include "tests/ui/DialogDriver.h"
#include "ui/chart-expert/ChartExpertIds.h"

#include <windows.h>

#include <vector>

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

/// Steps that choose each column in the pane's tree and, once the pane has heard of the choice, press the button.
inline void addThroughPane(DialogDriver& driver, HWND& pane, const std::vector<const wchar_t*>& columns, int button)
{
    for (const wchar_t* column : columns) {
        driver.then([&pane, column](HWND) { selectTreeItem(pane, chartAdvancedFields, column); });
        driver.then([&pane, button](HWND) { press(pane, button); });
    }
}

} // namespace zentyr::test
