// The strings of the Data Source Defaults page.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::DataSourceDefaultsText {

DEFINE_STRING(chooseDirectoryTitle, 4368, "Choose Directory");

} // namespace zentyr::ui::DataSourceDefaultsText
