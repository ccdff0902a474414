// The one door to the user: message boxes, prompts and progress windows.
//
// The module installs a DesktopUser at start-up, and tests a ScriptedUser. With none installed nothing blocks: message
// boxes are declined, prompts fail, and work goes on without its progress window. The engine asks through
// MessageBoxes.h, promptUser and Progress rather than through the interface itself.
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace zentyr {

/// A question that takes a dialog. Whoever asks derives a class that carries the question and receives the answer; the
/// desktop user finds the dialog of that class in the registry of PromptRunners.h.
class UserPrompt
{
public:
    virtual ~UserPrompt() = default;

    /// What is asked for, for diagnostics: "parameter values".
    virtual std::string_view subject() const = 0;
    /// Whether the system has a dialog for the prompt. One without fails with "Not implemented."; one with is declined
    /// where that dialog is not installed, as an absent user declines a message box.
    virtual bool hasDialog() const { return false; }

    HWND owner = nullptr;
};

/// A window that shows how far some work has got. Destroying it closes it.
class ProgressWindow
{
public:
    virtual ~ProgressWindow() = default;

    virtual void setText(std::wstring_view text) = 0;
    /// A total of 0 means that it is not known.
    virtual void setPosition(std::int64_t done, std::int64_t total) = 0;
    virtual bool isCancelled() = 0;
};

class UserInterface
{
public:
    virtual ~UserInterface() = default;

    /// As MessageBoxW. A null caption stands for the application's name. The texts are plain pointers because
    /// "Memory full." must be shown without allocating.
    virtual int showMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) = 0;

    /// Status::ok with the answer in the prompt, or Status::userCancelled; declined (userCancelled) when the prompt's
    /// dialog is not installed, and notImplemented when the system has none for it.
    virtual Status prompt(UserPrompt& prompt);

    /// Null when there is no window to show.
    virtual std::unique_ptr<ProgressWindow> openProgress(std::wstring_view title, HWND owner);

    /// Shows the help topic of the context number through the application's help; an absent user sees none.
    virtual void showHelp(std::uint32_t topic) { static_cast<void>(topic); }
};

/// Installs a user interface, which stays the caller's, or none. Gives the one installed before.
UserInterface* installUserInterface(UserInterface* user) noexcept;

/// The installed user interface, or one that answers for an absent user.
UserInterface& userInterface() noexcept;

/// Whether a user interface is installed: without one, every prompt is declined with nobody there to decline it.
bool userIsPresent() noexcept;

/// The button of a message box of this type that commits the user to the least.
int decliningButton(UINT type) noexcept;

inline Status promptUser(UserPrompt& prompt)
{
    return userInterface().prompt(prompt);
}

/// Shows progress for as long as it lives, if the user interface has a window for that.
class Progress
{
public:
    explicit Progress(std::wstring_view title, HWND owner = nullptr);

    void setText(std::wstring_view text);
    void setPosition(std::int64_t done, std::int64_t total = 0);

    /// Reports Status::userCancelled once the user has cancelled.
    Status checkCancelled();

private:
    std::unique_ptr<ProgressWindow> m_window;
};

} // namespace zentyr
