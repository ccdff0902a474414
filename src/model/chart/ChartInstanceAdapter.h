// The data source through which the chart side draws a chart (IDSChartInstance), over what one kind of data answers in
// plain terms: a chart's instance in the report's data, or the chart's sample data in the designer. The adapter checks
// the arguments, fills the results and counts its references; the data answers each question once.
//
// The adapter's count never deletes it or its data: both live as long as the object that holds them.
//
//     class Data final : public ChartInstanceData { ... };
//     Data m_data{*this};
//     ChartInstanceAdapter m_interface{m_data};   // hands out &m_interface
#pragma once

#include "model/chart/ChartDataSource.h"

#include <cstdint>
#include <string>

namespace zentyr {

/// The part of the data that the chart draws, by the rows (series) and columns (groups) of its value grid.
struct ChartInstanceWindow
{
    long firstRow = 0;
    long firstColumn = 0;
    long lastRow = 0;
    long lastColumn = 0;
};

class ChartInstanceData
{
public:
    /// The subtitle that the chart shows.
    virtual std::wstring title() const = 0;
    virtual bool isSingleSeries() const = 0;
    /// Whether a click on the cell may select it; the data may move the row to the one that it selects.
    virtual bool isSelectable(std::int32_t& row, std::int32_t column) const = 0;
    virtual bool isSinglePie() const = 0;
    virtual void dimensions(std::int32_t& rows, std::int32_t& columns) const = 0;
    /// The grid of values, not yet counted for the caller; null with S_OK where there is none to give, or a failure.
    virtual HRESULT valueGrid(IChartValueGrid*& grid) const = 0;
    /// The style, not yet counted for the caller; as valueGrid answers.
    virtual HRESULT chartStyle(IChartStyleInfo*& style) const = 0;
    virtual long width() const = 0;
    virtual long height() const = 0;
    virtual bool isBarOrLine() const = 0;
    virtual bool showsViewWindow() const = 0;
    virtual bool hasOwnStyle() const = 0;
    virtual ChartInstanceWindow viewWindow() const = 0;
    virtual HRESULT setViewWindow(const ChartInstanceWindow& window) = 0;

protected:
    ~ChartInstanceData() = default;
};

class ChartInstanceAdapter final : public IDSChartInstance
{
public:
    explicit ChartInstanceAdapter(ChartInstanceData& data) : m_data(data) {}
    ChartInstanceAdapter(const ChartInstanceAdapter&) = delete;
    ChartInstanceAdapter& operator=(const ChartInstanceAdapter&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    /// Never below 0.
    ULONG STDMETHODCALLTYPE Release() override { return m_references == 0 ? 0 : --m_references; }
    HRESULT STDMETHODCALLTYPE IsInstance(IDSChartInstance* other, long* same) override;
    HRESULT STDMETHODCALLTYPE GetTitle(BSTR* title) override;
    HRESULT STDMETHODCALLTYPE IsSingleSeries(long* single) override;
    HRESULT STDMETHODCALLTYPE IsSelectable(long* row, long* column, long* taken) override;
    HRESULT STDMETHODCALLTYPE IsSinglePie(long* single) override;
    HRESULT STDMETHODCALLTYPE GetDimensions(long* rows, long* columns) override;
    HRESULT STDMETHODCALLTYPE GetValueGrid(IChartValueGrid** grid) override;
    HRESULT STDMETHODCALLTYPE GetChartStyle(IChartStyleInfo** style) override;
    HRESULT STDMETHODCALLTYPE GetObjectSize(long* width, long* height) override;
    HRESULT STDMETHODCALLTYPE IsBarOrLine(long* barOrLine) override;
    HRESULT STDMETHODCALLTYPE HasViewWindow(long* shown) override;
    HRESULT STDMETHODCALLTYPE HasOwnStyle(long* own) override;
    HRESULT STDMETHODCALLTYPE GetViewWindow(long* firstRow, long* firstColumn, long* lastRow,
                                            long* lastColumn) override;
    HRESULT STDMETHODCALLTYPE SetViewWindow(long firstRow, long firstColumn, long lastRow, long lastColumn) override;

    ULONG references() const { return m_references; }

private:
    ChartInstanceData& m_data;
    ULONG m_references = 0;
};

} // namespace zentyr
