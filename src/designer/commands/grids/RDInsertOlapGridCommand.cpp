/*
 * Builds a new grid from copies taken when the command was made, so later changes to the caller's
 * lists do not reach it. The constructor keeps its outcome in m_status, which execute() checks
 * before the base class does anything. createObject() tests the limits and has buildGrid() fill an
 * empty grid from the cube, the image and the viewpoint's axes. Only a completely built grid is
 * handed out, and its layout decides the size of the inserted rectangle.
 */
#include "designer/commands/grids/RDInsertOlapGridCommand.h"

#include "designer/commands/objects/ObjectCommandMessages.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/definition/GridObjects.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapHeld.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapLevelRange.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// A group a level that the engine shows of each dimension of the axis, the innermost dimension's last; the groups of
/// a dimension share one level range.
Status appendAxis(RDOlapGridDefinition& definition, IOlapObject& view, OlapAxisNumber axis)
{
    ComPtr<IOlapDimensions> dimensions;
    RETURN_IF_ERROR(getAxisDimensions(view, axis, dimensions));
    long count = 0;
    if (FAILED(dimensions->count(&count)))
        return reportError(OlapError::readingMetaDataFailed);
    // Engine items count from 1 and are taken from the end: with three dimensions k runs 3, 2, 1,
    // and only item 1 is appended with the flag true. An axis without dimensions adds nothing and
    // is no error.
    for (long k = count; k >= 1; --k) {
        ComPtr<IOlapDimension> dimension;
        if (FAILED(dimensions->item(Variant(k), dimension.put())) || !dimension)
            return reportError(OlapError::readingMetaDataFailed);
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
        RETURN_IF_ERROR(getLevelRange(*dimension, definition.getCubeInfo(), lowest, highest));
        OlapHeld<RDOlapLevelRange> range(new RDOlapLevelRange(lowest, highest)); // until the groups hold it
        RETURN_IF_ERROR(axis == OlapAxisNumber::rows
                            ? appendRowsForDimension(definition, *dimension, k == 1, range.get())
                            : appendColumnsForDimension(definition, *dimension, k == 1, range.get()));
    }
    return Status::ok;
}

constexpr std::size_t maxOlapGrids = 255;

} // namespace

RDInsertOlapGridCommand::RDInsertOlapGridCommand(RDReportDocument& document, const RDOlapCubeInfo& cube,
                                                 IOlapObject* view, const OlapGridFieldEntries& fieldEntries,
                                                 const SliceConditions& sliceConditions,
                                                 const RDOlapGridFormatData& look,
                                                 const RDOlapSliceFieldList* headingFields, const RDSection& section,
                                                 const TwipsRect& rect)
    : RDInsertObjectCommand(document, ObjectCommandText::insertOlapGrid, section, rect), m_look(look)
{
    // Running out of memory becomes a status instead of an exception, and execute() then stops
    // before buildGrid() could dereference m_cube.
    try {
        m_cube = std::make_unique<RDOlapCubeInfo>();
        m_cube->copyFrom(cube);
    } catch (const std::bad_alloc&) {
        m_status = Status::memoryFull;
        return;
    }
    // A null `view` does not fail here; createObject() refuses it.
    m_status = m_image.captureFromLists(sliceConditions, headingFields, fieldEntries, view);
}

RDInsertOlapGridCommand::~RDInsertOlapGridCommand() = default;

Status RDInsertOlapGridCommand::execute()
{
    RETURN_IF_ERROR(m_status);
    return RDInsertObjectCommand::execute();
}

Status RDInsertOlapGridCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    if (!section || !m_image.view())
        return Status::notSupported;
    // Each OLAP grid of a report has a one-byte number of its own: a report holds 255 at most.
    const RDReportDefinition* report = section->getReportDefinition();
    // With 254 grids in the report the new one passes as the 255th; with 255 it is refused.
    if (!report || report->gridObjects().olapGrids().size() >= maxOlapGrids)
        return reportError(Status::memoryFull);
    auto grid = std::make_unique<RDOlapGridObject>(*section);
    // A grid that cannot be built is not inserted: it goes with its part-made state.
    RETURN_IF_ERROR(buildGrid(*grid));
    // Only the corner of the requested rectangle counts: 3000 by 2000 at (1000, 500) becomes 5000
    // by 1200 at (1000, 500) if the grid was laid out that large. It therefore has to follow
    // buildGrid(), which ends with the layout.
    setRect(TwipsRect::at(getRect().topLeft(), grid->getSize()));
    object = std::move(grid);
    return Status::ok;
}

Status RDInsertOlapGridCommand::buildGrid(RDOlapGridObject& grid)
{
    RDOlapGridDefinition& definition = grid.olapDefinition();
    applyStyleSnapshot(definition.olapStyle(), m_look);
    if (!definition.setCubeInfoFrom(*m_cube))
        return Status::notSupported;
    ComPtr<IOlapConnection> connection;
    // Uses the definition's own cube info, which appendAxis() also passes to getLevelRange(), so
    // that info must be set first.
    RETURN_IF_ERROR(definition.getCubeInfo()->logon(connection));
    RDReportDefinition* report = grid.getReportDefinition();
    if (!report)
        return Status::notSupported;
    ComPtr<IOlapObject> view;
    std::optional<RDOlapSliceFieldList> headingFields;
    // `view` is set on success even when there are no conditions, heading fields or entries: the
    // image then still holds three zero words and does not count as empty. The dereferences below
    // rely on that.
    RETURN_IF_ERROR(m_image.restoreToLists(definition.sliceConditions(), headingFields, definition.fieldEntries(), view,
                                           *report->getFieldManager()));
    definition.setViewpoint(view.get());
    RETURN_IF_ERROR(appendAxis(definition, *view, OlapAxisNumber::rows));
    RETURN_IF_ERROR(appendAxis(definition, *view, OlapAxisNumber::columns));
    RETURN_IF_ERROR(definition.ensureSummaryField());
    if (RDOlapGridSectionHeadingObject* heading = grid.getHeading(); heading && headingFields)
        RETURN_IF_ERROR(heading->applySliceFieldList(*headingFields, false));
    // Follows both axes, so the definition already has its groups when the formats are applied.
    RETURN_IF_ERROR(applyFormatSnapshot(definition, m_look));
    grid.recalcLayout();
    return Status::ok;
}

} // namespace zentyr
