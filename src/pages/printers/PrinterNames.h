// The three names by which Windows knows a printer, and where they are listed.
#pragma once

#include "framework/Handles.h"

#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

struct PrinterNames
{
    std::wstring driver = {};
    std::wstring device = {};
    std::wstring port = {};

    bool operator==(const PrinterNames&) const = default;
};

/// "device, driver, port"; nothing unless both commas are there.
std::optional<PrinterNames> parseDeviceEntry(std::wstring_view entry);
/// Whether the system names a default printer at all.
bool hasDefaultPrinterEntry();
std::optional<PrinterNames> getDefaultPrinterNames();

/// Completes the driver and the port from "driver, port, port...", keeping a port that is listed. An empty entry
/// changes nothing; one without a port gives false.
bool applyDevicesEntry(std::wstring_view entry, PrinterNames& names);
/// The same with the system's entry for the device.
bool lookupDevicesEntry(PrinterNames& names);

/// The DEVNAMES block of the common dialogs; empty without a device.
GlobalMemory makeDevNamesBlock(const PrinterNames& names, bool isDefault);
/// Nothing for a null or a malformed block.
std::optional<PrinterNames> readDevNamesBlock(HGLOBAL block, bool& isDefault);

} // namespace zentyr
