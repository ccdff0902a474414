// The statuses of totals. Each marks the place where an operation failed, on top of its cause; none has a text of its
// own, and all are shown under the block's title.
#pragma once

#include "support/Status.h"

namespace zentyr::TotallerError {

DEFINE_STRING(title, 30336, "Zentyr Reports: Totaller Error");

DEFINE_STATUS(subtotallerInit, 30338, "");
DEFINE_STATUS(storing, 30339, "");
DEFINE_STATUS(loadingSpilled, 30340, "");
DEFINE_STATUS(crossTabTotallers, 30341, "");
DEFINE_STATUS(gridBuilders, 30342, "");
DEFINE_STATUS(mergingGroups, 30343, "");
DEFINE_STATUS(drillDown, 30344, "");
DEFINE_STATUS(spilledCopy, 30345, "");
DEFINE_STATUS(levelOutOfRange, 30347, "");
DEFINE_STATUS(layoutVersion, 30348, "");
DEFINE_STATUS(groupLookup, 30349, "");
DEFINE_STATUS(groupNotFound, 30350, "");
DEFINE_STATUS(spilledInit, 30351, "");
DEFINE_STATUS(spillHeaderRead, 30352, "");
DEFINE_STATUS(spillHeaderWrite, 30353, "");
DEFINE_STATUS(loading, 30354, "");
DEFINE_STATUS(spilling, 30355, "");
DEFINE_STATUS(copyingOut, 30356, "");
DEFINE_STATUS(copyingIn, 30357, "");
DEFINE_STATUS(valueGrid, 30358, "");
DEFINE_STATUS(spillingLevels, 30362, "");
DEFINE_STATUS(pushingGroup, 30363, "");
DEFINE_STATUS(relocating, 30364, "");
DEFINE_STATUS(summaryRead, 30365, "");
DEFINE_STATUS(summaryWrite, 30366, "");
DEFINE_STATUS(locating, 30367, "");
DEFINE_STATUS(groupSummaries, 30368, "");
DEFINE_STATUS(pagesWrite, 30369, "");
DEFINE_STATUS(pagesRead, 30370, "");
DEFINE_STATUS(levelHeaderWrite, 30371, "");
DEFINE_STATUS(levelHeaderRead, 30372, "");
DEFINE_STATUS(recordPagesWrite, 30373, "");
DEFINE_STATUS(recordPagesRead, 30374, "");
DEFINE_STATUS(levelWrite, 30375, "");
DEFINE_STATUS(levelGridsWrite, 30376, "");
DEFINE_STATUS(nodeWrite, 30377, "");
DEFINE_STATUS(nodeGridsWrite, 30378, "");
DEFINE_STATUS(recordOutOfRange, 30392, "");

} // namespace zentyr::TotallerError
