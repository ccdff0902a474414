#include "pages/generator/PFAreaFormatter.h"

#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFKeptGroup.h"
#include "pages/generator/PFPageAreas.h"
#include "pages/generator/PFPagePass.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PFPageStarts.h"
#include "pages/generator/PFSectionConditions.h"
#include "pages/generator/PageMessages.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

namespace {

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

PFAreaFormatter::PFAreaFormatter(PFPagePass& pass, const PFSectionConditions& conditions, PFPageAreas& pageAreas,
                                 PFKeptGroup& keptGroup, PFPageStarts& starts)
    : m_pass(pass), m_conditions(conditions), m_pageAreas(pageAreas), m_keptGroup(keptGroup), m_starts(starts)
{}

PFAreaFormatter::~PFAreaFormatter() = default;

/// One run over the sections of an area: where it starts and stops, and what it has shown so far.
struct PFAreaFormatter::Run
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
    void pass(const RDSection& section, const RDSection*& pageContinued)
    {
        if (continued == &section) {
            continued = nullptr;
            pageContinued = nullptr;
        }
    }
};

/// A section of an area run, with its options for this record.
struct PFAreaFormatter::Step
{
    RDSection& section;
    std::size_t index = 0;
    RefPtr<const RDSectionOptionsInstance> options;
    bool printable = false;
    /// A pending page break starts a page at this section.
    bool takesBreak = false;
};

Status PFAreaFormatter::format(PFPageStartState& state, const RDSection* continued, const RDArea& area,
                               PFFormattedPage& page, bool repeat, std::size_t stopIndex)
{
    if (m_pass.stop)
        return Status::ok;
    m_pass.areaComplete = false;
    Run run{.state = state, .continued = continued, .area = area, .page = page, .repeat = repeat};
    RETURN_IF_ERROR(begin(run, stopIndex));
    std::size_t index = run.start;
    for (; index < run.end && !page.isFull() && !m_pass.stop; ++index) {
        Next next = Next::section;
        RETURN_IF_ERROR(formatSection(run, index, next));
        if (next == Next::pageStarted)
            return Status::ok;
        if (next == Next::stop)
            break;
    }
    if (page.isFull() && !repeat) {
        bool movedWhole = false;
        RETURN_IF_ERROR(endFullPage(run, movedWhole));
        if (movedWhole)
            return Status::ok;
    }
    end(run, index >= run.end);
    return Status::ok;
}

Status PFAreaFormatter::begin(Run& run, std::size_t stopIndex)
{
    run.variables = m_pass.snapshotVariables();
    run.atStart = run.variables;
    RETURN_IF_ERROR(m_conditions.evaluateAreaOptions(run.area, *m_pass.window, run.areaOptions));
    const auto& sections = run.area.sections();
    if (run.continued && run.continued->getArea() == &run.area) {
        const int index = run.area.indexOfSection(run.continued);
        run.start = index < 0 ? 0 : static_cast<std::size_t>(index);
    }
    run.end = run.repeat && stopIndex ? std::min(stopIndex, sections.size()) : sections.size();
    run.sectionsBefore = run.page.getSectionCount();
    return Status::ok;
}

Status PFAreaFormatter::formatSection(Run& run, std::size_t index, Next& next)
{
    Step current{.section = *run.area.sections()[index], .index = index};
    bool breakBefore = false;
    RETURN_IF_ERROR(evaluate(run, current, breakBefore));
    if (breakBefore && run.page.holdsShownSections() && !(run.continued == &current.section))
        run.page.setPendingBreak(true);
    // A break after the last record does not start a page for a report footer that has nothing to show.
    current.takesBreak = !(isEmptyReportFooter(current.section) && !breakBefore);
    RETURN_IF_ERROR(takePendingBreak(run, current, next));
    if (next == Next::section)
        RETURN_IF_ERROR(makeRoom(run, current, next));
    if (next != Next::section || !current.printable)
        return Status::ok;
    RefPtr<PFFormattedSection> instance;
    RETURN_IF_ERROR(layOut(run, current, instance, next));
    if (next != Next::section || !instance)
        return Status::ok;
    return place(run, current, *instance, next);
}

Status PFAreaFormatter::evaluate(Run& run, Step& current, bool& breakBefore)
{
    RDSection& section = current.section;
    m_conditions.raiseFormatEvent(section, *m_pass.window);
    if (const Status status = m_conditions.evaluateOptions(section, *m_pass.window, current.options); failed(status))
        return reportError(PageError::areaSection, status);
    if (current.index == 0)
        current.options = decideBreakBefore(section, run.area, std::move(current.options));
    current.printable = m_conditions.isPrintable(section, *run.areaOptions, *current.options);
    breakBefore = current.options->newPageBefore ||
                  (current.index == run.start && run.areaOptions->newPageBefore && !run.continued);
    if (run.formulasRan) {
        run.variables = m_pass.snapshotVariables();
        run.formulasRan = false;
    }
    run.candidate = RefPtr<PFPageStartState>(PFPageStartState::nextPage(run.state, &section, 0, m_pass.window.get(),
                                                                        run.variables.get(), m_pass.horizontalOffset));
    return Status::ok;
}

Status PFAreaFormatter::takePendingBreak(Run& run, const Step& current, Next& next)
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
    next = Next::pageStarted;
    return m_starts.recordPageStart(*held, &run.state, run.page, run.startsGroup());
}

Status PFAreaFormatter::makeRoom(Run& run, const Step& current, Next& next)
{
    const RDSection& section = current.section;
    if (!m_pageAreas.isHeaderDone() && current.printable &&
        !(section.getAreaPairKind() == AreaPairKind::report && section.isHeader()))
        RETURN_IF_ERROR(m_pageAreas.formatHeader(run.state, run.page));
    if (run.page.isFull()) {
        next = Next::stop;
        return Status::ok;
    }
    if (m_pass.dataSource.pollForCancel(false)) {
        m_pass.stop = true;
        next = Next::stop;
        return Status::ok;
    }
    // A page that starts at a hidden section goes on after it: left waiting, it would hold back every section that
    // follows, and the records would pass with nothing printed.
    if (!current.printable)
        run.pass(section, m_pass.continued);
    return Status::ok;
}

Status PFAreaFormatter::layOut(Run& run, const Step& current, RefPtr<PFFormattedSection>& instance, Next& next)
{
    RDSection& section = current.section;
    PFFormattedPage& page = run.page;
    m_heldState = nullptr;
    if (current.takesBreak)
        page.setPendingBreak(false);
    const bool atTop = m_starts.isAtTopOfColumn(page, run.area) || m_starts.fitsNoPage(section);
    if (current.index == run.start && atTop)
        run.formattedAtTop = true;
    const TwipsSize room = page.availableSpace(section, current.options->underlaySection);
    // A section of no height, or one that may turn out blank and be suppressed, may need no room: the formatter tells.
    const bool mayNeedNoRoom = section.getHeight() == 0 || current.options->suppressIfBlank;
    if (room.height <= 0 && !mayNeedNoRoom) {
        page.setFull(true);
        next = Next::stop;
        return Status::ok;
    }
    PFSectionRequest request{.section = &section,
                             .window = m_pass.window.get(),
                             .resumeState = run.continued == &section ? &run.state : nullptr,
                             .nextState = run.candidate.get(),
                             .room = {0, room.height},
                             .options = current.options.get(),
                             .counting = m_pass.counting,
                             .atTop = atTop,
                             .horizontalOffset = m_pass.horizontalOffset,
                             .printableWidth = page.getPrintableSize().width};
    if (const Status status = m_conditions.evaluatePrintTimeFormulas(section, *m_pass.window, run.formulasRan);
        failed(status))
        return reportError(PageError::areaSection, status);
    if (const Status status = m_pass.formatter->formatSection(request, instance); failed(status))
        return reportError(PageError::areaSection, status);
    run.pass(section, m_pass.continued);
    if (!instance) {
        page.setFull(true);
        next = Next::stop;
        return Status::ok;
    }
    if (m_pass.formatter->hasForcedPageBreak()) {
        m_pass.formatter->clearForcedPageBreak();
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

Status PFAreaFormatter::place(Run& run, const Step& current, PFFormattedSection& instance, Next& next)
{
    PFFormattedPage& page = run.page;
    const RDSectionOptionsInstance& options = *current.options;
    instance.setRepeated(run.repeat);
    bool pageBreak = false;
    page.addSection(instance, pageBreak, nullptr);
    if (pageBreak) {
        page.setFull(true);
        page.setBroken(true);
        next = Next::pageStarted;
        return m_starts.recordPageStart(*run.candidate, &run.state, page, run.startsGroup());
    }
    run.printedAny = true;
    if (!run.firstShown)
        run.firstShown = &instance;
    run.lastShown = &instance;
    run.lastSplit = instance.isSplit();
    if (instance.isSplit())
        page.setFull(true);
    if ((options.resetPageNumberAfter || run.areaOptions->resetPageNumberAfter) && !instance.isSplit())
        m_pass.resetPendingAfterPage = true;
    if (options.printAtBottomOfPage && !instance.isSplit() && !instance.isContinuedFromPreviousPage() && !run.repeat) {
        page.stackFromBottom(instance);
        // What stands on the bottom of the page ends it: its group is no longer kept together here.
        if (m_keptGroup.group() == current.section.getAreaPair())
            m_keptGroup.release();
    }
    if (options.newPageAfter && !page.isFull())
        page.setPendingBreak(true);
    return Status::ok;
}

Status PFAreaFormatter::endFullPage(Run& run, bool& movedWhole)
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
            PFPageStartState::nextPage(run.state, sections.empty() ? nullptr : sections[0].get(), 0,
                                       m_pass.window.get(), run.atStart.get(), m_pass.horizontalOffset));
        movedWhole = true;
        return m_starts.recordPageStart(*restart, &run.state, page, run.startsGroup());
    }
    if (run.candidate && !m_pass.nextState && !page.hasPendingBreak())
        RETURN_IF_ERROR(m_starts.recordPageStart(*run.candidate, &run.state, page, run.startsGroup()));
    return Status::ok;
}

void PFAreaFormatter::end(Run& run, bool reachedEnd)
{
    PFFormattedPage& page = run.page;
    if (reachedEnd && !run.lastSplit) {
        m_pass.areaComplete = true;
        if (run.areaOptions->newPageAfter && run.printedAny)
            page.setPendingBreak(true);
        if (run.areaOptions->resetPageNumberAfter && run.printedAny)
            m_pass.resetPendingAfterPage = true;
    }
    const auto& sections = run.area.sections();
    if (!run.printedAny && reachedEnd && !sections.empty() && !run.repeat && !m_pass.stop && !page.isFull())
        addPlaceholder(*sections.front(), page);
    markLevelEnds(run.area, run.repeat, run.firstShown, run.lastShown);
    if (run.printedAny && run.area.getAreaPairKind() == AreaPairKind::detail &&
        (m_pass.areaComplete || page.getLayout().kind == ReportKind::mailingLabel) &&
        page.getLayout().kind != ReportKind::columnar)
        page.advanceColumn();
    if (m_pass.resetPendingAfterPage) {
        run.state.setResetsPageNumberAfter(true);
        if (m_pass.nextState)
            m_pass.nextState->setPrintedPageNumber(1);
    }
}

void PFAreaFormatter::markLevelEnds(const RDArea& area, bool repeat, PFFormattedSection* first,
                                    PFFormattedSection* last) const
{
    // Where a group opens and closes on the page, for drill-down and group navigation.
    const bool endOfData = m_pass.window->isEndOfData() || m_pass.window->isLastRecord();
    const bool footerOrDetails = !area.isHeader() || area.getAreaPairKind() == AreaPairKind::detail;
    if (last && footerOrDetails && (endOfData || m_pass.window->isGroupEnd()))
        last->setClosesLevel(true);
    const DSRecordBuffer* current = m_pass.window->current();
    const bool groupStarts = m_pass.window->isFirstRecord() || (current && current->doGroupsBegin());
    if (first && area.isHeader() && area.getAreaPairKind() != AreaPairKind::detail && !repeat &&
        (groupStarts || endOfData))
        first->setOpensLevel(true);
}

void PFAreaFormatter::addPlaceholder(const RDSection& first, PFFormattedPage& page) const
{
    // A page that is only counted, or takes nothing more, keeps none; nor does a report of labels or columns.
    if (m_pass.counting || page.isClosed() || page.getLayout().kind != ReportKind::columnar)
        return;
    auto placeholder = makeRef<PFFormattedSection>(&first, m_pass.window.get(), nullptr, true);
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

} // namespace zentyr
