// The page-range dialog of the rich-text, Word and PDF modules (RtfOptions.rc): every page, or the pages from one
// number to another, as the format's page-range block holds them.
#pragma once

#include "companions/export/common/FormatModule.h"

#include <windows.h>

#include <string>

namespace zentyr {

/// Shows the dialog with the title given; on `chosen`, the page range chosen is in `chosen` (ExportPageRangeOptions).
OptionsAnswer askPageRange(HWND parent, const wchar_t* title, OwnedOptionBlock& chosen, std::wstring& error);

} // namespace zentyr
