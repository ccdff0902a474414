// The strings of the Format Editor's sheet and of its object state: the names that the sample shows for a kind.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::FormatSheetText {

DEFINE_STRING(textObject, 17070, "Text Object");
DEFINE_STRING(subreport, 17039, "Subreport");
DEFINE_STRING(multipleObjects, 25930, "Multiple Objects");
DEFINE_STRING(olapGrid, 17131, "OLAP Grid");
DEFINE_STRING(olapLabels, 17522, "OLAP Labels");

} // namespace zentyr::ui::FormatSheetText
