/*
 * Turns the printer names, printer settings and page margins of a record stream into a Printer and
 * a PageMargins. The two functions that take the stream peek at the next tag before they consume a
 * record, so a record of another kind stays in place for whatever reads next. The conversions they
 * rely on work on bytes already in memory and cannot report a failure; only the stream readers
 * return a Status.
 */
#include "document/legacy/LegacyPrinterRecords.h"

#include "support/streams/LegacyBytes.h"
#include "document/legacy/LegacyReportHeader.h"
#include "pages/printers/PageMargins.h"
#include "pages/printers/Printer.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>

namespace zentyr {
namespace {

/// The size of a DEVMODEW of the days of these files, which ends before the panning fields.
constexpr WORD legacyDevModeSize = 212;
/// The margins' record holds four of them.
constexpr std::uint16_t marginsSize = 8;

/// A text of a fixed field of the DEVMODEA into the same field of the DEVMODEW.
void copyName(WCHAR (&to)[32], const BYTE (&from)[32])
{
    // The field need not hold a terminator when the name fills all 32 bytes, so the search for its
    // end stops at the field's size.
    const auto* text = reinterpret_cast<const char*>(from);
    const std::wstring wide = toWide(std::string_view(text, strnlen(text, std::size(from))));
    // At most 31 characters are written and the last element is left alone, so a name that fills
    // the field ends at the zero that the target already holds there.
    std::wcsncpy(to, wide.c_str(), std::size(to) - 1);
}

/// A field of the DEVMODEA, copied when its bit is in the mask.
struct SettingField
{
    // Tested against dmFields of the source.
    DWORD bit;
    // A plain function pointer suffices because the lambdas capture nothing, which also lets the
    // table be constexpr.
    void (*copy)(DEVMODEW& to, const DEVMODEA& from);
};

// Members that have no bit in the mask, such as the device name and the versions, are not listed
// here and are copied unconditionally by convertLegacyDevMode. The form name goes through copyName
// because its characters change width.
constexpr SettingField settingFields[] = {
    {DM_ORIENTATION, [](DEVMODEW& to, const DEVMODEA& from) { to.dmOrientation = from.dmOrientation; }},
    {DM_PAPERSIZE, [](DEVMODEW& to, const DEVMODEA& from) { to.dmPaperSize = from.dmPaperSize; }},
    {DM_PAPERLENGTH, [](DEVMODEW& to, const DEVMODEA& from) { to.dmPaperLength = from.dmPaperLength; }},
    {DM_PAPERWIDTH, [](DEVMODEW& to, const DEVMODEA& from) { to.dmPaperWidth = from.dmPaperWidth; }},
    {DM_SCALE, [](DEVMODEW& to, const DEVMODEA& from) { to.dmScale = from.dmScale; }},
    {DM_COPIES, [](DEVMODEW& to, const DEVMODEA& from) { to.dmCopies = from.dmCopies; }},
    {DM_DEFAULTSOURCE, [](DEVMODEW& to, const DEVMODEA& from) { to.dmDefaultSource = from.dmDefaultSource; }},
    {DM_PRINTQUALITY, [](DEVMODEW& to, const DEVMODEA& from) { to.dmPrintQuality = from.dmPrintQuality; }},
    {DM_COLOR, [](DEVMODEW& to, const DEVMODEA& from) { to.dmColor = from.dmColor; }},
    {DM_DUPLEX, [](DEVMODEW& to, const DEVMODEA& from) { to.dmDuplex = from.dmDuplex; }},
    {DM_YRESOLUTION, [](DEVMODEW& to, const DEVMODEA& from) { to.dmYResolution = from.dmYResolution; }},
    {DM_TTOPTION, [](DEVMODEW& to, const DEVMODEA& from) { to.dmTTOption = from.dmTTOption; }},
    {DM_COLLATE, [](DEVMODEW& to, const DEVMODEA& from) { to.dmCollate = from.dmCollate; }},
    {DM_FORMNAME, [](DEVMODEW& to, const DEVMODEA& from) { copyName(to.dmFormName, from.dmFormName); }},
    {DM_ICMMETHOD, [](DEVMODEW& to, const DEVMODEA& from) { to.dmICMMethod = from.dmICMMethod; }},
    {DM_ICMINTENT, [](DEVMODEW& to, const DEVMODEA& from) { to.dmICMIntent = from.dmICMIntent; }},
    {DM_MEDIATYPE, [](DEVMODEW& to, const DEVMODEA& from) { to.dmMediaType = from.dmMediaType; }},
    {DM_DITHERTYPE, [](DEVMODEW& to, const DEVMODEA& from) { to.dmDitherType = from.dmDitherType; }},
};

// Follows two steps: the 16-bit value at offsetField is itself the position of the text, counted
// from the start of the record. With 17 stored at offset 2, the device name starts at byte 17.
std::wstring nameAt(const LegacyBytes& bytes, std::size_t offsetField)
{
    std::uint16_t offset = 0;
    return bytes.read(offsetField, offset) ? bytes.text(offset) : std::wstring();
}

} // namespace

DevMode convertLegacyDevMode(std::span<const std::uint8_t> record)
{
    DEVMODEA from{};
    // A short record leaves the rest of the structure zero, and bytes past the structure are
    // dropped. The mask lies at offset 40, so a record of 40 bytes or fewer names no settings and
    // the loop below copies none.
    std::memcpy(&from, record.data(), std::min(record.size(), sizeof from));
    DevMode converted = DevMode::withCapacity(sizeof(DEVMODEW));
    DEVMODEW& to = *converted;
    // The buffer has room for a whole DEVMODEW, but the size announced is the shorter one, so the
    // panning fields are not counted as part of it.
    to.dmSize = legacyDevModeSize;
    copyName(to.dmDeviceName, from.dmDeviceName);
    to.dmSpecVersion = from.dmSpecVersion;
    to.dmDriverVersion = from.dmDriverVersion;
    to.dmFields = from.dmFields;
    for (const SettingField& field : settingFields) {
        // A field whose bit is clear keeps the value that the new DevMode started with, whatever
        // the record holds there.
        if (from.dmFields & field.bit)
            field.copy(to, from);
    }
    return converted;
}

PrinterNames readLegacyPrinterNames(std::span<const std::uint8_t> record)
{
    const LegacyBytes bytes(record);
    return {.driver = nameAt(bytes, 0), .device = nameAt(bytes, 2), .port = nameAt(bytes, 4)};
}

// Consumes up to two records. The tag is peeked again after the names, so the test for settings
// serves both a stream that starts with them and one where they follow the names.
Status readLegacyPrinter(CSTLVFile& file, std::unique_ptr<Printer>& printer)
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> data;
    // A failure here, the end of the file included, goes back to the caller instead of leading to
    // the default printer.
    RETURN_IF_ERROR(file.peekRecord(tag, length));
    std::optional<PrinterNames> names;
    if (tag == tagOf(LegacyReportTag::printerNames)) {
        RETURN_IF_ERROR(file.readRecord(tag, length, data));
        names = readLegacyPrinterNames(data);
        RETURN_IF_ERROR(file.peekRecord(tag, length));
        if (tag != tagOf(LegacyReportTag::printerSettings))
            return reportError(FileError::invalidTlvRecord);
    }
    if (tag == tagOf(LegacyReportTag::printerSettings)) {
        RETURN_IF_ERROR(file.readRecord(tag, length, data));
        const DevMode settings = convertLegacyDevMode(data);
        printer = names ? Printer::createPrinter(*names, settings.get(), false)
                        : Printer::createDefaultPrinterWithMode(settings.get());
    } else {
        // Reached only when the first tag was neither names nor settings; nothing has been
        // consumed then.
        printer = Printer::createDefaultPrinter();
    }
    return printer ? Status::ok : reportError(FileError::invalidTlvRecord);
}

Status readLegacyMargins(CSTLVFile& file, PageMargins& margins)
{
    // Cleared before anything can fail, so values from an earlier use of the object do not survive
    // a missing record.
    margins = PageMargins{};
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    // Unlike in readLegacyPrinter, the cause of a failed peek is replaced by the one error for a
    // bad record.
    if (failed(file.peekRecord(tag, length)))
        return reportError(FileError::invalidTlvRecord);
    if (tag != tagOf(LegacyReportTag::pageMargins))
        return Status::ok;
    std::uint8_t bytes[marginsSize] = {};
    RETURN_IF_ERROR(file.readExpectedRecord(tag, bytes, marginsSize));
    const LegacyBytes fields(bytes);
    std::size_t offset = 0;
    // The offset advances by two bytes a side, so the order of PageMargins::sides() must match the
    // record's: left, right, top, bottom. The third side, for example, takes bytes 4 and 5.
    for (Twips PageMargins::* side : PageMargins::sides()) {
        // Signed, so stored bytes FF FF give -1 and not 65535.
        std::int16_t twips = 0;
        fields.read(offset, twips);
        margins.*side = twips;
        offset += sizeof twips;
    }
    return Status::ok;
}

} // namespace zentyr
