#include "pages/grid/PFFormattedOlapGridObject.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "grids/DSOlapGrid.h"
#include "grids/DSValueGridManager.h"
#include "grids/ObjectInstanceKeyBuilder.h"
#include "model/RDReportDefinition.h"
#include "model/grid/RDGridGroup.h"
#include "model/olap/RDOlapGridObject.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/grid/PFFormattedGridObjectState.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSDataSourceOwner.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <optional>
#include <utility>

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
    m_request = &request;
    const Status formatted = PFFormattedGridObject::format(request, dropped);
    m_request = nullptr;
    return formatted;
}

std::pair<std::uint32_t, std::uint32_t> PFFormattedOlapGridObject::rowsOfThePage(const PFFormatRequest& request) const
{
    std::uint32_t first = 0;
    if (isContinuedFromPreviousPage() && request.resumeState)
        if (const auto* state =
                dynamic_cast<const PFFormattedGridObjectState*>(request.resumeState->getObjectState(getReportObject())))
            first = state->getStartRow();
    Twips lowest = 0;
    for (std::size_t group = 0; group < m_olapGrid.getRowCount(); ++group)
        if (const Twips height = m_olapGrid.getRow(group)->getSize().height; height > 0)
            lowest = lowest == 0 ? height : std::min(lowest, height);
    if (lowest == 0 || request.room.y <= 0)
        return {first, UINT32_MAX};
    return {first, static_cast<std::uint32_t>(request.room.y / lowest) + 1};
}

Status PFFormattedOlapGridObject::getValueGrid(DSRecordWindow* window, RefPtr<DSValueGrid>& grid)
{
    grid = nullptr;
    RDReportDefinition* report = m_olapGrid.getReportDefinition();
    RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    if (!window || !document)
        return reportError(Status::notSupported);
    // The pieces after the first show the rows that it read.
    auto& object = const_cast<RDOlapGridObject&>(m_olapGrid);
    const auto [first, count] = m_request ? rowsOfThePage(*m_request) : std::pair<std::uint32_t, std::uint32_t>{0, 0};
    RefPtr<DSOlapGrid> read;
    RETURN_IF_ERROR(document->savedData().olapGridManager().getGridWithRows(*window, object, first, count, read));
    grid = std::move(read);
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
