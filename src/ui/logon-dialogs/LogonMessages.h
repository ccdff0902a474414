// The strings of the logon sheet.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::LogonText {

DEFINE_STRING(finishButton, 4413, "&Finish");
DEFINE_STRING(nameColumn, 20407, "Name");
DEFINE_STRING(valueColumn, 20408, "Value");

} // namespace zentyr::ui::LogonText
