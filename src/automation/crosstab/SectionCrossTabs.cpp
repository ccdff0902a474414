#include "automation/crosstab/SectionCrossTabs.h"

#include "model/crosstab/RDCrossTabObject.h"

namespace zentyr {

AutomationResult SectionCrossTabs::addCrossTab(LONG left, LONG top, ICrossTabObject** object)
{
    auto crossTab = std::make_unique<RDCrossTabObject>(m_placement.section());
    crossTab->recalcLayout();
    const std::optional<TwipsRect> rect = SectionPlacement::rectAt(left, top, crossTab->getSize());
    if (!rect)
        return E_INVALIDARG;
    return m_placement.placeAndAnswer(std::move(crossTab), *rect, object);
}

} // namespace zentyr
