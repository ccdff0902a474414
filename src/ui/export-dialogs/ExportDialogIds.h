// The control ids of the Export dialog and of the Exporting Records progress dialog.
#pragma once

namespace zentyr::ui::export_ids {

inline constexpr int formatList = 16401;
inline constexpr int destinationList = 16934;
inline constexpr int helpButton = 57670;

inline constexpr int currentRecord = 17008;
inline constexpr int totalRecords = 17009;
inline constexpr int percentComplete = 17176;
inline constexpr int progressMessage = 17220;

} // namespace zentyr::ui::export_ids
