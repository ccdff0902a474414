// The options dialog of the ODBC module (OdbcOptions.rc), which a prompted export shows: the data source, the user
// and password that it is entered with, and the name of the table that the export makes. The password is typed into
// a field that hides it and starts empty; it reaches the job in the block and nowhere else, and the block is wiped as
// it is freed.
#pragma once

#include "companions/export/common/FormatModule.h"

#include <windows.h>

#include <string>

namespace zentyr {

/// Shows the dialog over `parent`. A data source and a table must be named: OK without one keeps the dialog open on
/// its field. On `chosen`, the block is in `chosen` (ExportOdbcOptions, its texts within the same allocation).
OptionsAnswer askOdbcOptions(HWND parent, OwnedOptionBlock& chosen, std::wstring& error);

} // namespace zentyr
