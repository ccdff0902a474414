// ExportGridAnswers answers a record export's questions for the cell tables of grids: the one grid that a module
// below area pairs sees (none: such a module is refused a report whose grids have values), and a grid object's table
// at the current record, with or without its summary labels. It holds the last table it built, and the layout and
// shared records behind it, until the next one or its end.
//
// The export engine owns one over its record scope; the callback table calls it, and the record loop asks it what
// the report's grids need of each record.
//
//     ExportGridAnswers grids(scope);
//     const GridTableRecord* table = nullptr;
//     RETURN_IF_CALLBACK_FAILED(grids.getGridTable(grid, &table, false));
#pragma once

#include "export/engine/ExportCallbackResult.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportGridTable.h"
#include "export/engine/ExportRecordScope.h"
#include "interfaces/ExportRecords.h"
#include "support/Status.h"

namespace zentyr {

class ExportGridAnswers
{
public:
    explicit ExportGridAnswers(const ExportRecordScope& scope) : m_scope(scope) {}
    ~ExportGridAnswers();
    ExportGridAnswers(const ExportGridAnswers&) = delete;
    ExportGridAnswers& operator=(const ExportGridAnswers&) = delete;

    /// The grid of a module below area pairs: none.
    CallbackResult getGridTableLegacy(const GridTableRecord** table) const;
    /// The cell table of `grid`; `labelled` asks for its row and column labels too.
    CallbackResult getGridTable(const GridObjectRecord* grid, const GridTableRecord** table, bool labelled);

    /// Cross-tabs that the record pass does not total are totalled as the pages are made, so the pages must be
    /// counted before the first record.
    bool needPagesFirst() const;
    /// At a record where groups end (`groupsEnd`) a module below area pairs cannot be given the grids of the report:
    /// the export fails once a cross-tab has a grid at the record.
    Status handOutGridsAtRecord(bool groupsEnd) const;
    /// Lets go of the table handed out last, and clears the layout.
    void releaseTable();

private:
    /// The run-time grid of the grid at the current record; an OLAP grid's read from its cube to the last cell.
    Status valueGridAtRecord(const GridObjectRecordData& record, RefPtr<DSValueGrid>& values) const;

    const ExportRecordScope& m_scope;
    DSGridExportLayout m_layout;
    ExportContext m_context;
    GridTableRecordData* m_table = nullptr;
};

} // namespace zentyr
