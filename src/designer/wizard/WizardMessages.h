// The messages of the report wizard.
#pragma once

#include "support/Status.h"

namespace zentyr::WizardText {

// Defines four numbered texts; the two about several sources or drivers end in a %1s placeholder
// on a line of its own, to be filled when shown, while the other two take none.
DEFINE_STRING(databaseWarning, 17499, "Database Warning");
DEFINE_STRING(severalSources, 17549,
              "More than one datasource or a stored procedure has been used in this report.\n%1s");
DEFINE_STRING(severalDrivers, 17550,
              "More than one database driver has been used in this report. If you want to change the database "
              "drivers use Database/Set Location.\n%1s");
DEFINE_STRING(noServerWork, 17551,
              "Please make sure that no SQL Expression is added and no server-side group-by is performed.");

} // namespace zentyr::WizardText
