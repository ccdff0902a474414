// What the steps of a page ask of the generator that formats it, and that a generator of another kind answers its own
// way: where the next page starts, whether a section stands at the top of its column, and whether a section kept
// together fits no page at all. The page generator implements it; its page body, area runs and kept group call it.
#pragma once

#include "support/Status.h"

namespace zentyr {

class PFFormattedPage;
class PFPageStartState;
class RDArea;
class RDSection;

class PFPageStarts
{
public:
    /// The next page starts at `state`, after the page that starts at `previous`; `notDetail` when it starts a group
    /// of its own rather than going on with the details.
    virtual Status recordPageStart(PFPageStartState& state, PFPageStartState* previous, PFFormattedPage& page,
                                   bool notDetail) = 0;
    virtual bool isAtTopOfColumn(const PFFormattedPage& page, const RDArea& area) const = 0;
    /// A section kept together that no page could hold whole, which is then cut where this page ends.
    virtual bool fitsNoPage(const RDSection& section) const = 0;

protected:
    ~PFPageStarts() = default;
};

} // namespace zentyr
