// The number and date dialog of the data interchange and record-style modules (NumberDateOptions.rc): whether numbers
// and dates are written as the report formats them, as the format's number and date block holds it.
#pragma once

#include "companions/export/common/FormatModule.h"

#include <windows.h>

#include <string>

namespace zentyr {

/// Shows the dialog with the title given; on `chosen`, the choice is in `chosen` (ExportNumberDateOptions).
OptionsAnswer askNumberDate(HWND parent, const wchar_t* title, OwnedOptionBlock& chosen, std::wstring& error);

} // namespace zentyr
