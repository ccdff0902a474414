// What the designer's text search tells the user.
#pragma once

#include "support/Status.h"

namespace zentyr::SearchText {

DEFINE_STRING(notFound, 26046, "The string '%1s' was not found.");
DEFINE_STRING(passedEnd, 26047, "Passed end of the file");

} // namespace zentyr::SearchText
