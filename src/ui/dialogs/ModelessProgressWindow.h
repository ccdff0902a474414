// A modeless progress dialog as the progress window that a long task drives: shown when it opens, destroyed with the
// object. `Interface` is the progress window the task asks for; `Dialog` the modeless dialog that shows it.
//
// A dialog that keeps a busy cursor while it is up gives `beginBusy` and `endBusy`: the first is called once the window
// shows, the second before it is destroyed.
//
// openDesktopProgressWindow makes one for a user at the desktop only; a user who is not (a test's scripted one) gets
// none, and the task asks the user interface instead.
#pragma once

#include "support/user/DesktopUser.h"
#include "support/user/UserInterface.h"

#include <windows.h>

#include <memory>
#include <utility>

namespace zentyr::ui {

template <class Interface, class Dialog>
class ModelessProgressWindow : public Interface
{
public:
    template <class... Arguments>
    explicit ModelessProgressWindow(Arguments&&... arguments) : m_dialog(std::forward<Arguments>(arguments)...)
    {}
    ModelessProgressWindow(const ModelessProgressWindow&) = delete;
    ModelessProgressWindow& operator=(const ModelessProgressWindow&) = delete;
    ~ModelessProgressWindow() override
    {
        if (!m_dialog.handle())
            return;
        if constexpr (requires(Dialog& dialog) { dialog.endBusy(); })
            m_dialog.endBusy();
        m_dialog.destroy();
    }

    /// False when the window could not be made.
    bool open()
    {
        if (!m_dialog.create())
            return false;
        ShowWindow(m_dialog.handle(), SW_SHOWNORMAL);
        if constexpr (requires(Dialog& dialog) { dialog.beginBusy(); })
            m_dialog.beginBusy();
        return true;
    }

protected:
    Dialog m_dialog;
};

/// A window of the kind `Window`, open; null when the user is not at the desktop or the window cannot be made.
template <class Window, class... Arguments>
std::unique_ptr<ProgressWindow> openDesktopProgressWindow(Arguments&&... arguments)
{
    if (!dynamic_cast<DesktopUser*>(&userInterface()))
        return nullptr;
    auto window = std::make_unique<Window>(std::forward<Arguments>(arguments)...);
    if (!window->open())
        return nullptr;
    return window;
}

} // namespace zentyr::ui
