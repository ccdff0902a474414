// The cross-tabs that a report totaller totals while the records are read: those of the report's header and footer
// (and details), which have one instance for the whole report. Each has its definition as its totaller sees it and
// one cross-tab totaller, fed every record the report totaller takes; the grids are built when the records end.
//
// The report totaller makes it when its description lists such cross-tabs; a spilled copy of the totals shares it, so
// the grids outlive the in-memory tree. A cross-tab that leaves the report is forgotten here first: the totals name it
// by its address, which a cross-tab made later may take.
//
//     auto totals = std::make_shared<CrossTabPassTotals>();
//     RETURN_IF_ERROR(totals->prepare(info.getReportInfo().getCrossTabs(), info.getStringComparison(), dataSource));
//     RETURN_IF_ERROR(totals->addRecord(record)); // for each record
//     RETURN_IF_ERROR(totals->getGrid(crossTab, grid)); // null when the cross-tab is not one of them
#pragma once

#include "grids/DSCrossTabGrid.h"
#include "support/Status.h"
#include "totals/totallers/TotallerRecord.h"

#include <memory>
#include <vector>

namespace zentyr {

class CrossTabDefinitionTotalling;
class DSCrossTabTotaller;
class RDCrossTabObject;
class RDReportObject;
struct StringComparison;

class CrossTabPassTotals
{
public:
    CrossTabPassTotals();
    ~CrossTabPassTotals();
    CrossTabPassTotals(const CrossTabPassTotals&) = delete;
    CrossTabPassTotals& operator=(const CrossTabPassTotals&) = delete;

    /// Takes the cross-tabs that can be totalled during the pass; the others are totalled from the saved records when
    /// asked for. Fails as the cross-tab's definition fails to prepare.
    Status prepare(const std::vector<RDCrossTabObject*>& crossTabs, const StringComparison& strings);
    bool isEmpty() const { return m_entries.empty(); }

    /// Once a record, in reading order.
    Status addRecord(TotallerRecord& record);
    /// Once, when the records end: builds every grid.
    Status finish();
    /// The grid of a cross-tab totalled here; null when it is not one of them.
    Status getGrid(const RDReportObject& crossTab, RefPtr<DSCrossTabGrid>& grid);
    /// The cross-tab is leaving the report: its totals go, and a grid asked of it later is totalled from the records.
    void forget(const RDReportObject& crossTab);

private:
    struct Entry;
    static Status finish(Entry& entry);

    std::vector<std::unique_ptr<Entry>> m_entries;
};

} // namespace zentyr
