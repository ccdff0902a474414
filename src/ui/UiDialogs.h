// The one call that the module's start-up and shut-down make for every dialog of the window layer: each folder of
// dialogs installs its runners (the prompts' in support/user/PromptRunners.h, the designer's in
// support/user/DialogRegistry.h) and the doors that the engine opens (the printer dialogs, the progress windows, the
// link update's window) through the function of its install file (`FOLDERFolder.cpp`), one row of `UiDialogs.cpp`
// each.
//
//     ui::installDialogs(true);   // at start-up, after the user interface
//     ...
//     ui::installDialogs(false);  // at shut-down, in the reverse order
#pragma once

namespace zentyr::ui {

void installDialogs(bool on);

} // namespace zentyr::ui
