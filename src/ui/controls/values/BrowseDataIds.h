// The ids of the Browse Data dialog. Plain macros, because the resource compiler reads them too.
#pragma once

/// OK, Cancel and Help.
#define browseDataTemplate 16650
/// Close only: the values are shown, not chosen.
#define browseDataCloseTemplate 16690
/// "Paste Data" and Close.
#define browseDataPasteTemplate 16691

#define browseDataTypeLine 1400
#define browseDataList 1410
#define browseDataHelp 57670
