// The body of a page, record by record: the group headers that open at the record, its details as many times as
// they print, the group footers that close there, and the group headers repeated at the top of a page that goes on
// inside a group. A group kept together that did not end on the page moves whole to the next. The page generator
// owns one; each area goes to the area formatter.
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

namespace zentyr {

class DSStatusSink;
class PFAreaFormatter;
class PFFormattedPage;
class PFKeptGroup;
class PFPageStartState;
class RDAreaPair;
struct PFPagePass;

class PFPageBody
{
public:
    PFPageBody(PFPagePass& pass, PFAreaFormatter& areas, PFKeptGroup& keptGroup)
        : m_pass(pass), m_areas(areas), m_keptGroup(keptGroup)
    {}

    /// Fills the page from the window's record on, until it is full, stopped or the records end.
    Status run(PFPageStartState& state, PFFormattedPage& page, DSStatusSink* sink);
    /// The group headers that repeat on a page that starts inside their group, above the section it starts in.
    Status repeatGroupHeaders(PFPageStartState& state, PFFormattedPage& page);

private:
    Status formatGroupHeaders(PFPageStartState& state, PFFormattedPage& page);
    Status formatDetails(PFPageStartState& state, PFFormattedPage& page);
    Status formatGroupFooters(PFPageStartState& state, PFFormattedPage& page, const RDAreaPair*& closed,
                              bool& footerComplete);
    /// How deep in its hierarchy the group of `level` (1 the outermost) lies at the current record: its indent
    /// counts that often. 0 for a group that is not ordered by a hierarchy.
    Twips hierarchyLevelAt(int level) const;

    PFPagePass& m_pass;
    PFAreaFormatter& m_areas;
    PFKeptGroup& m_keptGroup;
};

} // namespace zentyr
