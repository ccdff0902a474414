// The second field of a correlation, a covariance or a weighted average, as the wizard's summary pages offer it: a
// combo of the report's numbers under the headings of their tables, where a heading cannot be chosen.
#pragma once

#include "fields/FieldList.h"

#include <windows.h>

namespace zentyr {
class RDFieldManager;
}

namespace zentyr::ui {

/// The combo filled anew with the numbers under their headings, which `entries` holds in the combo's order; a heading
/// with no number under it is left out.
void fillSecondFieldEntries(HWND combo, RDFieldManager* manager, FieldList& entries);
/// The entry of the field, else the first one under the first heading.
int secondFieldEntryOf(const FieldList& entries, const RDFieldDefinition* field);
/// The entry that choosing `entry` comes to: a heading passes the choice on to its neighbour, the way the user was
/// going from `lastEntry`, and the combo shows it; -1 when there is none.
int chooseSecondFieldEntry(HWND combo, const FieldList& entries, int entry, int lastEntry);

} // namespace zentyr::ui
