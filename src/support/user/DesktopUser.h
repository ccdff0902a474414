// The user at the desktop: real message boxes, and the dialogs that the folders of dialogs installed for prompts. The
// module owns one and installs it at start-up.
#pragma once

#include "support/user/UserInterface.h"

#include <functional>

namespace zentyr {

class DesktopUser : public UserInterface
{
public:
    /// Without an owner the box belongs to the active window, or is task-modal when there is none.
    int showMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) override;
    /// Runs the dialog that promptRunners() holds for the prompt's type; notImplemented when none is installed.
    Status prompt(UserPrompt& prompt) override;
    /// Hands the topic to the application's help, which the module gives at start-up; without it nothing is shown.
    void showHelp(std::uint32_t topic) override
    {
        if (m_help)
            m_help(topic);
    }
    void setHelp(std::function<void(std::uint32_t)> help) { m_help = std::move(help); }

private:
    std::function<void(std::uint32_t)> m_help;
};

} // namespace zentyr
