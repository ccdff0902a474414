// A tab control that tells its owner the area below its tabs, where the owner places the child dialog of the
// selected tab. Bind it to a template control with `subclassItem`.
#pragma once

#include "ui/window/Window.h"

namespace zentyr::ui {

class CSTabCtrl : public Window
{
public:
    /// In screen coordinates: the window's rectangle below the tabs, inside the pane's border.
    RECT getDisplayRect() const;
    /// The height of the rows of tabs; a control without tabs still leaves room for one row.
    int getTabHeight() const;
};

} // namespace zentyr::ui
