#include "pages/generator/PFPageGenerator.h"

#include "document/DocumentObserver.h"
#include "document/RDReportDocument.h"
#include "model/objects/ObjectKinds.h"
#include "records/state/DSReportState.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryInfoList.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/groups/RDGroupAreaPair.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPageStartState.h"
#include "records/buffers/DSRecordBuffer.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSDataSourceOwner.h"
#include "records/source/DSStatusSink.h"
#include "records/window/DSRecordWindow.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>
#include <optional>

namespace zentyr {

namespace {

Status wrap(Status code, Status status)
{
    return reportError(code, status);
}

bool usesSpecialField(const RDReportDefinition* definition, SpecialVarType type)
{
    RDFieldManager* fields = definition ? definition->getFieldManager() : nullptr;
    RDSpecialVarFieldDefinition* field = nullptr;
    return fields && succeeded(fields->getSpecialVarField(type, field)) && field && field->isUsed();
}

/// The group pair of a level: 0 the report, 1 the outermost group.
const RDAreaPair* pairAtLevel(const RDReportDefinition& definition, int level)
{
    if (level <= 0)
        return definition.getReportAreaPair();
    if (level > definition.getGroupCount())
        return nullptr;
    return definition.getGroupAreaPair(static_cast<std::size_t>(level - 1));
}

int levelOfPair(const RDAreaPair& pair)
{
    return pair.getKind() == AreaPairKind::report ? 0 : pair.getGroupLevel();
}

/// The area's condition of "new page before", where it decides for the first section (RDArea::decidesBreakBefore).
RefPtr<const RDSectionOptionsInstance> decideBreakBefore(const RDSection& section, const RDArea& area,
                                                         RefPtr<const RDSectionOptionsInstance> options)
{
    if (!options->newPageBefore || !area.decidesBreakBefore(section))
        return options;
    const RefPtr<RDSectionOptionsInstance> decided = makeRef<RDSectionOptionsInstance>(*options);
    decided->newPageBefore = false;
    return decided;
}

/// A report footer section with no objects: whatever height it has, it shows nothing of the report.
bool isEmptyReportFooter(const RDSection& section)
{
    return section.getAreaPairKind() == AreaPairKind::report && !section.isHeader() && section.getObjectCount() == 0;
}

} // namespace

PFPageGenerator::PFPageGenerator(DSDataSourceBase& dataSource, const CSObject* owner,
                                 RDReportFormulaInterface* formulas, PFFormattingContext& context,
                                 const PageMargins* margins, void* outputContext)
    : m_dataSource(dataSource),
      m_owner(owner),
      m_context(context),
      m_formulas(formulas),
      m_formatter(std::make_unique<PFSectionFormatter>(&dataSource, owner, formulas, &context, outputContext)),
      m_outputContext(outputContext),
      m_margins(margins)
{
    if (const RDReportDefinition* report = definition()) {
        auto holdsFields = [](const RDArea* area) {
            if (!area)
                return false;
            for (const auto& section : area->sections())
                for (const auto& object : section->objects())
                    if (object->kind().is(ObjectKind::field) || object->isSubreport())
                        return true;
            return false;
        };
        if (const RDAreaPair* page = report->getPageAreaPair()) {
            m_pageHeaderHasFields = holdsFields(page->getHeaderArea());
            m_pageFooterHasFields = holdsFields(page->getFooterArea());
        }
        m_needsTotalPageCount = usesSpecialField(report, SpecialVarType::totalPageCount) ||
                                usesSpecialField(report, SpecialVarType::pageNofM);
    }
}

PFPageGenerator::~PFPageGenerator() = default;

Status PFPageGenerator::create(DSDataSourceBase& dataSource, const CSObject* owner, RDReportFormulaInterface* formulas,
                               PFFormattingContext& context, const PageMargins& margins, void* outputContext,
                               std::unique_ptr<PFPageGenerator>& generator)
{
    generator.reset();
    std::unique_ptr<PFPageGenerator> made(
        new PFPageGenerator(dataSource, owner, formulas, context, &margins, outputContext));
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
    m_formatter->setFormatOption(on);
}

const RDReportDefinition* PFPageGenerator::definition() const
{
    const DSRecordLayout* layout = m_dataSource.getRecordLayout();
    return layout ? &layout->getReportDefinition() : nullptr;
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

void PFPageGenerator::setPageSize(TwipsSize pageSize)
{
    m_pageWidth = pageSize.width;
    m_pageHeight = pageSize.height;
    const PageMargins margins = m_margins ? *m_margins : PageMargins{0, 0, 0, 0};
    auto margin = [](Twips value) { return value == unsetTwips ? 0 : value; };
    // The margins come from the report file, so the differences are taken in 64 bits.
    m_printableWidth =
        saturatedLength(std::int64_t{m_pageWidth} - margin(margins.left) - std::int64_t{margin(margins.right)});
    m_printableHeight =
        saturatedLength(std::int64_t{m_pageHeight} - margin(margins.top) - std::int64_t{margin(margins.bottom)});
    // The page footer's room is kept free of the body.
    m_footerReserve = 0;
    if (const RDReportDefinition* report = leavesOutPageAreas() ? nullptr : definition())
        if (const RDAreaPair* page = report->getPageAreaPair())
            if (const RDArea* footer = page->getFooterArea())
                for (const auto& section : footer->sections())
                    if (!section->getSectionOptions().isAlwaysSuppressed())
                        m_footerReserve += section->getHeight();
    m_printableHeight -= m_footerReserve;
}

bool PFPageGenerator::leavesOutPageAreas() const
{
    const RDReportDefinition* report = definition();
    return m_dataSource.getKind() == DSDataSourceKind::drillDown && !(report && report->getShowAllHeadersOnDrillDown());
}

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
    page =
        makeRef<PFFormattedPage>(pageNumber, TwipsSize{m_printableWidth, m_printableHeight}, &m_context, pageLayout());
    page->setPaper({m_pageWidth, m_pageHeight}, m_margins ? *m_margins : PageMargins{0, 0, 0, 0});
    return Status::ok;
}

Status PFPageGenerator::setPageNumberValues(PFPageStartState& state)
{
    return setPageNumbersOf(*m_window, state);
}

Status PFPageGenerator::setPageNofMOf(DSRecordWindow& window, const PFPageStartState& state, bool totalsKnown)
{
    const std::uint32_t total = totalsKnown && state.getGroupPageCount() > 0
                                    ? static_cast<std::uint32_t>(state.getGroupPageCount())
                                    : DSRecordWindow::unknownPageTotal;
    return window.setPageNofM(static_cast<std::uint32_t>(state.getPrintedPageNumber()), total);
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
    if (layout.kind != ReportKind::columnar && continuesDetail && !notDetail && page.canStartNewColumn()) {
        if (layout.kind == ReportKind::multiColumn) {
            m_columnStart = RefPtr<PFPageStartState>(&state);
            page.advanceRow();
            m_sectionIntoColumn = state.getContinuedSection();
        }
        page.setFull(false);
        return Status::ok;
    }
    if (m_resetPendingAfterPage) {
        state.setPrintedPageNumber(1);
        if (previous)
            previous->setResetsPageNumberAfter(true);
    }
    m_context.addPageStartState(state);
    // A page listed before keeps its own state, which took this one's variables: what is learnt of the next page
    // later on this page goes there.
    PFPageStartState* listed = m_context.findPageStartState(state.getPageNumber());
    m_nextState =
        RefPtr<PFPageStartState>(listed && listed->getPageNumber() == state.getPageNumber() ? listed : &state);
    return Status::ok;
}

Status PFPageGenerator::finishPage(PFFormattedPage& page, bool counting)
{
    // A page that is full with nothing of the body on it, though no break was asked for, would be followed by the same
    // page again: nothing fitted on an empty page.
    if (!page.holdsBodySections() && !page.isBroken() && page.isFull()) {
        if (m_dataSource.isCancelled())
            return Status::ok;
        return reportError(PageError::pageTooSmall);
    }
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
    RefPtr<PFPageStartState> state(findPageStartState(pageNumber));
    if (!state)
        return wrap(PageError::gettingPage, Status::memoryFull);
    if (state->isLastPage()) {
        pageNumber = state->getPageNumber();
        if (m_context.getUsablePage(pageNumber, m_skipTotalPageCount, m_formatter->getFormatOption(), m_pageMode))
            return Status::ok;
    }
    while (state->getPageNumber() < pageNumber && !state->isLastPage()) {
        RefPtr<PFPageStartState> next;
        if (m_sink)
            m_sink->showGeneratingPage(state->getPageNumber());
        if (const Status status = formatNextPage(*state, next); failed(status)) {
            if (m_sink)
                m_sink->notifyEnd();
            return wrap(PageError::gettingPage, status);
        }
        m_stop = m_formatter->isCancelled() || m_dataSource.pollForCancel(false);
        if (m_stop || m_dataSource.isStopReading()) {
            m_context.discardPageStartStatesFrom(state->getPageNumber() + 1);
            break;
        }
        if (!next)
            break;
        if (next.get() == state.get()) {
            state->setLastPage(true);
            break;
        }
        state = next;
    }
    pageNumber = state->getPageNumber();
    if (m_sink)
        m_sink->showFormattingPage(pageNumber);
    if (pageNumber == 1 && !countChanged && m_context.haveFirstPagesChanged())
        m_context.setFirstPagesChanged(false);
    if (state->isLastPage() &&
        m_context.getUsablePage(pageNumber, m_skipTotalPageCount, m_formatter->getFormatOption(), m_pageMode))
        return Status::ok;
    const Status status = formatPage(*state, false);
    if (m_sink)
        m_sink->notifyEnd();
    if (failed(status))
        return wrap(PageError::gettingPage, status);
    PFFormattedPage* page = m_context.getPage(pageNumber);
    if (!page && !m_stop)
        state->setLastPage(true);
    if (page && m_needsTotalPageCount && !m_context.isLastPageKnown())
        page->setProvisional(true);
    return Status::ok;
}

Status PFPageGenerator::formatPageAfter(PFPageStartState& state, TwipsSize pageSize)
{
    m_dataSource.setStopReading(false);
    setPageSize(pageSize);
    if (const Status status = formatPage(state, true); failed(status))
        return wrap(PageError::pageAfter, status);
    return Status::ok;
}

Status PFPageGenerator::formatNextPage(PFPageStartState& state, RefPtr<PFPageStartState>& next)
{
    next = nullptr;
    RefPtr<PFPageStartState> holding(&state);
    if (state.getPageNumber() == 1 && m_context.haveFirstPagesChanged())
        m_context.setFirstPagesChanged(false);
    RETURN_IF_ERROR(formatPage(state, true));
    PFPageStartState* found = m_context.findPageStartState(state.getPageNumber() + 1);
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
    if (m_dataSource.isHalted())
        return Status::ok;
    bool cancelled = false;
    if (!m_context.isLastPageKnown())
        if (const Status status = countPages(cancelled, stopPage, maximumPages, stopRequest); failed(status))
            return wrap(PageError::totalPageCount, status);
    m_window = nullptr;
    if (!m_context.arePageTotalsKnown()) {
        m_context.fillPageTotals();
        complete = m_context.arePageTotalsKnown();
    } else {
        complete = true;
    }
    return cancelled ? Status::userCancelled : Status::ok;
}

Status PFPageGenerator::countPages(bool& cancelled, std::uint32_t stopPage, std::uint32_t maximumPages,
                                   const bool* stopRequest)
{
    RefPtr<PFPageStartState> state(m_context.getLastPageStartState());
    for (std::uint32_t formatted = 0; state && !state->isLastPage(); ++formatted) {
        if ((stopPage && state->getPageNumber() >= stopPage) || (maximumPages && formatted >= maximumPages) ||
            (formatted > 0 && stopRequest && *stopRequest))
            break;
        if (m_stop || m_dataSource.pollForCancel(false)) {
            cancelled = true;
            break;
        }
        if (m_dataSource.isStopReading())
            break;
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
    m_counting = counting;
    m_lastRecordReached = false;
    m_resetPendingAfterPage = false;
    m_pageHeaderDone = false;
    m_nextState = nullptr;
    m_heldState = nullptr;
    m_keptGroup = nullptr;
    m_keptGroupVariables = nullptr;
    m_continued = state.getContinuedSection();
    m_horizontalOffset = state.getHorizontalOffset();

    m_window = makeRef<DSRecordWindow>(&m_dataSource);
    if (const Status status =
            m_window->moveToRecord(state.getRecordPosition(), m_sink.get(), false, 0, state.getPageNumber() > 1);
        failed(status))
        return wrap(PageError::positioningWindow, status);
    const bool noRecords = m_window->isEndOfData();
    if (noRecords && state.getPageNumber() == 1) {
        bool cancel = false;
        tellObservers([&](DocumentObserver& observer) { observer.onNoData(cancel); });
        if (cancel) {
            state.setLastPage(true);
            m_lastRecordReached = true;
            return Status::ok;
        }
    }
    tellObservers([&](DocumentObserver& observer) { observer.onBeforeFormatPage(state.getPageNumber()); });
    if (const Status status = startRunningTotals(state); failed(status))
        return wrap(PageError::positioningWindow, status);
    // Formulas see the variables as they were where the page starts, whichever page was formatted last.
    if (FLFormulaVariableValues* variables = m_window->getVariableManager()) {
        if (const FLFormulaVariableValues* kept = state.getVariableManager())
            variables->restoreFrom(kept);
        else if (state.getPageNumber() == 1)
            state.setVariableHolder(snapshotVariables().get());
    }

    RefPtr<PFFormattedPage> page;
    if (const Status status = createFormattedPage(state.getPageNumber(), page); failed(status) || !page)
        return wrap(PageError::formattingPage, failed(status) ? status : Status::memoryFull);
    page->setPageMode(m_pageMode);
    if (const Status status = m_window->setPageNumber(static_cast<std::uint32_t>(state.getPrintedPageNumber()));
        failed(status))
        return wrap(PageError::formattingPage, status);
    if (const Status status = setPageNumberValues(state); failed(status))
        return wrap(PageError::formattingPage, status);

    if (state.getPageNumber() > 1 && m_continued && m_continued->getAreaPairKind() != AreaPairKind::report)
        if (const Status status = repeatGroupHeaders(state, *page); failed(status))
            return wrap(PageError::formattingPage, status);
    if (const Status status = runPageBody(state, *page); failed(status))
        return wrap(PageError::formattingPage, status);

    if (!m_stop) {
        if (noRecords || (m_window->isEndOfData() && !page->isFull()) || m_lastRecordReached) {
            if (!m_nextState) {
                page->setLastPage(true);
                state.setLastPage(true);
                m_lastRecordReached = true;
            }
        }
        // Placeholders after the last record stand for nothing that a later page could look for.
        if (m_lastRecordReached)
            while (page->getSectionCount() > 0 && page->sections().back()->isExtra())
                page->removeLastSection();
        if (!page->isFull() || page->holdsShownSections()) {
            if (!m_pageHeaderDone)
                if (const Status status = formatPageHeader(state, *page); failed(status))
                    return wrap(PageError::formattingPage, status);
            if (const Status status = formatPageFooter(state, *page); failed(status))
                return wrap(PageError::formattingPage, status);
        }
        if (m_nextState && !state.isLastPage())
            m_nextState->setRecordsFormatted(page->getLastRecordNumber() + 1);
    }
    // A page that a cancel stopped is not kept: handed to the store, it would come back the next time that it is
    // asked for as if whole, short of every record that it did not reach.
    if (m_stop)
        return Status::ok;
    // A page wider than the paper is printed on sheets side by side: its sections widen over all of them, and the
    // objects that repeat on every sheet are copied onto each.
    if (!counting)
        page->stretchForHorizontalPages();
    page->tellHorizontalPages(false);
    if (const Status status = finishPage(*page, counting); failed(status))
        return wrap(PageError::formattingPage, status);

    tellObservers([&](DocumentObserver& observer) { observer.onAfterFormatPage(state.getPageNumber()); });
    if (state.isLastPage() && !m_context.arePageTotalsKnown() && m_needsTotalPageCount) {
        m_context.discardPagesFrom(1);
        m_context.fillPageTotals();
        return formatPage(state, counting);
    }
    return Status::ok;
}

Status PFPageGenerator::evaluatePrintTimeFormulas(const RDSection& section, DSRecordWindow& window, bool& ran) const
{
    const DSReportState* state = m_dataSource.getReportState();
    if (!state)
        return Status::ok;
    ran = ran || !state->getPrintTimeOrder(section).empty();
    return state->evaluatePrintTimeOrder(section, window);
}

void PFPageGenerator::tellObservers(const std::function<void(DocumentObserver&)>& tell) const
{
    if (const RDReportDocument* document = m_context.getReportDocument())
        document->askObservers([&](DocumentObserver& observer) {
            tell(observer);
            return false;
        });
}

void PFPageGenerator::raiseFormatEvent(RDSection& section, DSRecordWindow& window)
{
    RDReportDocument* document = m_context.getReportDocument();
    if (!document || document->areEventsSuppressed())
        return;
    // One reference is all the question holds, so that asking for each section takes no allocation.
    struct Question
    {
        RDSection& section;
        DSRecordWindow& window;
        bool handled = false;
    } question{section, window};
    document->askObservers([&question](DocumentObserver& observer) {
        question.handled = observer.onFormatSection(question.section, question.window) || question.handled;
        return false;
    });
    if (question.handled)
        m_context.getLayoutCache().clear();
}

// Page composition

Status PFPageGenerator::runPageBody(PFPageStartState& state, PFFormattedPage& page)
{
    if (m_window->isEndOfData()) {
        // A report without records still shows its report header and footer and its page areas.
        const RDReportDefinition* report = definition();
        if (!report)
            return Status::ok;
        if (!m_continued || m_continued->getAreaPairKind() == AreaPairKind::report) {
            const RDAreaPair* pair = report->getReportAreaPair();
            if (m_continued == nullptr || m_continued->isHeader())
                if (const Status status = formatArea(state, m_continued, *pair->getHeaderArea(), page, false, 0);
                    failed(status))
                    return wrap(PageError::groupHeaders, status);
            if (!page.isFull() && !m_stop)
                if (const Status status = formatArea(state, m_continued, *pair->getFooterArea(), page, false, 0);
                    failed(status))
                    return wrap(PageError::groupFooters, status);
        }
        if (!page.isFull())
            m_lastRecordReached = true;
        return Status::ok;
    }
    while (!page.isFull() && !m_stop) {
        RETURN_IF_ERROR(formatGroupHeaders(state, page));
        RETURN_IF_ERROR(formatDetails(state, page));
        const bool mustMove = page.isFull() && m_keptGroup && !page.isClosed() && keptGroupMustMove(page);
        const RDAreaPair* closed = nullptr;
        bool footerComplete = false;
        RETURN_IF_ERROR(formatGroupFooters(state, page, closed, footerComplete));
        // A kept group that did not end on this page moves whole to the next, unless it began in the upper half of
        // page 1.
        if (mustMove && (!closed || closed != m_keptGroup || !footerComplete))
            RETURN_IF_ERROR(moveKeptGroup(state, page));
        else if (!page.isFull() && m_keptGroup && closed && levelOfPair(*closed) <= levelOfPair(*m_keptGroup))
            m_keptGroup = nullptr;
        if (page.isFull() || m_stop || m_lastRecordReached)
            break;
        if (m_window->isEndOfData() || m_window->isLastRecord()) {
            m_lastRecordReached = true;
            break;
        }
        if (const Status status = m_window->moveNext(m_sink.get(), false, 0); failed(status))
            return status;
        if (m_window->isEndOfData()) {
            m_lastRecordReached = true;
            break;
        }
    }
    return Status::ok;
}

std::size_t PFPageGenerator::keptGroupStart(const PFFormattedPage& page) const
{
    // Placeholders of hidden areas, which a page that is only counted does not have, do not count: the group starts
    // where it starts on a counted page too.
    std::size_t index = m_keptGroupSectionIndex;
    while (index < page.getSectionCount() && page.sections()[index]->isExtra())
        ++index;
    return index;
}

bool PFPageGenerator::keptGroupMustMove(const PFFormattedPage& page) const
{
    const std::size_t index = keptGroupStart(page);
    if (page.getPageNumber() != 1 || index >= page.getSectionCount())
        return true;
    const PFFormattedSection& start = *page.sections()[index];
    return start.getY() > page.getPrintableSize().height / 2;
}

Status PFPageGenerator::moveKeptGroup(PFPageStartState& state, PFFormattedPage& page)
{
    const std::size_t index = keptGroupStart(page);
    if (m_stop || index >= page.getSectionCount())
        return Status::ok;
    RefPtr<PFPageStartState> old;
    if (m_nextState) {
        old = m_nextState;
        m_context.removePageStartState(*old);
    }
    PFFormattedSection& start = *page.sections()[index];
    DSRecordPosition position = start.getRecordPosition();
    const RDSection* section = start.getReportSection();
    // The page starts with the group's first record, and with the running totals and variables as they stood there.
    RefPtr<PFPageStartState> moved(
        PFPageStartState::nextPage(state, section, 0, nullptr, m_keptGroupVariables.get(), m_horizontalOffset));
    moved->setRecordPosition(position);
    if (old) {
        moved->setLastPage(old->isLastPage());
        moved->setResetsPageNumberAfter(old->resetsPageNumberAfter());
        moved->setGroupPageCount(old->getGroupPageCount());
    }
    RefPtr<PFPageStartState> dropped;
    page.rollBackTo(m_keptGroupSectionIndex, dropped, nullptr);
    page.setFull(true);
    m_keptGroup = nullptr;
    return recordPageStart(*moved, &state, page, true);
}

Status PFPageGenerator::formatGroupHeaders(PFPageStartState& state, PFFormattedPage& page)
{
    if (m_stop || page.isFull())
        return Status::ok;
    const RDReportDefinition* report = definition();
    if (!report)
        return Status::ok;
    int first = 0;
    if (m_continued) {
        const AreaPairKind kind = m_continued->getAreaPairKind();
        if (!m_continued->isHeader() || (kind != AreaPairKind::group && kind != AreaPairKind::report))
            return Status::ok;
        first = kind == AreaPairKind::report ? 0 : m_continued->getAreaPair()->getGroupLevel();
    } else {
        const DSRecordBuffer* current = m_window->current();
        if (m_window->isFirstRecord())
            first = 0;
        else if (current && current->doGroupsBegin())
            first = current->getGroupBeginLevel();
        else
            return Status::ok;
    }
    for (int level = first; level <= report->getGroupCount(); ++level) {
        const RDAreaPair* pair = pairAtLevel(*report, level);
        if (!pair)
            continue;
        if (const auto* group = dynamic_cast<const RDGroupAreaPair*>(pair)) {
            // A group that starts the body of its page has nowhere better to go.
            if (!m_keptGroup && group->getKeepGroupTogether() && page.holdsBodySections()) {
                m_keptGroup = pair;
                m_keptGroupSectionIndex = page.getSectionCount();
                m_keptGroupVariables = snapshotVariables();
            }
            if (!m_continued && group->getGroupIndent() > 0)
                m_horizontalOffset += group->getGroupIndent() * hierarchyLevelAt(level);
        }
        if (const Status status = formatArea(state, m_continued, *pair->getHeaderArea(), page, false, 0);
            failed(status))
            return wrap(PageError::groupHeaders, status);
        if (page.isFull()) {
            if (m_keptGroup == pair && !(m_continued && m_continued->getAreaPair() == pair))
                m_keptGroup = nullptr;
            return Status::ok;
        }
    }
    return Status::ok;
}

Twips PFPageGenerator::hierarchyLevelAt(int level) const
{
    GroupAccessorPtr node;
    if (level <= 0 ||
        failed(
            m_dataSource.getGroupNodeAt(static_cast<std::uint16_t>(level), m_window->getCurrentRecordNumber(), node)) ||
        !node)
        return 0;
    return static_cast<Twips>(node->getHierarchyLevel());
}

Status PFPageGenerator::formatDetails(PFPageStartState& state, PFFormattedPage& page)
{
    if (page.isFull() || m_stop)
        return Status::ok;
    if (m_continued && m_continued->getAreaPairKind() != AreaPairKind::detail)
        return Status::ok;
    const RDReportDefinition* report = definition();
    const RDDetailArea* details = report ? report->getDetailArea() : nullptr;
    if (!details)
        return Status::ok;
    const std::uint16_t copies = std::max<std::uint16_t>(1, details->getCopiesToPrint());
    for (std::uint16_t copy = m_continued ? state.getDetailCopy() : 1; copy <= copies && !page.isFull(); ++copy) {
        if (const Status status = formatArea(state, m_continued, *details->getHeaderArea(), page, false, 0);
            failed(status))
            return wrap(PageError::details, status);
        if (page.isFull() && copies > 1 && m_nextState)
            m_nextState->setDetailCopy(copy);
    }
    return Status::ok;
}

Status PFPageGenerator::formatGroupFooters(PFPageStartState& state, PFFormattedPage& page, const RDAreaPair*& closed,
                                           bool& footerComplete)
{
    closed = nullptr;
    footerComplete = false;
    if (m_stop || page.isFull())
        return Status::ok;
    const RDReportDefinition* report = definition();
    if (!report)
        return Status::ok;
    int innermost = report->getGroupCount();
    if (m_continued) {
        const AreaPairKind kind = m_continued->getAreaPairKind();
        if (m_continued->isHeader() || (kind != AreaPairKind::group && kind != AreaPairKind::report))
            return Status::ok;
        innermost = kind == AreaPairKind::report ? 0 : m_continued->getAreaPair()->getGroupLevel();
    } else if (!m_window->isGroupEnd()) {
        return Status::ok;
    }
    const int lowest = m_window->isGroupEnd() ? m_window->getGroupEndLevel() : innermost;
    for (int level = innermost; level >= lowest; --level) {
        const RDAreaPair* pair = pairAtLevel(*report, level);
        if (!pair)
            continue;
        if (const Status status = formatArea(state, m_continued, *pair->getFooterArea(), page, false, 0);
            failed(status))
            return wrap(PageError::groupFooters, status);
        if (const auto* group = dynamic_cast<const RDGroupAreaPair*>(pair)) {
            closed = pair;
            footerComplete = m_areaComplete;
            if (group->getGroupIndent() > 0)
                m_horizontalOffset =
                    std::max<Twips>(0, m_horizontalOffset - group->getGroupIndent() * hierarchyLevelAt(level));
        }
        if (page.isFull())
            return Status::ok;
        if (level == 0 && !m_stop) {
            page.setLastPage(true);
            state.setLastPage(true);
            m_lastRecordReached = true;
            return Status::ok;
        }
    }
    return Status::ok;
}

Status PFPageGenerator::repeatGroupHeaders(PFPageStartState& state, PFFormattedPage& page)
{
    const RDReportDefinition* report = definition();
    if (!report || !m_continued)
        return Status::ok;
    const bool inGroupHeader = m_continued->getAreaPairKind() == AreaPairKind::group && m_continued->isHeader();
    const int ownLevel = m_continued->getAreaPairKind() == AreaPairKind::group
                             ? m_continued->getAreaPair()->getGroupLevel()
                             : report->getGroupCount() + 1;
    const int last = inGroupHeader ? ownLevel - 1 : std::min<int>(ownLevel - 1, report->getGroupCount());
    const std::size_t before = page.getSectionCount();
    m_window->setInRepeatedGroupHeader(true);
    const RDSection* continued = m_continued;
    m_continued = nullptr;
    Status status = Status::ok;
    for (int level = 1; level <= last && !page.isFull() && succeeded(status); ++level) {
        const auto* group = dynamic_cast<const RDGroupAreaPair*>(pairAtLevel(*report, level));
        if (group && group->getRepeatGroupHeader())
            status = formatArea(state, nullptr, *group->getHeaderArea(), page, true, 0);
    }
    if (succeeded(status) && inGroupHeader && !page.isFull()) {
        const auto* group = dynamic_cast<const RDGroupAreaPair*>(continued->getAreaPair());
        const int index = continued->getArea()->indexOfSection(continued);
        if (group && group->getRepeatGroupHeader() && index > 0)
            status = formatArea(state, nullptr, *group->getHeaderArea(), page, true, static_cast<std::size_t>(index));
    }
    m_continued = continued;
    m_window->setInRepeatedGroupHeader(false);
    RETURN_IF_ERROR(status);
    if (page.isFull() && !page.isClosed()) {
        while (page.getSectionCount() > before)
            page.removeLastSection();
        page.reset();
        page.setFull(false);
    }
    return Status::ok;
}

Status PFPageGenerator::evaluateOptions(const RDSection& section, DSRecordWindow& window,
                                        RefPtr<const RDSectionOptionsInstance>& options) const
{
    return section.getSectionOptions().evaluateConditions(&window, options);
}

Status PFPageGenerator::evaluateAreaOptions(const RDArea& area, DSRecordWindow& window,
                                            RefPtr<const RDSectionOptionsInstance>& options) const
{
    return area.getOptions().evaluateConditions(&window, options);
}

bool PFPageGenerator::isPrintable(const RDSection& section, const RDSectionOptionsInstance& area,
                                  const RDSectionOptionsInstance& options) const
{
    if (!area.visible || !options.visible)
        return false;
    // An area hidden for drill-down shows only in the view drilled down to its pair.
    const RDAreaPair* pair = section.getAreaPair();
    if ((!area.showArea || !options.showArea) && !(pair && m_context.isDrillDownLevel(*pair)))
        return false;
    // A drilled-down view shows the headers above its level only when the report asks for all of them.
    if (m_dataSource.getKind() == DSDataSourceKind::drillDown && section.getAreaPairKind() != AreaPairKind::page &&
        section.getLevel() < static_cast<int>(m_dataSource.getLevel())) {
        const RDReportDefinition* report = definition();
        return report && report->getShowAllHeadersOnDrillDown();
    }
    return true;
}

/// One run of formatArea over the sections of an area: where it starts and stops, and what it has shown so far.
struct PFPageGenerator::AreaRun
{
    PFPageStartState& state;
    /// The section that the page starts inside, until the run passes it.
    const RDSection* continued;
    const RDArea& area;
    PFFormattedPage& page;
    bool repeat;
    RefPtr<const RDSectionOptionsInstance> areaOptions;
    /// The variables as the area begins: a page that starts inside the area starts with them, or with those in force
    /// before its section when an earlier section of the area has run formulas while printing.
    RefPtr<PFVariableSnapshotHolder> variables;
    /// Those of the area's start, which the next page takes when the area moves there whole.
    RefPtr<PFVariableSnapshotHolder> atStart;
    bool formulasRan = false;
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t sectionsBefore = 0;
    bool printedAny = false;
    PFFormattedSection* firstShown = nullptr;
    PFFormattedSection* lastShown = nullptr;
    bool formattedAtTop = false;
    bool lastSplit = false;
    /// Where the next page starts if it starts at the section being formatted.
    RefPtr<PFPageStartState> candidate;

    /// Whether a page that starts in the area starts a group of its own (recordPageStart).
    bool startsGroup() const { return area.getAreaPairKind() != AreaPairKind::detail; }
    /// The section is the one that the page starts inside, which the run now passes.
    void pass(const RDSection& section, const RDSection*& generatorContinued)
    {
        if (continued == &section) {
            continued = nullptr;
            generatorContinued = nullptr;
        }
    }
};

/// A section of an area run, with its options for this record.
struct PFPageGenerator::AreaSection
{
    RDSection& section;
    std::size_t index = 0;
    RefPtr<const RDSectionOptionsInstance> options;
    bool printable = false;
    /// A pending page break starts a page at this section.
    bool takesBreak = false;
};

Status PFPageGenerator::formatArea(PFPageStartState& state, const RDSection* continued, const RDArea& area,
                                   PFFormattedPage& page, bool repeat, std::size_t stopIndex)
{
    if (m_stop)
        return Status::ok;
    m_areaComplete = false;
    AreaRun run{.state = state, .continued = continued, .area = area, .page = page, .repeat = repeat};
    RETURN_IF_ERROR(beginAreaRun(run, stopIndex));
    std::size_t index = run.start;
    for (; index < run.end && !page.isFull() && !m_stop; ++index) {
        AreaStep step = AreaStep::next;
        RETURN_IF_ERROR(formatAreaSection(run, index, step));
        if (step == AreaStep::pageStarted)
            return Status::ok;
        if (step == AreaStep::stop)
            break;
    }
    if (page.isFull() && !repeat) {
        bool movedWhole = false;
        RETURN_IF_ERROR(endFullPage(run, movedWhole));
        if (movedWhole)
            return Status::ok;
    }
    endAreaRun(run, index >= run.end);
    return Status::ok;
}

Status PFPageGenerator::beginAreaRun(AreaRun& run, std::size_t stopIndex)
{
    run.variables = snapshotVariables();
    run.atStart = run.variables;
    RETURN_IF_ERROR(evaluateAreaOptions(run.area, *m_window, run.areaOptions));
    const auto& sections = run.area.sections();
    if (run.continued && run.continued->getArea() == &run.area) {
        const int index = run.area.indexOfSection(run.continued);
        run.start = index < 0 ? 0 : static_cast<std::size_t>(index);
    }
    run.end = run.repeat && stopIndex ? std::min(stopIndex, sections.size()) : sections.size();
    run.sectionsBefore = run.page.getSectionCount();
    return Status::ok;
}

Status PFPageGenerator::formatAreaSection(AreaRun& run, std::size_t index, AreaStep& step)
{
    AreaSection current{.section = *run.area.sections()[index], .index = index};
    bool breakBefore = false;
    RETURN_IF_ERROR(evaluateAreaSection(run, current, breakBefore));
    if (breakBefore && run.page.holdsShownSections() && !(run.continued == &current.section))
        run.page.setPendingBreak(true);
    // A break after the last record does not start a page for a report footer that has nothing to show.
    current.takesBreak = !(isEmptyReportFooter(current.section) && !breakBefore);
    RETURN_IF_ERROR(takePendingBreak(run, current, step));
    if (step == AreaStep::next)
        RETURN_IF_ERROR(makeRoomForSection(run, current, step));
    if (step != AreaStep::next || !current.printable)
        return Status::ok;
    RefPtr<PFFormattedSection> instance;
    RETURN_IF_ERROR(formatSectionOfArea(run, current, instance, step));
    if (step != AreaStep::next || !instance)
        return Status::ok;
    return placeSectionOfArea(run, current, *instance, step);
}

Status PFPageGenerator::evaluateAreaSection(AreaRun& run, AreaSection& current, bool& breakBefore)
{
    RDSection& section = current.section;
    raiseFormatEvent(section, *m_window);
    if (const Status status = evaluateOptions(section, *m_window, current.options); failed(status))
        return wrap(PageError::areaSection, status);
    if (current.index == 0)
        current.options = decideBreakBefore(section, run.area, std::move(current.options));
    current.printable = isPrintable(section, *run.areaOptions, *current.options);
    breakBefore = current.options->newPageBefore ||
                  (current.index == run.start && run.areaOptions->newPageBefore && !run.continued);
    if (run.formulasRan) {
        run.variables = snapshotVariables();
        run.formulasRan = false;
    }
    run.candidate = RefPtr<PFPageStartState>(
        PFPageStartState::nextPage(run.state, &section, 0, m_window.get(), run.variables.get(), m_horizontalOffset));
    return Status::ok;
}

Status PFPageGenerator::takePendingBreak(AreaRun& run, const AreaSection& current, AreaStep& step)
{
    if (!run.page.hasPendingBreak() || !current.takesBreak)
        return Status::ok;
    if (!m_heldState)
        m_heldState = run.candidate;
    if (!current.printable || !run.page.holdsShownSections())
        return Status::ok;
    run.page.setFull(true);
    run.page.setBroken(true);
    run.page.setPendingBreak(false);
    RefPtr<PFPageStartState> held = m_heldState;
    m_heldState = nullptr;
    step = AreaStep::pageStarted;
    return recordPageStart(*held, &run.state, run.page, run.startsGroup());
}

Status PFPageGenerator::makeRoomForSection(AreaRun& run, const AreaSection& current, AreaStep& step)
{
    const RDSection& section = current.section;
    if (!m_pageHeaderDone && current.printable &&
        !(section.getAreaPairKind() == AreaPairKind::report && section.isHeader()))
        RETURN_IF_ERROR(formatPageHeader(run.state, run.page));
    if (run.page.isFull()) {
        step = AreaStep::stop;
        return Status::ok;
    }
    if (m_dataSource.pollForCancel(false)) {
        m_stop = true;
        step = AreaStep::stop;
        return Status::ok;
    }
    // A page that starts at a hidden section goes on after it: left waiting, it would hold back every section that
    // follows, and the records would pass with nothing printed.
    if (!current.printable)
        run.pass(section, m_continued);
    return Status::ok;
}

Status PFPageGenerator::formatSectionOfArea(AreaRun& run, const AreaSection& current,
                                            RefPtr<PFFormattedSection>& instance, AreaStep& step)
{
    RDSection& section = current.section;
    PFFormattedPage& page = run.page;
    m_heldState = nullptr;
    if (current.takesBreak)
        page.setPendingBreak(false);
    const bool atTop = isAtTopOfColumn(page, run.area) || fitsNoPage(section);
    if (current.index == run.start && atTop)
        run.formattedAtTop = true;
    const TwipsSize room = page.availableSpace(section, current.options->underlaySection);
    // A section of no height, or one that may turn out blank and be suppressed, may need no room: the formatter tells.
    const bool mayNeedNoRoom = section.getHeight() == 0 || current.options->suppressIfBlank;
    if (room.height <= 0 && !mayNeedNoRoom) {
        page.setFull(true);
        step = AreaStep::stop;
        return Status::ok;
    }
    PFSectionRequest request{.section = &section,
                             .window = m_window.get(),
                             .resumeState = run.continued == &section ? &run.state : nullptr,
                             .nextState = run.candidate.get(),
                             .room = {0, room.height},
                             .options = current.options.get(),
                             .counting = m_counting,
                             .atTop = atTop,
                             .horizontalOffset = m_horizontalOffset};
    if (const Status status = evaluatePrintTimeFormulas(section, *m_window, run.formulasRan); failed(status))
        return wrap(PageError::areaSection, status);
    if (const Status status = m_formatter->formatSection(request, instance); failed(status))
        return wrap(PageError::areaSection, status);
    run.pass(section, m_continued);
    if (!instance) {
        page.setFull(true);
        step = AreaStep::stop;
        return Status::ok;
    }
    if (m_formatter->hasForcedPageBreak()) {
        m_formatter->clearForcedPageBreak();
        page.close();
        page.setBroken(true);
    }
    if (instance->isSuppressed() || instance->getHeight() <= 0) {
        instance->setHidden(true);
        if (!instance->isSplit())
            instance = nullptr;
    }
    return Status::ok;
}

Status PFPageGenerator::placeSectionOfArea(AreaRun& run, const AreaSection& current, PFFormattedSection& instance,
                                           AreaStep& step)
{
    PFFormattedPage& page = run.page;
    const RDSectionOptionsInstance& options = *current.options;
    instance.setRepeated(run.repeat);
    bool pageBreak = false;
    page.addSection(instance, pageBreak, nullptr);
    if (pageBreak) {
        page.setFull(true);
        page.setBroken(true);
        step = AreaStep::pageStarted;
        return recordPageStart(*run.candidate, &run.state, page, run.startsGroup());
    }
    run.printedAny = true;
    if (!run.firstShown)
        run.firstShown = &instance;
    run.lastShown = &instance;
    run.lastSplit = instance.isSplit();
    if (instance.isSplit())
        page.setFull(true);
    if ((options.resetPageNumberAfter || run.areaOptions->resetPageNumberAfter) && !instance.isSplit())
        m_resetPendingAfterPage = true;
    if (options.printAtBottomOfPage && !instance.isSplit() && !instance.isContinuedFromPreviousPage() && !run.repeat) {
        page.stackFromBottom(instance);
        // What stands on the bottom of the page ends it: its group is no longer kept together here.
        if (m_keptGroup == current.section.getAreaPair())
            m_keptGroup = nullptr;
    }
    if (options.newPageAfter && !page.isFull())
        page.setPendingBreak(true);
    return Status::ok;
}

Status PFPageGenerator::endFullPage(AreaRun& run, bool& movedWhole)
{
    PFFormattedPage& page = run.page;
    const bool keepArea = run.areaOptions->keepTogether && !run.repeat;
    const bool detailOfLabels =
        page.getLayout().kind == ReportKind::mailingLabel && run.area.getAreaPairKind() == AreaPairKind::detail;
    // An area kept together that did not start at the top of the page goes whole to the next one.
    if (keepArea && !run.formattedAtTop && !detailOfLabels && page.getSectionCount() > run.sectionsBefore) {
        RefPtr<PFPageStartState> dropped;
        page.rollBackTo(run.sectionsBefore, dropped, nullptr);
        page.setFull(true);
        // The area starts the next page again with the running totals and variables that it began with.
        const auto& sections = run.area.sections();
        RefPtr<PFPageStartState> restart(
            PFPageStartState::nextPage(run.state, sections.empty() ? nullptr : sections[0].get(), 0, m_window.get(),
                                       run.atStart.get(), m_horizontalOffset));
        movedWhole = true;
        return recordPageStart(*restart, &run.state, page, run.startsGroup());
    }
    if (run.candidate && !m_nextState && !page.hasPendingBreak())
        RETURN_IF_ERROR(recordPageStart(*run.candidate, &run.state, page, run.startsGroup()));
    return Status::ok;
}

void PFPageGenerator::endAreaRun(AreaRun& run, bool reachedEnd)
{
    PFFormattedPage& page = run.page;
    if (reachedEnd && !run.lastSplit) {
        m_areaComplete = true;
        if (run.areaOptions->newPageAfter && run.printedAny)
            page.setPendingBreak(true);
        if (run.areaOptions->resetPageNumberAfter && run.printedAny)
            m_resetPendingAfterPage = true;
    }
    const auto& sections = run.area.sections();
    if (!run.printedAny && reachedEnd && !sections.empty() && !run.repeat && !m_stop && !page.isFull())
        addPlaceholder(*sections.front(), page);
    markLevelEnds(run.area, run.repeat, run.firstShown, run.lastShown);
    if (run.printedAny && run.area.getAreaPairKind() == AreaPairKind::detail &&
        (m_areaComplete || page.getLayout().kind == ReportKind::mailingLabel) &&
        page.getLayout().kind != ReportKind::columnar)
        page.advanceColumn();
    if (m_resetPendingAfterPage) {
        run.state.setResetsPageNumberAfter(true);
        if (m_nextState)
            m_nextState->setPrintedPageNumber(1);
    }
}

void PFPageGenerator::markLevelEnds(const RDArea& area, bool repeat, PFFormattedSection* first,
                                    PFFormattedSection* last) const
{
    // Where a group opens and closes on the page, for drill-down and group navigation.
    const bool endOfData = m_window->isEndOfData() || m_window->isLastRecord();
    const bool footerOrDetails = !area.isHeader() || area.getAreaPairKind() == AreaPairKind::detail;
    if (last && footerOrDetails && (endOfData || m_window->isGroupEnd()))
        last->setClosesLevel(true);
    const DSRecordBuffer* current = m_window->current();
    const bool groupStarts = m_window->isFirstRecord() || (current && current->doGroupsBegin());
    if (first && area.isHeader() && area.getAreaPairKind() != AreaPairKind::detail && !repeat &&
        (groupStarts || endOfData))
        first->setOpensLevel(true);
}

void PFPageGenerator::addPlaceholder(const RDSection& first, PFFormattedPage& page) const
{
    // A page that is only counted, or takes nothing more, keeps none; nor does a report of labels or columns.
    if (m_counting || page.isClosed() || page.getLayout().kind != ReportKind::columnar)
        return;
    auto placeholder = makeRef<PFFormattedSection>(&first, m_window.get(), nullptr, true);
    placeholder->setHidden(true);
    placeholder->setHeight(0);
    // A run of hidden areas of one pair, or of hidden details, leaves one placeholder: the latest.
    if (!page.sections().empty()) {
        const PFFormattedSection& last = *page.sections().back();
        if (last.isExtra() && (last.getAreaPair() == placeholder->getAreaPair() ||
                               (last.isDetailSection() && placeholder->isDetailSection())))
            page.removeLastSection();
    }
    bool pageBreak = false;
    page.addSection(*placeholder, pageBreak, nullptr);
}

Status PFPageGenerator::formatPageHeader(PFPageStartState& state, PFFormattedPage& page)
{
    m_pageHeaderDone = true;
    const RDReportDefinition* report = definition();
    const RDAreaPair* pair = report ? report->getPageAreaPair() : nullptr;
    if (!pair || !pair->getHeaderArea() || leavesOutPageAreas())
        return Status::ok;
    for (const auto& section : pair->getHeaderArea()->sections())
        if (const Status status = formatPageSection(*section, state, page, false, *m_window); failed(status))
            return wrap(PageError::pageHeader, status);
    // A page header that filled the page leaves it: the next page starts with the body and shows the header whole,
    // and a header that fits no page leaves a page that is too small.
    if (page.isFull())
        while (page.getSectionCount() > 0 && page.sections().back()->isPageSection() &&
               page.sections().back()->isHeader())
            page.removeLastSection();
    return Status::ok;
}

Status PFPageGenerator::formatPageFooter(PFPageStartState& state, PFFormattedPage& page)
{
    const RDReportDefinition* report = definition();
    const RDAreaPair* pair = report ? report->getPageAreaPair() : nullptr;
    if (!pair || !pair->getFooterArea() || leavesOutPageAreas())
        return Status::ok;
    page.setBodyBottom(m_printableHeight);
    // The footer shows the values of the page's last record, not of the next page's first, where the window stands.
    DSRecordWindow* window = m_window.get();
    const auto& sections = page.sections();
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
                return wrap(PageError::pageFooter, status);
            if (const Status status = setPageNumbersOf(*lastWindow, state); failed(status))
                return wrap(PageError::pageFooter, status);
            window = lastWindow;
        }
        break;
    }
    // The footer computes on from the variables where the next page starts, not from those of a section that was
    // begun and moved on; what it computes holds from the next page on.
    FLFormulaVariableValues* variables = window->getVariableManager();
    if (m_nextState && variables)
        if (const FLFormulaVariableValues* kept = m_nextState->getVariableManager())
            variables->restoreFrom(kept);
    for (const auto& section : pair->getFooterArea()->sections())
        if (const Status status = formatPageSection(*section, state, page, true, *window); failed(status))
            return wrap(PageError::pageFooter, status);
    if (m_pageFooterHasFields && m_nextState && variables) {
        RefPtr<PFVariableSnapshotHolder> holder = makeRef<PFVariableSnapshotHolder>();
        holder->setManager(FLFormulaVariableValues::create(*variables, VariableValuesKind::printing).get());
        if (const PFVariableSnapshotHolder* kept = m_nextState->getVariableHolder())
            holder->mergeFrom(*kept);
        m_nextState->setVariableHolder(holder.get());
    }
    return Status::ok;
}

Status PFPageGenerator::formatPageSection(RDSection& section, PFPageStartState& state, PFFormattedPage& page,
                                          bool footer, DSRecordWindow& window)
{
    (void)state;
    raiseFormatEvent(section, window);
    RefPtr<const RDSectionOptionsInstance> areaOptions;
    RETURN_IF_ERROR(evaluateAreaOptions(*section.getArea(), window, areaOptions));
    RefPtr<const RDSectionOptionsInstance> options;
    RETURN_IF_ERROR(evaluateOptions(section, window, options));
    if (!isPrintable(section, *areaOptions, *options))
        return Status::ok;
    const Twips room = footer ? section.getHeight() : page.availableSpace(section, options->underlaySection).height;
    RefPtr<PFFormattedSection> instance;
    PFSectionRequest request{.section = &section,
                             .window = &window,
                             .room = {0, room},
                             .options = options.get(),
                             .counting = m_counting,
                             .atTop = true};
    bool ran = false;
    RETURN_IF_ERROR(evaluatePrintTimeFormulas(section, window, ran));
    RETURN_IF_ERROR(m_formatter->formatSection(request, instance));
    if (!instance || instance->isSuppressed() || instance->getHeight() <= 0)
        return Status::ok;
    bool pageBreak = false;
    page.addSection(*instance, pageBreak, nullptr);
    if (!footer && instance->isSplit())
        page.setFull(true);
    return Status::ok;
}

RefPtr<PFVariableSnapshotHolder> PFPageGenerator::snapshotVariables() const
{
    FLFormulaVariableValues* variables = m_window ? m_window->getVariableManager() : nullptr;
    DSRunningTotalContext* totals = m_window ? m_window->getSharedContext() : nullptr;
    if (!variables && !totals)
        return nullptr;
    RefPtr<PFVariableSnapshotHolder> holder = makeRef<PFVariableSnapshotHolder>();
    if (variables)
        holder->setManager(FLFormulaVariableValues::create(*variables, VariableValuesKind::printing).get());
    if (totals)
        holder->setRunningTotals(makeRef<DSRunningTotalContext>(*totals).get());
    return holder;
}

Status PFPageGenerator::startRunningTotals(PFPageStartState& state)
{
    const RDReportDefinition* report = definition();
    RDFieldManager* fields = report ? report->getFieldManager() : nullptr;
    if (!fields)
        return Status::ok;
    const PFVariableSnapshotHolder* kept = state.getVariableHolder();
    if (state.getPageNumber() > 1 && kept && kept->getRunningTotals()) {
        // A copy, so that formatting this page again starts from the same totals.
        m_window->setSharedContext(makeRef<DSRunningTotalContext>(*kept->getRunningTotals()).get());
        return Status::ok;
    }
    if (state.getPageNumber() > 1)
        return Status::ok;
    return startUsedRunningTotals(*fields, *m_window);
}

} // namespace zentyr
