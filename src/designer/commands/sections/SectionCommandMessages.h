// The names of the section and group commands, as the lists of undo and redo show them.
#pragma once

#include "support/Status.h"

namespace zentyr::SectionCommandText {

DEFINE_STRING(formatSection, 16454, "Format Section");
DEFINE_STRING(sectionHeight, 16859, "Section Height");
DEFINE_STRING(insertSection, 16883, "Insert Section");
DEFINE_STRING(moveSection, 16885, "Move Section");
DEFINE_STRING(mergeSection, 16886, "Merge Section");
DEFINE_STRING(deleteSection, 16887, "Delete Section");
DEFINE_STRING(showHideSection, 16888, "Show or Hide Section");
DEFINE_STRING(insertGroup, 16875, "Insert Group");
DEFINE_STRING(reorderGroup, 16877, "Reorder Group");
DEFINE_STRING(deleteGroupArea, 16890, "Delete Group Area");
DEFINE_STRING(changeGroupOptions, 17128, "Change Group Options");
DEFINE_STRING(changeGroups, 25926, "Change groups");

} // namespace zentyr::SectionCommandText
