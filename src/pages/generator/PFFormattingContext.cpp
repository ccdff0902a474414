/*
 * Keeps what formatting has produced for one data source and owner: a small store of formatted
 * pages, the start states of pages, and the drill-down level. The start states tell how far
 * formatting has come; page and record counts are derived from the last of them, not from the page
 * store, which drops pages as it fills. Pages and start states are discarded separately, each from
 * a given page number onward. The context must be initialised before drill-down levels are
 * tracked, and page totals are filled only once the last page is known.
 */
#include "pages/generator/PFFormattingContext.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "model/groups/RDGroupAreaPair.h"
#include "pages/formatted/PFFormattedPage.h"
#include "records/source/DSDataSourceBase.h"
#include "support/dates/Dates.h"
#include "support/errors/ErrorChain.h"
#include "support/NotBuiltYet.h"
#include "support/options/FormatOptions.h"

#include <algorithm>

namespace zentyr {

// The page store

void PFPageCache::add(PFFormattedPage& page)
{
    // Holds a reference first: the erase below may release the store's own reference to this same
    // page, which is still read afterwards.
    RefPtr<PFFormattedPage> held(&page);
    const std::uint32_t number = page.getPageNumber();
    std::erase_if(m_recent, [&](const auto& each) { return each->getPageNumber() == number; });
    if (number == 1) {
        m_first = held;
        return;
    }
    if (page.isLastPage()) {
        m_last = held;
        return;
    }
    // The page once kept as the last now has pages after it. Left in place, the old copy would be
    // found before the new one, as find looks at the last page before the recent ones.
    if (m_last && m_last->getPageNumber() == number)
        m_last = nullptr;
    m_recent.insert(m_recent.begin(), held);
    if (m_recent.size() > recentPages)
        m_recent.resize(recentPages);
}

PFFormattedPage* PFPageCache::find(std::uint32_t pageNumber)
{
    if (m_first && m_first->getPageNumber() == pageNumber)
        return m_first.get();
    if (m_last && m_last->getPageNumber() == pageNumber)
        return m_last.get();
    for (auto each = m_recent.begin(); each != m_recent.end(); ++each)
        if ((*each)->getPageNumber() == pageNumber) {
            // Moves the found page to the front, so that add drops the page unused for longest.
            // With pages 7, 5, 4 kept, finding 4 leaves 4, 7, 5.
            std::rotate(m_recent.begin(), each, each + 1);
            return m_recent.front().get();
        }
    return nullptr;
}

void PFPageCache::discardFrom(std::uint32_t pageNumber)
{
    if (m_first && m_first->getPageNumber() >= pageNumber)
        m_first = nullptr;
    if (m_last && m_last->getPageNumber() >= pageNumber)
        m_last = nullptr;
    std::erase_if(m_recent, [&](const auto& each) { return each->getPageNumber() >= pageNumber; });
}

std::size_t PFPageCache::size() const
{
    return (m_first ? 1 : 0) + (m_last ? 1 : 0) + m_recent.size();
}

// The drill-down level

int PFDrillDownLevelTracker::levelOf(const RDAreaPair& pair) const
{
    // Levels run from the report outward in: with two groups, the details are level 3. Without a
    // definition they are level 1.
    switch (pair.getKind()) {
    case AreaPairKind::report: return 0;
    case AreaPairKind::detail: return (m_definition ? m_definition->getGroupCount() : 0) + 1;
    case AreaPairKind::group: return pair.getGroupLevel();
    default: return -1;
    }
}

void PFDrillDownLevelTracker::set(const RDAreaPair* pair, bool on)
{
    m_on = on && pair;
    m_level = pair ? levelOf(*pair) : 0;
}

bool PFDrillDownLevelTracker::isDrillDownLevel(const RDAreaPair& pair) const
{
    // The tracked level and the one just inside it both count: with level 1 tracked, pairs of
    // levels 1 and 2 match and level 3 does not.
    const int level = levelOf(pair);
    return m_on && (level == m_level || level == m_level + 1);
}

// The context

namespace {

/// Whether page-start states are thinned out: read once for the process.
bool thinsPageStartStates()
{
    static const bool thinning = getFormatOptions().thinningOutPageStartInfo;
    return thinning;
}

} // namespace

PFFormattingContext::PFFormattingContext(RDReportDocument* document, DSDataSourceBase* dataSource, CSObject* owner)
    : m_document(document), m_dataSource(dataSource), m_owner(owner), m_states(thinsPageStartStates())
{
    // Registers for the owner's notices, so that the pointer to it can be cleared when it is
    // destroyed. A null owner fails the cast and is passed over.
    if (auto* dependencies = dynamic_cast<CSObjectWithDependencies*>(m_owner))
        dependencies->addDependent(*this);
}

PFFormattingContext::~PFFormattingContext()
{
    if (auto* dependencies = dynamic_cast<CSObjectWithDependencies*>(m_owner))
        dependencies->removeDependent(*this);
}

Status PFFormattingContext::initialise()
{
    // Documents start their page numbers at 1.
    RefPtr<PFPageStartState> first(PFPageStartState::firstPage(1, nullptr, 0, nullptr, nullptr, 1));
    m_states.add(*first);
    const RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    m_drillDown = std::make_unique<PFDrillDownLevelTracker>(definition);
    if (m_dataSource && definition) {
        const std::uint16_t level = m_dataSource->getLevel();
        // Level 0 is the report and level n the group at index n - 1. With three groups, level 2
        // takes index 1, while level 4 finds no pair and leaves tracking off.
        const RDAreaPair* pair = level == 0 ? definition->getReportAreaPair()
                                 : level <= definition->getGroupCount()
                                     ? static_cast<const RDAreaPair*>(definition->getGroupAreaPair(level - 1u))
                                     : nullptr;
        m_drillDown->set(pair, pair != nullptr);
    }
    return Status::ok;
}

bool PFFormattingContext::isFor(const CSObject* dataSource, const CSObject* view) const
{
    return dataSource == m_dataSource && view == m_owner;
}

void PFFormattingContext::dropFormattedState(bool alsoSavedState)
{
    discardPagesFrom(1);
    if (alsoSavedState)
        discardPageStartStatesFrom(1);
}

void PFFormattingContext::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    if (&sender == m_owner && notice == Notice::senderDestroyed) {
        if (auto* dependencies = dynamic_cast<CSObjectWithDependencies*>(m_owner))
            dependencies->removeDependent(*this);
        // Once cleared, the destructor no longer reaches for the owner, and isFor matches only a
        // null view.
        m_owner = nullptr;
    }
    RDViewFormatEntry::onDependencyChanged(sender, notice, data);
}

void PFFormattingContext::discardPageStartStatesFrom(std::uint32_t pageNumber)
{
    // Only start states go here; the formatted pages stay until discardPagesFrom.
    m_pageMemory.clear();
    if (pageNumber < 3)
        m_firstPagesChanged = true;
    m_states.discardFrom(pageNumber);
}

bool PFFormattingContext::isLastPageKnown() const
{
    const PFPageStartState* last = m_states.last();
    return last && last->isLastPage();
}

std::uint32_t PFFormattingContext::getLastPageNumber() const
{
    const PFPageStartState* last = m_states.last();
    return last ? last->getPageNumber() : 0;
}

std::uint32_t PFFormattingContext::getFormattedPageCount() const
{
    const std::uint32_t last = getLastPageNumber();
    // Until the last page is known, the last state only marks where the next page starts: a last
    // state for page 5 means 4 pages formatted. Zero is returned as it is, since subtracting would
    // wrap.
    return isLastPageKnown() || last == 0 ? last : last - 1;
}

std::uint32_t PFFormattingContext::getRecordsFormatted() const
{
    if (m_states.empty())
        return 0;
    // A trailing state for a page still to come is skipped, unless it is the only one.
    if (isLastPageKnown() || m_states.size() < 2)
        return m_states.last()->getRecordsFormatted();
    return m_states.at(m_states.size() - 2)->getRecordsFormatted();
}

void PFFormattingContext::fillPageTotals()
{
    if (!isLastPageKnown() || m_states.areTotalsFilled())
        return;
    m_states.setTotalsFilled(true);
    std::int32_t count = m_states.last()->getPrintedPageNumber();
    // Goes backwards, so each state gets the final printed number of its own numbering group. For
    // printed numbers 1, 2, 3, 1, 2 with a reset after the third, the totals become 3, 3, 3, 2, 2.
    for (std::size_t index = m_states.size(); index-- > 0;) {
        PFPageStartState& state = *m_states.at(index);
        // The last page of a numbering group is the one whose number is reset after it.
        if (state.resetsPageNumberAfter())
            count = state.getPrintedPageNumber();
        state.setGroupPageCount(count);
    }
}

PFFormattedPage* PFFormattingContext::getUsablePage(std::uint32_t pageNumber, bool acceptProvisional, bool formatOption,
                                                    bool pageMode)
{
    PFFormattedPage* page = m_pages.find(pageNumber);
    if (!page)
        return nullptr;
    const bool unusable = (page->isProvisional() && !acceptProvisional) ||
                          (!formatOption && (page->isClosed() || page->formatOptionDependent())) ||
                          (pageMode && !page->isPageMode());
    if (unusable) {
        // The pages after a rejected page go with it, so the caller gets null and must format
        // again from here.
        m_pages.discardFrom(pageNumber);
        return nullptr;
    }
    return page;
}

void PFFormattingContext::discardPagesFrom(std::uint32_t pageNumber)
{
    m_pageMemory.clear();
    m_pages.discardFrom(pageNumber);
    if (pageNumber == 1) {
        // Only a discard from page 1 renews the print date and time, and a date or time set by the
        // user stays.
        if (m_document && !m_document->isPrintDateTimeSetByUser()) {
            m_document->setPrintDate(getTodayDayNumber(), false);
            m_document->setPrintTime(getNowSecondOfDay(), false);
        }
        m_layouts.clear();
    }
}

FLFormulaVariableValues* PFFormattingContext::getFirstPageValueTable()
{
    // The member holds a reference to the table, so the returned pointer does not depend on the
    // data source keeping it.
    m_firstPageValues = RefPtr<FLFormulaVariableValues>(m_dataSource ? m_dataSource->getFormulaVariables() : nullptr);
    return m_firstPageValues.get();
}

bool PFFormattingContext::isDrillDownLevel(const RDAreaPair& pair) const
{
    return m_drillDown && m_drillDown->isDrillDownLevel(pair);
}

void PFFormattingContext::setDrillDownLevel(const RDAreaPair* pair, bool on)
{
    if (m_drillDown)
        m_drillDown->set(pair, on);
}

Status PFFormattingContext::storeFirstPageThumbnail()
{
    if (!m_dataSource || m_dataSource->getKind() == DSDataSourceKind::drillDown || m_owner)
        return Status::ok;
    PFFormattedPage* first = m_pages.find(1);
    return first ? first->storeThumbnail() : Status::ok;
}

void PFFormattingContext::addPage(PFFormattedPage& page)
{
    // Stored first, because the thumbnail is made from the page 1 that the store finds.
    m_pages.add(page);
    // A failure to make the picture leaves the thumbnail as it was; the page is kept all the same.
    if (page.getPageNumber() == 1 && !page.hasLinkObjects())
        ignoreStatus(storeFirstPageThumbnail());
}

} // namespace zentyr
