/*
 * Works out the area left for a page from the control's current tabs, so it has to be asked again
 * after tabs or rows change.
 */
#include "ui/controls/CSTabCtrl.h"

#include <commctrl.h>

namespace zentyr::ui {

namespace {

constexpr int heightWithoutTabs = 21;
constexpr int paneBorderBelowTabs = 3;
// The pane's border, inside the window's rectangle.
constexpr RECT paneInset{2, 1, 4, 4};

} // namespace

int CSTabCtrl::getTabHeight() const
{
    const auto count = SendMessageW(handle(), TCM_GETITEMCOUNT, 0, 0);
    if (count <= 0)
        return heightWithoutTabs;
    RECT first{};
    SendMessageW(handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    const auto rows = static_cast<int>(SendMessageW(handle(), TCM_GETROWCOUNT, 0, 0));
    // The first tab's height stands for every row: two rows of 18 pixels give 18 * 2 + 3 = 39.
    return (first.bottom - first.top) * rows + paneBorderBelowTabs;
}

RECT CSTabCtrl::getDisplayRect() const
{
    RECT area{};
    GetWindowRect(handle(), &area);
    area.top += getTabHeight();
    area.left += paneInset.left;
    area.top += paneInset.top;
    area.right -= paneInset.right;
    area.bottom -= paneInset.bottom;
    return area;
}

} // namespace zentyr::ui
