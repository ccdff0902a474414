// The strings of the Format Editor.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

DEFINE_STRING(formatEditorCaption, 17006, "Format Editor");
DEFINE_STRING(fontDescriptionText, 16720, "%1s, %2s pt");

} // namespace zentyr::ui
