// The page setup of a report of version 4 and earlier: the printer's names (record 4117, a DEVNAMES of 8-bit texts),
// its settings (record 4118, a DEVMODEA) and the page margins (record 4130).
//
//     4117  offset 0  16-bit offset of the driver name      4130  offset 0  16-bit left margin, twips
//           offset 2  16-bit offset of the device name             offset 2  16-bit right margin
//           offset 4  16-bit offset of the output port             offset 4  16-bit top margin
//           offset 6  16-bit default flag                          offset 6  16-bit bottom margin
//           then the three NUL-ended texts, where the offsets point
#pragma once

#include "pages/printers/DevMode.h"
#include "pages/printers/PrinterNames.h"
#include "support/Status.h"

#include <cstdint>
#include <memory>
#include <span>

namespace zentyr {

class CSTLVFile;
class Printer;
struct PageMargins;

/// The settings of a DEVMODEA as a DEVMODEW of the size that the older form knew: the fields that its mask names,
/// the names turned to UTF-16, and none of the driver's private bytes.
DevMode convertLegacyDevMode(std::span<const std::uint8_t> record);

/// The three names of a DEVNAMES of 8-bit texts; an offset outside the record gives an empty name.
PrinterNames readLegacyPrinterNames(std::span<const std::uint8_t> record);

/// The printer of the names and settings that follow, of the settings alone, or the default printer when neither
/// does. Names without settings, or a printer that cannot be made, are "Invalid TLV record.".
Status readLegacyPrinter(CSTLVFile& file, std::unique_ptr<Printer>& printer);

/// The four margins when the next record holds them; otherwise all four are not set.
Status readLegacyMargins(CSTLVFile& file, PageMargins& margins);

} // namespace zentyr
