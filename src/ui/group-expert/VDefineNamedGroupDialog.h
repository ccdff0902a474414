// Define Named Group: the name of one named group of a specified order, and the condition that its records meet, as
// one tab a term of the condition's "or" ("is between", "is one of", "starts with", ...).
//
//     RETURN_IF_ERROR(runDefineNamedGroupDialog(owner, report, field, groups, index));
//
// The named group changes only on OK.
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstddef>

namespace zentyr {
class RDFieldDefinition;
class RDReportDefinition;
class RDValueRangeList;
} // namespace zentyr

namespace zentyr::ui {

/// Status::userCancelled when the user cancels; a failure when the index is past the list, or the group's condition
/// cannot be read.
Status runDefineNamedGroupDialog(HWND owner, RDReportDefinition& report, RDFieldDefinition& field,
                                 RDValueRangeList& groups, std::size_t index);

} // namespace zentyr::ui
