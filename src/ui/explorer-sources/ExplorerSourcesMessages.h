// The strings of the data explorer's file sources.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::ExplorerSourcesText {

DEFINE_STRING(actFileType, 26040, "ACT Files (*.dbf)");
DEFINE_STRING(actFilePattern, 26041, "*.dbf");
DEFINE_STRING(bdeFileType, 26042, "BDE Files (*.db;*.dbf)");
DEFINE_STRING(bdeFilePattern, 26043, "*.db;*.dbf");

} // namespace zentyr::ui::ExplorerSourcesText
