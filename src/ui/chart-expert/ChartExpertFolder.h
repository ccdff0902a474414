// The install file of this folder: the chart expert, for a new chart (Insert Chart) and on an existing one, installed
// in one call at the module's start-up (a row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installChartExpertFolder(bool on);

} // namespace zentyr::ui
