// The control ids of the Export dialog and of the Exporting Records progress dialog. Plain macros, because the
// resource compiler reads them too; the code names them through `export_ids`.
#pragma once

#define exportFormatList 16401
#define exportDestinationList 16934
#define exportDescriptionText 17864
#define exportHelpButton 57670

#define exportingCurrentText 17008
#define exportingTotalText 17009
#define exportingPercentText 17176
#define exportingMessageText 17220

#ifndef RC_INVOKED
namespace zentyr::ui::export_ids {

inline constexpr int formatList = exportFormatList;
inline constexpr int destinationList = exportDestinationList;
inline constexpr int helpButton = exportHelpButton;

inline constexpr int currentRecord = exportingCurrentText;
inline constexpr int totalRecords = exportingTotalText;
inline constexpr int percentComplete = exportingPercentText;
inline constexpr int progressMessage = exportingMessageText;

} // namespace zentyr::ui::export_ids
#endif
