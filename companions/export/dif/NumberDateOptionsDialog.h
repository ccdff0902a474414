// The number and date dialog of the data interchange and record-style modules (NumberDateOptions.rc): whether numbers
// and dates are written as the report formats them, as the format's number and date block holds it.
#pragma once

#include "interfaces/ExportModule.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zentyr {

/// Shows the dialog with the title given and fills `block` with the choice (ExportNumberDateOptions).
ExportResult promptNumberDate(HWND parent, const std::wstring& title, std::vector<std::byte>& block,
                              std::wstring& error);

} // namespace zentyr
