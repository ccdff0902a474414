// The options dialog of the paginated text format (PaginatedTextOptions.rc): the lines of a page, and the default
// characters to the inch or a number of the user's, as the format's paginated text block holds them.
#pragma once

#include "companions/export/common/FormatModule.h"

#include <windows.h>

#include <string>

namespace zentyr {

/// Shows the dialog with the title given; on `chosen`, the choice is in `chosen` (ExportPaginatedTextOptions).
OptionsAnswer askPaginatedTextOptions(HWND parent, const wchar_t* title, OwnedOptionBlock& chosen, std::wstring& error);

} // namespace zentyr
