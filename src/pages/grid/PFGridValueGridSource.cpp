/*
 * Hands out the source of run-time grids through one replaceable pointer: while it is null, a
 * stateless default forwards to the data source behind the record window, otherwise the installed
 * source answers.
 */
#include "pages/grid/PFGridValueGridSource.h"

#include "model/grid/RDGridObject.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

class DataSourceGrids final : public PFGridValueGridSource
{
public:
    Status getValueGrid(DSRecordWindow* window, const RDGridObject& object, RefPtr<DSValueGrid>& grid) override
    {
        // Cleared first, so that a failing call does not leave the caller's earlier grid in place.
        grid = nullptr;
        // A drill-down view's window is answered by the data source that it reads through.
        DSDataSource* source = findRecordReader(window);
        if (!source)
            return reportError(Status::notSupported);
        return source->getValueGrid(*window, const_cast<RDGridObject&>(object), grid);
    }
};

DataSourceGrids dataSourceGrids;
PFGridValueGridSource* installed = nullptr;

} // namespace

PFGridValueGridSource& gridValueGridSource()
{
    return installed ? *installed : dataSourceGrids;
}

void installGridValueGridSource(PFGridValueGridSource* source)
{
    installed = source;
}

} // namespace zentyr
