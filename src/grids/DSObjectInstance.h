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

#include "framework/ComPtr.h"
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
class RDOlapGridFieldEntry;
class RDOlapGridObject;
struct IOlapDimension;
struct IOlapObject;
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

    // What an instance does with the OLAP engine. Here, that of a chart or map over an OLAP grid, which draws through
    // the viewpoint of its value-grid definition (OlapAnalysisInstance.h); an instance of any other object, a
    // cross-tab's or that of a chart over records, hands out no viewpoint, has no slice and sets no member. The OLAP
    // grids' instances (DSOlapGridInstance.h) have a viewpoint of their own.

    /// Charts, maps and cross-tabs capture nothing.
    virtual Status captureEngineState() { return Status::ok; }
    /// Holds the engine object, letting go of the one held before; null lets go.
    virtual Status setEngineObject(IUnknown* object);
    /// The viewpoint that the instance draws through, with a reference for the caller; null when there is none.
    virtual Status getEngineObject(IUnknown** object) const;
    /// Whether the slice of the cube follows the report's fields.
    virtual Status hasEngineSlice(bool& has) const;
    /// Shows the slice of the cube that the members name.
    virtual Status applyEngineSlice(const std::vector<std::wstring>& members);
    /// Shows the members of the groups of the window's current record.
    virtual Status applyGroupMembers(DSRecordWindow& window, const std::vector<std::wstring>& members);
    /// Of the dimension that the grid's field entry names, on the viewpoint's rows or else its columns, the members
    /// that the entry's field chooses at the window's record; nothing when the viewpoint lacks the dimension.
    virtual Status applyAxisMembers(const RDOlapGridFieldEntry& entry, RDOlapGridObject& grid, IOlapObject& viewpoint,
                                    DSRecordWindow& window);
    /// The members of the dimension that the entry's field chooses, within the level of the chart's groups or series
    /// that the dimension gives, or all the levels it shows where the chart takes the grid's axes.
    virtual Status selectAxisMembers(IOlapDimension& dimension, const RDOlapGridFieldEntry& entry,
                                     RDOlapGridObject& grid, DSRecordWindow& window);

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
    ComPtr<IUnknown> m_engineObject;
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
