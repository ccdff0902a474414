// Stands in where there is no printer, so that reports can still be designed, laid out and exported. It measures on the
// display, at the resolution of twips rather than of its pixels, takes its paper from its settings, and cannot print.
#pragma once

#include "pages/printers/Printer.h"

namespace zentyr {

class UnPrinter final : public Printer
{
    DECLARE_PERSISTENT_CLASS(UnPrinter, Printer)

public:
    explicit UnPrinter(const DEVMODEW* settings = nullptr) : Printer(settings) {}

    TwipsSize getPaperSize() override;
    PageMargins getPrinterMargins() override { return {0, 0, 0, 0}; }
    std::optional<PrinterConnection> getConnection() override;
    std::optional<PrinterConnection> getDescription() override;

    Status writeRecords(CSRecordStream& stream) const override;

private:
    DcHandle createDCOrIC(ContextKind kind) override;
    Zoom measuringZoom(HDC dc) const override;
};

} // namespace zentyr
