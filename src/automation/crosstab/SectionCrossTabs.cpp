#include "automation/crosstab/SectionCrossTabs.h"

#include "automation/AutomationMessages.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/definition/GridObjects.h"

namespace zentyr {

namespace {

/// A cross-tab totals the records of the whole report or of one group's instance; the page's sections and the
/// details have no records of their own to total.
bool takesCrossTabs(const RDSection& section)
{
    const AreaPairKind kind = section.getAreaPairKind();
    return kind == AreaPairKind::report || kind == AreaPairKind::group;
}

} // namespace

AutomationResult SectionCrossTabs::addCrossTab(LONG left, LONG top, ICrossTabObject** object)
{
    if (!takesCrossTabs(m_placement.section()))
        return AutomationText::invalidSection;
    const std::optional<TwipsRect> rect = SectionPlacement::rectAt(left, top, newCrossTabSize);
    if (!rect)
        return E_INVALIDARG;
    // A grid's id is one byte, which its saved instances and totals are found by.
    const GridObjects& grids = m_placement.report().gridObjects();
    if (grids.crossTabs().size() + grids.olapGrids().size() >= mostGridObjects)
        return E_OUTOFMEMORY;
    auto crossTab = std::make_unique<RDCrossTabObject>(m_placement.section());
    // A cross-tab without groups has no layout of its own: it keeps the size it is given until its first group.
    crossTab->setSize(newCrossTabSize);
    return m_placement.placeAndAnswer(std::move(crossTab), *rect, object);
}

} // namespace zentyr
