// The install file of this folder: the dialogs of a report's data source location, installed in one call at the
// module's start-up (a row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installLocationDialogsFolder(bool on);

} // namespace zentyr::ui
