// The preparation of the data of report objects that have data of their own: subreports and, through their own
// objects, charts, maps, analysis objects, cross-tabs and OLAP grids. Every other object is ready as it is.
#include "records/source/DSDataSource.h"

#include "model/areas/RDSection.h"
#include "model/ObjectRoles.h"
#include "model/objects/RDReportObject.h"
#include "records/layout/DSRecordLayout.h"
#include "records/source/SourceMessages.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSTotallerBase.h"

namespace zentyr {
namespace {

bool hasDataOfItsOwn(const RDReportObject& object)
{
    return object.isSubreport() || object.isChart() || object.isMap() || object.isAnalysisObject() ||
           object.isCrossTab() || object.isOlapGrid();
}

} // namespace

Status DSDataSource::prepareSubreportData(CSObject* /*collector*/, bool& allReady, bool active, bool /*run*/)
{
    if (!active)
        return Status::ok;
    allReady = true;
    for (const RDSection* section : getRecordLayout()->sections()) {
        for (const auto& object : section->objects()) {
            // An object with no data of its own needs no records and is ready: the walk over the records and
            // groups serves only the others.
            if (object && hasDataOfItsOwn(*object))
                return reportError(DataSourceError::preparingObjectData,
                                   notBuiltYet("the data of subreports, charts, maps and grids"));
        }
    }
    return Status::ok;
}

Status DSDataSource::getValueGrid(const GroupPath& position, std::uint32_t record, RDReportObject& object)
{
    if (const auto* crossTab = dynamic_cast<const CrossTabRole*>(&object); crossTab && crossTab->isTotalledInPass()) {
        RETURN_IF_ERROR(loadTotaller(nullptr));
        if (!m_totaller)
            return reportError(Status::notSupported);
        return m_totaller->getCrossTabGrid(static_cast<std::uint16_t>(position.size()), record, object);
    }
    return notBuiltYet("DSCrossTabGridManager: the grid of an object at a record");
}

} // namespace zentyr
