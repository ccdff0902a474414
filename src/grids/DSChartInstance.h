// The instance of a chart for one group (or the whole report): the value grid it draws from, a chart style of its own
// when the user changed this instance apart from the others, and the part of the grid that it shows.
//
// Records: 76 (version 0x701): ten words 0 (once the places of two lists that older files carried, which are read and
// dropped); 1 when the instance has its own style, else 0 (16); a 0 (16); whether it has a view window (16) and, when
// it has, the window's first row, first column, last row and last column (16 each). Then the own style's records, the
// key (69) and record 77.
//
//     auto instance = std::make_unique<DSChartInstance>(key);
//     instance->setValueGrid(grid);
#pragma once

#include "grids/DSStoredAnalysisInstance.h"
#include "model/chart/ChartDataSource.h"
#include "model/chart/ChartInstanceAdapter.h"
#include "model/chart/DSChartInterface.h"

#include <memory>

namespace zentyr {

class RDChartStyle;

/// The part of a chart's grid that one instance shows.
struct ChartViewWindow
{
    std::int16_t firstRow = 0;
    std::int16_t firstColumn = 0;
    std::int16_t lastRow = 0;
    std::int16_t lastColumn = 0;

    bool operator==(const ChartViewWindow&) const = default;
};

class DSChartInstance final : public DSStoredAnalysisInstance<RDChartStyle>
{
public:
    explicit DSChartInstance(DSObjectInstanceKey key = {});
    ~DSChartInstance() override;

    /// The instance's own style, else its chart object's; null for a key that names no chart.
    RDChartStyle* getChartStyle() const;
    /// The rows and columns of the value grid that the chart draws, 0 and 0 without a grid. A pie over several series
    /// that is not one of the multiple pies draws one column; a 3D chart draws at most 700 rows and 700 columns, and
    /// at most 100 of each where that would still be more than 5000 cells.
    void getChartDimensions(std::int32_t& rows, std::int32_t& columns) const;

    /// What the chart draws of its grid: the view window where a bar or line chart shows one, else the rows and
    /// columns of getChartDimensions from the first.
    ChartDataRange getDataRange() const;

    bool hasViewWindow() const { return m_hasViewWindow; }
    /// A view window is shown only by a bar or line chart.
    bool showsViewWindow() const { return m_hasViewWindow && isBarOrLine(); }
    const ChartViewWindow& getViewWindow() const { return m_viewWindow; }
    void setViewWindow(const ChartViewWindow& window, bool shown);
    /// Stores the window brought inside the value grid, leaving whether it is shown as it was: a first row before the
    /// grid's becomes 0 and a last row past it the last; a window that starts before the first column or ends past
    /// the last moves right or left, keeping its width where the grid leaves room.
    void clampViewWindow(ChartViewWindow window);

    /// The subtitle that the chart shows: its style's; where that subtitle is made by default and the chart stands in
    /// a group, "For " and the name of this instance's group, or nothing while the key has no name for it.
    std::wstring getTitle() const;
    /// Whether a click on the cell may select it: only in a group chart, and inside the grid; a chart of one group
    /// condition takes the whole column (row -1 first), and a row before the first comes back as 65535.
    bool isSelectable(std::int32_t& row, std::int32_t column) const;
    /// A bar or line chart, which alone shows a view window.
    bool isBarOrLine() const;
    /// The data source through which the chart side draws this instance. Its count never deletes the instance,
    /// which its manager owns. Rows and columns are those of the value grid's data.
    IDSChartInstance* getInterface() { return &m_interface; }
    /// Expires with the instance: a page that shows it may outlive it, as it is dropped when its data source changes.
    std::weak_ptr<const bool> lifetime() const { return m_alive; }

    Status writeRecords(CSRecordStream& stream, const ReportKeyPlaces& places) const override;
    Status readRecords(CSRecordStream& stream, const ReportKeyPlaces& places) override;
    /// The key's archive form; whether it has a view window (16) and the window (16 each); 1 when it has its own
    /// style (16), and the style's archive form.
    Status writeArchive(CSArchive& archive) const override;
    Status readArchive(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places) override;

private:
    /// What the chart side reads of the instance, through m_interface.
    class Data final : public ChartInstanceData
    {
    public:
        explicit Data(DSChartInstance& instance) : m_instance(instance) {}

        std::wstring title() const override { return m_instance.getTitle(); }
        bool isSingleSeries() const override;
        bool isSelectable(std::int32_t& row, std::int32_t column) const override
        {
            return m_instance.isSelectable(row, column);
        }
        bool isSinglePie() const override;
        void dimensions(std::int32_t& rows, std::int32_t& columns) const override
        {
            m_instance.getChartDimensions(rows, columns);
        }
        /// Null without a grid or a style, which is no failure.
        HRESULT valueGrid(IChartValueGrid*& grid) const override;
        HRESULT chartStyle(IChartStyleInfo*& style) const override;
        long width() const override;
        long height() const override;
        bool isBarOrLine() const override { return m_instance.isBarOrLine(); }
        bool showsViewWindow() const override { return m_instance.showsViewWindow(); }
        bool hasOwnStyle() const override { return m_instance.hasOwnState(); }
        ChartInstanceWindow viewWindow() const override;
        HRESULT setViewWindow(const ChartInstanceWindow& window) override;

    private:
        DSChartInstance& m_instance;
    };

    bool m_hasViewWindow = false;
    ChartViewWindow m_viewWindow;
    Data m_data{*this};
    ChartInstanceAdapter m_interface{m_data};
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace zentyr
