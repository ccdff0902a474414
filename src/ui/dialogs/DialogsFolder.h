// The install file of this folder: the Update Links progress window and the Insert Object dialog, installed in one call
// at the module's start-up (a row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installDialogsFolder(bool on);

} // namespace zentyr::ui
