// The order of a list of install functions, a folder's or the window layer's: each installs its dialogs with `on`
// true and removes them with `on` false. They run in the list's order at start-up and in the reverse one at shut-down,
// so that what was installed last goes first.
#pragma once

#include <span>

namespace zentyr::ui {

using InstallStep = void (*)(bool on);

inline void runInstallSteps(bool on, std::span<const InstallStep> steps)
{
    if (on)
        for (const InstallStep step : steps)
            step(true);
    else
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            (*step)(false);
}

} // namespace zentyr::ui
