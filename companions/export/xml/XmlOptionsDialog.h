// The options dialog of the XML module (XmlOptions.rc), which a prompted export shows: the XML file name and whether
// the export may write several files (the schema beside the data), as the format's block holds them.
#pragma once

#include "companions/export/common/FormatModule.h"

#include <windows.h>

#include <string>

namespace zentyr {

/// Shows the dialog over `parent`, starting on the format's defaults; on `chosen`, the block is in `chosen`
/// (ExportXmlOptions, its file name within the same allocation).
OptionsAnswer askXmlOptions(HWND parent, OwnedOptionBlock& chosen, std::wstring& error);

} // namespace zentyr
