// The names of the commands that change a text object's content.
#pragma once

#include "support/Status.h"

namespace zentyr::TextCommandText {

DEFINE_STRING(editText, 16865, "Edit Text");

} // namespace zentyr::TextCommandText
