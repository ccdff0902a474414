#include "pages/grid/PFFormattedOlapGridObject.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "grids/DSOlapGrid.h"
#include "grids/DSValueGridManager.h"
#include "grids/ObjectInstanceKeyBuilder.h"
#include "model/RDReportDefinition.h"
#include "model/olap/RDOlapGridObject.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSDataSourceOwner.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

#include <optional>

namespace zentyr {

PFFormattedOlapGridObject::PFFormattedOlapGridObject(const RDOlapGridObject& grid, PFFormattedSection* section)
    : PFFormattedGridObject(grid, section), m_olapGrid(grid)
{}

Status PFFormattedOlapGridObject::format(const PFFormatRequest& request, bool& dropped)
{
    std::optional<DSTimingScope> timing;
    if (DSDataSourceBase* source = request.window ? request.window->getDataSource() : nullptr)
        if (DSDataSourceOwner* manager = source->getManager())
            if (DSTimingStatistics* statistics = manager->getTimingStatistics())
                timing.emplace(*statistics, TimingCategory::formattingOlapGrids, false, !isContinuedFromPreviousPage());
    return PFFormattedGridObject::format(request, dropped);
}

Status PFFormattedOlapGridObject::getValueGrid(DSRecordWindow* window, RefPtr<DSValueGrid>& grid)
{
    grid = nullptr;
    RDReportDefinition* report = m_olapGrid.getReportDefinition();
    RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    if (!window || !document)
        return reportError(Status::notSupported);
    RefPtr<DSOlapGrid> filled;
    RETURN_IF_ERROR(document->savedData().olapGridManager().getFilledGrid(
        *window, const_cast<RDOlapGridObject&>(m_olapGrid), filled));
    grid = std::move(filled);
    return Status::ok;
}

Status PFFormattedOlapGridObject::findSavedInstance(DSRecordWindow* window)
{
    return findKeptInstance(window, const_cast<RDOlapGridObject&>(m_olapGrid), m_savedInstance);
}

std::unique_ptr<PFFormattedGridObject> PFFormattedOlapGridObject::makeContinuation() const
{
    return std::make_unique<PFFormattedOlapGridObject>(m_olapGrid, getSection());
}

std::unique_ptr<PFGridValueCell> PFFormattedOlapGridObject::createValueCell(std::uint32_t gridRow,
                                                                            std::uint32_t gridColumn) const
{
    // The grid's one summary object shows the cube's value, as a cross-tab's cell shows each of its summaries.
    return std::make_unique<PFCrossTabValueCell>(gridRow, gridColumn);
}

} // namespace zentyr
