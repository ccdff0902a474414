// The install file of this folder: the report gallery, installed at the module's start-up (a row of ui/UiDialogs.cpp)
// and removed at its shut-down.
#pragma once

namespace zentyr::ui {

void installGalleryFolder(bool on);

} // namespace zentyr::ui
