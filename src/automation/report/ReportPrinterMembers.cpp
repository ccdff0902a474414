#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "model/RDReportDefinition.h"
#include "model/ReportPrinterSetup.h"
#include "pages/printers/PrinterDialogs.h"
#include "support/com/ComErrors.h"

// The report's printer: its names and the settings of its device mode. A setting is never changed in place: a new
// printer is made from the names and a changed copy of the settings, and the report takes it, so that all that
// depends on the printer follows. Without a printer of its own the report has the stand-in for none.

namespace zentyr {
namespace {

/// The field of the device mode that a flag of dmFields marks.
short& deviceModeField(DEVMODEW& settings, DWORD field)
{
    switch (field) {
    case DM_ORIENTATION: return settings.dmOrientation;
    case DM_PAPERSIZE: return settings.dmPaperSize;
    case DM_DEFAULTSOURCE: return settings.dmDefaultSource;
    default: break;
    }
    return settings.dmDuplex;
}

/// Hands the connection of the report's printer to use. Without a printer there is nothing to read or change, and
/// that is a success.
template <typename Use>
HRESULT withPrinterConnection(RDReportDefinition& report, Use&& use)
{
    Printer* printer = report.getPrinter();
    if (!printer)
        return S_OK;
    std::optional<PrinterConnection> connection = printer->getConnection();
    if (!connection)
        return E_OUTOFMEMORY;
    return use(*connection);
}

RDReportDefinition* mainDefinitionOf(RDReportDocument& document)
{
    auto* main = dynamic_cast<RDReportDocument*>(&document.getMainDocument());
    return main ? main->getReportDefinition() : nullptr;
}

} // namespace

HRESULT CMReport::getPrinterName(BSTR* value, std::wstring PrinterNames::* name)
{
    return call(value, [&]() -> HRESULT {
        RDReportDefinition* report = definition();
        if (!report)
            return E_POINTER;
        return withPrinterConnection(*report, [&](const PrinterConnection& connection) {
            return copyStringToBstr(value, connection.names.*name);
        });
    });
}

HRESULT CMReport::get_PrinterName(BSTR* value)
{
    return getPrinterName(value, &PrinterNames::device);
}

HRESULT CMReport::get_DriverName(BSTR* value)
{
    return getPrinterName(value, &PrinterNames::driver);
}

HRESULT CMReport::get_PortName(BSTR* value)
{
    return getPrinterName(value, &PrinterNames::port);
}

HRESULT CMReport::getDeviceModeField(std::int32_t* value, DWORD field)
{
    // Without a printer the value is left as it was.
    return call([&]() -> HRESULT {
        if (!value)
            return E_POINTER;
        RDReportDefinition* report = definition();
        if (!report)
            return E_POINTER;
        return withPrinterConnection(*report, [&](PrinterConnection& connection) {
            *value = connection.settings ? deviceModeField(*connection.settings, field) : 0;
            return S_OK;
        });
    });
}

HRESULT CMReport::changeDeviceMode(DWORD fields, const std::function<void(DEVMODEW&)>& change)
{
    RDReportDefinition* report = nullptr;
    RETURN_IF_FAILED(editableDefinition(report));
    return withPrinterConnection(*report, [&](PrinterConnection& connection) -> HRESULT {
        // Settings that the printer does not have are made. A field counts only with its flag, which drivers and
        // the merging of settings read: a change sets it too.
        if (!connection.settings) {
            connection.settings = newDevMode();
            if (!connection.settings)
                return E_OUTOFMEMORY;
        }
        connection.settings->dmFields |= fields;
        change(*connection.settings);
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        return selectPrinterFromSettings(connection.names, connection.settings.get());
    });
}

HRESULT CMReport::putDeviceModeField(DWORD field, std::int32_t value, std::int32_t lowest, std::int32_t highest)
{
    return call([&] {
        if (value < lowest || value > highest)
            return E_INVALIDARG;
        return changeDeviceMode(
            field, [&](DEVMODEW& settings) { deviceModeField(settings, field) = static_cast<short>(value); });
    });
}

HRESULT CMReport::selectPrinterFromSettings(const PrinterNames& names, const DEVMODEW* settings)
{
    // Without a device the default printer, or the stand-in for none, takes the settings.
    std::unique_ptr<Printer> made = Printer::createPrinter(names, settings, true);
    RDReportDefinition* main = mainDefinitionOf(m_document);
    if (!made || !main)
        return comErrorFromStringId(__uuidof(IReport), AutomationText::invalidPrinter);
    main->setPrinter(std::move(made), DesignPrinter::discard);
    return S_OK;
}

HRESULT CMReport::get_PaperOrientation(ZTPaperOrientation* value)
{
    return getDeviceModeField(reinterpret_cast<std::int32_t*>(value), DM_ORIENTATION);
}

HRESULT CMReport::put_PaperOrientation(ZTPaperOrientation value)
{
    return putDeviceModeField(DM_ORIENTATION, enumArgument(value), ztDefaultPaperOrientation, ztLandscape);
}

HRESULT CMReport::get_PaperSize(ZTPaperSize* value)
{
    return getDeviceModeField(reinterpret_cast<std::int32_t*>(value), DM_PAPERSIZE);
}

HRESULT CMReport::put_PaperSize(ZTPaperSize value)
{
    return putDeviceModeField(DM_PAPERSIZE, enumArgument(value), ztDefaultPaperSize, ztPaperUser);
}

HRESULT CMReport::get_PaperSource(ZTPaperSource* value)
{
    return getDeviceModeField(reinterpret_cast<std::int32_t*>(value), DM_DEFAULTSOURCE);
}

HRESULT CMReport::put_PaperSource(ZTPaperSource value)
{
    return putDeviceModeField(DM_DEFAULTSOURCE, enumArgument(value));
}

HRESULT CMReport::get_PrinterDuplex(ZTPrinterDuplexType* value)
{
    return getDeviceModeField(reinterpret_cast<std::int32_t*>(value), DM_DUPLEX);
}

HRESULT CMReport::put_PrinterDuplex(ZTPrinterDuplexType value)
{
    return putDeviceModeField(DM_DUPLEX, enumArgument(value));
}

HRESULT CMReport::SetUserPaperSize(short length, short width)
{
    // In tenths of a millimetre, as the device mode counts them. A paper with no length or no width holds no page:
    // taken, it would leave the report laid out on whatever paper the layout falls back to.
    return call([&] {
        RDReportDefinition* report = nullptr;
        RETURN_IF_FAILED(editableDefinition(report));
        if (length <= 0 || width <= 0)
            return E_INVALIDARG;
        return changeDeviceMode(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, [&](DEVMODEW& settings) {
            settings.dmPaperSize = ztPaperUser;
            settings.dmPaperLength = length;
            settings.dmPaperWidth = width;
        });
    });
}

HRESULT CMReport::SelectPrinter(BSTR driver, BSTR device, BSTR port)
{
    return call([&]() -> HRESULT {
        RDReportDefinition* report = nullptr;
        RETURN_IF_FAILED(editableDefinition(report));
        // The report keeps its settings on the printer it chooses.
        DevMode settings;
        if (Printer* printer = report->getPrinter(); printer && printer->getSettings()) {
            settings = copyDevMode(printer->getSettings());
            if (!settings)
                return E_OUTOFMEMORY;
        }
        const PrinterNames names{
            .driver = driver ? driver : L"", .device = device ? device : L"", .port = port ? port : L""};
        return selectPrinterFromSettings(names, settings.get());
    });
}

HRESULT CMReport::runPrinterSetup(LONG window, bool& cancelled)
{
    cancelled = false;
    RDReportDefinition* main = mainDefinitionOf(m_document);
    if (!definition() || !main)
        return E_POINTER;
    if (m_document.isBusy())
        return E_ACCESSDENIED;
    const auto parent = reinterpret_cast<HWND>(static_cast<LONG_PTR>(window));
    if (parent && !IsWindow(parent))
        return comErrorFromStringId(__uuidof(IReport), messageId(ExportError::invalidParentWindow));
    // The dialog's answer is the user's: a cancelled or failed dialog leaves the printer, and is no error.
    cancelled = runReportPrinterSetup(parent, *main) == Status::userCancelled;
    return S_OK;
}

HRESULT CMReport::PrinterSetup(LONG window)
{
    return call([&] {
        bool cancelled = false;
        return runPrinterSetup(window, cancelled);
    });
}

HRESULT CMReport::PrinterSetupEx(LONG window, LONG* cancelledResult)
{
    return call([&]() -> HRESULT {
        if (!cancelledResult)
            return E_POINTER;
        bool cancelled = false;
        RETURN_IF_FAILED(runPrinterSetup(window, cancelled));
        *cancelledResult = cancelled ? 1 : 0;
        return S_OK;
    });
}

} // namespace zentyr
