// The texts of the command base classes.
#pragma once

#include "support/Status.h"

namespace zentyr::CommandText {

DEFINE_STRING(unnamed, 4131, "Command");
DEFINE_STRING(moveObjects, 16966, "Move Objects");
DEFINE_STRING(confirmCaption, 16970, "Confirm Command");
DEFINE_STRING(confirmQuestion, 16971,
              "Warning: It is not possible to undo this command. Would you like to perform the command anyway?");
DEFINE_STRING(resizeObjects, 17129, "Resize Objects");

} // namespace zentyr::CommandText
