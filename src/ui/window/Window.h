// The object behind a window: the base of every window, dialog and control of the window layer.
//
// A `Window` either creates its window, attaches to one that the system made for it (a dialog), or subclasses a window
// that already exists (a control of a dialog template). While it is bound, a process-wide map leads from the handle to
// the object, so that messages, reflection and pre-translation find it. The object owns the binding, not necessarily
// the window: a window that it created (`ownsWindow`) is destroyed with the object; a subclassed one is only given back
// its own procedure.
//
//     CSStatic title;
//     RETURN_IF_ERROR(title.subclassItem(dialog.handle(), titleId));
//     title.setTextColor(RGB(0, 0, 128));
//
// Messages come to `handleMessage` first; what it leaves goes to `defaultProcessing`, which calls the procedure that
// the window had before (or the dialog's default). Notifications that a control sends to its parent (WM_COMMAND,
// WM_NOTIFY, the colour requests, the owner-draw messages) are first offered to the control's own object through
// `reflectedMessage`; the parent still sees them when the control leaves them.
#pragma once

#include "support/Status.h"

#include <windows.h>

namespace zentyr::ui {

/// The message being handled, kept so that default processing can be asked for it later in the handler.
struct CurrentMessage
{
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class Window
{
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND handle() const { return m_handle; }

    /// The object bound to a window, or null.
    static Window* fromHandle(HWND window);

    /// Replaces the procedure of an existing window by ours; fails if the window is bound already.
    Status subclass(HWND window);
    /// The same for the child with this id.
    Status subclassItem(HWND parent, int id);
    /// Gives the window back its own procedure and forgets it.
    HWND unsubclass();

    /// Destroys the window, whether this object created it or not.
    void destroyWindow();

    /// Makes a window of a class and binds it; the window then goes with the object.
    Status createBound(DWORD extendedStyle, const wchar_t* className, DWORD style, const RECT& rect, HWND parent,
                       int id);

    /// The message being handled on this thread.
    static const CurrentMessage& currentMessage();

    /// Offered the keyboard and mouse messages of this window and its children before they are dispatched; true when
    /// it took the message. `isPreTranslateStop` ends the walk up the parents (a dialog or another top window).
    virtual bool preTranslateMessage(MSG& message);
    virtual bool isPreTranslateStop() const { return false; }

protected:
    /// True when handled; `result` is then the answer.
    virtual bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    /// A notification that this control sent to its parent, offered back to it. True when handled; the parent still
    /// sees the message when `letParentSee` stays true.
    virtual bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee);

    /// What the window would have done with the current message without us.
    virtual LRESULT defaultProcessing();

    /// Right after the object has been bound to a window that already existed (a control of a template).
    virtual void afterSubclass() {}

    /// After the last message of the window (WM_NCDESTROY), when the binding is gone.
    virtual void afterLastMessage() {}

    /// Binds a window that the system has just made for this object (dialogs do it at their first message).
    void bind(HWND window);
    void unbind();

    /// Runs the object's handling of one message: reflection to a child, then `handleMessage`.
    LRESULT dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    bool m_ownsWindow = false;

private:
    static LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool reflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND m_handle = nullptr;
    WNDPROC m_previousProcedure = nullptr;
};

/// Sets the message of the thread for the length of a handler, and puts the earlier one back.
class CurrentMessageScope
{
public:
    CurrentMessageScope(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    ~CurrentMessageScope();
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    CurrentMessage m_saved;
};

} // namespace zentyr::ui
