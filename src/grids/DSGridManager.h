// The value grids of a report's charts and maps, one for each instance of an object: the whole report for an object
// in the report header or footer, each group of its level for one in a group header or footer. A grid is built when
// first asked for, from the records of its instance, and kept until its object or its data source changes; a report
// saved with its data keeps its grids in its "AnalysisGridsStream", so that its charts and maps are drawn again
// without the database.
//
// Records 97 (the long 2, then the stream's number) and 98 in the report's contents; in the stream, record 106 with the
// number of grids, each grid's own records, and record 107.
//
// The data source manager makes it on first use and owns it, and with it every grid.
//
//     RefPtr<DSGridValueBase> grid;
//     RETURN_IF_ERROR(manager.getGrid(window, chart, grid)); // null: the object has no values at this record
#pragma once

#include "grids/DSChartValueGrid.h"
#include "grids/DSObjectInstance.h"
#include "support/Status.h"
#include "support/objects/CSObject.h"

#include <map>
#include <tuple>
#include <vector>

namespace zentyr {

class CSRecordStream;
class DSDataSource;
class DSRecordWindow;
class RDReportDocument;
class RDReportObject;

class DSGridManager final : public CSObject
{
public:
    explicit DSGridManager(RDReportDocument& document) : m_document(document) {}

    /// The grid of the chart's or map's instance at the window's current record: the one kept, else one built now and
    /// kept when it has a row. Null for another kind of object, one outside a report or group area, and a fill that
    /// gave no row; a failed fill is passed on.
    Status getGrid(DSRecordWindow& window, RDReportObject& object, RefPtr<DSGridValueBase>& grid);
    /// The instance of the chart or map at the window's current record (DSChartInstance.h, DSMapInstance.h), which
    /// then shows the grid of getGrid; null where the object has no values at this record. It is named as its grid
    /// is: by its data source and the first record of its group, 0 for the whole report.
    Status getInstance(DSRecordWindow& window, RDReportObject& object, DSObjectInstance*& instance);
    /// Which instance the window's current record shows. Status::notSupported without a data source, and for an
    /// object of a group without a current record or group.
    static Status buildKey(DSRecordWindow& window, const RDAnalysisObject& object, DSGridKey& key);

    /// Keeps a grid that a totaller made itself.
    void addGrid(RefPtr<DSGridValueBase> grid);
    const std::vector<RefPtr<DSGridValueBase>>& grids() const { return m_grids; }
    void removeGridsOfObject(const RDReportObject& object);
    /// Those whose data source is this one, or has it as its effective one.
    void removeGridsOfDataSource(const DSDataSource* dataSource);
    /// Those of the data source; with `onlyStale`, only those built from records that it has let go of since.
    void removeGridsForDataSource(const DSDataSource* dataSource, bool onlyStale);
    /// Those whose object has no complete value-grid definition.
    void removeInvalidGrids();
    /// Those of charts of the details that draw one category for each record, in the records' order: files of
    /// versions before 10.2 built them otherwise, and a new sort of the records puts them in another.
    void removeOptionDetailGrids();
    /// The grids of one data source become another's, of whose data they are then.
    void moveGrids(const DSDataSource* from, DSDataSource* to);
    /// The grids of the data source are of its data as it is now.
    void refreshGenerations(const DSDataSource* dataSource);
    /// Every grid labels its headings for the current locale again when next handed out.
    void markAllForRelabel();
    void clearGrids();

    /// Writes the grid stream under a fresh number of the document.
    Status writeRecords(CSRecordStream& stream) const override;
    /// A missing record 97 means no grids. The grid stream is read and then destroyed; a damaged one costs only its
    /// grids, which are built again when asked for.
    Status readRecords(CSRecordStream& stream);

private:
    /// What names an instance, for finding its grid without a walk over all of them: a report with a chart in each
    /// of a thousand groups asks for a thousand grids.
    using KeyIndex = std::tuple<const void*, const void*, std::uint16_t, std::int32_t>;
    static KeyIndex indexOf(const DSGridKey& key)
    {
        return {key.object, key.dataSource, key.groupLevel, key.groupNumber};
    }
    void keep(RefPtr<DSGridValueBase> grid);
    void reindex();

    Status createGrid(DSRecordWindow& window, RDAnalysisObject& object, std::unique_ptr<DSGridKey> key,
                      RefPtr<DSGridValueBase>& grid);

    RDReportDocument& m_document;
    std::vector<RefPtr<DSGridValueBase>> m_grids;
    std::map<KeyIndex, DSGridValueBase*> m_byKey;
};

} // namespace zentyr
