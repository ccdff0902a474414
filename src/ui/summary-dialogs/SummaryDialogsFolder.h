// The install file of this folder: Insert Summary, Edit Summary and the Group Sort Expert, installed in one call at the
// module's start-up (a row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installSummaryDialogsFolder(bool on);

} // namespace zentyr::ui
