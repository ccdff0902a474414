/*
 * Connects charts and maps drawn from an OLAP grid with the cube's viewpoint. Each operation
 * starts from the instance's key, finds the value grid definition through olapValuesOf, and does
 * nothing, successfully, when there is none. The slice path sets the members named by a list of
 * texts, while the group path walks the grid's field entries and selects by the field's values at
 * the window's record. The DSObjectInstance methods at the end forward to these functions, and
 * applyOlapAnalysisGroupMembers calls back into applyAxisMembers for each entry, which finds the
 * dimension and hands it to selectAxisMembers.
 */
#include "grids/OlapAnalysisInstance.h"

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "grids/DSObjectInstance.h"
#include "grids/DSOlapGridInstance.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridFieldEntry.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// The cube kind of value grid of the instance's chart or map; null for any other object.
RDOlapValueGridDefinition* olapValuesOf(const DSObjectInstance& instance)
{
    // Each step may give null: a key without an object, an object that is no analysis, or an
    // analysis of another kind. The cast also gives null for a value grid of a different class, so
    // callers need only one test.
    RDReportObject* object = instance.getKey().getObject();
    RDAnalysisObject* analysis = object ? object->asAnalysis() : nullptr;
    if (!analysis || !analysis->isOlapKind())
        return nullptr;
    return dynamic_cast<RDOlapValueGridDefinition*>(analysis->getValueGridDefinition());
}

/// The axis's dimension that the entry names; null when the viewpoint's axis has none of that name.
Status findEntryDimension(IOlapObject& viewpoint, OlapAxisNumber axis, const RDOlapGridFieldEntry& entry,
                          ComPtr<IOlapDimension>& dimension)
{
    ComPtr<IOlapDimensions> dimensions;
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, axis, dimensions));
    // The match is by the entry's text among the dimensions of this one axis; a caller that does
    // not know the axis has to try both.
    return findEngineItemByName(entry.text(), *dimensions, dimension);
}

} // namespace

Status getOlapAnalysisEngineObject(const DSObjectInstance& instance, IUnknown** object)
{
    // The result is cleared before anything can go wrong, so the caller never sees a stale
    // pointer. Every path returns ok, and null is the only sign that there is no viewpoint.
    if (object)
        *object = nullptr;
    RDOlapValueGridDefinition* values = olapValuesOf(instance);
    ComPtr<IOlapObject> viewpoint;
    // A viewpoint that cannot be opened is not handed out; the chart's filling says why it has none.
    if (!object || !values || failed(values->getViewpoint(viewpoint)) || !viewpoint)
        return Status::ok;
    *object = ComPtr<IUnknown>(viewpoint.get()).detach();
    return Status::ok;
}

Status hasOlapAnalysisSlice(const DSObjectInstance& instance, bool& has)
{
    // Answered from the definitions alone; the viewpoint is not opened for it.
    const RDOlapValueGridDefinition* values = olapValuesOf(instance);
    const RDOlapGridObject* grid = values ? values->getGridObject() : nullptr;
    has = grid && grid->usesFieldLinks();
    return Status::ok;
}

Status applyOlapAnalysisSlice(const DSObjectInstance& instance, const std::vector<std::wstring>& members, bool& allSet)
{
    RDOlapValueGridDefinition* values = olapValuesOf(instance);
    RDOlapGridObject* grid = values ? values->getGridObject() : nullptr;
    // Without a grid `allSet` is left as the caller set it, so it should be given a value before
    // the call.
    if (!grid)
        return Status::ok;
    // The manager stays null when the grid has no cube info, and the scope is then made with null.
    ComPtr<IOleUndoManager> manager;
    if (const RDOlapCubeInfo* cube = grid->getCubeInfo())
        cube->getUndoManager(manager);
    // Choosing the members belongs to no command of the user's.
    EngineReadScope scope(manager.get());
    RETURN_IF_ERROR(scope.open());
    ComPtr<IOlapObject> viewpoint;
    // From here until the scope is closed, failures are kept in `status` instead of returned at
    // once, so that close() is reached and its own result can be reported. The first failure wins:
    // a failed selection hides a failed close.
    Status status = values->getViewpoint(viewpoint);
    if (succeeded(status))
        status = DSOlapGridInstance::applySliceMembers(viewpoint.get(), *grid, members, allSet);
    const Status closed = scope.close();
    return failed(status) ? status : closed;
}

Status applyOlapAnalysisGroupMembers(const DSObjectInstance& instance, DSRecordWindow& window)
{
    RDOlapValueGridDefinition* values = olapValuesOf(instance);
    RDOlapGridObject* grid = values ? values->getGridObject() : nullptr;
    // Tested before the viewpoint is asked for, so a grid without field entries does not cause the
    // cube to be opened. Past this point a missing viewpoint is an error, unlike in
    // getOlapAnalysisEngineObject.
    if (!grid || !grid->olapDefinition().hasFieldEntries())
        return Status::ok;
    ComPtr<IOlapObject> viewpoint;
    RETURN_IF_ERROR(values->getViewpoint(viewpoint));
    if (!viewpoint)
        return reportError(OlapError::cannotOpenCube);
    // applyAxisMembers is not const, while this function takes the instance as const like its
    // neighbours.
    DSObjectInstance& chosen = const_cast<DSObjectInstance&>(instance);
    return DSOlapGridInstance::applyFieldEntries(*grid, [&](const RDOlapGridFieldEntry& entry) {
        return chosen.applyAxisMembers(entry, *grid, *viewpoint, window);
    });
}

// The instances' operations with the engine

Status DSObjectInstance::setEngineObject(IUnknown* object)
{
    m_engineObject = object;
    return Status::ok;
}

// Asks the value grid for its viewpoint instead of returning what setEngineObject stored.
Status DSObjectInstance::getEngineObject(IUnknown** object) const
{
    return getOlapAnalysisEngineObject(*this, object);
}

Status DSObjectInstance::hasEngineSlice(bool& has) const
{
    return hasOlapAnalysisSlice(*this, has);
}

Status DSObjectInstance::applyEngineSlice(const std::vector<std::wstring>& members)
{
    // `allSet` is dropped here: a list whose length does not fit the slice conditions sets no
    // member and still counts as success.
    bool allSet = false;
    return applyOlapAnalysisSlice(*this, members, allSet);
}

Status DSObjectInstance::applyGroupMembers(DSRecordWindow& window, const std::vector<std::wstring>& /*members*/)
{
    // The member texts are not used; the window's record decides what is selected.
    return applyOlapAnalysisGroupMembers(*this, window);
}

Status DSObjectInstance::applyAxisMembers(const RDOlapGridFieldEntry& entry, RDOlapGridObject& grid,
                                          IOlapObject& viewpoint, DSRecordWindow& window)
{
    ComPtr<IOlapDimension> dimension;
    // Rows are searched first and columns only if that finds nothing. An entry whose dimension is
    // on neither axis is passed over without an error.
    RETURN_IF_ERROR(findEntryDimension(viewpoint, OlapAxisNumber::rows, entry, dimension));
    if (!dimension)
        RETURN_IF_ERROR(findEntryDimension(viewpoint, OlapAxisNumber::columns, entry, dimension));
    return dimension ? selectAxisMembers(*dimension, entry, grid, window) : Status::ok;
}

Status DSObjectInstance::selectAxisMembers(IOlapDimension& dimension, const RDOlapGridFieldEntry& entry,
                                           RDOlapGridObject& grid, DSRecordWindow& window)
{
    const RDOlapValueGridDefinition* values = olapValuesOf(*this);
    RDFieldDefinition* field = entry.field();
    if (!values || !field)
        return Status::ok;
    ComPtr<IOlapDescriptor> descriptor;
    Bstr name;
    if (FAILED(dimension.descriptor(descriptor.put())) || !descriptor || FAILED(descriptor->uniqueName(name.put())))
        return reportError(OlapError::readingMetaDataFailed);
    // The level of the chart's groups or series that the dimension gives; all the levels it shows where the chart
    // takes the grid's axes.
    std::int32_t level = 0;
    // For example, a dimension equal to names[0] with a chart level of 2 gives the span 2 to 2. A
    // dimension that is neither of the chart's two is left unfiltered.
    if (!values->getAxisFilterOption()) {
        const auto& names = values->getChartDimensions();
        if (name.view() == names[0])
            level = values->getChartLevels()[0];
        else if (name.view() == names[1])
            level = values->getChartLevels()[1];
        else
            return Status::ok;
    }
    OlapLevelSpan levels{level, level};
    // Level 0 stands for no single level: it remains when the chart takes the grid's axes, and
    // also when the chart's own level is 0. The span then becomes the dimension's full range.
    if (level == 0)
        RETURN_IF_ERROR(getLevelRange(dimension, grid.getCubeInfo(), levels.lowest, levels.highest));
    return DSOlapGridInstance::selectByFieldValues(dimension, levels, *field, window);
}

} // namespace zentyr
