// The install file of this folder: the logon sheet and the dialogs that open and locate a query file, installed in one
// call at the module's start-up (a row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installLogonDialogsFolder(bool on);

} // namespace zentyr::ui
