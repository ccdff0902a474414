// Turns the records of one report or subreport into formatted pages, one page at a time and only as far as a consumer
// needs them. A consumer asks for page N, or for the page after a known page start; the generator resumes from the
// nearest page start that the formatting context knows, formats forward page by page, and hands every finished page to
// the context, which keeps the pages and the page starts for the next request. A separate pass formats pages without
// keeping them, only to learn the total page count.
//
// What goes on a page, area by area (the page body loop, group headers and footers, details, the page header and
// footer, repeated group headers, new page before and after, keep together), is this class's page composition; one
// section's objects are laid out by the section formatter.
//
//     std::unique_ptr<PFPageGenerator> generator;
//     RETURN_IF_ERROR(PFPageGenerator::create(dataSource, nullptr, formulas, context, margins, output, generator));
//     std::uint32_t page = 3;
//     RETURN_IF_ERROR(generator->getPage(page, {12240, 15840}));
//     PFFormattedPage* formatted = context.getPage(page);
//
// A generator lives for one request and is not shared between threads.
#pragma once

#include "pages/formatted/PFFormattedPage.h"
#include "pages/generator/PFSectionFormatter.h"
#include "pages/generator/PageMessages.h"
#include "pages/printers/PageMargins.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zentyr {

class DSDataSourceBase;
class DocumentObserver;
class DSRecordWindow;
class DSStatusSink;
class FLFormulaVariableValues;
class PFFormattedSection;
class PFFormattingContext;
class PFPageStartState;
class PFVariableSnapshotHolder;
class RDArea;
class RDAreaPair;
class RDReportDefinition;
class RDReportFormulaInterface;
class RDSection;
class RDSectionOptionsInstance;

/// Told after each page that formatNextPage formatted.
class PFPageListener
{
public:
    virtual void pageFormatted(std::uint32_t pageNumber, bool lastPage) = 0;

protected:
    ~PFPageListener() = default;
};

class PFPageGenerator : public CSObject
{
    DECLARE_CLASS(PFPageGenerator, CSObject)

public:
    /// Builds the generator and its section formatter, and makes sure the context holds page 1's state. On failure
    /// `generator` is null.
    static Status create(DSDataSourceBase& dataSource, const CSObject* owner, RDReportFormulaInterface* formulas,
                         PFFormattingContext& context, const PageMargins& margins, void* outputContext,
                         std::unique_ptr<PFPageGenerator>& generator);
    PFPageGenerator(const PFPageGenerator&) = delete;
    PFPageGenerator& operator=(const PFPageGenerator&) = delete;
    ~PFPageGenerator() override;

    // What the consumer sets before its first request

    void setStatusSink(DSStatusSink* sink);
    void setPageListener(PFPageListener* listener) { m_listener = listener; }
    /// Handed through the section formatter to every formatted object's format.
    void setFormatOption(bool on);
    /// Format page N without counting all pages first.
    void setSkipTotalPageCount(bool on) { m_skipTotalPageCount = on; }
    void setPageMode(bool on) { m_pageMode = on; }

    // Requests

    /// Makes page `pageNumber` available in the formatting context; on return it holds the page reached (the last page
    /// when the report has fewer).
    Status getPage(std::uint32_t& pageNumber, TwipsSize pageSize);
    /// Formats, counting only, the page that starts at `state`.
    Status formatPageAfter(PFPageStartState& state, TwipsSize pageSize);
    /// Formats, counting only, the page that starts at `state`, and gives the start of the next one (`state` itself
    /// when no page follows).
    Status formatNextPage(PFPageStartState& state, RefPtr<PFPageStartState>& next);
    /// Counts pages up to `stopPage` or `maximumPages` (0: no limit); `complete` tells whether the totals are known.
    /// "User cancelled." when the consumer cancelled.
    Status determineTotalPageCount(TwipsSize pageSize, bool& complete, std::uint32_t stopPage,
                                   std::uint32_t maximumPages, const bool* stopRequest);

    // What formatting found

    TwipsSize getPrintableSize() const { return {m_printableWidth, m_printableHeight}; }
    bool isLastRecordReached() const { return m_lastRecordReached; }

protected:
    PFPageGenerator(DSDataSourceBase& dataSource, const CSObject* owner, RDReportFormulaInterface* formulas,
                    PFFormattingContext& context, const PageMargins* margins, void* outputContext);

    /// The window over the records that the pages show.
    DSRecordWindow& getWindow() const { return *m_window; }

    // What the in-place subreport generator does its own way

    virtual Status recordPageStart(PFPageStartState& state, PFPageStartState* previous, PFFormattedPage& page,
                                   bool notDetail);
    virtual Status finishPage(PFFormattedPage& page, bool counting);
    virtual bool isAtTopOfColumn(const PFFormattedPage& page, const RDArea& area) const;
    /// A section kept together that no page could hold whole, which is then cut where this page ends. None on a
    /// report's pages: there it moves to the next page and is cut at its top.
    virtual bool fitsNoPage(const RDSection& section) const
    {
        (void)section;
        return false;
    }
    virtual PFPageStartState* findPageStartState(std::uint32_t pageNumber);
    virtual void releasePageStartState(PFPageStartState& state);
    virtual Status setPageNumberValues(PFPageStartState& state);
    virtual FLFormulaVariableValues* getFirstPageVariables();
    virtual Status createFormattedPage(std::uint32_t pageNumber, RefPtr<PFFormattedPage>& page);

    /// One page from its start state.
    Status formatPage(PFPageStartState& state, bool counting);
    /// "Page N of M" of the page that starts in `state` into `window`; M only once the totals are known.
    static Status setPageNofMOf(DSRecordWindow& window, const PFPageStartState& state, bool totalsKnown);
    void setPageSize(TwipsSize pageSize);

    DSDataSourceBase& m_dataSource;
    const CSObject* m_owner;
    PFFormattingContext& m_context;
    RDReportFormulaInterface* m_formulas;
    std::unique_ptr<PFSectionFormatter> m_formatter;
    void* m_outputContext;
    bool m_counting = false;
    RefPtr<DSStatusSink> m_sink;

private:
    // Page composition
    struct AreaRun;

    Status runPageBody(PFPageStartState& state, PFFormattedPage& page);
    Status formatGroupHeaders(PFPageStartState& state, PFFormattedPage& page);
    Status formatDetails(PFPageStartState& state, PFFormattedPage& page);
    /// How deep in its hierarchy the group of `level` (1 the outermost) lies at the current record: its indent
    /// counts that often. 0 for a group that is not ordered by a hierarchy.
    Twips hierarchyLevelAt(int level) const;
    Status formatGroupFooters(PFPageStartState& state, PFFormattedPage& page, const RDAreaPair*& closed,
                              bool& footerComplete);
    Status repeatGroupHeaders(PFPageStartState& state, PFFormattedPage& page);
    Status formatArea(PFPageStartState& state, const RDSection* continued, const RDArea& area, PFFormattedPage& page,
                      bool repeat, std::size_t stopIndex);
    // The steps of formatArea, for one run over the sections of an area (PFPageGenerator.cpp).
    struct AreaSection;
    /// What a section leaves the run of its area to do: go on with the next section, stop with this one, or return,
    /// as the section started the next page.
    enum class AreaStep { next, stop, pageStarted };
    /// The area's options, and the sections that the run takes: from the one that the page starts inside, and for a
    /// repeated header up to `stopIndex` (0: all).
    Status beginAreaRun(AreaRun& run, std::size_t stopIndex);
    Status formatAreaSection(AreaRun& run, std::size_t index, AreaStep& step);
    /// The section's Format event and options, whether it prints and breaks the page before it, and where the next
    /// page starts if it starts at the section.
    Status evaluateAreaSection(AreaRun& run, AreaSection& current, bool& breakBefore);
    /// A pending page break that the section takes starts the next page at it, when it prints on a page that shows
    /// sections already.
    Status takePendingBreak(AreaRun& run, const AreaSection& current, AreaStep& step);
    /// The page header before the first section that prints; stops on a full page or a cancel, and passes over a
    /// section that does not print.
    Status makeRoomForSection(AreaRun& run, const AreaSection& current, AreaStep& step);
    /// Formats the section in the room that the page has left; `instance` stays empty for a section that shows
    /// nothing and is not split.
    Status formatSectionOfArea(AreaRun& run, const AreaSection& current, RefPtr<PFFormattedSection>& instance,
                               AreaStep& step);
    /// Adds the instance to the page, or starts the next page at the section when it does not fit.
    Status placeSectionOfArea(AreaRun& run, const AreaSection& current, PFFormattedSection& instance, AreaStep& step);
    /// A page that the area filled: an area kept together that did not start at the top moves whole to the next page
    /// (`movedWhole`); otherwise the next page starts where the area stopped.
    Status endFullPage(AreaRun& run, bool& movedWhole);
    /// What the end of the area (`reachedEnd`) or of its run on this page leaves: the area's own breaks, a placeholder
    /// for an area that showed nothing, the ends of its level, the next column.
    void endAreaRun(AreaRun& run, bool reachedEnd);
    /// A section of no height that stands for an area that showed nothing: never drawn or written, it keeps the
    /// record and the group that the page passed there.
    void addPlaceholder(const RDSection& first, PFFormattedPage& page) const;
    /// Marks the area's last instance on the page as closing its level at a group end or the end of the data, and
    /// the first instance of a header area (not repeated) as opening it at a group start.
    void markLevelEnds(const RDArea& area, bool repeat, PFFormattedSection* first, PFFormattedSection* last) const;
    Status formatPageHeader(PFPageStartState& state, PFFormattedPage& page);
    Status formatPageFooter(PFPageStartState& state, PFFormattedPage& page);
    Status formatPageSection(RDSection& section, PFPageStartState& state, PFFormattedPage& page, bool footer,
                             DSRecordWindow& window);
    Status moveKeptGroup(PFPageStartState& state, PFFormattedPage& page);
    bool keptGroupMustMove(const PFFormattedPage& page) const;
    /// The first shown section of the kept group on the page.
    std::size_t keptGroupStart(const PFFormattedPage& page) const;
    Status evaluateOptions(const RDSection& section, DSRecordWindow& window,
                           RefPtr<const RDSectionOptionsInstance>& options) const;
    Status evaluateAreaOptions(const RDArea& area, DSRecordWindow& window,
                               RefPtr<const RDSectionOptionsInstance>& options) const;
    bool isPrintable(const RDSection& section, const RDSectionOptionsInstance& area,
                     const RDSectionOptionsInstance& options) const;
    /// A copy of the variables of formulas evaluated while printing, as they are now.
    RefPtr<PFVariableSnapshotHolder> snapshotVariables() const;
    /// Gives the window the running totals where the page starts: counted afresh on page 1.
    Status startRunningTotals(PFPageStartState& state);
    const RDReportDefinition* definition() const;
    /// A drilled-down view shows no page header and footer unless the report shows all headers there.
    bool leavesOutPageAreas() const;
    PFPageLayout pageLayout() const;
    Status countPages(bool& cancelled, std::uint32_t stopPage, std::uint32_t maximumPages, const bool* stopRequest);
    /// Page number and Page N of M of `state`'s page into `window`.
    Status setPageNumbersOf(DSRecordWindow& window, const PFPageStartState& state) const;
    /// The formulas that the section shows and that are computed while printing, at the window's record, before the
    /// section's objects read them. `ran` is set when the section has any.
    Status evaluatePrintTimeFormulas(const RDSection& section, DSRecordWindow& window, bool& ran) const;
    /// The report's page events reach the automation object through the document's observers.
    void tellObservers(const std::function<void(DocumentObserver&)>& tell) const;
    /// The section's Format event, before its options are evaluated, unless the document has its events off. What a
    /// handler changed holds for this formatting only, and the layouts worked out before are worked out again.
    void raiseFormatEvent(RDSection& section, DSRecordWindow& window);

    const PageMargins* m_margins;
    RefPtr<DSRecordWindow> m_window;
    Twips m_printableWidth = static_cast<Twips>(0x80000000);
    Twips m_printableHeight = static_cast<Twips>(0x80000000);
    Twips m_pageWidth = static_cast<Twips>(0x80000000);
    Twips m_pageHeight = static_cast<Twips>(0x80000000);
    bool m_stop = false;
    PFPageListener* m_listener = nullptr;
    RefPtr<PFPageStartState> m_columnStart;
    RefPtr<PFPageStartState> m_previousColumnStart;
    const RDSection* m_sectionIntoColumn = nullptr;
    PFFormattedSection* m_resetSection = nullptr;
    RefPtr<PFPageStartState> m_heldState;
    bool m_pageHeaderDone = false;
    bool m_pageHeaderPending = false;
    bool m_pageHeaderHasFields = false;
    bool m_pageFooterHasFields = false;
    RefPtr<PFVariableSnapshotHolder> m_pageHeaderVariables;
    bool m_lastRecordReached = false;
    const RDAreaPair* m_keptGroup = nullptr;
    std::size_t m_keptGroupSectionIndex = 0;
    /// The variables and running totals where the kept group begins, which the next page takes when it moves there.
    RefPtr<PFVariableSnapshotHolder> m_keptGroupVariables;
    bool m_skipTotalPageCount = false;
    bool m_pageMode = false;
    Twips m_horizontalOffset = 0;
    bool m_areaComplete = false;
    RefPtr<PFPageStartState> m_nextState;
    const RDSection* m_continued = nullptr;
    bool m_needsTotalPageCount = false;
    bool m_resetPendingAfterPage = false;
    Twips m_footerReserve = 0;
};

} // namespace zentyr
