/*
 * Keeps a block's paper choice consistent. Paper can be given by a standard code, by length and
 * width, or by a form name, and the dmFields bits tell which one counts. Merging takes one kind
 * from the source and withdraws the others. Further steps turn dimensions into a standard code, or
 * a code that a printer does not offer into a custom size.
 */
#include "pages/printers/PaperSizes.h"

#include "pages/printers/DevMode.h"
#include "support/strings/Strings.h"
#include "support/tracing/CSTraceScope.h"

#include <winspool.h>

#include <vector>

namespace zentyr {

namespace {

constexpr DWORD dimensionFields = DM_PAPERLENGTH | DM_PAPERWIDTH;

// Settings measure in tenths of a millimetre.
constexpr int tenthsPerCentimetre = 100;
constexpr int millimetresPerCentimetre = 10;
constexpr Twips oneMillimetre = twipsPerCentimetre / millimetresPerCentimetre;

bool hasPaperCode(const DEVMODEW& settings)
{
    // The custom code and the user's own size say nothing without dimensions, so they do not count
    // as a code.
    return hasFields(settings, DM_PAPERSIZE) && settings.dmPaperSize != customPaperCode &&
           settings.dmPaperSize != DMPAPER_USER;
}

void setPaperCode(DEVMODEW& settings, short code)
{
    settings.dmFields |= DM_PAPERSIZE;
    settings.dmPaperSize = code;
}

short findPaperCode(short width, short length)
{
    const auto isClose = [](short tenths, Twips standard) {
        return std::abs(MulDiv(tenths, twipsPerCentimetre, tenthsPerCentimetre) - standard) <= oneMillimetre;
    };
    // The lowest matching code wins: 2103 by 2968 tenths is within a millimetre of A4 on both
    // sides and gives 9, not the equally large A4 small, 10. Width and length are not swapped. The
    // loop needs a size in the table for each code in its range.
    for (short code = DMPAPER_LETTER; code <= DMPAPER_A3_EXTRA_TRANSVERSE; ++code) {
        const TwipsSize sheet = *getStandardPaperSize(code);
        if (isClose(width, sheet.width) && isClose(length, sheet.height))
            return code;
    }
    return customPaperCode;
}

std::vector<WORD> listPaperCodes(const std::wstring& device, const std::wstring& port)
{
    const auto ask = [&](void* codes) {
        return DeviceCapabilitiesW(device.c_str(), port.empty() ? nullptr : port.c_str(), DC_PAPERS,
                                   static_cast<LPWSTR>(codes), nullptr);
    };
    // Asked without a buffer, the driver returns the number of codes, or a negative value on
    // failure, which becomes an empty list.
    std::vector<WORD> codes(std::max(ask(nullptr), 0));
    if (!codes.empty() && ask(codes.data()) <= 0)
        codes.clear();
    return codes;
}

} // namespace

void clearPaperDimensions(DEVMODEW& settings)
{
    settings.dmFields &= ~dimensionFields;
    settings.dmPaperLength = 0;
    settings.dmPaperWidth = 0;
}

void mergePaperSizes(DEVMODEW& destination, const DEVMODEW& source)
{
    traceDevMode(L"mergePaperSizes from", &source);
    // A code goes before dimensions, and dimensions before a form name. If the source has none of
    // them, the destination keeps its paper.
    if (hasPaperCode(source)) {
        if (destination.dmSize > offsetof(DEVMODEW, dmPaperSize))
            setPaperCode(destination, source.dmPaperSize);
        destination.dmFields &= ~(DM_FORMNAME | dimensionFields);
    } else if (hasFields(source, dimensionFields)) {
        if (destination.dmSize > offsetof(DEVMODEW, dmPaperWidth)) {
            destination.dmPaperLength = source.dmPaperLength;
            destination.dmPaperWidth = source.dmPaperWidth;
            destination.dmFields |= dimensionFields;
        }
        setPaperCode(destination, customPaperCode);
        destination.dmFields &= ~DM_FORMNAME;
    } else if (hasFields(source, DM_FORMNAME) && destination.dmSize >= offsetof(DEVMODEW, dmLogPixels)) {
        copyStringN(destination.dmFormName, {source.dmFormName, wcsnlen(source.dmFormName, CCHFORMNAME)});
        destination.dmFields = (destination.dmFields | DM_FORMNAME) & ~(DM_PAPERSIZE | dimensionFields);
    }
    traceDevMode(L"mergePaperSizes to", &destination);
}

void reduceToStandardPaper(DEVMODEW& settings)
{
    traceDevMode(L"Printer::standardisePaperSize before", &settings);
    // Dimensions that match no standard sheet get the custom code, which hasPaperCode refuses
    // below, so they are kept.
    if (!hasFields(settings, DM_PAPERSIZE) && hasFields(settings, dimensionFields))
        setPaperCode(settings, findPaperCode(settings.dmPaperWidth, settings.dmPaperLength));
    if (hasPaperCode(settings))
        clearPaperDimensions(settings);
    traceDevMode(L"Printer::standardisePaperSize after", &settings);
}

bool setPaperSizeForPrinter(const std::wstring& device, const std::wstring& port, DEVMODEW& settings)
{
    CSTraceScope trace;
    trace.start(L"setPaperSizeForPrinter");
    traceDevMode(L"setPaperSizeForPrinter before", &settings);
    // False means that the settings are unchanged; true means that the printer's list was
    // consulted, not that the paper is on it.
    if (!hasFields(settings, DM_PAPERSIZE))
        return false;

    const std::vector<WORD> codes = listPaperCodes(device, port);
    trace.logLong(L"numPaperSizes", static_cast<std::int32_t>(codes.size()));
    if (codes.empty())
        return false;

    const bool isOffered = std::ranges::find(codes, static_cast<WORD>(settings.dmPaperSize)) != codes.end();
    trace.logBool(L"Papersize found", isOffered);
    // Many drivers offer the user's own size, which is nothing without its dimensions.
    if (isOffered && settings.dmPaperSize != DMPAPER_USER) {
        // A code that is not offered and has no dimensions passes both branches unchanged.
        clearPaperDimensions(settings);
    } else if (hasFields(settings, dimensionFields)) {
        settings.dmFields &= ~DM_FORMNAME;
        settings.dmPaperSize = customPaperCode;
    }
    traceDevMode(L"setPaperSizeForPrinter after", &settings);
    return true;
}

} // namespace zentyr
