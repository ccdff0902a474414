// The options dialog of the spreadsheet formats, which a prompted export shows before the job opens: every setting of
// the option block, laid out in memory (support/system/DialogLayout.h). The plain settings, check boxes and whole
// numbers, are rows of a table that the dialog fills and reads; what a row cannot say is written once here: the column
// width's two ways (a constant width, or the widths of an area's objects with its group), the list of page area uses,
// and the page range. A value out of its range is refused where it stands: the dialog stays open, says why in its
// message line and puts the focus on the control.
//
//     ExcelSettings settings;                   // the defaults, or the settings of a block
//     std::wstring error;
//     if (runExcelOptionsDialog(parent, 2, settings, error) == OptionsAnswer::chosen) ...
#pragma once

#include "companions/export/common/FormatModule.h"
#include "companions/export/xls/ExcelSettings.h"

#include <windows.h>

namespace zentyr {

/// Shows the dialog over `settings`, which change only when the user presses OK (`chosen`); `failed` comes with the
/// reason in `error`. `groupCount` bounds the group number, 0 to the report's groups.
OptionsAnswer runExcelOptionsDialog(HWND owner, std::uint16_t groupCount, ExcelSettings& settings, std::wstring& error);

} // namespace zentyr
