// The names under which the designer's commands appear in the lists of undo and redo.
#pragma once

#include "support/Status.h"

namespace zentyr::DesignerText {

DEFINE_STRING(hideSections, 16975, "Hide Sections");
DEFINE_STRING(showSections, 16976, "Show Sections");
DEFINE_STRING(editFormula, 16871, "Edit Formula");

} // namespace zentyr::DesignerText
