// The options dialogs of the separated-values module (SeparatedValuesOptions.rc): whether numbers and dates are
// written as the report formats them and, for the formats with delimiters, the one character that encloses each
// string (none: only a value that calls for it is quoted) and the text between fields (none: a comma), as the
// format's separated-values block holds them.
#pragma once

#include "companions/export/common/FormatModule.h"
#include "companions/export/sepv/SeparatedValuesJob.h"

#include <windows.h>

#include <string>

namespace zentyr {

/// Shows the dialog of `format` under the title given; on `chosen`, the choice is in `chosen`
/// (ExportSeparatedValuesOptions).
OptionsAnswer askSeparatedValuesOptions(HWND parent, SeparatedValuesFormat format, const wchar_t* title,
                                        OwnedOptionBlock& chosen, std::wstring& error);

} // namespace zentyr
