// The install file of this folder: the maker of the value-format pages (Number, Date and Time, Boolean) that the
// field sheets of the Format Editor ask for, installed in one call at the module's start-up (a row of
// ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installStylePagesFolder(bool on);

} // namespace zentyr::ui
