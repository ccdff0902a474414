#include "pages/generator/PFKeptGroup.h"

#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPagePass.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PFPageStarts.h"

namespace zentyr {

PFKeptGroup::PFKeptGroup(PFPagePass& pass, PFPageStarts& starts) : m_pass(pass), m_starts(starts) {}

PFKeptGroup::~PFKeptGroup() = default;

void PFKeptGroup::keep(const RDAreaPair& pair, std::size_t sectionIndex)
{
    m_group = &pair;
    m_sectionIndex = sectionIndex;
    m_variables = m_pass.snapshotVariables();
}

void PFKeptGroup::clear()
{
    m_group = nullptr;
    m_variables = nullptr;
}

std::size_t PFKeptGroup::start(const PFFormattedPage& page) const
{
    // Placeholders of hidden areas, which a page that is only counted does not have, do not count: the group starts
    // where it starts on a counted page too.
    std::size_t index = m_sectionIndex;
    while (index < page.getSectionCount() && page.sections()[index]->isExtra())
        ++index;
    return index;
}

bool PFKeptGroup::mustMove(const PFFormattedPage& page) const
{
    const std::size_t index = start(page);
    if (page.getPageNumber() != 1 || index >= page.getSectionCount())
        return true;
    const PFFormattedSection& first = *page.sections()[index];
    return first.getY() > page.getPrintableSize().height / 2;
}

Status PFKeptGroup::move(PFPageStartState& state, PFFormattedPage& page)
{
    const std::size_t index = start(page);
    if (m_pass.stop || index >= page.getSectionCount())
        return Status::ok;
    RefPtr<PFPageStartState> old;
    if (m_pass.nextState) {
        old = m_pass.nextState;
        m_pass.context.removePageStartState(*old);
    }
    PFFormattedSection& first = *page.sections()[index];
    DSRecordPosition position = first.getRecordPosition();
    const RDSection* section = first.getReportSection();
    // The page starts with the group's first record, and with the running totals and variables as they stood there.
    RefPtr<PFPageStartState> moved(
        PFPageStartState::nextPage(state, section, 0, nullptr, m_variables.get(), m_pass.horizontalOffset));
    moved->setRecordPosition(position);
    if (old) {
        moved->setLastPage(old->isLastPage());
        moved->setResetsPageNumberAfter(old->resetsPageNumberAfter());
        moved->setGroupPageCount(old->getGroupPageCount());
    }
    RefPtr<PFPageStartState> dropped;
    page.rollBackTo(m_sectionIndex, dropped, nullptr);
    page.setFull(true);
    m_group = nullptr;
    return m_starts.recordPageStart(*moved, &state, page, true);
}

} // namespace zentyr
