// The strings of the logon sheet.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::LogonText {

DEFINE_STRING(finishButton, 4413, "&Finish");
DEFINE_STRING(nameColumn, 20407, "Name");
DEFINE_STRING(valueColumn, 20408, "Value");
// Choose Query: the start of the message line, before the missing file's path, and the file dialog's filter.
DEFINE_STRING(cantFindQuery, 40005, "Can't find Query");
DEFINE_STRING(queryFilesFilter, 40006, "Query Files|*.qry||");

} // namespace zentyr::ui::LogonText
