// The machine's printers as a test sees them: the first one, and making a printer the user's default one, which each
// test's registry starts without.
#pragma once

#include <windows.h>

#include <winspool.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {

/// The name of the machine's first printer; empty when it has none.
inline std::wstring firstPrinter()
{
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (!needed || !EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count) || !count)
        return {};
    return reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())->pPrinterName;
}

/// A new report prints on the default printer.
inline void makeDefaultPrinter(const std::wstring& printer)
{
    const std::wstring device = printer + L",winspool,FILE:";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"Device",
                              REG_SZ, device.c_str(), static_cast<DWORD>((device.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

} // namespace zentyr::test
