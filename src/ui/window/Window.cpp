#include "ui/window/Window.h"

#include "framework/ResourceStrings.h"
#include "ui/UiMessages.h"
#include "ui/window/WindowMap.h"

namespace zentyr::ui {

namespace {

CurrentMessage& threadMessage()
{
    // Windows belong to the thread that made them, so the message being handled is the thread's.
    thread_local CurrentMessage message;
    return message;
}

// The control that a notification to a parent comes from, or null when the message is none of those.
HWND notifyingControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return reinterpret_cast<HWND>(lParam); // null for menus and accelerators
    case WM_NOTIFY: return lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM: return lParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_COMPAREITEM: return lParam ? reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_DELETEITEM: return lParam ? reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_MEASUREITEM:
        // Menus measure their items through the same message, with an id of 0.
        return wParam ? GetDlgItem(parent, static_cast<int>(wParam)) : nullptr;
    default: return nullptr;
    }
}

} // namespace

CurrentMessageScope::CurrentMessageScope(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    : m_saved(threadMessage())
{
    threadMessage() = {window, message, wParam, lParam};
}

CurrentMessageScope::~CurrentMessageScope()
{
    threadMessage() = m_saved;
}

Window::~Window()
{
    if (m_handle && m_ownsWindow)
        destroyWindow();
    else
        static_cast<void>(unsubclass());
}

Window* Window::fromHandle(HWND window)
{
    return windowMap().find(window);
}

const CurrentMessage& Window::currentMessage()
{
    return threadMessage();
}

Status Window::subclass(HWND window)
{
    if (!window || !IsWindow(window) || m_handle || windowMap().find(window))
        return windowNotCreated;
    m_previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::subclassProcedure)));
    bind(window);
    afterSubclass();
    return Status::ok;
}

Status Window::subclassItem(HWND parent, int id)
{
    return subclass(GetDlgItem(parent, id));
}

HWND Window::unsubclass()
{
    HWND window = m_handle;
    if (!window)
        return nullptr;
    if (m_previousProcedure && IsWindow(window))
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProcedure));
    m_previousProcedure = nullptr;
    unbind();
    return window;
}

void Window::destroyWindow()
{
    // WM_NCDESTROY unbinds, and may delete the object: nothing of it is touched after this.
    if (HWND window = m_handle)
        DestroyWindow(window);
}

Status Window::createBound(DWORD extendedStyle, const wchar_t* className, DWORD style, const RECT& rect, HWND parent,
                           int id)
{
    HWND window = CreateWindowExW(extendedStyle, className, L"", style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  thisModule(), nullptr);
    if (!window)
        return windowNotCreated;
    if (const Status status = subclass(window); failed(status)) {
        DestroyWindow(window);
        return status;
    }
    m_ownsWindow = true;
    return Status::ok;
}

void Window::bind(HWND window)
{
    m_handle = window;
    windowMap().insert(window, this);
}

void Window::unbind()
{
    if (m_handle)
        windowMap().erase(m_handle);
    m_handle = nullptr;
}

bool Window::preTranslateMessage(MSG&)
{
    return false;
}

bool Window::handleMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

bool Window::reflectedMessage(UINT, WPARAM, LPARAM, LRESULT&, bool&)
{
    return false;
}

LRESULT Window::defaultProcessing()
{
    const CurrentMessage& message = threadMessage();
    if (m_previousProcedure)
        return CallWindowProcW(m_previousProcedure, message.window, message.message, message.wParam, message.lParam);
    return DefWindowProcW(message.window, message.message, message.wParam, message.lParam);
}

bool Window::reflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND control = notifyingControl(m_handle, message, wParam, lParam);
    if (!control || control == m_handle)
        return false;
    Window* child = windowMap().find(control);
    if (!child)
        return false;
    bool letParentSee = true;
    CurrentMessageScope scope(control, message, wParam, lParam);
    return child->reflectedMessage(message, wParam, lParam, result, letParentSee) && !letParentSee;
}

LRESULT Window::dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    CurrentMessageScope scope(window, message, wParam, lParam);
    LRESULT result = 0;
    handled = reflectToChild(message, wParam, lParam, result) || handleMessage(message, wParam, lParam, result);
    return result;
}

LRESULT CALLBACK Window::subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* object = windowMap().find(window);
    if (!object)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        WNDPROC previous = object->m_previousProcedure;
        static_cast<void>(object->unsubclass());
        LRESULT result = previous ? CallWindowProcW(previous, window, message, wParam, lParam)
                                  : DefWindowProcW(window, message, wParam, lParam);
        object->afterLastMessage(); // may delete the object
        return result;
    }
    bool handled = false;
    LRESULT result = object->dispatch(window, message, wParam, lParam, handled);
    if (handled)
        return result;
    CurrentMessageScope scope(window, message, wParam, lParam);
    return object->defaultProcessing();
}

} // namespace zentyr::ui
