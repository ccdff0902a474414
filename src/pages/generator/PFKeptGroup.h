// The group of a page that is kept together: the group whose header began on the page with "keep group together",
// where on the page it begins, and the variables and running totals there. A group that does not end on its page
// moves whole to the next one, which then starts at its first record with those variables, unless it began in the
// upper half of page 1. The page generator owns one and clears it when a page begins.
#pragma once

#include "support/Status.h"
#include "support/objects/RefPtr.h"

#include <cstddef>

namespace zentyr {

class PFFormattedPage;
class PFPageStarts;
class PFPageStartState;
class PFVariableSnapshotHolder;
class RDAreaPair;
struct PFPagePass;

class PFKeptGroup
{
public:
    PFKeptGroup(PFPagePass& pass, PFPageStarts& starts);
    ~PFKeptGroup();

    const RDAreaPair* group() const { return m_group; }
    /// Keeps `pair` together from the page's section `sectionIndex` on, with the variables as they stand now.
    void keep(const RDAreaPair& pair, std::size_t sectionIndex);
    /// The group is no longer kept on this page.
    void release() { m_group = nullptr; }
    /// A page begins: nothing is kept.
    void clear();
    /// Whether the kept group, which did not end on the full page, must move to the next page.
    bool mustMove(const PFFormattedPage& page) const;
    /// Takes the kept group off the page and starts the next page at its first record.
    Status move(PFPageStartState& state, PFFormattedPage& page);

private:
    /// The first shown section of the kept group on the page.
    std::size_t start(const PFFormattedPage& page) const;

    PFPagePass& m_pass;
    PFPageStarts& m_starts;
    const RDAreaPair* m_group = nullptr;
    std::size_t m_sectionIndex = 0;
    /// The variables and running totals where the kept group begins, which the next page takes when it moves there.
    RefPtr<PFVariableSnapshotHolder> m_variables;
};

} // namespace zentyr
