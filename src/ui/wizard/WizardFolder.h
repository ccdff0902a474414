// The install file of this folder: the report creation wizard, installed at the module's start-up (a row of
// ui/UiDialogs.cpp) and removed at its shut-down.
#pragma once

namespace zentyr::ui {

void installWizardFolder(bool on);

} // namespace zentyr::ui
