/*
 * Fills one page with the body of the report, from the record where the pass's window stands. Each
 * turn of the loop in run formats the group headers that open at the record, then its details,
 * then the footers that close there, and moves the window on. Where the page before broke off
 * inside an area, the pass names the continued section, and each of the three steps uses it to
 * tell whether its own area still has to print. Steps report a full page through the page itself,
 * and every later step checks for that before it adds anything.
 */
#include "pages/generator/PFPageBody.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/generator/PFAreaFormatter.h"
#include "pages/generator/PFKeptGroup.h"
#include "pages/generator/PFPagePass.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PageMessages.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSGroupAccessor.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The group pair of a level: 0 the report, 1 the outermost group.
const RDAreaPair* pairAtLevel(const RDReportDefinition& definition, int level)
{
    if (level <= 0)
        return definition.getReportAreaPair();
    // Group pairs are indexed from 0. With three groups, level 3 is index 2, and level 4 gives
    // null, which the callers skip.
    if (level > definition.getGroupCount())
        return nullptr;
    return definition.getGroupAreaPair(static_cast<std::size_t>(level - 1));
}

// The reverse of pairAtLevel for the report and its groups. A smaller number lies further out,
// which is what the comparison of a closed group with the kept one relies on.
int levelOfPair(const RDAreaPair& pair)
{
    return pair.getKind() == AreaPairKind::report ? 0 : pair.getGroupLevel();
}

} // namespace

Status PFPageBody::run(PFPageStartState& state, PFFormattedPage& page, DSStatusSink* sink)
{
    if (m_pass.window->isEndOfData()) {
        // A report without records still shows its report header and footer and its page areas.
        const RDReportDefinition* report = m_pass.definition();
        if (!report)
            return Status::ok;
        // A page that continues in the report footer skips the header, which an earlier page has
        // printed. A page that continues in a detail or group area formats nothing here.
        if (!m_pass.continued || m_pass.continued->getAreaPairKind() == AreaPairKind::report) {
            const RDAreaPair* pair = report->getReportAreaPair();
            if (m_pass.continued == nullptr || m_pass.continued->isHeader())
                if (const Status status =
                        m_areas.format(state, m_pass.continued, *pair->getHeaderArea(), page, false, 0);
                    failed(status))
                    return reportError(PageError::groupHeaders, status);
            if (!page.isFull() && !m_pass.stop)
                if (const Status status =
                        m_areas.format(state, m_pass.continued, *pair->getFooterArea(), page, false, 0);
                    failed(status))
                    return reportError(PageError::groupFooters, status);
        }
        // A full page leaves the flag alone, since the rest of the report header or footer still
        // needs another page.
        if (!page.isFull())
            m_pass.lastRecordReached = true;
        return Status::ok;
    }
    while (!page.isFull() && !m_pass.stop) {
        RETURN_IF_ERROR(formatGroupHeaders(state, page));
        RETURN_IF_ERROR(formatDetails(state, page));
        // True only on a page that the headers or details have filled. formatGroupFooters then
        // returns at once and leaves `closed` null, so the group is moved.
        const bool mustMove = page.isFull() && m_keptGroup.group() && !page.isClosed() && m_keptGroup.mustMove(page);
        // Comes back as the outermost group whose footer was formatted. A kept group of level 2 is
        // therefore released once level 2 or 1 has closed, and stays kept when only level 3 has.
        const RDAreaPair* closed = nullptr;
        bool footerComplete = false;
        RETURN_IF_ERROR(formatGroupFooters(state, page, closed, footerComplete));
        // A kept group that did not end on this page moves whole to the next, unless it began in the upper half of
        // page 1.
        if (mustMove && (!closed || closed != m_keptGroup.group() || !footerComplete))
            RETURN_IF_ERROR(m_keptGroup.move(state, page));
        else if (!page.isFull() && m_keptGroup.group() && closed &&
                 levelOfPair(*closed) <= levelOfPair(*m_keptGroup.group()))
            m_keptGroup.release();
        if (page.isFull() || m_pass.stop || m_pass.lastRecordReached)
            break;
        // The last record is recognised before the move, so the window still stands on it when the
        // page footer is formatted.
        if (m_pass.window->isEndOfData() || m_pass.window->isLastRecord()) {
            m_pass.lastRecordReached = true;
            break;
        }
        if (const Status status = m_pass.window->moveNext(sink, m_pass.skipLevel != 0, m_pass.skipLevel);
            failed(status))
            return status;
        // The move can run off the end although the record before it was not reported as the last.
        if (m_pass.window->isEndOfData()) {
            m_pass.lastRecordReached = true;
            break;
        }
    }
    return Status::ok;
}

Status PFPageBody::formatGroupHeaders(PFPageStartState& state, PFFormattedPage& page)
{
    if (m_pass.stop || page.isFull())
        return Status::ok;
    const RDReportDefinition* report = m_pass.definition();
    if (!report)
        return Status::ok;
    int first = 0;
    if (m_pass.continued) {
        const AreaPairKind kind = m_pass.continued->getAreaPairKind();
        if (!m_pass.continued->isHeader() || (kind != AreaPairKind::group && kind != AreaPairKind::report))
            return Status::ok;
        // A page that continues in the header of level 2 starts with that level and goes on to the
        // levels inside it, whose headers have not printed yet.
        first = kind == AreaPairKind::report ? 0 : m_pass.continued->getAreaPair()->getGroupLevel();
    } else {
        const DSRecordBuffer* current = m_pass.window->current();
        // The first record opens the report header and every group. Later records open from the
        // level that changed: with three groups, a change at level 2 prints the headers of 2 and
        // 3.
        if (m_pass.window->isFirstRecord())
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
        // The cast is null for the report pair, which is neither kept together nor indented. While
        // one group is kept, a group that opens inside it is not recorded, so the outer one
        // decides.
        if (const auto* group = dynamic_cast<const RDGroupAreaPair*>(pair)) {
            // A group that starts the body of its page has nowhere better to go.
            if (!m_keptGroup.group() && group->getKeepGroupTogether() && page.holdsBodySections())
                m_keptGroup.keep(*pair, page.getSectionCount());
            // On a continued page the offset came from the start state with this indent already in
            // it. Otherwise an indent of 200 at hierarchy level 2 adds 400, which the group's
            // footer takes off again.
            if (!m_pass.continued && group->getGroupIndent() > 0)
                m_pass.horizontalOffset += group->getGroupIndent() * hierarchyLevelAt(level);
        }
        if (const Status status = m_areas.format(state, m_pass.continued, *pair->getHeaderArea(), page, false, 0);
            failed(status))
            return reportError(PageError::groupHeaders, status);
        if (page.isFull()) {
            // The header that opened the kept group has itself filled the page, so the group is
            // let go and run does not ask whether to move it.
            if (m_keptGroup.group() == pair && !(m_pass.continued && m_pass.continued->getAreaPair() == pair))
                m_keptGroup.release();
            return Status::ok;
        }
    }
    return Status::ok;
}

Twips PFPageBody::hierarchyLevelAt(int level) const
{
    GroupAccessorPtr node;
    // The level is tested before the cast to an unsigned type, so a negative one cannot wrap
    // round. A failed lookup gives 0, which drops the indent instead of failing the page.
    if (level <= 0 ||
        failed(m_pass.dataSource.getGroupNodeAt(static_cast<std::uint16_t>(level),
                                                m_pass.window->getCurrentRecordNumber(), node)) ||
        !node)
        return 0;
    return static_cast<Twips>(node->getHierarchyLevel());
}

Status PFPageBody::formatDetails(PFPageStartState& state, PFFormattedPage& page)
{
    if (page.isFull() || m_pass.stop)
        return Status::ok;
    // A page that goes on in a group footer has this record's details behind it, and they must not
    // print twice.
    if (m_pass.continued && m_pass.continued->getAreaPairKind() != AreaPairKind::detail)
        return Status::ok;
    const RDReportDefinition* report = m_pass.definition();
    const RDDetailArea* details = report ? report->getDetailArea() : nullptr;
    if (!details)
        return Status::ok;
    // A setting of 0 still prints the details once.
    const std::uint16_t copies = std::max<std::uint16_t>(1, details->getCopiesToPrint());
    for (std::uint16_t copy = m_pass.continued ? state.getDetailCopy() : 1; copy <= copies && !page.isFull(); ++copy) {
        if (const Status status = m_areas.format(state, m_pass.continued, *details->getHeaderArea(), page, false, 0);
            failed(status))
            return reportError(PageError::details, status);
        // With three copies and a page that fills during the second, the next page's state keeps
        // 2. That page then finishes copy 2 and prints copy 3.
        if (page.isFull() && copies > 1 && m_pass.nextState)
            m_pass.nextState->setDetailCopy(copy);
    }
    return Status::ok;
}

Status PFPageBody::formatGroupFooters(PFPageStartState& state, PFFormattedPage& page, const RDAreaPair*& closed,
                                      bool& footerComplete)
{
    closed = nullptr;
    footerComplete = false;
    if (m_pass.stop || page.isFull())
        return Status::ok;
    const RDReportDefinition* report = m_pass.definition();
    if (!report)
        return Status::ok;
    int innermost = report->getGroupCount();
    if (m_pass.continued) {
        const AreaPairKind kind = m_pass.continued->getAreaPairKind();
        if (m_pass.continued->isHeader() || (kind != AreaPairKind::group && kind != AreaPairKind::report))
            return Status::ok;
        innermost = kind == AreaPairKind::report ? 0 : m_pass.continued->getAreaPair()->getGroupLevel();
    } else if (!m_pass.window->isGroupEnd()) {
        return Status::ok;
    }
    // Footers close from the inside out: with three groups and an end level of 1, the order is 3,
    // 2, 1. A record that ends no group only finishes the continued footer's own level.
    const int lowest = m_pass.window->isGroupEnd() ? m_pass.window->getGroupEndLevel() : innermost;
    for (int level = innermost; level >= lowest; --level) {
        const RDAreaPair* pair = pairAtLevel(*report, level);
        if (!pair)
            continue;
        if (const Status status = m_areas.format(state, m_pass.continued, *pair->getFooterArea(), page, false, 0);
            failed(status))
            return reportError(PageError::groupFooters, status);
        if (const auto* group = dynamic_cast<const RDGroupAreaPair*>(pair)) {
            closed = pair;
            // Copied right after the format call, before the next footer out can change the pass's
            // flag.
            footerComplete = m_pass.areaComplete;
            if (group->getGroupIndent() > 0)
                m_pass.horizontalOffset =
                    std::max<Twips>(0, m_pass.horizontalOffset - group->getGroupIndent() * hierarchyLevelAt(level));
        }
        if (page.isFull())
            return Status::ok;
        // Level 0 is the report footer, which nothing follows, so the page and its start state are
        // marked as last here.
        if (level == 0 && !m_pass.stop) {
            page.setLastPage(true);
            state.setLastPage(true);
            m_pass.lastRecordReached = true;
            return Status::ok;
        }
    }
    return Status::ok;
}

Status PFPageBody::repeatGroupHeaders(PFPageStartState& state, PFFormattedPage& page)
{
    const RDReportDefinition* report = m_pass.definition();
    if (!report || !m_pass.continued)
        return Status::ok;
    const bool inGroupHeader =
        m_pass.continued->getAreaPairKind() == AreaPairKind::group && m_pass.continued->isHeader();
    // Details count as one level inside the innermost group. With three groups, a page that
    // continues in details may repeat headers 1 to 3, and one that continues in a header or footer
    // of level 2 repeats only level 1 in the loop.
    const int ownLevel = m_pass.continued->getAreaPairKind() == AreaPairKind::group
                             ? m_pass.continued->getAreaPair()->getGroupLevel()
                             : report->getGroupCount() + 1;
    const int last = inGroupHeader ? ownLevel - 1 : std::min<int>(ownLevel - 1, report->getGroupCount());
    const std::size_t before = page.getSectionCount();
    // The window's flag and the continued section are changed for the repeated headers and put
    // back below. That is why an error is held in `status` and returned only after both are
    // restored.
    m_pass.window->setInRepeatedGroupHeader(true);
    const RDSection* continued = m_pass.continued;
    m_pass.continued = nullptr;
    Status status = Status::ok;
    for (int level = 1; level <= last && !page.isFull() && succeeded(status); ++level) {
        const auto* group = dynamic_cast<const RDGroupAreaPair*>(pairAtLevel(*report, level));
        if (group && group->getRepeatGroupHeader())
            status = m_areas.format(state, nullptr, *group->getHeaderArea(), page, true, 0);
    }
    if (succeeded(status) && inGroupHeader && !page.isFull()) {
        const auto* group = dynamic_cast<const RDGroupAreaPair*>(continued->getAreaPair());
        // Only the sections before the continued one are repeated: an index of 2 repeats sections
        // 0 and 1. Index 0 is left out, as nothing stands before it and the other calls pass 0 for
        // a whole area.
        const int index = continued->getArea()->indexOfSection(continued);
        if (group && group->getRepeatGroupHeader() && index > 0)
            status =
                m_areas.format(state, nullptr, *group->getHeaderArea(), page, true, static_cast<std::size_t>(index));
    }
    m_pass.continued = continued;
    m_pass.window->setInRepeatedGroupHeader(false);
    RETURN_IF_ERROR(status);
    // Repeated headers that fill the page would leave no room for the body, and run adds nothing
    // to a full page. They are all taken off, and the page is opened again for the section it
    // continues with.
    if (page.isFull() && !page.isClosed()) {
        while (page.getSectionCount() > before)
            page.removeLastSection();
        page.reset();
        page.setFull(false);
    }
    return Status::ok;
}

} // namespace zentyr
