// The strings of the grid's format dialogs.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::GridFormatText {

DEFINE_STRING(aliasInUse, 18092, "The alias \"%1s\" is in use in the grid.  Please enter a unique alias.");

} // namespace zentyr::ui::GridFormatText
