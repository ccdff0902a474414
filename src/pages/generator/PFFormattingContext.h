// What a report (or a subreport) keeps between page requests, so that any page can be formatted again without
// starting from page 1: a start state for each page formatted so far, a small store of finished pages (page 1, the
// last page and the three used most recently), the layout cache, and the running values in force before page 1.
// The report document keeps one for each pair of a data source and an owner object (none for a main report; the
// subreport object for an in-place subreport), and page generators read and extend it.
//
//     PFFormattingContext context(&document, &dataSource, nullptr);
//     RETURN_IF_ERROR(context.initialise());
//     ... a generator formats pages ...
//     RefPtr<PFFormattedPage> page = context.getPage(3);
//
// When the records or the definition change, pages and states are discarded from page 1, and the next request
// starts afresh.
#pragma once

#include "document/RDViewFormatEntry.h"
#include "pages/generator/PFLayoutCache.h"
#include "pages/generator/PFPageStartState.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zentyr {

class DSDataSourceBase;
class FLFormulaVariableValues;
class PFFormattedPage;
class RDAreaPair;
class RDReportDefinition;
class RDReportDocument;

/// Finished pages: page 1, the last page and the three pages used most recently, so that a page asked for again is
/// handed out without being formatted again. A page formatted again takes the place of the one of its number, so that
/// what is handed out is always the latest formatting (a page formatted again once the total page count is known).
class PFPageCache
{
public:
    static constexpr std::size_t recentPages = 3;

    /// Replaces a stored page of the same number.
    void add(PFFormattedPage& page);
    /// Marks the page used most recently.
    PFFormattedPage* find(std::uint32_t pageNumber);
    void discardFrom(std::uint32_t pageNumber);
    std::size_t size() const;

private:
    RefPtr<PFFormattedPage> m_first;
    RefPtr<PFFormattedPage> m_last;
    /// The most recent first.
    std::vector<RefPtr<PFFormattedPage>> m_recent;
};

/// Which area pairs a drill-down view shows: the pair of the drilled-down level and the one below it.
class PFDrillDownLevelTracker
{
public:
    explicit PFDrillDownLevelTracker(const RDReportDefinition* definition) : m_definition(definition) {}

    void set(const RDAreaPair* pair, bool on);
    bool isDrillDownLevel(const RDAreaPair& pair) const;
    /// 0 for the report pair, the group count + 1 for the details, the group number for a group pair.
    int levelOf(const RDAreaPair& pair) const;

private:
    const RDReportDefinition* m_definition;
    bool m_on = false;
    int m_level = 0;
};

class PFFormattingContext final : public RDViewFormatEntry
{
    DECLARE_CLASS(PFFormattingContext, RDViewFormatEntry)

public:
    /// Pages kept apart from page 1 and the last one.
    static constexpr std::size_t storedPages = PFPageCache::recentPages;

    /// `owner` is registered with as a dependant, and forgotten when it goes.
    PFFormattingContext(RDReportDocument* document, DSDataSourceBase* dataSource, CSObject* owner);
    PFFormattingContext(const PFFormattingContext&) = delete;
    PFFormattingContext& operator=(const PFFormattingContext&) = delete;
    ~PFFormattingContext() override;

    // RDViewFormatEntry

    /// Makes page 1's state (numbered from the document's starting page number), the page store and the drill-down
    /// tracker.
    Status initialise() override;
    bool isFor(const CSObject* dataSource, const CSObject* view) const override;
    void dropFormattedState(bool alsoSavedState) override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    RDReportDocument* getReportDocument() const { return m_document; }
    DSDataSourceBase* getDataSource() const { return m_dataSource; }
    CSObject* getOwner() const { return m_owner; }

    // Page-start states

    PFPageStartState* findPageStartState(std::uint32_t pageNumber) { return m_states.find(pageNumber); }
    void addPageStartState(PFPageStartState& state) { m_states.add(state); }
    void removePageStartState(const PFPageStartState& state) { m_states.remove(state); }
    /// Also empties the page memory map; below page 3 it marks the first pages changed.
    void discardPageStartStatesFrom(std::uint32_t pageNumber);
    const PFPageStartStateList& pageStartStates() const { return m_states; }
    bool isLastPageKnown() const;
    std::uint32_t getLastPageNumber() const;
    PFPageStartState* getLastPageStartState() const { return m_states.last(); }
    /// The last page number, less one while the last page is not known.
    std::uint32_t getFormattedPageCount() const;
    std::uint32_t getRecordsFormatted() const;
    bool arePageTotalsKnown() const { return m_states.areTotalsFilled(); }
    /// Once the last page is known: every state learns how many pages its numbering group has.
    void fillPageTotals();

    // Pages

    PFFormattedPage* getPage(std::uint32_t pageNumber) { return m_pages.find(pageNumber); }
    /// As getPage, but a page that does not suit the request is dropped with every later page, and none is given.
    PFFormattedPage* getUsablePage(std::uint32_t pageNumber, bool acceptProvisional, bool formatOption, bool pageMode);
    /// Page 1 also becomes the report file's thumbnail, unless it holds link placeholders.
    void addPage(PFFormattedPage& page);
    /// From page 1 also renews the print date and time (unless the user set them) and empties the layout cache.
    void discardPagesFrom(std::uint32_t pageNumber);

    // Other

    bool haveFirstPagesChanged() const { return m_firstPagesChanged; }
    void setFirstPagesChanged(bool on) { m_firstPagesChanged = on; }
    /// The running values that the data source manager keeps for the data source, taken again.
    FLFormulaVariableValues* getFirstPageValueTable();
    PFLayoutCache& getLayoutCache() { return m_layouts; }
    /// Blocks that export keeps for pages, freed when emptied.
    std::map<std::uint32_t, std::vector<std::byte>>& getPageMemoryMap() { return m_pageMemory; }
    bool isDrillDownLevel(const RDAreaPair& pair) const;
    void setDrillDownLevel(const RDAreaPair* pair, bool on);
    /// Has page 1, when it is kept, store the report file's thumbnail; not for a drill-down view.
    Status storeFirstPageThumbnail();

private:
    RDReportDocument* m_document;
    DSDataSourceBase* m_dataSource;
    CSObject* m_owner;
    PFPageStartStateList m_states;
    PFPageCache m_pages;
    std::unique_ptr<PFDrillDownLevelTracker> m_drillDown;
    RefPtr<FLFormulaVariableValues> m_firstPageValues;
    PFLayoutCache m_layouts;
    bool m_firstPagesChanged = true;
    std::map<std::uint32_t, std::vector<std::byte>> m_pageMemory;
};

} // namespace zentyr
