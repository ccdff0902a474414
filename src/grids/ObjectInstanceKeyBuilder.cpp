#include "grids/ObjectInstanceKeyBuilder.h"

#include "grids/DSGridManager.h"
#include "model/ObjectRoles.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/grid/RDGridObject.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSGroupAccessor.h"

namespace zentyr {

DSObjectInstanceKey instanceKeyOf(RDReportObject& object, const DSGridKey& gridKey)
{
    DSObjectInstanceKey key(&object, gridKey.dataSource);
    key.setGroupSortValues({static_cast<std::uint32_t>(gridKey.groupNumber)});
    return key;
}

Status buildObjectInstanceKey(DSObjectInstanceKey& key, DSRecordWindow& window, RDReportObject& object)
{
    // A drill-down view keeps the instances of the data source that it reads through, and its record numbers count
    // from its group's first.
    const DSRecordBuffer* record = window.current();
    std::uint32_t recordNumber = record ? record->getRecordNumber() : 0;
    DSDataSourceBase* viewed = window.getDataSource();
    DSDataSource* dataSource = viewed ? viewed->findRecordReader(recordNumber) : nullptr;
    key = DSObjectInstanceKey(&object, dataSource);
    if (const auto* analysis = dynamic_cast<const RDAnalysisObject*>(&object)) {
        DSGridKey gridKey;
        RETURN_IF_ERROR(DSGridManager::buildKey(window, *analysis, gridKey));
        key = instanceKeyOf(object, gridKey);
        return Status::ok;
    }
    const auto* grid = dynamic_cast<const RDGridObject*>(&object);
    if (!grid || !dynamic_cast<const CrossTabRole*>(&object))
        return notBuiltYet("the instance keys of OLAP grids");
    if (!dataSource)
        return reportError(Status::notSupported);
    std::uint32_t number = 0;
    if (const std::uint16_t level = grid->getPlacementGroupNumber(); level != 0) {
        // A group's instance is that of the record's group; the report's needs no record, and a report without
        // records has one too.
        if (!record)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(dataSource->loadTotaller(nullptr));
        GroupAccessorPtr group;
        RETURN_IF_ERROR(dataSource->getGroupNodeAt(level, recordNumber, group));
        if (!group)
            return reportError(Status::notSupported);
        number = group->getFirstRecordNumber();
    }
    key.setGroupSortValues({number});
    return Status::ok;
}

} // namespace zentyr
