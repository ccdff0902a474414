// The report object that shows an OLAP grid: a grid (RDGridObject) whose rows and columns are the levels of a cube's
// dimensions and whose cells the OLAP engine computes. Its definition (RDOlapGridDefinition) holds the cube, the
// groups, the slice conditions and the engine object of the grid, the innermost viewpoint of its chain.
//
//     auto grid = std::make_unique<RDOlapGridObject>(section);    // a definition, a style, a place in the report
//     grid->olapDefinition().setCubeInfoFrom(location);
//
// Record 353 holds the grid's record, its shared selections and level ranges by index and its engine chain; the
// groups, cells, slices, the section heading and the field entries follow, then record 354 (OlapGridStorage.h has the
// layout). The grid owns the section heading that labels its slice above or beside it. On a page the grid is a
// PFFormattedOlapGridObject.
#pragma once

#include "model/ObjectRoles.h"
#include "model/grid/RDGridObject.h"
#include "model/olap/RDOlapGridDefinition.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"

#include <memory>

namespace zentyr {

class RDOlapGridObject final : public RDGridObject, public OlapGridRole
{
    DECLARE_PERSISTENT_CLASS(RDOlapGridObject, RDGridObject)

public:
    /// For a reader.
    RDOlapGridObject() = default;
    /// In the section, with a definition and style of its own and a grid id of the report.
    explicit RDOlapGridObject(RDSection& section);
    ~RDOlapGridObject() override;

    const ObjectKindRow& kind() const override;
    RDOlapGridDefinition& olapDefinition() const { return static_cast<RDOlapGridDefinition&>(*getDefinition()); }
    Status createDefinition() override;

    /// Never null once the grid is made or read.
    RDOlapGridSectionHeadingObject* getHeading() const { return m_heading.get(); }
    /// The heading goes, and the given one labels the grid from now on.
    void setSectionHeading(std::unique_ptr<RDOlapGridSectionHeadingObject> heading);

    /// The grid alone, without its heading.
    TwipsSize getGridSize() const override { return {m_gridWidth, m_gridHeight}; }
    /// Below the heading placed above the grid, right of one placed to its left.
    TwipsPoint getGridOrigin() const override;
    /// The grid's own layout, then its heading's, whose room the object's size takes in.
    void recalcLayout() override;
    /// The heading first, when it is placed and has lines, then the grid.
    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    /// The grid's, then each slice condition's dimension and level fields, then the heading's.
    void collectFieldReferences(FieldCollector& collector) const override;
    /// Inside the heading: one of its labels, else the heading itself.
    std::optional<GridHit> hitTestOwnParts(TwipsPoint point) const override;

    // The section heading's labels are objects of the grid too: found, placed in a section and laid out with it.

    Status setContainerSection(RDSection* section) override;
    bool containsObject(const RDReportObject& object) const override;
    /// A label of the section heading, or the heading itself, is marked as the grid's object outside its cells.
    bool locateObject(const RDReportObject& object, RDObjectLocator& locator) const override;
    RDReportObject* findNested(const RDObjectLocator& locator) const override;
    void refreshTextLayout() override;
    /// With indented labels, the widest label of each row dimension with its indent, the lines between the
    /// dimensions and the label area's borders; else the label area's width.
    Twips getInnerRowLabelWidth() const override;
    bool isOlapGridObject() const override { return true; }
    /// Rows and columns change places once the viewpoint is open, so that the engine's axes can follow.
    Status pivot() override;
    /// The page reads an OLAP grid's cells in blocks, from the engine.
    bool laysOutCellsOnPage() const override { return false; }
    bool usesFieldLinks() const override { return olapDefinition().usesFieldLinks(); }
    /// A PFFormattedOlapGridObject.
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;

    /// The distinct member selection of the column groups at `index`, counted from 0.
    RDOlapDimensionSelection* getDistinctDimension(std::size_t index) const
    {
        return olapDefinition().getColumnSelection(index);
    }
    /// Whether every dimension run of both axes has a level range of its own.
    bool levelRangesStorable() const;

    /// The definition moves to the cube; unless that failed for more than a missing dimension, the grid's saved data
    /// goes and the heading takes the new slices. "OLAP dimension not found on cube" is a warning: all else is done.
    Status changeCube(RDOlapCubeInfo* cube);
    /// The definition's check against the viewpoint, after which the heading and the layout follow.
    Status reconcileWithViewpoint(IOlapObject& viewpoint, RDFieldManager& fields, RDOlapCubeInfo* cube,
                                  std::uint8_t& changes);
    /// Drops the instances kept of the grid for each group and its grids of cells.
    void discardSavedData();
    /// While the column groups choose members, the report's groups in specified order on a level column of a slice's
    /// dimension get a named group for each member of that level that the slice's selection lists, its condition
    /// naming the member in the cube's form. The first group so given members ends it.
    Status synchronizeGroups();
    /// Every chart and map of the report that takes its values from this grid follows the grid again: its dimensions,
    /// levels and slices, then its layout. The first failure ends it.
    Status refreshDependentAnalysisObjects();

    // The role in the report

    RDReportObject& asReportObject() override { return *this; }
    RDGridObject& asGridObject() override { return *this; }
    GridId getGridId() const override { return RDGridObject::getGridId(); }
    void renameField(std::wstring_view oldName, std::wstring_view newName, FieldKind kind) override;
    void refreshGrid() override {}
    RDOlapCubeInfo* getCubeInfo() const override { return olapDefinition().getCubeInfo(); }
    void reattachToCube() override {}
    Status openViewpoint() override;
    DimensionCheck checkDimensions() override { return {}; }

    // Stored forms (OlapGridStorage.cpp)

    Status writeRecords(CSRecordStream& stream) const override;
    /// Within the grid's opening record, which the object reader has seen.
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;
    /// The form of older report files, loaded only.
    Status serialize(CSArchive& archive) override;

protected:
    void registerWithReport(bool keepGridId) override;

private:
    void leaveReport();

    RDReportDefinition* m_report = nullptr;
    std::unique_ptr<RDOlapGridSectionHeadingObject> m_heading;
    std::int32_t m_gridWidth = 0;
    std::int32_t m_gridHeight = 0;

    friend class OlapGridStorage;
    friend class OlapHeadingStorage;
};

} // namespace zentyr
