#include "model/olap/RDOlapGridObject.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/DSValueGridManager.h"
#include "model/RDReportDefinition.h"
#include "olap/OlapMessages.h"
#include "records/manager/DataSourceManager.h"
#include "model/definition/GridObjects.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/objects/ObjectKinds.h"
#include "model/olap/RDOlapGridStyle.h"
#include "formats/object/RDReportObjectFormat.h"
#include "pages/grid/PFFormattedOlapGridObject.h"

#include <algorithm>

namespace zentyr {

RDOlapGridObject::RDOlapGridObject(RDSection& section) : RDGridObject(&section, nullptr)
{
    ignoreStatus(createDefinition());
    designObjectFormat().canGrow = true;
    // A grid is split at a page break, never kept together: as one read from a file is.
    designObjectFormat().keepTogether = false;
    registerWithReport(false);
    ignoreStatus(RDOlapGridSectionHeadingObject::createForGrid(*this, m_heading));
}

RDOlapGridObject::~RDOlapGridObject()
{
    leaveReport();
    if (getDefinition())
        olapDefinition().setViewpoint(nullptr);
}

const ObjectKindRow& RDOlapGridObject::kind() const
{
    return ObjectKinds::olapGrid;
}

Status RDOlapGridObject::createDefinition()
{
    auto style = std::make_unique<RDOlapGridStyle>();
    auto definition = std::make_unique<RDOlapGridDefinition>(*style);
    style.release(); // held by the definition
    definition->setOwner(this);
    setDefinition(definition.release());
    return Status::ok;
}

// A report that holds every id it can give keeps the grid out of its registry, and the grid id at 0.
void RDOlapGridObject::registerWithReport(bool keepGridId)
{
    RDReportDefinition* report = getReportDefinition();
    if (!report || m_report == report)
        return;
    GridId id = RDGridObject::getGridId();
    const bool keeps = keepGridId && !report->gridObjects().findOlapGridById(id);
    if (!keeps && failed(report->gridObjects().newGridId(*this, id)))
        return;
    setGridId(id);
    report->gridObjects().registerGridObject(*this);
    m_report = report;
}

void RDOlapGridObject::leaveReport()
{
    if (m_report)
        m_report->gridObjects().unregisterGridObject(*this);
    m_report = nullptr;
}

void RDOlapGridObject::recalcLayout()
{
    RDGridObject::recalcLayout();
    m_gridWidth = getWidth();
    m_gridHeight = getHeight();
    if (m_heading)
        m_heading->layoutLines();
}

Twips RDOlapGridObject::getInnerRowLabelWidth() const
{
    if (!getIndentRowLabels())
        return getLabelAreaSize().width;
    const RDOlapGridDefinition& definition = olapDefinition();
    const std::size_t runs = definition.getRowDimensionCount();
    Twips width = 0;
    for (std::size_t run = runs; run-- > 0;) {
        const std::size_t first = definition.getFirstRowOfRowDimension(run);
        const std::size_t count = definition.getRowCountOfRowDimension(run);
        Twips widest = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Twips indent = static_cast<Twips>(i) * getIndentWidth();
            widest = std::max(widest, definition.getRow(first + i)->getLabelOuterWidth() + indent);
        }
        width += widest;
    }
    if (runs > 1)
        width += getLineWidth(GridLineKind::rowLabelVertical) * static_cast<Twips>(runs - 1);
    return width + getLineWidth(GridLineKind::rowLabelRight) + getLineWidth(GridLineKind::rowLabelLeft);
}

bool RDOlapGridObject::levelRangesStorable() const
{
    return getDefinition() && olapDefinition().rowRunsConsistent() && olapDefinition().columnRunsConsistent();
}

Status RDOlapGridObject::changeCube(RDOlapCubeInfo* cube)
{
    const Status moved = olapDefinition().changeCube(cube);
    if (failed(moved) && moved != OlapError::dimensionNotFound)
        return moved;
    discardSavedData();
    if (m_heading)
        RETURN_IF_ERROR(m_heading->resynchronise(false));
    return moved;
}

Status RDOlapGridObject::reconcileWithViewpoint(IOlapObject& viewpoint, RDFieldManager& fields, RDOlapCubeInfo* cube,
                                                std::uint8_t& changes)
{
    RETURN_IF_ERROR(olapDefinition().reconcileWithViewpoint(viewpoint, fields, cube, changes));
    const Status heading = m_heading ? m_heading->updateAfterLayoutChange() : Status::ok;
    recalcLayout();
    return heading;
}

void RDOlapGridObject::discardSavedData()
{
    RDReportDefinition* report = getReportDefinition();
    RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    if (!document)
        return;
    if (DSObjectInstanceManager* instances = document->savedData().manager().getObjectInstanceManager())
        instances->removeInstancesOfObject(*this);
    document->savedData().olapGridManager().removeGridsOfObject(*this);
}

// The named members of a grid's dimensions, which follow the names of parameters, come with its named groups.
void RDOlapGridObject::renameField(std::wstring_view, std::wstring_view, FieldKind) {}

Status RDOlapGridObject::pivot()
{
    RETURN_IF_ERROR(openViewpoint());
    return RDGridObject::pivot();
}

Status RDOlapGridObject::openViewpoint()
{
    return openOlapGridViewpoint(*this);
}

Status RDOlapGridObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow&)
{
    formatted = std::make_unique<PFFormattedOlapGridObject>(*this, nullptr);
    return Status::ok;
}

} // namespace zentyr
