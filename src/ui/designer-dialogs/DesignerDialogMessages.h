// The strings of the designer's report-wide dialogs.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::DesignerDialogText {

DEFINE_STRING(ascendingSortEntry, 16943, "A - %1s");
DEFINE_STRING(descendingSortEntry, 16944, "D - %1s");
DEFINE_STRING(documentPropertiesCaption, 4359, "Document Properties");

} // namespace zentyr::ui::DesignerDialogText
