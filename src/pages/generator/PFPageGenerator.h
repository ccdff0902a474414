// Turns the records of one report or subreport into formatted pages, one page at a time and only as far as a consumer
// needs them. A consumer asks for page N, or for the page after a known page start; the generator resumes from the
// nearest page start that the formatting context knows, formats forward page by page, and hands every finished page to
// the context, which keeps the pages and the page starts for the next request. A separate pass formats pages without
// keeping them, only to learn the total page count.
//
// The generator keeps the requests and the page loop; what goes on a page is its collaborators' work, each with its
// own state: the page body (group headers, details, group footers, repeated headers), the area formatter (one area's
// sections, new page before and after, areas kept together), the page areas (page header and footer), the kept group
// and the section conditions (Format events, options, print-time formulas). What they share for the page being
// formatted is the page pass. One section's objects are laid out by the section formatter.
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
#include "pages/generator/PFAreaFormatter.h"
#include "pages/generator/PFKeptGroup.h"
#include "pages/generator/PFPageAreas.h"
#include "pages/generator/PFPageBody.h"
#include "pages/generator/PFPagePass.h"
#include "pages/generator/PFPageStarts.h"
#include "pages/generator/PFSectionConditions.h"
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

class PFPageGenerator : public CSObject, protected PFPageStarts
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
    bool isLastRecordReached() const { return m_pass.lastRecordReached; }

protected:
    PFPageGenerator(DSDataSourceBase& dataSource, const CSObject* owner, RDReportFormulaInterface* formulas,
                    PFFormattingContext& context, const PageMargins* margins, void* outputContext);

    /// The window over the records that the pages show.
    DSRecordWindow& getWindow() const { return *m_pass.window; }

    // What the in-place subreport generator does its own way

    Status recordPageStart(PFPageStartState& state, PFPageStartState* previous, PFFormattedPage& page,
                           bool notDetail) override;
    virtual Status finishPage(PFFormattedPage& page, bool counting);
    bool isAtTopOfColumn(const PFFormattedPage& page, const RDArea& area) const override;
    /// None on a report's pages: there a section kept together that no page holds whole moves to the next page and
    /// is cut at its top.
    bool fitsNoPage(const RDSection& section) const override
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
    void* m_outputContext;
    RefPtr<DSStatusSink> m_sink;
    /// What the collaborators share for the page being formatted, the section formatter among it.
    PFPagePass m_pass;

private:
    /// The group level of the records that the page body goes past, as PFPagePass::skipLevel.
    std::uint16_t groupSkipLevel() const;
    Status countPages(bool& cancelled, std::uint32_t stopPage, std::uint32_t maximumPages, const bool* stopRequest);
    /// Page number and Page N of M of `state`'s page into `window`.
    Status setPageNumbersOf(DSRecordWindow& window, const PFPageStartState& state) const;
    /// The report's page events reach the automation object through the document's observers.
    void tellObservers(const std::function<void(DocumentObserver&)>& tell) const;
    /// Gives the window the running totals where the page starts: counted afresh on page 1.
    Status startRunningTotals(PFPageStartState& state);
    const RDReportDefinition* definition() const;
    PFPageLayout pageLayout() const;

    PFSectionConditions m_conditions;
    PFPageAreas m_pageAreas;
    PFKeptGroup m_keptGroup;
    PFAreaFormatter m_areas;
    PFPageBody m_body;
    const PageMargins* m_margins;
    Twips m_printableWidth = static_cast<Twips>(0x80000000);
    Twips m_printableHeight = static_cast<Twips>(0x80000000);
    Twips m_pageWidth = static_cast<Twips>(0x80000000);
    Twips m_pageHeight = static_cast<Twips>(0x80000000);
    PFPageListener* m_listener = nullptr;
    /// The page start of the column that a report of columns began last.
    RefPtr<PFPageStartState> m_columnStart;
    bool m_skipTotalPageCount = false;
    bool m_pageMode = false;
    bool m_needsTotalPageCount = false;
};

} // namespace zentyr
