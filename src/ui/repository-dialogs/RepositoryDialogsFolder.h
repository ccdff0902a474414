// The install file of this folder: the repository's publication dialog, installed in one call at the module's start-up
// (a row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installRepositoryDialogsFolder(bool on);

} // namespace zentyr::ui
