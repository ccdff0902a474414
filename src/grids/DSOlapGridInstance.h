// The instance of an OLAP grid: one printing of the grid for one group of the report (or the only one, outside a
// group), with the engine object through which it reads its cube. A grid whose slices follow the report's fields
// gives each instance a viewpoint of its own, opened on the grid's; the others read through the grid's viewpoint.
// Before each reading the instance sets its viewpoint's slice members from its key, whose group value texts hold one
// member a slice condition of the grid, and the members of the dimensions that the grid's field entries name from the
// entries' fields at the record where it stands.
//
//     DSObjectInstance* instance = nullptr;
//     RETURN_IF_ERROR(manager.findInstance(key, instance));      // captures its own viewpoint where it needs one
//     auto& grid = static_cast<DSOlapGridInstance&>(*instance);
//     bool allSet = false;
//     RETURN_IF_ERROR(grid.applyEngineSlice(allSet));           // the viewpoint shows the key's slice
//
// Stored forms:
// - records: record 120 (version 0x701, a 32-bit length) holding the engine state text of its viewpoint, the key
//   (record 69), and record 121 (version 0x701, no length), empty;
// - archive: the key's archive form, then the engine state text.
// An instance read from either is stored, and its viewpoint is opened on the grid's.
#pragma once

#include "framework/ComPtr.h"
#include "grids/DSObjectInstance.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/olap/OlapMemberChoice.h"

#include <functional>

namespace zentyr {

class RDFieldDefinition;
class RDOlapGridFieldEntry;
class RDOlapGridObject;

class DSOlapGridInstance final : public DSGridInstance
{
public:
    /// For a reader.
    DSOlapGridInstance() : DSGridInstance(DSObjectInstanceKey()) {}
    explicit DSOlapGridInstance(DSObjectInstanceKey key) : DSGridInstance(std::move(key)) {}

    /// The grid that the key names; null when it names none.
    RDOlapGridObject* gridObject() const;

    /// A viewpoint of its own, opened on the grid's, for a grid whose slices follow the report's fields.
    Status captureEngineState() override;
    Status setEngineObject(IUnknown* object) override;
    /// Its own viewpoint, else the grid's; nothing when neither is there.
    Status getEngineObject(IUnknown** object) const override;
    /// The viewpoint that `getEngineObject` hands out, held for the caller.
    ComPtr<IOlapObject> engineObject() const;
    IOlapObject* ownEngineObject() const { return m_engineObject.get(); }
    /// Whether the grid's slices follow the report's fields.
    Status hasEngineSlice(bool& has) const override;

    /// Clears the viewpoint's filters and sorts, takes the subtotals of the grid's viewpoint and sets the slice
    /// members that the key names. `allSet` is false, and no member is set, when the key holds another number of
    /// members than the grid has slice conditions.
    Status applyEngineSlice(bool& allSet);
    /// The same with the members given in the place of the key's.
    Status applyEngineSlice(const std::vector<std::wstring>& members) override;

    /// Has `viewpoint` (its own, when null) show the members of the axes' dimensions that the grid's field entries
    /// choose at the window's record.
    Status applyGroupMembers(DSRecordWindow& window, IOlapObject* viewpoint);
    /// The same on its own viewpoint; the members are the fields' values.
    Status applyGroupMembers(DSRecordWindow& window, const std::vector<std::wstring>& members) override;
    /// Of the dimension that the entry names on its own side of the viewpoint, the members that the entry's field
    /// chooses within the grid's level range of that dimension; nothing without such a dimension or range.
    Status applyAxisMembers(const RDOlapGridFieldEntry& entry, RDOlapGridObject& grid, IOlapObject& viewpoint,
                            DSRecordWindow& window) override;

    /// Has the viewpoint show the members of the grid's slice conditions that follow the report's fields or parameters;
    /// the others keep theirs. `allSet` is false, and no member is set, when `members` holds another number of members
    /// than the grid has slice conditions.
    static Status applySliceMembers(IOlapObject* viewpoint, RDOlapGridObject& grid,
                                    const std::vector<std::wstring>& members, bool& allSet);

    /// For each of the grid's field entries that names a dimension of the grid's rows or columns, in order, `choose`,
    /// which sets the members that the entry's field chooses; the first failure ends it.
    static Status applyFieldEntries(RDOlapGridObject& grid,
                                    const std::function<Status(const RDOlapGridFieldEntry&)>& choose);
    /// Has the dimension show the members within the levels that the field's values at the window's record name.
    static Status selectByFieldValues(IOlapDimension& dimension, OlapLevelSpan levels, RDFieldDefinition& field,
                                      DSRecordWindow& window);

    Status writeRecords(CSRecordStream& stream, const ReportKeyPlaces& places) const override;
    Status readRecords(CSRecordStream& stream, const ReportKeyPlaces& places) override;
    Status writeArchive(CSArchive& archive) const override;
    Status readArchive(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places) override;

private:
    Status applySlice(const std::vector<std::wstring>& members, bool& allSet);
    Status applyFieldEntries(RDOlapGridObject& grid, IOlapObject& viewpoint, DSRecordWindow& window);
    /// Opens the instance's own viewpoint, restored from `state`, on the grid's.
    Status restoreViewpoint(const std::wstring& state);

    ComPtr<IOlapObject> m_engineObject;
};

} // namespace zentyr
