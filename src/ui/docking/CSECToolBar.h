// A docking toolbar whose buttons live in the system's toolbar control: flat buttons, drop-down arrows and buttons
// sized to their text, broken into rows for the bar's length by `ToolbarWrapping`.
//
//     CSECToolBar toolbar;
//     toolbar.create(frame.handle(), toolbarId, WS_CHILD | WS_VISIBLE | CBRS_TOP);
//     const UINT ids[] = {ID_NEW, ID_OPEN, 0, ID_CHECK};   // 0 is a separator
//     toolbar.setButtons(ids, 4);
//     const SIZE size = toolbar.calcLayout(layoutHorizontalDock | layoutCommit, -1);
#pragma once

#include "ui/docking/ToolbarWrapping.h"
#include "ui/window/Window.h"

#include <vector>

namespace zentyr::ui {

/// How `calcLayout` is asked to size the bar.
enum LayoutMode : DWORD {
    layoutStretch = 1,
    layoutHorizontal = 2,
    layoutMostRecentWidth = 4,
    layoutHorizontalDock = 8,
    layoutVerticalDock = 0x10,
    layoutLengthIsHeight = 0x20,
    layoutCommit = 0x40,
};

/// The bar-style bits that the layout reads.
enum BarStyle : DWORD {
    barHideInPlace = 8,
    barFloating = 0x0001,
    barSizeDynamic = 0x0400,
    barSizeFixed = 0x0002,
    barGripper = 0x00400000,
    barAlignTop = 0x1000,
    barAlignBottom = 0x8000,
};

class CSECToolBar : public Window
{
public:
    /// The standard toolbar's id, which hides in place.
    static constexpr UINT standardToolbarId = 0xE800;

    Status create(HWND parent, UINT id, DWORD style);
    /// Null ids make `count` blank buttons; an id of 0 makes a separator.
    BOOL setButtons(const UINT* ids, int count);
    void setDropDownButton(UINT command);
    void setAutoSizeButtons();
    SIZE calcLayout(DWORD mode, int length);
    /// Breaks the buttons into rows no wider than `maxWidth`, each as the control measures it; the size they take.
    SIZE wrapToLength(int maxWidth);

    DWORD barStyle() const { return m_barStyle; }
    SIZE buttonSize() const { return m_buttonSize; }

private:
    std::vector<ToolbarRecord> readRecords() const;
    void writeWraps(const std::vector<ToolbarRecord>& records) const;

    DWORD m_barStyle = 0;
    SIZE m_buttonSize{23, 22};
    SIZE m_imageSize{16, 15};
    int m_mostRecentWidth = 0;
};

} // namespace zentyr::ui
