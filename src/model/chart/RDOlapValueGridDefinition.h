// The values of a chart or a map taken from the cube behind an OLAP grid of the same report. It names the grid, the
// dimension whose members become the chart's groups and the one whose members become its series (none for a single
// series), each down to a level, and the member that every other dimension of the grid is fixed to. It follows the
// grid while the grid changes and finds it again by its grid id after the report is read.
//
//     RDOlapValueGridDefinition values(report);
//     values.setGridObject(grid);
//     values.setChartDimensions({L"[Customer]", L"[Time]"}, {1, 1});   // regions as groups, years as series
//     ComPtr<IOlapObject> view;
//     RETURN_IF_ERROR(values.getViewpoint(view));                      // the chart's own view of the cube
//
// Record 292 holds the definition and is followed by its slice conditions and an empty record 293.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "model/olap/OlapSliceConditions.h"
#include "support/objects/Notice.h"

#include <array>
#include <string>
#include <vector>

namespace zentyr {

class RDOlapGridObject;

class RDOlapValueGridDefinition final : public RDValueGridDefinitionBase
{
    DECLARE_CLASS(RDOlapValueGridDefinition, RDValueGridDefinitionBase)

public:
    /// The notices by which an OLAP grid tells its watchers that its arrangement changed.
    static constexpr Notice gridArrangementChanged{1071};
    static constexpr Notice gridGroupsChanged{13};

    explicit RDOlapValueGridDefinition(RDReportDefinition* report) : RDValueGridDefinitionBase(report) {}
    ~RDOlapValueGridDefinition() override;

    ValueGridKind getKind() const override { return ValueGridKind::olap; }
    bool isSingleSeries() const override { return !m_multiGroup; }
    std::int16_t getConditionLevelCount() const override { return m_multiGroup ? 2 : 1; }
    bool isComplete() const override { return m_grid != nullptr; }
    Status resolveAfterLoad() override;
    /// The grid's own fields.
    void collectFields(FieldCollector& collector) const override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    RDOlapGridObject* getGridObject() const { return m_grid; }
    /// Moves the watch from the old grid to the new one.
    void setGridObject(RDOlapGridObject* grid);

    // What the chart shows

    /// [0] the group dimension's unique name, [1] the series dimension's (empty for none).
    const std::array<std::wstring, 2>& getChartDimensions() const { return m_chartDimensions; }
    /// [0] the level down to which the groups are shown, [1] that of the series.
    const std::array<std::int32_t, 2>& getChartLevels() const { return m_chartLevels; }
    /// A series dimension makes the chart multi-group.
    void setChartDimensions(std::array<std::wstring, 2> names, std::array<std::int32_t, 2> levels);
    bool getMultiGroup() const { return m_multiGroup; }
    void setMultiGroup(bool multiGroup) { m_multiGroup = multiGroup; }
    std::int32_t getLayoutDetail() const { return m_layoutDetail; }
    void setLayoutDetail(std::int32_t detail) { m_layoutDetail = detail; }
    /// Filling copies the grid's axis filters and reads both axes as they stand.
    bool getAxisFilterOption() const { return m_useGridView; }
    void setAxisFilterOption(bool useGridView) { m_useGridView = useGridView; }

    /// Also the copies for other charts' definitions; each with its member's text in `getSliceMemberTexts`.
    const SliceConditions& sliceConditions() const { return m_sliceConditions; }
    const std::vector<std::wstring>& getSliceMemberTexts() const { return m_sliceMemberTexts; }
    /// Takes copies of the conditions, and each one's member name as its text.
    Status setSliceConditions(const SliceConditions& conditions);
    /// The conditions and texts of an older report file, as it stored them.
    void adoptOlderSlices(SliceConditions conditions, std::vector<std::wstring> memberTexts);

    /// Set whenever the definition follows a change of its grid; answered once.
    bool testAndClearChanged();
    /// Brings the chart's dimensions and levels in line with the grid's dimensions: a group dimension that the grid
    /// lost becomes the grid's first at its lowest level, without a series; a level past a dimension's deepest is
    /// lowered to it; a series equal to the group at the same level goes.
    Status refreshFromGrid();
    /// A slice condition for every dimension of the grid's rows and columns that the chart does not show, keeping the
    /// member of each that had one; none while the chart reads the grid as it stands.
    Status rebuildSlicesFromGrid();

    /// The chart's own view of the grid's cube, opened and arranged on first demand; `viewpoint` stays empty when the
    /// grid's cube is not logged on. "Unable to open OLAP cube." when the engine makes no view.
    Status getViewpoint(ComPtr<IOlapObject>& viewpoint);
    /// Gives every slice condition the dimension of its unique name on the view.
    Status bindSliceConditions(IOlapObject& viewpoint);

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecordBody(CSRecordStream& stream) override;
    Status storeToArchive(CSArchive& archive) const override;
    Status loadFromArchive(CSArchive& archive) override;

private:
    Status openChartViewpoint();
    std::uint8_t gridNumber() const;

    std::uint8_t m_gridNumber = 0;
    bool m_hasGridObject = false;
    RDOlapGridObject* m_grid = nullptr;
    SliceConditions m_sliceConditions;
    std::vector<std::wstring> m_sliceMemberTexts;
    std::int32_t m_layoutDetail = 0;
    bool m_multiGroup = false;
    bool m_changed = false;
    std::array<std::int32_t, 2> m_chartLevels{0, 0};
    std::array<std::wstring, 2> m_chartDimensions;
    ComPtr<IOlapObject> m_viewpoint;
    bool m_useGridView = false;
};

} // namespace zentyr
