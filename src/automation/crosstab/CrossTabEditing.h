// What the automation objects of a cross-tab's groups and summaries share: the check that the cross-tab may change,
// the field that a host names, and the growing of the section and the telling of the views after a change.
#pragma once

#include "automation/arguments/FieldArgument.h"
#include "support/com/AutomationCall.h"

namespace zentyr {

class RDCrossTabObject;

namespace CrossTabEditing {

/// E_POINTER without the cross-tab; E_ACCESSDENIED unless its section is being designed.
HRESULT checkInDesign(const RDCrossTabObject* crossTab);
/// The field that a host gives by its object or its name, if it is one of the cross-tab's report.
bool resolveField(const RDCrossTabObject& crossTab, const VARIANT& given, FieldArgument& argument);
/// The section grows to hold the cross-tab, and its views hear of it.
void growSection(RDCrossTabObject& crossTab);
/// The views hear that the cross-tab's content is about to change, or has changed.
void announceContent(RDCrossTabObject& crossTab);

} // namespace CrossTabEditing
} // namespace zentyr
