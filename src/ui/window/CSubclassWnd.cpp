#include "ui/window/CSubclassWnd.h"

#include "ui/window/Window.h"

#include <unordered_map>

namespace zentyr::ui {

// The newest hook of each hooked window. Built on first use; all on the user-interface thread.
class CSubclassWndMap
{
public:
    static CSubclassWndMap& get()
    {
        static CSubclassWndMap map;
        return map;
    }

    CSubclassWnd* newest(HWND window) const
    {
        auto found = m_hooks.find(window);
        return found == m_hooks.end() ? nullptr : found->second;
    }

    void install(HWND window, CSubclassWnd& hook)
    {
        CSubclassWnd* previous = newest(window);
        hook.m_nextHook = previous;
        m_hooks[window] = &hook;
        if (previous)
            hook.m_previousProcedure = previous->m_previousProcedure;
        else
            hook.m_previousProcedure = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSubclassWnd::hookProcedure)));
    }

    void remove(HWND window, CSubclassWnd& hook)
    {
        CSubclassWnd* first = newest(window);
        if (first == &hook) {
            if (hook.m_nextHook) {
                m_hooks[window] = hook.m_nextHook;
            } else {
                m_hooks.erase(window);
                if (IsWindow(window))
                    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook.m_previousProcedure));
            }
            return;
        }
        for (CSubclassWnd* each = first; each; each = each->m_nextHook)
            if (each->m_nextHook == &hook) {
                each->m_nextHook = hook.m_nextHook;
                return;
            }
    }

private:
    std::unordered_map<HWND, CSubclassWnd*> m_hooks;
};

CSubclassWnd::~CSubclassWnd()
{
    if (m_hooked)
        hookWindow(nullptr);
}

bool CSubclassWnd::hookWindow(HWND window)
{
    if (window) {
        CSubclassWndMap::get().install(window, *this);
    } else if (m_hooked) {
        CSubclassWndMap::get().remove(m_hooked, *this);
        m_previousProcedure = nullptr;
        m_nextHook = nullptr;
    }
    m_hooked = window;
    return true;
}

LRESULT CSubclassWnd::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_nextHook)
        return m_nextHook->windowProc(message, wParam, lParam);
    return CallWindowProcW(m_previousProcedure, m_hooked, message, wParam, lParam);
}

LRESULT CALLBACK CSubclassWnd::hookProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CurrentMessageScope scope(window, message, wParam, lParam);
    CSubclassWnd* hook = CSubclassWndMap::get().newest(window);
    if (!hook)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        WNDPROC previous = hook->m_previousProcedure;
        while (CSubclassWnd* each = CSubclassWndMap::get().newest(window))
            each->hookWindow(nullptr);
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    return hook->windowProc(message, wParam, lParam);
}

} // namespace zentyr::ui
