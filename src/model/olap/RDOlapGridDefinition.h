// What an OLAP grid consists of: its rows and columns, each one level of a cube's dimension, the cells where the rows
// and columns of the innermost dimensions cross, the slice conditions of the dimensions on neither axis, the cube it
// reads, the engine viewpoint through which it was last arranged and the formats that its levels keep.
//
// The rows of one dimension stand together, one a level, the top level first: a dimension run. The engine numbers an
// axis's dimensions the other way round: its first dimension is the grid's last run. Only the rows of the last run
// and the columns of the last column run show totals, and so carry cells.
//
//     definition.getRowDimensionCount();        // 2 for Customer (2 levels) and Time (3)
//     definition.getFirstRowOfRowDimension(1);  // 2
//
// The grid object (RDOlapGridObject) owns the definition and stores it with itself.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/olap/OlapSliceConditions.h"
#include "model/olap/RDOlapGridFieldEntry.h"
#include "model/olap/RDOlapGridStyle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class RDFieldManager;
class RDGridCell;
class RDOlapCubeInfo;
class RDOlapDimensionSelection;
class RDOlapGridGroupCondition;
class RDOlapLevelRange;
class RDReportObject;
struct RDOlapSavedObjectFormat;

/// What reconcileWithViewpoint found changed.
enum OlapReconcileChange : std::uint8_t {
    /// A row or column dimension is missing, or no longer on its axis.
    olapAxisDimensionGone = 1,
    /// At least one slice condition was removed.
    olapSliceRemoved = 2,
};

/// The background colour and alias that the group of a dimension's level last had.
struct RDOlapDimensionFormat
{
    COLORREF backColour = 0xFFFFFF;
    std::wstring alias;
};

/// The distinct shared parts of an axis's groups in order, and each group's index into them.
template <class Part>
struct OlapSharedParts
{
    std::vector<Part*> parts;
    std::vector<std::uint32_t> indexes;
};

class RDOlapGridDefinition final : public RDGridObjectDefinition
{
    DECLARE_CLASS(RDOlapGridDefinition, RDGridObjectDefinition)

public:
    /// The member texts that a grid shows by default.
    static constexpr std::uint16_t defaultMemberLabelKind = 1;

    explicit RDOlapGridDefinition(RDOlapGridStyle& style);
    ~RDOlapGridDefinition() override;

    RDGridStyle* getStyle() const override { return m_style; }
    RDOlapGridStyle& olapStyle() const { return *m_style; }

    // The cube

    RDOlapCubeInfo* getCubeInfo() const { return m_cubeInfo; }
    /// Holds one use of the cube.
    void setCubeInfo(RDOlapCubeInfo* cube);
    /// The report's entry of the same cube, added when there is none; false without a report.
    bool setCubeInfoFrom(const RDOlapCubeInfo& cube);
    /// Leaves `viewpoint` as it is when the grid has none.
    void getViewpoint(ComPtr<IOlapObject>& viewpoint) const;
    IOlapObject* viewpoint() const { return m_viewpoint.get(); }
    void setViewpoint(IOlapObject* viewpoint) { m_viewpoint = viewpoint; }

    std::uint16_t getMemberLabelKind() const { return m_memberLabelKind; }
    void setMemberLabelKind(std::uint16_t kind) { m_memberLabelKind = kind; }
    SliceConditions& sliceConditions() { return m_sliceConditions; }
    const SliceConditions& sliceConditions() const { return m_sliceConditions; }
    OlapGridFieldEntries& fieldEntries() { return m_fieldEntries; }
    const OlapGridFieldEntries& fieldEntries() const { return m_fieldEntries; }
    bool hasFieldEntries() const { return !m_fieldEntries.empty(); }
    /// Whether a field of the report chooses members: a slice through levels, or a field entry.
    bool usesFieldLinks() const;
    /// The colour and alias that each level's group last had, by level key, which survive the groups' rebuilding.
    std::map<std::wstring, RDOlapDimensionFormat>& dimensionFormats() { return m_dimensionFormats; }
    const std::map<std::wstring, RDOlapDimensionFormat>& dimensionFormats() const { return m_dimensionFormats; }

    // The layout that the base asks of its kinds

    std::uint16_t getRowLabelColumnCount() const override;
    std::uint16_t getColumnLabelRowCount() const override;
    /// The levels of the innermost dimensions: the groups of the last runs.
    std::uint16_t getCellMatrixColumnCount() const override;
    std::uint16_t getCellMatrixRowCount() const override;
    /// A column inserted at a place is laid out once it has its number and its level's formats, as a row is.
    bool laysOutInsertedColumnAtOnce() const override { return false; }

    // Dimension runs, counted from 0 for the first

    std::size_t getFirstRowOfRowDimension(std::size_t dimension) const override;
    std::size_t getRowCountOfRowDimension(std::size_t dimension) const override;
    std::size_t getRowDimensionCount() const override;
    std::size_t getFirstColumnOfColumnDimension(std::size_t dimension) const override;
    std::size_t getColumnCountOfColumnDimension(std::size_t dimension) const override;
    std::size_t getColumnDimensionCount() const override;
    std::size_t getRowDimensionOfRow(std::size_t row) const override;
    std::size_t getColumnDimensionOfColumn(std::size_t column) const override;

    /// The selection of the k-th run of groups that share one (0 the first); null beyond them.
    RDOlapDimensionSelection* getRowSelection(std::size_t run) const;
    RDOlapDimensionSelection* getColumnSelection(std::size_t run) const;
    /// The level range of the first row (column) group that shows a level of the dimension of that name; null for none.
    RDOlapLevelRange* findRowLevelRange(std::wstring_view dimension) const;
    RDOlapLevelRange* findColumnLevelRange(std::wstring_view dimension) const;
    /// The first row (column) group bound to an engine dimension of the same unique name as this one; -1 for none, and
    /// when a unique name cannot be had.
    std::int16_t findRowOfDimension(IOlapDimension& dimension) const;
    std::int16_t findColumnOfDimension(IOlapDimension& dimension) const;
    /// The engine's dimensions of the viewpoint's rows (columns); "Unable to open OLAP cube." without a viewpoint.
    Status getRowDimensions(ComPtr<IOlapDimensions>& dimensions) const;
    Status getColumnDimensions(ComPtr<IOlapDimensions>& dimensions) const;
    /// Whether each dimension run has a level range of its own.
    bool rowRunsConsistent() const;
    bool columnRunsConsistent() const;
    OlapSharedParts<RDOlapLevelRange> listRowLevelRanges() const;
    OlapSharedParts<RDOlapLevelRange> listColumnLevelRanges() const;
    OlapSharedParts<RDOlapDimensionSelection> listRowSelections() const;
    OlapSharedParts<RDOlapDimensionSelection> listColumnSelections() const;

    // Keeping in line with the engine's viewpoint (OlapViewpointSync.cpp). Each row, column or cell object that goes
    // leaves its formats under its level key (a cell's under its row's key, "+", its column's key) for the one that
    // comes back with the same keys.

    /// Rebuilds the rows and columns from the viewpoint's axes after a pivot, a move of a dimension or an undo in the
    /// engine: the groups that still fit stay (moved to their places), the others go, new levels get new groups, and
    /// only the groups of each axis's innermost dimension show totals and carry cells.
    Status syncWithViewpoint();
    /// The viewpoint and copies of the slice conditions and field entries, as an undoable edit keeps them.
    Status getState(ComPtr<IOlapObject>& viewpoint, OlapGridFieldEntries& entries, SliceConditions& conditions) const;
    /// Takes the viewpoint and follows its axes, then copies of the slice conditions and field entries.
    Status setState(IOlapObject* viewpoint, const OlapGridFieldEntries& entries, const SliceConditions& conditions);
    /// Moves the grid to another cube and binds every row, column and slice condition to the new cube's dimension of
    /// the same key. A dimension that the new cube lacks leaves its row or column unbound and its slice condition
    /// removed, and the rest is still done: "OLAP dimension not found on cube" is then the answer.
    Status changeCube(RDOlapCubeInfo* cube);
    /// Drops the slice conditions whose dimension left the slicer, adds one for each new slicer dimension, and tells in
    /// `changes` (OlapReconcileChange bits) what was found.
    Status reconcileWithViewpoint(IOlapObject& viewpoint, RDFieldManager& fields, RDOlapCubeInfo* cube,
                                  std::uint8_t& changes);
    /// A slice condition for each dimension of the slicer that neither axis shows and no condition is bound to.
    Status addMissingSliceDimensions(IOlapDimensions& slicer, RDFieldManager& fields, RDOlapCubeInfo* cube);
    /// The colour and alias of every row's and column's level, by level key.
    Status captureDimensionFormats();
    /// Keeps the object's formats under the key, unless the key holds some already.
    Status saveObjectFormat(const std::wstring& key, const RDReportObject& object);
    /// Gives the object the formats kept under the key, and forgets them; nothing kept is nothing to do.
    Status restoreObjectFormat(const std::wstring& key, RDReportObject& object);
    /// The group's label and its cells' value objects.
    Status saveGroupFormats(const RDGridGroup& group);
    Status restoreGroupFormats(const RDGridGroup& group);
    Status saveOrRestoreCellFormat(const RDGridCell& cell, bool save);
    bool hasSavedObjectFormat(const std::wstring& key) const { return m_savedObjectFormats.contains(key); }

    /// Puts the OLAP grid summary field in every cell, unless the reference cell shows one already.
    Status ensureSummaryField();

    Status pivot() override;

    /// The count (word), then each key, colour and alias; reading keeps an entry of a key that it holds already.
    Status storeDimensionFormats(CSArchive& archive) const;
    Status loadDimensionFormats(CSArchive& archive);

protected:
    std::unique_ptr<RDGridRow> newRowFrom(const RDGridGroup& source) override;
    std::unique_ptr<RDGridColumn> newColumnFrom(const RDGridGroup& source) override;
    Status createCell(RDGridRow& row, RDGridColumn& column, int positionInColumn, int positionInRow) override;

private:
    /// The group's label under its level key and its cells' value objects under their cell keys.
    Status keepGroupFormats(const RDGridGroup& group, bool save);
    template <class Group>
    Status compareAxis(IOlapDimensions& axis, bool& unchanged, bool& untouched) const;
    template <class Group>
    Status removeGroupsOffAxis(IOlapDimensions& axis);
    template <class Group>
    Status rebuildAxis(IOlapDimensions& axis);
    template <class Group>
    Status createGroup(IOlapDimension& dimension, std::int16_t generation, bool showsTotal, std::uint8_t position,
                       RDOlapLevelRange* range, Group*& made);
    template <class Group>
    Status rebindGroups(IOlapDimensions& axis, RDFieldManager& fields, Status& collected);
    template <class Group>
    Status checkAxis(IOlapDimensions& axis, std::uint8_t& changes) const;

    RDOlapGridStyle* m_style = nullptr; // held
    RDOlapCubeInfo* m_cubeInfo = nullptr;
    OlapGridFieldEntries m_fieldEntries;
    SliceConditions m_sliceConditions;
    std::uint16_t m_memberLabelKind = defaultMemberLabelKind;
    ComPtr<IOlapObject> m_viewpoint;
    std::map<std::wstring, RDOlapDimensionFormat> m_dimensionFormats;
    std::map<std::wstring, std::unique_ptr<RDOlapSavedObjectFormat>> m_savedObjectFormats;
};

/// The condition of an OLAP grid's group.
RDOlapGridGroupCondition& olapConditionOf(const RDGridGroup& group);

} // namespace zentyr
