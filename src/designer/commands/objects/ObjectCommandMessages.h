// The names of the object commands, as the lists of undo and redo show them, and the failures that they report.
#pragma once

#include "support/Status.h"

namespace zentyr::ObjectCommandText {

// Each entry ties the name used in code to a number and an English text. The numbers follow no
// order, but none occurs twice, and a new entry needs one of its own. The follow-up commands of a
// move use this entry as well, so that the parts of one move share one name.
DEFINE_STRING(moveObject, 16853, "Move Object");
DEFINE_STRING(resizeObject, 16854, "Resize Object");
DEFINE_STRING(moveGuideline, 16860, "Move Guideline");
DEFINE_STRING(addGuideline, 16861, "Add Guideline");
DEFINE_STRING(insertObject, 16866, "Insert Object");
DEFINE_STRING(insertField, 16867, "Insert Field");
// Kept apart from `clearObjects`, which has a number and a text of its own; changing the wording
// of one does not change the other.
DEFINE_STRING(clear, 16868, "Clear");
DEFINE_STRING(insertTextObject, 16873, "Insert Text Object");
DEFINE_STRING(insertSubreport, 16874, "Insert Subreport");
DEFINE_STRING(insertCrossTab, 16889, "Insert Cross-Tab");
DEFINE_STRING(insertOlapGrid, 17095, "Insert OLAP Grid");
DEFINE_STRING(insertLine, 16903, "Insert Line");
DEFINE_STRING(insertBox, 16904, "Insert Box");
DEFINE_STRING(formatCrossTab, 16947, "Format Cross-Tab");
DEFINE_STRING(formatOlapGrid, 17077, "Format OLAP Grid");
DEFINE_STRING(formatObject, 16953, "Format Object");
DEFINE_STRING(changeSummary, 16963, "Change Summary");
DEFINE_STRING(clearObjects, 16965, "Clear Objects");
DEFINE_STRING(changeFont, 16969, "Change Font");
DEFINE_STRING(insertSummary, 17120, "Insert Summary");
DEFINE_STRING(moveBackward, 17166, "Move Backward");
DEFINE_STRING(moveToBack, 17167, "Move To Back");
DEFINE_STRING(moveForward, 17168, "Move Forward");
DEFINE_STRING(moveToFront, 17169, "Move To Front");
DEFINE_STRING(changeFieldFormat, 17200, "Change Field Format");
DEFINE_STRING(changeObjectFormat, 17201, "Change Object Format");
DEFINE_STRING(highlighting, 17369, "Highlighting");
DEFINE_STRING(alignment, 25898, "Alignment");
DEFINE_STRING(disconnectFromRepository, 59414, "Disconnect from Repository");

} // namespace zentyr::ObjectCommandText

namespace zentyr::ObjectCommandError {

// These numbers form a separate run, from 30273 to 30276 without a gap.
DEFINE_STATUS(cannotCreateSubreport, 30273, "The subreport object cannot be made.");
DEFINE_STATUS(cannotInsertObject, 30274, "The object cannot be placed in its section.");
DEFINE_STATUS(cannotGrowSection, 30275, "The section cannot be made high enough for the object.");
// GlobalSnapshot::read reports this one together with the status of its loader, while the heap
// snapshot functions pass the loader's status on as it is.
DEFINE_STATUS(cannotReadSavedState, 30276, "A saved state of the report cannot be read.");

} // namespace zentyr::ObjectCommandError
