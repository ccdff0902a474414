// WindowSubclass sees the messages of a window that someone else made, before its own procedure does: a control
// that the system's classes give, or a host's window over which a control is laid. The owner derives from it, attaches
// it to a window and handles what it wants in `onMessage`, passing the rest on with `callDefault`.
//
// Any number of subclasses may be attached to one window, each seeing the messages first that was attached last. A
// subclass detaches itself when it is destroyed or when its window is, so its owner need not outlive the window. It
// may be destroyed from inside its own `onMessage`, provided that it returns at once without touching itself.
//
//     class KeyWatcher final : public WindowSubclass {
//         LRESULT onMessage(UINT message, WPARAM w, LPARAM l) override { ...; return callDefault(message, w, l); }
//     };
#pragma once

#include <windows.h>

namespace zentyr {

class WindowSubclass
{
public:
    WindowSubclass() = default;
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;
    virtual ~WindowSubclass();

    /// Detaches from any earlier window first. False, and attached to nothing, when the window takes no subclass.
    bool attach(HWND window);
    void detach();
    HWND getAttachedWindow() const { return m_window; }

protected:
    /// By default the window's own procedure handles the message.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    /// The handling of the subclasses attached before this one and of the window's own procedure.
    LRESULT callDefault(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR data);

    HWND m_window = nullptr;
};

} // namespace zentyr
