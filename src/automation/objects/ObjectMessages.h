// The texts with which the proxies of report objects refuse a host's request.
#pragma once

#include "support/Status.h"

namespace zentyr::AutomationText {

DEFINE_STRING(roundedBoxIsClosed, 31431, "CloseAtPageBreak cannot set to be false for rounded corner box object.");
DEFINE_STRING(notBlankField, 31427, "The field object is not a blank field.");
DEFINE_STRING(calendarNotSupported, 31424, "Calendar type is not supported.");
DEFINE_STRING(roundedBoxHasNoShadow, 31432, "DropShadow cannot set to be true for rounded corner box object.");

} // namespace zentyr::AutomationText
