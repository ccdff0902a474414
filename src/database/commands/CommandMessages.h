// The texts of commands.
#pragma once

#include "support/Status.h"

namespace zentyr::CommandText {

/// The name of a command that its maker gave none.
DEFINE_STRING(commandName, 20549, "Command");

} // namespace zentyr::CommandText
