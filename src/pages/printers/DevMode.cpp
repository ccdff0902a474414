/*
 * Copies, merges, completes and stores printer settings. Blocks are copied into zeroed memory of
 * at least one whole DEVMODEW, so members past a short dmSize read as zero. To complete settings,
 * the driver's defaults are fetched, the wanted fields are merged over them by their dmFields
 * bits, and the result goes through the driver once more. The stored form is a mask followed by
 * the values it announces, in the order of shortFields, and then the form name; the driver's
 * private bytes are left out.
 */
#include "pages/printers/DevMode.h"

#include "pages/printers/PaperSizes.h"
#include "pages/printers/Spooler.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/Strings.h"
#include "support/tracing/CSTraceScope.h"

#include <bit>
#include <cstring>

namespace zentyr {

namespace {

/// Our own blocks end before the members for displays.
constexpr WORD ownBlockSize = offsetof(DEVMODEW, dmPanningWidth);
static_assert(ownBlockSize == 212);

constexpr short fullScale = 100;

/// One member of a DEVMODEW. Several lie in unions, so they are reached by their offsets.
struct Field
{
    DWORD bit;
    std::size_t offset;
    std::size_t size = sizeof(short);
};

/// In the order in which they are stored.
constexpr Field shortFields[] = {
    {DM_ORIENTATION, offsetof(DEVMODEW, dmOrientation)},
    {DM_PAPERSIZE, offsetof(DEVMODEW, dmPaperSize)},
    {DM_PAPERLENGTH, offsetof(DEVMODEW, dmPaperLength)},
    {DM_PAPERWIDTH, offsetof(DEVMODEW, dmPaperWidth)},
    {DM_SCALE, offsetof(DEVMODEW, dmScale)},
    {DM_COPIES, offsetof(DEVMODEW, dmCopies)},
    {DM_DEFAULTSOURCE, offsetof(DEVMODEW, dmDefaultSource)},
    {DM_PRINTQUALITY, offsetof(DEVMODEW, dmPrintQuality)},
    {DM_COLOR, offsetof(DEVMODEW, dmColor)},
    {DM_DUPLEX, offsetof(DEVMODEW, dmDuplex)},
    {DM_YRESOLUTION, offsetof(DEVMODEW, dmYResolution)},
    {DM_TTOPTION, offsetof(DEVMODEW, dmTTOption)},
    {DM_COLLATE, offsetof(DEVMODEW, dmCollate)},
};

constexpr Field longFields[] = {
    {DM_ICMMETHOD, offsetof(DEVMODEW, dmICMMethod), sizeof(DWORD)},
    {DM_ICMINTENT, offsetof(DEVMODEW, dmICMIntent), sizeof(DWORD)},
    {DM_MEDIATYPE, offsetof(DEVMODEW, dmMediaType), sizeof(DWORD)},
    {DM_DITHERTYPE, offsetof(DEVMODEW, dmDitherType), sizeof(DWORD)},
};

constexpr DWORD paperFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
// The bits of shortFields, 0xFF1F, and DM_FORMNAME, 0x10000. The mask and the table must agree:
// writeFields masks dmFields with this but picks the values by the table, so a bit in just one of
// them would put readers out of step.
constexpr DWORD storedFields = 0x0001FF1F;
/// Earlier versions also stored 32 bits for each of these.
constexpr DWORD formerlyStoredFields = 0x7F800000;

const std::byte* addressOf(const DEVMODEW& settings, const Field& field)
{
    return reinterpret_cast<const std::byte*>(&settings) + field.offset;
}

void setField(DEVMODEW& settings, const Field& field, const void* value)
{
    std::memcpy(reinterpret_cast<std::byte*>(&settings) + field.offset, value, field.size);
    settings.dmFields |= field.bit;
}

std::size_t sizeOf(const DEVMODEW& settings)
{
    return std::size_t{settings.dmSize} + settings.dmDriverExtra;
}

void mergeFields(DEVMODEW& destination, const DEVMODEW& source, std::span<const Field> fields)
{
    for (const Field& field : fields) {
        // Paper is left to mergePaperSizes, because its code, dimensions and form name replace one
        // another. A member that starts at or past the destination's dmSize is skipped, as the
        // block does not have it.
        if (!(field.bit & paperFields) && hasFields(source, field.bit) && destination.dmSize > field.offset)
            setField(destination, field, addressOf(source, field));
    }
}

template <class Stream>
Status writeFields(Stream& stream, const DEVMODEW& settings)
{
    traceDevMode(L"About to save", &settings);
    RETURN_IF_ERROR(stream.write(settings.dmFields & storedFields));
    for (const Field& field : shortFields) {
        std::int16_t value = 0;
        std::memcpy(&value, addressOf(settings, field), sizeof value);
        if (hasFields(settings, field.bit))
            RETURN_IF_ERROR(stream.write(value));
    }
    if (!hasFields(settings, DM_FORMNAME))
        return Status::ok;
    // A name that fills the whole array has no terminator, so the search for its end is bounded.
    return stream.write(std::wstring_view(settings.dmFormName, wcsnlen(settings.dmFormName, CCHFORMNAME)));
}

template <class Stream>
Status readFields(Stream& stream, DevMode& result)
{
    std::uint32_t fields = 0;
    RETURN_IF_ERROR(stream.read(fields));
    // The bits of values that are dropped must go too, or zeros would be merged into the driver's settings.
    DevMode settings = newDevMode();
    settings->dmFields = fields & storedFields;

    for (const Field& field : shortFields) {
        std::int16_t value = 0;
        // Tests the mask as it was read, since that tells which values follow in the stream.
        if (fields & field.bit) {
            RETURN_IF_ERROR(stream.read(value));
            setField(*settings, field, &value);
        }
    }
    if (fields & DM_FORMNAME) {
        std::wstring formName;
        RETURN_IF_ERROR(stream.read(formName));
        copyStringN(settings->dmFormName, formName);
    }
    // Each of these bits stands for one value still waiting in the stream. With 0x01800000 set,
    // two values are read and dropped; left unread, they would be taken for whatever comes next.
    for (int count = std::popcount(static_cast<std::uint32_t>(fields & formerlyStoredFields)); count > 0; --count)
        RETURN_IF_ERROR(stream.read(unused<std::uint32_t>()));

    traceDevMode(L"Done loading", settings.get());
    // Assigned last, so that a read that fails part-way leaves the caller's settings as they were.
    result = std::move(settings);
    return Status::ok;
}

constexpr RecordType modeRecord{.tag = 7, .version = 0x0700, .width = LengthWidth::word};

} // namespace

DevMode::DevMode(const DEVMODEW* settings)
{
    if (!settings || settings->dmSize == 0)
        return;
    *this = withCapacity(sizeOf(*settings));
    // The caller's block must be readable for dmSize plus dmDriverExtra bytes. The driver's bytes
    // start at dmSize, so the two parts are copied as one.
    std::memcpy(m_bytes.data(), settings, sizeOf(*settings));
}

DevMode DevMode::fromHandle(HGLOBAL handle)
{
    const LockedGlobal<> block(handle);
    const std::size_t size = block.span().size();
    const auto* settings = reinterpret_cast<const DEVMODEW*>(block.get());
    // The order matters: dmSize and dmDriverExtra lie before dmFields, so the first test makes
    // sure they are inside the block before sizeOf reads them. A block of 300 bytes that claims
    // 220 and 500 gives nothing.
    return DevMode(size >= offsetof(DEVMODEW, dmFields) && size >= sizeOf(*settings) ? settings : nullptr);
}

DevMode DevMode::withCapacity(std::size_t bytes)
{
    DevMode settings;
    settings.m_bytes.resize(std::max(bytes, sizeof(DEVMODEW)));
    return settings;
}

GlobalMemory DevMode::toHandle() const
{
    if (!*this)
        return {};
    GlobalMemory handle(GlobalAlloc(GHND, m_bytes.size()));
    const LockedGlobal<> block(handle.get());
    if (!block)
        throw std::bad_alloc();
    std::ranges::copy(m_bytes, block.get());
    return handle;
}

DevMode newDevMode(const DEVMODEW* settings)
{
    DevMode result = DevMode::withCapacity(ownBlockSize);
    result->dmSize = ownBlockSize;
    // Merging may read members that a short block does not have, so it works from a padded copy.
    // For null the result is still a block, with no fields set.
    if (const DevMode source{settings})
        mergeDevMode(*result, *source);
    return result;
}

DevMode copyDevMode(const DEVMODEW* settings)
{
    DevMode copy(settings);
    // Codes 1 to 255 name a sheet by themselves: A4, code 9, loses a length of 2970 and a width of
    // 2100 here. From DMPAPER_USER, 256, upwards and for zero or less, the dimensions stay,
    // because the code alone may not give the size.
    if (copy && hasFields(*copy, DM_PAPERSIZE) && copy->dmPaperSize > 0 && copy->dmPaperSize < DMPAPER_USER)
        clearPaperDimensions(*copy);
    return copy;
}

DevMode makeDevModeForPrinter(const std::wstring& device, const DEVMODEW* settings)
{
    // A copy of its own, because the paper is adapted to the printer below and the caller's
    // settings must not change.
    DevMode wanted(settings);
    const SpoolerHandle printer = wanted ? openSpoolerPrinter(device) : SpoolerHandle();
    if (!printer)
        return {};

    std::wstring name = device;
    // With a mode of 0 the call returns the bytes needed for this driver's block, private part
    // included.
    const LONG size = DocumentPropertiesW(nullptr, printer.get(), name.data(), nullptr, nullptr, 0);
    if (size <= 0)
        return {};
    DevMode complete = DevMode::withCapacity(size);
    if (DocumentPropertiesW(nullptr, printer.get(), name.data(), complete.get(), nullptr, DM_OUT_BUFFER) < 0)
        return {};

    // Must come before the merge, so that a paper the printer does not offer is already turned
    // into a custom size, if its dimensions are known, when it replaces the default.
    setPaperSizeForPrinter(device, {}, *wanted);
    mergeDevMode(*complete, *wanted);
    // A default of the user's own size can survive the merge. It is marked as code, length and
    // width together, under the code used here for custom paper.
    if (complete->dmPaperSize == DMPAPER_USER) {
        complete->dmFields |= paperFields;
        complete->dmPaperSize = customPaperCode;
    }
    // The same block goes in and comes out, which lets the driver bring its private bytes into
    // line with the merged public fields.
    DocumentPropertiesW(nullptr, printer.get(), name.data(), complete.get(), complete.get(),
                        DM_IN_BUFFER | DM_OUT_BUFFER);
    return complete;
}

void mergeDevMode(DEVMODEW& destination, const DEVMODEW& source)
{
    mergePaperSizes(destination, source);
    mergeFields(destination, source, shortFields);
    mergeFields(destination, source, longFields);
}

void normaliseDevMode(DEVMODEW& settings)
{
    if (!hasFields(settings, DM_SCALE))
        settings.dmScale = fullScale;
    // The member becomes usable but its bit is cleared, so a later merge does not treat high
    // quality as a choice. The scale above is filled in the same way, with its bit left unset.
    if (settings.dmPrintQuality == 0) {
        settings.dmPrintQuality = DMRES_HIGH;
        settings.dmFields &= ~DM_PRINTQUALITY;
    }
    if (hasFields(settings, DM_COPIES) && settings.dmCopies == 0)
        settings.dmCopies = 1;
}

Status writeDevMode(CSRecordStream& stream, const DEVMODEW& settings)
{
    return stream.writeRecord(modeRecord, [&] { return writeFields(stream, settings); });
}

Status readDevMode(CSRecordStream& stream, DevMode& settings)
{
    return stream.readRecord(modeRecord, [&] { return readFields(stream, settings); });
}

Status writeDevMode(CSArchive& archive, const DEVMODEW& settings)
{
    return writeFields(archive, settings);
}

Status readDevMode(CSArchive& archive, DevMode& settings)
{
    return readFields(archive, settings);
}

void traceDevMode(std::wstring_view event, const DEVMODEW* settings)
{
    if (!isTracing())
        return;
    CSTraceScope trace;
    trace.start(event);
    trace.logText(L"mode", std::to_wstring(reinterpret_cast<std::uintptr_t>(settings)));
    if (!settings)
        return;
    trace.logLong(L"mode->dmFields", static_cast<std::int32_t>(settings->dmFields));
    trace.logShort(L"mode->dmPaperSize", settings->dmPaperSize);
    trace.logShort(L"mode->dmPaperWidth", settings->dmPaperWidth);
    trace.logShort(L"mode->dmPaperLength", settings->dmPaperLength);
}

} // namespace zentyr
