// The report's cross-tabs, OLAP grids and charts: the registries that the objects enter and leave themselves, the
// ids that tell grids apart in the saved data, and the questions that the record engine and the export ask of them.
//
// A report definition owns one and hands it out through `gridObjects()`; the objects themselves belong to their
// sections. The registries keep the order of entering, which is the order in which the report file stores them.
//
//     GridId id = 0;
//     RETURN_IF_ERROR(report.gridObjects().newGridId(crossTab, id));
//     report.gridObjects().registerGridObject(crossTab);
#pragma once

#include "model/ObjectRoles.h"
#include "model/definition/ObjectRegistry.h"
#include "support/Status.h"

#include <optional>
#include <vector>

namespace zentyr {

class RDGridObject;
class RDReportObject;

class GridObjects
{
public:
    const std::vector<CrossTabRole*>& crossTabs() const { return m_crossTabs.objects(); }
    const std::vector<OlapGridRole*>& olapGrids() const { return m_olapGrids.objects(); }
    const std::vector<RDReportObject*>& charts() const { return m_charts.objects(); }
    /// Every grid of every kind, as its grid base: the OLAP grids first, then the cross-tabs.
    std::vector<RDGridObject*> grids() const;
    bool hasCrossTabs() const { return !crossTabs().empty(); }
    bool hasOlapGrids() const { return !olapGrids().empty(); }

    // Objects enter as they are made or read and leave as they are destroyed.
    void registerGridObject(CrossTabRole& grid) { m_crossTabs.add(grid); }
    void registerGridObject(OlapGridRole& grid) { m_olapGrids.add(grid); }
    void unregisterGridObject(const CrossTabRole& grid) { m_crossTabs.remove(grid); }
    void unregisterGridObject(const OlapGridRole& grid) { m_olapGrids.remove(grid); }
    void addChart(RDReportObject& chart) { m_charts.add(chart); }
    void removeChart(const RDReportObject& chart) { m_charts.remove(chart); }

    /// The registries themselves, for the reader of older files, which puts the stored grids first.
    ObjectRegistry<CrossTabRole>& crossTabRegistry() { return m_crossTabs; }
    ObjectRegistry<OlapGridRole>& olapGridRegistry() { return m_olapGrids; }

    /// The id that the next grid made takes when no registered grid of its kind has it, once: a grid made again from
    /// its copy gets back its id before its groups name the fields that they make after it.
    void offerNextGridId(std::optional<GridId> id) { m_offeredId = id; }
    /// One that no registered grid of that kind has, the offered one first; ModelError::tooManyGrids when all are
    /// taken.
    /// While set, a grid keeps the sizes and places that it was read with instead of being laid out: an undo that
    /// makes a cleared grid again from its copy puts it back as it was, where a paste lays the copy out anew.
    void keepStoredLayout(bool keep) { m_keepStoredLayout = keep; }
    bool keepsStoredLayout() const { return m_keepStoredLayout; }
    Status newGridId(const CrossTabRole& grid, GridId& id) const;
    Status newGridId(const OlapGridRole& grid, GridId& id) const;
    /// The ids that `newGridId` tries first come from one generator of the process, seeded from the time when the
    /// first is asked for. Seeding it again makes the ids of the grids made after it the same on every run, which a
    /// test that compares the saved forms of two runs needs: an id names the formulas of its grid's groups.
    static void seedGridIds(unsigned seed);
    /// OLAP grids come first.
    GridRole* findGridById(GridId id) const;
    CrossTabRole* findCrossTabById(GridId id) const;
    OlapGridRole* findOlapGridById(GridId id) const;
    bool anyCrossTabTotalledInPass() const;
    /// Whether one needs the order formulas of the report's groups.
    bool anyCrossTabFlagged() const;

private:
    ObjectRegistry<CrossTabRole> m_crossTabs;
    ObjectRegistry<OlapGridRole> m_olapGrids;
    ObjectRegistry<RDReportObject> m_charts;
    mutable std::optional<GridId> m_offeredId;
    bool m_keepStoredLayout = false;
};

} // namespace zentyr
