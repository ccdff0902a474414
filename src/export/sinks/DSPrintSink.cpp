#include "export/sinks/DSPrintSink.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "export/ExportMessages.h"
#include "export/sinks/PrintProgressOpener.h"
#include "export/sinks/PrintProgressSink.h"
#include "export/sinks/PrinterDevice.h"
#include "framework/Handles.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectMessages.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/printers/Printer.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "support/ApplicationName.h"
#include "support/errors/ErrorChain.h"
#include "support/user/UserInterface.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace zentyr {

Status DSPrintSink::getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext, RefPtr<PFFormattedPage>& page)
{
    bool counted = false;
    RETURN_IF_ERROR(ensureTotalPageCount(drawContext, counted));
    if (counted) {
        PFFormattingContext* context = nullptr;
        RETURN_IF_ERROR(findFormattingContext(context));
        context->discardPagesFrom(1);
    }
    return DSPageGeneratorSink::getPage(pageNumber, drawContext, page);
}

Status DSPrintSink::countPages(std::int32_t& pageCount)
{
    pageCount = -1;
    std::uint32_t page = 0xFFFFFFFF;
    RefPtr<PFFormattedPage> formatted;
    RETURN_IF_ERROR(DSPageGeneratorSink::getPage(page, nullptr, formatted));
    pageCount = formatted ? static_cast<std::int32_t>(page) : 0;
    return Status::ok;
}

namespace {

/// One document sent to the driver: the copies that the driver makes of each page itself, and the copies of each
/// page, or of the whole range, that are printed here.
struct PrintPass
{
    std::uint32_t driverCopies = 1;
    std::uint32_t pageRepeats = 1;
};

/// Splits the copies between the driver and the print loop. A file gets every copy from the loop; a driver that
/// makes copies makes as many as it can, collated in chunks of at most its maximum.
std::vector<PrintPass> planPasses(const PrintOptions& options, std::uint32_t driverMaximum)
{
    const std::uint32_t copies = std::max<std::uint32_t>(options.copies, 1);
    const bool byDriver = options.outputFileName.empty() && driverMaximum > 1;
    std::vector<PrintPass> passes;
    if (!options.collated) {
        if (byDriver && copies <= driverMaximum)
            passes.push_back({copies, 1});
        else
            passes.push_back({1, copies});
        return passes;
    }
    if (!byDriver) {
        passes.assign(copies, PrintPass{});
        return passes;
    }
    for (std::uint32_t left = copies; left > 0;) {
        const std::uint32_t chunk = std::min(left, driverMaximum);
        passes.push_back({chunk, 1});
        left -= chunk;
    }
    return passes;
}

/// How far a page reaches to the right: its widest section, or its own printable width.
Twips widthOf(const PFFormattedPage& page)
{
    Twips widest = page.getPrintableSize().width;
    for (const auto& section : page.sections())
        if (!section->isExtra())
            widest = std::max(widest, section->getX() + section->getWidth());
    return widest;
}

} // namespace

Status DSPrintSink::print(const PrintOptions& options, HWND parent)
{
    RDReportDefinition* definition = m_document.getReportDefinition();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    if (!printer)
        return Status::ok;
    DcHandle dc = printer->createPrintingDC();
    if (!dc)
        return reportError(ObjectError::noPrinterForText);
    PrinterDevice device(*printer, dc.get());
    const TwipsSize paper = printer->getPaperSize();
    const PageMargins margins = marginsOf(definition);
    const auto margin = [](Twips value) { return value == unsetTwips ? 0 : value; };
    const TwipsRect printable{margin(margins.left), margin(margins.top), paper.width - margin(margins.right),
                              paper.height - margin(margins.bottom)};
    return print(options, parent, device, printable);
}

Status DSPrintSink::print(const PrintOptions& options, HWND parent, PrintDevice& device, const TwipsRect& printable)
{
    const std::wstring documentName = applicationName() + L" - " + m_document.getTitle();
    if (m_dataSource) {
        // The job asked for the parameter values before the sink was made; printing asks nothing more.
        ChangeCheckArguments arguments;
        arguments.mayPrompt = false;
        DSDataSourceBase* checked = m_dataSource;
        RETURN_IF_ERROR(m_document.savedData().manager().checkForDataSourceChanges(checked, arguments));
        m_dataSource = checked;
    }

    std::unique_ptr<ProgressWindow> window;
    RefPtr<PrintProgressSink> progress;
    if (m_showProgress) {
        try {
            window = openPrintProgress(parent, loadString(ExportString::printingRecords), *this);
            progress = makeRef<PrintProgressSink>(window.get());
        } catch (const std::bad_alloc&) {
            return reportError(Status::memoryFull);
        }
        setStatusSink(progress.get());
    }
    // The window goes when this returns, by whatever way: pages asked of the sink later must not report to it.
    const ScopeExit forgetProgress([&] {
        if (progress)
            setStatusSink(nullptr);
    });
    const auto cancelled = [&] {
        if (progress && progress->isCancelled())
            setCancelled(true);
        return m_cancelled || (m_dataSource && m_dataSource->isCancelled());
    };

    const Twips printableWidth = std::max<Twips>(printable.right - printable.left, 1);
    const std::vector<PrintPass> passes = planPasses(options, device.maxCopies());
    std::uint32_t copy = 0;
    std::uint32_t driverCopies = 1;
    Status status = Status::ok;
    // Every copy printed to a file goes into one document: a document started again writes the file afresh, and it
    // would hold the last copy alone.
    const bool oneDocument = !options.outputFileName.empty();
    bool documentOpen = false;
    for (const PrintPass& pass : passes) {
        if (status = Status::ok; cancelled())
            break;
        // A driver that refuses to make the copies leaves them to the loop. The last chunk may need fewer copies of
        // the driver than the one before it.
        std::uint32_t repeats = pass.pageRepeats;
        std::uint32_t rangeRepeats = 1;
        const bool accepted =
            pass.driverCopies == driverCopies || device.setCopies(pass.driverCopies, options.collated);
        driverCopies = accepted ? pass.driverCopies : 1;
        if (!accepted && pass.driverCopies > 1) {
            if (options.collated)
                rangeRepeats = pass.driverCopies;
            else
                repeats = pass.driverCopies;
        }
        for (std::uint32_t range = 0; range < rangeRepeats && succeeded(status) && !cancelled(); ++range) {
            ++copy;
            if (progress)
                progress->showCopy(copy);
            if (!documentOpen && !device.startDocument(documentName, options.outputFileName)) {
                setCancelled(true);
                return reportError(ObjectError::noPrinterForText);
            }
            documentOpen = true;
            for (std::uint32_t number = options.firstPage; number <= options.lastPage; ++number) {
                std::uint32_t reached = number;
                RefPtr<PFFormattedPage> page;
                if (status = getPage(reached, &device.drawing(), page); failed(status) || cancelled())
                    break;
                if (!page || reached < number) {
                    if (number == options.firstPage)
                        status = reportError(ExportError::firstPageBeyondReport);
                    break;
                }
                m_document.pumpMessages();
                const Twips width = widthOf(*page);
                for (std::uint32_t time = 0; time < repeats && succeeded(status) && !cancelled(); ++time) {
                    for (Twips shift = 0; shift < width && succeeded(status); shift += printableWidth) {
                        if (progress)
                            progress->showPrintingPage(reached);
                        if (!device.startPage()) {
                            status = reportError(ObjectError::noPrinterForText);
                            break;
                        }
                        status = device.drawSheet(*page, {-shift, 0}, printable);
                        device.endPage();
                    }
                }
                if (failed(status) || page->isLastPage())
                    break;
            }
            if (!oneDocument) {
                device.endDocument(failed(status) || cancelled());
                documentOpen = false;
            }
        }
        if (failed(status))
            break;
    }
    if (documentOpen)
        device.endDocument(failed(status) || cancelled());
    return status;
}

} // namespace zentyr
