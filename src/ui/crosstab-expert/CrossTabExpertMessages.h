// The strings of the Cross-Tab Expert.
#pragma once

#include "framework/ResourceStrings.h"

namespace zentyr::ui::CrossTabExpertText {

// The tabs of the sheet, in their order.
DEFINE_STRING(crossTabTab, 16799, "Cross-Tab");
DEFINE_STRING(styleTab, 17562, "Style");
DEFINE_STRING(customizeStyleTab, 17228, "Customize Style");

// The Customize Style page.
DEFINE_STRING(grandTotal, 17016, "Grand Total");
DEFINE_STRING(emptyAlias, 18118, "Invalid alias.  Please enter a non-empty alias.");

} // namespace zentyr::ui::CrossTabExpertText
