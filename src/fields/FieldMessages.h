// The statuses and texts of fields and their manager. A status without a text only marks where a failure happened.
#pragma once

#include "support/Status.h"

namespace zentyr::FieldError {

DEFINE_STATUS(storedForm, 28933, "");
DEFINE_STATUS(notInDatabase, 28961, "The field %1s does not exist in the database of this report.");
DEFINE_STATUS(makingDatabaseField, 28962, "");
DEFINE_STATUS(makingSpecialField, 28965, "");
DEFINE_STATUS(makingSummary, 28966, "");
DEFINE_STATUS(listingTables, 28968, "");
DEFINE_STATUS(listingFields, 28970, "");
DEFINE_STATUS(badReference, 28971, "");
DEFINE_STATUS(makingRunningTotal, 28973, "");

/// What a FieldDatabase answers when it has no such column.
DEFINE_STATUS(columnNotFound, 31811, "The field '%1s' could not be found.");

} // namespace zentyr::FieldError

namespace zentyr::FieldText {

DEFINE_STRING(reportFields, 16840, "Report Fields");
DEFINE_STRING(databaseFields, 16841, "Database Fields:");
DEFINE_STRING(parameterFields, 16847, "Parameter Fields:");

} // namespace zentyr::FieldText
