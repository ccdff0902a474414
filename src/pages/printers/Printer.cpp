/*
 * Creates printers, opens their measuring context on demand, and stores and loads their settings.
 * The factories try a candidate by opening it, then fall back to the default printer, the display
 * or null. Opening goes through the virtual createDCOrIC. The context is then kept, and a failure
 * is remembered, so getDC does not try again until ensureDC succeeds or setDevMode brings new
 * settings. Loading, from records or from an archive, passes through takeLoadedSettings, which
 * settles the paper size before the settings are held.
 */
#include "pages/printers/Printer.h"

#include "pages/printers/DefaultPrinter.h"
#include "pages/printers/PaperSizes.h"
#include "pages/printers/UnPrinter.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/Strings.h"

namespace zentyr {

namespace {

constexpr std::uint16_t recordVersion = 0x0700;
constexpr std::uint16_t legacyVersion = 0x0500;

std::unique_ptr<Printer> ifItOpens(std::unique_ptr<Printer> printer)
{
    return printer && printer->ensureDC() ? std::move(printer) : nullptr;
}

/// The margins before and after the printable stretch of one axis.
std::pair<Twips, Twips> marginsOnAxis(Twips page, Twips printable, Twips offset)
{
    // A negative offset counts as none. With a page of 12240, a printable stretch of 12000 and an
    // offset of 360, the sum of 12360 is too long, so the stretch is cut to 11880 and the margins
    // are 360 and 0. An offset as long as the page is dropped, which leaves no margins.
    Twips before = std::max(offset, 0);
    if (printable + before > page) {
        if (before >= page)
            before = 0;
        printable = page - before;
    }
    return {before, page - printable - before};
}

int CALLBACK noteFace(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD, LPARAM faces)
{
    auto& list = *reinterpret_cast<std::map<std::wstring, FontFace>*>(faces);
    // No exception may pass through GDI, which makes this call; FALSE ends the listing with the
    // faces found so far.
    try {
        list.emplace(toUpper(logFont->lfFaceName), FontFace{logFont->lfFaceName, logFont->lfPitchAndFamily});
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

RecordType endRecordOf(std::uint16_t tag)
{
    return {.tag = static_cast<std::uint16_t>(tag + 1), .version = recordVersion, .width = LengthWidth::none};
}

} // namespace

PageMargins marginsAround(TwipsSize page, TwipsSize printableArea, TwipsSize printableOffset)
{
    const auto [left, right] = marginsOnAxis(page.width, printableArea.width, printableOffset.width);
    const auto [top, bottom] = marginsOnAxis(page.height, printableArea.height, printableOffset.height);
    return {left, right, top, bottom};
}

Printer::Printer(const DEVMODEW* settings) : m_settings(settings)
{
    if (m_settings)
        normaliseDevMode(*m_settings);
}

Printer::~Printer()
{
    notifyDependents(Notice::senderDestroyed);
}

std::unique_ptr<Printer> Printer::createDefaultPrinter(PrinterFallback fallback)
{
    if (hasDefaultPrinterEntry()) {
        if (auto printer = ifItOpens(std::make_unique<DefaultPrinter>()))
            return printer;
    }
    return fallback == PrinterFallback::display ? std::make_unique<UnPrinter>() : nullptr;
}

std::unique_ptr<Printer> Printer::createDefaultPrinterWithMode(const DEVMODEW* settings, PrinterFallback fallback)
{
    if (!settings)
        return createDefaultPrinter(fallback);

    const DevMode merged = newDevMode(settings);
    if (const std::optional<PrinterNames> names = getDefaultPrinterNames()) {
        if (auto printer = ifItOpens(std::make_unique<DefaultPrinter>(*names, merged.get())))
            return printer;
    }
    // When no display is wanted, the default printer gets another try without the settings;
    // otherwise the display takes them over.
    if (fallback == PrinterFallback::none)
        return createDefaultPrinter(fallback);
    return std::make_unique<UnPrinter>(merged.get());
}

std::unique_ptr<Printer> Printer::createPrinter(PrinterNames names, const DEVMODEW* settings, bool exact)
{
    // `exact` is tested first because the lookup may rewrite the driver and the port. A device
    // that the system does not list still passes, and opening it decides.
    const bool isNamed = !names.device.empty() && (exact || lookupDevicesEntry(names));
    auto printer = ifItOpens(isNamed ? std::make_unique<SpecificPrinter>(std::move(names), settings)
                                     : createDefaultPrinterWithMode(settings));
    return printer || exact ? std::move(printer) : createDefaultPrinter();
}

CSDrawContext& Printer::getDC()
{
    // Asking the spooler for a printer that is not there is slow, and text is measured all the time.
    if (!m_informationContext && !m_failedToOpen)
        ensureDC();
    return m_context;
}

bool Printer::ensureDC()
{
    if (m_informationContext)
        return true;

    m_informationContext = createMeasuringIC();
    m_failedToOpen = !m_informationContext;
    if (m_informationContext) {
        m_context.attach(m_informationContext.get(), measuringZoom(m_informationContext.get()));
        m_context.setNativeFonts(true);
    }
    return !m_failedToOpen;
}

void Printer::deselectFont()
{
    m_context.setFont(nullptr);
}

DcHandle Printer::createTwipsIC()
{
    DcHandle context = createMeasuringIC();
    if (const HDC dc = context.get()) {
        // The mapping mode comes first, since the default mode ignores extents. On a 600 dpi
        // device 1440 units then span 600 pixels.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, twipsPerInch, twipsPerInch, nullptr);
        SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
    }
    return context;
}

TwipsSize Printer::getPaperSize()
{
    return getDC().getPhysicalPageSize();
}

PageMargins Printer::getPrinterMargins()
{
    const CSDrawContext& context = getDC();
    return marginsAround(context.getPhysicalPageSize(), context.getPrintableAreaSize(), context.getPhysicalOffset());
}

const FontFace* Printer::findFace(std::wstring_view name)
{
    const HDC dc = getDC().attributeDc();
    if (!dc)
        return nullptr;
    // The list is created before it is filled, so a printer without faces is not asked again. The
    // result points into this list, which is filled once and lives as long as the printer.
    if (!m_faces)
        EnumFontFamiliesW(dc, nullptr, noteFace, reinterpret_cast<LPARAM>(&m_faces.emplace()));

    const auto found = m_faces->find(toUpper(name));
    return found != m_faces->end() ? &found->second : nullptr;
}

bool Printer::setDevMode(const DEVMODEW* settings)
{
    m_settings = DevMode(settings);
    if (m_settings)
        normaliseDevMode(*m_settings);
    // Lets getDC try again with the new settings. A context that is already open stays as it was
    // made.
    m_failedToOpen = false;
    onSettingsChanged();
    return static_cast<bool>(m_settings);
}

void Printer::standardisePaperSize(DEVMODEW& settings)
{
    reduceToStandardPaper(settings);
}

// From records the names are already read by now, so an override of standardisePaperSize can ask
// that printer. From an archive they follow the settings, and a newly made printer has none yet.
void Printer::takeLoadedSettings(DevMode settings)
{
    if (settings)
        standardisePaperSize(*settings);
    m_settings = std::move(settings);
    onSettingsChanged();
}

Status Printer::writePrinterRecords(CSRecordStream& stream, RecordTag tag, const PrinterNames* names) const
{
    const auto tagNumber = static_cast<std::uint16_t>(tag);
    RETURN_IF_ERROR(stream.beginRecord(tagNumber, recordVersion, names ? LengthWidth::word : LengthWidth::byte));
    RETURN_IF_ERROR(stream.write(asWord(getSettings() != nullptr)));
    if (names)
        RETURN_IF_ERROR(stream.write(names->driver, names->device, names->port));
    RETURN_IF_ERROR(stream.endRecord());

    // The settings stand between the two records, and the flag above tells the reader whether to
    // expect them.
    if (m_settings)
        RETURN_IF_ERROR(writeDevMode(stream, *m_settings));
    return stream.writeRecord(endRecordOf(tagNumber));
}

Status Printer::readPrinterRecord(CSRecordStream& stream, std::unique_ptr<Printer>& printer)
{
    printer.reset();
    RecordHeader header;
    // Only looks at the header, which readRecords must still read. `printer` stays null unless
    // everything up to the closing record is read.
    RETURN_IF_ERROR(stream.peekRecordHeader(header));

    const RecordTag tag{header.tag};
    std::unique_ptr<Printer> read;
    switch (tag) {
    case RecordTag::defaultPrinter: read = std::make_unique<DefaultPrinter>(); break;
    case RecordTag::specificPrinter: read = std::make_unique<SpecificPrinter>(); break;
    case RecordTag::unPrinter: read = std::make_unique<UnPrinter>(); break;
    default: return reportError(Status::notSupported);
    }
    RETURN_IF_ERROR(read->readRecords(stream, tag));
    printer = std::move(read);
    return Status::ok;
}

Status Printer::readRecords(CSRecordStream& stream, RecordTag tag)
{
    const auto tagNumber = static_cast<std::uint16_t>(tag);
    bool hasSettings = false;
    RETURN_IF_ERROR(stream.readRecord({.tag = tagNumber, .version = recordVersion}, asWord(hasSettings),
                                      [&] { return readNames(stream); }));
    DevMode settings;
    if (hasSettings)
        RETURN_IF_ERROR(readDevMode(stream, settings));
    takeLoadedSettings(std::move(settings));
    // Runs before the closing record is read; if that fails, readPrinterRecord discards the whole
    // printer.
    onLoaded();
    return stream.readRecord(endRecordOf(tagNumber));
}

Status Printer::transferLegacyVersion(CSArchive& archive)
{
    return archive.isStoring() ? archive.write(legacyVersion) : archive.readLegacyVersion(legacyVersion);
}

Status Printer::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(transferLegacyVersion(archive));
    bool hasSettings = getSettings() != nullptr;
    RETURN_IF_ERROR(archive.transfer(asShort(hasSettings)));
    if (archive.isStoring())
        return hasSettings ? writeDevMode(archive, *m_settings) : Status::ok;

    DevMode settings;
    if (hasSettings)
        RETURN_IF_ERROR(readDevMode(archive, settings));
    takeLoadedSettings(std::move(settings));
    return Status::ok;
}

} // namespace zentyr
