// Installs a PostScript printer in the Wine prefix it runs in, so that printing can be tried on a machine that has no
// printer: the prefix's own PostScript driver, a small description of a Letter and A4 device, and the port "FILE:".
// The printer becomes the default one, which a new report prints on.
//
// usage: add_printer [NAME]   (default "Zentyr PostScript"); exits with 0 when the printer is there afterwards.

#include <windows.h>

#include <winspool.h>

#include <cstdio>
#include <string>

namespace {

/// What the driver needs to know of the device: its language, its papers and where on them it can print.
constexpr char deviceDescription[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ZTPS.PPD"
*Manufacturer: "Zentyr"
*Product: "(Zentyr PostScript)"
*ModelName: "Zentyr PostScript"
*NickName: "Zentyr PostScript"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*TTRasterizer: Type42
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 18 594 774"
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
)ppd";

constexpr wchar_t driverName[] = L"Zentyr PostScript";

bool writeFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, deviceDescription, sizeof deviceDescription - 1, &written, nullptr);
    CloseHandle(file);
    return ok && written == sizeof deviceDescription - 1;
}

/// The driver is added with a description from the temporary folder, which the spooler copies beside the driver.
bool addDriver()
{
    wchar_t folder[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder))
        return false;
    std::wstring description = std::wstring(folder) + L"ztps.ppd";
    if (!writeFile(description))
        return false;
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(driverName);
    driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    driver.pDataFile = description.data();
    driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    return AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES);
}

/// The description is written again where the driver of the printer reads it, so that it is there and current.
bool refreshDescription(const std::wstring& name)
{
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, nullptr))
        return false;
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::string buffer(needed, '\0');
    const bool found =
        needed && GetPrinterDriverW(printer, nullptr, 2, reinterpret_cast<BYTE*>(buffer.data()), needed, &needed);
    ClosePrinter(printer);
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
    return found && driver->pDataFile && writeFile(driver->pDataFile);
}

bool printerExists(const std::wstring& name)
{
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, nullptr))
        return false;
    ClosePrinter(printer);
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring name = argc > 1 ? argv[1] : L"Zentyr PostScript";
    if (!printerExists(name)) {
        if (!addDriver()) {
            std::printf("The driver could not be added (error %lu).\n", GetLastError());
            return 1;
        }
        PRINTER_INFO_2W printer{};
        printer.pPrinterName = const_cast<wchar_t*>(name.c_str());
        printer.pPortName = const_cast<wchar_t*>(L"FILE:");
        printer.pDriverName = const_cast<wchar_t*>(driverName);
        printer.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
        printer.pDatatype = const_cast<wchar_t*>(L"RAW");
        printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
        HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
        if (!added) {
            std::printf("The printer could not be added (error %lu).\n", GetLastError());
            return 1;
        }
        ClosePrinter(added);
    }
    if (!refreshDescription(name)) {
        std::printf("The device description could not be written (error %lu).\n", GetLastError());
        return 1;
    }
    if (!SetDefaultPrinterW(name.c_str())) {
        std::printf("The printer could not be made the default one (error %lu).\n", GetLastError());
        return 1;
    }
    std::printf("%ls\n", name.c_str());
    return 0;
}
