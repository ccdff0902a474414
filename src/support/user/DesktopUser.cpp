#include "support/user/DesktopUser.h"

#include "support/ApplicationName.h"
#include "support/user/PromptRunners.h"

namespace zentyr {

int DesktopUser::showMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    // A box disables only its owner. When that is a pop-up of the active window, the window behind it is disabled here.
    HWND frame = nullptr;
    if (!owner) {
        if (const HWND active = GetActiveWindow()) {
            frame = GetAncestor(active, GA_ROOTOWNER);
            owner = GetLastActivePopup(active);
        } else {
            type |= MB_TASKMODAL;
        }
    }
    const bool disablesFrame = frame && frame != owner && IsWindowEnabled(frame);
    if (disablesFrame)
        EnableWindow(frame, FALSE);

    const int button = MessageBoxW(owner, text, caption ? caption : applicationName().c_str(), type);

    if (disablesFrame)
        EnableWindow(frame, TRUE);
    return button;
}

Status DesktopUser::prompt(UserPrompt& prompt)
{
    const PromptRunner* runner = promptRunners().find(prompt);
    return runner ? (*runner)(prompt) : UserInterface::prompt(prompt);
}

} // namespace zentyr
