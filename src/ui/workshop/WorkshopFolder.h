// The install file of this folder: the formula workshop, as the designer's members open it (the workshop alone, on the
// record or group selection formula, on a new formula or SQL expression), installed in one call at the module's
// start-up (a row of ui/UiDialogs.cpp) and removed in one at its shut-down.
#pragma once

namespace zentyr::ui {

void installWorkshopFolder(bool on);

} // namespace zentyr::ui
