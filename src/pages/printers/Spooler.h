// An open printer of the spooler.
#pragma once

#include "framework/Handles.h"

#include <windows.h>
#include <winspool.h>

#include <string>

namespace zentyr {

namespace detail {

inline void closePrinter(HANDLE printer)
{
    ClosePrinter(printer);
}

} // namespace detail

using SpoolerHandle = UniqueHandle<HANDLE, detail::closePrinter>;

/// Empty on failure. An empty name would open the print server instead.
inline SpoolerHandle openSpoolerPrinter(std::wstring device)
{
    HANDLE printer = nullptr;
    return SpoolerHandle(!device.empty() && OpenPrinterW(device.data(), &printer, nullptr) ? printer : nullptr);
}

} // namespace zentyr
