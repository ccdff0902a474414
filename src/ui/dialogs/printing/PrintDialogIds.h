// The controls of the print and print-setup templates. Most are the system's own, which its dialogs fill; the
// no-printer box, the reset button and the collate box are ours. Plain macros, because the resource compiler reads
// them too; the code names them through `print_ids`.
#pragma once

#define printingPageText 17057
#define printingCopyText 17154

#define printCollateBox 4096 // ours; the system's stays hidden
#define printNoPrinterBox 4145
#define printResetButton 4146
#define printSetupButton 1024
#define printPropertiesButton 1025
#define printHelpButton 1038
#define printToFileBox 1040
#define printSystemCollateBox 1041
#define printPortraitRadio 1056  // first of the orientation group in setup, "All" in print
#define printLandscapeRadio 1057 // "Selection" in print, hidden
#define printPagesRadio 1058
#define printOrientationIcon 1084
#define printQualityLabel 1091
#define printPrinterList 1136 // the print quality list in print, hidden
#define printPaperSizeList 1137
#define printPaperSourceList 1138
#define printFromPageEdit 1152
#define printToPageEdit 1153
#define printCopiesEdit 1154

#ifndef RC_INVOKED
namespace zentyr::ui::print_ids {

// The Printing Records progress dialog.
inline constexpr int printingPageLine = printingPageText;
inline constexpr int printingCopyLine = printingCopyText;

inline constexpr int collate = printCollateBox;
inline constexpr int noPrinterBox = printNoPrinterBox;
inline constexpr int resetButton = printResetButton;
inline constexpr int setupButton = printSetupButton;
inline constexpr int properties = printPropertiesButton;
inline constexpr int helpButton = printHelpButton;
inline constexpr int printToFile = printToFileBox;
inline constexpr int systemCollate = printSystemCollateBox;
inline constexpr int portrait = printPortraitRadio;
inline constexpr int landscape = printLandscapeRadio;
inline constexpr int pages = printPagesRadio;
inline constexpr int orientationIcon = printOrientationIcon;
inline constexpr int qualityLabel = printQualityLabel;
inline constexpr int printerList = printPrinterList;
inline constexpr int paperSizeList = printPaperSizeList;
inline constexpr int paperSourceList = printPaperSourceList;
inline constexpr int fromPage = printFromPageEdit;
inline constexpr int toPage = printToPageEdit;
inline constexpr int copies = printCopiesEdit;

} // namespace zentyr::ui::print_ids
#endif
