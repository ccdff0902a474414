// Whether a cross-tab's saved grids still fit the cross-tab, before a run that would show them.
#include "grids/DSCrossTabGrid.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/grid/RDGridObject.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"

namespace zentyr {

Status RDCrossTabDefinition::onTotallerCheck(DataSourceManager& manager, DSDataSourceBase& dataSource, bool& fits)
{
    fits = true;
    auto* records = objectCast<DSDataSource>(&dataSource);
    RDGridObject* object = getOwner();
    if (!records || !object || !isTotalledInPass() || !records->passState().totallerComplete)
        return Status::ok;
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(records);
    RETURN_IF_ERROR(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    RefPtr<DSValueGrid> grid;
    const Status found = records->getValueGrid(*window, *object, grid);
    // A group's cross-tab has no instance in a report without records, so there is nothing saved to outgrow.
    if (found == Status::notSupported)
        return Status::ok;
    RETURN_IF_ERROR(found);
    const auto* crossTabGrid = dynamic_cast<const DSCrossTabGrid*>(grid.get());
    if (!crossTabGrid || crossTabGrid->getRowCount() == 0 || crossTabGrid->getColumnCount() == 0)
        return Status::ok;
    // The grand total, last in both directions, holds a value of every summary that was totalled. A summary added or
    // removed since would leave the cells blank, or show another summary's figures.
    const DSSummaryValues* total =
        crossTabGrid->getValues(crossTabGrid->getRowCount() - 1, crossTabGrid->getColumnCount() - 1);
    if (!total || total->size() == getSummaryCount())
        return Status::ok;
    fits = false;
    return manager.discardSavedData(true);
}

} // namespace zentyr
