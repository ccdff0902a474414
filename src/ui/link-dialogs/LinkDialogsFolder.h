// The install file of this folder: the Insert Subreport sheet, the Subreport Links dialog and the subreport's Format
// Editor, installed in one call at the module's start-up (a row of ui/UiDialogs.cpp) and removed in one at its
// shut-down.
#pragma once

namespace zentyr::ui {

void installLinkDialogsFolder(bool on);

} // namespace zentyr::ui
