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
