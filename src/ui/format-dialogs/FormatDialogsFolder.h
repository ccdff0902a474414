// The install file of this folder: the Format Editor of report objects and the Set CSS Class dialog,
// installed in one call at the module's start-up (a row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installFormatDialogsFolder(bool on);

} // namespace zentyr::ui
