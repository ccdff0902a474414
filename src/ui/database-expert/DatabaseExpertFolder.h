// The install file of this folder: the Database Expert, installed at the module's start-up (a row of ui/UiDialogs.cpp)
// and removed at its shut-down.
#pragma once

namespace zentyr::ui {

void installDatabaseExpertFolder(bool on);

} // namespace zentyr::ui
