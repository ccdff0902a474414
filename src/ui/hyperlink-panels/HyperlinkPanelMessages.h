// The strings of the report-part hyperlink dialogs.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::HyperlinkPanelText {

DEFINE_STRING(originalFieldsColumn, 26556, "Original Fields");
DEFINE_STRING(mappedFieldsColumn, 26557, "Mapped Fields");

} // namespace zentyr::ui::HyperlinkPanelText
