/*
 * Finds the run-time grid behind a grid object's record and has a table record made from it,
 * keeping that table as the single one handed out. Each valid request first frees the previous
 * table, so a module may use a table only until it asks again. The record loop's two questions,
 * whether pages come first and whether the grids rule out the module, read the report without
 * touching the table.
 */
#include "export/engine/ExportGridAnswers.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "export/DSExportFormatLibrary.h"
#include "export/engine/EngineMessages.h"
#include "export/engine/ExportGridKinds.h"
#include "framework/ResourceStrings.h"
#include "grids/DSOlapGrid.h"
#include "grids/DSValueGridManager.h"
#include "model/RDReportDefinition.h"
#include "model/grid/RDGridObject.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/objects/ObjectKinds.h"
#include "pages/grid/PFGridValueGridSource.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

// The table goes before the context's fields, since it was made with that context.
ExportGridAnswers::~ExportGridAnswers()
{
    releaseTable();
    m_context.fields.clear();
}

void ExportGridAnswers::releaseTable()
{
    // The member is null before the old table is freed, so a repeated release cannot free it
    // twice.
    freeGridTableRecord(std::exchange(m_table, nullptr));
    m_layout.clear();
}

// Succeeds with a null table: having no grid is an answer, not an error.
CallbackResult ExportGridAnswers::getGridTableLegacy(const GridTableRecord** table) const
{
    if (!m_scope.window() || !table)
        return CallbackResult::badArgument;
    *table = nullptr;
    return CallbackResult::ok;
}

CallbackResult ExportGridAnswers::getGridTable(const GridObjectRecord* grid, const GridTableRecord** table,
                                               bool labelled)
{
    // The size must match exactly before the record is read as the engine's larger
    // GridObjectRecordData below.
    if (!m_scope.window() || !grid || !table || grid->size != sizeof(GridObjectRecord))
        return CallbackResult::badArgument;
    *table = nullptr;
    // Done before the remaining checks, so the previous table is gone even if this request then
    // fails or finds no values.
    releaseTable();
    const auto& record = static_cast<const GridObjectRecordData&>(*grid);
    if (!record.object)
        return CallbackResult::badArgument;
    RefPtr<DSValueGrid> values;
    if (failed(valueGridAtRecord(record, values)))
        return CallbackResult::failed;
    // A grid without values at this record is no failure: the caller gets ok and a null table.
    if (!values)
        return CallbackResult::ok;
    const GridTableSource source{.engine = this, .window = m_scope.window(), .values = values, .context = &m_context};
    switch (makeGridTableRecord(&m_table, record, m_layout, source, labelled)) {
    case ExportBuildResult::ok: *table = m_table; return CallbackResult::ok;
    case ExportBuildResult::badArgument: return CallbackResult::badArgument;
    default: return CallbackResult::failed;
    }
}

// The static_cast to an OLAP grid rests on the record's isOlapGrid flag alone, so the flag must
// agree with the object.
Status ExportGridAnswers::valueGridAtRecord(const GridObjectRecordData& record, RefPtr<DSValueGrid>& values) const
{
    values = nullptr;
    if (!record.isOlapGrid)
        return gridValueGridSource().getValueGrid(m_scope.window(), *record.object, values);
    // The table lays an OLAP grid out whole, so its instance's grid is read from the cube to its last cell.
    auto& grid = const_cast<RDOlapGridObject&>(static_cast<const RDOlapGridObject&>(*record.object));
    RefPtr<DSOlapGrid> filled;
    RETURN_IF_ERROR(m_scope.document().savedData().olapGridManager().getFilledGrid(*m_scope.window(), grid, filled));
    values = std::move(filled);
    return Status::ok;
}

bool ExportGridAnswers::needPagesFirst() const
{
    const RDReportDefinition* report = m_scope.document().getReportDefinition();
    // One cross-tab totalled in the record pass is enough to make this false, as is a report
    // without cross-tabs.
    return report && report->gridObjects().hasCrossTabs() && !report->gridObjects().anyCrossTabTotalledInPass();
}

Status ExportGridAnswers::handOutGridsAtRecord(bool groupsEnd) const
{
    const RDReportDefinition* report = m_scope.document().getReportDefinition();
    if (!groupsEnd || m_scope.moduleVersion() >= areaPairModuleVersion || !report)
        return Status::ok;
    // Grids without values are passed over; the first one with values ends the export with an
    // error, and the rest are not asked.
    for (const RDGridObject* grid : report->gridObjects().grids()) {
        RefPtr<DSValueGrid> values;
        RETURN_IF_ERROR(gridValueGridSource().getValueGrid(m_scope.window(), *grid, values));
        if (values)
            return reportError(ExportEngineError::exportFailed, loadString(ExportEngineString::gridsNotSupported));
    }
    return Status::ok;
}

} // namespace zentyr
