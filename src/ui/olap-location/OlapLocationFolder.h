// The install file of this folder: Set OLAP Cube Location, installed in one call at the module's start-up (a row of
// ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installOlapLocationFolder(bool on);

} // namespace zentyr::ui
