/*
 * Opens a printer by its names through the spooler, and answers what its driver and settings
 * allow. Each context is created from getNames and the held settings, which are first completed
 * with the driver's part when they lack it. A copy count in them is set to one there, and
 * resetForJob puts in the job's number later. Loaded names pass through confirmNames, which may
 * clear them, and a printer without a device name does not open.
 */
#include "pages/printers/SpecificPrinter.h"

#include "pages/printers/PaperSizes.h"
#include "pages/printers/Spooler.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/Strings.h"

namespace zentyr {

namespace {

constexpr wchar_t blackIceDriver[] = L"Black Ice Printer Driver";

/// Drivers take the settings of versions before this only through escapes.
constexpr WORD firstUsableSpecVersion = 0x0300;
constexpr int paperOrientationEscape = 30;

void escapeOrientation(HDC dc, short orientation)
{
    // Only the first of the five values is given; the language sets the rest to zero.
    const std::int32_t request[5] = {orientation};
    Escape(dc, paperOrientationEscape, sizeof request, reinterpret_cast<const char*>(request), nullptr);
}

DcHandle createPrinterContext(bool forPrinting, const PrinterNames& names, DevMode settings)
{
    // The job asks for its copies itself.
    if (settings && hasFields(*settings, DM_COPIES))
        settings->dmCopies = 1;

    // A version of 0x020A is old: the context is made without settings, and only the orientation
    // follows, by escape. A version of 0 does not count as old, and its settings are passed on.
    const bool isOld = settings && settings->dmSpecVersion != 0 && settings->dmSpecVersion < firstUsableSpecVersion;
    const auto create = forPrinting ? CreateDCW : CreateICW;
    // GDI would load a module of the driver's name, and the name may come from a report. The spooler knows the driver.
    DcHandle dc(create(L"WINSPOOL", names.device.c_str(), names.port.c_str(), isOld ? nullptr : settings.get()));
    if (dc && isOld && hasFields(*settings, DM_ORIENTATION))
        escapeOrientation(dc.get(), settings->dmOrientation);
    return dc;
}

std::wstring askDriverDescription(const std::wstring& device)
{
    const SpoolerHandle printer = openSpoolerPrinter(device);
    if (!printer)
        return {};

    DWORD size = 0;
    // This call has no buffer and serves only to learn the size. If none is reported, the size
    // stays 0 and the check below ends the search.
    GetPrinterDriverW(printer.get(), nullptr, 1, nullptr, 0, &size);
    if (size < sizeof(DRIVER_INFO_1W))
        return {};
    std::vector<BYTE> buffer(size);
    if (!GetPrinterDriverW(printer.get(), nullptr, 1, buffer.data(), size, &size))
        return {};
    const wchar_t* name = reinterpret_cast<const DRIVER_INFO_1W*>(buffer.data())->pName;
    return name ? name : L"";
}

} // namespace

DcHandle SpecificPrinter::createDCOrIC(ContextKind kind)
{
    const PrinterNames names = getNames();
    if (names.device.empty())
        return {};

    // The completed settings are kept, so later contexts need not ask again, but a pointer that
    // getSettings lent before is then no longer good. If completion fails, the settings are used
    // as they are.
    if (m_settings && !m_settings.hasDriverPart()) {
        if (DevMode complete = makeDevModeForPrinter(names.device, getSettings()))
            m_settings = std::move(complete);
    }
    return createPrinterContext(kind == ContextKind::printing, names, m_settings);
}

const std::wstring& SpecificPrinter::getDriverDescription()
{
    // An empty answer is kept too, so the spooler is asked only once.
    if (!m_driverDescription)
        m_driverDescription = askDriverDescription(getDeviceName());
    return *m_driverDescription;
}

bool SpecificPrinter::usesBlackIceDriver()
{
    return equalsNoCase(getDriverDescription(), blackIceDriver);
}

bool SpecificPrinter::resetForJob(HDC dc, int copies, bool collate)
{
    DevMode settings = makeDevModeCopy();
    if (!settings)
        return false;
    if (copies > 1) {
        settings->dmFields |= DM_COPIES;
        // dmCopies is a short, so 40000 copies become 32767.
        settings->dmCopies = static_cast<short>(std::min<int>(copies, std::numeric_limits<short>::max()));
    }
    if (isCollateSupported())
        settings->dmCollate = collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    return ResetDCW(dc, settings.get()) != nullptr;
}

int SpecificPrinter::getMaxCopies()
{
    const PrinterNames names = getNames();
    // DeviceCapabilitiesW gives -1 on failure, which becomes one copy.
    return std::max(DeviceCapabilitiesW(names.device.c_str(), names.port.c_str(), DC_COPIES, nullptr, getDevMode()), 1);
}

bool SpecificPrinter::isCollateSupported()
{
    const DEVMODEW* settings = getDevMode();
    return settings && hasFields(*settings, DM_COLLATE);
}

std::optional<PrinterConnection> SpecificPrinter::getConnection()
{
    return PrinterConnection{m_names, copyDevMode(getSettings())};
}

std::optional<PrinterConnection> SpecificPrinter::getDescription()
{
    PrinterNames names = getNames();
    if (names.device.empty())
        return std::nullopt;
    names.driver = getDriverDescription();
    return PrinterConnection{std::move(names), copyDevMode(getDevMode())};
}

void SpecificPrinter::standardisePaperSize(DEVMODEW& settings)
{
    const bool canAsk =
        hasFields(settings, DM_PAPERSIZE) && settings.dmPaperSize != customPaperCode && !m_names.device.empty();
    if (!canAsk || !setPaperSizeForPrinter(m_names.device, m_names.port, settings))
        Printer::standardisePaperSize(settings);
}

void SpecificPrinter::confirmNames()
{
    // A device missing from the system's list keeps its names, so they can still be stored. Only
    // an entry without a port clears them, and then no context is created.
    if (!lookupDevicesEntry(m_names))
        m_names = {};
}

Status SpecificPrinter::writeRecords(CSRecordStream& stream) const
{
    return writePrinterRecords(stream, RecordTag::specificPrinter, &m_names);
}

Status SpecificPrinter::readNames(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.read(m_names.driver, m_names.device, m_names.port));
    confirmNames();
    return Status::ok;
}

Status SpecificPrinter::serialize(CSArchive& archive)
{
    // The base part with the settings comes first and the names last; another order would not
    // match archives already stored.
    RETURN_IF_ERROR(Printer::serialize(archive));
    RETURN_IF_ERROR(transferLegacyVersion(archive));
    RETURN_IF_ERROR(archive.transfer(m_names.driver, m_names.device, m_names.port));
    if (archive.isLoading())
        confirmNames();
    return Status::ok;
}

} // namespace zentyr
