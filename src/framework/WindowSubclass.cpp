/*
 * Hooks an object into a window's message chain with the common controls' subclass functions.
 * `attach` registers the shared static procedure with the object's address as id, and the
 * procedure turns that id back into the object to reach `onMessage`.
 */
#include "framework/WindowSubclass.h"

#include <commctrl.h>

namespace zentyr {

WindowSubclass::~WindowSubclass()
{
    detach();
}

bool WindowSubclass::attach(HWND window)
{
    detach();
    // The object is its own id, so that one window can hold several subclasses of one procedure.
    if (!window || !SetWindowSubclass(window, &WindowSubclass::procedure, reinterpret_cast<UINT_PTR>(this), 0))
        return false;
    m_window = window;
    return true;
}

void WindowSubclass::detach()
{
    if (m_window && IsWindow(m_window))
        RemoveWindowSubclass(m_window, &WindowSubclass::procedure, reinterpret_cast<UINT_PTR>(this));
    m_window = nullptr;
}

LRESULT WindowSubclass::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return callDefault(message, wParam, lParam);
}

LRESULT WindowSubclass::callDefault(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return DefSubclassProc(m_window, message, wParam, lParam);
}

LRESULT CALLBACK WindowSubclass::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR /*data*/)
{
    auto* subclass = reinterpret_cast<WindowSubclass*>(id);
    // `onMessage` never sees this message, as the object lets go of the dying window first.
    // `detach` clears `m_window`, so the message is passed on with the `window` parameter and not
    // through `callDefault`.
    if (message == WM_NCDESTROY) {
        subclass->detach();
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return subclass->onMessage(message, wParam, lParam);
}

} // namespace zentyr
