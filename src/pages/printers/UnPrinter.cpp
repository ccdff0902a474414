#include "pages/printers/UnPrinter.h"

#include "pages/printers/PaperSizes.h"

namespace zentyr {

namespace {

constexpr wchar_t displayDriver[] = L"DISPLAY";

} // namespace

DcHandle UnPrinter::createDCOrIC(ContextKind kind)
{
    return DcHandle(kind == ContextKind::measuring ? CreateICW(displayDriver, nullptr, nullptr, nullptr) : nullptr);
}

Zoom UnPrinter::measuringZoom(HDC dc) const
{
    // Fonts made in whole screen pixels are a few percent off their size, and so are the widths of their letters, so
    // that a text sized on the display would not hold its own letters on paper, in a PDF or on a web page. Zoomed so
    // that a pixel is a twip, the display measures fonts and text at the resolution that pages are laid out in.
    const int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    if (pixelsPerInch <= 0 || pixelsPerInch >= twipsPerInch)
        return {};
    return {static_cast<std::uint16_t>(twipsPerInch), static_cast<std::uint16_t>(pixelsPerInch)};
}

TwipsSize UnPrinter::getPaperSize()
{
    return getPaperSizeOfSettings(getSettings());
}

std::optional<PrinterConnection> UnPrinter::getConnection()
{
    return PrinterConnection{{.driver = displayDriver}, m_settings};
}

std::optional<PrinterConnection> UnPrinter::getDescription()
{
    DevMode settings = copyDevMode(getSettings());
    if (!settings) {
        settings = newDevMode();
        settings->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
        settings->dmOrientation = DMORIENT_PORTRAIT;
        settings->dmPaperSize = DMPAPER_LETTER;
    }
    return PrinterConnection{{.driver = displayDriver}, std::move(settings)};
}

Status UnPrinter::writeRecords(CSRecordStream& stream) const
{
    return writePrinterRecords(stream, RecordTag::unPrinter);
}

} // namespace zentyr
