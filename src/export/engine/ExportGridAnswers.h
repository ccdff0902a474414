// ExportGridAnswers answers a record export's questions for the cell tables of grids: the one grid that a module
// below area pairs sees, and a grid object's table, with or without its labels. Cross-tabs and OLAP grids land here;
// until they do, no report has a grid to give, and a grid object's table is not built yet.
//
// The export engine owns one over its record scope; the callback table calls it, and the record loop asks it what
// the report's grids need of each record.
//
//     ExportGridAnswers grids(scope);
//     const GridTableRecord* table = nullptr;
//     RETURN_IF_CALLBACK_FAILED(grids.getGridTable(grid, &table, false));
#pragma once

#include "export/engine/ExportCallbackResult.h"
#include "export/engine/ExportRecordScope.h"
#include "interfaces/ExportRecords.h"
#include "support/Status.h"

namespace zentyr {

class ExportGridAnswers
{
public:
    explicit ExportGridAnswers(const ExportRecordScope& scope) : m_scope(scope) {}
    ExportGridAnswers(const ExportGridAnswers&) = delete;
    ExportGridAnswers& operator=(const ExportGridAnswers&) = delete;

    /// The grid of a module below area pairs: none.
    CallbackResult getGridTableLegacy(const GridTableRecord** table) const;
    /// The cell table of `grid`; `labelled` asks for its row and column labels too.
    CallbackResult getGridTable(const GridObjectRecord* grid, const GridTableRecord** table, bool labelled) const;

    /// Cross-tabs that the record pass does not total are totalled as the pages are made, so the pages must be
    /// counted before the first record.
    bool needPagesFirst() const;
    /// At a record where groups end (`groupsEnd`) a module below area pairs is handed the value grids of the
    /// report's cross-tabs and OLAP grids: not built yet.
    Status handOutGridsAtRecord(bool groupsEnd) const;

private:
    const ExportRecordScope& m_scope;
};

} // namespace zentyr
