#include "grids/ObjectInstanceKeyBuilder.h"

#include "model/ObjectRoles.h"
#include "model/grid/RDGridObject.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSGroupAccessor.h"

namespace zentyr {

Status buildObjectInstanceKey(DSObjectInstanceKey& key, DSRecordWindow& window, RDReportObject& object)
{
    auto* dataSource = dynamic_cast<DSDataSource*>(window.getDataSource());
    key = DSObjectInstanceKey(&object, dataSource);
    const auto* grid = dynamic_cast<const RDGridObject*>(&object);
    if (!grid || !dynamic_cast<const CrossTabRole*>(&object))
        return notBuiltYet("the instance keys of charts, maps and OLAP grids");
    const DSRecordBuffer* record = window.current();
    if (!dataSource || !record)
        return reportError(Status::notSupported);
    std::uint32_t number = 0;
    if (const std::uint16_t level = grid->getPlacementGroupNumber(); level != 0) {
        RETURN_IF_ERROR(dataSource->loadTotaller(nullptr));
        GroupAccessorPtr group;
        RETURN_IF_ERROR(dataSource->getGroupNodeAt(level, record->getRecordNumber(), group));
        if (!group)
            return reportError(Status::notSupported);
        number = group->getFirstRecordNumber();
    }
    key.setGroupSortValues({number});
    return Status::ok;
}

} // namespace zentyr
