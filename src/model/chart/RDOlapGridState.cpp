/*
 * Fills a snapshot of an OLAP grid: it opens the grid's viewpoint, finds one engine dimension for
 * each row and column run, and then takes the layout and style. The order matters, because a
 * dimension that the grid has not bound is looked up in the viewpoint, which must be open by then.
 * The axis getters work later from the kept viewpoint alone and do not use the two lists.
 */
#include "model/chart/RDOlapGridState.h"

#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "framework/Variant.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// The dimension that the group stands for: the one that the grid's opening bound to it, else the viewpoint's of its
/// dimension field.
Status engineDimensionOf(const RDGridGroup& group, IOlapObject& viewpoint, ComPtr<IOlapDimension>& dimension)
{
    const RDOlapGridGroupCondition& condition = olapConditionOf(group);
    dimension = condition.engineDimension();
    if (!dimension && condition.getDimensionField())
        RETURN_IF_ERROR(findDimension(viewpoint, condition.getDimensionField()->getDimensionKey(), dimension));
    // A group with neither a bound dimension nor a dimension field ends here as an error, so the
    // lists never receive a null entry.
    return dimension ? Status::ok : reportError(OlapError::readingMetaDataFailed);
}

} // namespace

void RDOlapGridState::clearDimensions()
{
    m_rowDimensions.clear();
    m_columnDimensions.clear();
}

Status RDOlapGridState::fillFromGrid(RDOlapGridObject& grid)
{
    clearDimensions();
    RETURN_IF_ERROR(openOlapGridViewpoint(grid));
    const RDOlapGridDefinition& definition = grid.olapDefinition();
    IOlapObject* viewpoint = definition.viewpoint();
    if (!viewpoint)
        return reportError(OlapError::cannotOpenCube);
    // The first group of a run stands for the whole run, and entry i of the list belongs to run i.
    for (std::size_t run = 0; run < definition.getRowDimensionCount(); ++run) {
        ComPtr<IOlapDimension> dimension;
        RETURN_IF_ERROR(
            engineDimensionOf(*definition.getRow(definition.getFirstRowOfRowDimension(run)), *viewpoint, dimension));
        m_rowDimensions.push_back(std::move(dimension));
    }
    for (std::size_t run = 0; run < definition.getColumnDimensionCount(); ++run) {
        ComPtr<IOlapDimension> dimension;
        RETURN_IF_ERROR(engineDimensionOf(*definition.getColumn(definition.getFirstColumnOfColumnDimension(run)),
                                          *viewpoint, dimension));
        m_columnDimensions.push_back(std::move(dimension));
    }
    // Set only once both lists are complete, since the axis getters take a viewpoint here as ready
    // to be asked.
    m_viewpoint = viewpoint;
    return takeFormatSnapshot(definition, m_look);
}

void RDOlapGridState::getViewpoint(ComPtr<IOlapObject>& viewpoint) const
{
    if (m_viewpoint)
        viewpoint = m_viewpoint;
}

void RDOlapGridState::axisDimensions(OlapAxisNumber axis, ComPtr<IOlapDimensions>& dimensions) const
{
    if (!m_viewpoint)
        return;
    ComPtr<IOlapAxes> axes;
    ComPtr<IOlapAxis> found;
    ComPtr<IOlapDimensions> held;
    // Each step goes through a local, so a failure part of the way cannot leave the caller with a
    // half-made answer.
    if (FAILED(m_viewpoint->axes(axes.put())) || FAILED(axes->item(Variant(static_cast<short>(axis)), found.put())) ||
        !found || FAILED(found->dimensions(held.put())) || !held)
        return;
    dimensions = held;
}

void RDOlapGridState::getAxisTwoDimensions(ComPtr<IOlapDimensions>& dimensions) const
{
    axisDimensions(OlapAxisNumber::rows, dimensions);
}

void RDOlapGridState::getAxisOneDimensions(ComPtr<IOlapDimensions>& dimensions) const
{
    axisDimensions(OlapAxisNumber::columns, dimensions);
}

} // namespace zentyr
