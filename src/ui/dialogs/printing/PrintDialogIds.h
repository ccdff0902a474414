// The controls of the print and print-setup templates. Most are the system's own, which its dialogs fill; the
// no-printer box, the reset button and the collate box are ours.
#pragma once

namespace zentyr::ui::print_ids {

// The Printing Records progress dialog.
inline constexpr int printingPageLine = 17057;
inline constexpr int printingCopyLine = 17154;

inline constexpr int collate = 4096; ///< our collate box; the system's (1041) stays hidden
inline constexpr int noPrinterBox = 4145;
inline constexpr int resetButton = 4146;
inline constexpr int setupButton = 1024;
inline constexpr int properties = 1025;
inline constexpr int helpButton = 1038;
inline constexpr int printToFile = 1040;
inline constexpr int systemCollate = 1041;
inline constexpr int portrait = 1056;  ///< first of the orientation group in setup, "All" in print
inline constexpr int landscape = 1057; ///< "Selection" in print, hidden
inline constexpr int pages = 1058;
inline constexpr int orientationIcon = 1084;
inline constexpr int qualityLabel = 1091;
inline constexpr int printerList = 1136; ///< the print quality list in print, hidden
inline constexpr int paperSizeList = 1137;
inline constexpr int paperSourceList = 1138;
inline constexpr int fromPage = 1152;
inline constexpr int toPage = 1153;
inline constexpr int copies = 1154;

} // namespace zentyr::ui::print_ids
