// The page-range dialog of the rich-text and Word modules (RtfOptions.rc): every page, or the pages from one number to
// another, as the format's page-range block holds them.
#pragma once

#include "interfaces/ExportModule.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zentyr {

/// Shows the dialog with the title given and fills `block` with the page range chosen (ExportPageRangeOptions).
ExportResult promptPageRange(HWND parent, const std::wstring& title, std::vector<std::byte>& block,
                             std::wstring& error);

} // namespace zentyr
