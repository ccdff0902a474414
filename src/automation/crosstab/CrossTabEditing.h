// What the automation objects of a cross-tab's groups and summaries share: the check that the cross-tab may change,
// the field that a host names, and the growing of the section and the telling of the views after a change. The
// summaries of a chart use the check, the field and the telling too.
#pragma once

#include "automation/arguments/FieldArgument.h"
#include "support/com/AutomationCall.h"

namespace zentyr {

class RDCrossTabObject;
class RDReportObject;

namespace CrossTabEditing {

/// E_POINTER without the object; E_ACCESSDENIED unless its section is being designed.
HRESULT checkInDesign(const RDReportObject* object);
/// The same, and E_ACCESSDENIED too while a print, export or record-reading job of its report runs.
HRESULT checkChangeable(const RDReportObject* object);
/// The field that a host gives by its object or its name, if it is one of the object's report.
bool resolveField(const RDReportObject& object, const VARIANT& given, FieldArgument& argument);
/// The section grows to hold the cross-tab and every guideline, and its views hear of it.
void growSection(RDCrossTabObject& crossTab);
/// The views hear that the cross-tab's content is about to change, or has changed.
void announceContent(RDReportObject& object);

} // namespace CrossTabEditing
} // namespace zentyr
