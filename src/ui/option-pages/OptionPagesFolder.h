// The install file of this folder: the designer's Options sheet, installed in one call at the module's start-up (a
// row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installOptionPagesFolder(bool on);

} // namespace zentyr::ui
