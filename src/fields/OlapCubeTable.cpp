#include "fields/OlapCubeTable.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// A fresh viewpoint has every dimension of the cube on one of these.
constexpr OlapAxisNumber axesInOrder[] = {OlapAxisNumber::rows, OlapAxisNumber::columns, OlapAxisNumber::slicer};

Status metaDataFailure()
{
    return reportComError(OlapError::readingMetaDataFailed);
}

Status nameOf(IOlapDescriptor* descriptor, std::wstring& name)
{
    Bstr text;
    if (!descriptor || FAILED(descriptor->name(text.put())))
        return metaDataFailure();
    name = text.str();
    return Status::ok;
}

/// The dimension's level fields, each level's short one and then its long one.
Status addLevelFields(IOlapDimension& dimension, std::vector<DatabaseColumn>& fields)
{
    ComPtr<IOlapDescriptor> descriptor;
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapLevels> levels;
    long count = 0;
    std::wstring dimensionName;
    if (FAILED(dimension.descriptor(descriptor.put())) || FAILED(dimension.hierarchy(hierarchy.put())) || !hierarchy ||
        FAILED(hierarchy->levels(levels.put())) || !levels || FAILED(levels->count(&count)))
        return metaDataFailure();
    RETURN_IF_ERROR(nameOf(descriptor.get(), dimensionName));
    for (long number = 1; number <= count; ++number) {
        ComPtr<IOlapLevel> level;
        ComPtr<IOlapDescriptor> levelDescriptor;
        std::wstring levelName;
        if (FAILED(levels->item(Variant(number), level.put())) || !level ||
            FAILED(level->descriptor(levelDescriptor.put())))
            return metaDataFailure();
        RETURN_IF_ERROR(nameOf(levelDescriptor.get(), levelName));
        // The report names the engine's first level "Level 0", as its level fields count generations from 1.
        const std::int32_t shownLevel = static_cast<std::int32_t>(number) - 1;
        for (const bool isLong : {false, true})
            fields.push_back({.name = buildGenerationName(dimensionName, shownLevel, isLong),
                              .valueType = ValueType::string,
                              .description = levelName,
                              .canBeSelectedOnServer = false});
    }
    return Status::ok;
}

} // namespace

Status OlapCubeTable::readFields(std::vector<DatabaseColumn>& fields) const
{
    fields.clear();
    ComPtr<IOlapConnection> connection;
    RETURN_IF_ERROR(m_cube.logon(connection));
    if (!connection)
        return reportError(Status::userCancelled);
    ComPtr<IOleUndoManager> undo;
    m_cube.getUndoManager(undo);
    EngineReadScope scope(undo.get());
    RETURN_IF_ERROR(scope.open());
    ComPtr<IOlapObject> viewpoint;
    RETURN_IF_ERROR(createEngineObject(viewpoint));
    RETURN_IF_ERROR(createOlapViewpoint(connection.get(), *viewpoint));
    ComPtr<IOlapAxes> axes;
    if (FAILED(viewpoint->axes(axes.put())) || !axes)
        return metaDataFailure();
    for (const OlapAxisNumber number : axesInOrder) {
        ComPtr<IOlapAxis> axis;
        ComPtr<IOlapDimensions> dimensions;
        long count = 0;
        if (FAILED(axes->item(Variant(static_cast<short>(number)), axis.put())) || !axis ||
            FAILED(axis->dimensions(dimensions.put())) || !dimensions || FAILED(dimensions->count(&count)))
            return metaDataFailure();
        for (long index = 1; index <= count; ++index) {
            ComPtr<IOlapDimension> dimension;
            if (FAILED(dimensions->item(Variant(index), dimension.put())) || !dimension)
                return metaDataFailure();
            RETURN_IF_ERROR(addLevelFields(*dimension, fields));
        }
    }
    return scope.close();
}

} // namespace zentyr
