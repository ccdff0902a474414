// RDReportDefinition: the printer and the page.
#include "model/RDReportDefinition.h"

#include "model/objects/RDReportObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/UnPrinter.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {
namespace {

constexpr Twips defaultMargin = twipsPerInch / 4;
constexpr int maxPagesAcross = 9;
constexpr Twips PageMargins::* marginSides[] = {&PageMargins::left, &PageMargins::right, &PageMargins::top,
                                                &PageMargins::bottom};

/// Two opposite margins.
struct MarginPair
{
    Twips first;
    Twips second;
};

/// Shares out a change of the paper's extent in the ratio of the margins, or evenly where they give none.
MarginPair spreadOver(MarginPair margins, std::int64_t paperChange, MarginPair minimum)
{
    // An unset margin follows the printer by itself.
    if (margins.first == unsetTwips || margins.second == unsetTwips)
        return margins;
    const std::int64_t oldTotal = std::int64_t{margins.first} + margins.second;
    const std::int64_t total = saturatedLength(oldTotal + paperChange);
    // Margins of 720 and 360 with 540 more paper make a total of 1620, of which the first gets 720
    // * 1620 / 1080 = 1080. The second gets the remaining 540, so rounding never loses a twip.
    const std::int64_t first = oldTotal == 0 ? total / 2 : margins.first * total / oldTotal;
    // A share outside the total would make one of the margins negative, so the new printer's own
    // margins are used.
    if (first < 0 || total < first)
        return minimum;
    return {static_cast<Twips>(first), static_cast<Twips>(total - first)};
}

/// The margins that leave the new printer's paper the printable size that the old one's had.
std::optional<PageMargins> marginsKeepingPrintableSize(const PageMargins& margins, Printer& oldPrinter,
                                                       Printer& newPrinter)
{
    if (!oldPrinter.isValid() || !newPrinter.isValid())
        return std::nullopt;
    const TwipsSize oldPaper = oldPrinter.getPaperSize();
    const TwipsSize paper = newPrinter.getPaperSize();
    const PageMargins minimum = newPrinter.getPrinterMargins();

    // The whole change in paper goes into the margins. Going from 12240 to 11906 wide with margins
    // of 360 each leaves 193 each, and the printable width stays 11520.
    const auto [left, right] = spreadOver({margins.left, margins.right}, std::int64_t{paper.width} - oldPaper.width,
                                          {minimum.left, minimum.right});
    const auto [top, bottom] = spreadOver({margins.top, margins.bottom}, std::int64_t{paper.height} - oldPaper.height,
                                          {minimum.top, minimum.bottom});
    return PageMargins{left, right, top, bottom};
}

} // namespace

Printer* RDReportDefinition::getPrinter() const
{
    return getMainDefinition().m_printer.get();
}

FontManager* RDReportDefinition::getFontManager() const
{
    return getMainDefinition().m_fontManager.get();
}

void RDReportDefinition::setPrinter(std::unique_ptr<Printer> printer, DesignPrinter designPrinter, bool notify)
{
    // Subreports have no printer of their own, so the call does nothing for them, nor does it for
    // a null printer.
    if (!printer || !m_printer)
        return;
    // The plain pointer remains good after the exchange below, which moves the ownership and not
    // the printer.
    m_fontManager->setPrinter(printer.get());
    // The old printer is held until the end, because its paper size is needed for the margins.
    std::unique_ptr<Printer> old = std::exchange(m_printer, std::move(printer));
    if (m_settings.marginsFollowPrinter) {
        if (const auto margins = marginsKeepingPrintableSize(m_margins, *old, *m_printer))
            setPageMargins(*margins);
    }
    for (RDReportObject* object : collectAllObjects())
        object->refreshTextLayout();
    snapGuidelines();
    setModified();
    if (notify)
        updateViews(ViewHint::printer);

    // Only the first printer put aside is kept. If A gives way to B and then to C, m_designPrinter
    // still holds A and B is destroyed on return.
    if (designPrinter == DesignPrinter::discard)
        m_designPrinter.reset();
    else if (!m_designPrinter)
        m_designPrinter = std::move(old);
}

void RDReportDefinition::refreshDefaultPrinter()
{
    if (m_printer && m_printer->isDefaultPrinter())
        setPrinter(Printer::createDefaultPrinterWithMode(m_printer->getSettings()), DesignPrinter::discard);
}

void RDReportDefinition::takeDefaultPrinterToPrint()
{
    if (!m_printer || m_printer->isRealPrinter())
        return;
    // With no fallback allowed this can yield null, and the present printer then stays.
    if (auto printer = Printer::createDefaultPrinterWithMode(m_printer->getSettings(), PrinterFallback::none))
        setPrinter(std::move(printer), DesignPrinter::keep);
}

std::unique_ptr<Printer> RDReportDefinition::makeStandInFor(Printer& printer)
{
    // If the default printer itself is the invalid one, asking for the default again would not
    // help, so an UnPrinter takes over its settings.
    if (printer.isDefaultPrinter())
        return std::make_unique<UnPrinter>(printer.getSettings());
    return Printer::createDefaultPrinterWithMode(printer.getSettings());
}

void RDReportDefinition::replaceInvalidPrinter()
{
    if (m_printer && !m_printer->isValid())
        setPrinter(makeStandInFor(*m_printer), DesignPrinter::keep);
}

void RDReportDefinition::takeStoredPrinter(std::unique_ptr<Printer> printer)
{
    if (isSubreport())
        return;
    m_printer = printer ? std::move(printer) : Printer::createDefaultPrinter();
    // A report is often opened where its printer is not installed. It must still be laid out, and saved as it was.
    if (!m_printer->isValid()) {
        m_designPrinter = std::move(m_printer);
        m_printer = makeStandInFor(*m_designPrinter);
    }
}

void RDReportDefinition::setPageMargins(const PageMargins& margins)
{
    m_margins = margins;
    setModified();
    updateViews(ViewHint::margins);
}

bool RDReportDefinition::getPrinterMargins(PageMargins& margins) const
{
    Printer* printer = getPrinter();
    const bool isKnown = printer && printer->isValid();
    // Margins are filled in even without a valid printer. The zeros become the default of a
    // quarter inch, 360 twips, below, and only the result tells that they are not the printer's.
    margins = isKnown ? printer->getPrinterMargins() : PageMargins{0, 0, 0, 0};
    if (!isKnown)
        CSTraceScope().logEvent(L"Page margins", L"Error", L"Cannot calculate printer margins.");
    for (const auto side : marginSides) {
        if (margins.*side == 0)
            margins.*side = defaultMargin;
    }
    return isKnown;
}

bool RDReportDefinition::getPageMargins(PageMargins& margins) const
{
    const bool areAllSet =
        std::ranges::all_of(marginSides, [this](auto side) { return m_margins.*side != unsetTwips; });
    // When all four sides are set the printer is not asked, and the result is true even if there
    // is no valid one.
    const bool isKnown = areAllSet || getPrinterMargins(margins);
    margins.mergeFrom(m_margins);
    return isKnown;
}

TwipsSize RDReportDefinition::getLogicalPageSize() const
{
    Printer* printer = getPrinter();
    TwipsSize size = printer ? printer->getPaperSize() : TwipsSize{};
    if (m_settings.pagesAcross > 1 && m_settings.pagesAcross <= maxPagesAcross) {
        PageMargins margins;
        getPageMargins(margins);
        const std::int64_t sides = std::int64_t{margins.left} + margins.right;
        // The side margins count once for the whole width, not once per page. Two pages of 12240
        // with margins of 360 give 11520 * 2 + 720 = 23760.
        size.width = saturatedLength((size.width - sides) * m_settings.pagesAcross + sides);
    }
    return size;
}

} // namespace zentyr
