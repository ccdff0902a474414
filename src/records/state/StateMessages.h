// The statuses of the report state. Most have no text: they mark where an analysis failed, over the cause.
#pragma once

#include "support/Status.h"

namespace zentyr::StateError {

DEFINE_STATUS(missingGroupField, 29698,
              "%1s\n\nThis group section cannot be printed because its condition field is nonexistent or invalid.  "
              "Format the section to choose another condition field.");
DEFINE_STATUS(fieldHasNoSlot, 29704, "");
DEFINE_STATUS(analysisStep, 29706, "");
DEFINE_STATUS(checkingFormulas, 29707, "");
DEFINE_STATUS(checkingSummaries, 29709, "");
DEFINE_STATUS(checkingGroupSelection, 29711, "");
DEFINE_STATUS(selectionSnapshot, 29712, "");
DEFINE_STATUS(groupSnapshots, 29714, "");
DEFINE_STATUS(checkingSorting, 29715, "");
DEFINE_STATUS(buildingSortKeys, 29728, "");
DEFINE_STATUS(layingOutDatabase, 29729, "");
DEFINE_STATUS(databaseSlots, 29731, "");
DEFINE_STATUS(formulaSlot, 29733, "");
DEFINE_STATUS(printTimeOrder, 29734, "");
DEFINE_STATUS(printTimeFormula, 29737, "");
DEFINE_STATUS(databaseSlotLayout, 29741, "");
DEFINE_STATUS(missingSpecialField, 29743, "");
DEFINE_STATUS(specialSlot, 29744, "");
DEFINE_STATUS(stateVersion, 29748, "");
// Where an item of an older file's state failed to load, by its class.
DEFINE_STATUS(loadingStateItem, 31618, "");
DEFINE_STATUS(loadingFieldSlotItem, 31619, "");
DEFINE_STATUS(loadingDatabaseFieldItem, 31620, "");
DEFINE_STATUS(loadingSpecialFieldItem, 31621, "");
DEFINE_STATUS(loadingFormulaItem, 31622, "");
DEFINE_STATUS(loadingSummaryItem, 31623, "");
DEFINE_STATUS(loadingGroupItem, 31625, "");
DEFINE_STATUS(loadingCrossTabItem, 31630, "");
DEFINE_STATUS(runningTotalSnapshots, 31643, "");
DEFINE_STATUS(checkingCustomFunctions, 31645, "");
DEFINE_STATUS(customFunctionSnapshots, 31646, "");

} // namespace zentyr::StateError
