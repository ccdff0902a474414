/*
 * Turns a request for a page number into a formatted page by walking from one page start state to
 * the next. Formatting a page records in the context where the following one starts, so getPage
 * formats forward in counting mode until it reaches the wanted page, and formats that one to be
 * kept. formatPage does the work of one page: it resets the pass that the helpers share, positions
 * a new record window, restores variables and totals, then runs the body and the page areas.
 * Finding the total page count uses the same walk, on to the last page.
 */
#include "pages/generator/PFPageGenerator.h"

#include "document/DocumentObserver.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPageStartState.h"
#include "records/state/GroupByAnalysis.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSDataSourceOwner.h"
#include "records/source/DSStatusSink.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"

#include <optional>

namespace zentyr {

namespace {

Status wrap(Status code, Status status)
{
    return reportError(code, status);
}

// A field counts only when the report has it and uses it. A missing report or field manager means
// that it is not used.
bool usesSpecialField(const RDReportDefinition* definition, SpecialVarType type)
{
    RDFieldManager* fields = definition ? definition->getFieldManager() : nullptr;
    RDSpecialVarFieldDefinition* field = nullptr;
    return fields && succeeded(fields->getSpecialVarField(type, field)) && field && field->isUsed();
}

} // namespace

// The helpers keep references to m_pass, and m_pageAreas already reads the report through it while
// being built, so m_pass must be declared before them. The margins are kept by address: the
// caller's object must outlive the generator.
PFPageGenerator::PFPageGenerator(DSDataSourceBase& dataSource, const CSObject* owner,
                                 RDReportFormulaInterface* formulas, PFFormattingContext& context,
                                 const PageMargins* margins, void* outputContext)
    : m_dataSource(dataSource),
      m_owner(owner),
      m_context(context),
      m_formulas(formulas),
      m_outputContext(outputContext),
      m_pass(dataSource, context,
             std::make_unique<PFSectionFormatter>(&dataSource, owner, formulas, &context, outputContext)),
      m_conditions(dataSource, context),
      m_pageAreas(m_pass, m_conditions),
      m_keptGroup(m_pass, *this),
      m_areas(m_pass, m_conditions, m_pageAreas, m_keptGroup, *this),
      m_body(m_pass, m_areas, m_keptGroup),
      m_margins(margins)
{
    const RDReportDefinition* report = definition();
    // Either field makes a page depend on how many pages follow it, so getPage then has to count
    // before it formats.
    m_needsTotalPageCount =
        usesSpecialField(report, SpecialVarType::totalPageCount) || usesSpecialField(report, SpecialVarType::pageNofM);
}

PFPageGenerator::~PFPageGenerator() = default;

// The result goes to the record window as its skip level, where 0 means that no records are passed
// over.
std::uint16_t PFPageGenerator::groupSkipLevel() const
{
    // A view drilled down into a group shows the records that the report hides, and so does a data source of a level
    // below the report's.
    const RDReportDefinition* report = definition();
    if (!report || m_dataSource.getKind() != DSDataSourceKind::reading || m_dataSource.getLevel() != 0)
        return 0;
    const DSDataSourceOwner* manager = m_dataSource.getManager();
    return getFormattingGroupLevel(*report, manager && manager->isDatabaseDeferred());
}

Status PFPageGenerator::create(DSDataSourceBase& dataSource, const CSObject* owner, RDReportFormulaInterface* formulas,
                               PFFormattingContext& context, const PageMargins& margins, void* outputContext,
                               std::unique_ptr<PFPageGenerator>& generator)
{
    generator.reset();
    std::unique_ptr<PFPageGenerator> made(
        new PFPageGenerator(dataSource, owner, formulas, context, &margins, outputContext));
    // The walk needs a start state for page 1, without which getPage has nothing to begin from. A
    // context that already has one keeps it, along with what it has learnt about later pages.
    if (!context.findPageStartState(1)) {
        RefPtr<PFPageStartState> first(PFPageStartState::firstPage(1, nullptr, 0, nullptr, nullptr, 1));
        context.addPageStartState(*first);
    }
    generator = std::move(made);
    return Status::ok;
}

void PFPageGenerator::setStatusSink(DSStatusSink* sink)
{
    m_sink = RefPtr<DSStatusSink>(sink);
}

void PFPageGenerator::setFormatOption(bool on)
{
    m_pass.formatter->setFormatOption(on);
}

const RDReportDefinition* PFPageGenerator::definition() const
{
    return m_pass.definition();
}

PFPageLayout PFPageGenerator::pageLayout() const
{
    PFPageLayout layout;
    if (const RDReportDefinition* report = definition()) {
        layout.kind = report->settings().reportKind;
        const RDReportKindLayout& kind = report->settings().kindLayout;
        layout.columnWidth = kind.detailWidth;
        layout.rowHeight = kind.detailHeight;
        layout.horizontalGap = kind.horizontalGap;
        layout.verticalGap = kind.verticalGap;
        layout.downFirst = kind.direction == PrintingDirection::downThenAcross;
        layout.resetLevelsOnNewRow = kind.formatsGroupsInColumns;
        layout.groupCount = report->getGroupCount();
    }
    return layout;
}

// Must run before a page is formatted, as createFormattedPage takes its sizes from here. The
// footer's reserve is worked out anew on each call, so a changed footer is taken into account.
void PFPageGenerator::setPageSize(TwipsSize pageSize)
{
    m_pageWidth = pageSize.width;
    m_pageHeight = pageSize.height;
    const PageMargins margins = m_margins ? *m_margins : PageMargins{0, 0, 0, 0};
    auto margin = [](Twips value) { return value == unsetTwips ? 0 : value; };
    // The margins come from the report file, so the differences are taken in 64 bits.
    m_printableWidth =
        saturatedLength(std::int64_t{m_pageWidth} - margin(margins.left) - std::int64_t{margin(margins.right)});
    // A page 15840 high with margins of 720 above and below leaves 14400. A footer reserve of 500
    // then brings the body's height to 13900.
    m_printableHeight =
        saturatedLength(std::int64_t{m_pageHeight} - margin(margins.top) - std::int64_t{margin(margins.bottom)});
    // The page footer's room is kept free of the body.
    m_printableHeight -= m_pageAreas.footerReserve();
}

// The state found may belong to another page than the one asked for. getPage walks on from an
// earlier one, while formatNextPage and recordPageStart compare the number before they use it.
PFPageStartState* PFPageGenerator::findPageStartState(std::uint32_t pageNumber)
{
    return m_context.findPageStartState(pageNumber);
}

void PFPageGenerator::releasePageStartState(PFPageStartState& state)
{
    m_context.removePageStartState(state);
}

FLFormulaVariableValues* PFPageGenerator::getFirstPageVariables()
{
    return nullptr;
}

Status PFPageGenerator::createFormattedPage(std::uint32_t pageNumber, RefPtr<PFFormattedPage>& page)
{
    // The printable height is the one without the footer's room, which is what makes the body stop
    // above the footer. The paper size is passed on separately, whole.
    page =
        makeRef<PFFormattedPage>(pageNumber, TwipsSize{m_printableWidth, m_printableHeight}, &m_context, pageLayout());
    page->setPaper({m_pageWidth, m_pageHeight}, m_margins ? *m_margins : PageMargins{0, 0, 0, 0});
    return Status::ok;
}

Status PFPageGenerator::setPageNumberValues(PFPageStartState& state)
{
    return setPageNumbersOf(*m_pass.window, state);
}

Status PFPageGenerator::setPageNofMOf(DSRecordWindow& window, const PFPageStartState& state, bool totalsKnown)
{
    return setPageNofM(window, state, totalsKnown);
}

Status PFPageGenerator::setPageNumbersOf(DSRecordWindow& window, const PFPageStartState& state) const
{
    return setPageNofMOf(window, state, m_context.arePageTotalsKnown());
}

bool PFPageGenerator::isAtTopOfColumn(const PFFormattedPage& page, const RDArea& area) const
{
    const PFPageLayout& layout = page.getLayout();
    if (layout.kind == ReportKind::mailingLabel && area.getAreaPairKind() == AreaPairKind::detail)
        return true;
    // The page header and the group headers repeated over a continuation page stand on every page: what follows
    // them is at the top. Were they counted, a section kept together that is taller than the room under them would
    // move to the next page for ever.
    if (!page.holdsBodySections())
        return true;
    // The page holds body sections from here on, so a columnar page is past its top. Other layouts
    // are at the top when the cursor stands where its band begins.
    if (layout.kind == ReportKind::columnar)
        return false;
    return page.getCursor() == page.getBandTop();
}

Status PFPageGenerator::recordPageStart(PFPageStartState& state, PFPageStartState* previous, PFFormattedPage& page,
                                        bool notDetail)
{
    const PFPageLayout& layout = page.getLayout();
    const bool continuesDetail =
        state.getContinuedSection() && state.getContinuedSection()->getAreaPairKind() == AreaPairKind::detail;
    // The details ran out of column, not out of page. The page is opened again and no next state
    // is set, so the body goes on in the next column of the same page.
    if (layout.kind != ReportKind::columnar && continuesDetail && !notDetail && page.canStartNewColumn()) {
        if (layout.kind == ReportKind::multiColumn) {
            m_columnStart = RefPtr<PFPageStartState>(&state);
            page.advanceRow();
        }
        page.setFull(false);
        return Status::ok;
    }
    // A reset asked for on page 4 makes page 5 print as number 1. The state of page 4 is marked as
    // well, so that it shows where one run of numbers ends.
    if (m_pass.resetPendingAfterPage) {
        state.setPrintedPageNumber(1);
        if (previous)
            previous->setResetsPageNumberAfter(true);
    }
    m_context.addPageStartState(state);
    // A page listed before keeps its own state, which took this one's variables: what is learnt of the next page
    // later on this page goes there.
    PFPageStartState* listed = m_context.findPageStartState(state.getPageNumber());
    m_pass.nextState =
        RefPtr<PFPageStartState>(listed && listed->getPageNumber() == state.getPageNumber() ? listed : &state);
    return Status::ok;
}

Status PFPageGenerator::finishPage(PFFormattedPage& page, bool counting)
{
    // A page that is full with nothing of the body on it, though no break was asked for, would be followed by the same
    // page again: nothing fitted on an empty page.
    if (!page.holdsBodySections() && !page.isBroken() && page.isFull()) {
        // A cancelled data source can leave the page empty for a reason that has nothing to do
        // with its size, so no error is reported.
        if (m_dataSource.isCancelled())
            return Status::ok;
        return reportError(PageError::pageTooSmall);
    }
    // Counting keeps no pages, only the start states recorded on the way. A page that is wanted
    // later is formatted again from its state.
    if (!counting) {
        page.finishStates();
        m_context.addPage(page);
    }
    return Status::ok;
}

// Requests

Status PFPageGenerator::getPage(std::uint32_t& pageNumber, TwipsSize pageSize)
{
    setPageSize(pageSize);
    bool countChanged = false;
    // Counting comes first, so that fields showing the total have a value when the page is
    // formatted. A cancelled count is no error: the request goes on with the pages known so far.
    if (!m_skipTotalPageCount && m_needsTotalPageCount) {
        const std::uint32_t before = m_context.getLastPageNumber();
        bool complete = false;
        const Status status = determineTotalPageCount(pageSize, complete, 0, 0, nullptr);
        if (failed(status) && status != Status::userCancelled)
            return wrap(PageError::gettingPage, status);
        countChanged = m_context.getLastPageNumber() != before;
    }
    if (m_context.getPage(pageNumber))
        return Status::ok;
    // The reference keeps the state alive while the walk below adds states to the context and
    // drops others.
    RefPtr<PFPageStartState> state(findPageStartState(pageNumber));
    if (!state)
        return wrap(PageError::gettingPage, Status::memoryFull);
    // A request beyond the end is answered with the last page: asking for page 99 of 12 sets
    // `pageNumber` to 12.
    if (state->isLastPage()) {
        pageNumber = state->getPageNumber();
        if (m_context.getUsablePage(pageNumber, m_skipTotalPageCount, m_pass.formatter->getFormatOption(), m_pageMode))
            return Status::ok;
    }
    // Asked for page 8 with a state for page 5, the loop formats 5, 6 and 7 in counting mode to
    // learn where 8 starts. Page 8 itself is formatted after the loop.
    while (state->getPageNumber() < pageNumber && !state->isLastPage()) {
        RefPtr<PFPageStartState> next;
        if (m_sink)
            m_sink->showGeneratingPage(state->getPageNumber());
        if (const Status status = formatNextPage(*state, next); failed(status)) {
            if (m_sink)
                m_sink->notifyEnd();
            return wrap(PageError::gettingPage, status);
        }
        m_pass.stop = m_pass.formatter->isCancelled() || m_dataSource.pollForCancel(false);
        // The page just formatted may have been cut short, so what it recorded about later pages
        // cannot be relied on. Those states are dropped, and the request ends on the page where
        // the walk stands.
        if (m_pass.stop || m_dataSource.isStopReading()) {
            m_context.discardPageStartStatesFrom(state->getPageNumber() + 1);
            break;
        }
        if (!next)
            break;
        // formatNextPage hands back the same state when no page follows.
        if (next.get() == state.get()) {
            state->setLastPage(true);
            break;
        }
        state = next;
    }
    // The walk may have ended before the page asked for, so the caller is told which page it gets.
    pageNumber = state->getPageNumber();
    if (m_sink)
        m_sink->showFormattingPage(pageNumber);
    if (pageNumber == 1 && !countChanged && m_context.haveFirstPagesChanged())
        m_context.setFirstPagesChanged(false);
    if (state->isLastPage() &&
        m_context.getUsablePage(pageNumber, m_skipTotalPageCount, m_pass.formatter->getFormatOption(), m_pageMode))
        return Status::ok;
    const Status status = formatPage(*state, false);
    if (m_sink)
        m_sink->notifyEnd();
    if (failed(status))
        return wrap(PageError::gettingPage, status);
    PFFormattedPage* page = m_context.getPage(pageNumber);
    // Formatting can succeed without storing a page, for instance when an observer cancels a
    // report without records. Unless a stop was the reason, there is nothing further on, and the
    // state is marked as last.
    if (!page && !m_pass.stop)
        state->setLastPage(true);
    // The totals shown on this page may still change, as the last page has not been found.
    if (page && m_needsTotalPageCount && !m_context.isLastPageKnown())
        page->setProvisional(true);
    return Status::ok;
}

Status PFPageGenerator::formatPageAfter(PFPageStartState& state, TwipsSize pageSize)
{
    m_dataSource.setStopReading(false);
    setPageSize(pageSize);
    // Counting mode: the page itself is not stored, but the start of the one after it is recorded.
    if (const Status status = formatPage(state, true); failed(status))
        return wrap(PageError::pageAfter, status);
    return Status::ok;
}

Status PFPageGenerator::formatNextPage(PFPageStartState& state, RefPtr<PFPageStartState>& next)
{
    next = nullptr;
    // Formatting may make the context drop this state, which is still read afterwards.
    RefPtr<PFPageStartState> holding(&state);
    if (state.getPageNumber() == 1 && m_context.haveFirstPagesChanged())
        m_context.setFirstPagesChanged(false);
    RETURN_IF_ERROR(formatPage(state, true));
    PFPageStartState* found = m_context.findPageStartState(state.getPageNumber() + 1);
    // There are three results: the state of the next page, the same state when this page is the
    // last, and null when neither is known. Callers compare pointers to recognise the last page,
    // so the number must match exactly.
    if (found && found->getPageNumber() == state.getPageNumber() + 1)
        next = RefPtr<PFPageStartState>(found);
    else if (found == &state || state.isLastPage())
        next = holding;
    if (m_listener)
        m_listener->pageFormatted(state.getPageNumber(), state.isLastPage());
    return Status::ok;
}

Status PFPageGenerator::determineTotalPageCount(TwipsSize pageSize, bool& complete, std::uint32_t stopPage,
                                                std::uint32_t maximumPages, const bool* stopRequest)
{
    complete = false;
    m_dataSource.pollForCancel(true);
    setPageSize(pageSize);
    // A halted data source gives no error, but `complete` stays false.
    if (m_dataSource.isHalted())
        return Status::ok;
    bool cancelled = false;
    if (!m_context.isLastPageKnown())
        if (const Status status = countPages(cancelled, stopPage, maximumPages, stopRequest); failed(status))
            return wrap(PageError::totalPageCount, status);
    // The window stands wherever counting ended. It is let go here, and formatPage makes its own.
    m_pass.window = nullptr;
    if (!m_context.arePageTotalsKnown()) {
        m_context.fillPageTotals();
        // Asked again after filling, because a count that stopped at a limit may not have reached
        // the last page. `complete` then stays false and a later call can go on.
        complete = m_context.arePageTotalsKnown();
    } else {
        complete = true;
    }
    return cancelled ? Status::userCancelled : Status::ok;
}

Status PFPageGenerator::countPages(bool& cancelled, std::uint32_t stopPage, std::uint32_t maximumPages,
                                   const bool* stopRequest)
{
    // Starting from the last known state makes repeated calls add up: each goes on where the one
    // before ended.
    RefPtr<PFPageStartState> state(m_context.getLastPageStartState());
    for (std::uint32_t formatted = 0; state && !state->isLastPage(); ++formatted) {
        // A limit of 0 or a null request means none. A `stopPage` of 10 ends the count once the
        // start of page 10 is known, without formatting it. The stop request is read only after
        // one page, so that each call gets at least that far.
        if ((stopPage && state->getPageNumber() >= stopPage) || (maximumPages && formatted >= maximumPages) ||
            (formatted > 0 && stopRequest && *stopRequest))
            break;
        if (m_pass.stop || m_dataSource.pollForCancel(false)) {
            cancelled = true;
            break;
        }
        if (m_dataSource.isStopReading())
            break;
        // The phase is shown once per call, and only when the data source is complete; before that
        // the records are still being read.
        if (formatted == 0 && m_sink && m_dataSource.isComplete()) {
            m_sink->showPhase(DSStatusSink::Phase::determiningTotalPageCount);
            CSTraceScope trace;
            trace.start(L"Determining total page count");
        }
        RefPtr<PFPageStartState> next;
        RETURN_IF_ERROR(formatNextPage(*state, next));
        if (next.get() == state.get())
            state->setLastPage(true);
        state = RefPtr<PFPageStartState>(m_context.getLastPageStartState());
    }
    return Status::ok;
}

// One page

Status PFPageGenerator::formatPage(PFPageStartState& state, bool counting)
{
    RefPtr<PFPageStartState> holding(&state);
    std::optional<DSTimingScope> timing;
    if (DSTimingStatistics* statistics =
            m_dataSource.getManager() ? m_dataSource.getManager()->getTimingStatistics() : nullptr)
        timing.emplace(*statistics, TimingCategory::generatingPages);
    // The pass is shared by all the helpers and still holds the state of the page formatted
    // before. Everything that depends on the page is set again here, before the window moves or
    // the body runs.
    m_pass.counting = counting;
    m_pass.lastRecordReached = false;
    m_pass.resetPendingAfterPage = false;
    m_pageAreas.beginPage();
    m_pass.nextState = nullptr;
    m_areas.beginPage();
    m_keptGroup.clear();
    // Both tell the body how the page begins: in which section it goes on, if any, and how far the
    // open groups have indented it.
    m_pass.continued = state.getContinuedSection();
    m_pass.horizontalOffset = state.getHorizontalOffset();

    m_pass.skipLevel = groupSkipLevel();
    // A new window for each page makes the result depend on the page's start state, not on which
    // page was formatted last.
    m_pass.window = makeRef<DSRecordWindow>(&m_dataSource);
    if (const Status status =
            m_pass.window->moveToRecord(state.getRecordPosition(), m_sink.get(), m_pass.skipLevel != 0,
                                        m_pass.skipLevel, state.getPageNumber() > 1);
        failed(status))
        return wrap(PageError::positioningWindow, status);
    const bool noRecords = m_pass.window->isEndOfData();
    // Only page 1 asks the observers. A later page can also start at the end of the data, when a
    // long report footer runs over several pages.
    if (noRecords && state.getPageNumber() == 1) {
        bool cancel = false;
        tellObservers([&](DocumentObserver& observer) { observer.onNoData(cancel); });
        if (cancel) {
            state.setLastPage(true);
            m_pass.lastRecordReached = true;
            return Status::ok;
        }
    }
    tellObservers([&](DocumentObserver& observer) { observer.onBeforeFormatPage(state.getPageNumber()); });
    if (const Status status = startRunningTotals(state); failed(status))
        return wrap(PageError::positioningWindow, status);
    // Formulas see the variables as they were where the page starts, whichever page was formatted last.
    if (FLFormulaVariableValues* variables = m_pass.window->getVariableManager()) {
        // Page 1 has no saved variables the first time, so a snapshot is taken before anything is
        // computed. Formatting page 1 again then starts from the same values.
        if (const FLFormulaVariableValues* kept = state.getVariableManager())
            variables->restoreFrom(kept);
        else if (state.getPageNumber() == 1)
            state.setVariableHolder(m_pass.snapshotVariables().get());
    }

    RefPtr<PFFormattedPage> page;
    if (const Status status = createFormattedPage(state.getPageNumber(), page); failed(status) || !page)
        return wrap(PageError::formattingPage, failed(status) ? status : Status::memoryFull);
    page->setPageMode(m_pageMode);
    // The numbers go into the window before any section is formatted, since fields and formulas in
    // the body may show them.
    if (const Status status = m_pass.window->setPageNumber(static_cast<std::uint32_t>(state.getPrintedPageNumber()));
        failed(status))
        return wrap(PageError::formattingPage, status);
    if (const Status status = setPageNumberValues(state); failed(status))
        return wrap(PageError::formattingPage, status);

    // A page that continues in the report header or footer lies outside the groups, so no group
    // header is repeated on it.
    if (state.getPageNumber() > 1 && m_pass.continued && m_pass.continued->getAreaPairKind() != AreaPairKind::report)
        if (const Status status = m_body.repeatGroupHeaders(state, *page); failed(status))
            return wrap(PageError::formattingPage, status);
    if (const Status status = m_body.run(state, *page, m_sink.get()); failed(status))
        return wrap(PageError::formattingPage, status);

    if (!m_pass.stop) {
        if (noRecords || (m_pass.window->isEndOfData() && !page->isFull()) || m_pass.lastRecordReached) {
            // A next start state means that something is still to print, such as the rest of a
            // report footer, even though the records have ended. The page is then not the last.
            if (!m_pass.nextState) {
                page->setLastPage(true);
                state.setLastPage(true);
                m_pass.lastRecordReached = true;
            }
        }
        // Placeholders after the last record stand for nothing that a later page could look for.
        if (m_pass.lastRecordReached)
            while (page->getSectionCount() > 0 && page->sections().back()->isExtra())
                page->removeLastSection();
        // A full page that shows nothing gets no page areas. finishPage decides whether it stands
        // for a page size that is too small.
        if (!page->isFull() || page->holdsShownSections()) {
            if (!m_pageAreas.isHeaderDone())
                if (const Status status = m_pageAreas.formatHeader(state, *page); failed(status))
                    return wrap(PageError::formattingPage, status);
            // The printable height already leaves out the footer's reserve, so it is the place
            // where the footer begins: 13900 for a body of that height.
            if (const Status status = m_pageAreas.formatFooter(state, *page, m_printableHeight); failed(status))
                return wrap(PageError::formattingPage, status);
        }
        // The count is one more than the number of the page's last record: a last record numbered
        // 41 gives 42.
        if (m_pass.nextState && !state.isLastPage())
            m_pass.nextState->setRecordsFormatted(page->getLastRecordNumber() + 1);
        // The count of a finished report is its last page's: with the records of that page, which no later page's
        // start counts.
        else if (state.isLastPage() && !noRecords)
            state.setRecordsFormatted(page->getLastRecordNumber() + 1);
    }
    // A page that a cancel stopped is not kept: handed to the store, it would come back the next time that it is
    // asked for as if whole, short of every record that it did not reach.
    if (m_pass.stop)
        return Status::ok;
    // A page wider than the paper is printed on sheets side by side: its sections widen over all of them, and the
    // objects that repeat on every sheet are copied onto each.
    if (!counting)
        page->stretchForHorizontalPages();
    page->tellHorizontalPages(false);
    if (const Status status = finishPage(*page, counting); failed(status))
        return wrap(PageError::formattingPage, status);

    tellObservers([&](DocumentObserver& observer) { observer.onAfterFormatPage(state.getPageNumber()); });
    // The end was reached by formatting, without a count before, so pages stored so far were made
    // without the totals. They are all discarded, the totals are filled in and this page is
    // formatted again; the second run passes this step once the totals are known.
    if (state.isLastPage() && !m_context.arePageTotalsKnown() && m_needsTotalPageCount) {
        m_context.discardPagesFrom(1);
        m_context.fillPageTotals();
        return formatPage(state, counting);
    }
    return Status::ok;
}

void PFPageGenerator::tellObservers(const std::function<void(DocumentObserver&)>& tell) const
{
    // Without a report document there is nobody to tell. `cancel` then stays false, and a report
    // without records is formatted as usual.
    if (const RDReportDocument* document = m_context.getReportDocument())
        document->askObservers([&](DocumentObserver& observer) {
            tell(observer);
            return false;
        });
}

Status PFPageGenerator::startRunningTotals(PFPageStartState& state)
{
    const RDReportDefinition* report = definition();
    RDFieldManager* fields = report ? report->getFieldManager() : nullptr;
    if (!fields)
        return Status::ok;
    // Running totals travel from page to page in the same holder as the formula variables.
    const PFVariableSnapshotHolder* kept = state.getVariableHolder();
    if (state.getPageNumber() > 1 && kept && kept->getRunningTotals()) {
        // A copy, so that formatting this page again starts from the same totals.
        m_pass.window->setSharedContext(makeRef<DSRunningTotalContext>(*kept->getRunningTotals()).get());
        return Status::ok;
    }
    // Only page 1 starts the totals afresh. A later page without saved totals leaves the window as
    // it is, since starting again there would lose what earlier pages added up.
    if (state.getPageNumber() > 1)
        return Status::ok;
    return startUsedRunningTotals(*fields, *m_pass.window);
}

} // namespace zentyr
