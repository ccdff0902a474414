#include "export/engine/ExportGridAnswers.h"

#include "document/RDReportDocument.h"
#include "export/DSExportFormatLibrary.h"
#include "model/RDReportDefinition.h"
#include "support/NotBuiltYet.h"

namespace zentyr {

CallbackResult ExportGridAnswers::getGridTableLegacy(const GridTableRecord** table) const
{
    if (!m_scope.window() || !table)
        return CallbackResult::badArgument;
    *table = nullptr;
    return CallbackResult::ok;
}

CallbackResult ExportGridAnswers::getGridTable(const GridObjectRecord* grid, const GridTableRecord** table,
                                               bool /*labelled*/) const
{
    if (!m_scope.window() || !grid || !table)
        return CallbackResult::badArgument;
    *table = nullptr;
    (void)notBuiltYet("the cell tables of grids for export");
    return CallbackResult::failed;
}

bool ExportGridAnswers::needPagesFirst() const
{
    const RDReportDefinition* report = m_scope.document().getReportDefinition();
    return report && report->gridObjects().hasCrossTabs() && !report->gridObjects().anyCrossTabTotalledInPass();
}

Status ExportGridAnswers::handOutGridsAtRecord(bool groupsEnd) const
{
    const RDReportDefinition* report = m_scope.document().getReportDefinition();
    if (m_scope.sink().formatLibrary().getVersion() < areaPairModuleVersion && groupsEnd && report &&
        (report->gridObjects().hasCrossTabs() || report->hasOlapGrids()))
        return notBuiltYet("the value grids of a cross-tab or OLAP grid at a record");
    return Status::ok;
}

} // namespace zentyr
