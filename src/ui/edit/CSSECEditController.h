// The input side of the formula editor: what keys, typed characters and the context menu do to its control. It holds
// no text of its own and works through the control's operations, so that a key does what a call of the frame would.
#pragma once

#include "ui/edit/EditText.h"

#include <windows.h>

namespace zentyr::ui {

class CSSECEditCtrl;

class CSSECEditController
{
public:
    /// The control owns its controller, which never outlives it.
    explicit CSSECEditController(CSSECEditCtrl& control) : m_control(control) {}
    CSSECEditController(const CSSECEditController&) = delete;
    CSSECEditController& operator=(const CSSECEditController&) = delete;

    /// True when the key was the editor's.
    bool onKeyDown(WPARAM key);
    void onChar(wchar_t character);
    /// At a screen point, or at (-1, -1) for the menu key: the menu shows at the client point (5, 5) then.
    void onContextMenu(POINT screen);

private:
    CSSECEditCtrl& m_control;
    bool m_swallowBlank = false;
};

} // namespace zentyr::ui
