// A hook on the window procedure of any existing window, so that an object sees its messages first.
//
// Any number of hooks may sit on one window: the newest sees a message first, and each passes it on to the one
// installed before it by calling the base `windowProc`, down to the procedure that the window had before the first
// hook. Removing a hook from the middle of the chain keeps the others working; removing the last gives the window its
// own procedure back. When the window is destroyed every hook comes off before its own procedure sees WM_NCDESTROY.
// A hook object must not be destroyed while it is hooked (the destructor unhooks it).
#pragma once

#include <windows.h>

namespace zentyr::ui {

class CSubclassWnd
{
public:
    CSubclassWnd() = default;
    CSubclassWnd(const CSubclassWnd&) = delete;
    CSubclassWnd& operator=(const CSubclassWnd&) = delete;
    virtual ~CSubclassWnd();

    /// With a window, becomes its newest hook; with null, comes off the window it hooks. True in both cases.
    bool hookWindow(HWND window);
    HWND hookedWindow() const { return m_hooked; }

    /// The message, with the chance to pass it on: the default gives it to the next hook or the window's own procedure.
    virtual LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend class CSubclassWndMap;
    static LRESULT CALLBACK hookProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hooked = nullptr;
    WNDPROC m_previousProcedure = nullptr;
    CSubclassWnd* m_nextHook = nullptr;
};

} // namespace zentyr::ui
