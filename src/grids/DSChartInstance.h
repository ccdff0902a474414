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
#include "model/chart/DSChartInterface.h"

namespace zentyr {

class RDChartStyle;

/// The identifier of the interface through which the chart side talks to a chart instance, and the one that every
/// instance interface of the system answers to.
// {8E2F4B61-3C9A-4D57-A1E8-6B0D2F7C9A34}
inline constexpr GUID IID_IDSChartInstance = {
    0x8e2f4b61, 0x3c9a, 0x4d57, {0xa1, 0xe8, 0x6b, 0x0d, 0x2f, 0x7c, 0x9a, 0x34}};
// {1D7A5C93-E46B-4F08-9B2C-5E3A8D10F6B7}
inline constexpr GUID IID_IDSObjectInstance = {
    0x1d7a5c93, 0xe46b, 0x4f08, {0x9b, 0x2c, 0x5e, 0x3a, 0x8d, 0x10, 0xf6, 0xb7}};

/// The COM-style interface that every chart instance carries beside itself. Its count never deletes the instance,
/// which its manager owns. Rows and columns are those of the value grid's data.
struct IDSChartInstance : public IUnknown
{
    /// TRUE when `pointer` is this interface.
    virtual HRESULT STDMETHODCALLTYPE IsInstance(void* pointer, BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitle(BSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsSingleSeries(long* result) = 0;
    /// Whether a click on the cell may select it; a row of a grid of one group condition becomes -1 first, and a
    /// negative row 65535 when the cell may be selected.
    virtual HRESULT STDMETHODCALLTYPE IsSelectable(long* row, long* column, BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsSinglePie(BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDimensions(long* rows, long* columns) = 0;
    /// The value grid's interface with a reference, null without a grid.
    virtual HRESULT STDMETHODCALLTYPE GetValueGrid(IDSGridValues** grid) = 0;
    /// The IChartStyleInfo of the instance's own style, else of its chart's, with a reference; null without one.
    virtual HRESULT STDMETHODCALLTYPE GetChartStyle(IUnknown** style) = 0;
    /// The object's size in twips.
    virtual HRESULT STDMETHODCALLTYPE GetObjectSize(long* width, long* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsBarOrLine(BOOL* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasViewWindow(short* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE HasOwnStyle(short* result) = 0;
    /// The stored window where one is shown, else the whole of getChartDimensions.
    virtual HRESULT STDMETHODCALLTYPE GetViewWindow(long* firstRow, long* firstColumn, long* lastRow,
                                                    long* lastColumn) = 0;
    /// Stores the window brought inside the grid (clampViewWindow).
    virtual HRESULT STDMETHODCALLTYPE SetViewWindow(long firstRow, long firstColumn, long lastRow, long lastColumn) = 0;
};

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

    /// What the chart draws of its grid: the view window where one is shown, else the rows and columns of
    /// getChartDimensions from the first.
    ChartDataRange getDataRange() const;

    bool hasViewWindow() const { return m_hasViewWindow; }
    const ChartViewWindow& getViewWindow() const { return m_viewWindow; }
    void setViewWindow(const ChartViewWindow& window, bool shown);
    /// Stores the window brought inside the value grid, leaving whether it is shown as it was: a first row before the
    /// grid's becomes 0 and a last row past it the last; a window that starts before the first column or ends past
    /// the last moves right or left, keeping its width where the grid leaves room.
    void clampViewWindow(ChartViewWindow window);

    /// The title of its style; where the style names the group in its subtitle and the chart stands in a group, "For "
    /// and the name of this instance's group, or nothing while the key has no name for it.
    std::wstring getTitle() const;
    /// Whether a click on the cell may select it (see IDSChartInstance::IsSelectable).
    bool isSelectable(std::int32_t& row, std::int32_t column) const;
    /// A bar or line chart, which alone shows a view window.
    bool isBarOrLine() const;
    /// The interface for the chart side.
    IDSChartInstance* getInterface() { return &m_interface; }

    Status writeRecords(CSRecordStream& stream, const ReportKeyPlaces& places) const override;
    Status readRecords(CSRecordStream& stream, const ReportKeyPlaces& places) override;
    /// The key's archive form; whether it has a view window (16) and the window (16 each); 1 when it has its own
    /// style (16), and the style's archive form.
    Status writeArchive(CSArchive& archive) const override;
    Status readArchive(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places) override;

private:
    class Interface final : public OwnCountInterface<IDSChartInstance>
    {
    public:
        explicit Interface(DSChartInstance& instance) : m_instance(instance) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
        HRESULT STDMETHODCALLTYPE IsInstance(void* pointer, BOOL* result) override;
        HRESULT STDMETHODCALLTYPE GetTitle(BSTR* title) override;
        HRESULT STDMETHODCALLTYPE IsSingleSeries(long* result) override;
        HRESULT STDMETHODCALLTYPE IsSelectable(long* row, long* column, BOOL* result) override;
        HRESULT STDMETHODCALLTYPE IsSinglePie(BOOL* result) override;
        HRESULT STDMETHODCALLTYPE GetDimensions(long* rows, long* columns) override;
        HRESULT STDMETHODCALLTYPE GetValueGrid(IDSGridValues** grid) override;
        HRESULT STDMETHODCALLTYPE GetChartStyle(IUnknown** style) override;
        HRESULT STDMETHODCALLTYPE GetObjectSize(long* width, long* height) override;
        HRESULT STDMETHODCALLTYPE IsBarOrLine(BOOL* result) override;
        HRESULT STDMETHODCALLTYPE HasViewWindow(short* result) override;
        HRESULT STDMETHODCALLTYPE HasOwnStyle(short* result) override;
        HRESULT STDMETHODCALLTYPE GetViewWindow(long* firstRow, long* firstColumn, long* lastRow,
                                                long* lastColumn) override;
        HRESULT STDMETHODCALLTYPE SetViewWindow(long firstRow, long firstColumn, long lastRow,
                                                long lastColumn) override;

    private:
        DSChartInstance& m_instance;
    };

    bool m_hasViewWindow = false;
    ChartViewWindow m_viewWindow;
    Interface m_interface{*this};
};

} // namespace zentyr
