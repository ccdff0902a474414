// The HTML options dialog, which a prompted export shows before the export starts: the HTML file name, separated
// pages and the page navigator. Its controls are rows of a table, each bound to one of the settings; what a row cannot
// say is the check at OK, which refuses separated pages without a file name that they may be written beside, shows
// why in the dialog and puts the focus on the name.
//
//     HtmlExportSettings settings;
//     std::wstring error;
//     if (askHtmlOptions(parent, settings, error) == OptionsAnswer::chosen) ...
#pragma once

#include "companions/export/common/FormatModule.h"
#include "companions/export/htmlexport/HtmlExportJob.h"

namespace zentyr {

/// Shows the dialog over `parent`, starting from `settings`, which take what the user chose when the answer is
/// `chosen`; `failed` comes with the reason in `error`.
OptionsAnswer askHtmlOptions(HWND parent, HtmlExportSettings& settings, std::wstring& error);

} // namespace zentyr
