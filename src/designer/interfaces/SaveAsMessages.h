// The designer's Save As dialog: its filters and captions, of the first working environment and of the second, where
// the save converts the report to the older file format.
#pragma once

#include "support/Status.h"

namespace zentyr::SaveAsText {

DEFINE_STRING(filter, 21212, "Zentyr Reports|*.rpt||");
DEFINE_STRING(title, 4426, "Save As");
DEFINE_STRING(convertFilter, 21214, "Zentyr Reports (version 7.0)|*.rpt||");
DEFINE_STRING(convertTitle, 21215, "Convert To");

} // namespace zentyr::SaveAsText
