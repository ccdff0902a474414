#include "grids/OlapAnalysisInstance.h"

#include "framework/ComPtr.h"
#include "grids/DSObjectInstance.h"
#include "grids/DSOlapGridInstance.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapEngineState.h"
#include "olap/RDOlapCubeInfo.h"

namespace zentyr {
namespace {

/// The cube kind of value grid of the instance's chart or map; null for any other object.
RDOlapValueGridDefinition* olapValuesOf(const DSObjectInstance& instance)
{
    RDReportObject* object = instance.getKey().getObject();
    RDAnalysisObject* analysis = object ? object->asAnalysis() : nullptr;
    if (!analysis || !analysis->isOlapKind())
        return nullptr;
    return dynamic_cast<RDOlapValueGridDefinition*>(analysis->getValueGridDefinition());
}

} // namespace

Status getOlapAnalysisEngineObject(const DSObjectInstance& instance, IUnknown** object)
{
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
    const RDOlapValueGridDefinition* values = olapValuesOf(instance);
    const RDOlapGridObject* grid = values ? values->getGridObject() : nullptr;
    has = grid && grid->usesFieldLinks();
    return Status::ok;
}

Status applyOlapAnalysisSlice(const DSObjectInstance& instance, const std::vector<std::wstring>& members, bool& allSet)
{
    RDOlapValueGridDefinition* values = olapValuesOf(instance);
    RDOlapGridObject* grid = values ? values->getGridObject() : nullptr;
    if (!grid)
        return Status::ok;
    ComPtr<IOleUndoManager> manager;
    if (const RDOlapCubeInfo* cube = grid->getCubeInfo())
        cube->getUndoManager(manager);
    // Choosing the members belongs to no command of the user's.
    EngineReadScope scope(manager.get());
    RETURN_IF_ERROR(scope.open());
    ComPtr<IOlapObject> viewpoint;
    Status status = values->getViewpoint(viewpoint);
    if (succeeded(status))
        status = DSOlapGridInstance::applySliceMembers(viewpoint.get(), *grid, members, allSet);
    const Status closed = scope.close();
    return failed(status) ? status : closed;
}

} // namespace zentyr
