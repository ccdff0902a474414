// Runs one page of the chart expert in a sheet of its own: the steps are given the page's window once the sheet is
// shown, and OK ends the sheet after them. And the names of an open sheet's tabs, in their order.
#pragma once

#include "tests/ui/DialogDriver.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zentyr::ui {

inline void runPageInSheet(CSPropertyPage& page, const std::function<void(HWND page)>& steps)
{
    CSPropertySheet sheet(L"Chart Expert", nullptr);
    sheet.addPage(page);
    test::DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([&](HWND sheetWindow) {
        if (steps)
            steps(page.handle());
        test::DialogDriver::click(sheetWindow, IDOK);
    });
    EXPECT_EQ(sheet.doModal(), IDOK);
    EXPECT_EQ(driver.stepsRun(), 1u);
}

inline std::vector<std::wstring> tabNames(HWND sheet)
{
    std::vector<std::wstring> names;
    HWND tabControl = PropSheet_GetTabControl(sheet);
    const int count = TabCtrl_GetItemCount(tabControl);
    for (int at = 0; at < count; ++at) {
        wchar_t text[64]{};
        TCITEMW item{TCIF_TEXT};
        item.pszText = text;
        item.cchTextMax = 64;
        TabCtrl_GetItem(tabControl, at, &item);
        names.emplace_back(text);
    }
    return names;
}

} // namespace zentyr::ui
