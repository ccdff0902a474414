// The install file of the command dialogs: Add Command To Report and Command Parameter.
#pragma once

namespace zentyr::ui {

void installCommandDialogsFolder(bool on);

} // namespace zentyr::ui
