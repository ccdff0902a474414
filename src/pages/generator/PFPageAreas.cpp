/*
 * Formats the page areas around a body that other code fills. The footer's height is worked out
 * ahead, so that the body can be kept clear of it; the header takes the room that the page still
 * has, and the footer is added once the body is done. Sections of both areas pass through the same
 * private step: Format event, options, print test, print-time formulas, section formatter, page.
 * The footer also reads the next page's start state from the pass and writes back the variables
 * that it leaves behind, so it must run after that state has been recorded.
 */
#include "pages/generator/PFPageAreas.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/ObjectKinds.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPagePass.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PFSectionConditions.h"
#include "pages/generator/PageMessages.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

namespace {

// A subreport counts like a field. An area that does not exist holds none, so a report without a
// page footer has no footer variables to carry on.
bool holdsFields(const RDArea* area)
{
    if (!area)
        return false;
    for (const auto& section : area->sections())
        for (const auto& object : section->objects())
            if (object->kind().is(ObjectKind::field) || object->isSubreport())
                return true;
    return false;
}

} // namespace

// The footer is searched once, here, through the report that the pass gives, so `pass` must be
// fully built by now. The flag stays false where the report or its page area pair is missing.
PFPageAreas::PFPageAreas(PFPagePass& pass, const PFSectionConditions& conditions)
    : m_pass(pass), m_conditions(conditions)
{
    if (const RDReportDefinition* report = pass.definition())
        if (const RDAreaPair* page = report->getPageAreaPair())
            m_footerHasFields = holdsFields(page->getFooterArea());
}

Twips PFPageAreas::footerReserve() const
{
    // Design heights are added up before conditions are evaluated, so a section that only a
    // condition suppresses still takes its room. Sections of 300 and 200 twips, the second always
    // suppressed, give a reserve of 300.
    Twips reserve = 0;
    if (const RDReportDefinition* report = m_pass.leavesOutPageAreas() ? nullptr : m_pass.definition())
        if (const RDAreaPair* page = report->getPageAreaPair())
            if (const RDArea* footer = page->getFooterArea())
                for (const auto& section : footer->sections())
                    if (!section->getSectionOptions().isAlwaysSuppressed())
                        reserve += section->getHeight();
    return reserve;
}

Status PFPageAreas::formatHeader(PFPageStartState& state, PFFormattedPage& page)
{
    (void)state;
    // Set before the early return, so that a report without a page header also counts as done and
    // the header is not tried again on this page.
    m_headerDone = true;
    const RDReportDefinition* report = m_pass.definition();
    const RDAreaPair* pair = report ? report->getPageAreaPair() : nullptr;
    if (!pair || !pair->getHeaderArea() || m_pass.leavesOutPageAreas())
        return Status::ok;
    for (const auto& section : pair->getHeaderArea()->sections())
        if (const Status status = formatSection(*section, page, false, *m_pass.window); failed(status))
            return reportError(PageError::pageHeader, status);
    // A page header that filled the page leaves it: the next page starts with the body and shows the header whole,
    // and a header that fits no page leaves a page that is too small.
    if (page.isFull())
        while (page.getSectionCount() > 0 && page.sections().back()->isPageSection() &&
               page.sections().back()->isHeader())
            page.removeLastSection();
    return Status::ok;
}

Status PFPageAreas::formatFooter(PFPageStartState& state, PFFormattedPage& page, Twips bodyBottom)
{
    const RDReportDefinition* report = m_pass.definition();
    const RDAreaPair* pair = report ? report->getPageAreaPair() : nullptr;
    if (!pair || !pair->getFooterArea() || m_pass.leavesOutPageAreas())
        return Status::ok;
    page.setBodyBottom(bodyBottom);
    // The footer shows the values of the page's last record, not of the next page's first, where the window stands.
    DSRecordWindow* window = m_pass.window.get();
    const auto& sections = page.sections();
    // Searching from the back finds the last section that came from a record. Only that one is
    // tried: if it gives no window, the footer falls back on the generator's own window.
    for (auto each = sections.rbegin(); each != sections.rend(); ++each) {
        PFFormattedSection& last = **each;
        if (last.isExtra() || last.isPageSection() || !last.getDataSource())
            continue;
        DSRecordWindow* lastWindow = nullptr;
        if (succeeded(last.getRecordWindow(lastWindow)) && lastWindow) {
            // It shows this page's numbers as the generator's window does.
            if (const Status status =
                    lastWindow->setPageNumber(static_cast<std::uint32_t>(state.getPrintedPageNumber()));
                failed(status))
                return reportError(PageError::pageFooter, status);
            if (const Status status = setPageNofM(*lastWindow, state, m_pass.context.arePageTotalsKnown());
                failed(status))
                return reportError(PageError::pageFooter, status);
            window = lastWindow;
        }
        break;
    }
    // The footer computes on from the variables where the next page starts, not from those of a section that was
    // begun and moved on; what it computes holds from the next page on.
    FLFormulaVariableValues* variables = window->getVariableManager();
    const RefPtr<PFPageStartState>& next = m_pass.nextState;
    // Without a next start state, as on the last page, the variables stay as the window has them.
    if (next && variables)
        if (const FLFormulaVariableValues* kept = next->getVariableManager())
            variables->restoreFrom(kept);
    for (const auto& section : pair->getFooterArea()->sections())
        if (const Status status = formatSection(*section, page, true, *window); failed(status))
            return reportError(PageError::pageFooter, status);
    if (m_footerHasFields && next && variables) {
        // The old holder is merged in before it is replaced, because it can keep more than formula
        // variables, such as the running totals that the next page starts from.
        RefPtr<PFVariableSnapshotHolder> holder = makeRef<PFVariableSnapshotHolder>();
        holder->setManager(FLFormulaVariableValues::create(*variables, VariableValuesKind::printing).get());
        if (const PFVariableSnapshotHolder* kept = next->getVariableHolder())
            holder->mergeFrom(*kept);
        next->setVariableHolder(holder.get());
    }
    return Status::ok;
}

Status PFPageAreas::formatSection(RDSection& section, PFFormattedPage& page, bool footer, DSRecordWindow& window)
{
    // The event comes first, since a handler may change the report, and the options evaluated next
    // must see the change. Area and section options are both needed for the print test.
    m_conditions.raiseFormatEvent(section, window);
    RefPtr<const RDSectionOptionsInstance> areaOptions;
    RETURN_IF_ERROR(m_conditions.evaluateAreaOptions(*section.getArea(), window, areaOptions));
    RefPtr<const RDSectionOptionsInstance> options;
    RETURN_IF_ERROR(m_conditions.evaluateOptions(section, window, options));
    if (!m_conditions.isPrintable(section, *areaOptions, *options))
        return Status::ok;
    // A footer section gets its own height as room, because footerReserve has kept that much free.
    // A header section competes with what is already on the page and gets what is left.
    const Twips room = footer ? section.getHeight() : page.availableSpace(section, options->underlaySection).height;
    RefPtr<PFFormattedSection> instance;
    PFSectionRequest request{.section = &section,
                             .window = &window,
                             .room = {0, room},
                             .options = options.get(),
                             .counting = m_pass.counting,
                             .atTop = true,
                             .printableWidth = page.getPrintableSize().width};
    bool ran = false;
    // Runs only for a section that passed the print test, and before the formatter, so that the
    // formulas have their values when the objects are formatted.
    RETURN_IF_ERROR(m_conditions.evaluatePrintTimeFormulas(section, window, ran));
    RETURN_IF_ERROR(m_pass.formatter->formatSection(request, instance));
    if (!instance || instance->isSuppressed() || instance->getHeight() <= 0)
        return Status::ok;
    bool pageBreak = false;
    page.addSection(*instance, pageBreak, nullptr);
    // A header section that had to be split marks the page full, which makes formatHeader take the
    // header off again. A split footer section does not, as the body is already complete.
    if (!footer && instance->isSplit())
        page.setFull(true);
    return Status::ok;
}

} // namespace zentyr
