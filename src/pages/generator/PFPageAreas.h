// The page header and the page footer of a report's pages: the room the footer keeps free of the body, the header
// formatted before the first section of the body that prints (or at the end of a page that had none), and the footer
// formatted with the values of the page's last record. The page generator owns one and tells it when a page begins.
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

namespace zentyr {

class DSRecordWindow;
class PFFormattedPage;
class PFPageStartState;
class PFSectionConditions;
class RDSection;
struct PFPagePass;

class PFPageAreas
{
public:
    /// Learns from the report whether the page footer shows fields, whose variables then carry to the next page.
    PFPageAreas(PFPagePass& pass, const PFSectionConditions& conditions);

    /// The height of the page footer's sections that are not always suppressed; none where the view leaves out the
    /// page areas.
    Twips footerReserve() const;
    void beginPage() { m_headerDone = false; }
    bool isHeaderDone() const { return m_headerDone; }
    Status formatHeader(PFPageStartState& state, PFFormattedPage& page);
    /// The footer at `bodyBottom`, the foot of the page's body.
    Status formatFooter(PFPageStartState& state, PFFormattedPage& page, Twips bodyBottom);

private:
    Status formatSection(RDSection& section, PFFormattedPage& page, bool footer, DSRecordWindow& window);

    PFPagePass& m_pass;
    const PFSectionConditions& m_conditions;
    bool m_headerDone = false;
    bool m_footerHasFields = false;
};

} // namespace zentyr
