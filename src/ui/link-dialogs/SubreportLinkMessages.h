// The strings of the subreport dialogs.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

DEFINE_STRING(linkingFieldTitle, 17268, "%1s field link");

} // namespace zentyr::ui
