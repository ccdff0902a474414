// The install file of this folder: the Export dialog and the Exporting Records progress window, installed in one call
// at the module's start-up (a row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installExportDialogsFolder(bool on);

} // namespace zentyr::ui
