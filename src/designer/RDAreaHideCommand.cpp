/*
 * Switches an area's hiding for drill-down. Execute and undo are the same toggle, so they must
 * alternate for undo to restore the first state.
 */
#include "designer/RDAreaHideCommand.h"

#include "designer/DesignerMessages.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "model/groups/RDGroupAreaPair.h"

namespace zentyr {
namespace {

RDArea* findArea(const RDReportDefinition& report, const RDAreaKey& key)
{
    for (const std::unique_ptr<RDAreaPair>& pair : report.areaPairs()) {
        RDArea* area = pair->getArea(key.isHeader);
        // A pair may lack the header or footer asked for.
        if (area && area->getKey() == key)
            return area;
    }
    return nullptr;
}

} // namespace

RDAreaHideCommand::RDAreaHideCommand(RDReportDocument& document, const RDArea& area)
    : ReportCommand(document, area.getOptions().showArea ? DesignerText::hideSections : DesignerText::showSections),
      m_area(area.getKey())
{}

Status RDAreaHideCommand::toggle()
{
    RDReportDefinition& report = getReport();
    RDArea* area = findArea(report, m_area);
    // The area is looked up on each run by its key; if it is gone, nothing changes.
    if (!area)
        return Status::notSupported;
    report.toggleHideForDrillDown(*area);
    return Status::ok;
}

} // namespace zentyr
