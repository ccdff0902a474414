// The member of a section that places a new chart in it: a bar chart of 5760 x 2880 twips over a cross-tab of the
// report, whose summary and groups it shows. Only the report's and the groups' sections take one, for only they have
// totals.
//
//     return SectionCharts(*section).addChart(dataType, left, top, crossTab, object);
#pragma once

#include "automation/objects/SectionPlacement.h"

namespace zentyr {

class SectionCharts
{
public:
    static constexpr TwipsSize newChartSize{5760, 2880};

    explicit SectionCharts(RDSection& section) : m_placement(section) {}

    AutomationResult addChart(ZTGraphDataType dataType, LONG left, LONG top, const VARIANT& crossTab,
                              IGraphObject** object);

private:
    SectionPlacement m_placement;
};

} // namespace zentyr
