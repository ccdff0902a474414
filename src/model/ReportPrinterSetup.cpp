/*
 * Hands the dialog the main report's current printer, and passes ownership of the chosen one to
 * the report, which discards its design printer.
 */
#include "model/ReportPrinterSetup.h"

#include "model/RDReportDefinition.h"
#include "pages/printers/PrinterDialogs.h"

namespace zentyr {

Status runReportPrinterSetup(HWND owner, RDReportDefinition& mainReport)
{
    std::unique_ptr<Printer> chosen;
    RETURN_IF_ERROR(printerSetup(owner, mainReport.getPrinter(), chosen));
    if (chosen)
        mainReport.setPrinter(std::move(chosen), DesignPrinter::discard);
    return Status::ok;
}

} // namespace zentyr
