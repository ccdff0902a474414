// The install file of this folder: the print and print-setup dialogs that the engine's printers ask for, and the
// Printing Records progress window, installed in one call at the module's start-up (a row of ui/UiDialogs.cpp) and
// removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installPrintingFolder(bool on);

} // namespace zentyr::ui
