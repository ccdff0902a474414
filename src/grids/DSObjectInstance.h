// What a chart, map, cross-tab or OLAP grid keeps for one of its printed instances: the instance's key and what the
// instance shows. The object instance manager owns the instances.
//
// A cross-tab's instance (DSGridInstance) only points at its grid, and is never stored with the report. The instances
// of charts (DSChartInstance.h) and maps (DSMapInstance.h) are stored when they hold state of their own, each as a
// group of records in the report's "ObjectInstancesStream" (ObjectInstanceRecords.h).
//
//     DSObjectInstance* instance = nullptr;
//     RETURN_IF_ERROR(manager.findInstance(key, instance));
//     static_cast<DSGridInstance&>(*instance).setValueGrid(grid);
#pragma once

#include "grids/DSValueGrid.h"
#include "grids/DSObjectInstanceKey.h"

#include <windows.h>

#include <string>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class ReportKeyPlaces;

class DSGridValueBase;
class DSRecordWindow;
class RDChartStyle;
class RDMapStyle;
struct DSGridKey;

/// A change of an analysis object's style, which the instances that keep a style of their own take too.
class AnalysisStyleChange
{
public:
    virtual ~AnalysisStyleChange() = default;
    virtual void applyTo(RDChartStyle& /*style*/) const {}
    virtual void applyTo(RDMapStyle& /*style*/) const {}
};

/// The kinds of stored instances, as their stored forms number them.
enum class ObjectInstanceKind : std::int32_t { olapGrid = 3, chart = 4, map = 5 };

class DSObjectInstance
{
public:
    explicit DSObjectInstance(DSObjectInstanceKey key) : m_key(std::move(key)) {}
    DSObjectInstance(const DSObjectInstance&) = delete;
    DSObjectInstance& operator=(const DSObjectInstance&) = delete;
    virtual ~DSObjectInstance() = default;

    const DSObjectInstanceKey& getKey() const { return m_key; }
    DSObjectInstanceKey& key() { return m_key; }
    /// Only stored instances are written with the report; reading an instance makes it stored.
    bool isStored() const { return m_isStored; }
    void setStored(bool isStored) { m_isStored = isStored; }
    /// The generation of the data of its key's data source when the instance was last handed out.
    std::uint16_t getDataGeneration() const { return m_dataGeneration; }
    /// Takes the generation of the data that its key's data source holds now.
    void refreshDataGeneration();
    /// Handed out last for records that its key's data source has let go of since.
    bool isStale() const;

    /// Passes a change of its object's style on to the instance's own style, if it has one.
    virtual void applyStyleChange(const AnalysisStyleChange& /*change*/) {}
    virtual bool hasValueGrid() const = 0;
    /// The key of the chart or map grid that the instance draws from; null for others.
    virtual const DSGridKey* getGridKey() const { return nullptr; }
    /// A chart's or a map's instance draws from the grid from now on; the other kinds draw from none of these.
    virtual void drawFrom(const RefPtr<DSGridValueBase>& /*grid*/) {}
    /// Whether the user changed this instance apart from the others.
    virtual bool hasOwnState() const = 0;
    /// The bytes of the pictures that the instance keeps; the manager keeps their sum within a bound.
    virtual std::uint64_t getMemorySize() const { return 0; }
    /// Lets go of the pictures, which are drawn again when next needed.
    virtual void releaseDrawing() {}

    // The state that an instance of a grid over a cube keeps in the OLAP engine. Charts, maps and cross-tabs keep
    // none: they capture nothing, and the rest is the OLAP grids'.

    virtual Status captureEngineState() { return Status::ok; }
    virtual Status setEngineObject(IUnknown* object);
    virtual Status getEngineObject(IUnknown** object) const;
    virtual Status hasEngineSlice(bool& has) const;
    /// Shows the slice of the cube that the members name.
    virtual Status applyEngineSlice(const std::vector<std::wstring>& members);
    /// Shows the members of the groups of the window's current record.
    virtual Status applyGroupMembers(DSRecordWindow& window, const std::vector<std::wstring>& members);
    virtual Status applyAxisMembers(std::int32_t axis, const std::vector<std::wstring>& members);
    virtual Status selectAxisMembers(std::int32_t axis, const std::vector<std::wstring>& members);

    /// The instance's group of records; Status::notSupported for a kind that is never stored.
    virtual Status writeRecords(CSRecordStream& stream, const ReportKeyPlaces& places) const;
    /// Reads the group of records whose first record comes next; the instance is then stored.
    virtual Status readRecords(CSRecordStream& stream, const ReportKeyPlaces& places);
    /// The archive form, for copies of the object and undo: the key's archive form, then the kind's own.
    virtual Status writeArchive(CSArchive& archive) const;
    /// Reads the archive form for `object`, whose instance this becomes; the instance is then stored.
    virtual Status readArchive(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places);

private:
    DSObjectInstanceKey m_key;
    bool m_isStored = false;
    std::uint16_t m_dataGeneration = 0;
};

class DSGridInstance : public DSObjectInstance
{
public:
    using DSObjectInstance::DSObjectInstance;

    bool hasValueGrid() const override { return m_valueGrid != nullptr; }
    bool hasOwnState() const override { return m_gridState != 0; }
    const RefPtr<DSValueGrid>& getValueGrid() const { return m_valueGrid; }
    void setValueGrid(RefPtr<DSValueGrid> grid) { m_valueGrid = std::move(grid); }

private:
    RefPtr<DSValueGrid> m_valueGrid;
    /// Not null once the instance has state of its own.
    std::uint32_t m_gridState = 0;
};

} // namespace zentyr
