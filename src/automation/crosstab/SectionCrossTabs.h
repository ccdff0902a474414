// The member of a section that places a new, empty cross-tab in it: no groups and no summaries, which the host then
// adds through the cross-tab's RowGroups, ColumnGroups and SummaryFields. Only the sections of the report and of its
// groups take one.
//
//     return SectionCrossTabs(*section).addCrossTab(left, top, object);
#pragma once

#include "automation/objects/SectionPlacement.h"

namespace zentyr {

class SectionCrossTabs
{
public:
    /// A new cross-tab is an inch square, until its groups and summaries give it a layout.
    static constexpr TwipsSize newCrossTabSize{twipsPerInch, twipsPerInch};
    /// A report that holds this many grids, cross-tabs and OLAP grids together, takes no more cross-tabs.
    static constexpr std::size_t mostGridObjects = 255;

    explicit SectionCrossTabs(RDSection& section) : m_placement(section) {}

    AutomationResult addCrossTab(LONG left, LONG top, ICrossTabObject** object);

private:
    SectionPlacement m_placement;
};

} // namespace zentyr
